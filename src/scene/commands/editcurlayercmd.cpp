/*
 * Replaces the settings of the layer that is current when the command is built, and puts the old
 * ones back on undo. Both directions write the layer, make it current again, and refresh ground
 * maps if its visibility changed.
 */
#include "scene/commands/editcurlayercmd.h"

#include "objects/object.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

EditCurLayerCmd::EditCurLayerCmd(Scene& scene, const Layer& newLayer)
    : Cmd(kStringId, kMergeNone),
      scene_(scene),
      newLayer_(newLayer),
      layerIndex_(scene.layers.current) {
  if (scene.layers.IsValidIndex(layerIndex_)) {
    oldLayer_ = scene.layers.layers[static_cast<size_t>(layerIndex_)];
  }
  // Saved only when the new settings hide or lock the layer; Undo tests the same condition before
  // restoring the selection.
  if (newLayer_.hidden || newLayer_.locked) scene.GetSelectedObjects(selection_, true);
  // Needs the old layer copied above.
  hiddenChanged_ = newLayer_.hidden != oldLayer_.hidden;
}

void EditCurLayerCmd::SetCurrent() {
  if (scene_.layers.current == layerIndex_) return;
  scene_.layers.current = layerIndex_;
  if (scene_.disableInactiveLayers) scene_.InvalidateGrassMap();
}

void EditCurLayerCmd::InvalidateMaps() {
  if (hiddenChanged_) detail::InvalidateGroundMaps(scene_);
}

void EditCurLayerCmd::Do() {
  NoteDo();
  if (!scene_.layers.IsValidIndex(layerIndex_)) return;
  scene_.layers.layers[static_cast<size_t>(layerIndex_)] = newLayer_;
  SetCurrent();
  for (Object* object : selection_) {
    // Objects on other layers, or without a layer, stay selected.
    if (object->IsLayered() && object->layer == layerIndex_) {
      object->SetSelected(false);
      scene_.RequestRedraw();
    }
  }
  InvalidateMaps();
}

void EditCurLayerCmd::Undo() {
  NoteUndo();
  if (!scene_.layers.IsValidIndex(layerIndex_)) return;
  scene_.layers.layers[static_cast<size_t>(layerIndex_)] = oldLayer_;
  SetCurrent();
  if (newLayer_.hidden || newLayer_.locked) scene_.SelectObjects(selection_);
  InvalidateMaps();
}

}  // namespace caldrix
