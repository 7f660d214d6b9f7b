/*
 * Plugs the edging's row ids into the shared shape page, with -1 in two of the slots, and adds one
 * rule that runs after the base refresh: whether the height row can be edited.
 */
#include "walls/edgingpage.h"

#include "panels/uicontrol.h"
#include "scene/scene.h"
#include "walls/edging.h"

namespace caldrix {

EdgingPropDlg::EdgingPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Edging::kMaterialRow, -1, Edging::kEditPointsRow,
                   Edging::kShapeOptionsRow, -1) {}

EdgingPropDlg::EdgingPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Edging::kMaterialRow, -1, Edging::kEditPointsRow,
                   Edging::kShapeOptionsRow, -1) {}

void EdgingPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  UIControl* height = FindControl(Edging::kPointHeightRow);
  if (!height) return;
  const Scene* scene = DesignScene();
  if (!scene || !scene->SubObjectMode()) {
    height->Enable(true);
    return;
  }
  // One edging with a selected point is enough to enable the row; the others may have none.
  bool anyPoint = false;
  for (Object* object : selection())
    if (auto* edging = dynamic_cast<Edging*>(object); edging && !edging->outline.selection.empty())
      anyPoint = true;
  height->Enable(anyPoint);
}

}  // namespace caldrix
