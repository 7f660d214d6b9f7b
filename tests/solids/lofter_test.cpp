/*
 * Sweeps short profiles along pairs of rails and checks the triangles, normals, texture
 * coordinates and running lengths that come out. A ProfileSpan names the MeshBuilder that receives
 * the vertices and the rule for u, so the checks read the result from that builder once the sweep
 * returns. Straight rails give positions that can be worked out by hand; closed squares, a creased
 * profile and a rail that stands still cover the harder shapes. The lengths argument goes both
 * ways: u can start from it, and the distance covered is added to it.
 */
#include "solids/lofter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/meshbuilder.h"

namespace caldrix::test {
namespace {

// Texture units per unit of length: u or v advances by 1 over 36 units.
constexpr float kScale = 1.0f / 36.0f;

// The flat profile of a path surface 24 wide: x from -24 (rail B) to 0 (rail A), facing up.
std::vector<MeshVertex> FlatProfile() {
  // v is 24 / 36 = 0.667 at rail B and 0 at rail A, the opposite direction to the strip that
  // SweepFlatStrip makes.
  return {{{-24, 0, 0}, {0, 1, 0}, 0, 24 * kScale}, {{0, 0, 0}, {0, 1, 0}, 0, 0}};
}

// `last` is the index of the span's last profile point, not a count: 1 for the two points of
// FlatProfile, 3 for a four-point profile. The span holds a bare pointer, so the builder has to
// outlive the sweep.
ProfileSpan Span(MeshBuilder& builder, int32_t mode, int32_t last = 1) {
  ProfileSpan span;
  span.builder = &builder;
  span.last = last;
  span.uScale = kScale;
  span.uMode = mode;
  return span;
}

// Rail A along x from 0, rail B 48 beyond it in z.
void StraightRails(int points, std::vector<Point3>& a, std::vector<Point3>& b, float bY = 0) {
  a.clear();
  b.clear();
  for (int i = 0; i < points; ++i) {
    a.push_back({100.0f * i, 0, 0});
    b.push_back({100.0f * i, bY, 48});
  }
}

// On an empty list the start value 1e9 comes back, which fails the caller's comparison instead of
// passing as a real u.
float MinU(const MeshBuilder& b) {
  float u = 1e9f;
  for (const MeshVertex& v : b.ActiveList()) u = std::min(u, v.u);
  return u;
}
float MaxU(const MeshBuilder& b) {
  float u = -1e9f;
  for (const MeshVertex& v : b.ActiveList()) u = std::max(u, v.u);
  return u;
}

TEST(LofterTest, OneSegmentStretchesTheProfileOntoBothRails) {
  std::vector<Point3> a, b;
  StraightRails(2, a, b);
  MeshBuilder builder(true);
  // Different starts show that the three lengths are kept apart: 10, 20 and 30 each grow by the
  // 100 of the single segment.
  Point3 lengths{10, 20, 30};
  Lofter().SweepProfileAlongPath({Span(builder, ProfileSpan::kAlongA)}, FlatProfile(), a, b, {0, 0},
                                 false, 0.0f, &lengths);
  EXPECT_EQ(builder.indices.size(), 6u);
  EXPECT_EQ(lengths, (Point3{110, 120, 130}));
  // Profile x = -24 lies on rail B and x = 0 on rail A; u runs on from the given length.
  for (const MeshVertex& v : builder.weldList) {
    EXPECT_TRUE(v.position.z == 0.0f || std::fabs(v.position.z - 48.0f) < 1e-3f) << v.position.z;
    EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
  }
  // Under kAlongA the x length is the one that feeds u, so u runs from 10 / 36 to 110 / 36.
  EXPECT_FLOAT_EQ(MinU(builder), 10 * kScale);
  EXPECT_FLOAT_EQ(MaxU(builder), 110 * kScale);
}

TEST(LofterTest, TextureRulesAlongTheRails) {
  struct Case {
    int32_t mode;
    float minU, maxU;
  } cases[] = {
      {ProfileSpan::kAlongA, 0, 300 * kScale},
      {ProfileSpan::kAlongB, -300 * kScale, 0},
      {ProfileSpan::kAlongMean, 0, 300 * kScale},
      {7, 0, 0},
  };
  // Four rail points make three segments, hence 3 * 6 = 18 indices. Along rail B u counts
  // downwards, to -300 / 36 = -8.33. With mode 7 u stays at 0, yet the lengths still grow by 300.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<Point3> a, b;
    StraightRails(4, a, b);
    MeshBuilder builder(true);
    Point3 lengths;
    Lofter().SweepProfileAlongPath({Span(builder, c.mode)}, FlatProfile(), a, b, {0, 0, 0, 0},
                                   false, 0.0f, &lengths);
    EXPECT_EQ(builder.indices.size(), 18u);
    EXPECT_NEAR(MinU(builder), c.minU, 1e-5f);
    EXPECT_NEAR(MaxU(builder), c.maxU, 1e-5f);
    EXPECT_EQ(lengths, (Point3{300, 300, 300}));
  }
}

TEST(LofterTest, PlanarRuleTakesUAndVFromTheMatrix) {
  std::vector<Point3> a, b;
  StraightRails(3, a, b);
  MeshBuilder builder(true);
  ProfileSpan span = Span(builder, ProfileSpan::kPlanar);
  // Points multiply as row vectors, so m[3] is the offset row and m[3][1] adds 5 to v. The profile
  // lies at y 0, which makes v 5 throughout.
  span.uvMatrix.m[1][0] = 0;  // u = x, v = y + 5
  span.uvMatrix.m[3][1] = 5;
  Point3 lengths;
  Lofter().SweepProfileAlongPath({span}, FlatProfile(), a, b, {0, 0, 0}, false, 0.0f, &lengths);
  for (const MeshVertex& v : builder.weldList) {
    // The matrix result is used without uScale: the last ring, at x = 200, has u 200 and not 200 /
    // 36.
    EXPECT_FLOAT_EQ(v.u, v.position.x);
    EXPECT_FLOAT_EQ(v.v, v.position.y + 5);
  }
  EXPECT_FLOAT_EQ(lengths.x, 200.0f);
}

TEST(LofterTest, ClosedSquareGivesEachCornerSegmentItsOwnTextureAndShading) {
  // A 100 x 100 square with rail B 10 inside it, every vertex a corner.
  const std::vector<Point3> a = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  const std::vector<Point3> b = {{10, 0, 10}, {90, 0, 10}, {90, 0, 90}, {10, 0, 90}};
  // A wall standing on rail A.
  const std::vector<MeshVertex> wall = {{{0, 0, 0}, {0, 0, 1}, 0, 0},
                                        {{0, 20, 0}, {0, 0, 1}, 0, 1}};
  MeshBuilder builder(false);
  Point3 lengths;
  Lofter().SweepProfileAlongPath({Span(builder, ProfileSpan::kAlongA)}, wall, a, b, {1, 1, 1, 1},
                                 true, 10.0f, &lengths);
  // Closing the path adds a segment from point 3 back to point 0, so four points give four quads
  // and a length of 4 * 100.
  EXPECT_EQ(builder.indices.size(), 4u * 6u);
  EXPECT_FLOAT_EQ(lengths.x, 400.0f);
  // Ring 0 is used twice: at u 0 by the first segment and at the full length by the last.
  EXPECT_NEAR(MinU(builder), 0.0f, 1e-4f);
  EXPECT_NEAR(MaxU(builder), 400 * kScale, 1e-4f);
  // Corner normals face square to their own segment: horizontal, along an axis.
  for (const MeshVertex& v : builder.rawList) {
    // For a unit normal in the ground plane this sum is 1 only along an axis; a normal averaged
    // over the corner would give 0.707 + 0.707 = 1.414.
    EXPECT_NEAR(std::fabs(v.normal.x) + std::fabs(v.normal.z), 1.0f, 1e-4f);
    EXPECT_NEAR(v.normal.y, 0.0f, 1e-5f);
  }
}

TEST(LofterTest, RailsAtDifferentHeightsStretchToTheFullGapFromRailA) {
  std::vector<Point3> a, b;
  // Rail B is 48 away in z and 36 up, so the gap is sqrt(48 * 48 + 36 * 36) = 60. The profile is
  // stretched to that length but not tilted: it stays at y 0 and ends at z 60.
  StraightRails(2, a, b, 36.0f);
  MeshBuilder builder(true);
  Lofter().SweepProfileAlongPath({Span(builder, ProfileSpan::kAlongA)}, FlatProfile(), a, b, {0, 0},
                                 false, 0.0f, nullptr);
  for (const MeshVertex& v : builder.weldList) {
    EXPECT_FLOAT_EQ(v.position.y, 0.0f);
    EXPECT_TRUE(v.position.z == 0.0f || std::fabs(v.position.z - 60.0f) < 1e-3f) << v.position.z;
  }
}

TEST(LofterTest, CreasesAndTooShortInputAddNothing) {
  std::vector<Point3> a, b;
  StraightRails(2, a, b);
  MeshBuilder builder(true);
  // A repeated profile point (a crease) gives no quad of its own.
  const std::vector<MeshVertex> creased = {{{-24, 0, 0}, {0, 1, 0}, 0, 0},
                                           {{-12, 0, 0}, {0, 1, 0}, 0, 0},
                                           {{-12, 0.005f, 0}, {1, 0, 0}, 0, 0},
                                           {{0, 0, 0}, {0, 1, 0}, 0, 0}};
  Lofter().SweepProfileAlongPath({Span(builder, ProfileSpan::kAlongA, 3)}, creased, a, b, {0, 0},
                                 false, 0.0f, nullptr);
  // Four points have three intervals. The middle one is only 0.005 long and is dropped, which
  // leaves 2 quads * 6 = 12 indices.
  EXPECT_EQ(builder.indices.size(), 12u);
  builder.Clear();
  Point3 lengths{1, 2, 3};
  // One rail point gives no segment, and one profile point gives no width. Either way the lengths
  // must stay as they were, so that a running length carried across sweeps is not disturbed.
  Lofter().SweepProfileAlongPath({Span(builder, ProfileSpan::kAlongA)}, FlatProfile(), {a[0]},
                                 {b[0]}, {0}, false, 0.0f, &lengths);
  Lofter().SweepProfileAlongPath({Span(builder, ProfileSpan::kAlongA, 0)}, {FlatProfile()[0]}, a, b,
                                 {0, 0}, false, 0.0f, &lengths);
  EXPECT_TRUE(builder.indices.empty());
  EXPECT_EQ(lengths, (Point3{1, 2, 3}));
}

TEST(LofterTest, FlatStripFacesUpWithVAcrossFromRailB) {
  std::vector<Point3> straightA, straightB;
  StraightRails(4, straightA, straightB);
  const std::vector<Point3> squareA = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  const std::vector<Point3> squareB = {{10, 0, 10}, {90, 0, 10}, {90, 0, 90}, {10, 0, 90}};
  struct Case {
    const char* name;
    const std::vector<Point3>& a;
    const std::vector<Point3>& b;
    std::vector<uint8_t> flags;
    bool closed;
    float width;
    int32_t mode;
  } cases[] = {
      {"open straight", straightA, straightB, {0, 0, 0, 0}, false, 48, ProfileSpan::kAlongA},
      {"closed square", squareA, squareB, {1, 1, 1, 1}, true, 10, ProfileSpan::kAlongMean},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder strip(true);
    SweepFlatStrip(strip, c.a, c.b, c.flags, c.closed, c.width, kScale, c.mode);
    // An empty strip would get through the loop below without a single check.
    ASSERT_FALSE(strip.indices.empty());
    for (const MeshVertex& v : strip.ActiveList()) {
      EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
      // v takes just the two edge values: 0 and 48 / 36 = 1.333 for the straight strip, 0 and 10 /
      // 36 = 0.278 for the square.
      EXPECT_TRUE(std::fabs(v.v) < 1e-6f || std::fabs(v.v - c.width * kScale) < 1e-6f) << v.v;
    }
    // The same as the two-point profile swept by hand.
    const std::vector<MeshVertex> profile = {{{-c.width, 0, 0}, {0, 1, 0}, 0, 0},
                                             {{0, 0, 0}, {0, 1, 0}, 0, c.width * kScale}};
    MeshBuilder byHand(true);
    Lofter().SweepProfileAlongPath({Span(byHand, c.mode)}, profile, c.a, c.b, c.flags, c.closed,
                                   0.0f, nullptr);
    // Both lists are compared element by element, so the vertex order and the winding have to
    // agree as well as the shape.
    EXPECT_EQ(strip.indices, byHand.indices);
    EXPECT_EQ(strip.ActiveList(), byHand.ActiveList());
  }
}

TEST(LofterTest, FoldedVerticesShareOneNormal) {
  // Rail A stands still while rail B swings round it: the profile point on rail A stays put
  // as its normal turns, so the quads fold there and the fold gets one averaged normal.
  const std::vector<Point3> a = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  const std::vector<Point3> b = {{0, 0, 48}, {34, 0, 34}, {48, 0, 0}};
  const std::vector<MeshVertex> profile = {{{-24, 0, 0}, {0, 1, 0}, 0, 0},
                                           {{0, 0, 0}, {1, 0, 0}, 0, 0}};
  MeshBuilder builder(true);
  // Rail A has no length here, so u is taken along rail B.
  Lofter().SweepProfileAlongPath({Span(builder, ProfileSpan::kAlongB)}, profile, a, b, {0, 0, 0},
                                 false, 0.0f, nullptr);
  ASSERT_FALSE(builder.weldList.empty());
  // Averaging the fold leaves the vertices unshared, one per index, although the builder was asked
  // to weld.
  EXPECT_FALSE(builder.welded);
  EXPECT_EQ(builder.weldList.size(), builder.indices.size());
  // Stays null if no vertex lies on rail A, so the assertion after the loop catches a comparison
  // that never ran.
  const MeshVertex* first = nullptr;
  for (const MeshVertex& v : builder.weldList) {
    if (!Point3::IsNear(v.position, {0, 0, 0}, 1e-5f)) continue;
    if (!first) first = &v;
    EXPECT_TRUE(Point3::IsNear(v.normal, first->normal, 1e-5f));
  }
  ASSERT_NE(first, nullptr);
}

}  // namespace
}  // namespace caldrix::test
