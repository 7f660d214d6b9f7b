/*
 * Runs a horizontal slider and its two child arrow windows, all changing one float, value. A press
 * or drag passes its point through ApplyPoint to SetPos, which limits, snaps and repaints; an
 * arrow calls its owner's SetPos with one step more or less. SetPos itself reports nothing, so
 * these paths call OnPosChanged afterwards, which by default posts a scroll event to the parent. A
 * poll timer, started by a move or press on the slider, hides the arrows again once the pointer
 * has left.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/screen.h"
#include "ui/button.h"
#include "ui/cursortable.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr int kHoverTimer = 1;
constexpr int kHoverPeriodMs = 20;
// Can equal kHoverTimer because the two timers belong to different windows, this one to an arrow
// and the other to the slider.
constexpr int kRepeatTimer = 1;
constexpr int kRepeatPeriodMs = 30;
// The first repeat waits this long after the press; each repeat then moves the reference
// back by 170 ms, so the next one falls due about 31 ms after it (on the second tick).
constexpr int64_t kRepeatDelayMs = 201;
constexpr int64_t kRepeatRewindMs = 170;

// The cursor table's entries for the thumb (5) and elsewhere (0).
constexpr int kThumbCursor = 5;
constexpr int kPlainCursor = 0;

// An entry of the cursor table; the arrow while there is no table or the entry is empty.
platform::Cursor TableCursor(int index) {
  const CursorTable* table = GetCursorTable();
  return table ? table->Get(index) : platform::Cursor();
}

int ThumbWidth() { return UiMetric(12); }
int ThumbHeight() { return UiMetric(20); }
int ArrowWidth() { return UiMetric(13); }
// The track's inset from each end: half a thumb, a pixel and an arrow.
int TrackInset() { return ThumbWidth() / 2 + DpiScale(1) + ArrowWidth(); }

}  // namespace

// --- SliderSpinButton ----------------------------------------------------------------------

bool SliderSpinButton::Create(Slider* owner, const platform::Rect& rect, int id, bool plus) {
  owner_ = owner;
  isPlus = plus;
  return Wnd::Create(owner, rect, 0, id);
}

void SliderSpinButton::Step() {
  owner_->SetPos(owner_->value + (isPlus ? owner_->step : -owner_->step));
}

void SliderSpinButton::OnMouse(const platform::MouseEvent& event) {
  if (event.button != platform::MouseButton::kLeft) return;
  // A quick second press arrives as a double-click, so it must count as a press or its step would
  // be lost.
  if (event.action == platform::MouseAction::kDown ||
      event.action == platform::MouseAction::kDoubleClick) {
    SetFocus();
    pressed = true;
    lastStepTime = platform::TimerClockMilliseconds();
    SetCapture();
    SetTimer(kRepeatTimer, kRepeatPeriodMs);
    Invalidate();
  } else if (event.action == platform::MouseAction::kUp && pressed) {
    Release();
  }
}

void SliderSpinButton::Release() {
  // Cleared before the capture goes, so an OnCaptureLost raised by ReleaseCapture cannot enter
  // Release again and step twice.
  pressed = false;
  ReleaseCapture();
  KillTimer(kRepeatTimer);
  // This step also ends a hold: with ticks exactly 30 ms apart, repeats fall at 210 and 270 ms, so
  // letting go at 300 ms makes three steps in all, while a short click makes one.
  Step();
  owner_->OnPosChanged(owner_->value, false);
  Invalidate();
}

void SliderSpinButton::OnCaptureLost(platform::Wnd* newOwner) {
  // Losing the capture to another window ends the press just as letting go does, with the last
  // step and the final report.
  if (pressed && newOwner && newOwner != this) Release();
}

void SliderSpinButton::OnTimer(int /*id*/) {
  if (IsShuttingDown() || !platform::CaptureWnd() || !IsVisible() || !pressed) return;
  const int64_t now = platform::TimerClockMilliseconds();
  if (now - lastStepTime < kRepeatDelayMs) return;
  Step();
  owner_->OnPosChanged(owner_->value, true);
  lastStepTime = now - kRepeatRewindMs;
}

void SliderSpinButton::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  const int b = ArrowWidth();
  const int cx = client.Width() / 2;
  const int cy = client.Height() / 2;
  const platform::Rect square = platform::Rect::FromSize(cx - b / 2, cy - b / 2, b, b);
  DrawButtonFace(canvas, square, {}, pressed ? 1 : 0, theme.DlgTextColor);
  int d = static_cast<int>(1.5f * UiScaleFactor());
  if (d < 2) d = 1;
  // The XOR term gives t the parity of d when d is 1 or 2, so the bars centre on each other. With
  // b = 13, d = 1 and DpiScale(2) = 2, t = 13 + 1 - 4 - 1 = 9.
  const int t = b + ((b & 1) ^ ((d / 2) & 1)) - 2 * DpiScale(2) - 1;
  const platform::Color sign = ThemeColor(theme.DlgTextColor);
  canvas.FillRect(platform::Rect::FromSize(cx - t / 2, cy - d / 2, t, d), sign);
  if (isPlus) canvas.FillRect(platform::Rect::FromSize(cx - d / 2, cy - t / 2, d, t), sign);
}

// --- Slider --------------------------------------------------------------------------------

Slider::Slider() = default;

// Called here while the arrows and this class's overrides still exist; in the base destructor they
// would already be gone.
Slider::~Slider() { Destroy(); }

bool Slider::Create(platform::Wnd* parent, const platform::Rect& rect, int id, bool clampToRange) {
  clamp = clampToRange;
  if (!Wnd::Create(parent, rect, 0, id)) return false;
  const platform::Rect client = ClientRect();
  const int b = ArrowWidth();
  minus_.Create(this, {0, 0, b, client.Height()}, 1, false);
  plus_.Create(this, {client.Width() - b, 0, client.Width(), client.Height()}, 2, true);
  Show(true);
  return true;
}

bool Slider::CreateFromPlaceholder(platform::Dialog& dialog, int placeholderId, float minimumValue,
                                   float maximumValue) {
  platform::Rect rect = dialog.ItemRect(placeholderId);
  rect.bottom = rect.top + std::max(rect.Height(), DpiScale(20));
  if (!Create(&dialog, rect, placeholderId, true)) return false;
  // Setting the range leaves value alone until the next SetPos.
  minimum = minimumValue;
  maximum = maximumValue;
  // A placeholder of the template has no window; one made by hand is put away.
  if (platform::Wnd* placeholder = dialog.ItemWnd(placeholderId);
      placeholder && placeholder != this) {
    // The slider was made with the placeholder's id, so the lookup may find the slider itself; the
    // test against this keeps it from being hidden.
    placeholder->Show(false);
    placeholder->Enable(false);
  }
  return true;
}

void Slider::SetPos(float x) {
  if (clamp) x = std::min(std::max(x, minimum), maximum);
  if (std::fabs(x - value) < 1e-5f) return;
  value = x;
  if (maximum < 10) {
    // With maximum 9, 3.4 becomes 3, but 3.5 stays: it rounds to 4, which is exactly 0.5 away.
    const float r = std::round(x);
    if (std::fabs(value - r) < 0.5f) value = r;
  }
  Invalidate();
  Update();
}

void Slider::OnPosChanged(float /*newValue*/, bool /*stillDragging*/) {
  // Posted through the slider itself, so the report never outlives it.
  Post([this] {
    // The event's third field is a plain 0, so a receiver reads value from the slider, where later
    // moves may already have changed it.
    if (platform::Wnd* parent = Parent()) parent->SendScroll({false, kThumbTrack, 0, this});
  });
}

platform::Rect Slider::ThumbRect() const {
  const platform::Rect client = ClientRect();
  const int inset = TrackInset();
  const int mid = client.Height() / 2;
  // Limits a copy, since value may lie outside the range when clamp is off; the thumb then rests
  // at an end.
  const float v = std::min(std::max(value, minimum), maximum);
  // With a client 200 wide, inset 20, thumb 12, range 0 to 100 and value 50, the travel is 200 -
  // 40 - 0 - 1 = 159 and x = 79 + 20 - 6 = 93, so the thumb spans 94 to 104. The 1e-5 floor avoids
  // dividing by zero on an empty range.
  const int x = static_cast<int>((client.right - 2 * inset - client.left - 1) * (v - minimum) /
                                 std::max(maximum - minimum, 1e-5f)) +
                client.left + inset - ThumbWidth() / 2;
  return {x + 1, mid - ThumbHeight() / 2, x + ThumbWidth() - 1,
          mid - ThumbHeight() / 2 + ThumbHeight()};
}

void Slider::ApplyPoint(platform::Point point) {
  const platform::Rect client = ClientRect();
  const int inset = TrackInset();
  // The same travel as in ThumbRect, so the thumb centres on the pointer; at least 1, because a
  // slider narrower than its insets would give zero or less.
  const int span = std::max(client.Width() - 2 * inset - 1, 1);
  float v = static_cast<float>(point.x - (client.left + inset)) * (maximum - minimum) /
                static_cast<float>(span) +
            minimum;
  // Applies even with clamp off, so dragging cannot leave the range.
  v = std::min(std::max(v, minimum), maximum);
  if (v == value) return;
  SetPos(v);
  // Passes value rather than v, because SetPos may have snapped it.
  OnPosChanged(value, dragging);
}

void Slider::ShowArrows(bool show) {
  arrowsShown = show;
  minus_.Show(show);
  plus_.Show(show);
  minus_.Update();
  plus_.Update();
}

void Slider::EndDrag() {
  // Cleared before ReleaseCapture so that OnCaptureLost cannot end the drag a second time.
  dragging = false;
  ReleaseCapture();
  platform::SetCursor(TableCursor(kPlainCursor));
  OnPosChanged(value, false);
}

void Slider::OnMouse(const platform::MouseEvent& event) {
  switch (event.action) {
    case platform::MouseAction::kDown:
    case platform::MouseAction::kDoubleClick:
      if (event.button != platform::MouseButton::kLeft) return;
      SetFocus();
      SetCapture();
      dragging = true;
      platform::SetCursor(TableCursor(kThumbCursor));
      ApplyPoint(event.point);
      if (!pollTimer_) pollTimer_ = SetTimer(kHoverTimer, kHoverPeriodMs);
      return;
    case platform::MouseAction::kMove:
      if (dragging) {
        ApplyPoint(event.point);
      } else if (!pollTimer_) {
        pollTimer_ = SetTimer(kHoverTimer, kHoverPeriodMs);
        ShowArrows(true);
      }
      return;
    case platform::MouseAction::kUp:
      if (event.button == platform::MouseButton::kLeft && dragging) EndDrag();
      return;
  }
}

bool Slider::OnSetCursor() {
  // While some window holds the capture, or a drag runs, the cursor stays as it is.
  if (platform::CaptureWnd() || dragging) return true;
  const platform::Point point = ScreenToClient(platform::CursorPos());
  platform::Rect hit = ThumbRect();
  hit = {hit.left, hit.top + 1, hit.right + 2, hit.bottom + 1};
  platform::SetCursor(TableCursor(hit.Contains(point) ? kThumbCursor : kPlainCursor));
  return true;
}

void Slider::OnCaptureLost(platform::Wnd* newOwner) {
  if (dragging && newOwner && newOwner != this) EndDrag();
}

void Slider::OnTimer(int /*id*/) {
  if (IsShuttingDown() || dragging) return;
  UiHost* host = GetUiHost();
  if (host && !host->IsAppActive()) return;
  platform::Wnd* capture = platform::CaptureWnd();
  // While the slider or an arrow is held, the arrows keep their state, so a pressed arrow does not
  // vanish when the pointer slips off.
  if (capture == this || capture == &minus_ || capture == &plus_) return;
  // The screen rectangle includes both arrows, so moving onto one does not count as leaving.
  const bool shown = ScreenRect().Contains(GetHoverCursorPos()) && IsEnabled() && IsVisible();
  if (shown == arrowsShown) return;
  ShowArrows(shown);
  if (!shown) {
    // Polling stops once the arrows are hidden; clearing pollTimer_ lets the next move start it
    // and show them again.
    KillTimer(kHoverTimer);
    pollTimer_ = false;
  }
}

void Slider::OnSize(int width, int height) {
  // Create makes the slider before its arrows, so a size change in between has no arrow windows to
  // move.
  if (!minus_.IsWindow() || !plus_.IsWindow() || width == 0 || height == 0) return;
  const int b = ArrowWidth();
  minus_.Move({0, 0, b, height});
  plus_.Move({width - b, 0, width, height});
}

void Slider::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  const int mid = client.Height() / 2;
  const platform::Color line = ThemeColor(theme.DivLineColor);
  canvas.FillRect({client.left, mid - 1, client.right, mid + 1}, line);
  DrawButtonFace(canvas, ThumbRect(), {}, IsEnabled() ? 0 : 4, theme.DlgTextColor);
}

}  // namespace caldrix
