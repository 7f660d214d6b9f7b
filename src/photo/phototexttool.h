#pragma once

#include <cstdint>
#include <vector>

#include "plan/cadtexttool.h"

namespace caldrix {

// Places one photo text per click on the photograph, as the plan text tool places plan text: a
// preview with the page's settings follows the cursor; at the click the text editor opens on
// the preview's text (unless the "PromptText" option is 0) and OK adds the text as one
// undoable step. Cancelling the editor adds nothing and leaves the tool. UI thread only.
class AddPhotoTextTool : public AddCadTextTool {
 public:
  static constexpr int kToolIndex = 140;
  static constexpr int kCommandId = 1554;

  explicit AddPhotoTextTool(int toolIndex = kToolIndex) : AddCadTextTool(toolIndex) {}

  // The photo text is a kind of its own: its type and its template.
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
