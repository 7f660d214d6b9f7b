#include "photo/photocamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/math/float4.h"

namespace caldrix {
namespace {

constexpr float kCameraFrameWidth = 800.0f / 3.0f;  // a 4:3 photograph's frame
constexpr float kCameraFrameDepth = 200.0f;

// Cameras a user may describe: an ordinary photograph, one from a window looking down with
// the horizon above the picture, one looking up at a low horizon, a narrow and a wide lens.
const PhotoCameraValues kPhotoCameras[] = {
    {63.0f, 0.4f, 55.0f}, {250.0f, -0.5f, 70.0f}, {40.0f, 0.8f, 45.0f},
    {63.0f, 0.3f, 12.0f}, {63.0f, 0.5f, 110.0f},
};

std::string CameraName(const PhotoCameraValues& v) {
  return "eye " + std::to_string(v.eyeHeight) + ", horizon " + std::to_string(v.horizon) + ", " +
         std::to_string(v.fieldOfView) + " degrees";
}

// A frame point below the horizon goes to a ground point, and that ground point shows at the
// same frame point again.
TEST(PhotoCameraGround, AGroundPointShowsWhereItWasSeen) {
  for (const PhotoCameraValues& values : kPhotoCameras) {
    const PhotoCamera camera(values, kCameraFrameWidth, kCameraFrameDepth);
    SCOPED_TRACE(CameraName(values));
    const float top = std::min(camera.HorizonZ() - 2.0f, kCameraFrameDepth);
    int seen = 0;
    for (float x : {0.0f, 40.0f, kCameraFrameWidth / 2.0f, 250.0f, kCameraFrameWidth}) {
      for (float z : {0.0f, 20.0f, 80.0f, top}) {
        if (z > top) continue;
        Point3 ground;
        if (!camera.GroundPoint(x, z, ground)) continue;  // only far beyond the garden
        ++seen;
        EXPECT_EQ(ground.y, 0.0f);
        Point3 frame;
        float depth = 0.0f;
        ASSERT_TRUE(camera.FramePoint(ground, frame, &depth)) << x << ", " << z;
        EXPECT_GT(depth, 0.0f);
        EXPECT_NEAR(frame.x, x, 1e-3f * (1.0f + depth / 1000.0f)) << x << ", " << z;
        EXPECT_NEAR(frame.z, z, 1e-3f * (1.0f + depth / 1000.0f)) << x << ", " << z;
      }
    }
    EXPECT_GE(seen, 12);
  }
}

// A level camera (horizon across the middle) sees the ground at the picture's foot at the
// distance the eye's height and the lens give, and farther up the picture farther away.
TEST(PhotoCameraGround, ALevelCameraSeesTheFootOfThePictureAtItsDistance) {
  const PhotoCamera camera({60.0f, 0.5f, 90.0f}, 200.0f, 100.0f);
  // 90 degrees across a frame 200 wide: the picture plane stands 100 in front of the eye; the
  // picture's foot is 50 below its middle, so the eye's 60 inches reach the ground 120 ahead.
  EXPECT_NEAR(camera.FocalLength(), 100.0f, 1e-3f);
  EXPECT_NEAR(camera.HorizonZ(), 50.0f, 1e-4f);
  Point3 foot;
  ASSERT_TRUE(camera.GroundPoint(100.0f, 0.0f, foot));
  EXPECT_NEAR(foot.x, 100.0f, 1e-3f);
  EXPECT_NEAR(foot.z, 120.0f, 1e-3f);
  Point3 corner;
  ASSERT_TRUE(camera.GroundPoint(200.0f, 0.0f, corner));
  EXPECT_NEAR(corner.x, 100.0f + 120.0f, 1e-3f);
  Point3 higher;
  ASSERT_TRUE(camera.GroundPoint(100.0f, 25.0f, higher));
  EXPECT_NEAR(higher.z, 240.0f, 1e-2f);
  // Something of the same size twice as far away shows half as large.
  EXPECT_NEAR(camera.FrameScaleAt(240.0f), camera.FrameScaleAt(120.0f) / 2.0f, 1e-6f);
}

// At and above the horizon there is no ground, and just below it only ground beyond the
// garden's reach (counted as on the horizon).
TEST(PhotoCameraGround, NoGroundAtOrAboveTheHorizon) {
  const PhotoCamera camera({63.0f, 0.4f, 55.0f}, kCameraFrameWidth, kCameraFrameDepth);
  Point3 ground;
  for (float dz : {0.0f, 0.5f, 30.0f})
    EXPECT_FALSE(camera.GroundPoint(100.0f, camera.HorizonZ() + dz, ground)) << dz;
  EXPECT_FALSE(camera.GroundPoint(100.0f, camera.HorizonZ() - 1e-4f, ground));
  EXPECT_TRUE(camera.GroundPoint(100.0f, camera.HorizonZ() - 5.0f, ground));
  EXPECT_FALSE(camera.GroundPoint(std::numeric_limits<float>::quiet_NaN(), 10.0f, ground));
  // Points behind the eye are not seen.
  Point3 frame;
  EXPECT_FALSE(camera.FramePoint(camera.Eye() - camera.Forward() * 10.0f, frame));
}

// The view and a projection of the whole frame show each world point where FramePoint puts
// it; a projection of part of the frame fills its target with that part.
TEST(PhotoCameraGround, ViewAndProjectionAgreeWithFramePoints) {
  for (const PhotoCameraValues& values : kPhotoCameras) {
    const PhotoCamera camera(values, kCameraFrameWidth, kCameraFrameDepth);
    SCOPED_TRACE(CameraName(values));
    const Matrix whole = MatrixProduct(
        camera.View(), camera.Projection(0, 0, kCameraFrameWidth, kCameraFrameDepth, 6, 48000));
    const Matrix part = MatrixProduct(camera.View(), camera.Projection(40, 30, 120, 90, 6, 48000));
    for (const Point3& p : {Point3{100, 0, 400}, Point3{180, 40, 900}, Point3{60, 90, 300}}) {
      Point3 frame;
      ASSERT_TRUE(camera.FramePoint(p, frame));
      Float4 clip{p.x, p.y, p.z, 1.0f};
      whole.TransformFloat4(clip);
      EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * kCameraFrameWidth, frame.x, 1e-2f);
      EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * kCameraFrameDepth, frame.z, 1e-2f);
      EXPECT_GT(clip.z / clip.w, 0.0f);
      EXPECT_LT(clip.z / clip.w, 1.0f);
      Float4 inPart{p.x, p.y, p.z, 1.0f};
      part.TransformFloat4(inPart);
      EXPECT_NEAR((inPart.x / inPart.w + 1.0f) * 0.5f * 80.0f + 40.0f, frame.x, 1e-2f);
      EXPECT_NEAR((inPart.y / inPart.w + 1.0f) * 0.5f * 60.0f + 30.0f, frame.z, 1e-2f);
    }
    // The upright photograph shows each of its points where the photograph has it.
    const Matrix backdrop = camera.BackdropMatrix(3000.0f);
    for (const Point3& f :
         {Point3{0, 0, 0}, Point3{kCameraFrameWidth, 0, kCameraFrameDepth}, Point3{70, 0, 150}}) {
      Point3 world;
      backdrop.TransformCoord(world, f);
      Point3 frame;
      float depth = 0.0f;
      ASSERT_TRUE(camera.FramePoint(world, frame, &depth));
      EXPECT_NEAR(depth, 3000.0f, 0.1f);
      EXPECT_NEAR(frame.x, f.x, 1e-2f);
      EXPECT_NEAR(frame.z, f.z, 1e-2f);
    }
  }
}

// The projected bounds of a box are clipped to the picture; a box behind the eye shows nothing.
TEST(PhotoCameraGround, AFrameBoxIsThePicturesPartOfTheProjection) {
  const PhotoCamera camera({63.0f, 0.4f, 55.0f}, kCameraFrameWidth, kCameraFrameDepth);
  Box3 box;
  box.AddPoint({120, 0, 500});
  box.AddPoint({150, 36, 530});
  const Box3 frame = camera.FrameBoxOf(box);
  ASSERT_FALSE(frame.IsEmpty());
  Point3 foot;
  ASSERT_TRUE(camera.FramePoint({135, 0, 500}, foot));
  EXPECT_LE(frame.minZ, foot.z);
  EXPECT_GT(frame.maxZ, foot.z);
  Box3 wide;
  wide.AddPoint({-5000, 0, 400});
  wide.AddPoint({5000, 36, 420});
  const Box3 clipped = camera.FrameBoxOf(wide);
  EXPECT_EQ(clipped.minX, 0.0f);
  EXPECT_EQ(clipped.maxX, kCameraFrameWidth);
  Box3 behind;
  behind.AddPoint({100, 0, -300});
  behind.AddPoint({140, 30, -200});
  EXPECT_TRUE(camera.FrameBoxOf(behind).IsEmpty());
}

// Values out of range are brought within it (no ground below a horizon at the picture's foot
// or lower), and whether any had to move is told.
TEST(PhotoCameraValuesTest, ValuesOutOfRangeAreClampedAndTold) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    PhotoCameraValues in;
    PhotoCameraValues out;
    bool clamped;
  } cases[] = {
      {{63, 0.4f, 55}, {63, 0.4f, 55}, false},
      {{63, 1.0f, 55}, {63, 0.95f, 55}, true},  // the horizon at the foot: no ground
      {{63, 1.7f, 55}, {63, 0.95f, 55}, true},
      {{63, -3.0f, 55}, {63, -1.0f, 55}, true},
      {{0, 0.4f, 55}, {12, 0.4f, 55}, true},
      {{-20, 0.4f, 55}, {12, 0.4f, 55}, true},
      {{1e6f, 0.4f, 55}, {4000, 0.4f, 55}, true},
      {{63, 0.4f, 180}, {63, 0.4f, 120}, true},
      {{63, 0.4f, 0}, {63, 0.4f, 10}, true},
      {{nan, nan, nan}, {63, 0.4f, 55}, true},
  };
  for (const auto& c : cases) {
    bool clamped = false;
    const PhotoCameraValues out = c.in.Clamped(&clamped);
    EXPECT_EQ(out, c.out) << CameraName(c.in);
    EXPECT_EQ(clamped, c.clamped) << CameraName(c.in);
  }
  // A camera made of such values uses them clamped: there is always ground at the foot.
  const PhotoCamera camera({63, 1.5f, 55}, kCameraFrameWidth, kCameraFrameDepth);
  Point3 ground;
  EXPECT_TRUE(camera.GroundPoint(kCameraFrameWidth / 2.0f, 0.0f, ground));
}

}  // namespace
}  // namespace caldrix
