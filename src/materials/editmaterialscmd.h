#pragma once

#include <memory>
#include <vector>

#include "materials/material.h"
#include "objects/cmd.h"
#include "persist/objectref.h"

namespace caldrix {

class CustomMaterialDlg;
class Object;

// "Editace materiálů": the custom materials the dialog gave each object, as one undoable
// step. It keeps per object the model materials and the materials before and after; Do and
// Undo hand each object that still exists its list (Object::SetCustomMaterials), which then
// makes its model again. It never merges.
class EditMaterialsCmd : public Cmd {
 public:
  static constexpr int32_t kNameId = 6048;

  struct ObjectEdit {
    ObjectRef object{-1, 0};
    std::vector<Material> modelMaterials;
    std::vector<Material> before;
    std::vector<Material> after;
  };

  // From the dialog's lists and settings (before the dialog goes): only materials that are
  // or become different from the model's are kept.
  EditMaterialsCmd(const std::vector<Object*>& objects, const CustomMaterialDlg& dialog);

  void Do() override;
  void Undo() override;

  const std::vector<ObjectEdit>& edits() const { return edits_; }

 private:
  void Apply(bool after);

  std::vector<ObjectEdit> edits_;
};

}  // namespace caldrix
