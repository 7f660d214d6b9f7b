#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/previewtool.h"

namespace caldrix {

class FenceGate;

// Hangs a gate on an existing fence. It works only while a fence is visible: as the cursor
// moves, a preview gate (made from the tool's settings) hangs on the fence under or nearest
// the cursor, and a click adds it to the design as one undoable creation; with Ctrl held the
// tool stays for more. UI thread only.
class AddFenceGateTool : public AddPreviewTool {
 public:
  static constexpr int kToolIndex = 26;
  static constexpr int32_t kCommandText = 1511;
  static constexpr uint32_t kFenceNameText = 6446;
  static constexpr int kAttachedCursor = 19;
  static constexpr int kDetachedCursor = 93;
  static constexpr int32_t kFencePickMask = 0x30010;
  static constexpr int32_t kGroundPickMask = 0x30000;

  explicit AddFenceGateTool(int toolIndex = kToolIndex) : AddPreviewTool(toolIndex) {}
  ~AddFenceGateTool() override;

  // Makes the preview when there is none, gives it the tool's settings and hangs it at the
  // cursor.
  void UpdatePreview();
  // Hangs the preview on the fence under the cursor, or else on the fence nearest the ground
  // point under it; without a hit it stays where it is.
  void PlaceAtCursor();
  FenceGate* preview() const;

  // ---- CreateTool -------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool -------------------------------------------------------------------------------
  bool Activate() override;
  int GetCommandId() override { return kCommandText; }
  void SetCursor() override;
  void OnTick() override;
  void Render() override;

 protected:
  void FollowCursor() override { UpdatePreview(); }
  // Only a gate hung on a fence is added.
  bool ReadyToPlace() override;
};

}  // namespace caldrix
