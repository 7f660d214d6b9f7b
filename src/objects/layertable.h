#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class PersistStream;

// One drawing layer of a design.
struct Layer {
  std::string name;
  bool hidden = false;
  bool locked = false;
  // The layer dialog's key for matching edited rows to the layers it started from; never
  // saved (0 for added and loaded layers).
  int32_t id = 0;

  friend bool operator==(const Layer&, const Layer&) = default;
};

// The layers of the open design and the current layer, saved as the [Layers] block. Layers
// govern only the layered objects (saved with the design, neither system objects nor single
// instances). UI thread only.
class LayerTable {
 public:
  // More layers than this in a [Layers] block cannot come from a design (the layer dialog
  // stops at 999, and every paste adds at most the layers of one file): such a count is
  // refused before anything is allocated.
  static constexpr int32_t kMaxLoadedLayers = 100000;

  // One layer named by string 7050 ("Vrstva 1"), visible and unlocked; current 0.
  void Reset();
  // Appends a visible, unlocked layer and returns its index.
  int32_t AddLayer(std::string_view name);
  // The first layer whose name equals `name` without regard to case, else -1.
  int32_t FindLayer(std::string_view name) const;
  // Removes the layer; later layers move down. Objects are not renumbered: callers use it
  // only where no object refers to the index. An index outside the table does nothing.
  void RemoveLayer(int32_t index);
  // Whether objects of layer `index` are out of reach: hidden, locked, or another layer than
  // the current while "DisableInactiveLayers" is set. An index outside the table is governed
  // by no layer (false).
  bool IsBlocked(int32_t index) const;

  // Writes the [Layers] block at level 0.
  void Save(PersistStream& stream) const;
  // Reads the [Layers] block from the position on; a missing block, a count below 1, an
  // absurd count or a "CurLayer" of -1 give the default table, with the position where it
  // was when the block is missing. Never fails. A "CurLayer" outside the table is clamped
  // into it (one log line).
  void Load(PersistStream& stream);

  int32_t Count() const { return static_cast<int32_t>(layers.size()); }
  // True when `index` names a layer of the table.
  bool IsValidIndex(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(layers.size());
  }

  std::vector<Layer> layers;
  int32_t current = 0;

  friend bool operator==(const LayerTable&, const LayerTable&) = default;
};

}  // namespace caldrix
