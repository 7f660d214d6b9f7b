/*
 * Builds the default stem ranges of each tree level from two tables, and blends or clamps a level
 * as one unit. A level's own shape and the placement of the next level's stems lie in the same
 * object, so each function treats the level's six ranges first and its children after them. The
 * limits that Defaults sets stay in the ranges, and ClampTreeRange later holds the values to them.
 */
#include "trees/hdtreelevel.h"

#include <array>

namespace caldrix {

namespace {

// A row lists the maximum before the default and the minimum, unlike the arguments of
// MakeTreeRange: a bough is 0.5 to 480 long, 120 by default, and up to 24 thick, 2 by default.
struct LevelLimits {
  float lenMax, len;
  float lenMin;
  float diamMax, diam;
};
// Trunk, bough, branch, twig.
constexpr std::array<LevelLimits, kTreeLevelCount> kLevelLimits = {{
    {840.0f, 240.0f, 1.0f, 24.0f, 8.0f},
    {480.0f, 120.0f, 0.5f, 24.0f, 2.0f},
    {300.0f, 60.0f, 0.1f, 12.0f, 1.0f},
    {300.0f, 24.0f, 0.1f, 3.0f, 0.5f},
}};

struct PlacementLimits {
  float distMax;
  float spacingMax;
};
// The placement each level holds: boughs on the trunk, branches on boughs, twigs on branches.
constexpr std::array<PlacementLimits, 3> kPlacementLimits = {{
    {300.0f, 240.0f},
    {120.0f, 120.0f},
    {72.0f, 36.0f},
}};

}  // namespace

// The level indexes the table unchecked, so it must lie in 0..3.
HDTreeLevel HDTreeLevel::Defaults(int level) {
  const LevelLimits& limits = kLevelLimits[static_cast<size_t>(level)];
  HDTreeLevel result;
  result.len = MakeTreeRange(limits.lenMin, limits.lenMax, limits.len);
  result.lenScale = MakeTreeRange(10.0f, 200.0f, 100.0f);
  result.diam = MakeTreeRange(0.1f, limits.diamMax, limits.diam);
  result.curl = MakeTreeRange(-180.0f, 180.0f, 0.0f);
  result.gravity = MakeTreeRange(-100.0f, 100.0f, 0.0f);
  result.crookedness = MakeTreeRange(0.0f, 100.0f, 0.0f);
  HDTreePlacement& p = result.children;
  // Twigs carry no further stems, so their children stay as constructed; the test also keeps the
  // index inside the three-row placement table.
  if (level < kTwigLevel) {
    const PlacementLimits& place = kPlacementLimits[static_cast<size_t>(level)];
    // Only the trunk grows children by default: a fresh tree has boughs, while branches and twigs
    // wait for their add flag.
    p.add = level == kTrunkLevel;
    p.startDist = MakeTreeRange(0.0f, place.distMax, 0.0f);
    p.endDist = MakeTreeRange(0.0f, place.distMax, 0.0f);
    p.spacing = MakeTreeRange(0.5f, place.spacingMax, 24.0f);
    p.yaw = MakeTreeRange(-360.0f, 360.0f, 0.0f);
    p.pitch = MakeTreeRange(-89.0f, 89.0f, 0.0f);
    p.roll = MakeTreeRange(-180.0f, 180.0f, 0.0f);
    p.clusters = MakeTreeRange(0.0f, 16.0f, 0.0f);
    p.useEnd = true;
    p.probability = MakeTreeRange(0.0f, 100.0f, 100.0f);
  }
  return result;
}

void HDTreeLevel::Blend(HDTreeLevel& dst, const HDTreeLevel& a, const HDTreeLevel& b,
                        float factor) {
  dst.len.Interpolate(a.len, b.len, factor);
  dst.lenScale.Interpolate(a.lenScale, b.lenScale, factor);
  dst.diam.Interpolate(a.diam, b.diam, factor);
  dst.curl.Interpolate(a.curl, b.curl, factor);
  dst.gravity.Interpolate(a.gravity, b.gravity, factor);
  dst.crookedness.Interpolate(a.crookedness, b.crookedness, factor);
  HDTreePlacement::Blend(dst.children, a.children, b.children, factor);
}

void HDTreeLevel::ClampValues() {
  for (Range* range : {&len, &lenScale, &diam, &curl, &gravity, &crookedness})
    ClampTreeRange(*range);
  children.ClampValues();
}

}  // namespace caldrix
