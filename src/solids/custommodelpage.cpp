/*
 * Keeps three things in step while a custom model is edited: the page's two editing toggles, the
 * editMode of the selected models and the design's sub-object mode. A click arrives in
 * OnControlNotify, which switches a mode, changes the triangle selection or executes a command,
 * and then calls UpdateControls. That call reads the state back from the models and the scene and
 * derives which rows show and take input, so the page holds no copy of the mode.
 */
#include "solids/custommodelpage.h"

#include <memory>

#include "panels/uitoggle.h"
#include "persist/appservices.h"
#include "scene/scene.h"
#include "solids/custommodel.h"
#include "solids/custommodelcommands.h"
#include "ui/smoothnessdlg.h"
#include "ui/uihost.h"

namespace caldrix {

CustomModelPropDlg::CustomModelPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, -1, -1, -1) {}

CustomModelPropDlg::~CustomModelPropDlg() {
  const Scene* scene = DesignScene();
  if (!isTemplate && !(scene && scene->SubObjectMode())) SetEditMode(CustomModel::kEditNone);
}

std::vector<CustomModel*> CustomModelPropDlg::Models() const {
  std::vector<CustomModel*> models;
  for (Object* object : selection()) {
    if (auto* model = dynamic_cast<CustomModel*>(object)) models.push_back(model);
  }
  return models;
}

void CustomModelPropDlg::SetEditMode(int32_t mode) {
  for (CustomModel* model : Models()) {
    if (mode != CustomModel::kEditNone) model->BuildEditMesh();
    model->editMode = mode;
  }
}

void CustomModelPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  if (isTemplate) return;
  const std::vector<CustomModel*> models = Models();
  // The first model speaks for the whole selection: SetEditMode below gives its mode to the
  // others, so a mixed selection ends up in one mode. With no custom model selected the mode is
  // none.
  const int32_t first = models.empty() ? CustomModel::kEditNone : models.front()->editMode;
  Scene* scene = DesignScene();
  const bool editing = scene && scene->SubObjectMode();
  int32_t mode = CustomModel::kEditNone;
  if (editing) {
    // The scene may be in sub-object mode while the first model has no editing mode. It is then
    // switched off, so that scene and models agree again.
    if (first == CustomModel::kEditPoints || first == CustomModel::kEditTriangles) {
      mode = first;
    } else {
      scene->SetSubObjectMode(false);
    }
  }
  SetEditMode(mode);
  // Asked again because the branch above may just have switched it off.
  const bool sub = scene && scene->SubObjectMode();

  for (auto [row, own] : {std::pair{CustomModel::kEditPointsRow, CustomModel::kEditPoints},
                          std::pair{CustomModel::kEditTrianglesRow, CustomModel::kEditTriangles}}) {
    if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(row))) {
      toggle->Enable(true);
      toggle->SetState(mode == own ? 1 : 0);
    }
  }
  std::vector<SubObjectEntry> picked;
  if (sub) scene->GetSelectedSubObjects(picked);
  const bool any = !picked.empty();

  // Which flags the target triangles carry: own mapping anywhere, a triangle on plain values.
  bool ownMapping = false;
  bool plainLook = false;
  // One target triangle with the flag is enough for ownMapping, and one without kTextureLook is
  // enough for plainLook. With no triangles both stay false and the rows that depend on them are
  // hidden.
  for (CustomModel* model : models) {
    for (int32_t t : model->GetTargetTriangles()) {
      const uint32_t flags = model->tris()[static_cast<size_t>(t)].flags;
      ownMapping = ownMapping || (flags & CustomModelTri::kOwnMapping);
      plainLook = plainLook || !(flags & CustomModelTri::kTextureLook);
    }
  }
  ShowControls(mode != CustomModel::kEditPoints && ownMapping, CustomModel::kMapWidthRow,
               CustomModel::kMapFlipVRow);
  ShowControls(mode == CustomModel::kEditTriangles, CustomModel::kSelectConnectedRow,
               CustomModel::kSmoothnessRow);
  ShowControls(mode == CustomModel::kEditPoints, CustomModel::kPointHeightRow,
               CustomModel::kPointHeightRow);

  // Outside editing the material rows are open without a pick. Triangle editing needs at least one
  // picked sub-object, and point editing disables them.
  const bool materials =
      mode == CustomModel::kEditNone || (mode == CustomModel::kEditTriangles && sub && any);
  EnableControls(materials, CustomModel::kTextureRow, CustomModel::kMapFlipVRow);
  ShowControls(materials && plainLook, CustomModel::kMetallicRow, CustomModel::kEmissionRow);
  const bool triangleCommands = mode == CustomModel::kEditTriangles && sub && any;
  EnableControls(triangleCommands, CustomModel::kSelectConnectedRow, CustomModel::kSmoothnessRow);
  EnableControls(mode == CustomModel::kEditPoints && sub && any, CustomModel::kPointHeightRow,
                 CustomModel::kPointHeightRow);

  const bool single = sub && selection().size() == 1;
  ShowControls(single && mode == CustomModel::kEditPoints, CustomModel::kSelectedPointsInfoRow,
               CustomModel::kSelectedPointsInfoRow);
  ShowControls(single && mode == CustomModel::kEditTriangles, CustomModel::kSelectedTrisInfoRow,
               CustomModel::kSelectedTrisInfoRow);
}

void CustomModelPropDlg::ToggleMode(int32_t id, int32_t mode) {
  Scene* scene = DesignScene();
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(id));
  if (isTemplate || !scene) return;
  // A toggle in state 0 goes to 1, the models take `mode` and the scene enters sub-object mode;
  // the next call undoes all three. If the row's toggle isn't found, the scene's own mode decides
  // between entering and leaving.
  const bool pressed = toggle ? toggle->state() == 1 : scene->SubObjectMode();
  if (toggle) toggle->SetState(pressed ? 0 : 1);
  // The models take their mode first, so that the point tools find what they edit.
  SetEditMode(pressed ? CustomModel::kEditNone : mode);
  scene->SetSubObjectMode(!pressed);
}

void CustomModelPropDlg::ToggleEditPoints() {
  auto* other = dynamic_cast<UIToggle*>(FindControl(CustomModel::kEditTrianglesRow));
  // ToggleEditTriangles makes the same check the other way round. The recursion ends there because
  // at most one toggle is pressed: the points toggle is up, so it goes straight on to ToggleMode.
  if (other && other->state() == 1) ToggleEditTriangles();
  ToggleMode(CustomModel::kEditPointsRow, CustomModel::kEditPoints);
}

void CustomModelPropDlg::ToggleEditTriangles() {
  auto* other = dynamic_cast<UIToggle*>(FindControl(CustomModel::kEditPointsRow));
  if (other && other->state() == 1) ToggleEditPoints();
  ToggleMode(CustomModel::kEditTrianglesRow, CustomModel::kEditTriangles);
}

void CustomModelPropDlg::FlipTriangles() {
  if (isTemplate || selection().empty()) return;
  ExecuteCommand(std::make_unique<CustomModelFlipCmd>(selection()));
}

void CustomModelPropDlg::SetSmoothness() {
  if (isTemplate || selection().empty()) return;
  float angle = 0.0f;
  if (!SmoothnessDlg::Ask(angle)) return;
  ExecuteCommand(std::make_unique<CustomModelSmoothCmd>(selection(), angle));
}

void CustomModelPropDlg::OnControlNotify(int32_t id) {
  Scene* scene = DesignScene();
  switch (id) {
    case CustomModel::kEditPointsRow:
      ToggleEditPoints();
      break;
    case CustomModel::kEditTrianglesRow:
      ToggleEditTriangles();
      break;
    case CustomModel::kSelectConnectedRow:
    case CustomModel::kSelectSameMaterialRow: {
      if (!scene) break;
      std::vector<SubObjectEntry> before;
      // The picks must be read before the loop changes them. RecordSubSelectionChange gets this
      // earlier state once, after all models have changed theirs.
      scene->GetSelectedSubObjects(before);
      for (CustomModel* model : Models()) {
        if (id == CustomModel::kSelectConnectedRow) {
          model->SelectConnected();
        } else {
          model->SelectSameMaterial();
        }
      }
      scene->RecordSubSelectionChange(before);
      break;
    }
    case CustomModel::kFlipRow:
      FlipTriangles();
      break;
    case CustomModel::kSmoothnessRow:
      SetSmoothness();
      break;
    default:
      ShapePropDlg::OnControlNotify(id);
      break;
  }
  UpdateControls();
}

}  // namespace caldrix
