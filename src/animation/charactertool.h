#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/prop.h"
#include "view/tools/previewtool.h"

namespace caldrix {

// Places characters: a standing preview of the tool's model follows the cursor over the
// ground and the surfaces on it; a click commits it as one undoable creation. UI thread only.
class AddCharacterTool : public AddPreviewTool {
 public:
  static constexpr int kToolIndex = 104;
  static constexpr int kCommandId = 1602;
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPickMode = 2;

  explicit AddCharacterTool(int toolIndex = kToolIndex) : AddPreviewTool(toolIndex) {}
  ~AddCharacterTool() override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }

 protected:
  void FollowCursor() override;
};

// The settings of new characters (the kind's template), shared by the session's tools.
std::vector<Prop>& CharacterToolDefaults();

}  // namespace caldrix
