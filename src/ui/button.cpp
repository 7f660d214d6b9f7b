/*
 * Paints themed push buttons and handles their tooltip and help link. OnPaint turns the enabled,
 * held and hot flags into a skin state and passes it with the caption to DrawButtonFace, which
 * stretches the skin, squeezes it into narrow places, or fills plain background when there is no
 * skin. A strip icon, when set, takes the caption's place.
 */
#include "ui/button.h"

#include "foundation/text/textutils.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/stripicons.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {

void DrawButtonFace(platform::Canvas& canvas, const platform::Rect& rect, std::string_view caption,
                    int state, uint32_t textColor) {
  const UITheme* theme = GetUITheme();
  const Bitmap* skin = theme ? theme->skin(UITheme::kSkinButtons) : nullptr;
  if (!skin || skin->width() == 0) {
    canvas.FillRect(rect, ThemeColor(GetThemeColors().BackColor));
    return;
  }
  // With a skin 40 wide, a place 38 wide is squeezed and one 39 wide is drawn in the usual way.
  if (rect.Width() < skin->width() - 1) {
    // Narrower than the skin's two caps (a slider's thumb and arrows): the state row squeezed.
    const platform::Image row = BuildSkinStateImage(*skin, state, rect.Height(), 9);
    canvas.FillRect(rect, ThemeColor(GetThemeColors().BackColor));
    canvas.DrawImage(row, rect, {0, 0, row.width(), row.height()}, platform::ImageFilter::kSmooth);
    // A narrow button with a caption (the "?" of a panel's title) still shows it, centred.
    if (!caption.empty()) {
      platform::Size extent;
      // Without a canvas this call only measures; the extent then centres the text, so a width of
      // 8 between 10 and 30 starts at 16.
      DrawHelpText(nullptr, {}, caption, 0, 0, &extent);
      const int centreY = (rect.top + rect.bottom) / 2;
      DrawHelpText(&canvas,
                   {(rect.left + rect.right) / 2 - extent.width / 2, centreY - extent.height / 2},
                   caption, centreY, textColor);
    }
    return;
  }
  DrawSkinState(canvas, rect, caption, state, textColor, {0, 0}, false, *skin, 9);
}

int Button::CalcTextWidth() const {
  platform::Size extent;
  // Measures the same string OnPaint draws, icon included, so the width leaves room for both. A
  // text 50 wide gives 58 at scale 1.
  DrawHelpText(nullptr, {}, AddCaptionIcon(Text(), !IsEnabled()), 0, 0, &extent);
  return extent.width + 2 * DpiScale(4);
}

void Button::OnMouse(const platform::MouseEvent& event) {
  toolTip.Relay(event);
  PressButton::OnMouse(event);
}

void Button::OnHelpLink() {
  if (helpTopic != 0) OpenHelpLink(helpTopic);
}

void Button::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const bool disabled = !IsEnabled();
  // A button held while the pointer is off it stays in state 0 and so looks released. Disabled is
  // tested first and overrides the other flags.
  int state = 0;
  if (disabled)
    state = 4;
  else if (held && hot)
    state = 1;
  else if (!held && hot)
    state = 2;
  const std::string caption = iconIndex == -1 ? AddCaptionIcon(Text(), disabled) : std::string();
  const uint32_t textColor = disabled ? theme.DlgDisabledTextColor : theme.DlgTextColor;
  DrawButtonFace(canvas, ClientRect(), caption, state, textColor);
  // Drawn after the face, which would otherwise cover the icon.
  if (caption.empty() && iconIndex != -1) DrawStripIcon(canvas, ClientRect(), iconIndex, disabled);
}

}  // namespace caldrix
