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
  if (!armed()) return;
  View* v = view();
  if (!v) return;
  Point3 q;
  v->PickPoint(point_, q, &snap_, kPickMask, kPickMode);
  if (preview_) {
    PlaceAt(*preview_, q);
    preview_->MarkDirty(Object::kDirtyFull);
  } else {
    CreatePreview(q);
  }
}

void AddTreeDesignerTool::CreatePreview(const Point3& point) {
  if (preview_) return;
  Scene* s = scene();
  ObjectTable* table = GetObjectTable();
  if (!s || !table) return;
  std::string path;
  // Each designer starts where the library keeps the seeds it takes.
  const std::string_view library = designerTypeId_ == PlantEditor::TypeId
                                       ? PlantEditor::kDesignerSeedFolder
                                       : SeedEditor::kSeedFolder;
  if (!ShowOpenDensivoDialog(path, library)) return;
  auto* editor = dynamic_cast<Object*>(table->CreateObject(designerTypeId_));
  if (!editor) return;
  if (!path.empty()) TakeSeed(*editor, path);
  PlaceAt(*editor, point);
  editor->MarkDirty(Object::kDirtyFull);
  editor->BeginChange();
  preview_ = editor;
  s->AddObject(editor);
}

void AddTreeDesignerTool::RestoreSelection() {
  CreateTool::RestoreSelection();
  if (!preview_) return;
  View* v = view();
  if (v && v->host().IsShuttingDown()) return;
  if (!(preview_->flags & Object::kRemovedFromScene)) {
    if (Scene* s = scene()) s->RemoveObject(preview_);
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(preview_);
  }
  preview_ = nullptr;
}

bool AddTreeDesignerTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) TrackPoint();
  return true;
}

bool AddTreeDesignerTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  TrackPoint();
  if (preview_) {
    Object* made = preview_;
    preview_ = nullptr;
    if (Scene* s = scene()) s->RemoveObject(made);
    made->EndChange();
    Commit(made, commandId_);
  }
  return true;
}

}  // namespace caldrix
