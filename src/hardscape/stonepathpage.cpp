/*
 * Runs the property page of stone paths, both over selected objects and over the tool's template.
 * UpdateControls decides whether the angle row applies, and OnControlNotify passes two buttons on
 * to the material editor and to ExplodeSelection.
 */
#include "hardscape/stonepathpage.h"

#include <memory>

#include "hardscape/explodestonepathcmd.h"
#include "hardscape/stonepath.h"
#include "materials/custommaterialdlg.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "scene/scene.h"
#include "ui/uihost.h"

namespace caldrix {

StonePathPropDlg::StonePathPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, StonePath::kEditPointsRow, StonePath::kShapeOptionsRow, -1) {}

StonePathPropDlg::StonePathPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, StonePath::kEditPointsRow, StonePath::kShapeOptionsRow,
                   -1) {}

void StonePathPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  bool fixed = true;
  if (isTemplate) {
    UIControl* orient = FindControl(StonePath::kOrientRow);
    // The template has no object to ask, so the control's text is compared with kFixed written as
    // "0". A missing control counts as fixed.
    fixed = !orient || orient->GetText() == "0";
  } else {
    for (Object* object : selection()) {
      // Other kinds of object in the selection have no say.
      if (const auto* path = dynamic_cast<const StonePath*>(object))
        fixed = fixed && path->orient == StonePath::kFixed;
    }
  }
  if (ShowControls(fixed, StonePath::kAngleRow, StonePath::kAngleRow)) Layout();
}

void StonePathPropDlg::OnControlNotify(int32_t id) {
  ShapePropDlg::OnControlNotify(id);
  // Both buttons act on placed objects, which a template lacks.
  if (isTemplate) return;
  if (id == StonePath::kMaterialsCommand && !selection().empty()) {
    EditCustomMaterials(kCustomMaterialDialog, selection());
  } else if (id == StonePath::kExplodeRow) {
    ExplodeSelection();
  }
}

bool StonePathPropDlg::ExplodeSelection() {
  const PanelHost* host = GetPanelHost();
  Scene* scene = host ? host->GetScene() : nullptr;
  if (!scene) return false;
  std::vector<Object*> selected;
  {
    // The lists stay as they are while they are walked.
    ObjectListBatch batch(scene->Objects());
    scene->GetSelectedObjects(selected, false);
  }
  bool anyPath = false;
  for (Object* object : selected) anyPath = anyPath || object->IsKindOf(StonePath::TypeId);
  if (!anyPath) return false;
  // The command receives the whole selection, including objects that aren't stone paths.
  ExecuteCommand(std::make_unique<ExplodeStonePathCmd>(*scene, selected));
  return true;
}

}  // namespace caldrix
