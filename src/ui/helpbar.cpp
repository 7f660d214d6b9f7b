/*
 * Shows one line of help text in which "$" words have been replaced by inline items. SetText
 * expands the tokens, keeps the result and repaints only when it differs from what is stored;
 * OnPaint draws that stored text. An item is written as a mark character followed by its number in
 * decimal, the form in which DrawHelpText receives it. Commands sent to the bar go on to the main
 * window.
 */
#include "ui/helpbar.h"

#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "platform/canvas.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr std::string_view kHelpItemMark = "\xC3\xBF";  // U+00FF in UTF-8
// Texts are held in 1024 characters, the last two kept for the terminator and a spare.
constexpr size_t kHelpMaxChars = 1022;

// The first `count` characters (code points) of a UTF-8 text.
std::string_view FirstHelpChars(std::string_view text, size_t count) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted, so the cut falls where a character starts:
    // two characters of the bytes 61 C3 BF 62 are the first three bytes.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == count) return text.substr(0, i);
    ++chars;
  }
  return text;
}

// Tests for a prefix and folds only the text, so the tokens must be in upper case.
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
    // Id 0 means no text before the item, and skips the lookup.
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
    // "$lclick here" becomes string 9674, the mark, "9" and " here". The next search starts from
    // the front again, so the inserted strings are scanned too and must hold no token that brings
    // itself back.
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

Helpbar::Helpbar(platform::Wnd* mainFrame) : tokens(BuildTokenTable()) {
  platform::Wnd* parent = mainFrame;
  if (!parent && GetUiHost()) parent = GetUiHost()->MainWindow();
  if (!Create(parent, {0, 0, 0, 0})) ReportFatalError("Error creating help bar");
}

void Helpbar::SetText(std::string_view text) {
  std::string expanded = ExpandTokens(text, tokens);
  if (expanded == currentText) return;
  currentText = std::move(expanded);
  Invalidate();
  Update();
}

void Helpbar::ShowToolHelp() {
  UiHost* host = GetUiHost();
  if (!host) return;
  // Without a text from the host the bar keeps what it shows.
  if (std::optional<std::string> text = host->CurrentToolHelpText()) SetText(*text);
}

void Helpbar::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.HelpbarBackColor));
  const int centreY = (client.top + client.bottom) / 2;
  // Centres the line by the font's height: a client 24 high and a font 16 high put its top at 12 -
  // 8 = 4.
  const platform::Point at{client.left + UIUnitX(), centreY - UIFont().Height() / 2};
  DrawHelpText(&canvas, at, currentText, centreY, theme.HelpbarTextColor);
}

void Helpbar::OnCommand(const platform::CommandEvent& event) {
  UiHost* host = GetUiHost();
  platform::Wnd* frame = host ? host->MainWindow() : nullptr;
  // The bar must not be its own target, or the command would come straight back here.
  if (frame && frame != this) frame->SendCommand(event.id, event.code, event.source);
}

}  // namespace caldrix
