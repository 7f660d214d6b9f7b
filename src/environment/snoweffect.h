#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "render/shaders/snow/snowshader.h"

namespace caldrix {

// Falling snow: 2500 flakes in a 50 x 50 grid of 24-inch cells (1200 x 1200 inches) that
// wraps around the eye, each falling and drifting through a slab 1200 inches high, drawn as
// small camera-facing quads. The "Snowfall" setting (1 light .. 3 heavy) sets their speed and
// size. UI thread only.
class SnowEffect {
 public:
  static constexpr int kSide = 50;
  static constexpr int kFlakes = kSide * kSide;
  static constexpr float kCell = 24.0f;
  static constexpr float kWrap = kSide * kCell;  // 1200
  static constexpr float kHalfSlab = 600.0f;

  struct Snowflake {
    float offsetX = 0.0f;
    float height = 0.0f;
    float offsetZ = 0.0f;
    float velocity[3] = {};
    float size = 0.0f;
  };
  static_assert(sizeof(Snowflake) == 28);

  // Speed and size factors of a "Snowfall" value (clamped into 0..3).
  static float SpeedFactor(int snowfall);
  static float SizeFactor(int snowfall);

  // Draws every flake anew from the program-wide random generator.
  void InitFlakes();
  // Moves every flake by its velocity over `dt` seconds at the speed of `snowfall`; a flake
  // that falls below the slab re-enters at its top at the corner of its cell.
  void Update(float dt, int snowfall);
  // The quads of all flakes (four vertices each, written row by row around the eye's cell)
  // for a camera at `eye` with view matrix `view` and vertical field of view `fieldOfView`.
  const std::vector<SnowflakeVertex>& BuildQuads(const Point3& eye, const Matrix& view,
                                                 float fieldOfView, int snowfall);

  const std::array<Snowflake, kFlakes>& Flakes() const { return flakes_; }
  std::array<Snowflake, kFlakes>& Flakes() { return flakes_; }

 private:
  std::array<Snowflake, kFlakes> flakes_{};
  std::vector<SnowflakeVertex> vertices_;
};

}  // namespace caldrix
