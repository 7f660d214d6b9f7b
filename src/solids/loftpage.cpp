/*
 * Keeps three things in step: the design's point-edit mode, the edit target stored on each
 * selected loft, and the state of the page's controls. A toggle press changes the mode and the
 * target, then refreshes the controls from both. The refresh also writes the target back to the
 * lofts, so a mode change made elsewhere reaches them too. A template page has no lofts to edit
 * and leaves mode and target alone.
 */
#include "solids/loftpage.h"

#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "solids/loft.h"

namespace caldrix {

// One loft with a closed path or an open section is enough for false; a selection without lofts
// gives true.
bool LoftCapsAllowed(const std::vector<Object*>& selection) {
  for (Object* object : selection) {
    auto* loft = dynamic_cast<Loft*>(object);
    if (loft && (loft->IsPathClosed() || !loft->IsOutlineClosed())) return false;
  }
  return true;
}

LoftPropDlg::LoftPropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic, Loft::kEditPointsRow, Loft::kShapeOptionsRow,
                   Loft::kMaterialRow) {}

LoftPropDlg::LoftPropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic, Loft::kEditPointsRow, Loft::kShapeOptionsRow,
                   Loft::kMaterialRow) {}

LoftPropDlg::~LoftPropDlg() {
  // Entering or leaving point editing rebuilds the page: the target stays while the design
  // is still in point-edit mode, so the new page carries on with the same outline.
  const Scene* scene = DesignScene();
  if (!isTemplate && !(scene && scene->SubObjectMode())) SetTarget(Loft::kEditNone);
}

// The first loft can speak for the others because SetTarget writes the same value to all of them.
int32_t LoftPropDlg::SelectedTarget() const {
  for (Object* object : selection()) {
    if (auto* loft = dynamic_cast<Loft*>(object)) return loft->editTarget;
  }
  return Loft::kEditNone;
}

void LoftPropDlg::SetTarget(int32_t target) {
  for (Object* object : selection()) {
    if (auto* loft = dynamic_cast<Loft*>(object)) loft->editTarget = target;
  }
}

void LoftPropDlg::OnControlNotify(int32_t id) {
  if (id != Loft::kEditPointsRow && id != Loft::kPathEditPointsRow) {
    SolidPropDlg::OnControlNotify(id);
    UpdateControls();
    return;
  }
  Scene* scene = DesignScene();
  if (isTemplate || !scene) return;
  const int32_t target = id == Loft::kPathEditPointsRow ? Loft::kEditPath : Loft::kEditProfile;
  // Pressing the toggle that is down leaves point editing; the other one switches outlines.
  const bool on = !(scene->SubObjectMode() && SelectedTarget() == target);
  scene->SetSubObjectMode(on);
  SetTarget(on ? target : Loft::kEditNone);
  UpdateControls();
}

void LoftPropDlg::UpdateControls() {
  // The shared page sets its controls first, so that the loft's own rules below have the last
  // word.
  SolidPropDlg::UpdateControls();
  Scene* scene = DesignScene();
  const bool pointMode = !isTemplate && scene && scene->SubObjectMode();
  int32_t target = isTemplate || !pointMode ? Loft::kEditNone : SelectedTarget();
  // Point editing entered some other way (the point tools) edits the section.
  if (pointMode && target == Loft::kEditNone) target = Loft::kEditProfile;
  // Outside point mode this clears a target left over on the lofts.
  if (!isTemplate) SetTarget(target);

  for (int32_t row : {Loft::kEditPointsRow, Loft::kPathEditPointsRow}) {
    auto* toggle = dynamic_cast<UIToggle*>(FindControl(row));
    if (!toggle) continue;
    const int32_t own = row == Loft::kPathEditPointsRow ? Loft::kEditPath : Loft::kEditProfile;
    if (!isTemplate) toggle->Enable(true);
    toggle->SetState(isTemplate ? -1 : (target == own ? 1 : 0));
  }

  std::vector<SubObjectEntry> points;
  if (pointMode) scene->GetSelectedSubObjects(points);
  const bool anyPoint = !points.empty();
  const bool profileEdited = target == Loft::kEditProfile;
  const bool pathEdited = target == Loft::kEditPath;
  EnableControls(profileEdited ? anyPoint : isTemplate, Loft::kPointTypeRow, Loft::kPointTypeRow);
  ShowControls(profileEdited || isTemplate, Loft::kPointTypeRow, Loft::kPointTypeRow);
  EnableControls(pathEdited && anyPoint, Loft::kPathPointTypeRow, Loft::kPathPointTypeRow);
  ShowControls(pathEdited, Loft::kPathPointTypeRow, Loft::kPathPointTypeRow);
  // Heights and scales can be changed with selected path points or with no outline being edited,
  // but not while the section is edited.
  EnableControls((pathEdited && anyPoint) || target == Loft::kEditNone, Loft::kPathHeightRow,
                 Loft::kPathScaleRow);
  if (!isTemplate) EnableControls(LoftCapsAllowed(selection()), Loft::kCapsRow, Loft::kCapsRow);
}

}  // namespace caldrix
