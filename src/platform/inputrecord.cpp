#include "platform/inputrecord.h"

#include <array>

namespace caldrix::platform {

namespace {

struct VkScanCode {
  int vk;
  uint16_t code;
  bool extended;
};

// A US keyboard's scan codes; letters, digits and the keys of a row follow their places.
constexpr std::array kVkScanCodes = {
    VkScanCode{Vk::kBack, 0x0E, false},      VkScanCode{Vk::kTab, 0x0F, false},
    VkScanCode{Vk::kClear, 0x4C, false},     VkScanCode{Vk::kReturn, 0x1C, false},
    VkScanCode{Vk::kShift, 0x2A, false},     VkScanCode{Vk::kControl, 0x1D, false},
    VkScanCode{Vk::kMenu, 0x38, false},      VkScanCode{Vk::kPause, 0x45, false},
    VkScanCode{Vk::kCapital, 0x3A, false},   VkScanCode{Vk::kEscape, 0x01, false},
    VkScanCode{Vk::kSpace, 0x39, false},     VkScanCode{Vk::kPrior, 0x49, true},
    VkScanCode{Vk::kNext, 0x51, true},       VkScanCode{Vk::kEnd, 0x4F, true},
    VkScanCode{Vk::kHome, 0x47, true},       VkScanCode{Vk::kLeft, 0x4B, true},
    VkScanCode{Vk::kUp, 0x48, true},         VkScanCode{Vk::kRight, 0x4D, true},
    VkScanCode{Vk::kDown, 0x50, true},       VkScanCode{Vk::kSnapshot, 0x37, true},
    VkScanCode{Vk::kInsert, 0x52, true},     VkScanCode{Vk::kDelete, 0x53, true},
    VkScanCode{Vk::kLWin, 0x5B, true},       VkScanCode{Vk::kRWin, 0x5C, true},
    VkScanCode{Vk::kApps, 0x5D, true},       VkScanCode{Vk::kMultiply, 0x37, false},
    VkScanCode{Vk::kAdd, 0x4E, false},       VkScanCode{Vk::kSubtract, 0x4A, false},
    VkScanCode{Vk::kDecimal, 0x53, false},   VkScanCode{Vk::kDivide, 0x35, true},
    VkScanCode{Vk::kNumLock, 0x45, true},    VkScanCode{Vk::kScroll, 0x46, false},
    VkScanCode{Vk::kOem1, 0x27, false},      VkScanCode{Vk::kOemPlus, 0x0D, false},
    VkScanCode{Vk::kOemComma, 0x33, false},  VkScanCode{Vk::kOemMinus, 0x0C, false},
    VkScanCode{Vk::kOemPeriod, 0x34, false}, VkScanCode{Vk::kOem2, 0x35, false},
    VkScanCode{Vk::kOem3, 0x29, false},      VkScanCode{Vk::kOem4, 0x1A, false},
    VkScanCode{Vk::kOem5, 0x2B, false},      VkScanCode{Vk::kOem6, 0x1B, false},
    VkScanCode{Vk::kOem7, 0x28, false},
};

// Letters A..Z, in order.
constexpr std::array<uint8_t, 26> kLetterCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The number pad's digits 0..9.
constexpr std::array<uint8_t, 10> kKeypadCodes = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                  0x4C, 0x4D, 0x47, 0x48, 0x49};
// F13..F24.
constexpr std::array<uint8_t, 12> kHighFunctionCodes = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
                                                        0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};

// A coordinate across `extent` pixels as 0..65535, rounding to the middle of the pixel.
// Computed in 64 bits: the products overflow 32 bits from coordinate 32768 on.
int32_t Normalise(int coordinate, int extent) {
  return static_cast<int32_t>((int64_t{coordinate} * 65536 + 32768) / extent);
}

int Denormalise(int32_t value, int extent) {
  return static_cast<int>(int64_t{value} * extent / 65536);
}

struct ButtonFlags {
  MouseButton button;
  uint32_t down;
  uint32_t up;
};
constexpr std::array kButtonFlags = {
    ButtonFlags{MouseButton::kLeft, InputRecord::kLeftDown, InputRecord::kLeftUp},
    ButtonFlags{MouseButton::kRight, InputRecord::kRightDown, InputRecord::kRightUp},
    ButtonFlags{MouseButton::kMiddle, InputRecord::kMiddleDown, InputRecord::kMiddleUp},
};

const ButtonFlags* FlagsOf(MouseButton button) {
  for (const ButtonFlags& flags : kButtonFlags)
    if (flags.button == button) return &flags;
  return nullptr;
}

}  // namespace

uint16_t ScanCodeOfVk(int vk, bool* extended) {
  *extended = false;
  if (vk >= 'A' && vk <= 'Z') return kLetterCodes[static_cast<size_t>(vk - 'A')];
  if (vk >= '1' && vk <= '9') return static_cast<uint16_t>(vk - '1' + 0x02);
  if (vk == '0') return 0x0B;
  if (vk >= Vk::kNumpad0 && vk <= Vk::kNumpad0 + 9)
    return kKeypadCodes[static_cast<size_t>(vk - Vk::kNumpad0)];
  if (vk >= Vk::kF1 && vk <= Vk::kF1 + 9) return static_cast<uint16_t>(vk - Vk::kF1 + 0x3B);
  if (vk == Vk::kF1 + 10) return 0x57;
  if (vk == Vk::kF1 + 11) return 0x58;
  if (vk >= Vk::kF1 + 12 && vk <= Vk::kF1 + 23)
    return kHighFunctionCodes[static_cast<size_t>(vk - Vk::kF1 - 12)];
  for (const VkScanCode& entry : kVkScanCodes) {
    if (entry.vk != vk) continue;
    *extended = entry.extended;
    return entry.code;
  }
  return 0;
}

std::vector<InputRecord> InputRecordsOf(const InputEvent& event, const Rect& screen) {
  std::vector<InputRecord> records;
  if (event.kind == InputEvent::Kind::kKeyDown || event.kind == InputEvent::Kind::kKeyUp) {
    if (event.vk <= 0 || event.vk > 0xFF) return records;
    InputRecord record;
    record.type = InputRecord::Type::kKey;
    record.vk = static_cast<uint16_t>(event.vk);
    bool extended = false;
    record.scanCode = ScanCodeOfVk(event.vk, &extended);
    if (extended) record.flags |= InputRecord::kExtendedKey;
    if (event.kind == InputEvent::Kind::kKeyUp) record.flags |= InputRecord::kKeyUp;
    records.push_back(record);
    return records;
  }
  if (screen.IsEmpty()) return records;
  InputRecord record;
  record.type = InputRecord::Type::kMouse;
  record.dx = Normalise(event.screenPoint.x - screen.left, screen.Width());
  record.dy = Normalise(event.screenPoint.y - screen.top, screen.Height());
  const ButtonFlags* button = FlagsOf(event.button);
  switch (event.kind) {
    case InputEvent::Kind::kMouseMove:
      record.flags = InputRecord::kAbsolute | InputRecord::kMove;
      records.push_back(record);
      break;
    case InputEvent::Kind::kWheel:
      record.flags = InputRecord::kAbsolute | InputRecord::kWheel;
      record.wheelDelta = event.wheelDelta;
      records.push_back(record);
      break;
    case InputEvent::Kind::kMouseDown:
    case InputEvent::Kind::kMouseUp:
    case InputEvent::Kind::kMouseDoubleClick:
      if (!button) break;
      record.flags = InputRecord::kAbsolute |
                     (event.kind == InputEvent::Kind::kMouseUp ? button->up : button->down);
      records.push_back(record);
      // A double click plays back as the second press and its release.
      if (event.kind == InputEvent::Kind::kMouseDoubleClick) {
        record.flags = InputRecord::kAbsolute | button->up;
        records.push_back(record);
      }
      break;
    default:
      break;
  }
  return records;
}

std::vector<InputEvent> InputEventsOf(const InputRecord& record, const Rect& screen,
                                      unsigned modifiers) {
  std::vector<InputEvent> events;
  if (record.type == InputRecord::Type::kKey) {
    InputEvent event;
    event.kind = (record.flags & InputRecord::kKeyUp) ? InputEvent::Kind::kKeyUp
                                                      : InputEvent::Kind::kKeyDown;
    event.vk = record.vk;
    event.modifiers = modifiers;
    if (record.vk != 0) events.push_back(event);
    return events;
  }
  if (record.type != InputRecord::Type::kMouse || screen.IsEmpty()) return events;
  InputEvent event;
  event.screenPoint = {screen.left + Denormalise(record.dx, screen.Width()),
                       screen.top + Denormalise(record.dy, screen.Height())};
  event.modifiers = modifiers;
  if (record.flags & InputRecord::kMove) {
    event.kind = InputEvent::Kind::kMouseMove;
    events.push_back(event);
  }
  for (const ButtonFlags& button : kButtonFlags) {
    event.button = button.button;
    if (record.flags & button.down) {
      event.kind = InputEvent::Kind::kMouseDown;
      events.push_back(event);
    }
    if (record.flags & button.up) {
      event.kind = InputEvent::Kind::kMouseUp;
      events.push_back(event);
    }
  }
  if (record.flags & InputRecord::kWheel) {
    event.kind = InputEvent::Kind::kWheel;
    event.button = MouseButton::kNone;
    event.wheelDelta = record.wheelDelta;
    events.push_back(event);
  }
  return events;
}

}  // namespace caldrix::platform
