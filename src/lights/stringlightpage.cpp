/*
 * Decides which rows of the string light page are shown and enabled for the current selection. The
 * base page updates first, then one pass over the selected lights gathers bulb kind, effect,
 * colour count and length count, and the rows are set from that summary. A new layout follows only
 * when a call that shows or hides rows reports a change.
 */
#include "lights/stringlightpage.h"

#include "lights/stringlight.h"
#include "scene/scene.h"

namespace caldrix {

StringLightPropDlg::StringLightPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, StringLight::kEditPointsRow, StringLight::kPointTypeRow, -1) {
}

StringLightPropDlg::StringLightPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, StringLight::kEditPointsRow, StringLight::kPointTypeRow,
                   -1) {}

void StringLightPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  bool stick = false;
  bool effectless = false;
  int colours = 0;  // 0 none seen, -1 mixed
  int lengths = 0;
  bool first = true;
  for (Object* object : selection()) {
    auto* light = dynamic_cast<StringLight*>(object);
    if (!light) continue;
    stick = light->bulbType == 6 || light->bulbType == 7;
    if (light->fxType == 0) effectless = true;
    const int e = stick ? light->numBulbLen : 0;
    if (first) {
      colours = light->numColors;
      lengths = e;
      first = false;
    } else {
      if (colours != light->numColors) colours = -1;
      // Differing counts fall to 0, which hides the length rows; a light without sticks counts as
      // 0 too.
      if (lengths != e) lengths = 0;
    }
  }
  bool changed = false;
  if (!first) {
    EnableControls(!stick, StringLight::kFxTypeRow, StringLight::kFxTypeRow);
    changed |= ShowControls(!stick, StringLight::kFxTypeRow, StringLight::kFxTypeRow);
    EnableControls(!effectless, StringLight::kFxSpeedRow, StringLight::kFxOffsetRow);
    if (colours > 0) {
      // With 3 colours, rows 39 to 41 are shown and rows 42 and 43 hidden.
      changed |= ShowControls(true, StringLight::kColorRow, StringLight::kColorRow + colours - 1);
      if (colours < 5)
        changed |=
            ShowControls(false, StringLight::kColorRow + colours, StringLight::kColorRow + 4);
    } else {
      changed |= ShowControls(false, StringLight::kColorRow, StringLight::kColorRow + 4);
    }
    if (lengths > 0) {
      // The count row sits just before the length rows, so one range covers both: 2 lengths show
      // rows 33 to 35 and hide 36 and 37.
      changed |= ShowControls(true, StringLight::kNumBulbLenRow,
                              StringLight::kBulbLengthRow + lengths - 1);
      if (lengths < 4)
        changed |= ShowControls(false, StringLight::kBulbLengthRow + lengths,
                                StringLight::kBulbLengthRow + 3);
    } else {
      changed |= ShowControls(false, StringLight::kNumBulbLenRow, StringLight::kBulbLengthRow + 3);
    }
  } else if (isTemplate) {
    EnableControls(true, StringLight::kFxSpeedRow, StringLight::kFxOffsetRow);
  }
  // Height and direction belong to points: while points are edited the rows need a selected one,
  // otherwise they stay enabled.
  bool pointsEnabled = true;
  if (Scene* scene = DesignScene(); scene && scene->SubObjectMode()) {
    std::vector<SubObjectEntry> points;
    scene->GetSelectedSubObjects(points);
    pointsEnabled = !points.empty();
  }
  EnableControls(pointsEnabled, StringLight::kHeightRow, StringLight::kDirectionRow);
  if (changed) Layout();
}

}  // namespace caldrix
