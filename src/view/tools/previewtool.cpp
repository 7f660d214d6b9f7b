/*
 * Carries one preview object from its making to the click that commits it. A subclass's
 * FollowCursor can use PickCursorPoint, NewPreviewObject and ShowPreview to make and place the
 * object; a click then closes its live change and commits it, while RestoreSelection throws it
 * away.
 */
#include "view/tools/previewtool.h"

#include "objects/object.h"
#include "objects/objecttable.h"
#include "scene/scene.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

bool AddPreviewTool::PickCursorPoint(Point3& point, uint32_t pickMask, int mode) {
  if (!armed()) return false;
  View* v = view();
  if (!v) return false;
  v->PickPoint(point_, point, &snap_, pickMask, mode);
  return true;
}

Object* AddPreviewTool::NewPreviewObject(Object* current, int32_t typeId) {
  // A null answer can simply mean that the preview already exists, not that making one failed.
  if (current) return nullptr;
  ObjectTable* table = GetObjectTable();
  if (!scene() || !table) return nullptr;
  return dynamic_cast<Object*>(table->CreateObject(typeId));
}

void AddPreviewTool::ShowPreview(Object& object) {
  preview_ = &object;
  object.BeginChange();
  if (Scene* s = scene()) s->AddObject(&object);
}

void AddPreviewTool::RestoreSelection() {
  CreateTool::RestoreSelection();
  if (!preview_) return;
  View* v = view();
  if (v && v->host().IsShuttingDown()) return;
  // An object already flagged as removed is only forgotten, not queued for deletion here.
  if (!(preview_->flags & Object::kRemovedFromScene)) {
    if (Scene* s = scene()) s->RemoveObject(preview_);
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(preview_);
  }
  preview_ = nullptr;
}

bool AddPreviewTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) FollowCursor();
  return true;
}

bool AddPreviewTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  // Runs before the test below, so a click without a preceding move can still place an object.
  FollowCursor();
  if (preview_ && ReadyToPlace()) {
    Object* made = preview_;
    // The creation command owns it from here.
    preview_ = nullptr;
    if (Scene* s = scene()) s->RemoveObject(made);
    made->EndChange();
    Commit(made, GetCommandId());
    OnPlaced();
  }
  return true;
}

}  // namespace caldrix
