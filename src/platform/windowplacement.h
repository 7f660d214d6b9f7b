#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/geometry.h"

namespace caldrix::platform {

// How a top-level window shows: the values stored in saved placements.
enum class ShowCommand : int32_t {
  kHide = 0,
  kNormal = 1,
  kMinimized = 2,
  kMaximized = 3,
};

// Where a top-level window is and how it shows, as the program stores it in its settings: a
// record of 44 bytes, eleven little-endian 32-bit integers (the record's length, flags, the
// show command, the minimised and maximised positions and the normal rectangle).
struct WindowPlacement {
  static constexpr size_t kBytes = 44;

  int32_t flags = 0;
  ShowCommand showCommand = ShowCommand::kNormal;
  Point minPosition{-1, -1};
  Point maxPosition{-1, -1};
  Rect normalRect;  // the window's rectangle on the screen when neither minimised nor maximised

  std::array<uint8_t, kBytes> ToBytes() const;
  // Nothing for a record of any other length, or whose normal rectangle is empty.
  static std::optional<WindowPlacement> FromBytes(std::span<const uint8_t> bytes);

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

}  // namespace caldrix::platform
