#include "plants/planteditortool.h"

#include <string>

#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/filedialogs.h"
#include "plants/plant.h"
#include "scene/scene.h"
#include "trees/planteditor.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

AddPlantEditorTool::~AddPlantEditorTool() = default;

// Plants' lock and hide state governs the designers too.
int32_t AddPlantEditorTool::GetObjectTypeId() { return Plant::TypeId; }

std::vector<Prop>& AddPlantEditorTool::GetDefaultProps() { return GetPlantTemplate(); }

void AddPlantEditorTool::CreatePropDlg() {
  View* v = view();
  if (!v) return;
  std::vector<Prop>& props = GetPropTemplate(PlantEditor::TypeId);
  if (props.empty()) GetCreatorPlantEditor().BuildPropTemplate();
  v->host().ShowCreationProps(props, PlantEditor::TypeId);
}

void AddPlantEditorTool::TrackPoint() {
  if (!armed()) return;
  View* v = view();
  if (!v) return;
  Point3 q;
  v->PickPoint(point_, q, &snap_, kPickMask, kPickMode);
  if (preview_) {
    if (auto* editor = dynamic_cast<PlantEditor*>(preview_)) editor->Pos = q;
    preview_->MarkDirty(Object::kDirtyFull);
  } else {
    CreatePreview(q);
  }
}

void AddPlantEditorTool::CreatePreview(const Point3& point) {
  if (preview_) return;
  Scene* s = scene();
  ObjectTable* table = GetObjectTable();
  if (!s || !table) return;
  std::string path;
  if (!ShowOpenDensivoDialog(path)) return;
  auto* editor = dynamic_cast<PlantEditor*>(table->CreateObject(PlantEditor::TypeId));
  if (!editor) return;
  if (!path.empty()) editor->SetSeed(path);
  editor->Pos = point;
  editor->MarkDirty(Object::kDirtyFull);
  editor->BeginChange();
  preview_ = editor;
  s->AddObject(editor);
}

void AddPlantEditorTool::RestoreSelection() {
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

bool AddPlantEditorTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) TrackPoint();
  return true;
}

bool AddPlantEditorTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  TrackPoint();
  if (preview_) {
    Object* made = preview_;
    preview_ = nullptr;
    if (Scene* s = scene()) s->RemoveObject(made);
    made->EndChange();
    Commit(made, kCommandId);
  }
  return true;
}

}  // namespace caldrix
