#include "render/shaders/interface/screensprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/projection.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/viewtest.h"

namespace caldrix {
namespace {

// Where the unit quad's corner (x, y) lands in pixels of `view`.
Point2 Corner(const Matrix& m, float x, float y, const ViewRect& view) {
  const float cx = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
  const float cy = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
  return {view.x + (cx + 1.0f) / 2.0f * view.width, view.y + (1.0f - cy) / 2.0f * view.height};
}

TEST(ScreenQuadTransform, MapsTheUnitQuadOntoThePixelRectangle) {
  const ViewRect view{0, 0, 400, 200};
  Box2 pixels;
  pixels.minX = 90;
  pixels.minY = 40;
  pixels.maxX = 110;
  pixels.maxY = 60;
  const Matrix m = ScreenQuadTransform(pixels, view, 0.0f);
  EXPECT_FLOAT_EQ(m.m[0][0], 0.05f);
  EXPECT_FLOAT_EQ(m.m[1][1], 0.1f);
  EXPECT_FLOAT_EQ(m.m[3][0], -0.5f);
  EXPECT_FLOAT_EQ(m.m[3][1], 0.5f);
  EXPECT_EQ(m.m[3][2], 0.0f);
  EXPECT_EQ(m.m[0][1], 0.0f);
  // The quad's top edge (y = +1) is the rectangle's top; a view offset moves it along.
  const Point2 topLeft = Corner(m, -1, 1, view);
  EXPECT_NEAR(topLeft.x, 90, 1e-3f);
  EXPECT_NEAR(topLeft.y, 40, 1e-3f);
  const ViewRect offset{50, 20, 400, 200};
  pixels.minX += 50;
  pixels.maxX += 50;
  pixels.minY += 20;
  pixels.maxY += 20;
  const Point2 moved = Corner(ScreenQuadTransform(pixels, offset, 0.0f), 1, -1, offset);
  EXPECT_NEAR(moved.x, 160, 1e-3f);
  EXPECT_NEAR(moved.y, 80, 1e-3f);
}

// The turn comes before the scaling: a 20 x 10 sprite keeps its footprint, its picture turned
// within it; a square one turns as a rigid square.
TEST(ScreenQuadTransform, TurnsTheQuadBeforeScalingIt) {
  const ViewRect view{0, 0, 400, 200};
  Box2 wide;
  wide.minX = 90;
  wide.minY = 45;
  wide.maxX = 110;
  wide.maxY = 55;
  const Matrix turned = ScreenQuadTransform(wide, view, kHalfPiF);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
    const Point2 p = Corner(turned, static_cast<float>(x), static_cast<float>(y), view);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(maxX - minX, 20, 1e-3f);
  EXPECT_NEAR(maxY - minY, 10, 1e-3f);
  // The quad's (1, 1) corner now lands where its (-1, 1) corner was.
  const Point2 moved = Corner(turned, 1, 1, view);
  EXPECT_NEAR(moved.x, 90, 1e-3f);
  EXPECT_NEAR(moved.y, 45, 1e-3f);
}

class ScreenSpriteTest : public test::ShaderViewTest {};

TEST_F(ScreenSpriteTest, MarkersQueueOnlyInsideTheView) {
  SpriteUIShader& sprites = Entry<SpriteUIShader>(72);
  EXPECT_EQ(DrawControlPointMarker({0, 0, 0}, 5.0f), 0);
  DrawSelectedControlPointMarker({10, 0, 10}, 4.0f);
  ASSERT_EQ(sprites.Queue().Count(), 2u);
  const auto& item = static_cast<const SpriteUIItem&>(*sprites.Queue().Head());
  EXPECT_EQ(item.sortDepth, 5.0f);
  // Opaque white; half size 7 pixels at 96 dpi over a 128-pixel view.
  EXPECT_FLOAT_EQ(item.constants.colour[3], 1.0f);
  EXPECT_FLOAT_EQ(item.constants.colour[0], 1.0f);
  EXPECT_FLOAT_EQ(item.constants.placement[0], 7.0f / 64.0f);
  // Outside the view and behind the camera: the clip bits, nothing queued.
  EXPECT_EQ(DrawControlPointMarker({500, 0, 0}, 1.0f), kClipRight);
  EXPECT_NE(DrawControlPointMarker({0, 2000, 0}, 1.0f) & kClipNear, 0);
  EXPECT_EQ(sprites.Queue().Count(), 2u);
}

TEST_F(ScreenSpriteTest, SpritesAndTrianglesDraw) {
  const float black[4] = {0, 0, 0, 1};
  const Point3 triangle[4] = {{-90, 0, -90}, {-90, 0, -10}, {-10, 0, -90}, {0, 0, 0}};
  Render(
      [&] {
        DrawScreenSprite({96, 32}, nullptr, 8, 8, 0xFF00FF00u, 0.0f, 1.0f);
        DrawUITriangles(triangle, 4, 0xFFFF0000u);  // the fourth point is dropped
      },
      black);
  const platform::Image picture = ReadScene();
  EXPECT_EQ(picture.Pixel(96, 32).g, 255);
  EXPECT_EQ(picture.Pixel(96, 32).r, 0);
  EXPECT_EQ(picture.Pixel(80, 32).g, 0);
  // The triangle's corner at world (-90, -90) is the picture's lower left.
  EXPECT_EQ(picture.Pixel(12, 110).b, 255);
  EXPECT_EQ(picture.Pixel(110, 110).b, 0);
}

// The outline's bands lie on the rectangle's edges and leave its inside; a drag of no width
// still shows, an inverted rectangle does not.
TEST_F(ScreenSpriteTest, RectangleOutlinesLieOnTheEdges) {
  const float black[4] = {0, 0, 0, 1};
  Box2 rect;
  rect.AddPoint(20, 30);
  rect.AddPoint(100, 90);
  Render([&] { DrawScreenRectOutline(rect); }, black);
  const platform::Image picture = ReadScene();
  for (const auto& [x, y] : {std::pair{60, 30}, {60, 90}, {20, 60}, {100, 60}, {20, 30}, {100, 90}})
    EXPECT_EQ(picture.Pixel(x, y).r, 255) << x << ", " << y;
  for (const auto& [x, y] : {std::pair{60, 60}, {60, 34}, {24, 60}, {60, 26}, {16, 60}})
    EXPECT_EQ(picture.Pixel(x, y).r, 0) << x << ", " << y;

  SpriteUIShader& sprites = Entry<SpriteUIShader>(72);
  auto queued = [&](float left, float top, float right, float bottom) {
    EndShaderFrame();
    BeginShaderFrame();
    Box2 box;
    box.minX = left;
    box.minY = top;
    box.maxX = right;
    box.maxY = bottom;
    DrawScreenRectOutline(box);
    return sprites.Queue().Count();
  };
  EXPECT_EQ(queued(50, 40, 50, 80), 4u);  // widened to 4 pixels
  EXPECT_EQ(queued(60, 60, 50, 50), 0u);
}

// While objects are shown dimmed an interface polygon turns grey with its own alpha.
TEST_F(ScreenSpriteTest, DimmedTrianglesTurnGrey) {
  const Point3 triangle[3] = {{-90, 0, -90}, {-90, 0, -10}, {-10, 0, -90}};
  PolyUIShader& polygons = Entry<PolyUIShader>(67);
  DrawUITriangles(triangle, 3, 0x80FF0000u);
  device().dimDepth = 1;
  DrawUITriangles(triangle, 3, 0x80FF0000u);
  const auto& plain = static_cast<const PolyUIItem&>(*polygons.Queue().Head());
  const auto& grey = static_cast<const PolyUIItem&>(*polygons.Queue().Tail());
  EXPECT_FLOAT_EQ(plain.colour.z, 1.0f);  // as given, not made linear
  EXPECT_FLOAT_EQ(plain.colour.x, 0.0f);
  EXPECT_FLOAT_EQ(grey.colour.x, std::pow(127.0f / 255.0f, 2.2f));
  EXPECT_FLOAT_EQ(grey.colour.z, grey.colour.x);
  EXPECT_FLOAT_EQ(grey.colour.w, 128.0f / 255.0f);
}

}  // namespace
}  // namespace caldrix
