#include "photo/photogroundfill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/math/matrix.h"
#include "photo/photocamera.h"

namespace caldrix {
namespace {

constexpr float kFillFrameWidth = 800.0f / 3.0f;
constexpr float kFillFrameDepth = 200.0f;

PlanShapeGeometry FlatFill(const std::vector<Point3>& outline) {
  return BuildPlanShapeGeom(outline, Matrix::Identity, 0.0f);
}

// The true ground texture coordinates (yards) seen at a frame point.
bool TrueUv(const PhotoCamera& camera, float x, float z, float& u, float& v) {
  Point3 ground;
  if (!camera.GroundPoint(x, z, ground)) return false;
  u = ground.x / 36.0f;
  v = ground.z / 36.0f;
  return true;
}

// Across every piece of the fill the texture coordinates follow the ground the camera sees
// (a material recedes with the ground), not the flat frame: at each piece's middle the
// interpolated coordinates are those of the ground seen there, to within a few per cent of
// the piece's own reach on the ground.
TEST(PhotoGroundFill, TextureCoordinatesFollowTheGroundAcrossEveryPiece) {
  const PhotoCameraValues cameras[] = {{63, 0.4f, 55}, {250, -0.5f, 70}, {40, 0.8f, 45}};
  for (const PhotoCameraValues& values : cameras) {
    const PhotoCamera camera(values, kFillFrameWidth, kFillFrameDepth);
    const float top = std::min(camera.HorizonZ() - 4.0f, kFillFrameDepth);
    const PlanShapeGeometry flat = FlatFill({{20, 0, 0}, {240, 0, 0}, {200, 0, top}, {60, 0, top}});
    ASSERT_FALSE(flat.IsEmpty());
    const PlanShapeGeometry fill = ForeshortenedFill(flat, camera);
    ASSERT_FALSE(fill.IsEmpty());
    EXPECT_GT(fill.indices.size(), flat.indices.size()) << "the fill is cut into bands";
    for (const PlanShapeVertex& v : fill.vertices) {
      float u = 0, w = 0;
      ASSERT_TRUE(TrueUv(camera, v.x, v.z, u, w));
      EXPECT_NEAR(v.u, u, 1e-3f * (1.0f + std::fabs(u)));
      EXPECT_NEAR(v.v, w, 1e-3f * (1.0f + std::fabs(w)));
    }
    for (size_t t = 0; t + 2 < fill.indices.size(); t += 3) {
      const PlanShapeVertex& a = fill.vertices[fill.indices[t]];
      const PlanShapeVertex& b = fill.vertices[fill.indices[t + 1]];
      const PlanShapeVertex& c = fill.vertices[fill.indices[t + 2]];
      const float x = (a.x + b.x + c.x) / 3.0f, z = (a.z + b.z + c.z) / 3.0f;
      float u = 0, w = 0;
      ASSERT_TRUE(TrueUv(camera, x, z, u, w));
      const float reach =
          std::max({std::fabs(a.v - b.v), std::fabs(b.v - c.v), std::fabs(a.v - c.v),
                    std::fabs(a.u - b.u), std::fabs(b.u - c.u), std::fabs(a.u - c.u), 0.01f});
      EXPECT_NEAR((a.u + b.u + c.u) / 3.0f, u, 0.05f * reach) << "piece at " << x << ", " << z;
      EXPECT_NEAR((a.v + b.v + c.v) / 3.0f, w, 0.05f * reach) << "piece at " << x << ", " << z;
    }
  }
}

// A fill reaching above the horizon keeps its shape; its points there take the coordinates of
// the ground just below the horizon, every one finite.
TEST(PhotoGroundFill, APartAboveTheHorizonKeepsItsShapeWithFiniteCoordinates) {
  const PhotoCamera camera({63, 0.4f, 55}, kFillFrameWidth, kFillFrameDepth);
  const PlanShapeGeometry flat = FlatFill({{40, 0, 20}, {200, 0, 20}, {200, 0, 190}, {40, 0, 190}});
  const PlanShapeGeometry fill = ForeshortenedFill(flat, camera);
  ASSERT_FALSE(fill.IsEmpty());
  float top = 0.0f, area = 0.0f;
  for (const PlanShapeVertex& v : fill.vertices) {
    EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v));
    top = std::max(top, v.z);
  }
  for (size_t t = 0; t + 2 < fill.indices.size(); t += 3) {
    const PlanShapeVertex& a = fill.vertices[fill.indices[t]];
    const PlanShapeVertex& b = fill.vertices[fill.indices[t + 1]];
    const PlanShapeVertex& c = fill.vertices[fill.indices[t + 2]];
    area += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2.0f;
  }
  EXPECT_FLOAT_EQ(top, 190.0f);
  EXPECT_NEAR(area, 160.0f * 170.0f, 1.0f) << "the cut pieces cover the outline exactly";
  EXPECT_TRUE(ForeshortenedFill(PlanShapeGeometry{}, camera).IsEmpty());
}

}  // namespace
}  // namespace caldrix
