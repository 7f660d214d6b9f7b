#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace caldrix::platform {
class Canvas;
}

namespace caldrix {

class Bitmap;

// A bitmap resource scaled by the interface scale factor (nearest pixels) when it is not 1:
// the thumbnail frames of the library browser.
struct SkinImage {
  int Id = 0;
  platform::Image Pixels;
  int Width = 0;
  int Height = 0;

  // Empty (size 0) when the resource is missing.
  static SkinImage Load(int id);
};

// The state row `state` (0..4) of a skin, `height` pixels high: a skin holds five rows of
// equal height stacked downwards. A taller result repeats row c and row c + 1 of the state in
// two halves between the top c + 1 rows and the rest; a lower one keeps the first rows and
// ends with the state's last 4 rows. Empty when the skin has no rows.
platform::Image BuildSkinStateImage(const Bitmap& skin, int state, int height, int c);

// Draws the skin's state row stretched to `rect`: the left and right caps ((width - 1) / 2
// columns each) as they are, the middle column stretched between them with magenta
// transparent. Under it lies what the canvas shows (`copyBackground`) or the theme's
// BackColor. A non-empty marked `caption` is centred, moved by `offset`, in `captionColor`
// (0x00BBGGRR). Nothing is drawn into a rectangle narrower than the skin less one column or
// lower than 2 pixels. Most callers pass c = 9; the lower tabs 1.
void DrawSkinState(platform::Canvas& canvas, const platform::Rect& rect,
                   std::optional<std::string_view> caption, int state, uint32_t captionColor,
                   platform::Point offset, bool copyBackground, const Bitmap& skin, int c);

// The chevron of a bar whose last entries did not fit: two arrowheads in `rect`, pointing
// right (down for a vertical bar), in `color` (0x00BBGGRR).
void DrawOverflowChevron(platform::Canvas& canvas, const platform::Rect& rect, uint32_t color,
                         bool vertical);

// A help text whose items, U+00FF and a signed number, stand for small-strip icons (0..95;
// negative: the dimmed icon) or, for 2147483647, a key cap labelled with the characters up
// to the next blank. Drawn at `at` in UIFont and `color`, icons and keys centred on the line
// `centreY`. With `size` nothing is drawn and `size` receives the text's width and
// UIUnitY(); `canvas` may then be null.
void DrawHelpText(platform::Canvas* canvas, platform::Point at, std::string_view text, int centreY,
                  uint32_t color, platform::Size* size = nullptr);

// The item that starts a key cap in a help text.
inline constexpr int kHelpTextKeyItem = 2147483647;

// Check box, radio button and combo-box glyphs in the theme's colours. State 0 checked, 1
// not, 2 indeterminate (check box only). The caption (UIFont) lies right of the glyph.
void DrawCheckBox(platform::Canvas& canvas, const platform::Rect& box, std::string_view caption,
                  int state, bool hot, bool disabled);
void DrawRadioButton(platform::Canvas& canvas, const platform::Rect& circle,
                     std::string_view caption, int state, bool hot, bool disabled);
void DrawComboArrow(platform::Canvas& canvas, const platform::Rect& rect, bool divider,
                    bool disabled);

// The grey-scale picture (its green channel) blended into the theme's BackColor: dark greys
// darken it, light ones lighten it. Nothing for a null image.
void DrawThemedGrayImage(platform::Canvas& canvas, const SkinImage* image, platform::Point at);
// The blend of DrawThemedGrayImage for one channel value `x` and grey `b`.
uint8_t BlendGrayOverColor(uint8_t x, uint8_t b);

// The light title font of the About box, the splash window and the welcome dialog.
platform::Font CreateTitleFont();

}  // namespace caldrix
