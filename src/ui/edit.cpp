/*
 * Dresses a platform edit box in the theme's colours and screens what enters it through two
 * callbacks, one for pasted text and one for typed characters. Create makes the window and then
 * runs Attach, which installs both; they read fileNameMode at each call, so it can be switched
 * later.
 */
#include "ui/edit.h"

#include "foundation/text/stringtable.h"
#include "persist/fileutils.h"
#include "platform/font.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

std::string RefusedFileNameCharsText() { return GetResString(9728); }

Edit::Edit() = default;

bool Edit::Create(platform::Wnd* parent, const platform::Rect& rect, int id, std::string_view text,
                  unsigned flags) {
  platform::Rect r = rect;
  // Multiplied before dividing to keep the fraction: a character width of 7 gives 350 / 4 = 87
  // pixels.
  if (r.Width() == 0) r.right = r.left + platform::MeasureDialogUnits(UIFont()).width * 50 / 4;
  if (r.Height() == 0) r.bottom = r.top + 1;
  if (!EditBox::Create(parent, r, flags, id)) return false;
  SetFont(UIFont());
  SetText(text);
  Attach();
  Show(true);
  return true;
}

void Edit::Attach() {
  // The theme's look: its text colour, the edit background (the dialog's when disabled) and
  // the edit border.
  const ThemeColors& theme = GetThemeColors();
  SetColors({ThemeColor(theme.DlgTextColor), ThemeColor(theme.EditBackColor),
             ThemeColor(theme.BackColor), ThemeColor(theme.EditBorderColor)});
  SetPasteFilter([this](std::string_view pasted) { return FilterPaste(pasted); });
  SetCharFilter([this](char32_t c) {
    // Control characters, below 32, pass in either mode.
    if (!fileNameMode || IsValidFileNameChar(c) || c < 32) return true;
    ShowBalloonTip(RefusedFileNameCharsText());
    return false;
  });
}

std::string Edit::FilterPaste(std::string_view pasted) const {
  std::string text;
  text.reserve(pasted.size());
  for (char c : pasted) {
    if (c != '\r' && c != '\n') text += c;
  }
  if (fileNameMode) RemoveInvalidFileNameChars(text);
  return text;
}

}  // namespace caldrix
