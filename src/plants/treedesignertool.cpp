#include "plants/treedesignertool.h"

#include <string>

#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/filedialogs.h"
#include "plants/plant.h"
#include "scene/scene.h"
#include "trees/planteditor.h"
#include "trees/seededitor.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

AddTreeDesignerTool::~AddTreeDesignerTool() = default;

// Plants' lock and hide state governs the designers too.
int32_t AddTreeDesignerTool::GetObjectTypeId() { return Plant::TypeId; }

std::vector<Prop>& AddTreeDesignerTool::GetDefaultProps() { return GetPlantTemplate(); }

void AddTreeDesignerTool::CreatePropDlg() {
  View* v = view();
  if (!v) return;
  std::vector<Prop>& props = GetPropTemplate(designerTypeId_);
  if (props.empty()) DesignerCreator().BuildPropTemplate();
  v->host().ShowCreationProps(props, designerTypeId_);
}

void AddTreeDesignerTool::TrackPoint() {
  Point3 q;
  if (!PickCursorPoint(q, kPickMask, kPickMode)) return;
  if (preview_) {
    static_cast<DesignerObject&>(*preview_).Pos = q;
    preview_->MarkDirty(Object::kDirtyFull);
  } else {
    CreatePreview(q);
  }
}

void AddTreeDesignerTool::CreatePreview(const Point3& point) {
  if (preview_ || !scene() || !GetObjectTable()) return;
  std::string path;
  // Each designer starts where the library keeps the seeds it takes.
  const std::string_view library = designerTypeId_ == PlantEditor::TypeId
                                       ? PlantEditor::kDesignerSeedFolder
                                       : SeedEditor::kSeedFolder;
  if (!ShowOpenDensivoDialog(path, library)) return;
  Object* editor = NewPreviewObject(preview_, designerTypeId_);
  if (!editor) return;
  if (!path.empty()) TakeSeed(*editor, path);
  static_cast<DesignerObject&>(*editor).Pos = point;
  editor->MarkDirty(Object::kDirtyFull);
  ShowPreview(*editor);
}

}  // namespace caldrix
