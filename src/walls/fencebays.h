#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

// Fence geometry constants (inches).
inline constexpr float kFencePostWidth = 3.5f;
inline constexpr float kFencePostHalfWidth = 1.75f;
// Posts closer than this to the last one are left out: the fence cuts across the corner.
inline constexpr float kFenceSmallestPiece = 8.0f;
inline constexpr float kFenceSmallestGateSegment = 0.01f;
inline constexpr float kFenceSmallestPostSpacing = 12.0f;

// What one fence build knows besides the fence: the boards laid so far (front and back
// alternate by it), the fence's lowest outline height, whether its heights are absolute, and
// where the ground lies (the design's ground probe unless a test gives its own).
struct FenceBuildContext {
  int32_t boardCounter = 0;
  float baseHeight = 0.0f;
  bool absolute = false;
  std::function<float(float x, float z)> ground;

  // The ground height at (x, z), never below the base height; with absolute heights `y`.
  float HeightAt(float x, float y, float z) const;
};

// One stretch of fence between two posts; y of the ends is the ground (or the absolute
// height) there.
struct FenceBay {
  Point3 start;
  Point3 end;
  float stepHeight = 0.0f;  // the level of a stepped fence's bay
  bool gateOpening = false;
};

// An edge of a gate opening: on the segment that starts at outline point `segment`, at
// `fraction` (0 to 1) along it.
struct GateOpeningEdge {
  int32_t segment = 0;
  float fraction = 0.0f;
};

// A gate hung in the segment that starts at outline point `segment`: its centre at `dist`
// (0 to 1 along the segment) and its width.
struct FenceGateSpan {
  int32_t segment = 0;
  float dist = 0.0f;
  float width = 0.0f;
};

// By segment, then along it.
void SortGateOpenings(std::vector<GateOpeningEdge>& edges);

// Puts the edges of every gate's opening (its width and a post's) into `points` and gives
// each point a flag: 1 when the stretch from it to the next point is an opening. Gates on
// a segment shorter than 0.01 or on a point that is not there are left out.
void InsertGateOpenings(const std::vector<FenceGateSpan>& gates, std::vector<Point3>& points,
                        std::vector<uint8_t>& flags);

// The bays of the outline `points`: none longer than `postSpacing` (a gate opening is one bay
// whatever its length), corners closer than 8 to the last post skipped.
void SplitFenceBays(const FenceBuildContext& context, const std::vector<Point3>& points,
                    std::vector<FenceBay>& bays, float postSpacing, bool stepped, bool closed,
                    const std::vector<uint8_t>& flags);

// The level a stepped bay stands at: the highest ground under it, sampled every inch, and
// its end.
float GetBayStepHeight(const FenceBuildContext& context, const Point3& start, const Point3& end);

// Posts of the bays: one at every bay start and one at the end, but a closed fence whose
// last bay is no opening ends on its first post.
int32_t CountFencePosts(const std::vector<FenceBay>& bays, bool closed);

// The plan length of the bays that are not gate openings (the materials list's).
float MeasureFenceLength(const std::vector<FenceBay>& bays);

// How the boards of a bay are spread: how many, the gap between them and the position
// parameters (0 to 1 along the bay) of the first board and of each next one.
struct FenceBoardLayout {
  int32_t count = 0;
  float gap = 0.0f;
  float first = 0.0f;
  float step = 0.0f;
};
FenceBoardLayout LayFenceBoards(float bayLength, float boardWidth, float boardSpacing);

}  // namespace caldrix
