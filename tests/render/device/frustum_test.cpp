/*
 * Builds a view frustum from a view-projection matrix and its inverse, then checks the planes,
 * corners and bounds that come out, and the two box queries. The fixture makes a fresh perspective
 * frustum before each of its tests, while the orthographic test fills a matrix by hand and builds
 * its own. The inverse has to come from the same product that is passed beside it, or planes and
 * corners would describe different volumes.
 */
#include "render/device/frustum.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/matrix.h"

namespace caldrix {
namespace {

// A camera at the origin looking along +z (left-handed), 90 degrees, square, near 1, far 100.
class FrustumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Matrix view;
    view.SetLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    Matrix projection;
    projection.SetPerspective(1.5707963f, 1.0f, 1.0f, 100.0f);
    // Multiply and Invert work in place, so each result is built in a copy. The order is view
    // first, then projection.
    Matrix viewProjection = view;
    viewProjection.Multiply(projection);
    Matrix inverse = viewProjection;
    inverse.Invert();
    frustum.FromMatrices({0, 0, 0}, viewProjection, inverse);
  }
  Frustum frustum;
};

Box3 BoxOf(Point3 min, Point3 max) { return {min.x, min.y, min.z, max.x, max.y, max.z}; }

TEST_F(FrustumTest, PlanesFaceInwardWithUnitNormals) {
  for (const Plane& plane : frustum.planes) {
    EXPECT_NEAR(std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c), 1.0f, 1e-5f);
    EXPECT_GT(plane.Distance({0, 0, 50}), 0.0f);  // a point well inside
  }
  EXPECT_NEAR(frustum.planes[Frustum::kNear].Distance({0, 0, 1}), 0.0f, 1e-4f);
  EXPECT_NEAR(frustum.planes[Frustum::kFar].Distance({0, 0, 100}), 0.0f, 1e-3f);
  // The tolerance of zero asks for the exact absolute value of the plane's component, not one
  // computed afresh.
  EXPECT_NEAR(frustum.absoluteNormals[Frustum::kLeft].x, std::fabs(frustum.planes[0].a), 0.0f);
}

TEST_F(FrustumTest, CornersSpanTheViewingVolume) {
  // At 90 degrees the half width equals the depth: the near corners lie at +-1 and the far ones at
  // +-100, so the far corners set the x and y bounds.
  EXPECT_NEAR(frustum.bounds.minZ, 1.0f, 1e-3f);
  EXPECT_NEAR(frustum.bounds.maxZ, 100.0f, 1e-2f);
  EXPECT_NEAR(frustum.bounds.maxX, 100.0f, 1e-2f);
  EXPECT_NEAR(frustum.bounds.minY, -100.0f, 1e-2f);
}

TEST_F(FrustumTest, BoxTests) {
  struct Case {
    const char* name;
    Box3 box;
    bool intersects;
  };
  // At z 12 the volume reaches x -12, so a box that ends at x -20 is outside the left plane.
  // Touching the near plane counts as intersecting.
  const Case cases[] = {
      {"inside", BoxOf({-1, -1, 10}, {1, 1, 12}), true},
      {"straddles the near plane", BoxOf({-0.1f, -0.1f, 0.5f}, {0.1f, 0.1f, 1.5f}), true},
      {"wholly behind the eye", BoxOf({-1, -1, -10}, {1, 1, -2}), false},
      {"beyond the far plane", BoxOf({-1, -1, 101}, {1, 1, 120}), false},
      {"left of the volume", BoxOf({-40, -1, 10}, {-20, 1, 12}), false},
      {"point on the near plane", BoxOf({0, 0, 1}, {0, 0, 1}), true},
      {"empty", Box3(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.IntersectsBox(c.box), c.intersects) << c.name;
}

// Light volumes wholly beyond the near plane are drawn from outside; one the near plane cuts
// or touches may hold the camera.
TEST_F(FrustumTest, BoxBeyondNear) {
  struct Case {
    const char* name;
    Box3 box;
    bool beyond;
  };
  // Only the near plane matters here: the box off to the side fails IntersectsBox but is still
  // beyond. A point at exactly z 1 is not beyond, although IntersectsBox accepts it.
  const Case cases[] = {
      {"inside", BoxOf({-1, -1, 10}, {1, 1, 12}), true},
      {"around the eye", BoxOf({-1, -1, -1}, {1, 1, 1}), false},
      {"straddles the near plane", BoxOf({-0.1f, -0.1f, 0.5f}, {0.1f, 0.1f, 1.5f}), false},
      {"point on the near plane", BoxOf({0, 0, 1}, {0, 0, 1}), false},
      {"wholly behind the eye", BoxOf({-1, -1, -10}, {1, 1, -2}), false},
      {"off to the side, ahead", BoxOf({-40, -1, 10}, {-20, 1, 12}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.BoxBeyondNear(c.box), c.beyond) << c.name;
}

TEST(FrustumOrtho, CornersFormABoxAndNearFarFaceTheView) {
  // Orthographic: x and y scaled to +-10, depth 0..1 over z 0..50.
  Matrix projection;
  // With w staying 1, x 10 scales to clip 1 and z 50 to depth 1.
  projection.m[0][0] = 0.1f;
  projection.m[1][1] = 0.1f;
  projection.m[2][2] = 1.0f / 50.0f;
  Matrix inverse = projection;
  inverse.Invert();
  Frustum frustum;
  frustum.FromMatrices({0, 0, 0}, projection, inverse);
  EXPECT_NEAR(frustum.bounds.minX, -10.0f, 1e-4f);
  EXPECT_NEAR(frustum.bounds.maxX, 10.0f, 1e-4f);
  EXPECT_NEAR(frustum.bounds.minZ, 0.0f, 1e-4f);
  EXPECT_NEAR(frustum.bounds.maxZ, 50.0f, 1e-3f);
  for (const Point3& corner : frustum.corners) {
    EXPECT_NEAR(std::fabs(corner.x), 10.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(corner.y), 10.0f, 1e-4f);
  }
  const Plane& nearPlane = frustum.planes[Frustum::kNear];
  const Plane& farPlane = frustum.planes[Frustum::kFar];
  // The two normals oppose each other, so both planes face the space between z 0 and z 50.
  EXPECT_NEAR(nearPlane.c, 1.0f, 1e-6f);
  EXPECT_NEAR(farPlane.c, -1.0f, 1e-6f);
  EXPECT_NEAR(nearPlane.a, 0.0f, 1e-6f);
  EXPECT_NEAR(farPlane.b, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace caldrix
