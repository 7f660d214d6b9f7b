#include "plants/seededitortool.h"

#include <string>

#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/filedialogs.h"
#include "plants/plant.h"
#include "scene/scene.h"
#include "trees/seededitor.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

AddSeedEditorTool::~AddSeedEditorTool() = default;

// Plants' lock and hide state governs the designers too.
int32_t AddSeedEditorTool::GetObjectTypeId() { return Plant::TypeId; }

std::vector<Prop>& AddSeedEditorTool::GetDefaultProps() { return GetPlantTemplate(); }

void AddSeedEditorTool::CreatePropDlg() {
  View* v = view();
  if (!v) return;
  std::vector<Prop>& props = GetPropTemplate(SeedEditor::TypeId);
  if (props.empty()) GetCreatorSeedEditor().BuildPropTemplate();
  v->host().ShowCreationProps(props, SeedEditor::TypeId);
}

void AddSeedEditorTool::TrackPoint() {
  if (!armed()) return;
  View* v = view();
  if (!v) return;
  Point3 q;
  v->PickPoint(point_, q, &snap_, kPickMask, kPickMode);
  if (preview_) {
    if (auto* editor = dynamic_cast<SeedEditor*>(preview_)) editor->Pos = q;
    preview_->MarkDirty(Object::kDirtyFull);
  } else {
    CreatePreview(q);
  }
}

void AddSeedEditorTool::CreatePreview(const Point3& point) {
  if (preview_) return;
  Scene* s = scene();
  ObjectTable* table = GetObjectTable();
  if (!s || !table) return;
  std::string path;
  if (!ShowOpenDensivoDialog(path)) return;
  auto* editor = dynamic_cast<SeedEditor*>(table->CreateObject(SeedEditor::TypeId));
  if (!editor) return;
  if (!path.empty()) editor->LoadSeedFile(path);
  editor->Pos = point;
  editor->MarkDirty(Object::kDirtyFull);
  editor->BeginChange();
  preview_ = editor;
  s->AddObject(editor);
}

void AddSeedEditorTool::RestoreSelection() {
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

bool AddSeedEditorTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) TrackPoint();
  return true;
}

bool AddSeedEditorTool::OnLButtonDown(WindowPoint point) {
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
