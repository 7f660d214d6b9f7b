/*
 * Keeps one unfinished object in the design while a creation tool places it. FollowCursor picks a
 * point and goes through Update, which calls Create for the first placement and only re-runs the
 * set-up afterwards; Release or Discard then ends the preview. The pointer is plain, so whoever
 * calls Release takes over the object.
 */
#include "view/tools/placementpreview.h"

#include "objects/object.h"
#include "objects/objecttable.h"
#include "scene/scene.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

Scene* DesignScene() {
  View* view = View::Global();
  return view ? view->host().GetScene() : nullptr;
}

}  // namespace

Object* PlacementPreview::Create(int32_t typeId, const std::function<void(Object&)>& setUp) {
  if (object_) return object_;
  Scene* scene = DesignScene();
  ObjectTable* table = GetObjectTable();
  if (!scene || !table) return nullptr;
  auto* object = dynamic_cast<Object*>(table->CreateObject(typeId));
  if (!object) return nullptr;
  object_ = object;
  // The set-up runs before the object joins the scene, so it enters already placed.
  if (setUp) setUp(*object);
  object->BeginChange();
  scene->AddObject(object);
  return object_;
}

Object* PlacementPreview::Update(int32_t typeId, const std::function<void(Object&)>& setUp) {
  if (!object_) return Create(typeId, setUp);
  if (setUp) setUp(*object_);
  return object_;
}

Object* PlacementPreview::FollowCursor(WindowPoint cursor, SnapEngine& snap, uint32_t pickMask,
                                       int32_t typeId,
                                       const std::function<void(const Point3&)>& place) {
  View* view = View::Global();
  if (!view) return object_;
  Point3 point;
  view->PickPoint(cursor, point, &snap, pickMask, View::kPickMode);
  return Update(typeId, [&](Object&) {
    if (place) place(point);
  });
}

Object* PlacementPreview::Release() {
  Object* made = object_;
  if (!made) return nullptr;
  // Cleared first, so the next Create makes a new object instead of answering this one.
  object_ = nullptr;
  if (Scene* scene = DesignScene()) scene->RemoveObject(made);
  made->EndChange();
  return made;
}

void PlacementPreview::Discard() {
  Object* object = object_;
  object_ = nullptr;
  if (!object) return;
  View* view = View::Global();
  if (view && view->host().IsShuttingDown()) return;
  // An object already flagged as removed is neither taken out nor queued here.
  if (object->flags & Object::kRemovedFromScene) return;
  if (Scene* scene = DesignScene()) scene->RemoveObject(object);
  if (ObjectTable* table = GetObjectTable()) table->QueueDelete(object);
}

}  // namespace caldrix
