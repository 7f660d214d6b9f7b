/*
 * Turns mouse drags on a bar into positions for the parent. A left press captures the mouse and
 * notes where the bar was gripped, moves update the position, and release or loss of the capture
 * ends the drag. The parent gets a command after each accepted move and at the end, and reads the
 * position from the bar.
 */
#include "ui/hsplitter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/canvas.h"
#include "ui/bitmap.h"
#include "ui/cursortable.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr int kGripBitmap = 8352;
constexpr int kSplitCursor = 3394;

}  // namespace

HSplitter::HSplitter() : grip(std::make_unique<Bitmap>()) {}

HSplitter::~HSplitter() = default;

bool HSplitter::Create(platform::Wnd* owner) {
  grip->ConstructFromResource(kGripBitmap);
  cursor = LoadProgramCursor(kSplitCursor);
  return Wnd::Create(owner, {0, 0, 1, 1}, 0, kControlId);
}

int HSplitter::ToParentY(int clientY) const {
  platform::Wnd* parent = Parent();
  const platform::Point screen = ClientToScreen({0, clientY});
  const int y = parent ? parent->ScreenToClient(screen).y : screen.y;
  // std::clamp needs its bounds in order; with maximum below minimum the answer is minimum.
  return std::clamp(y, minimum, std::max(minimum, maximum));
}

void HSplitter::Report() {
  if (platform::Wnd* parent = Parent()) parent->SendCommand(id(), 0, this);
}

void HSplitter::EndDrag() {
  // Cleared first, so a capture-loss notice arriving during the release returns early and the end
  // is reported once.
  dragging = false;
  ReleaseCapture();
  Report();
}

void HSplitter::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  if (event.button == platform::MouseButton::kLeft && event.action == MouseAction::kDown) {
    SetCapture();
    pressPoint = event.point;
    dragging = true;
    // Added to the pointer's y, this gives the bar's bottom edge: 8 high, gripped at 3, is 5, and
    // 3 + 5 = 8.
    grabOffset = ClientRect().Height() - event.point.y;
    position = ToParentY(event.point.y);
    return;
  }
  if (!dragging) return;
  if (event.action == MouseAction::kMove) {
    const int y = ToParentY(event.point.y + grabOffset);
    // One-pixel jitter is not worth a relayout of the panes.
    if (std::abs(y - position) < 2) return;
    // A distance of 15 still snaps and 16 does not.
    position = std::abs(y - snapPosition) < kSnapDistance ? snapPosition : y;
    Report();
  } else if (event.button == platform::MouseButton::kLeft && event.action == MouseAction::kUp) {
    EndDrag();
  }
}

void HSplitter::OnCaptureLost(platform::Wnd* newOwner) {
  if (!dragging || newOwner == this) return;
  dragging = false;
  Report();
}

bool HSplitter::OnSetCursor() {
  if (cursor.IsNull()) return false;
  platform::SetCursor(cursor);
  return true;
}

void HSplitter::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(GetThemeColors().BackColor));
  if (grip->IsEmpty()) return;
  grip->Draw(canvas,
             {(client.Width() - grip->width()) / 2, (client.Height() - grip->height()) / 2});
}

}  // namespace caldrix
