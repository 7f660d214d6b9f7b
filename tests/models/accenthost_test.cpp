/*
 * Checks that accent triangles are cut to a host surface seen from above and take its height. A
 * host collects only upward-facing triangles from vertex and index arrays, then ClipToHostSurface
 * writes the pieces into a MeshBuilder whose indices and vertices are examined.
 */
#include "models/accenthost.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/meshbuilder.h"

namespace caldrix::test {
namespace {

// Texture coordinates copy x and z, so a clipped vertex shows whether its u still matches its
// place.
MeshVertex At(float x, float y, float z) {
  MeshVertex v;
  v.position = {x, y, z};
  v.normal = {0, 1, 0};
  v.u = x;
  v.v = z;
  return v;
}

// A roof-like host: two triangles meeting along x = 50, flat at y = 10 on the left and
// rising by 0.5 per unit on the right.
HostSurface TwoSlopes() {
  const std::vector<MeshVertex> vertices = {At(0, 10, 0), At(50, 10, 0), At(0, 10, 100),
                                            At(50, 10, 0), At(100, 35, 0), At(50, 10, 100)};
  // Both triangles are wound to face up, as the host would otherwise leave them out.
  const std::vector<int32_t> indices = {0, 2, 1, 3, 5, 4};
  HostSurface surface;
  surface.AddTriangles(vertices.data(), indices.data(), static_cast<int>(indices.size()));
  return surface;
}

TEST(HostSurfaceTest, VerticalAndDownwardTrianglesAreLeftOut) {
  const std::vector<MeshVertex> vertices = {At(0, 0, 0), At(10, 0, 0), At(0, 10, 0),
                                            At(0, 0, 0), At(10, 0, 0), At(0, 0, 10)};
  HostSurface surface;
  const std::vector<int32_t> wall = {0, 1, 2};
  surface.AddTriangles(vertices.data(), wall.data(), 3);
  EXPECT_TRUE(surface.IsEmpty());
  const std::vector<int32_t> down = {3, 4, 5};  // (1,0,0) x (0,0,1) points down
  const std::vector<int32_t> up = {3, 5, 4};
  surface.AddTriangles(vertices.data(), down.data(), 3);
  EXPECT_TRUE(surface.IsEmpty());
  surface.AddTriangles(vertices.data(), up.data(), 3);
  EXPECT_EQ(surface.triangles.size(), 1u);
}

TEST(HostSurfaceTest, ATriangleOverTwoSlopesLiesOnEachAndEndsAtTheEdge) {
  const HostSurface surface = TwoSlopes();
  ASSERT_EQ(surface.triangles.size(), 2u);
  // Reaches past the host on the far right (x up to 120) and straddles x = 50.
  const std::vector<MeshVertex> accent = {At(20, 0, 10), At(20, 0, 60), At(120, 0, 10)};
  MeshBuilder target(false);
  ClipToHostSurface(target, accent, {0, 1, 2}, surface);
  // Six indices are two triangles, the least that can cover both slopes.
  ASSERT_GE(target.indices.size(), 6u);
  bool left = false;
  bool right = false;
  for (const MeshVertex& v : target.ActiveList()) {
    // The accent was given at y = 0, so the height must come from the host: x = 80 expects 10 + 30
    // * 0.5 = 25.
    const float expected = v.position.x <= 50.0f ? 10.0f : 10.0f + (v.position.x - 50.0f) * 0.5f;
    EXPECT_NEAR(v.position.y, expected, 1e-3f);
    EXPECT_LE(v.position.x, 100.0f + 1e-3f);
    EXPECT_NEAR(v.u, v.position.x, 1e-3f);  // the accent's texture coordinates stay
    left |= v.position.x < 49.0f;
    right |= v.position.x > 51.0f;
  }
  // Without this, output lying on one slope alone would satisfy the loop.
  EXPECT_TRUE(left && right);
}

TEST(HostSurfaceTest, AnAccentBesideTheHostGivesNothing) {
  const HostSurface surface = TwoSlopes();
  // The accent starts at x = 200, while the host ends at x = 100.
  const std::vector<MeshVertex> accent = {At(200, 0, 10), At(200, 0, 60), At(260, 0, 10)};
  MeshBuilder target(false);
  ClipToHostSurface(target, accent, {0, 1, 2}, surface);
  EXPECT_TRUE(target.indices.empty());
}

}  // namespace
}  // namespace caldrix::test
