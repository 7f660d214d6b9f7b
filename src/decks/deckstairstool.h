#pragma once

#include <cstdint>

#include "decks/hostedpreviewtool.h"

namespace caldrix {

class DeckStairs;

// Adds stairs to an existing deck. It works only while a deck is visible: as the cursor
// moves, a preview stairs object (made from the tool's settings) hangs on the deck edge
// under or nearest the cursor, and a click adds it to the design as one undoable creation.
// UI thread only.
class AddDeckStairsTool : public HostedKindTool<DeckStairs> {
 public:
  static constexpr int kToolIndex = 34;
  static constexpr int32_t kCommandText = 1506;
  static constexpr uint32_t kDeckNameText = 6439;
  static constexpr int32_t kDeckPickMask = 0x70010;
  static constexpr int32_t kGroundPickMask = 0x70000;

  explicit AddDeckStairsTool(int toolIndex = kToolIndex);
  ~AddDeckStairsTool() override;

  // Hangs the preview on the deck under the cursor, or else on the deck nearest the ground
  // point under it; without a hit it stays where it is.
  void PlaceAtCursor() override;
};

}  // namespace caldrix
