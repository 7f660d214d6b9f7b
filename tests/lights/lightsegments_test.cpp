#include "lights/lightsegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace caldrix {
namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

std::vector<Point3> Line(size_t count, float step = 10.0f) {
  std::vector<Point3> points;
  for (size_t i = 0; i < count; ++i) points.push_back({static_cast<float>(i) * step, 50, 0});
  return points;
}

// Runs of at most 512 segments: two points make one segment of their distance; 1025 points
// two full groups; 1026 a third of one. Fewer than two points make nothing.
TEST(LightSegmentsTest, GroupsOfAtMost512) {
  struct Case {
    size_t points;
    std::vector<size_t> groups;
  };
  for (const Case& c : {Case{0, {}}, Case{1, {}}, Case{2, {1}}, Case{1025, {512, 512}},
                        Case{1026, {512, 512, 1}}}) {
    std::vector<LightSegmentGroup> groups(3);  // whatever was there goes
    const Box3 box = BuildLightSegments(groups, Line(c.points), {}, {}, 0, 48, 90 * kDegree);
    std::vector<size_t> sizes;
    for (const LightSegmentGroup& g : groups) sizes.push_back(g.segments.size());
    EXPECT_EQ(sizes, c.groups) << c.points;
    EXPECT_EQ(box.IsEmpty(), c.points < 2) << c.points;
  }
  std::vector<LightSegmentGroup> groups;
  BuildLightSegments(groups, {{0, 0, 0}, {30, 40, 0}}, {}, {1, 1}, 0, 48, 90 * kDegree);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_FLOAT_EQ(groups[0].segments[0].values[3], 50.0f);
  EXPECT_EQ(groups[0].segments[0].values[7], 1.0f);
  EXPECT_EQ(groups[0].Record().segments.size(), 1u);
}

// The reach is the end range, at least a foot beyond the start range; the box is the path's
// grown by it; the beam is full within a quarter of its angle and dark beyond half of it.
TEST(LightSegmentsTest, ReachBoxAndBeam) {
  struct Case {
    float start, end, reach;
  };
  for (const Case c : {Case{4, 10, 16}, Case{0, 48, 48}}) {
    std::vector<LightSegmentGroup> groups;
    const Box3 box = BuildLightSegments(groups, Line(11), {}, {}, c.start, c.end, 90 * kDegree);
    ASSERT_EQ(groups.size(), 1u);
    const float metres = c.reach * 0.0254f;
    EXPECT_FLOAT_EQ(groups[0].invReachSq, 1.0f / (metres * metres)) << c.end;
    EXPECT_FLOAT_EQ(groups[0].startMetres, c.start * 0.0254f);
    EXPECT_NEAR(box.minX, -c.reach, 0.01f);
    EXPECT_NEAR(box.maxX, 100 + c.reach, 0.01f);
    EXPECT_NEAR(box.maxY - box.minY, 2 * c.reach, 0.01f);
  }
  std::vector<LightSegmentGroup> groups;
  BuildLightSegments(groups, Line(3), {}, {}, 0, 48, 90 * kDegree);
  const LightSegmentGroup& g = groups[0];
  auto beam = [&](float degrees) {
    return std::clamp(std::cos(degrees * kDegree) * g.coneScale + g.coneBias, 0.0f, 1.0f);
  };
  EXPECT_NEAR(beam(22.5f), 1.0f, 1e-4f);
  EXPECT_NEAR(beam(45.0f), 0.0f, 1e-4f);
  BuildLightSegments(groups, Line(3), {}, {}, 0, 48, 360 * kDegree);
  EXPECT_EQ(groups[0].coneScale, 0.0f);
  EXPECT_EQ(groups[0].coneBias, 1.0f);
}

// Fans at every control point and, on an open path, at its end; a full-turn beam has no radii;
// the inner arc never has radii.
TEST(LightSegmentsTest, BeamOutlines) {
  std::vector<LightSegmentGroup> groups;
  BuildLightSegments(groups, Line(4), {}, {1, 0, 1, 1}, 0, 48, 90 * kDegree);
  auto lines = [&](float beam, float inner, bool closed) {
    std::vector<OutlineVertex> out;
    BuildBeamOutlines(out, beam, inner, 48, groups, closed);
    return out.size() / 2;
  };
  // 90 degrees: 19 arc points (18 lines) and 2 radii per fan; 2 control segments + the end.
  EXPECT_EQ(lines(90 * kDegree, 0, false), 3u * 20u);
  EXPECT_EQ(lines(90 * kDegree, 0, true), 2u * 20u);
  EXPECT_EQ(lines(90 * kDegree, 12, true), 2u * (20u + 18u));
  EXPECT_EQ(lines(360 * kDegree, 0, true), 2u * 72u);
  // The fan's arc lies at the outer range from its start, across the path.
  std::vector<OutlineVertex> out;
  BuildBeamOutlines(out, 90 * kDegree, 0, 48, groups, true);
  for (size_t i = 0; i < 36; ++i) {
    EXPECT_NEAR(std::hypot(out[i].x, out[i].y - 50, out[i].z), 48.0f, 0.01f) << i;
    EXPECT_NEAR(out[i].x, 0.0f, 0.01f) << i;
  }
}

}  // namespace
}  // namespace caldrix
