#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one photo text per click on the photograph: a preview with the page's settings
// follows the cursor; at the click the text editor opens on the preview's text (unless the
// "PromptText" option is 0) and OK adds the text as one undoable step. Cancelling the editor
// adds nothing and leaves the tool. UI thread only.
class AddPhotoTextTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 140;
  static constexpr int kCommandId = 1554;

  explicit AddPhotoTextTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  // Sets the preview up at `point` on the ground from the tool's settings.
  void ApplySettings(const Point3& point) override;
  // Texts lie on the photograph: points are picked on the ground only.
  uint32_t GetPickMask() override { return 0; }

  int32_t GetObjectTypeId() override;
  // The photo text's template itself: its page edits the next text's settings.
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
  bool OnLButtonDown(WindowPoint point) override;

 private:
  // Opens the editor on `text` (a hex form or plain text); true and the edited hex form in
  // `text` after OK.
  static bool EditText(std::string& text);
};

}  // namespace caldrix
