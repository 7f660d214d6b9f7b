/*
 * Shows a delayed one-line tip for rectangular areas of an owner window. RelayMove finds the area
 * under the pointer and starts the show timer; OnTimer then measures the text, places the window
 * and starts a second timer that checks every 100 ms whether the tip is still wanted. Pop leads
 * back to the idle state from anywhere: both timers stopped, window hidden, current_ at -1.
 */
#include "ui/smalltooltip.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uihost.h"

namespace caldrix {
namespace {

constexpr int kShowTimer = 1;
constexpr int kWatchTimer = 2;
constexpr int kWatchMs = 100;
constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr platform::Color kBlack{0, 0, 0, 255};
constexpr unsigned kTextFlags =
    platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix;

}  // namespace

bool SmallToolTip::Create(platform::Wnd* owner) {
  owner_ = owner;
  return PopupWnd::Create(owner, {0, 0, 1, 1});
}

const SmallToolTip::Tool* SmallToolTip::Find(int id) const {
  for (const Tool& tool : tools_)
    if (tool.id == id) return &tool;
  return nullptr;
}

void SmallToolTip::AddTool(int id, const platform::Rect& area, std::string_view text) {
  // Deleting first keeps ids unique. If the id is the current one this also hides the tip, and the
  // next relayed move starts the delay afresh.
  DelTool(id);
  tools_.push_back({id, area, std::string(text)});
}

void SmallToolTip::DelTool(int id) {
  std::erase_if(tools_, [id](const Tool& tool) { return tool.id == id; });
  if (current_ == id) Pop();
}

void SmallToolTip::RelayMove(platform::Point point) {
  last_ = point;
  int inside = -1;
  // Where areas overlap, the one added first wins.
  for (const Tool& tool : tools_) {
    if (tool.area.Contains(point)) {
      inside = tool.id;
      break;
    }
  }
  // Moves within one area neither restart the delay nor hide the tip, but last_ has already
  // followed the pointer, so the tip opens at the latest point.
  if (inside == current_) return;
  // Pop resets current_ to -1, so the new area must be stored after it.
  Pop();
  current_ = inside;
  if (inside != -1) SetTimer(kShowTimer, initialDelayMs_);
}

void SmallToolTip::Pop() {
  KillTimer(kShowTimer);
  KillTimer(kWatchTimer);
  Show(false);
  current_ = -1;
}

void SmallToolTip::OnTimer(int id) {
  const Tool* tool = Find(current_);
  if (id == kWatchTimer) {
    // The owner relays no move once the pointer has left it, and says nothing when it is
    // hidden: while shown, the tip looks for itself whether it is still wanted.
    if (!tool || !owner_ || !owner_->IsVisible() ||
        !tool->area.Contains(owner_->ScreenToClient(GetHoverCursorPos())))
      Pop();
    return;
  }
  KillTimer(kShowTimer);
  if (!tool || !owner_ || tool->text.empty()) return;
  const platform::Size text = platform::MeasureText(tool->text, UIFont(), kTextFlags);
  const platform::Point at = owner_->ClientToScreen(last_);
  // Width gets the padding on both sides, height only once in total: with a pad of 4, a 100 by 15
  // text makes a 108 by 19 window. OnPaint insets the text by the same amount.
  const int pad = DpiScale(4);
  // Below the pointer, clear of the cursor's picture.
  Move(
      platform::Rect::FromSize(at.x, at.y + DpiScale(20), text.width + 2 * pad, text.height + pad));
  SetText(tool->text);
  Show(true);
  Invalidate();
  SetTimer(kWatchTimer, kWatchMs);
}

void SmallToolTip::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, kWhite);
  canvas.FrameRect(client, kBlack);
  canvas.DrawText(Text(), client.Inflate(-DpiScale(4), 0), UIFont(), kBlack, kTextFlags);
}

}  // namespace caldrix
