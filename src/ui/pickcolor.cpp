/*
 * Runs a colour pick as a mode on top of a toggle button. Going down, the button enters the mode
 * in Notify, which takes the mouse capture and the pointer grab so that OnMouse gets the next
 * click wherever it falls. EndPicking gives both back and raises the button, and a pick then posts
 * the parent its command.
 */
#include "ui/pickcolor.h"

#include <optional>

#include "foundation/log.h"
#include "platform/cursor.h"
#include "platform/screen.h"
#include "ui/cursortable.h"

namespace caldrix {
namespace {

constexpr int kEyedropperCursor = 79;

// The pixel under the click: from the screen, or where the window system shows no screen
// pixels to programs (Wayland), from the program's own windows.
std::optional<platform::Color> EyedropperPixelAt(platform::Point screenPoint) {
  if (std::optional<platform::Color> pixel = platform::ReadScreenPixel(screenPoint)) return pixel;
  // Static, so the message is logged once per run and not at each pick.
  static bool told = false;
  if (!told) {
    told = true;
    LogMessage("The screen's pixels cannot be read; the eyedropper picks from this program only");
  }
  return platform::ReadProgramPixel(screenPoint);
}

}  // namespace

PickColor::PickColor() : Toggle(false, true) {}

void PickColor::Notify() {
  if (!down) {
    picking = false;
    return;
  }
  picking = true;
  SetCapture();
  GrabPointer();
  const CursorTable* table = GetCursorTable();
  platform::SetCursor(table ? table->Get(kEyedropperCursor) : platform::Cursor());
  Invalidate();
}

void PickColor::EndPicking() {
  // Cleared before the capture is released, so that OnCaptureLost finds no pick to end and does
  // not release the pointer a second time.
  picking = false;
  ReleasePointer();
  ReleaseCapture();
  down = false;
  platform::SetCursor(platform::Cursor());
  Invalidate();
}

void PickColor::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  const bool press =
      event.action == MouseAction::kDown || event.action == MouseAction::kDoubleClick;
  if (!picking) {
    Toggle::OnMouse(event);
    return;
  }
  if (!press) return;  // moves while picking show no hover
  if (event.button == platform::MouseButton::kRight) {
    EndPicking();
    return;
  }
  if (event.button != platform::MouseButton::kLeft) return;
  std::optional<platform::Color> pixel;
  // A click on the button itself reads nothing; `pixel` stays empty and the pick ends without a
  // command.
  if (!ClientRect().Contains(event.point)) pixel = EyedropperPixelAt(ClientToScreen(event.point));
  EndPicking();
  if (!pixel) return;
  // Stored before the post, because the parent reads it when the command arrives.
  pickedColour = pixel->ToColorRef();
  if (platform::Wnd* parent = Parent()) parent->PostCommand(id(), 0, this);
}

void PickColor::OnCaptureLost(platform::Wnd* newOwner) {
  if (newOwner == this) return;
  if (picking) {
    picking = false;
    ReleasePointer();
  }
  hot = false;
  Invalidate();
}

}  // namespace caldrix
