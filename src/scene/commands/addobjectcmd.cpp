/*
 * Adds a new object to the scene undoably, alone or in exchange for others. The constructor
 * already selects the object, sets its layer and notes which hidden or locked states stand in its
 * way; Do and Undo then switch just those. The done flag tells which objects are outside the
 * scene, and the destructors hand over that side. ReplaceObjectsCmd puts its own exchange in front
 * of the base class's Do and Undo.
 */
#include "scene/commands/addobjectcmd.h"

#include "objects/objecttable.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr int32_t kLayerBlockedMessage = 7063;
constexpr int32_t kTypeBlockedMessage = 7064;

}  // namespace

AddObjectCmd::AddObjectCmd(Scene& scene, const std::vector<Object*>& previousSelection,
                           Object* object, int32_t stringId)
    : Cmd(stringId, kMergeNone),
      scene_(scene),
      object_(object ? object->handle : ObjectRef{}),
      previousSelection_(previousSelection),
      showHideAfter_(scene.Objects().typeFilter),
      showHideBefore_(scene.Objects().typeFilter) {
  if (!object) return;
  const bool typeRestricted = detail::RemoveTypeFilterEntry(showHideAfter_, object->GetTypeId());
  LayerTable& layers = scene.layers;
  const int32_t current = layers.current;
  // An index stays -1 unless its state was really set. If current layer 2 is hidden but not
  // locked, only hiddenLayer_ becomes 2, and Undo hides the layer again without locking it.
  if (layers.IsValidIndex(current)) {
    if (layers.layers[static_cast<size_t>(current)].hidden) hiddenLayer_ = current;
    if (layers.layers[static_cast<size_t>(current)].locked) lockedLayer_ = current;
  }
  object->SetSelected(true);
  if (object->IsLayered()) object->SetLayer(current);
  // At most one message appears, and a blocked layer goes before a blocked type.
  if (hiddenLayer_ >= 0 || lockedLayer_ >= 0) {
    GetCommandEnv().ShowInformation(kLayerBlockedMessage);
  } else if (typeRestricted) {
    GetCommandEnv().ShowInformation(kTypeBlockedMessage);
  }
}

AddObjectCmd::~AddObjectCmd() {
  // Once done, the object belongs to the scene and must not be handed over here.
  if (!done_) HandOver(object_);
}

void AddObjectCmd::Do() {
  NoteDo();
  scene_.Objects().typeFilter = showHideAfter_;
  detail::InvalidateGroundMaps(scene_);
  LayerTable& layers = scene_.layers;
  if (layers.IsValidIndex(lockedLayer_))
    layers.layers[static_cast<size_t>(lockedLayer_)].locked = false;
  if (layers.IsValidIndex(hiddenLayer_))
    layers.layers[static_cast<size_t>(hiddenLayer_)].hidden = false;
  scene_.ClearSelection();
  // The object keeps the selected state it was given when the command was built, so it
  // becomes the only selected object.
  if (Object* object = detail::ResolveObject(object_)) scene_.AddObject(object);
  done_ = true;
}

void AddObjectCmd::Undo() {
  NoteUndo();
  // The whole filter is put back as it was at construction, not just the entry that was removed.
  scene_.Objects().typeFilter = showHideBefore_;
  detail::InvalidateGroundMaps(scene_);
  LayerTable& layers = scene_.layers;
  if (layers.IsValidIndex(lockedLayer_))
    layers.layers[static_cast<size_t>(lockedLayer_)].locked = true;
  if (layers.IsValidIndex(hiddenLayer_))
    layers.layers[static_cast<size_t>(hiddenLayer_)].hidden = true;
  if (Object* object = detail::ResolveObject(object_)) scene_.RemoveObject(object);
  done_ = false;
  detail::SelectMoveTool(scene_);
  // Comes last, when the scene again holds what it held when the selection was noted.
  scene_.SelectObjects(previousSelection_);
}

ReplaceObjectsCmd::ReplaceObjectsCmd(Scene& scene, const std::vector<Object*>& previousSelection,
                                     Object* object, const std::vector<Object*>& replaced,
                                     int32_t stringId)
    : AddObjectCmd(scene, previousSelection, object, stringId) {
  // An object listed twice would otherwise be removed and added twice.
  for (Object* old : replaced) detail::AppendUnique(replaced_, old);
  detail::AppendAttached(replaced_);
}

ReplaceObjectsCmd::~ReplaceObjectsCmd() {
  // The opposite condition to the base destructor's, so just one side of the exchange is handed
  // over.
  if (done()) HandOver(replaced_);
}

void ReplaceObjectsCmd::Do() {
  for (Object* old : replaced_) scene_.RemoveObject(old);
  AddObjectCmd::Do();
}

void ReplaceObjectsCmd::Undo() {
  // The old objects return before the base class restores the previous selection, which may
  // contain them.
  for (Object* old : replaced_) scene_.AddObject(old);
  AddObjectCmd::Undo();
}

}  // namespace caldrix
