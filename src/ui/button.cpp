#include "ui/button.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/controlpaint.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

int Button::CalcTextWidth() const {
  return platform::MeasureText(Text(), ControlFont()).width + 2 * DpiScale(4);
}

void Button::OnHelpLink() {
  if (helpTopic != 0) OpenHelpLink(helpTopic);
}

void Button::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const bool disabled = !IsEnabled();
  int state = 0;
  if (disabled)
    state = 4;
  else if (held && hot)
    state = 1;
  else if (!held && hot)
    state = 2;
  const std::string caption = iconIndex == -1 ? Text() : std::string();
  const uint32_t textColor = disabled ? theme.DlgDisabledTextColor : theme.DlgTextColor;
  PaintButtonFace(canvas, ClientRect(), caption, state, ThemeColor(textColor));
  if (caption.empty() && iconIndex != -1) PaintStripIcon(canvas, ClientRect(), iconIndex, disabled);
}

}  // namespace caldrix
