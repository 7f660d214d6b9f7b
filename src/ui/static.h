#pragma once

#include <cstdint>
#include <optional>

#include "platform/font.h"
#include "platform/wnd.h"

namespace caldrix {

// The program's text label, in the theme's colours and the interface font.
class Static : public platform::Wnd {
 public:
  // Style bits of a dialog template that the label follows.
  enum Style : unsigned { kAlignRight = 0x2, kEndEllipsis = 0x4000, kPathEllipsis = 0x8000 };

  // Makes the label, shown, with its text; `style` holds Style bits.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, std::string_view text,
              unsigned style = 0);

  bool noBackground = false;  // the background is left as it is
  bool border = false;        // a one-pixel frame, the text indented
  bool wrap = false;          // several lines, broken at words
  bool alignRight = false;
  uint32_t textColour = 0;  // while enabled; 0 is the theme's "DlgTextColor"
  uint32_t backColour = 0;  // 0 is the theme's "BackColor"
  unsigned style = 0;       // Style bits (the ellipsis of a single line)

  // At most this many characters are drawn.
  static constexpr int kMaxDrawn = 298;

  // The font of the text (the interface font until set).
  void SetFont(const platform::Font& font);
  const platform::Font& font() const;

 protected:
  void OnPaint(platform::Canvas& canvas) override;

 private:
  std::optional<platform::Font> font_;
};

// A group frame: a one-pixel line along the edge with its title at the top left. It lies
// below its sibling windows and lets the mouse through, so it never covers the controls it
// frames.
class Groupbox : public platform::Wnd {
 public:
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, std::string_view text);

 protected:
  void OnPaint(platform::Canvas& canvas) override;
};

}  // namespace caldrix
