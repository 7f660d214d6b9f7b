#pragma once

#include <cstdint>

#include "decks/hostedpreviewtool.h"

namespace caldrix {

class CurbRamp;

// Cuts a curb ramp into an existing sidewalk, curb or road. It works only while one of them is
// visible: as the cursor moves, a preview ramp (as wide as the tool's settings say) slides
// along the host edge under or nearest the cursor, and a click adds it to the design as one
// undoable creation; with Ctrl held the tool stays for more. UI thread only.
class AddCurbRampTool : public HostedKindTool<CurbRamp> {
 public:
  static constexpr int kToolIndex = 92;
  static constexpr int32_t kCommandText = 1568;
  static constexpr int32_t kHostPickMask = 0x30010;

  explicit AddCurbRampTool(int toolIndex = kToolIndex);
  ~AddCurbRampTool() override;

  // Onto the host under the cursor, else onto the host nearest the point hit; without a hit it
  // stays where it is.
  void PlaceAtCursor() override;
};

}  // namespace caldrix
