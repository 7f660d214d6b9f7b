#include "output/logostamp.h"

#include <gtest/gtest.h>

#include "render/device/renderpass.h"

namespace caldrix {
namespace {

constexpr float kFrameWidth = 1920.0f;
constexpr float kFrameHeight = 1080.0f;

// A point of the ground-plane logo as a pixel of a 1920 x 1080 frame (y down).
Point2 PixelOf(const LogoCamera& camera, float x, float z) {
  Point3 out;
  MatrixProduct(camera.view, camera.projection).TransformCoord(out, {x, 0.0f, z});
  return {(out.x + 1.0f) * 0.5f * kFrameWidth, (1.0f - out.y) * 0.5f * kFrameHeight};
}

// A logo twice as wide as deep at 30 % of the frame height: 324 x 162 pixels, 10.8 pixels
// (1 %) from the edges of its position, centred along an edge.
TEST(LogoStampTest, EightPositionsInAFullHdFrame) {
  const struct {
    int position;
    float centreX, centreY;
  } cases[] = {
      {0, 960.0f, 91.8f},
      {1, 960.0f, 988.2f},
      {2, 172.8f, 540.0f},
      {3, 1747.2f, 540.0f},
      {4, 172.8f, 91.8f},
      {5, 1747.2f, 91.8f},
      {6, 172.8f, 988.2f},
      {7, 1747.2f, 988.2f},
      // Outside the table: the default bottom right.
      {9, 1747.2f, 988.2f},
      {-1, 1747.2f, 988.2f},
  };
  for (const auto& c : cases) {
    const LogoCamera camera =
        PlaceLogo(100.0f, 50.0f, 30, c.position, kFrameWidth / kFrameHeight, -57600.0f, 57600.0f);
    const Point2 centre = PixelOf(camera, 0.0f, 0.0f);
    EXPECT_NEAR(centre.x, c.centreX, 0.05f) << c.position;
    EXPECT_NEAR(centre.y, c.centreY, 0.05f) << c.position;
    // The logo keeps its shape: the ground's far edge is the picture's top.
    const Point2 topRight = PixelOf(camera, 50.0f, 25.0f);
    EXPECT_NEAR(topRight.x - centre.x, 162.0f, 0.05f) << c.position;
    EXPECT_NEAR(centre.y - topRight.y, 81.0f, 0.05f) << c.position;
  }
}

// At 100 % a corner logo touches the two 1 % margins; at 10 % it is small in the same corner.
TEST(LogoStampTest, SizeKeepsTheMargins) {
  for (int size : {100, 10}) {
    const LogoCamera camera =
        PlaceLogo(100.0f, 50.0f, size, 7, kFrameWidth / kFrameHeight, -57600.0f, 57600.0f);
    const Point2 corner = PixelOf(camera, 50.0f, -25.0f);
    EXPECT_NEAR(corner.x, kFrameWidth - 10.8f, 0.05f) << size;
    EXPECT_NEAR(corner.y, kFrameHeight - 10.8f, 0.05f) << size;
    const Point2 opposite = PixelOf(camera, -50.0f, 25.0f);
    EXPECT_NEAR(corner.x - opposite.x, kFrameHeight * size / 100.0f, 0.1f) << size;
  }
  // A tall logo's height is the size too.
  const LogoCamera tall = PlaceLogo(50.0f, 100.0f, 50, 1, kFrameWidth / kFrameHeight, -1.0f, 1.0f);
  EXPECT_NEAR(PixelOf(tall, 0.0f, -50.0f).y - PixelOf(tall, 0.0f, 50.0f).y, 540.0f, 0.1f);
}

TEST(LogoStampTest, BottomOnlyForcesTheBottom) {
  for (int position = 0; position < kLogoPositionCount; ++position) {
    EXPECT_EQ(LogoPositionShown(position, true), kLogoBottom);
    EXPECT_EQ(LogoPositionShown(position, false), position);
  }
}

// Which passes carry the logo: 3D passes of each output by its bit, captures by the
// perspective bit, other purposes always, nothing else ever.
TEST(LogoStampTest, PassesAndOutputs) {
  constexpr uint32_t kAll = kLogoInMovie | kLogoInWalkthrough | kLogoInPicture | kLogoInPerspective;
  const struct {
    int kind;
    uint32_t mask;
    int purpose;
    uint32_t needed;  // 0: always, ~0u: never
  } cases[] = {
      {kPassPerspective, kRenderInteractive, kPurposeDesignView, kLogoInPerspective},
      {kPassPerspective, kRenderInteractive, kPurposeWalkthrough, kLogoInWalkthrough},
      {kPassPerspective, kRenderFinal, kPurposeMovieFrame, kLogoInMovie},
      {kPassPerspective, kRenderFinal, kPurposePicture, kLogoInPicture},
      {kPassDepthOnly, kRenderFinal, kPurposePicture, kLogoInPicture},
      {kPassPerspective, kRenderInteractive, kPurposeMoviePreview, 0},
      {kPassPerspective, kRenderInteractive, 5, 0},
      {kPassPerspective, kRenderCapture, kPurposeWalkthrough, kLogoInPerspective},
      {kPassPerspective, kRenderMirror, kPurposeDesignView, ~0u},
      {kPassPerspective, kRenderLogoStamp, kPurposeDesignView, ~0u},
      {kPassPlan, kRenderInteractive, kPurposeDesignView, ~0u},
      {kPassTopDown, kRenderFinal, kPurposePicture, ~0u},
      {7, kRenderFinal, kPurposePicture, ~0u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.mask << " " << c.purpose);
    EXPECT_EQ(PassShowsLogo(c.kind, c.mask, c.purpose, kAll), c.needed != ~0u);
    // With every bit clear (the default) only the passes that need none carry it.
    EXPECT_EQ(PassShowsLogo(c.kind, c.mask, c.purpose, 0), c.needed == 0);
    if (c.needed != 0 && c.needed != ~0u) {
      EXPECT_TRUE(PassShowsLogo(c.kind, c.mask, c.purpose, c.needed));
      EXPECT_FALSE(PassShowsLogo(c.kind, c.mask, c.purpose, kAll & ~c.needed));
    }
  }
}

}  // namespace
}  // namespace caldrix
