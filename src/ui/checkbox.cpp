/*
 * Gives the check box its click rule, tool-tip relay and painting: Clicked flips checkState, and
 * OnPaint hands it to DrawCheckBox with the glyph's square.
 */
#include "ui/checkbox.h"

#include "platform/canvas.h"
#include "platform/screen.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {

platform::Rect GlyphSquare(int height) {
  const int side = DpiScale(13);
  // Subtracts half the glyph's scaled height, rounded to whole pixels: at 96 DPI that is 1343 /
  // 192 = 6, so a box 20 high puts the glyph at 4.
  const int top = height / 2 - (13 * platform::ScreenDpi() + 95) / 192;
  return platform::Rect::FromSize(0, top, side, side);
}

void Checkbox::SetChecked(bool checked) {
  checkState = checked ? 0 : 1;
  Invalidate();
}

void Checkbox::OnHelpLink() {
  if (helpTopic != 0) OpenHelpLink(helpTopic);
}

void Checkbox::OnMouse(const platform::MouseEvent& event) {
  toolTip.Relay(event);
  PressButton::OnMouse(event);
}

void Checkbox::Clicked() { checkState = checkState == 1 ? 0 : 1; }

void Checkbox::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(GetThemeColors().BackColor));
  DrawCheckBox(canvas, GlyphSquare(client.Height()), Text(), checkState, hot, !IsEnabled());
}

}  // namespace caldrix
