#pragma once

#include <cstdint>

namespace caldrix {

// A place on a simulated water surface where ripples start: one-shot (fires once at the first
// step at or after `start`, then is dropped) or repeating (fires while its phase within the
// period span + offset is at least `offset`, at most once every 0.35 s). Times are seconds of
// the animation clock.
struct RippleSource {
  uint32_t id = 0;
  int32_t column = 0;
  int32_t row = 0;
  // Half the stamp's width in cells; kFullRipple for half the ripple picture's width.
  int32_t size = 2;
  float start = 0.0f;
  float span = 0.0f;
  float offset = 0.0f;
  float lastFire = -100.0f;  // counted from start
  bool repeat = false;

  static constexpr int32_t kSmallRipple = 2;
  static constexpr int32_t kFullRipple = -1;
  // The shortest time between two firings of a repeating source.
  static constexpr float kRefire = 0.35f;

  // Whether the source fires at animation time `now` (not before `start`).
  bool ShouldFire(float now) const;
};

// A program-wide unique ripple id, never 0 (UI thread).
uint32_t NextRippleId();

}  // namespace caldrix
