/*
 * Works out once, in the constructor, how each affected object's layer index changes, and keeps
 * the result in changes_ for Do and Undo to replay. Both swap the whole layer table first and then
 * walk that list, setting layers or taking objects out of the scene and back in. undone_ tells the
 * destructor whether the removed objects are out of the scene and have to be handed over.
 */
#include "scene/commands/editlayerscmd.h"

#include <algorithm>

#include "objects/object.h"
#include "objects/objecttable.h"
#include "platform/text.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// Position counts: the same layers in another order are a change. Ids are not compared.
bool SameTable(const std::vector<Layer>& a, const std::vector<Layer>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!platform::EqualsNoCase(a[i].name, b[i].name) || a[i].hidden != b[i].hidden ||
        a[i].locked != b[i].locked) {
      return false;
    }
  }
  return true;
}

}  // namespace

EditLayersCmd::EditLayersCmd(Scene& scene, const std::vector<Layer>& newLayers, int32_t newCurrent,
                             const std::vector<int32_t>& idList)
    : Cmd(kStringId, kMergeNone),
      scene_(scene),
      oldLayers_(scene.layers.layers),
      newLayers_(newLayers),
      oldCurrent_(scene.layers.current),
      newCurrent_(newCurrent) {
  scene.GetSelectedObjects(previousSelection_, true);
  unchanged_ = newCurrent_ == oldCurrent_ && SameTable(oldLayers_, newLayers_);
  if (unchanged_) return;

  std::vector<Object*> removed;
  {
    ObjectListBatch batch(scene.Objects());
    const std::vector<Object*>& order = scene.Objects().UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      Object* object = order[i];
      if (!object->IsLayered()) continue;
      const int32_t c = object->layer;
      if (c < 0 || c >= static_cast<int32_t>(idList.size())) continue;
      int32_t d = -1;
      // Finds where the old layer c went by its id; d stays -1 if the dialog dropped it. With
      // idList {10, 11, 12} and new ids {10, 12}, an object on layer 2 gets d = 1 and one on layer
      // 1 gets d = -1.
      for (size_t j = 0; j < newLayers_.size(); ++j) {
        if (newLayers_[j].id == idList[static_cast<size_t>(c)]) {
          d = static_cast<int32_t>(j);
          break;
        }
      }
      // A layer that keeps its index but changes its hidden or locked flag still yields an entry
      // with equal indexes, so that Do can deselect the object.
      if (d == c && c < static_cast<int32_t>(oldLayers_.size()) &&
          newLayers_[static_cast<size_t>(d)].hidden == oldLayers_[static_cast<size_t>(c)].hidden &&
          newLayers_[static_cast<size_t>(d)].locked == oldLayers_[static_cast<size_t>(c)].locked) {
        continue;
      }
      changes_.push_back({object->handle, c, d});
      if (d < 0) removed.push_back(object);
    }
  }
  // Objects attached to a removed object go with it, whatever their own layer: left behind
  // they would lose their host and be dropped silently at the next load.
  const size_t ownCount = removed.size();
  detail::AppendAttached(removed);
  for (size_t i = ownCount; i < removed.size(); ++i) {
    Object* attached = removed[i];
    // The loop above may have listed this object already as moving to another layer. That entry
    // becomes a removal, so the object is not listed twice.
    auto existing = std::find_if(changes_.begin(), changes_.end(), [attached](const Change& c) {
      return c.object == attached->handle;
    });
    if (existing != changes_.end()) {
      existing->newLayer = -1;
    } else {
      changes_.push_back({attached->handle, attached->layer, -1});
    }
  }
}

EditLayersCmd::~EditLayersCmd() {
  // undone_ starts out true, so a command that never ran hands over nothing: its objects are still
  // in the scene.
  if (undone_) return;
  for (const Change& change : changes_) {
    if (change.newLayer == -1) HandOver(change.object);
  }
}

void EditLayersCmd::Refresh() {
  detail::InvalidateGroundMaps(scene_);
  GetCmdServices().InvalidatePlanShadows();
  scene_.Host().UpdateUI();
}

void EditLayersCmd::Do() {
  NoteDo();
  scene_.layers.layers = newLayers_;
  scene_.layers.current = newCurrent_;
  for (const Change& change : changes_) {
    Object* object = detail::ResolveObject(change.object);
    if (!object) continue;
    if (change.newLayer == -1) {
      scene_.RemoveObject(object);
      continue;
    }
    object->SetLayer(change.newLayer);
    const Layer& layer = newLayers_[static_cast<size_t>(change.newLayer)];
    if (layer.locked || layer.hidden) object->SetSelected(false);
  }
  scene_.RequestRedraw();
  undone_ = false;
  Refresh();
}

void EditLayersCmd::Undo() {
  NoteUndo();
  scene_.layers.layers = oldLayers_;
  // Tested before the current layer is put back, since afterwards the two would be equal.
  if (scene_.layers.current != oldCurrent_ && scene_.disableInactiveLayers) {
    scene_.InvalidateGrassMap();
  }
  scene_.layers.current = oldCurrent_;
  for (const Change& change : changes_) {
    Object* object = detail::ResolveObject(change.object);
    if (!object) continue;
    if (change.newLayer == -1) {
      scene_.AddObject(object);
    } else {
      object->SetLayer(change.oldLayer);
    }
  }
  // Comes after the loop, when the removed objects are back in the scene.
  scene_.SelectObjects(previousSelection_);
  undone_ = true;
  Refresh();
}

}  // namespace caldrix
