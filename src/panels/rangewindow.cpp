/*
 * Paints a small preview strip of a range and tracks whether the pointer is over it. The first
 * move inside takes the mouse capture, so that moves outside still arrive and can end the hover.
 * `hover` links the two halves: the mouse code sets it and invalidates, and OnPaint picks the
 * colours from it. Presses go on to the virtual button handlers.
 */
#include "panels/rangewindow.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/unitformat.h"
#include "panels/canvasrangetarget.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// The gradients' colours, 0x00BBGGRR.
constexpr uint32_t kStripWhite = 0xFFFFFF;
constexpr uint32_t kHoverBottom = 0xE7E7E7;
constexpr uint32_t kTop = 0xF6F6F6;
constexpr uint32_t kBottom = 0xBFBFBF;
constexpr uint32_t kBarHover = 0xB5E1FB;
constexpr uint32_t kBarEnabled = 0x57BBF6;
constexpr uint32_t kBarDisabled = 0xA0A0A0;
constexpr uint32_t kStripShadow = 0x928E8C;
constexpr uint32_t kEdgeEnabled = 0x8DBFDD;
constexpr uint32_t kEdgeDisabled = 0xBEBEBE;
constexpr uint32_t kEdgeLightEnabled = 0xEFEFEF;
constexpr uint32_t kEdgeLightDisabled = 0xE0E0E0;

// Averages each channel after the theme mapping, with integer division: 255 and 191 give 223.
platform::Color Blend(uint32_t a, uint32_t b) {
  const platform::Color ca = ThemeColor(a);
  const platform::Color cb = ThemeColor(b);
  return {static_cast<uint8_t>((ca.r + cb.r) / 2), static_cast<uint8_t>((ca.g + cb.g) / 2),
          static_cast<uint8_t>((ca.b + cb.b) / 2), 255};
}

void Gradient(platform::Canvas& canvas, const platform::Rect& rect, uint32_t top, uint32_t bottom) {
  // The middle stop is the average of the two ends.
  canvas.GradientFill(rect, ThemeColor(top), Blend(top, bottom), ThemeColor(bottom));
}

}  // namespace

int RangeWindow::VariationBarRight(const Range& range, int left, int right) {
  // The floor keeps the division below defined when both limits are equal.
  const float span = std::max(range.maximum - range.minimum, 0.01f);
  // The share of the span, held to 0 to 1: a variance of 50 in a span of 200 gives 0.25, so a
  // strip from 0 to 120 gets its edge at 30.
  const float g = std::clamp(range.variance / span, 0.0f, 1.0f);
  // On the same strip a variance of 4 gives 0.02 and x 2, which the minimum width then raises to
  // 4.
  int x = static_cast<int>(std::lround(left + g * (right - left)));
  // Any variation above 1 % of the span shows.
  if (g > 0.01f && x <= left + 4) x = left + 4;
  // The edge stays on the last pixel column at most: 119 for a strip from 0 to 120.
  return std::clamp(x, left, right - 1);
}

void RangeWindow::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const ThemeColors& theme = GetThemeColors();
  const bool enabled = IsEnabled();
  Gradient(canvas, client, hover ? kStripWhite : kTop, hover ? kHoverBottom : kBottom);
  const int x = VariationBarRight(range, client.left, client.right);
  // Without variance x equals the left edge; a bar of two pixels or less is left out.
  if (x > client.left + 2) {
    Gradient(canvas, {client.left, client.top, x, client.bottom}, kStripWhite,
             hover     ? kBarHover
             : enabled ? kBarEnabled
                       : kBarDisabled);
  }
  // A raised frame.
  canvas.SetPen(ThemeColor(kStripWhite), 1);
  canvas.Line({client.left, client.bottom - 1}, {client.left, client.top});
  canvas.Line({client.left, client.top}, {client.right, client.top});
  canvas.SetPen(ThemeColor(kStripShadow), 1);
  canvas.Line({client.left, client.bottom - 1}, {client.right - 1, client.bottom - 1});
  canvas.Line({client.right - 1, client.bottom - 1}, {client.right - 1, client.top - 1});
  // The edge takes columns x and x + 1 and must stay clear of the frame: in a strip from 0 to 120,
  // x may be 3 to 117.
  if (x > client.left + 2 && x < client.right - 2) {
    canvas.SetPen(ThemeColor(enabled ? kEdgeEnabled : kEdgeDisabled), 1);
    canvas.Line({x, client.top + 1}, {x, client.bottom - 1});
    canvas.SetPen(ThemeColor(enabled ? kEdgeLightEnabled : kEdgeLightDisabled), 1);
    canvas.Line({x + 1, client.top + 1}, {x + 1, client.bottom - 1});
  }
  const uint32_t ink = enabled ? theme.DlgTextColor : theme.DlgDisabledTextColor;
  // A flat range has one value, so reading it at t = 0 is enough for the text.
  if (range.IsFlat()) {
    const std::string text = FormatUnitValue(unitKind, range.Evaluate(0.0f, false, true),
                                             static_cast<unsigned>(std::max(decimals, 0)));
    canvas.DrawText(text, {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2},
                    UIFont(), ThemeColor(ink),
                    platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix);
  } else {
    CanvasRangeTarget target(canvas);
    // A bare curve: no handle size, no selected point and no lock.
    range.Draw(target, {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1},
               enabled ? theme.RangeCurveColor : theme.DlgDisabledTextColor, std::nullopt, -1,
               false);
  }
}

void RangeWindow::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  using platform::MouseButton;
  if (event.action == MouseAction::kMove) {
    const bool inside = ClientRect().Contains(event.point);
    if (!hover && inside) {
      SetCapture();
      hover = true;
      Invalidate();
    } else if (hover && !inside) {
      // Cleared before the release, so that OnCaptureLost finds no hover and returns at once.
      hover = false;
      ReleaseCapture();
      Invalidate();
    }
    return;
  }
  if (event.action != MouseAction::kDown && event.action != MouseAction::kDoubleClick) return;
  if (event.button == MouseButton::kLeft) OnLButtonDown();
  if (event.button == MouseButton::kRight) OnRButtonDown();
}

void RangeWindow::OnCaptureLost(platform::Wnd* /*newOwner*/) {
  // If another window takes the capture, the strip can no longer see the pointer leave, so the
  // highlight ends here.
  if (!hover) return;
  hover = false;
  Invalidate();
}

}  // namespace caldrix
