#include "foundation/geometry/meshpolygonclip.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace caldrix {
namespace {

MeshVertex V(float x, float y, float z, float u = 0, float v = 0) {
  return {{x, y, z}, {0, 1, 0}, u, v};
}

// A unit square in the ground plane with texture coordinates equal to x and z.
struct SquareFixture : testing::Test {
  std::vector<MeshVertex> square = {V(0, 0, 0, 0, 0), V(0, 0, 1, 0, 1), V(1, 0, 1, 1, 1),
                                    V(1, 0, 0, 1, 0)};
  std::vector<MeshVertex> out = std::vector<MeshVertex>(16);
};

TEST_F(SquareFixture, KeepsThePositiveSideAndInterpolatesEveryFloat) {
  const Float4 keepLeft{-1, 0, 0, 0.25f};  // x ≤ 0.25
  const int n = ClipMeshPolygonByPlane(square.data(), 4, out.data(), keepLeft);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(out[0], square[0]);
  EXPECT_EQ(out[1], square[1]);
  EXPECT_EQ(out[2].position, (Point3{0.25f, 0, 1}));
  EXPECT_EQ(out[2].u, 0.25f);
  EXPECT_EQ(out[2].v, 1.0f);
  EXPECT_EQ(out[3].position, (Point3{0.25f, 0, 0}));
  // A corner cut adds a vertex.
  const Float4 corner{-1, 0, -1, 1.5f};
  EXPECT_EQ(ClipMeshPolygonByPlane(square.data(), 4, out.data(), corner), 5);
}

TEST_F(SquareFixture, CrossingsOnASharedEdgeAreBitIdentical) {
  // The square's two triangles list their shared diagonal in opposite directions; both
  // interpolate from the kept vertex, so the cut leaves no crack between them.
  const Float4 plane{0.3f, 0, -0.7f, 0.123f};
  const MeshVertex first[] = {square[0], square[1], square[2]};
  const MeshVertex second[] = {square[2], square[3], square[0]};
  std::vector<MeshVertex> a(8);
  std::vector<MeshVertex> b(8);
  const int na = ClipMeshPolygonByPlane(first, 3, a.data(), plane);
  const int nb = ClipMeshPolygonByPlane(second, 3, b.data(), plane);
  int shared = 0;
  for (int i = 0; i < na; ++i) {
    for (int j = 0; j < nb; ++j) shared += a[i] == b[j] ? 1 : 0;
  }
  EXPECT_EQ(shared, 2);  // the kept corner and the crossing on the diagonal
}

TEST_F(SquareFixture, SeveralPlanesEndInTheDestination) {
  const Float4 planes[] = {{-1, 0, 0, 0.5f}, {0, 0, -1, 0.5f}, {1, 0, 0, 0}};
  std::vector<MeshVertex> source = square;
  const int n = ClipMeshPolygonByPlanes(source.data(), 4, out.data(), planes, 3);
  ASSERT_EQ(n, 4);
  for (int i = 0; i < n; ++i) {
    EXPECT_LE(out[i].position.x, 0.5f);
    EXPECT_LE(out[i].position.z, 0.5f);
  }
  // An even number of planes ends in the source array and is copied over.
  source = square;
  const int two = ClipMeshPolygonByPlanes(source.data(), 4, out.data(), planes, 2);
  ASSERT_EQ(two, 4);
  EXPECT_EQ(out[2].position, (Point3{0.5f, 0, 0.5f}));
  // No planes: a plain copy.
  source = square;
  EXPECT_EQ(ClipMeshPolygonByPlanes(source.data(), 4, out.data(), planes, 0), 4);
  EXPECT_EQ(out[2], square[2]);
}

TEST_F(SquareFixture, WhollyClippedReturnsZeroAtOnce) {
  const Float4 planes[] = {{0, 1, 0, -5}, {0, 0, 0, 0}};  // everything lies below y = 5
  std::vector<MeshVertex> source = square;
  EXPECT_EQ(ClipMeshPolygonByPlanes(source.data(), 4, out.data(), planes, 2), 0);
  const Float4 nan{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0};
  source = square;
  EXPECT_EQ(ClipMeshPolygonByPlanes(source.data(), 4, out.data(), &nan, 1), 0);
}

DMeshVertex D(double x, double z, double u) { return {{x, 0, z}, {0, 1, 0}, u, 2 * u}; }

// A triangle in the ground plane, its corners' u set to their x, clipped by x ≤ c.
TEST(ClipDPolygonByPlane, KeepsTheFrontSideAndInterpolatesEveryDouble) {
  const DMeshVertex triangle[] = {D(0, 0, 0), D(4, 0, 4), D(0, 4, 0)};
  struct Case {
    const char* name;
    double cut;  // keeps x ≤ cut
    std::vector<double> xs;
  };
  const Case cases[] = {
      {"one corner behind gives a quadrilateral", 3, {0, 3, 3, 0}},
      {"all in front", 5, {0, 4, 0}},
      {"all behind", -1, {}},
      {"a corner on the plane is kept", 4, {0, 4, 0}},
      // The first corner lies on the plane: kept, and its edge into the back side adds a
      // crossing on the same spot; the edge from behind back onto the plane adds nothing.
      {"two corners on the plane", 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DMeshVertex> out(6);
    const int n = ClipDPolygonByPlane(triangle, 3, out.data(), DPlane{-1, 0, 0, c.cut});
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) {
      xs.push_back(out[i].position.x);
      EXPECT_EQ(out[i].u, out[i].position.x);  // u follows x through every crossing
      EXPECT_EQ(out[i].v, 2 * out[i].u);
    }
    EXPECT_EQ(xs, c.xs);
  }
  std::vector<DMeshVertex> out(6);
  ASSERT_EQ(ClipDPolygonByPlane(triangle, 3, out.data(), DPlane{-1, 0, 0, 3}), 4);
  EXPECT_EQ(out[1].position, (DPoint3{3, 0, 0}));
  EXPECT_EQ(out[2].position, (DPoint3{3, 0, 1}));
}

}  // namespace
}  // namespace caldrix
