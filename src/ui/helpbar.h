#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wnd.h"

namespace caldrix {

// One word of a help text that stands for an inline item: a small-strip icon or a key cap
// (item kHelpTextKeyItem), with string-table texts before and after the item.
struct HelpToken {
  int item = 0;
  std::string token;
  std::string textBefore;
  std::string textAfter;
  int tokenLength = 0;
};

// The one-line help strip of the main window: what the current tool expects, menu hints and
// progress notes. Texts carry tokens such as "$LCLICK" that become icons and key caps.
class Helpbar : public platform::Wnd {
 public:
  // Builds the token table and makes the bar, hidden, as a child of `mainFrame` (the host's
  // main window when null); the frame places and shows it. Failing to make it is fatal.
  explicit Helpbar(platform::Wnd* mainFrame = nullptr);

  // Expands the tokens of `text` (at most 1022 characters are read) and, when the result
  // differs from the current text, stores it and redraws the bar at once.
  void SetText(std::string_view text);
  // The current tool's help-bar text, while a design is open.
  void ShowToolHelp();

  // The tokens in the order they are tried.
  static std::vector<HelpToken> BuildTokenTable();
  // `text` with every token up to the first unknown "$" word replaced by its item.
  static std::string ExpandTokens(std::string_view text, const std::vector<HelpToken>& tokens);

  std::string currentText;  // already expanded
  std::vector<HelpToken> tokens;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
