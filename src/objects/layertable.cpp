/*
 * Keeps the ordered layers of a design and the index of the current one, decides which indexes are
 * blocked, and moves the table to and from its keyed block in a stream. A layer is known by its
 * position, so the order of the list is part of the data. Save and Load use the same numbered
 * keys. Load builds the list in place and falls back to a single default layer when the block
 * gives nothing usable.
 */
#include "objects/layertable.h"

#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/blockseek.h"
#include "objects/loadlimits.h"
#include "objects/sceneservices.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr uint32_t kDefaultLayerNameId = 7050;
// Lines of the [Layers] search are read with this capacity.
constexpr size_t kLayersLineCapacity = 32768;

std::string IndexedKey(const char* prefix, int32_t index) { return prefix + std::to_string(index); }

}  // namespace

void LayerTable::Reset() {
  layers.clear();
  current = 0;
  layers.push_back(Layer{GetResString(kDefaultLayerNameId), false, false, 0});
}

int32_t LayerTable::AddLayer(std::string_view name) {
  layers.push_back(Layer{std::string(name), false, false, 0});
  return Count() - 1;
}

int32_t LayerTable::FindLayer(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (platform::EqualsNoCase(layers[i].name, name)) return i;
  return -1;
}

void LayerTable::RemoveLayer(int32_t index) {
  if (!IsValidIndex(index)) return;
  // The current index is not adjusted, so the caller has to see to it: with three layers and
  // current 2, removing layer 0 leaves two layers and current still 2.
  layers.erase(layers.begin() + index);
}

bool LayerTable::IsBlocked(int32_t index) const {
  if (!IsValidIndex(index)) return false;
  const Layer& layer = layers[index];
  if (layer.hidden) return true;
  // With the setting on and current 1, an unlocked layer 0 is blocked here. The current layer
  // passes this test but can still be blocked by its own lock.
  if (GetSceneServices().GetDisableInactiveLayers() && index != current) return true;
  return layer.locked;
}

void LayerTable::Save(PersistStream& stream) const {
  stream.WriteInt("[Layers]", Count());
  stream.WriteInt("CurLayer", current);
  for (int32_t i = 0; i < Count(); ++i) {
    const Layer& layer = layers[i];
    stream.WriteString(IndexedKey("Name", i), layer.name);
    stream.WriteInt(IndexedKey("Hidden", i), layer.hidden ? 1 : 0);
    stream.WriteInt(IndexedKey("Locked", i), layer.locked ? 1 : 0);
  }
}

void LayerTable::Load(PersistStream& stream) {
  layers.clear();
  // Stays -1 until a usable table has been read, and the fallback at the end tests for that. A
  // stored -1 also leaves it so, which drops the layers already read.
  int32_t newCurrent = -1;
  if (detail::SeekBlockLine(*stream.stream(), "[Layers]", kLayersLineCapacity)) {
    int32_t count = 0;
    int32_t curLayer = 0;
    stream.ReadInt("[Layers]", count);
    stream.ReadInt("CurLayer", curLayer);
    // A written layer takes at least one line of 8 bytes ("Name0=" and its line end), so a
    // count the rest of the stream cannot hold is not a design's: refuse it before
    // allocating.
    // A design always has a layer, so a count below 1 is refused as well.
    bool usable = count >= 1 && count <= kMaxLoadedLayers;
    if (!usable) {
      LogMessage("Ignoring [Layers] block: a count of %d cannot be right", count);
      stream.NoteDamage("[Layers] block");
    } else {
      // This check logs and refuses the block by itself, so nothing more is reported here. At 8
      // bytes each, 80 remaining bytes allow at most 10 layers.
      usable = IsPlausibleCount(stream, count, 8, "[Layers] block");
    }
    if (usable) {
      layers.resize(count);
      for (int32_t i = 0; i < count; ++i) {
        Layer& layer = layers[i];
        stream.ReadString(IndexedKey("Name", i), layer.name);
        int32_t hidden = 0;
        int32_t locked = 0;
        stream.ReadInt(IndexedKey("Hidden", i), hidden);
        stream.ReadInt(IndexedKey("Locked", i), locked);
        layer.hidden = hidden > 0;
        layer.locked = locked > 0;
      }
      if (curLayer != -1) {
        newCurrent = curLayer;
        if (!IsValidIndex(newCurrent)) {
          // With three layers, 5 becomes 2 and -4 becomes 0.
          newCurrent = newCurrent < 0 ? 0 : count - 1;
          LogMessage("CurLayer %d outside the %d layers of the design; using layer %d", curLayer,
                     count, newCurrent);
        }
      }
    }
  }
  if (newCurrent < 0) {
    layers.clear();
    layers.push_back(Layer{GetResString(kDefaultLayerNameId), false, false, 0});
    newCurrent = 0;
  }
  // Only a change of index counts here, and the grass map depends on it only while inactive layers
  // are disabled.
  if (newCurrent != current) {
    current = newCurrent;
    if (GetSceneServices().GetDisableInactiveLayers()) GetSceneServices().InvalidateGrassMap();
  }
}

}  // namespace caldrix
