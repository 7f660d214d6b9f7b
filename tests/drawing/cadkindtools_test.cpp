#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cadboxtool.h"
#include "drawing/cadcircle.h"
#include "drawing/cadcirclepage.h"
#include "drawing/cadcircletool.h"
#include "drawing/cadellipse.h"
#include "drawing/cadellipsepage.h"
#include "drawing/cadellipsetool.h"
#include "drawing/cadcurvetool.h"
#include "drawing/cadlinetool.h"
#include "drawing/cadrecttool.h"
#include "drawing/cadroundrecttool.h"
#include "drawing/cadshape.h"
#include "drawing/cadarctool.h"
#include "drawing/cadpietool.h"
#include "drawing/drawingfixture.h"
#include "panels/creationpages.h"
#include "panels/propdlg.h"
#include "objects/prop.h"

namespace caldrix::test {
namespace {

template <class ToolT>
struct KindToolProbe : ToolT {
  void Set(const std::vector<Point3>& p) {
    this->points_ = p;
    this->pointTypes_.assign(p.size(), this->GetPointType());
  }
  void SetTypes(const std::vector<int32_t>& types) { this->pointTypes_ = types; }
};

std::vector<Point3> PointsOf(const CadShape& shape) {
  std::vector<Point3> out;
  for (const CurvePoint& point : shape.outline.curves[0]->points) out.push_back(point.position);
  return out;
}

// The line keeps two straight ends at their heights, the curve all its points and their
// types; both make plain outlines, and one point makes neither.
TEST_F(DrawingTest, TheLineAndCurveToolsKeepTheirPointsAndHeights) {
  KindToolProbe<AddCadLineTool> lines;
  lines.Set({{0, 5, 0}, {100, 7, 40}});
  lines.SetTypes({2, 2});
  auto* line = dynamic_cast<CadShape*>(lines.CreateFromPoints(false));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetTypeId(), CadShape::TypeId);
  EXPECT_FALSE(line->IsClosed());
  ASSERT_EQ(line->outline.curves[0]->points.size(), 2u);
  for (const CurvePoint& point : line->outline.curves[0]->points)
    EXPECT_EQ(point.type, CurvePoint::kCorner) << "a line is straight whatever the page says";
  EXPECT_FLOAT_EQ(PointsOf(*line)[1].y, 7.0f);
  table.QueueDelete(line);

  KindToolProbe<AddCadCurveTool> curves;
  curves.Set({{0, 3, 0}, {50, 9, 0}, {50, 4, 50}});
  auto* curve = dynamic_cast<CadShape*>(curves.CreateFromPoints(true));
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->IsClosed());
  ASSERT_EQ(curve->outline.curves[0]->points.size(), 3u);
  EXPECT_EQ(curve->outline.curves[0]->points[0].type, curves.GetPointType())
      << "the curve kind of the page";
  EXPECT_NE(curves.GetPointType(), CurvePoint::kCorner);
  float highest = 0.0f;
  for (const Point3& p : PointsOf(*curve)) highest = std::max(highest, p.y);
  EXPECT_FLOAT_EQ(highest, 9.0f);
  table.QueueDelete(curve);

  lines.Set({{0, 0, 0}});
  EXPECT_EQ(lines.CreateFromPoints(false), nullptr);
  curves.Set({{0, 0, 0}});
  EXPECT_EQ(curves.CreateFromPoints(false), nullptr);
  table.FlushDeletes();
}

// Rectangles from two corners on the ground, in outline order; clicks without width or depth
// make nothing.
TEST_F(DrawingTest, TheRectangleToolMakesFourGroundCornersOrNothing) {
  struct Case {
    Point3 a, b;
    bool makes;
  };
  const Case cases[] = {
      {{1, 0, 5}, {3, 0, 2}, true},
      {{3, 8, 2}, {1, 4, 5}, true},   // raised clicks, other diagonal: same ground corners
      {{0, 0, 0}, {5, 0, 0}, false},  // no depth
      {{2, 0, 2}, {2, 0, 9}, false},  // no width
      {{4, 0, 4}, {4, 0, 4}, false},  // the same point twice
  };
  KindToolProbe<AddCadRectTool> rects;
  for (const Case& c : cases) {
    rects.Set({c.a, c.b});
    auto* rect = dynamic_cast<CadShape*>(rects.CreateFromPoints(false));
    ASSERT_EQ(rect != nullptr, c.makes) << c.a.x << "," << c.a.z;
    if (!rect) continue;
    EXPECT_TRUE(rect->IsClosed());
    const std::vector<Point3> corners = PointsOf(*rect);
    ASSERT_EQ(corners.size(), 4u);
    const std::vector<Point3> want = {{1, 0, 2}, {1, 0, 5}, {3, 0, 5}, {3, 0, 2}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(corners[i].x, want[i].x);
      EXPECT_FLOAT_EQ(corners[i].y, 0.0f);
      EXPECT_FLOAT_EQ(corners[i].z, want[i].z);
    }
    rect->Update();
    EXPECT_NE(rect->look.fill(), nullptr);
    table.QueueDelete(rect);
  }
  table.FlushDeletes();
}

// Shift's square keeps the first offset's x length on the cursor's side of z; no z offset
// leaves a box without depth.
TEST(CornerBoxTest, SquaresFollowTheXOffsetOnTheCursorSide) {
  const Box3 square = CornerBox({0, 0, 0}, {4, 0, -1}, true);
  EXPECT_FLOAT_EQ(square.minX, 0.0f);
  EXPECT_FLOAT_EQ(square.maxX, 4.0f);
  EXPECT_FLOAT_EQ(square.minZ, -4.0f);
  EXPECT_FLOAT_EQ(square.maxZ, 0.0f);
  const Box3 flat = CornerBox({0, 0, 0}, {4, 0, 0.000001f}, true);
  EXPECT_FLOAT_EQ(flat.maxZ - flat.minZ, 0.0f);
  const Box3 plain = CornerBox({0, 5, 0}, {4, 9, -1}, false);
  EXPECT_FLOAT_EQ(plain.minZ, -1.0f);
  EXPECT_FLOAT_EQ(plain.maxY, 0.0f);
}

// The page's radius rounds the corners, limited to half the shorter side; no radius (row
// missing or 0) leaves them sharp.
TEST_F(DrawingTest, TheRoundedRectangleToolLimitsThePageRadius) {
  KindToolProbe<AddCadRoundRectTool> tool;
  std::vector<Prop>& props = tool.GetDefaultProps();
  const int row = FindPropIndex(props, AddCadRoundRectTool::kRadiusProp);
  ASSERT_GE(row, 0);
  const std::string kept = props[static_cast<size_t>(row)].value;
  struct Case {
    const char* radius;
    float used;
  };
  for (const Case& c : {Case{"36", 10.0f}, Case{"4", 4.0f}, Case{"0", 0.0f}}) {
    props[static_cast<size_t>(row)].value = c.radius;
    tool.Set({{0, 0, 0}, {100, 0, 20}});
    auto* shape = dynamic_cast<CadShape*>(tool.CreateFromPoints(false));
    ASSERT_NE(shape, nullptr) << c.radius;
    EXPECT_FLOAT_EQ(tool.radiusUsed(), c.used) << c.radius;
    EXPECT_TRUE(shape->IsClosed());
    shape->Update();
    EXPECT_NE(shape->look.fill(), nullptr);
    table.QueueDelete(shape);
  }
  props[static_cast<size_t>(row)].value = kept;
  tool.Set({{0, 0, 0}, {100, 0, 0}});
  EXPECT_EQ(tool.CreateFromPoints(false), nullptr) << "no depth, no outline";
  table.FlushDeletes();
}

// The three ways of the circle tool give the circle their points name; points that name none
// (coincident, collinear, a radius out of range) give no outline.
TEST(CircleOutlineTest, EachWayGivesItsCircleOrNone) {
  using Mode = AddCadCircleTool::Mode;
  struct Case {
    Mode mode;
    std::vector<Point3> points;
    float cx, cz, radius;  // radius 0: no circle
  };
  const Case cases[] = {
      {Mode::kCentreAndRadius, {{0, 0, 0}, {3, 7, 4}}, 0, 0, 5},
      {Mode::kDiameter, {{0, 0, 0}, {10, 0, 0}}, 5, 0, 5},
      {Mode::kThreePoints, {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}}, 50, 50, 70.7107f},
      {Mode::kThreePoints, {{0, 0, 10}, {10, 0, 0}, {0, 0, -10}}, 0, 0, 10},
      {Mode::kCentreAndRadius, {{2, 0, 2}, {2, 5, 2}}, 0, 0, 0},        // the same point
      {Mode::kThreePoints, {{0, 0, 0}, {5, 0, 5}, {10, 0, 10}}, 0, 0, 0},  // collinear
      {Mode::kThreePoints, {{0, 0, 0}, {100, 0, 0}}, 0, 0, 0},          // no third point
      {Mode::kDiameter, {{0, 0, 0}, {100000, 0, 0}}, 0, 0, 0},          // radius too large
  };
  for (const Case& c : cases) {
    const std::vector<CurvePoint> outline = AddCadCircleTool::CircleOutline(c.points, c.mode);
    if (c.radius == 0.0f) {
      EXPECT_TRUE(outline.empty()) << c.points[0].x << "," << c.points[1].x;
      continue;
    }
    ASSERT_EQ(outline.size(), 4u);
    float cx = 0.0f, cz = 0.0f;
    for (const CurvePoint& p : outline) {
      cx += p.position.x / 4.0f;
      cz += p.position.z / 4.0f;
      EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    }
    EXPECT_NEAR(cx, c.cx, 1e-3f * c.radius);
    EXPECT_NEAR(cz, c.cz, 1e-3f * c.radius);
    const float reach = std::hypot(outline[0].position.x - cx, outline[0].position.z - cz);
    // The kept circle is drawn round the first one, so it is slightly larger.
    EXPECT_GE(reach, c.radius * 0.999f);
    EXPECT_LE(reach, c.radius * 1.05f);
  }
}

// The page's ways are one choice: ticking a way clears the others, and the tool follows.
TEST_F(DrawingTest, TheCirclePageKeepsOneWayAndTheToolFollowsIt) {
  AddCadCircleTool tool;
  std::vector<Prop>& props = tool.GetDefaultProps();
  const std::vector<Prop> kept = props;
  EXPECT_EQ(tool.CurrentMode(), AddCadCircleTool::kCentreAndRadius) << "the default way";
  CadCirclePropDlg page(&props, CadCircle::TypeId);
  page.isTemplate = true;
  const auto value = [&](int32_t id) {
    return props[static_cast<size_t>(FindPropIndex(props, id))].value;
  };
  page.OnControl(AddCadCircleTool::kThreePointOption, "1", true);
  EXPECT_EQ(value(AddCadCircleTool::kCentreOption), "0");
  EXPECT_EQ(value(AddCadCircleTool::kDiameterOption), "0");
  EXPECT_EQ(value(AddCadCircleTool::kThreePointOption), "1");
  EXPECT_EQ(tool.CurrentMode(), AddCadCircleTool::kThreePoints);
  page.OnControl(AddCadCircleTool::kDiameterOption, "1", true);
  EXPECT_EQ(value(AddCadCircleTool::kThreePointOption), "0");
  EXPECT_EQ(tool.CurrentMode(), AddCadCircleTool::kDiameter);
  props = kept;
}

// The ellipse's box from the centre and a corner or from two corners, square with Shift; the
// page's two ways are one choice and a box without area makes nothing.
TEST_F(DrawingTest, TheEllipseToolBoxesItsWaysAndTheirSingleChoice) {
  struct Case {
    bool centre, circle;
    Box3 want;
  };
  const std::vector<Point3> clicks = {{0, 3, 0}, {4, 0, 2}};
  const Case cases[] = {
      {true, false, {-4, 0, -2, 4, 0, 2}},
      {true, true, {-4, 0, -4, 4, 0, 4}},
      {false, false, {0, 0, 0, 4, 0, 2}},
  };
  for (const Case& c : cases) {
    const Box3 box = AddCadEllipseTool::EllipseBox(clicks, c.centre, c.circle);
    EXPECT_FLOAT_EQ(box.minX, c.want.minX);
    EXPECT_FLOAT_EQ(box.minZ, c.want.minZ);
    EXPECT_FLOAT_EQ(box.maxX, c.want.maxX);
    EXPECT_FLOAT_EQ(box.maxZ, c.want.maxZ);
    EXPECT_FLOAT_EQ(box.maxY, 0.0f);
  }
  const Box3 square = AddCadEllipseTool::EllipseBox({{0, 0, 0}, {4, 0, -1}}, false, true);
  EXPECT_FLOAT_EQ(square.minZ, -4.0f);
  EXPECT_FLOAT_EQ(square.maxZ, 0.0f);

  KindToolProbe<AddCadEllipseTool> tool;
  EXPECT_TRUE(tool.CentreMode()) << "the default way";
  tool.Set(clicks);
  auto* ellipse = dynamic_cast<CadShape*>(tool.CreateFromPoints(false));
  ASSERT_NE(ellipse, nullptr);
  EXPECT_TRUE(ellipse->IsClosed());
  table.QueueDelete(ellipse);
  tool.Set({{1, 0, 1}, {1, 0, 1}});
  EXPECT_EQ(tool.CreateFromPoints(false), nullptr);
  tool.Set({{1, 0, 1}, {6, 0, 1}});
  EXPECT_EQ(tool.CreateFromPoints(false), nullptr) << "no depth";

  std::vector<Prop>& props = tool.GetDefaultProps();
  const std::vector<Prop> kept = props;
  CadEllipsePropDlg page(&props, CadEllipse::TypeId);
  page.isTemplate = true;
  page.OnControl(AddCadEllipseTool::kCornersOption, "1", true);
  EXPECT_EQ(props[static_cast<size_t>(FindPropIndex(props, AddCadEllipseTool::kCentreOption))]
                .value,
            "0");
  EXPECT_FALSE(tool.CentreMode());
  props = kept;
  table.FlushDeletes();
}

// F1 on a shape tool's page opens how to use that tool, not the general outline topic.
TEST_F(DrawingTest, EachShapeToolsPageOpensItsOwnHelpTopic) {
  AddCadLineTool line;
  AddCadCurveTool curve;
  AddCadArcTool arc;
  AddCadEllipseTool ellipse;
  AddCadCircleTool circle;
  AddCadPieTool pie;
  AddCadRectTool rect;
  AddCadRoundRectTool roundRect;
  const struct {
    CreateTool* tool;
    int32_t topic;
  } kCases[] = {{&line, 39},    {&curve, 20}, {&arc, 48},  {&ellipse, 50},
                {&circle, 15},  {&pie, 61},   {&rect, 75}, {&roundRect, 85}};
  for (const auto& c : kCases) {
    std::unique_ptr<PropDlg> page =
        MakeCreationPage(&c.tool->GetDefaultProps(), c.tool->GetPageTypeId());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetHelpTopic(), c.topic) << "kind " << c.tool->GetPageTypeId();
  }
}

}  // namespace
}  // namespace caldrix::test
