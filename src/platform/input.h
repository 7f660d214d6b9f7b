#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"

namespace caldrix::platform {

// Key codes as the program's tables and handlers know them: the Windows virtual-key values.
// Letters and digits are their upper-case ASCII codes ('A', '7').
struct Vk {
  enum : int {
    kLButton = 0x01,
    kRButton = 0x02,
    kMButton = 0x04,
    kBack = 0x08,
    kTab = 0x09,
    kClear = 0x0C,
    kReturn = 0x0D,
    kShift = 0x10,
    kControl = 0x11,
    kMenu = 0x12,  // Alt
    kPause = 0x13,
    kCapital = 0x14,
    kEscape = 0x1B,
    kSpace = 0x20,
    kPrior = 0x21,  // Page Up
    kNext = 0x22,   // Page Down
    kEnd = 0x23,
    kHome = 0x24,
    kLeft = 0x25,
    kUp = 0x26,
    kRight = 0x27,
    kDown = 0x28,
    kSnapshot = 0x2C,
    kInsert = 0x2D,
    kDelete = 0x2E,
    kLWin = 0x5B,
    kRWin = 0x5C,
    kApps = 0x5D,
    kNumpad0 = 0x60,  // to kNumpad0 + 9
    kMultiply = 0x6A,
    kAdd = 0x6B,
    kSubtract = 0x6D,
    kDecimal = 0x6E,
    kDivide = 0x6F,
    kF1 = 0x70,  // to kF1 + 23 (F24)
    kNumLock = 0x90,
    kScroll = 0x91,
    kOem1 = 0xBA,  // ;:
    kOemPlus = 0xBB,
    kOemComma = 0xBC,
    kOemMinus = 0xBD,
    kOemPeriod = 0xBE,
    kOem2 = 0xBF,  // /?
    kOem3 = 0xC0,  // `~
    kOem4 = 0xDB,  // [{
    kOem5 = 0xDC,  // \|
    kOem6 = 0xDD,  // ]}
    kOem7 = 0xDE,  // '"
  };
};

// Modifier keys held during an input event (bits).
enum Modifier : unsigned { kShiftDown = 1, kControlDown = 2, kAltDown = 4 };

enum class MouseButton { kNone, kLeft, kRight, kMiddle };

// Mouse buttons held during an input event (bits).
enum ButtonBit : unsigned { kLeftHeld = 1, kRightHeld = 2, kMiddleHeld = 4 };

enum class MouseAction { kMove, kDown, kUp, kDoubleClick };

// A mouse message as a window sees it. Double clicks come only to windows created with
// Wnd::kDoubleClicks; any other window gets a second kDown in their place.
struct MouseEvent {
  MouseAction action = MouseAction::kMove;
  MouseButton button = MouseButton::kNone;  // the button that went down or up
  Point point;                              // client coordinates
  unsigned buttons = 0;                     // ButtonBit: held after this event
  unsigned modifiers = 0;                   // Modifier
};

// A turn of the mouse wheel in whole notches (a notch is 120 units of raw delta; smaller
// deltas add up per window until they make one). Positive turns away from the user.
struct WheelEvent {
  int notches = 0;
  Point screenPoint;
  unsigned buttons = 0;
  unsigned modifiers = 0;
};

struct KeyEvent {
  int vk = 0;           // Vk value
  bool repeat = false;  // sent again while the key is held
  unsigned modifiers = 0;
  char32_t character = 0;  // the first character the press types, 0 when none (Ctrl+letter
                           // types a control character)
  bool intoText = false;   // the focus is a field that takes typed text (its own keys first)
};

// One input event in screen terms: what the input observer sees of every event the
// windows get, and what InjectInput plays back.
struct InputEvent {
  enum class Kind { kMouseMove, kMouseDown, kMouseUp, kMouseDoubleClick, kWheel, kKeyDown, kKeyUp };
  Kind kind = Kind::kMouseMove;
  Point screenPoint;                        // mouse kinds
  MouseButton button = MouseButton::kNone;  // kMouseDown, kMouseUp, kMouseDoubleClick
  int wheelDelta = 0;                       // kWheel: raw units, 120 a notch
  int vk = 0;                               // key kinds
  unsigned modifiers = 0;
  // Milliseconds on the program clock; 0 for "now". Two clicks count as a double click
  // only when their times are close.
  int64_t timeMs = 0;
};

// True while the key (a Vk value, the mouse-button codes included) is held, as far as the
// program's windows have seen.
bool IsKeyDown(int vk);

}  // namespace caldrix::platform
