/*
 * Paints the button face, the check and radio glyphs and the combo arrow from the current theme
 * colours, keeping nothing between calls but the shared font. Callers pass the state; the glyph
 * painters take their colours from GlyphColorsFor, then draw the outline, the mark and the label
 * in that order. The check mark and the arrow are polygons on a small grid, scaled to the target
 * so that they follow its size.
 */
#include "ui/controlpaint.h"

#include <array>

#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/dpiscale.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

using platform::Canvas;
using platform::Color;
using platform::PointF;
using platform::Rect;

// A polygon given in fractions of a square's side (numerators over `denominator`).
template <size_t N>
void FillScaledPolygon(Canvas& canvas, const Rect& rect, const std::array<PointF, N>& corners,
                       double side, double denominator, Color color) {
  // One side scales both axes, so the shape keeps its proportions: with side 13 and denominator 32
  // the corner (3, 17) lands about 1.2 right and 6.9 down from the rectangle's corner.
  std::array<PointF, N> points;
  for (size_t i = 0; i < N; ++i) {
    points[i] = {rect.left + corners[i].x * side / denominator,
                 rect.top + corners[i].y * side / denominator};
  }
  canvas.ClearPen();
  canvas.SetBrush(color);
  canvas.Polygon(points);
}

void PaintGlyphLabel(Canvas& canvas, const Rect& square, std::string_view label, Color color) {
  if (label.empty()) return;
  // The text box reaches one square height above and below, so a caption taller than the glyph has
  // room and stays centred on it: a 13-pixel square gives a box 39 high.
  const Rect text{square.right + DpiScale(4), square.top - square.Height(), canvas.size().width,
                  square.bottom + square.Height()};
  canvas.DrawText(label, text, ControlFont(), color,
                  platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix);
}

struct GlyphColors {
  Color mark;
  Color outline;
  Color fill;
};

// Disabled wins over hot, so a disabled control does not light up under the pointer.
GlyphColors GlyphColorsFor(bool hot, bool disabled) {
  const ThemeColors& theme = GetThemeColors();
  return {ThemeColor(disabled ? theme.DlgDisabledTextColor : theme.DlgTextColor),
          ThemeColor(disabled ? theme.DlgDisabledTextColor
                              : (hot ? theme.DlgTextColor : theme.EditBorderColor)),
          ThemeColor(disabled ? theme.BackColor : theme.EditBackColor)};
}

}  // namespace

const platform::Font& ControlFont() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const platform::Font font = platform::Font::FromPointSize("Segoe UI", 90);
  return font;
}

void PaintButtonFace(Canvas& canvas, const Rect& rect, std::string_view text, int state,
                     Color textColor) {
  const ThemeColors& theme = GetThemeColors();
  // The face is inset by one pixel, so this fill remains as a ring of background around it.
  canvas.FillRect(rect, ThemeColor(theme.BackColor));
  uint32_t face = theme.EditBackColor;
  uint32_t frame = theme.EditBorderColor;
  switch (state) {
    case 1:
      face = theme.DivLineColor;
      break;
    case 2:
      face = theme.RulerLitColor;
      break;
    case 3:
      face = theme.SelTextBackColor;
      break;
    case 4:
      face = theme.BackColor;
      frame = theme.DivLineColor;
      break;
    default:
      break;
  }
  canvas.FillRect(rect.Inflate(-1, -1), ThemeColor(face));
  canvas.FrameRect(rect.Inflate(-1, -1), ThemeColor(frame));
  // A second frame one pixel further in sets the latched state apart from the others.
  if (state == 3) canvas.FrameRect(rect.Inflate(-2, -2), ThemeColor(frame));
  if (!text.empty()) {
    const Rect textRect = state == 1 ? rect.Offset(1, 1) : rect;
    canvas.DrawText(text, textRect, ControlFont(), textColor,
                    platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine |
                        platform::kTextNoPrefix);
  }
}

void PaintCheckGlyph(Canvas& canvas, const Rect& square, std::string_view label, int state,
                     bool hot, bool disabled) {
  const GlyphColors colors = GlyphColorsFor(hot, disabled);
  canvas.SetPen(colors.outline);
  canvas.SetBrush(colors.fill);
  canvas.Rectangle(square);
  // State 1 adds nothing, which leaves the empty box. The mark comes after the box because
  // FillScaledPolygon clears the pen and changes the brush.
  if (state == 0) {
    static constexpr std::array<PointF, 6> kMark = {PointF{3, 17}, PointF{6, 14},  PointF{13, 21},
                                                    PointF{26, 8}, PointF{29, 11}, PointF{13, 27}};
    FillScaledPolygon(canvas, square, kMark, square.Width(), 32.0, colors.mark);
  } else if (state == 2) {
    canvas.FillRect(square.Inflate(-DpiScale(3), -DpiScale(3)), colors.mark);
  }
  PaintGlyphLabel(canvas, square, label, colors.mark);
}

void PaintRadioGlyph(Canvas& canvas, const Rect& square, std::string_view label, int state,
                     bool hot, bool disabled) {
  const GlyphColors colors = GlyphColorsFor(hot, disabled);
  canvas.SetPen(colors.outline);
  canvas.SetBrush(colors.fill);
  canvas.Ellipse(square);
  if (state == 0) {
    canvas.ClearPen();
    canvas.SetBrush(colors.mark);
    canvas.Ellipse(square.Inflate(-DpiScale(3), -DpiScale(3)));
  }
  PaintGlyphLabel(canvas, square, label, colors.mark);
}

void PaintComboArrow(Canvas& canvas, const Rect& rect, bool hot, bool disabled) {
  const ThemeColors& theme = GetThemeColors();
  if (hot) {
    canvas.FillRect(rect, ThemeColor(theme.DivLineColor));
    canvas.FillRect({rect.left, rect.top, rect.left + 1, rect.bottom},
                    ThemeColor(theme.EditBorderColor));
  }
  static constexpr std::array<PointF, 6> kChevron = {
      PointF{6, 16}, PointF{7, 15}, PointF{14, 22}, PointF{21, 15}, PointF{22, 16}, PointF{14, 24}};
  // Both axes scale with the height, so in a wider rectangle the arrow stays near the left: a
  // height of 26 puts its lower tip about 9 right and 16 down.
  FillScaledPolygon(canvas, rect, kChevron, rect.Height(), 40.0,
                    ThemeColor(disabled ? theme.DlgDisabledTextColor : theme.DlgTextColor));
}

void PaintStripIcon(Canvas& /*canvas*/, const Rect& /*rect*/, int /*slot*/, bool /*dimmed*/) {
  // The small icon strip's bitmaps are loaded with the main frame; until they exist there
  // is nothing to draw.
}

}  // namespace caldrix
