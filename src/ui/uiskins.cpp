/*
 * Paints the themed parts of the interface: skinned buttons and key caps, help texts with icons,
 * check marks, arrows and tinted grey pictures. DrawSkinState gets a state picture of the right
 * height from BuildSkinStateImage, widens it and has DrawHelpText set the caption. DrawHelpText in
 * turn calls DrawSkinState for key caps, and the nesting ends there because a key label holds no
 * item mark. Colours are read from the shared ThemeColors at each call, so a repaint after a theme
 * change picks up the new ones.
 */
#include "ui/uiskins.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/canvas.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/iconstrips.h"
#include "ui/icontables.h"
#include "ui/uifont.h"
#include "ui/uimetrics.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

// Two bytes long, which is why the label scan in TakeHelpItem compares two characters at a time.
constexpr std::string_view kItemMark = "\xC3\xBF";  // U+00FF in UTF-8
constexpr unsigned kPlainText = platform::kTextSingleLine | platform::kTextNoPrefix;
constexpr int kSkinRows = 5;

// Copies one row of 4-byte pixels, cut to the narrower picture. A row number outside either
// picture is skipped and leaves the target as it was; BuildSkinStateImage relies on this for
// results lower than 4 pixels.
void CopySkinRow(const platform::Image& from, int fromRow, platform::Image& to, int toRow) {
  if (fromRow < 0 || fromRow >= from.height() || toRow < 0 || toRow >= to.height()) return;
  std::memcpy(to.bits() + static_cast<size_t>(toRow) * to.stride(),
              from.bits() + static_cast<size_t>(fromRow) * from.stride(),
              static_cast<size_t>(std::min(from.width(), to.width())) * 4);
}

int TextExtent(std::string_view text) {
  return text.empty() ? 0 : platform::MeasureText(text, UIFont(), kPlainText).width;
}

// One item of a help text: what follows U+00FF.
struct HelpItem {
  // kNone is a mark without a readable number: it draws nothing and takes no width.
  enum Kind { kNone, kIcon, kKey } kind = kNone;
  int icon = -1;  // 0..95 for a drawable icon, else nothing is drawn
  bool dimmed = false;
  std::string_view label;
};

// Parses the item at the start of `text` and removes it from `text`.
HelpItem TakeHelpItem(std::string_view& text) {
  HelpItem item;
  // The sign is kept apart from the value so that "-0" can still mean the dimmed icon 0. A leading
  // '+' has to be skipped by hand because from_chars does not accept one.
  bool negative = false;
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
  // Nothing has been removed from `text` yet, so a sign or digits that gave no number are drawn as
  // ordinary text. A number too large for long long ends here too.
  if (error != std::errc()) return item;  // no number: the mark stands alone
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  if (!negative && value == kHelpTextKeyItem) {
    item.kind = HelpItem::kKey;
    // The label runs to a blank, the next mark or the end. The blank itself stays in `text` and
    // begins the next plain segment.
    size_t stop = 0;
    while (stop < text.size() && text[stop] != ' ' && text.substr(stop, 2) != kItemMark) ++stop;
    item.label = text.substr(0, stop);
    text.remove_prefix(stop);
    return item;
  }
  item.kind = HelpItem::kIcon;
  item.dimmed = negative;
  // A number outside the small-icon table keeps icon at -1, so the item is consumed but neither
  // drawn nor given any width.
  if (value >= 0 && value < kSmallIconCount) item.icon = static_cast<int>(value);
  return item;
}

// Short labels share a minimum width so that single-letter caps look alike. With lengths at 1:1
// the pad is 16, so a 7-pixel label gives 16 + 8 = 24 and a 30-pixel one 30 + 8 = 38.
int KeyCapWidth(std::string_view label) {
  return std::max(UiMetricQuadPad(), TextExtent(label)) + 2 * UiMetric(4);
}

// The colours of a check box or radio button: its mark and caption, its inside and its edge.
struct ToggleColours {
  platform::Color text;
  platform::Color fill;
  platform::Color border;
};

// `disabled` wins over `hot`: a disabled toggle keeps the same edge under the pointer. The order
// of the three values matters, since callers unpack them by position.
ToggleColours ToggleColoursOf(bool hot, bool disabled) {
  const ThemeColors& colors = GetThemeColors();
  return {ThemeColor(disabled ? colors.DlgDisabledTextColor : colors.DlgTextColor),
          ThemeColor(disabled ? colors.BackColor : colors.EditBackColor),
          ThemeColor(disabled ? colors.DlgDisabledTextColor
                     : hot    ? colors.DlgTextColor
                              : colors.EditBorderColor)};
}

// A toggle's caption (none when empty), from just right of its `mark`, centred on it.
void DrawToggleCaption(platform::Canvas& canvas, const platform::Rect& mark,
                       std::string_view caption, platform::Color colour) {
  if (caption.empty()) return;
  const int height = platform::MeasureText(caption, UIFont(), kPlainText).height;
  const int left = mark.right + DpiScale(4);
  // For a mark from 10 to 30 and a text 15 high, the top is 20 - 7 = 13.
  const int top = (mark.top + mark.bottom) / 2 - height / 2;
  canvas.DrawText(caption, platform::Rect{left, top, canvas.size().width, top + height}, UIFont(),
                  colour, kPlainText);
}

}  // namespace

// Width and Height are taken after scaling, so they are pixels on the screen and not the size of
// the resource. On failure the Id is still set and the picture stays empty.
SkinImage SkinImage::Load(int id) {
  SkinImage skin;
  skin.Id = id;
  Bitmap bitmap;
  if (!bitmap.ConstructFromResource(id)) return skin;
  bitmap.ScaleForDpi(false);
  skin.Pixels = bitmap.image();
  skin.Width = skin.Pixels.width();
  skin.Height = skin.Pixels.height();
  return skin;
}

platform::Image BuildSkinStateImage(const Bitmap& skin, int state, int height, int c) {
  const platform::Image& from = skin.image();
  const int rowHeight = from.height() / kSkinRows;
  if (rowHeight <= 0 || height <= 0) return {};
  platform::Image image(from.width(), height);
  if (image.IsEmpty()) return image;
  const int s = std::clamp(state, 0, kSkinRows - 1) * rowHeight;
  // Keeps row c + 1 inside the same state when a state has two rows or more; otherwise stretching
  // would pull in a row of the next state.
  c = std::clamp(c, 0, std::max(rowHeight - 2, 0));
  if (height > rowHeight) {
    int row = 0;
    for (int k = 0; k <= c; ++k) CopySkinRow(from, s + k, image, row++);
    // With 20 rows per state, height 25 and c = 9: rows 0 to 9, then row 9 twice, row 10 three
    // times, then rows 10 to 19, which makes 10 + 2 + 3 + 10 = 25. The second half takes the odd
    // row.
    const int extra = height - rowHeight;
    for (int k = 0; k < extra / 2; ++k) CopySkinRow(from, s + c, image, row++);
    for (int k = 0; k < extra - extra / 2; ++k) CopySkinRow(from, s + c + 1, image, row++);
    for (int k = s + c + 1; k < s + rowHeight; ++k) CopySkinRow(from, k, image, row++);
  } else {
    // For 20 rows and height 12, rows 0 to 11 are copied first and the last four are then
    // overwritten with rows 16 to 19, so the bottom edge survives.
    for (int k = 0; k < height; ++k) CopySkinRow(from, s + k, image, k);
    if (height < rowHeight)
      for (int k = 0; k < 4; ++k) CopySkinRow(from, s + rowHeight - 4 + k, image, height - 4 + k);
  }
  return image;
}

void DrawSkinState(platform::Canvas& canvas, const platform::Rect& rect,
                   std::optional<std::string_view> caption, int state, uint32_t captionColor,
                   platform::Point offset, bool copyBackground, const Bitmap& skin, int c) {
  const int skinWidth = skin.width();
  const int width = rect.Width();
  const int height = rect.Height();
  // One column less than the skin is still enough: the two caps then meet and the middle is empty.
  if (width < skinWidth - 1 || height < 2) return;
  const platform::Image stateImage = BuildSkinStateImage(skin, state, height, c);
  if (stateImage.IsEmpty()) return;

  // The button is put together on a picture of its own and reaches the canvas in one draw;
  // where the background shows through, that picture stays transparent.
  platform::Image button(width, height);
  if (button.IsEmpty()) return;
  if (!copyBackground) button.Fill(ThemeColor(GetThemeColors().BackColor));
  {
    platform::Canvas buttonCanvas(button);
    // A skin 21 wide gives caps of 10 columns, column 10 as the middle and columns 11 to 20 as the
    // right cap. In a rectangle 100 wide the middle then covers 80 pixels.
    const int half = (skinWidth - 1) / 2;
    const int middle = width - 2 * half;
    if (half > 0) {
      const platform::Rect left{0, 0, half, height};
      buttonCanvas.DrawImage(stateImage, left, left);
    }
    if (middle > 0) {
      platform::Image band(middle, height);
      for (int y = 0; y < height && !band.IsEmpty(); ++y) {
        // Takes the one pixel of this row in the middle column and repeats it across the band. The
        // band is drawn separately from the caps because only it is keyed.
        const uint32_t word = reinterpret_cast<const uint32_t*>(
            stateImage.bits() + static_cast<size_t>(y) * stateImage.stride())[half];
        auto* row =
            reinterpret_cast<uint32_t*>(band.bits() + static_cast<size_t>(y) * band.stride());
        std::fill_n(row, middle, word);
      }
      buttonCanvas.DrawImageKeyed(band, {half, 0}, {0, 0, middle, height});
    }
    if (half > 0)
      buttonCanvas.DrawImage(stateImage, platform::Rect{width - half, 0, width, height},
                             platform::Rect{half + 1, 0, 2 * half + 1, height});
    if (caption && !caption->empty()) {
      // The caption is measured in a first pass and drawn in a second, because centring needs the
      // full width including icons and keys. `offset` moves the text and the icon centre line
      // together.
      platform::Size text;
      DrawHelpText(nullptr, {}, *caption, 0, captionColor, &text);
      const int centreY = height / 2 + offset.y;
      DrawHelpText(&buttonCanvas,
                   {width / 2 - text.width / 2 + offset.x, centreY - text.height / 2}, *caption,
                   centreY, captionColor);
    }
  }
  canvas.DrawImage(button, platform::Point{rect.left, rect.top});
}

void DrawOverflowChevron(platform::Canvas& canvas, const platform::Rect& rect, uint32_t color,
                         bool vertical) {
  if (rect.IsEmpty()) return;
  canvas.SetPen(ThemeColor(color), DpiScale(2));
  const int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  const int a = DpiScale(3);
  // Two passes give two arrowheads 2 * a apart. With a = 3 and a horizontal bar, the tips lie at
  // cx - 3 and cx + 3, each with arms reaching 3 back and 3 up and down.
  for (int k : {-1, 1}) {
    const int d = k * a;
    if (vertical) {
      canvas.Line({cx - a, cy + d - a}, {cx, cy + d});
      canvas.Line({cx, cy + d}, {cx + a, cy + d - a});
    } else {
      canvas.Line({cx + d - a, cy - a}, {cx + d, cy});
      canvas.Line({cx + d, cy}, {cx + d - a, cy + a});
    }
  }
}

// Each round takes the plain text up to the next mark and then the item behind it, so `text`
// shrinks until it is empty. The same loop serves measuring and drawing; a change to an advance in
// one branch usually needs its counterpart in the other.
void DrawHelpText(platform::Canvas* canvas, platform::Point at, std::string_view text, int centreY,
                  uint32_t color, platform::Size* size) {
  const bool measuring = size != nullptr;
  if (!measuring && !canvas) return;
  const int gap = UiMetric(4);
  const int cell = UiMetric(40);
  const platform::Font& font = UIFont();
  const IconStrips* strips = GetIconStrips();
  int x = at.x;
  int total = 0;
  while (!text.empty()) {
    const size_t mark = text.find(kItemMark);
    const std::string_view segment = text.substr(0, mark);
    text.remove_prefix(segment.size());
    HelpItem item;
    if (!text.empty()) {
      text.remove_prefix(kItemMark.size());
      item = TakeHelpItem(text);
    }
    if (!segment.empty()) {
      const int extent = TextExtent(segment);
      if (measuring) {
        total += extent;
      } else {
        canvas->DrawText(segment, platform::Rect::FromSize(x, at.y, extent + 1, UIUnitY() * 2),
                         font, ThemeColor(color), kPlainText);
        x += extent;
      }
    }
    // Tested after the item has been removed, so the gap separates an item from what follows and
    // the last item adds none.
    const bool textFollows = !text.empty();
    if (item.kind == HelpItem::kIcon && item.icon >= 0) {
      const SmallIconSlot& slot = SmallIconTable()[item.icon];
      const int w = slot.width;
      const int h = slot.size;
      if (measuring) {
        total += w + (textFollows ? gap : 0);
        continue;
      }
      // A non-zero adjust pulls the icon left, and a positive one also pulls in what follows. For
      // width 20, gap 4 and adjust 3, x moves by -3 + 24 - 3 = 18; with -3 it moves by 21.
      x -= std::abs(slot.adjust);
      const IconStripBitmaps* strip = strips ? &strips->small : nullptr;
      const Bitmap* picture =
          strip ? (item.dimmed ? strip->dimmed.get() : strip->colour.get()) : nullptr;
      // Without strips the icon is left out, but x still advances, so the remaining text keeps its
      // place.
      if (picture && strip->mask && w > 0 && h > 0)
        canvas->DrawImageMasked(picture->image(), strip->mask->image(), {x, centreY - h / 2},
                                platform::Rect::FromSize(item.icon * cell, 0, w, h));
      x += w + (textFollows ? gap : 0);
      if (slot.adjust > 0) x -= slot.adjust;
    } else if (item.kind == HelpItem::kKey) {
      const int keyWidth = KeyCapWidth(item.label);
      if (measuring) {
        total += keyWidth + (textFollows ? gap : 0);
        continue;
      }
      const UITheme* theme = GetUITheme();
      const Bitmap* keySkin = theme ? theme->skin(UITheme::kSkinKey) : nullptr;
      if (keySkin) {
        const int keyHeight = UiMetric(20);
        DrawSkinState(*canvas,
                      platform::Rect::FromSize(x, centreY - keyHeight / 2, keyWidth, keyHeight),
                      item.label, 0, GetThemeColors().KeyTextColor, {}, false, *keySkin, 9);
      }
      x += keyWidth + (textFollows ? gap : 0);
    }
  }
  if (measuring) *size = {total, UIUnitY()};
}

void DrawCheckBox(platform::Canvas& canvas, const platform::Rect& box, std::string_view caption,
                  int state, bool hot, bool disabled) {
  const auto [text, fill, border] = ToggleColoursOf(hot, disabled);
  canvas.FillRect(box, fill);
  // The mark is painted over the fill and the frame comes last, so the edge stays whole. For a box
  // 13 wide and an inset of 3, the square is 13 - 6 + 1 = 8 wide.
  if (state == 2) {
    const int inset = DpiScale(3);
    canvas.FillRect(
        platform::Rect::FromSize(box.left + inset, box.top + inset, box.Width() - 2 * inset + 1,
                                 box.Height() - 2 * inset + 1)
            .Intersect(box),
        text);
  } else if (state == 0) {
    // The tick in 1/32 of the box's width.
    static constexpr double kTick[][2] = {{3, 17}, {6, 14}, {13, 21}, {26, 8}, {29, 11}, {13, 27}};
    // The width scales both axes, so the tick fits a square box. At 16 pixels t is 0.5 and the
    // first point lies 1.5 right of and 8.5 below the corner.
    const double t = box.Width() / 32.0;
    platform::PointF points[std::size(kTick)];
    for (size_t i = 0; i < std::size(kTick); ++i)
      points[i] = {box.left + kTick[i][0] * t, box.top + kTick[i][1] * t};
    canvas.ClearPen();
    canvas.SetBrush(text);
    canvas.Polygon(points);
  }
  canvas.FrameRect(box, border);
  DrawToggleCaption(canvas, box, caption, text);
}

void DrawRadioButton(platform::Canvas& canvas, const platform::Rect& circle,
                     std::string_view caption, int state, bool hot, bool disabled) {
  const auto [text, fill, border] = ToggleColoursOf(hot, disabled);
  canvas.ClearPen();
  canvas.SetBrush(fill);
  canvas.Ellipse(circle);
  if (state == 0) {
    const int inset = DpiScale(3);
    canvas.SetBrush(text);
    canvas.Ellipse(circle.Inflate(-inset, -inset));
  }
  // The outline is drawn separately with no brush; with one, this last ellipse would cover the
  // dot.
  canvas.SetPen(border);
  canvas.ClearBrush();
  canvas.Ellipse(circle);
  DrawToggleCaption(canvas, circle, caption, text);
}

void DrawComboArrow(platform::Canvas& canvas, const platform::Rect& rect, bool divider,
                    bool disabled) {
  const ThemeColors& colors = GetThemeColors();
  if (divider) {
    canvas.FillRect(rect, ThemeColor(colors.DivLineColor));
    canvas.FillRect({rect.left, rect.top, rect.left + 1, rect.bottom},
                    ThemeColor(colors.EditBorderColor));
  }
  // The chevron in 1/40 of the rectangle's height.
  static constexpr double kChevron[][2] = {{6, 16},  {7, 15},  {14, 22},
                                           {21, 15}, {22, 16}, {14, 24}};
  // The height scales both axes and the points start at the left edge, so the arrow is not centred
  // in a wider rectangle. At height 20, e is 0.5 and the arrow spans 3 to 11 pixels from the left.
  const double e = rect.Height() / 40.0;
  platform::PointF points[std::size(kChevron)];
  for (size_t i = 0; i < std::size(kChevron); ++i)
    points[i] = {rect.left + kChevron[i][0] * e, rect.top + kChevron[i][1] * e};
  canvas.ClearPen();
  canvas.SetBrush(ThemeColor(disabled ? colors.DlgDisabledTextColor : colors.DlgTextColor));
  canvas.Polygon(points);
}

uint8_t BlendGrayOverColor(uint8_t x, uint8_t b) {
  // Both halves nearly meet at mid grey, which leaves the colour almost unchanged: x = 200 gives
  // 100 for b = 64 and 199 for b = 128. Above that the added term can pass 255, hence the limit: b
  // = 192 gives 149 + 128 = 277, cut to 255.
  if (b < 128) return static_cast<uint8_t>((x * b) >> 7);
  return static_cast<uint8_t>(std::min(255, ((x * (383 - b)) >> 8) + 2 * b - 256));
}

void DrawThemedGrayImage(platform::Canvas& canvas, const SkinImage* image, platform::Point at) {
  if (!image || image->Pixels.IsEmpty()) return;
  const platform::Image& grey = image->Pixels;
  const platform::Color back = ThemeColor(GetThemeColors().BackColor);
  platform::Image blended(grey.width(), grey.height());
  if (blended.IsEmpty()) return;
  for (int y = 0; y < grey.height(); ++y) {
    const uint8_t* in = grey.bits() + static_cast<size_t>(y) * grey.stride();
    uint8_t* out = blended.bits() + static_cast<size_t>(y) * blended.stride();
    for (int x = 0; x < grey.width(); ++x, in += 4, out += 4) {
      // Pixels are stored blue, green, red, alpha, so index 1 is green. The source alpha is
      // ignored and the result is opaque.
      const uint8_t b = in[1];
      out[0] = BlendGrayOverColor(back.b, b);
      out[1] = BlendGrayOverColor(back.g, b);
      out[2] = BlendGrayOverColor(back.r, b);
      out[3] = 255;
    }
  }
  canvas.DrawImage(blended, at);
}

// Builds a new font at each call, sized for the scale in force at that moment.
platform::Font CreateTitleFont() {
  platform::FontDesc desc;
  desc.face = "Segoe UI Light";
  desc.pixelHeight = DpiScale(31);
  desc.weight = 400;
  return platform::Font(desc);
}

}  // namespace caldrix
