/*
 * Paints a colour swatch, tracks hover by polling the pointer on a timer, and turns a left press
 * into a command for the parent. The press does not change colour itself: the parent may call
 * AskSwatchColour, which exchanges the custom colours with the settings, then set colour and
 * repaint.
 */
#include "ui/colorwindow.h"

#include "foundation/log.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/dialog.h"
#include "platform/systemdialogs.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr uint32_t kHoverFrameColour = 0x0096FFFF;

}  // namespace

bool ColorWindow::Create(platform::Wnd* parent, const platform::Rect& rect, uint32_t value,
                         int id) {
  if (!Wnd::Create(parent, rect, 0, id)) return false;
  colour = value;
  Show(true);
  Invalidate();
  SetTimer(kHoverTimer, kHoverPeriodMs);
  return true;
}

bool ColorWindow::CreateFromPlaceholder(platform::Dialog& dialog, int placeholderId,
                                        uint32_t value) {
  platform::Wnd* placeholder = dialog.ItemWnd(placeholderId);
  const platform::Rect rect = dialog.ItemRect(placeholderId);
  if (placeholder) placeholder->Show(false);
  // The swatch takes over the placeholder's id, so the command a press sends carries that id.
  return Create(&dialog, rect, value, placeholderId);
}

void ColorWindow::DDX(bool save, uint32_t& value) {
  if (save) {
    value = colour;
  } else if (value != colour) {
    colour = value;
    Invalidate();
  }
}

void ColorWindow::OnMouse(const platform::MouseEvent& event) {
  if (event.action != platform::MouseAction::kDown || event.button != platform::MouseButton::kLeft)
    return;
  if (platform::Wnd* parent = Parent()) parent->SendCommand(id(), 0, this);
}

void ColorWindow::OnTimer(int id) {
  if (id != kHoverTimer || IsShuttingDown()) return;
  const UiHost* host = GetUiHost();
  const bool active = !host || host->IsAppActive();
  // While a window holds the mouse capture the swatch stays unlit. Without a host the program
  // counts as active.
  const bool now = IsEnabled() && !platform::CaptureWnd() && active &&
                   ClientRect().Contains(ScreenToClient(GetHoverCursorPos()));
  // Repaints on a change only, not on every tick of the timer.
  if (now == hot) return;
  hot = now;
  Invalidate();
}

void ColorWindow::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  const bool filled = colour != 0 && IsEnabled();
  canvas.FillRect(client, ThemeColor(filled ? colour & 0xFFFFFF : theme.BackColor));
  canvas.FrameRect(client, ThemeColor(theme.DivLineColor));
  // The enabled test is repeated here because hot can be as old as the last poll.
  if (hot && IsEnabled())
    canvas.FrameRect({client.left + 1, client.top + 1, client.right - 1, client.bottom - 1},
                     ThemeColor(kHoverFrameColour), 2);
}

std::optional<uint32_t> AskSwatchColour(platform::Wnd* owner, uint32_t colour) {
  Settings* settings = Settings::Global();
  // Without settings the dialog starts from 16 default-constructed colours, and nothing is saved
  // afterwards.
  std::array<platform::Color, 16> custom{};
  if (settings) {
    for (size_t i = 0; i < custom.size(); ++i)
      custom[i] = platform::Color::FromColorRef(settings->CustomColors[i]);
  }
  const std::optional<platform::Color> chosen =
      platform::ChooseColor(owner, platform::Color::FromColorRef(colour & 0xFFFFFF), true, custom);
  // Cancel returns before the save, so custom colours edited in the dialog are not stored.
  if (!chosen) return std::nullopt;
  if (settings) {
    Colour saved[16];
    for (size_t i = 0; i < custom.size(); ++i) saved[i] = custom[i].ToColorRef();
    settings->SaveCustomColors(saved);
  }
  return chosen->ToColorRef();
}

}  // namespace caldrix
