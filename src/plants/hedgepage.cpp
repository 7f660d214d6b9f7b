/*
 * Hands the hedge's row numbers to the shared outline page, over a selection or a template, and
 * adds its own enabling of the point height row.
 */
#include "plants/hedgepage.h"

#include "plants/hedge.h"
#include "scene/scene.h"

namespace caldrix {

HedgePropDlg::HedgePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Hedge::kMaterialBase, -1, Hedge::kEditPointsRow, Hedge::kPointTypeRow,
                   -1) {}

HedgePropDlg::HedgePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Hedge::kMaterialBase, -1, Hedge::kEditPointsRow,
                   Hedge::kPointTypeRow, -1) {}

void HedgePropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // Without a scene or outside sub-object mode the row stays enabled; the base pass has already
  // run, so this decides last.
  bool enabled = true;
  if (Scene* scene = DesignScene(); scene && scene->SubObjectMode()) {
    std::vector<SubObjectEntry> points;
    scene->GetSelectedSubObjects(points);
    enabled = !points.empty();
  }
  EnableControls(enabled, Hedge::kHeightRow, Hedge::kHeightRow);
}

PropDlg* MakeHedgeCreationPage(std::vector<Prop>* props, int32_t typeId) {
  return new HedgePropDlg(props, typeId);
}

}  // namespace caldrix
