#include "scene/commands/pastecmd.h"

#include <algorithm>

#include "objects/layertable.h"
#include "objects/object.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr int32_t kLayerBlockedMessage = 7063;
constexpr int32_t kTypeBlockedMessage = 7064;

void AddOnce(std::vector<int32_t>& list, int32_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

PasteCmd::PasteCmd(Scene& scene, const std::vector<Object*>& previousSelection,
                   const std::vector<Object*>& objects, const LayerTable* sourceLayers,
                   const Matrix* transform, int32_t stringId)
    : Cmd(stringId, kMergeNone),
      scene_(scene),
      previousSelection_(previousSelection),
      showHideAfter_(scene.Objects().typeFilter),
      showHideBefore_(scene.Objects().typeFilter),
      transformPending_(transform != nullptr),
      transform_(transform ? *transform : Matrix::Identity) {
  for (Object* object : objects) detail::AppendUnique(objects_, object);
  LayerTable& layers = scene.layers;
  bool typeRestricted = false;
  bool inactiveLayer = false;
  for (Object* object : objects_) {
    if (detail::RemoveTypeFilterEntry(showHideAfter_, object->GetTypeId())) typeRestricted = true;
    if (object->IsLayered()) {
      int32_t target = layers.current;
      if (sourceLayers) {
        // A source index outside its table names the layer with the empty name.
        const std::string name = sourceLayers->IsValidIndex(object->layer)
                                     ? sourceLayers->layers[static_cast<size_t>(object->layer)].name
                                     : std::string();
        target = layers.FindLayer(name);
        if (target < 0) {
          newLayerNames_.push_back(name);
          target = layers.AddLayer(name);
        }
      }
      object->SetLayer(target);
      if (layers.IsValidIndex(target)) {
        const Layer& layer = layers.layers[static_cast<size_t>(target)];
        if (layer.hidden) AddOnce(hiddenLayers_, target);
        // Undo locks again only what was locked: a layer that merely counts as locked while
        // inactive layers are blocked keeps its own flag clear.
        if (layer.locked) AddOnce(lockedLayers_, target);
        if (scene.disableInactiveLayers && target != layers.current) inactiveLayer = true;
      }
    }
    object->SetSelected(true);
  }
  // The new layers exist only while the paste is done; Do makes them again, at the same
  // indices, because every later layer change is a later command.
  for (const std::string& name : newLayerNames_) layers.RemoveLayer(layers.FindLayer(name));
  if (typeRestricted) {
    GetCommandEnv().ShowInformation(kTypeBlockedMessage);
  } else if (!hiddenLayers_.empty() || !lockedLayers_.empty() || inactiveLayer) {
    GetCommandEnv().ShowInformation(kLayerBlockedMessage);
  }
}

PasteCmd::~PasteCmd() {
  if (!done_) HandOver(objects_);
}

void PasteCmd::Do() {
  NoteDo();
  scene_.Objects().typeFilter = showHideAfter_;
  detail::InvalidateGroundMaps(scene_);
  LayerTable& layers = scene_.layers;
  for (const std::string& name : newLayerNames_) layers.AddLayer(name);
  for (int32_t index : lockedLayers_) {
    if (layers.IsValidIndex(index)) layers.layers[static_cast<size_t>(index)].locked = false;
  }
  for (int32_t index : hiddenLayers_) {
    if (layers.IsValidIndex(index)) layers.layers[static_cast<size_t>(index)].hidden = false;
  }
  detail::SelectMoveTool(scene_);
  scene_.ClearSelection();
  for (Object* object : objects_) scene_.AddObject(object);
  // The new objects need geometry before they can be placed.
  scene_.Tick();
  done_ = true;
  if (transformPending_) {
    // Attached objects whose host is pasted too move with their host.
    for (Object* object : objects_) {
      Object* host = object->HasHost() ? object->GetHost() : nullptr;
      if (!host || std::find(objects_.begin(), objects_.end(), host) == objects_.end()) {
        object->TransformShape(transform_);
      }
    }
    transformPending_ = false;
  }
  scene_.RequestRedraw();
}

void PasteCmd::Undo() {
  NoteUndo();
  LayerTable& layers = scene_.layers;
  for (const std::string& name : newLayerNames_) {
    const int32_t index = layers.FindLayer(name);
    if (index >= 0) layers.RemoveLayer(index);
  }
  scene_.Objects().typeFilter = showHideBefore_;
  detail::InvalidateGroundMaps(scene_);
  for (int32_t index : lockedLayers_) {
    if (layers.IsValidIndex(index)) layers.layers[static_cast<size_t>(index)].locked = true;
  }
  for (int32_t index : hiddenLayers_) {
    if (layers.IsValidIndex(index)) layers.layers[static_cast<size_t>(index)].hidden = true;
  }
  for (Object* object : objects_) scene_.RemoveObject(object);
  done_ = false;
  detail::SelectMoveTool(scene_);
  scene_.SelectObjects(previousSelection_);
}

}  // namespace caldrix
