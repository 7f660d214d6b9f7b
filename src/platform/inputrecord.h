#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"

namespace caldrix::platform {

// One input event in the form the UI recorder stores and plays back: a mouse record with
// its position normalised to 0..65535 over the primary screen, or a key record with the
// key's Windows virtual-key code and set-1 scan code.
struct InputRecord {
  enum class Type : uint32_t { kMouse = 0, kKey = 1 };

  // Mouse flags; a record may carry several, played in this order.
  static constexpr uint32_t kMove = 0x0001;
  static constexpr uint32_t kLeftDown = 0x0002;
  static constexpr uint32_t kLeftUp = 0x0004;
  static constexpr uint32_t kRightDown = 0x0008;
  static constexpr uint32_t kRightUp = 0x0010;
  static constexpr uint32_t kMiddleDown = 0x0020;
  static constexpr uint32_t kMiddleUp = 0x0040;
  static constexpr uint32_t kWheel = 0x0800;
  static constexpr uint32_t kAbsolute = 0x8000;  // set on every mouse record made here
  // Key flags.
  static constexpr uint32_t kExtendedKey = 0x0001;
  static constexpr uint32_t kKeyUp = 0x0002;

  Type type = Type::kMouse;
  // Mouse: the position, 0..65535 across and down the primary screen.
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t wheelDelta = 0;  // kWheel: raw units, 120 a notch, positive away from the user
  // Key.
  uint16_t vk = 0;
  uint16_t scanCode = 0;
  // Mouse or key flags, as the type says.
  uint32_t flags = 0;

  friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

// The records of one observed input event, `screen` being the primary screen's rectangle:
// one record, two for a double click (the press and the release), none for an event that
// has no record (a press of no button, a key without a Vk value, an empty screen).
std::vector<InputRecord> InputRecordsOf(const InputEvent& event, const Rect& screen);

// The input events a record plays back as, in order (a mouse record with several flags
// gives several). Key events carry `modifiers`: the modifier keys held at that moment.
std::vector<InputEvent> InputEventsOf(const InputRecord& record, const Rect& screen,
                                      unsigned modifiers);

// The set-1 scan code of a Vk key on a US keyboard, 0 when it has none; `extended` says
// whether the key sends the extended prefix (the cursor block, the keypad's divide).
uint16_t ScanCodeOfVk(int vk, bool* extended);

}  // namespace caldrix::platform
