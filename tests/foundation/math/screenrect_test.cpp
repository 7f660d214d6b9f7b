/*
 * Checks how boxes and point arrays turn into pixel rectangles under one fixed view, where depth
 * 10 gives 20 pixels per unit around a centre of 200. The box function replaces its output on each
 * call, while the point function widens the rectangle passed in, so callers start that one from a
 * fresh Box2. Clipping is a separate step on a finished rectangle.
 */
#include "foundation/math/screenrect.h"

#include <gtest/gtest.h>

#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/forwardview.h"
#include "foundation/math/point3.h"

namespace caldrix {
namespace {

struct PassFixture : testing::Test {
  ScreenView pass = test::ForwardView();
};

TEST_F(PassFixture, APointSizedObjectGetsASixteenPixelSquare) {
  Box2 out;
  // The point lands on pixel 200 and is widened by 8 each way, giving 192 to 208.
  GetScreenBoundsOfBox(out, Box3{0, 0, 10, 0, 0, 10}, pass);
  EXPECT_NEAR(out.minX, 192, 1e-3f);
  EXPECT_NEAR(out.maxX, 208, 1e-3f);
  EXPECT_NEAR(out.minY, 192, 1e-3f);
  EXPECT_NEAR(out.maxY, 208, 1e-3f);
}

TEST_F(PassFixture, BoxesAreProjectedAndTransformed) {
  Box2 out;
  GetScreenBoundsOfBox(out, Box3{-5, -5, 10, 5, 5, 10}, pass);
  EXPECT_NEAR(out.minX, 100, 1e-3f);
  EXPECT_NEAR(out.maxX, 300, 1e-3f);
  Matrix moveRight;
  moveRight.TranslateXYZ(5, 0, 0);
  // Five units at 20 pixels each shift the result by 100; the reused output keeps nothing of the
  // first call.
  GetScreenBoundsOfBox(out, Box3{-5, -5, 10, 5, 5, 10}, pass, &moveRight);
  EXPECT_NEAR(out.minX, 200, 1e-3f);
  EXPECT_NEAR(out.maxX, 400, 1e-3f);
}

TEST_F(PassFixture, FarOutsideOnTheRightSitsOnTheMarginEdge) {
  Box2 out;
  GetScreenBoundsOfBox(out, Box3{100, 0, 10, 101, 1, 10}, pass);
  EXPECT_NEAR(out.minX, 400, 1e-3f);  // x + w + 8 = 408, centred, 16 wide
  EXPECT_NEAR(out.maxX, 416, 1e-3f);
}

TEST_F(PassFixture, WhollyBehindTheCameraIsEmpty) {
  Box2 out;
  GetScreenBoundsOfBox(out, Box3{-5, -5, -20, 5, 5, -10}, pass);
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(PassFixture, GetScreenBoundsAccumulatesAndKeepsTheRectangleBehindTheEye) {
  const Point3 left[] = {{-5, 0, 10}, {-4, 1, 10}};
  const Point3 right[] = {{4, 0, 10}, {5, -1, 10}};
  Box2 rect;
  GetScreenBounds(rect, Matrix::Identity, left, 2, sizeof(Point3), pass);
  GetScreenBounds(rect, Matrix::Identity, right, 2, sizeof(Point3), pass);
  EXPECT_NEAR(rect.minX, 100, 1e-3f);
  EXPECT_NEAR(rect.maxX, 300, 1e-3f);
  // y runs from -1 to 1 across both calls, hence 2 * 20 = 40 pixels.
  EXPECT_NEAR(rect.maxY - rect.minY, 40, 1e-3f);

  const Box2 before = rect;
  const Point3 behind[] = {{0, 0, -10}, {1, 1, -3}};
  GetScreenBounds(rect, Matrix::Identity, behind, 2, sizeof(Point3), pass);
  EXPECT_EQ(rect, before);
  GetScreenBounds(rect, Matrix::Identity, behind, 0, sizeof(Point3), pass);
  EXPECT_EQ(rect, before);

  // Points inside larger records, found by the stride, moved by the object transform.
  struct Vertex {
    Point3 position;
    float extra[5];
  };
  const Vertex vertices[] = {{{0, 0, 0}, {}}, {{0, 0, 0}, {}}};
  Matrix place;
  place.TranslateXYZ(0, 0, 10);
  Box2 single;
  // The transform supplies the depth of 10; untransformed, both positions have z = 0.
  GetScreenBounds(single, place, &vertices[0].position, 2, sizeof(Vertex), pass);
  EXPECT_NEAR(single.minX, 192, 1e-3f);
  EXPECT_NEAR(single.maxY, 208, 1e-3f);
}

TEST_F(PassFixture, ClipRectToViewClampsAndGrows) {
  Box2 rect{-100, 50, 1000, 60};
  ClipRectToView(rect, pass);
  // In y each side grows by 3; in x the sides stop 8 pixels outside 0 and 400.
  EXPECT_EQ(rect, (Box2{-8, 47, 408, 63}));
  Box2 empty;
  ClipRectToView(empty, pass);
  // Growing must not turn an empty rectangle into a visible one.
  EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
}  // namespace caldrix
