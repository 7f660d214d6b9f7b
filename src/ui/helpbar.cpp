#include "ui/helpbar.h"

#include <cctype>
#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "platform/canvas.h"
#include "ui/tooltip.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr std::string_view kHelpItemMark = "\xC3\xBF";  // U+00FF in UTF-8
// Texts are held in 1024 characters, the last two kept for the terminator and a spare.
constexpr size_t kHelpMaxChars = 1022;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
// The small-strip slot of the divider ($BAR).
constexpr int kDividerItem = 11;

// The room the text has: the bar's width less the left margin and as much again on the right.
int TextRoom(const platform::Rect& client) { return client.Width() - 2 * UIUnitX(); }

// The first `count` characters (code points) of a UTF-8 text.
std::string_view FirstHelpChars(std::string_view text, size_t count) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == count) return text.substr(0, i);
    ++chars;
  }
  return text;
}

bool MatchesTokenIgnoringCase(std::string_view text, std::string_view token) {
  if (text.size() < token.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    char a = text[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (a != token[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<HelpToken> Helpbar::BuildTokenTable() {
  const auto make = [](int item, const char* token, uint32_t before, std::string after) {
    HelpToken t;
    t.item = item;
    t.token = token;
    t.textBefore = before ? GetResString(before) : std::string();
    t.textAfter = std::move(after);
    t.tokenLength = static_cast<int>(t.token.size());
    return t;
  };
  const int key = kHelpTextKeyItem;
  return {
      make(11, "$BAR", 0, {}),
      make(9, "$LCLICK", 9674, {}),
      make(10, "$RCLICK", 9674, {}),
      make(9, "$LDRAG", 9675, {}),
      make(10, "$RDRAG", 9675, {}),
      make(key, "$SHIFT", 0, GetResString(10550)),
      make(key, "$CTRL", 0, GetResString(10551)),
      make(key, "$ENTER", 0, GetResString(10552)),
      // The cap shows the key's name; " for help" follows it as plain text.
      make(key, "$F1", 0, GetResString(10555) + GetResString(9676)),
      make(16, "$PLUS", 0, {}),
      make(key, "$BACK", 0, GetResString(10553)),
      make(key, "$ESC", 0, GetResString(10554)),
  };
}

std::string Helpbar::ExpandTokens(std::string_view text, const std::vector<HelpToken>& tokens) {
  std::string work(FirstHelpChars(text, kHelpMaxChars));
  for (;;) {
    const size_t dollar = work.find('$');
    if (dollar == std::string::npos) break;
    const std::string_view rest = std::string_view(work).substr(dollar);
    const HelpToken* match = nullptr;
    for (const HelpToken& token : tokens) {
      if (MatchesTokenIgnoringCase(rest, token.token)) {
        match = &token;
        break;
      }
    }
    // An unknown "$" word is shown as typed, and so is everything after it.
    if (!match) break;
    std::string next = work.substr(0, dollar);
    next += match->textBefore;
    next += kHelpItemMark;
    next += std::to_string(match->item);
    next += match->textAfter;
    next += work.substr(dollar + match->tokenLength);
    work = std::move(next);
  }
  return work;
}

std::string Helpbar::PlainText(std::string_view expanded) {
  std::string out;
  size_t i = 0;
  while (i < expanded.size()) {
    if (expanded.substr(i, kHelpItemMark.size()) != kHelpItemMark) {
      out += expanded[i++];
      continue;
    }
    i += kHelpItemMark.size();
    int item = 0;
    if (i < expanded.size() && expanded[i] == '-') ++i;
    while (i < expanded.size() && std::isdigit(static_cast<unsigned char>(expanded[i])))
      item = item * 10 + (expanded[i++] - '0');
    if (item == kDividerItem) out += "|";
  }
  return out;
}

std::string Helpbar::FitText(const std::string& expanded, int width) {
  platform::Size size;
  DrawHelpText(nullptr, {0, 0}, expanded, 0, 0, &size);
  if (size.width <= width) return expanded;
  // Cut whole words (a key cap's name ends at a blank) until the start and the ellipsis fit.
  std::string start = expanded;
  for (;;) {
    const size_t blank = start.find_last_of(' ');
    if (blank == std::string::npos || blank == 0) return std::string(kEllipsis);
    start.erase(blank);
    while (!start.empty() && start.back() == ' ') start.pop_back();
    const std::string candidate = start + " " + std::string(kEllipsis);
    DrawHelpText(nullptr, {0, 0}, candidate, 0, 0, &size);
    if (size.width <= width) return candidate;
  }
}

Helpbar::Helpbar(platform::Wnd* mainFrame) : tokens(BuildTokenTable()) {
  platform::Wnd* parent = mainFrame;
  if (!parent && GetUiHost()) parent = GetUiHost()->MainWindow();
  if (!Create(parent, {0, 0, 0, 0})) ReportFatalError("Error creating help bar");
  tip_ = std::make_unique<ToolTip>(*this, nullptr);
}

Helpbar::~Helpbar() = default;

void Helpbar::SetText(std::string_view text) {
  std::string expanded = ExpandTokens(text, tokens);
  if (expanded == currentText) return;
  currentText = std::move(expanded);
  FitToWidth();
  Invalidate();
  Update();
}

void Helpbar::FitToWidth() {
  const platform::Rect client = ClientRect();
  shownText = client.Width() > 0 ? FitText(currentText, TextRoom(client)) : currentText;
  if (!tip_) return;
  // A cut text shows whole in the bar's tip.
  tip_->RemoveTools();
  if (shownText != currentText) tip_->AddTool(0, {}, PlainText(currentText), nullptr, false);
}

void Helpbar::OnSize(int /*width*/, int /*height*/) {
  FitToWidth();
  Invalidate();
}

void Helpbar::OnMouse(const platform::MouseEvent& event) {
  if (tip_) tip_->RelayEvent(*this, event);
}

void Helpbar::ShowToolHelp() {
  UiHost* host = GetUiHost();
  if (!host) return;
  if (std::optional<std::string> text = host->CurrentToolHelpText()) SetText(*text);
}

void Helpbar::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.HelpbarBackColor));
  const int centreY = (client.top + client.bottom) / 2;
  const platform::Point at{client.left + UIUnitX(), centreY - UIFont().Height() / 2};
  DrawHelpText(&canvas, at, shownText, centreY, theme.HelpbarTextColor);
}

void Helpbar::OnCommand(const platform::CommandEvent& event) {
  UiHost* host = GetUiHost();
  platform::Wnd* frame = host ? host->MainWindow() : nullptr;
  if (frame && frame != this) frame->SendCommand(event.id, event.code, event.source);
}

}  // namespace caldrix
