/*
 * Runs a strip of three icon buttons whose pause state belongs to the host: Paused() asks for the
 * count each time, and the members only remember what was last shown. Create makes the buttons and
 * measures the label, OnSize places them, and OnPaint draws the label while the count is above 0.
 * A click reaches OnCommand, which has the host open a settings dialog or calls TogglePause; that
 * changes the count, updates the strip and lets the host refresh the rest.
 */
#include "view/persptoolbar.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "platform/canvas.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

// Measuring and drawing share these flags, so that the label fits the size measured for it.
constexpr unsigned kLabelFlags = platform::kTextSingleLine | platform::kTextNoPrefix;
// The button height while no theme is loaded.
constexpr int kFallbackButtonUnits = 23;

// A button's tip: the command's name, and its tip line when that says more.
void SetCommandTip(Button& button, int command) {
  const std::string title = GetCommandTextPart(0, static_cast<uint32_t>(command));
  const std::string body = GetCommandTextPart(1, static_cast<uint32_t>(command));
  button.toolTip.Set(title, body == title ? std::string() : body, 0);
}

// The buttons' size, their pitch along the row and their distance from the top edge.
struct ToolbarMetrics {
  int width;
  int height;
  int pitch;
  int top;
};

ToolbarMetrics PerspToolbarMetrics() {
  const int w = UIUnitX();
  const UITheme* theme = GetUITheme();
  const int b =
      theme && theme->buttonHeight() > 0 ? theme->buttonHeight() : DpiScale(kFallbackButtonUnits);
  // Multiplying before dividing keeps the fractions of a unit: with a horizontal unit of 7 the
  // width is 126 / 4 = 31 and the pitch 31 + 21 / 4 = 36.
  const int width = 18 * w / 4;
  return {width, b, width + 3 * w / 4, 3 * UIUnitY() / 8};
}

}  // namespace

PerspToolbar::PerspToolbar(PerspToolbarHost& host)
    : host_(host), labelFont_(platform::Font::FromPointSize("Arial", 120)) {}

// The window goes here, while the buttons and the font still exist; members are destroyed only
// after this body.
PerspToolbar::~PerspToolbar() { Destroy(); }

bool PerspToolbar::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!Wnd::Create(parent, rect, 0, kWindowId)) {
    LogError("Error creating PerspToolbar");
    return false;
  }
  // The trailing spaces belong to the text that is measured and drawn at the right edge.
  label_ = GetResString(kLabelString) + "   ";
  labelSize_ = platform::MeasureText(label_, labelFont_, kLabelFlags);
  graphics_.iconIndex = kGraphicsIcon;
  environment_.iconIndex = kEnvironmentIcon;
  pause_.iconIndex = Paused() ? kPausedIcon : kRunningIcon;
  // The buttons start with empty rectangles and get their places from the OnSize call below.
  graphics_.Create(this, {}, kGraphicsId, "", 0);
  environment_.Create(this, {}, kEnvironmentId, "", 0);
  pause_.Create(this, {}, kPauseId, "", 0);
  SetCommandTip(graphics_, kGraphicsCommand);
  SetCommandTip(environment_, kEnvironmentCommand);
  SetCommandTip(pause_, kPauseCommand);
  environment_.Enable(host_.HasEnvironmentSettings());
  shownPaused_ = Paused();
  const platform::Rect client = ClientRect();
  OnSize(client.Width(), client.Height());
  Show(true);
  return true;
}

platform::Size PerspToolbar::PreferredSize() const {
  const ToolbarMetrics m = PerspToolbarMetrics();
  const int buttons = 2 * m.pitch + m.width;
  return {buttons + (Paused() ? labelSize_.width : 0),
          std::max(2 * m.top + m.height, labelSize_.height)};
}

// The places depend on the metrics alone, so the row stays at the left whatever the size, while
// the label hangs on the right edge.
void PerspToolbar::OnSize(int /*width*/, int /*height*/) {
  const ToolbarMetrics m = PerspToolbarMetrics();
  environment_.Move(platform::Rect::FromSize(0, m.top, m.width, m.height));
  graphics_.Move(platform::Rect::FromSize(m.pitch, m.top, m.width, m.height));
  pause_.Move(platform::Rect::FromSize(2 * m.pitch, m.top, m.width, m.height));
}

void PerspToolbar::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  if (!Paused()) return;
  const int top = (client.top + client.bottom) / 2 - labelSize_.height / 2;
  canvas.DrawText(label_,
                  platform::Rect::FromSize(client.right - labelSize_.width, top, labelSize_.width,
                                           labelSize_.height),
                  labelFont_, ThemeColor(theme.HelpbarTextColor), kLabelFlags);
}

// The strip and the icon are compared separately, so a call without a change repaints nothing.
void PerspToolbar::UpdatePauseButton() {
  const bool paused = Paused();
  if (paused != shownPaused_) {
    Invalidate();
    shownPaused_ = paused;
  }
  const int icon = paused ? kPausedIcon : kRunningIcon;
  if (pause_.iconIndex != icon) {
    pause_.iconIndex = icon;
    pause_.Invalidate();
  }
}

void PerspToolbar::TogglePause() {
  if (Paused()) {
    host_.LowerAnimationPause();
    // An open dialog may still hold the pause: going from 2 to 1 leaves the animation paused, and
    // the sounds stay off.
    if (!Paused() && host_.InInteractiveChange()) host_.PauseSceneSounds(false);
  } else {
    host_.RaiseAnimationPause();
    if (host_.AnimationPauseCount() == 1 && host_.InInteractiveChange()) {
      host_.PauseSceneSounds(true);
    }
  }
  UpdatePauseButton();
  host_.UpdateUI();
}

void PerspToolbar::OnCommand(const platform::CommandEvent& event) {
  if (event.code != 0) return;
  switch (event.id) {
    case kEnvironmentId:
      // Asked again here because Create set the button's enabled state only once.
      if (host_.HasEnvironmentSettings()) host_.OpenEnvironmentSettings();
      break;
    case kGraphicsId:
      host_.OpenGraphicsSettings();
      break;
    case kPauseId:
      TogglePause();
      break;
    default:
      break;
  }
}

}  // namespace caldrix
