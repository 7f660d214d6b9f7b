#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/dialogids.h"
#include "platform/geometry.h"

namespace caldrix::platform {

class Wnd;

// What a message box shows (bits): one set of buttons, an icon, and which button Enter
// presses.
enum MessageBoxType : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
  kMbDefButton2 = 0x100,
  kMbDefButton3 = 0x200,
};

// Shows a modal message box and returns the button that closed it: kIdOk, kIdCancel,
// kIdYes or kIdNo (Escape and the close box give Cancel, or No in a Yes/No box, or OK in an
// OK box). With an owner it blocks the owner's top-level window; without one, every window
// of the program. The modal script answers in its place when it has a `message` member;
// without a script and without a widget application it answers as Escape would.
int MessageBox(Wnd* owner, std::string_view text, std::string_view caption, unsigned type);

// The system's colour dialog over `owner` (may be null), starting at `initial`, with the 16
// custom colours of the program, which the dialog may change (kept even when the user
// cancels). The chosen colour (opaque), or nothing on Cancel. The toolkit's dialog always
// shows its full panel, so `fullOpen` asks for what it shows anyway. Answered by the modal
// script when it has a `color` member; nothing without a widget application.
std::optional<Color> ChooseColor(Wnd* owner, Color initial, bool fullOpen,
                                 std::array<Color, 16>& customColors);

}  // namespace caldrix::platform
