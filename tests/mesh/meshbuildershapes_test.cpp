/*
 * Builds extrusions, lathes and lofts from small outlines and checks their triangle counts,
 * facings, shading normals, texture coordinates and positions. The builders here do not weld, so
 * rawList keeps the quads in the order they were added. Several tests depend on that and step
 * through it by 4 vertices for a quad, or by 8 where a front quad is followed by its back. A
 * change in the order in which faces are added therefore breaks them even if the shape stays the
 * same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshtesting.h"

namespace caldrix {
namespace {

using test::FaceNormal;
using test::Length3;
using test::SolidTriangles;
using test::Triangle;

// One texture repeat for every 36 units, so a side of kSquare is exactly one repeat.
constexpr float kScale = 1.0f / 36;

const std::vector<Point3> kSquare = {{0, 0, 0}, {36, 0, 0}, {36, 0, 36}, {0, 0, 36}};

// The comparison is strict and false for NaN, so a position or normal that is not a number does
// not count as near.
bool Near(const Point3& a, const Point3& b, float tolerance = 1e-4f) {
  return Length3(a - b) < tolerance;
}

// --- Extrusion -------------------------------------------------------------------------------

TEST(MeshShapesTest, ExtrusionWallsAndCaps) {
  // A non-zero entry removes the wall that starts at that point, here the one from (36, 0, 0) to
  // (36, 0, 36).
  const uint8_t secondEdgeOff[4] = {0, 1, 0, 0};
  struct Case {
    const char* name;
    bool closed, caps;
    float taper;
    const uint8_t* flags;
    // Four walls of two triangles make 8, and each cap of the square adds 2. Without caps the
    // inside can be seen, so the walls are doubled: 16 when closed and 12 for the three walls of
    // an open outline. At taper 1 each wall keeps one triangle and the top cap vanishes, leaving 4
    // + 2.
    int triangles;  // after dropping those without area
    int up, down;   // triangles facing straight up and down
  } cases[] = {
      {"closed with caps: single-sided walls", true, true, 0, nullptr, 8 + 2 + 2, 2, 2},
      {"open: three double-sided walls", false, false, 0, nullptr, 12, 0, 0},
      {"closed without caps: double-sided", true, false, 0, nullptr, 16, 0, 0},
      {"caps asked on an open outline", false, true, 0, nullptr, 12, 0, 0},
      {"taper 1: the top is a point", true, true, 1, nullptr, 4 + 2, 0, 2},
      {"edge flag: no wall there", true, true, 0, secondEdgeOff, 6 + 2 + 2, 2, 2},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddExtrusion(kSquare, c.closed, 20, c.taper, c.caps, kScale, 0, c.flags);
    const std::vector<Triangle> triangles = SolidTriangles(builder);
    EXPECT_EQ(triangles.size(), static_cast<size_t>(c.triangles)) << c.name;
    int up = 0, down = 0;
    for (const Triangle& t : triangles) {
      up += Near(t[0].normal, {0, 1, 0});
      down += Near(t[0].normal, {0, -1, 0});
    }
    EXPECT_EQ(up, c.up) << c.name;
    EXPECT_EQ(down, c.down) << c.name;
  }
}

TEST(MeshShapesTest, ExtrusionTextureRunsAlongTheWalls) {
  const uint8_t secondEdgeOff[4] = {0, 1, 0, 0};
  MeshBuilder builder(false);
  builder.AddExtrusion(kSquare, true, 18, 0, false, kScale, 0, secondEdgeOff);
  // Each wall adds its front quad and its back quad; the flagged edge adds neither and does
  // not advance u.
  ASSERT_EQ(builder.rawList.size(), 3u * 8);
  // u falls by one repeat for each wall of 36. The second entry belongs to the square's third
  // edge, which goes on from -1 because the missing wall took up no texture.
  const float expectedU[3][2] = {{0, -1}, {-1, -2}, {-2, -3}};
  for (int wall = 0; wall < 3; ++wall) {
    const MeshVertex* q = &builder.rawList[8 * wall];  // a, b, b', a'
    EXPECT_NEAR(q[0].u, expectedU[wall][0], 1e-5f) << wall;
    EXPECT_NEAR(q[1].u, expectedU[wall][1], 1e-5f) << wall;
    EXPECT_EQ(q[0].v, 0.0f);
    // The height of 18 is half a repeat.
    EXPECT_NEAR(q[2].v, 0.5f, 1e-6f);
    EXPECT_EQ(q[2].u, q[1].u);
  }
}

TEST(MeshShapesTest, ExtrusionSmoothsOnlyShallowCorners) {
  struct Case {
    float turnDegrees;
    bool shared;
  } cases[] = {{30, true}, {90, false}};
  for (const Case& c : cases) {
    const float turn = c.turnDegrees * kPiF / 180;
    // Two segments of 40 with the given turn between them. The smoothing limit passed below is 49
    // degrees, so the cases fall on either side of it.
    const std::vector<Point3> outline = {
        {0, 0, 0}, {40, 0, 0}, {40 + 40 * std::cos(turn), 0, 40 * std::sin(turn)}};
    MeshBuilder builder(false);
    builder.AddExtrusion(outline, false, 20, 0, false, kScale, 49 * kPiF / 180, nullptr);
    // Front quads: wall 0 at 0..3, its back at 4..7, wall 1 at 8..11.
    const Point3 end0 = builder.rawList[1].normal;    // b of wall 0
    const Point3 start1 = builder.rawList[8].normal;  // a of wall 1
    EXPECT_EQ(Near(end0, start1), c.shared) << c.turnDegrees;
    // An averaged normal has to be normalized again: the mean of two unit normals 30 degrees apart
    // is only about 0.97 long.
    EXPECT_NEAR(Length3(end0), 1.0f, 1e-5f);
  }
}

TEST(MeshShapesTest, ExtrusionTaperMovesTheTopAboutTheCentre) {
  struct Case {
    // The top ring is scaled by 1 - taper about the square's centre at 18. With 0.5 the half width
    // of 18 becomes 9, giving 9 to 27, and with -0.5 it becomes 27, giving -9 to 45.
    float taper;
    float topMin, topMax;  // x range of the top ring
  } cases[] = {{0, 0, 36}, {0.5f, 9, 27}, {-0.5f, -9, 45}};
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddExtrusion(kSquare, true, 10, c.taper, true, kScale, 0, nullptr);
    Box3 top;
    for (const MeshVertex& v : builder.rawList) {
      // The extrusion is 10 high, so this picks the vertices of the top ring.
      if (v.position.y > 5) top.AddPoint(v.position);
    }
    EXPECT_NEAR(top.minX, c.topMin, 1e-4f) << c.taper;
    EXPECT_NEAR(top.maxX, c.topMax, 1e-4f) << c.taper;
  }
}

TEST(MeshShapesTest, ExtrusionWithoutHeightAddsNothing) {
  for (float height : {0.0f, -5.0f, NAN}) {
    MeshBuilder builder(false);
    builder.AddExtrusion(kSquare, true, height, 0, true, kScale, 0, nullptr);
    EXPECT_TRUE(builder.indices.empty()) << height;
  }
}

// --- Lathe -----------------------------------------------------------------------------------

// A straight curve 10 beyond the axis, parallel to it: turned, it makes a tube of radius 10
// around the line x = 0, y = 0 (the curve's own x minus the axis offset).
const std::vector<Point3> kLine = {{10, 0, 0}, {10, 0, 50}};

TEST(MeshShapesTest, LatheTurnsCurvesAboutTheAxis) {
  MeshBuilder builder(false);
  std::vector<Point3> axis;
  builder.AddLathe(kLine, {kLine}, false, 12, 2 * kPiF, 10, 0, false, kScale, true, &axis);
  ASSERT_FALSE(builder.rawList.empty());
  for (const MeshVertex& v : builder.rawList) {
    // The axis runs along z, so a point's distance from it depends on x and y alone.
    EXPECT_NEAR(std::hypot(v.position.x, v.position.y), 10.0f, 1e-4f);
  }
  // The axis comes back as two end points. The line runs from z = 0 to 50, and 18 more at each end
  // gives -18 and 68.
  ASSERT_EQ(axis.size(), 2u);
  EXPECT_TRUE(Near(axis[0], {0, 0, -18})) << "18 beyond the outline";
  EXPECT_TRUE(Near(axis[1], {0, 0, 68}));
}

TEST(MeshShapesTest, LatheRingsAndCaps) {
  const std::vector<Point3> square = {{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}};
  struct Case {
    const char* name;
    std::vector<Point3> curve;
    bool closed;
    int sides;
    float sweep;
    bool caps;
    // Sides times curve segments times two. The square has four segments when closed, so six sides
    // give 6 x 4 x 2 = 48. A part turn is still divided into the full number of sides.
    int walls;  // wall triangles (front faces; back faces double them when uncapped)
    bool backFaces;
    bool capFaces;
  } cases[] = {
      {"two sides make three", kLine, false, 2, 2 * kPiF, false, 3 * 2, true, false},
      {"open curve, full turn, caps", kLine, false, 6, 2 * kPiF, true, 6 * 2, false, true},
      {"closed curve, full turn: no caps", square, true, 6, 2 * kPiF, true, 6 * 4 * 2, false,
       false},
      {"closed curve, part turn: end faces", square, true, 6, kPiF / 2, true, 6 * 4 * 2, false,
       true},
      {"open curve, part turn: no caps", kLine, false, 6, kPiF, true, 6 * 2, true, false},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    // The axis offset of 10 keeps the curves clear of the axis, so no wall triangle shrinks to
    // nothing and drops out of the count.
    builder.AddLathe(c.curve, {c.curve}, c.closed, c.sides, c.sweep, 10, 0, c.caps, kScale, false,
                     nullptr);
    const size_t walls = static_cast<size_t>(c.walls) * (c.backFaces ? 2 : 1);
    const size_t all = SolidTriangles(builder).size();
    // Caps are recognised by there being more triangles than the walls account for, and their
    // exact number is left open.
    EXPECT_EQ(c.capFaces, all > walls) << c.name;
    if (!c.capFaces) {
      EXPECT_EQ(all, walls) << c.name;
    }
  }
}

// The positions are compared for exact equality. In floats the sine of a full turn is not quite
// zero, so a last ring that is merely close to the first would leave a hairline gap.
TEST(MeshShapesTest, LatheFullTurnClosesExactly) {
  MeshBuilder builder(false);
  builder.AddLathe(kLine, {kLine}, false, 7, 2 * kPiF, 10, 0.3f, false, kScale, true, nullptr);
  // The first quad holds ring 0 (A, D), the last quad of the turn ring 7 (B, C).
  const std::vector<MeshVertex>& v = builder.rawList;
  // The seventh step starts at vertex 48, so its B and C, at 49 and 50, must coincide with A and D
  // of the first quad, at 0 and 3.
  const size_t lastFront = (7 - 1) * 8;  // front and back quad per ring step
  EXPECT_EQ(v[0].position, v[lastFront + 1].position);
  EXPECT_EQ(v[3].position, v[lastFront + 2].position);
}

TEST(MeshShapesTest, LatheEndFacesAreMappedInPlan) {
  const std::vector<Point3> square = {{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}};
  MeshBuilder builder(false);
  builder.AddLathe(square, {square}, true, 4, kPiF / 2, 5, 0, true, kScale, false, nullptr);
  // The lathe is built about its pivot (5, 0, 5), so the start face lies in the ground plane
  // at the outline's own plan coordinates less the pivot, which are what its texture shows.
  int startCorners = 0;
  for (const MeshVertex& v : builder.rawList) {
    // Keeps corners whose normal is vertical, either way up, so the test does not settle which way
    // the start face looks.
    if (!Near(v.normal, {0, -1, 0}) && !Near(v.normal, {0, 1, 0})) continue;
    // The quarter turn stands the other end face upright, and this drops whatever else lies off
    // the ground plane.
    if (std::fabs(v.position.y) > 1e-4f) continue;
    ++startCorners;
    EXPECT_GE(v.position.x, 5 - 1e-4f);
    // The outline corner at x = 20 lies at 15 from the pivot and so gets u = 15 / 36, about 0.417.
    EXPECT_NEAR(v.u, v.position.x * kScale, 1e-5f);
    EXPECT_NEAR(v.v, v.position.z * kScale, 1e-5f);
  }
  // Without this the test would pass if no corner had got through the filters above.
  EXPECT_GT(startCorners, 0);
}

// --- Loft ------------------------------------------------------------------------------------

const std::vector<Point3> kProfile = {{4, 0, 0}, {0, -4, 0}, {-4, 0, 0}, {0, 4, 0}};
// Two segments of 40 meeting at a right angle. Closing the path adds a third segment back to the
// start.
const std::vector<Point3> kPath = {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}};

TEST(MeshShapesTest, LoftBandsAndCaps) {
  struct Case {
    const char* name;
    std::vector<Point3> path;
    bool profileClosed, pathClosed, caps, doubleSided;
    // Segments times profile edges times two: a closed profile on the open path gives 2 x 4 x 2 =
    // 16 and two caps of 2. An open profile has three edges and no area to cap. Points 0.005 apart
    // merge into one, which leaves no segment to build.
    int triangles;
  } cases[] = {
      {"closed profile, caps", kPath, true, false, true, false, 2 * 4 * 2 + 2 + 2},
      {"open profile: no caps", kPath, false, false, true, false, 2 * 3 * 2},
      {"double-sided", kPath, false, false, false, true, 2 * 3 * 2 * 2},
      {"closed path: no caps",
       {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}},
       true,
       true,
       true,
       false,
       3 * 4 * 2},
      {"short segment after cleaning", {{0, 0, 0}, {0.005f, 0, 0}}, true, false, true, false, 0},
      {"one point", {{0, 0, 0}}, true, false, true, false, 0},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddLoft({kProfile}, kProfile, {}, c.profileClosed, c.path, {}, c.pathClosed, {}, c.caps,
                    kScale, c.doubleSided);
    EXPECT_EQ(SolidTriangles(builder).size(), static_cast<size_t>(c.triangles)) << c.name;
  }
}

TEST(MeshShapesTest, LoftSharpPointsShadeFlat) {
  // One flag for each of the four profile points. The same list is passed for the path, which has
  // only three points.
  const std::vector<uint8_t> all(4, 1);
  struct Case {
    const char* name;
    bool profileSharp, pathSharp;
  } cases[] = {{"across the profile", true, false}, {"along the path", false, true}};
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddLoft({}, kProfile, c.profileSharp ? all : std::vector<uint8_t>{}, true, kPath,
                    c.pathSharp ? all : std::vector<uint8_t>{}, false, {}, false, kScale, false);
    const std::vector<MeshVertex>& v = builder.rawList;
    ASSERT_EQ(v.size() % 4, 0u);
    for (size_t q = 0; q < v.size(); q += 4) {  // A, B, C, D
      if (c.profileSharp) {
        // A to D runs across the profile and A to B along the path. With sharp profile points the
        // normal must not change from A to D, though it may still change along the path.
        EXPECT_TRUE(Near(v[q].normal, v[q + 3].normal)) << c.name << " quad " << q / 4;
        EXPECT_TRUE(Near(v[q + 1].normal, v[q + 2].normal)) << c.name << " quad " << q / 4;
      } else {
        EXPECT_TRUE(Near(v[q].normal, v[q + 1].normal)) << c.name << " quad " << q / 4;
        EXPECT_TRUE(Near(v[q + 3].normal, v[q + 2].normal)) << c.name << " quad " << q / 4;
        // The normal is also square to the quad's own path edge, so it has not been bent towards
        // the next segment at the corner.
        EXPECT_NEAR(Dot(v[q].normal, v[q + 1].position - v[q].position), 0.0f, 1e-3f);
      }
    }
  }
}

TEST(MeshShapesTest, LoftTextureFollowsProfileAndPath) {
  MeshBuilder builder(false);
  builder.AddLoft({}, kProfile, {}, true, {{0, 0, 0}, {72, 0, 0}}, {}, false, {2, 2}, false, kScale,
                  false);
  const std::vector<MeshVertex>& v = builder.rawList;
  // One path segment with four profile edges gives four quads of four vertices.
  ASSERT_EQ(v.size(), 16u);
  // An edge from (4, 0) to (0, -4) is about 5.66 long, or 0.157 repeats. The profile is drawn at
  // twice its size here, yet u still follows the unscaled edge.
  const float side = std::sqrt(32.0f) * kScale;  // one profile edge in repeats
  for (int q = 0; q < 4; ++q) {
    EXPECT_NEAR(v[4 * q].u, q * side, 1e-5f);            // A
    EXPECT_NEAR(v[4 * q + 3].u, (q + 1) * side, 1e-5f);  // D
    EXPECT_NEAR(v[4 * q].v, 0.0f, 1e-5f);
    EXPECT_NEAR(v[4 * q + 1].v, 2.0f, 1e-5f);  // 72 along the path
    // The path scale of 2 doubles the profile.
    EXPECT_NEAR(std::hypot(v[4 * q].position.y, v[4 * q].position.z), 8.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace caldrix
