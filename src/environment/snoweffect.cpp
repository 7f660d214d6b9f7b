/*
 * Simulates and draws falling snow with a fixed set of flakes that is reused around the eye
 * wherever it goes. InitFlakes must run first, since flakes start with zero speed and size; Update
 * then moves them within their cells, and BuildQuads places them about the eye and writes
 * view-space quads into a buffer that its next call overwrites.
 */
#include "environment/snoweffect.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/random.h"

namespace caldrix {

namespace {

int Wrap(int value, int side) {
  // The remainder takes the sign of `value`, so negative cells need the shift: Wrap(-1, 50) is 49.
  const int r = value % side;
  return r < 0 ? r + side : r;
}

}  // namespace

float SnowEffect::SpeedFactor(int snowfall) {
  constexpr float kSpeeds[4] = {0.0f, 1.0f, 4.0f, 8.0f};
  return kSpeeds[std::clamp(snowfall, 0, 3)];
}

float SnowEffect::SizeFactor(int snowfall) {
  constexpr float kSizes[4] = {1.0f, 1.0f, 2.0f, 3.0f};
  return kSizes[std::clamp(snowfall, 0, 3)];
}

void SnowEffect::InitFlakes() {
  vertices_.reserve(static_cast<size_t>(kFlakes) * 4);
  for (Snowflake& flake : flakes_) {
    flake.offsetX = 0.0f;
    flake.height = -kHalfSlab + 2.0f * kHalfSlab * RandomUnit();
    flake.offsetZ = 0.0f;
    flake.velocity[0] = 20.0f * RandomUnit() - 10.0f;
    flake.velocity[1] = 10.0f * RandomUnit() - 30.0f;
    flake.velocity[2] = 20.0f * RandomUnit() - 10.0f;
    flake.size = 4.0f * RandomUnit() + 2.0f;
  }
}

void SnowEffect::Update(float dt, int snowfall) {
  const float k = SpeedFactor(snowfall) * dt;
  for (Snowflake& flake : flakes_) {
    flake.offsetX += flake.velocity[0] * k;
    flake.height += flake.velocity[1] * k;
    flake.offsetZ += flake.velocity[2] * k;
    if (flake.height < -kHalfSlab) {
      flake.offsetX = 0.0f;
      // Adding the slab height keeps the overshoot: a flake at -603 re-enters at 597.
      flake.height += 2.0f * kHalfSlab;
      flake.offsetZ = 0.0f;
    }
  }
}

const std::vector<SnowflakeVertex>& SnowEffect::BuildQuads(const Point3& eye, const Matrix& view,
                                                           float fieldOfView, int snowfall) {
  vertices_.clear();
  const float s = SizeFactor(snowfall);
  const float t = std::tan(fieldOfView / 2.0f);
  const float fx = std::fmod(eye.x, kWrap);
  const float fz = std::fmod(eye.z, kWrap);
  // The part of the eye position in whole 1200-inch wraps. For eye.x = 2500, fx is 100, gx 2400
  // and cx 4, so i runs from -21 to 28 and meets each column once.
  const float gx = eye.x - fx;
  const float gz = eye.z - fz;
  const int cx = static_cast<int>(std::floor(fx / kCell));
  const int cz = static_cast<int>(std::floor(fz / kCell));
  constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  constexpr float kUv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const int half = kSide / 2;
  for (int j = cz - half; j < cz + half; ++j) {
    for (int i = cx - half; i < cx + half; ++i) {
      const Snowflake& flake =
          flakes_[static_cast<size_t>(Wrap(j, kSide) * kSide + Wrap(i, kSide))];
      Point3 world{static_cast<float>(i) * kCell + flake.offsetX + gx, flake.height,
                   static_cast<float>(j) * kCell + flake.offsetZ + gz};
      // Whole slabs up or down, into the slab about the eye.
      world.y += std::round((eye.y - world.y) / (2.0f * kHalfSlab)) * 2.0f * kHalfSlab;
      if (world.y < eye.y - kHalfSlab) world.y += 2.0f * kHalfSlab;
      if (world.y > eye.y + kHalfSlab) world.y -= 2.0f * kHalfSlab;
      Point3 p;
      view.TransformCoord(p, world);
      const float depth = p.z;
      // Fades over the last 12 inches of the slab, hiding the jump on re-entry, and between depths
      // 528 and 540. It uses flake.height, not world.y, because the jump happens there.
      const float alpha = std::clamp((kHalfSlab - std::fabs(flake.height)) / 12.0f, 0.0f, 1.0f) *
                          std::clamp((540.0f - depth) / 12.0f, 0.0f, 1.0f);
      // Caps near flakes at a fixed share of the view: with s = 1 and t = 1, a flake of size 4 is
      // drawn at 3 at depth 100. The floor of 1 keeps the size positive behind the eye.
      const float q = std::min(s * flake.size, std::max(depth, 1.0f) * t * s * 0.03f);
      for (int c = 0; c < 4; ++c) {
        vertices_.push_back(
            {p.x + kCorners[c][0] * q, p.y + kCorners[c][1] * q, p.z, alpha, kUv[c][0], kUv[c][1]});
      }
    }
  }
  return vertices_;
}

}  // namespace caldrix
