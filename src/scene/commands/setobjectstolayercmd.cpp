/*
 * Moves objects between layers by handle. The constructor records the selection and, for each
 * object that really changes layer, its handle and old layer; Do and Undo then walk that list.
 */
#include "scene/commands/setobjectstolayercmd.h"

#include "objects/object.h"
#include "objects/objecttable.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// A layer index outside the table is governed by no layer: never hidden.
bool IsHidden(const LayerTable& layers, int32_t index) {
  return layers.IsValidIndex(index) && layers.layers[static_cast<size_t>(index)].hidden;
}

}  // namespace

SetObjectsToLayerCmd::SetObjectsToLayerCmd(Scene& scene, int32_t targetLayer)
    : Cmd(kStringId, kMergeNone), scene_(scene), targetLayer_(targetLayer) {
  // The whole selection is kept, including objects that do not move, because Undo selects it
  // again.
  scene.GetSelectedObjects(selection_, true);
  for (Object* object : selection_) {
    if (!object->IsLayered() || object->layer == targetLayer) continue;
    moves_.push_back({object->handle, object->layer});
    // One object that changes between shown and hidden is enough to need new ground maps; a move
    // between two visible layers leaves them alone.
    if (IsHidden(scene.layers, targetLayer) != IsHidden(scene.layers, object->layer)) {
      hiddenChanged_ = true;
    }
  }
}

std::unique_ptr<SetObjectsToLayerCmd> SetObjectsToLayerCmd::FromSelection(Scene& scene,
                                                                          int32_t targetLayer) {
  auto command = std::make_unique<SetObjectsToLayerCmd>(scene, targetLayer);
  if (command->nothingToDo()) return nullptr;
  return command;
}

// Looks at the layer flags at the time of the call, in Do and Undo alike.
bool SetObjectsToLayerCmd::TargetBlocksSelection() const {
  const LayerTable& layers = scene_.layers;
  if (!layers.IsValidIndex(targetLayer_)) return false;
  const Layer& layer = layers.layers[static_cast<size_t>(targetLayer_)];
  return layer.locked || layer.hidden ||
         (scene_.disableInactiveLayers && targetLayer_ != layers.current);
}

void SetObjectsToLayerCmd::Do() {
  NoteDo();
  for (const Move& move : moves_) {
    // A handle that no longer resolves to an object is skipped.
    if (Object* object = detail::ResolveObject(move.object)) object->SetLayer(targetLayer_);
  }
  if (TargetBlocksSelection()) scene_.ClearSelection();
  if (hiddenChanged_) detail::InvalidateGroundMaps(scene_);
}

void SetObjectsToLayerCmd::Undo() {
  NoteUndo();
  for (const Move& move : moves_) {
    if (Object* object = detail::ResolveObject(move.object)) object->SetLayer(move.oldLayer);
  }
  if (TargetBlocksSelection()) scene_.SelectObjects(selection_);
  if (hiddenChanged_) detail::InvalidateGroundMaps(scene_);
}

}  // namespace caldrix
