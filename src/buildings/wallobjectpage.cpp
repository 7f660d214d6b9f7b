/*
 * Runs the property page of doors and windows. Both constructors store the help topics and pass on
 * to the base class's builders, one for selected objects and one for a list of property rows.
 * RefreshControls then decides whether the model chooser may offer material editing, and OnButton
 * opens that editing for the same selection.
 */
#include "buildings/wallobjectpage.h"

#include "buildings/wallobject.h"
#include "library/uimodel.h"
#include "materials/custommaterialdlg.h"
#include "platform/text.h"

namespace caldrix {

WallObjectPropDlg::WallObjectPropDlg(const std::vector<Object*>& selection, int32_t objectTopic,
                                     int32_t toolTopic)
    : objectTopic_(objectTopic), toolTopic_(toolTopic) {
  ConstructForObjects(selection);
}

WallObjectPropDlg::WallObjectPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t objectTopic,
                                     int32_t toolTopic)
    : objectTopic_(objectTopic), toolTopic_(toolTopic) {
  ConstructForProps(props, typeId);
}

void WallObjectPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  // The cast gives null when the row's control is not a UIModel, and the method then ends after
  // the base class's refresh.
  auto* model = dynamic_cast<UIModel*>(FindControl(WallObject::kModelRow));
  if (!model || selection().empty()) return;
  const WallObject* first = nullptr;
  // Stays true for a single wall object; objects of other types are skipped and do not count
  // against it.
  bool oneModel = true;
  for (Object* object : selection()) {
    const auto* wall = dynamic_cast<const WallObject*>(object);
    if (!wall) continue;
    if (!first)
      first = wall;
    else
      oneModel = oneModel && platform::EqualsNoCase(first->modelPath, wall->modelPath);
  }
  model->options().EnableEditMaterials(oneModel);
}

void WallObjectPropDlg::OnButton(int32_t id) {
  if (id != WallObject::kMaterialsButton || selection().empty()) return;
  // A true result needs no rebuild here; only a false one goes on to the loop.
  if (EditCustomMaterials(kCustomMaterialDialog, selection())) return;
  // Cancelled: the dialog put the meshes back as it found them; the rebuild gives them the
  // house's trim colour again where the dialog's list showed the model's own.
  for (Object* object : selection())
    if (auto* wall = dynamic_cast<WallObject*>(object)) wall->MarkDirty(Object::kDirtyFull);
}

}  // namespace caldrix
