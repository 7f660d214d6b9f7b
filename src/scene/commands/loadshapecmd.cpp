/*
 * Builds the copies with the new outline in the constructor, leaving the scene as it is; Do and
 * Undo then exchange replaced_ and replacements_. The destructor hands over whichever list is out
 * of the scene, as told by done_.
 */
#include "scene/commands/loadshapecmd.h"

#include "objects/objectblock.h"
#include "objects/prop.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

LoadShapeCmd::LoadShapeCmd(Scene& scene, const Shape& shape, int32_t classId, bool keepPlace)
    : Cmd(kStringId, kMergeNone), scene_(scene) {
  // The whole selection comes back on Undo; system objects receive no outline.
  scene.GetSelectedObjects(previousSelection_, true);
  for (Object* object : previousSelection_) {
    if ((object->flags & Object::kSystemObject) || !object->GetShape()) continue;
    Object* copy = CloneObject(object);
    if (!copy) continue;
    nothingToDo_ = false;
    // An attached object can be selected too and so be reached twice; it must be listed once, or
    // Do would remove it twice. Attached objects get no copy here unless they are selected and
    // have an outline themselves.
    detail::AppendUnique(replaced_, object);
    std::vector<Object*> attached;
    object->ListAttached(attached, -1);
    for (Object* child : attached) detail::AppendUnique(replaced_, child);
    const Point3 c0 = object->GetCenter();
    copy->TakeShape(shape, classId, {});
    // Brings the copy up to date with its new outline before its centre is read.
    copy->Update();
    const Point3 c1 = copy->GetCenter();
    if (keepPlace) {
      // Moves the copy by the difference of the centres: from c1 = (1, 0, 1) to c0 = (5, 0, 2) the
      // step is (4, 0, 1).
      copy->TranslateFrom(copy->GetXform(), c1, {c0.x - c1.x, c0.y - c1.y, c0.z - c1.z}, false,
                          false);
    }
    replacements_.push_back(copy);
  }
}

LoadShapeCmd::~LoadShapeCmd() { HandOver(done_ ? replaced_ : replacements_); }

std::unique_ptr<LoadShapeCmd> LoadShapeCmd::FromSelection(Scene& scene, const Shape& shape,
                                                          int32_t classId) {
  auto command = std::make_unique<LoadShapeCmd>(scene, shape, classId, true);
  if (command->nothingToDo()) return nullptr;
  return command;
}

void LoadShapeCmd::Do() {
  NoteDo();
  scene_.SetSubObjectMode(false);
  detail::SelectMoveTool(scene_);
  for (Object* object : replaced_) scene_.RemoveObject(object);
  for (Object* object : replacements_) scene_.AddObject(object);
  scene_.Tick();
  scene_.SelectObjects(replacements_);
  done_ = true;
}

void LoadShapeCmd::Undo() {
  NoteUndo();
  scene_.SetSubObjectMode(false);
  detail::SelectMoveTool(scene_);
  for (Object* object : replacements_) scene_.RemoveObject(object);
  for (Object* object : replaced_) scene_.AddObject(object);
  scene_.Tick();
  scene_.SelectObjects(previousSelection_);
  done_ = false;
}

}  // namespace caldrix
