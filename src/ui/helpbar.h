#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wnd.h"

namespace caldrix {

class ToolTip;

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
  ~Helpbar() override;

  // Expands the tokens of `text` (at most 1022 characters are read) and, when the result
  // differs from the current text, stores it and redraws the bar at once.
  void SetText(std::string_view text);
  // The current tool's help-bar text, while a design is open.
  void ShowToolHelp();

  // The tokens in the order they are tried.
  static std::vector<HelpToken> BuildTokenTable();
  // `text` with every token up to the first unknown "$" word replaced by its item.
  static std::string ExpandTokens(std::string_view text, const std::vector<HelpToken>& tokens);
  // An expanded text as plain words: key caps keep their names, dividers become "|", the
  // other icons go.
  static std::string PlainText(std::string_view expanded);
  // The longest start of an expanded text, cut at a blank and ended by an ellipsis, that
  // is at most `width` pixels wide; the text itself when it fits.
  static std::string FitText(const std::string& expanded, int width);

  std::string currentText;  // already expanded
  std::vector<HelpToken> tokens;
  // What the bar shows: the current text, or its start when the bar is too narrow for it
  // (the whole text is then the bar's tool tip).
  std::string shownText;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnSize(int width, int height) override;
  void OnMouse(const platform::MouseEvent& event) override;

 private:
  void FitToWidth();
  std::unique_ptr<ToolTip> tip_;
};

}  // namespace caldrix
