#pragma once

#include "ui/combobox.h"

namespace caldrix {

class LayerTable;

// The layer bar's list of layers: each entry's data is its layer's index, and the entry shows
// the layer's name with the hidden and locked icons at its right edge. The names are shown as
// they are (never translated).
class LayerComboBox : public ComboBox {
 public:
  static constexpr int kHiddenIcon = 21;
  static constexpr int kLockedIcon = 22;

  // The table whose flags the entries show (not owned; null shows no icons).
  const LayerTable* layers = nullptr;
  // The width in pixels of the widest name in the interface font, set when the list is
  // filled.
  int widestName = 0;

  void DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) override;
};

}  // namespace caldrix
