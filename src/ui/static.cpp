/*
 * Paints two simple controls, a text label and a titled group frame, wholly from their members and
 * the current theme. Both set their text, create the window and then show it, and both cut the
 * text to the same number of characters before drawing. Colours are looked up at each paint, so a
 * theme change needs only a repaint.
 */
#include "ui/static.h"

#include <string>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/text.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
  // Steps over one leading byte, then over its continuation bytes (binary 10xxxxxx), so the cut
  // never splits a character. With a count of 1, a text starting with the bytes C3 A9 keeps both.
  size_t pos = 0;
  int seen = 0;
  while (pos < text.size() && seen < count) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    ++seen;
  }
  return text.substr(0, pos);
}

}  // namespace

bool Static::Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                    std::string_view text, unsigned controlStyle) {
  style = controlStyle;
  // The low four bits are compared as a whole. This only switches right alignment on; an
  // alignRight set before Create stays set.
  if ((controlStyle & 0xF) == kAlignRight) alignRight = true;
  SetText(text);
  if (!Wnd::Create(parent, rect, 0, id)) return false;
  Show(true);
  return true;
}

void Static::SetFont(const platform::Font& font) {
  font_ = font;
  Invalidate();
}

const platform::Font& Static::font() const { return font_ ? *font_ : UIFont(); }

void Static::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const std::string text = FirstCharacters(Text(), kMaxDrawn);
  const platform::Rect client = ClientRect();
  if (!noBackground) {
    // A label's own back colour shows only while there is text; an empty label falls back to the
    // theme's background.
    const uint32_t back = backColour != 0 && !text.empty() ? backColour : theme.BackColor;
    canvas.FillRect(client, ThemeColor(back));
  }
  platform::Rect textRect = client;
  if (border) textRect.left += DpiScale(5);
  uint32_t color = IsEnabled() ? textColour : theme.DlgDisabledTextColor;
  // Reached by an enabled label without its own colour; a disabled one has already taken the
  // theme's disabled colour and ignores textColour.
  if (color == 0) color = theme.DlgTextColor;
  unsigned flags = platform::kTextNoPrefix;
  if (alignRight) flags |= platform::kTextRight;
  if (wrap) {
    flags |= platform::kTextWordBreak;
  } else {
    flags |= platform::kTextSingleLine | platform::kTextVCenter;
    // The ellipsis bits count only for a single line, and the end ellipsis wins when both are set.
    if (style & kEndEllipsis)
      flags |= platform::kTextEndEllipsis;
    else if (style & kPathEllipsis)
      flags |= platform::kTextPathEllipsis;
  }
  canvas.DrawText(text, textRect, font(), ThemeColor(color), flags);
  // The frame comes last so that neither background nor text covers it.
  if (border) {
    canvas.FrameRect(client, ThemeColor(theme.DivLineColor));
  }
}

bool Groupbox::Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                      std::string_view text) {
  SetText(text);
  if (!Wnd::Create(parent, rect, kMouseTransparent, id)) return false;
  SendToBack();
  Show(true);
  return true;
}

void Groupbox::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const std::string text = FirstCharacters(Text(), Static::kMaxDrawn);
  const platform::Rect client = ClientRect();
  const int h = UIFont().Height();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  platform::Rect frame = client;
  // Lowers the top line to the middle of the title: with a font height of 16 it starts 8 pixels
  // down. Without a title the frame follows the window's edge.
  if (!text.empty()) frame.top += h / 2;
  if (!text.empty()) {
    const int left = client.left + DpiScale(8) + 1;
    const int width = platform::MeasureText(text, UIFont()).width;
    const platform::Rect title{left, client.top, left + width, client.top + h};
    // The title has to be drawn before its area is taken out of the clip below, or it would be
    // clipped away itself.
    canvas.DrawText(text, title, UIFont(),
                    ThemeColor(IsEnabled() ? theme.DlgTextColor : theme.DlgDisabledTextColor),
                    platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix);
    // The line stops short of the title on both sides.
    canvas.ExcludeClip(title.Inflate(DpiScale(3), 0));
  }
  canvas.FrameRect(frame, ThemeColor(theme.DivLineColor));
}

}  // namespace caldrix
