/*
 * Checks what a shape draws without a real renderer: the tests pass a canvas that records sprites,
 * lines and length labels, then count them and compare pixel positions. The fixture connects scene
 * services and a display scale that are shared outside the shape, and builds each outline together
 * with its polyline. Sprites are told apart by texture, which is how a test distinguishes
 * selected, locked and gray markers from handles. Label tests also call the collecting method
 * directly, to see lengths, directions and bearings without drawing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/screenrect.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"
#include "outline/shapecanvas.h"
#include "outline/shapeeditsettings.h"

namespace caldrix {
namespace {

// Records what a shape queues; the view is one pixel per unit seen from above, x to the
// right and z up on a 400-pixel screen centred on the origin.
class RecordingCanvas : public ShapeCanvas {
 public:
  struct Sprite {
    std::string texture;
    Point2 screen;
    float halfSize;
  };
  RecordingCanvas() {
    // With 400 pixels across and a factor of 1/200, world x maps to pixel 200 + x, so x = -50
    // lands on 150. World z feeds the vertical screen axis in place of y, and y affects only the
    // depth, which is 0.5 at y = 0. The diagonal entries for y and z are cleared because the
    // matrix starts as identity.
    view.viewRect = {0, 0, 400, 400};
    Matrix& m = view.viewProjection;
    m.m[0][0] = 1.0f / 200.0f;
    m.m[1][1] = 0.0f;
    m.m[1][2] = -0.001f;
    m.m[2][1] = 1.0f / 200.0f;
    m.m[2][2] = 0.0f;
    m.m[3][2] = 0.5f;
  }
  const ScreenView& GetView() const override { return view; }
  bool ShowsAutoDimensions() const override { return autoDimensions; }
  void DrawOutline(const Polyline&, bool, uint32_t) override { ++outlines; }
  void DrawSprite(std::string_view texture, const Point2& screen, float halfSize,
                  uint32_t) override {
    sprites.push_back({std::string(texture), screen, halfSize});
  }
  void DrawWideLine(std::string_view, const std::vector<Point3>& points, float width,
                    uint32_t color) override {
    // These checks run inside the draw call, so every handle line queued in any test is held to
    // this width and colour.
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(color, Shape::kHandleLineColor);
    lines.push_back(points);
  }
  void DrawLengthLabels(const std::vector<SegmentLengthLabel>& list, float, int, int) override {
    // Replaces the list, so after several calls it holds the labels of the last one, while sprites
    // and lines accumulate. Tests that draw again therefore use a fresh canvas.
    labels = list;
  }
  // Keeps the order of drawing, which lets the tests treat the first handle as belonging to the
  // first point or to the incoming side.
  std::vector<Sprite> Of(std::string_view texture) const {
    std::vector<Sprite> out;
    for (const Sprite& s : sprites) {
      if (s.texture == texture) out.push_back(s);
    }
    return out;
  }

  ScreenView view;
  bool autoDimensions = true;
  int outlines = 0;
  std::vector<Sprite> sprites;
  std::vector<std::vector<Point3>> lines;
  std::vector<SegmentLengthLabel> labels;
};

// Installs the scene services before a test and detaches them in TearDown, while the scene member
// still exists. The display scale is set back as well, because
// ACollapsedHandleIsDrawnBesideItsPoint leaves it at 2.
class ShapeDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSceneServices(&scene);
    SetShapeDisplayScale(1.0f);
  }
  void TearDown() override {
    SetShapeDisplayScale(1.0f);
    SetSceneServices(nullptr);
  }
  void Make(Shape& shape, const std::vector<Point3>& points, bool closed) {
    ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, points,
                                    std::vector<int32_t>(points.size(), 0), closed));
    // The polyline is what the length labels are measured on. A test that edits points or handles
    // afterwards and then asks for labels has to call this again, as BearingsOnStraightRunsOnly
    // does.
    shape.UpdatePolyline(0, 0.0f);
  }
  // gtest builds a new fixture for each test, so flags changed here, such as showTangentHandles,
  // do not carry over.
  BasicSceneServices scene;
};

TEST_F(ShapeDrawTest, ACollapsedHandleIsDrawnBesideItsPoint) {
  for (float scale : {1.0f, 2.0f}) {
    SetShapeDisplayScale(scale);
    Shape shape;
    Make(shape, {{-50, 0, 0}, {0, 0, 0}, {50, 0, 0}}, false);
    // Make leaves both handles on the point itself, where they could not be seen or grabbed. They
    // are drawn 14 pixels to either side instead, times the display scale: pixels 186 and 214 at
    // scale 1, 172 and 228 at scale 2.
    shape.curves[0]->points[1].type = CurvePoint::kFreeCubic;
    shape.SelectPoint(SubObjectId::Make(1, 0), true);
    RecordingCanvas canvas;
    shape.DrawEditPoints(canvas);
    const auto handles = canvas.Of(Shape::kHandleTexture);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_FLOAT_EQ(handles[0].screen.x, 200.0f - 14.0f * scale);
    EXPECT_FLOAT_EQ(handles[1].screen.x, 200.0f + 14.0f * scale);
    EXPECT_EQ(handles[0].halfSize, 7.0f * scale);
    EXPECT_EQ(canvas.Of(Shape::kSelectedPointTexture).size(), 1u);
    EXPECT_EQ(canvas.Of(Shape::kPointTexture).size(), 2u);
    ASSERT_EQ(canvas.lines.size(), 1u);
    // One line of three points joins both handles through the point, instead of two separate
    // lines.
    EXPECT_EQ(canvas.lines[0].size(), 3u);
  }
}

TEST_F(ShapeDrawTest, TheEndsOfAnOpenCurveShowNoOutwardHandle) {
  Shape shape;
  Make(shape, {{-50, 0, 0}, {0, 0, 0}, {50, 0, 0}}, false);
  for (int end : {0, 2}) {
    CurvePoint& p = shape.curves[0]->points[static_cast<size_t>(end)];
    p.type = CurvePoint::kFreeCubic;
    // Both handles are pulled out at both ends, so a missing one is due to the end rule and not to
    // a collapsed handle.
    p.handleIn = p.position + Point3{-10, 0, 10};
    p.handleOut = p.position + Point3{10, 0, 10};
    shape.SelectPoint(SubObjectId::Make(end, 0), true);
  }
  RecordingCanvas canvas;
  shape.DrawEditPoints(canvas);
  const auto handles = canvas.Of(Shape::kHandleTexture);
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_FLOAT_EQ(handles[0].screen.x, 200.0f - 50.0f + 10.0f);  // point 0: handleOut only
  EXPECT_FLOAT_EQ(handles[1].screen.x, 200.0f + 50.0f - 10.0f);  // point 2: handleIn only
  EXPECT_EQ(canvas.lines.size(), 2u);
  // Hidden handles (a corner tool runs): markers only.
  scene.showTangentHandles = false;
  RecordingCanvas hidden;
  shape.DrawEditPoints(hidden);
  EXPECT_TRUE(hidden.Of(Shape::kHandleTexture).empty());
  EXPECT_TRUE(hidden.lines.empty());
}

TEST_F(ShapeDrawTest, AnArcPointShowsNoHandlesAndItsNeighboursNoneTowardsIt) {
  Shape shape;
  Make(shape, {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, true);
  shape.curves[0]->points[1].type = CurvePoint::kArc;
  shape.curves[0]->points[0].type = CurvePoint::kFreeCubic;
  shape.SelectPoint(SubObjectId::Make(0, 0), true);
  // The arc point is selected too, to show that its type suppresses the handles even then.
  shape.SelectPoint(SubObjectId::Make(1, 0), true);
  RecordingCanvas canvas;
  shape.DrawEditPoints(canvas);
  // Point 0 shows its handleIn only (its handleOut leads to the arc); the arc point nothing.
  ASSERT_EQ(canvas.Of(Shape::kHandleTexture).size(), 1u);
  ASSERT_EQ(canvas.lines.size(), 1u);
  EXPECT_EQ(canvas.lines[0].size(), 2u);
  EXPECT_EQ(canvas.Of(Shape::kSelectedPointTexture).size(), 2u);
}

TEST_F(ShapeDrawTest, LockedAndGrayMarkers) {
  Shape shape;
  shape.lockedSlot = 5;
  Make(shape, {{0, 0, 0}, {10, 0, 0}, {500, 0, 0}}, false);
  // A non-zero value in the slot named by lockedSlot gives the point a locked marker. Point 1 is
  // also selected and needs the combined texture, so one of each is expected.
  shape.curves[0]->points[0].data[5] = 1.0f;
  shape.curves[0]->points[1].data[5] = 1.0f;
  shape.SelectPoint(SubObjectId::Make(1, 0), true);
  RecordingCanvas canvas;
  shape.DrawEditPoints(canvas);
  EXPECT_EQ(canvas.Of(Shape::kLockedPointTexture).size(), 1u);
  EXPECT_EQ(canvas.Of(Shape::kSelectedLockedPointTexture).size(), 1u);
  EXPECT_EQ(canvas.sprites.size(), 2u);  // the third point lies outside the view
  RecordingCanvas gray;
  // Gray drawing uses one texture whether a point is locked, selected or neither; the point at x =
  // 500 would fall on pixel 700 and is skipped here too.
  shape.DrawGrayPoints(gray);
  EXPECT_EQ(gray.Of(Shape::kGrayPointTexture).size(), 2u);
}

TEST_F(ShapeDrawTest, LengthLabelsForEveryRunLongerThanATenth) {
  struct Case {
    std::vector<Point3> points;
    bool closed;
    size_t labels;
  };
  // A closed square has four sides, its closing one included. A side of 0.05 is under the limit of
  // 0.1 and gets no label, but it does not stop the 29.95 side after it from getting one.
  const Case cases[] = {
      {{{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, true, 4},
      {{{0, 0, 0}, {0.05f, 0, 0}}, false, 0},
      {{{0, 0, 0}, {0.05f, 0, 0}, {30, 0, 0}}, false, 1},
  };
  for (const Case& c : cases) {
    Shape shape;
    Make(shape, c.points, c.closed);
    std::vector<SegmentLengthLabel> labels;
    shape.CollectSegmentLengthLabels(false, 0.0f, labels);
    EXPECT_EQ(labels.size(), c.labels);
  }
  Shape square;
  Make(square, cases[0].points, true);
  std::vector<SegmentLengthLabel> labels;
  square.CollectSegmentLengthLabels(false, 0.0f, labels);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_FLOAT_EQ(labels[0].planLength, 100.0f);
  EXPECT_FLOAT_EQ(labels[3].length3D, 100.0f);  // the closing side
  EXPECT_EQ(labels[0].direction, (Point3{0, 0, 1}));
  EXPECT_TRUE(labels[0].bearing.empty());
  // Each side's label stands at its middle, not at a corner.
  EXPECT_EQ(labels[0].position, (Point3{0, 0, 50}));
  EXPECT_EQ(labels[3].position, (Point3{50, 0, 0}));
}

TEST_F(ShapeDrawTest, BearingsOnStraightRunsOnly) {
  Shape shape;
  Make(shape, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, false);
  CurvePoint& bend = shape.curves[0]->points[1];
  bend.type = CurvePoint::kFreeCubic;
  // The first side reaches the bend with its handle on the point and stays straight. The second
  // leaves through a handle off to the side, so it curves: it still gets a length label, but a
  // single bearing could not describe it.
  bend.handleIn = bend.position;
  bend.handleOut = {130, 0, 60};
  shape.UpdatePolyline(0, 0.0f);
  std::vector<SegmentLengthLabel> labels;
  shape.CollectSegmentLengthLabels(true, 0.0f, labels);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_FALSE(labels[0].bearing.empty());
  EXPECT_TRUE(labels[1].bearing.empty());
}

TEST_F(ShapeDrawTest, LengthsAreDrawnWhenTheDesignShowsThemWhileEdited) {
  Shape shape;
  Make(shape, {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}}, true);
  struct Case {
    bool autoDimensions;
    bool always;
    bool pointMode;
    bool drawn;
  };
  // Labels need the canvas to allow automatic dimensions and, besides that, either the shape's own
  // flag or the point mode of the scene. The last row has both of the latter and still draws none.
  // The outline and the three markers appear in all four rows.
  const Case cases[] = {{true, false, false, false},
                        {true, true, false, true},
                        {true, false, true, true},
                        {false, true, true, false}};
  for (const Case& c : cases) {
    shape.alwaysShowLengths = c.always;
    scene.subObjectMode = c.pointMode;
    RecordingCanvas canvas;
    canvas.autoDimensions = c.autoDimensions;
    shape.Draw(canvas, true, true, false, 0, 0.0f);
    EXPECT_EQ(canvas.outlines, 1);
    EXPECT_EQ(canvas.labels.size(), c.drawn ? 3u : 0u);
    EXPECT_EQ(canvas.Of(Shape::kPointTexture).size(), 3u);
  }
}

}  // namespace
}  // namespace caldrix
