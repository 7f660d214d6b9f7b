#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/cadarc.h"
#include "drawing/cadarcpage.h"
#include "drawing/cadarctool.h"
#include "drawing/cadpie.h"
#include "drawing/cadpiepage.h"
#include "drawing/cadpietool.h"
#include "drawing/cadshape.h"
#include "drawing/drawingfixture.h"
#include "objects/prop.h"

namespace caldrix::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

template <class ToolT>
struct ArcToolProbe : ToolT {
  void Set(const std::vector<Point3>& p) {
    this->points_ = p;
    this->pointTypes_.assign(p.size(), this->GetPointType());
  }
};

// Ticks `option` on the kind's page, as the user would, keeping the other way cleared.
template <class PageT>
void Choose(std::vector<Prop>& props, int32_t kind, int32_t option) {
  PageT page(&props, kind);
  page.isTemplate = true;
  page.OnControl(option, "1", true);
}

std::string ValueOf(std::vector<Prop>& props, int32_t id) {
  return props[static_cast<size_t>(FindPropIndex(props, id))].value;
}

// Centre way: the start fixes the radius and the first angle, the third point only the
// direction; reversing runs the other way round, and a start on the centre or an end on the
// start ray gives no arc.
TEST(ArcConstructionTest, TheCentreWayTakesRadiusFromTheStartAndDirectionFromTheEnd) {
  struct Case {
    std::vector<Point3> points;
    bool reversed;
    bool made;
    double sweep;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, false, true, kPi / 2},
      {{{0, 0, 0}, {0, 0, 10}, {55, 0, 0}}, false, true, kPi / 2},  // far end, same direction
      {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, true, true, 3 * kPi / 2},
      {{{0, 0, 0}, {0, 0, 10}, {-10, 0, 0}}, false, true, 3 * kPi / 2},
      {{{5, 0, 5}, {5, 0, 5}, {10, 0, 0}}, false, false, 0},   // start on the centre
      {{{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, false, false, 0},  // end on the start ray
  };
  for (const Case& c : cases) {
    AddCadArcTool::Arc arc;
    ASSERT_EQ(AddCadArcTool::CentreArc(c.points, c.reversed, arc), c.made) << c.sweep;
    if (!c.made) continue;
    EXPECT_NEAR(arc.radius, 10.0, 1e-9);
    EXPECT_NEAR(arc.end - arc.start, c.sweep, 1e-6);
  }
}

// Three points: the arc runs from the first to the second through the third, the short or
// the long way; collinear or coincident points give none. The pie takes the same arc.
TEST_F(DrawingTest, ThreePointsGiveTheArcThroughTheEdgePoint) {
  struct Case {
    Point3 edge;
    bool made;
    double sweep;
  };
  const Case cases[] = {
      {{7.0710678f, 0, 7.0710678f}, true, kPi / 2},
      {{0, 0, -10}, true, 3 * kPi / 2},
      {{5, 0, 5}, false, 0},     // on the chord
      {{0, 0, 10}, false, 0},    // on the start
  };
  AddCadArcTool arcs;
  AddCadPieTool pies;
  for (const Case& c : cases) {
    const std::vector<Point3> points = {{0, 0, 10}, {10, 0, 0}, c.edge};
    for (AddCadArcTool* tool : {&arcs, static_cast<AddCadArcTool*>(&pies)}) {
      AddCadArcTool::Arc arc;
      ASSERT_EQ(tool->ThreePointArc(points, arc), c.made) << c.edge.x << "," << c.edge.z;
      if (!c.made) continue;
      EXPECT_NEAR(arc.centre.x, 0.0, 1e-4);
      EXPECT_NEAR(arc.centre.z, 0.0, 1e-4);
      EXPECT_NEAR(arc.radius, 10.0, 1e-4);
      EXPECT_NEAR(arc.end - arc.start, c.sweep, 1e-4);
      // The edge point lies inside the sweep.
      double edgeAngle = ArcAngleOf({c.edge.x, 0.0, c.edge.z});
      while (edgeAngle < arc.start) edgeAngle += 2 * kPi;
      EXPECT_LT(edgeAngle, arc.end);
    }
  }
}

// The pie's three-point radius is kept to the plan's range; the arc has no such limit.
TEST_F(DrawingTest, ThePieRefusesRadiiOutsideThePlanRange) {
  const std::vector<Point3> tiny = {{0, 0, 0.004f}, {0.004f, 0, 0}, {-0.004f, 0, 0}};
  const std::vector<Point3> huge = {{0, 0, 40000}, {40000, 0, 0}, {-40000, 0, 0}};
  AddCadArcTool arcs;
  AddCadPieTool pies;
  AddCadArcTool::Arc arc;
  EXPECT_TRUE(arcs.ThreePointArc(huge, arc));
  EXPECT_FALSE(pies.ThreePointArc(huge, arc));
  EXPECT_FALSE(pies.ThreePointArc(tiny, arc));
}

// Moving the cursor across the start ray near the start direction decides the direction, which
// then stays for later arcs; sweeping round far from the start changes nothing.
TEST_F(DrawingTest, CrossingTheStartRayReversesTheArc) {
  AddCadArcTool tool;
  const Point3 centre{0, 0, 0}, start{0, 0, 10};
  const auto at = [&](double degrees) {
    const double a = degrees * kPi / 180.0;
    return std::vector<Point3>{centre, start,
                               {static_cast<float>(10 * std::sin(a)), 0,
                                static_cast<float>(10 * std::cos(a))}};
  };
  tool.TrackDirection(at(10));
  EXPECT_FALSE(tool.Reversed()) << "towards larger angles";
  tool.TrackDirection(at(-10));
  EXPECT_TRUE(tool.Reversed()) << "crossed towards smaller angles";
  tool.TrackDirection(at(-90));
  tool.TrackDirection(at(-170));
  tool.TrackDirection(at(170));
  EXPECT_TRUE(tool.Reversed()) << "crossing behind the centre does not count";
  tool.TrackDirection(at(90));
  tool.TrackDirection(at(10));
  tool.TrackDirection(at(-5));
  tool.TrackDirection(at(8));
  EXPECT_FALSE(tool.Reversed()) << "crossed back towards larger angles";
  AddCadArcTool::Arc arc;
  ASSERT_TRUE(AddCadArcTool::CentreArc(at(90), tool.Reversed(), arc));
  EXPECT_NEAR(arc.end - arc.start, kPi / 2, 1e-6);
}

// Both tools make outlines at the third point or nothing: the arc open, the pie closed
// through its centre; the page's two ways are one choice and the tool follows it.
TEST_F(DrawingTest, TheArcAndPieToolsMakeTheirOutlinesInTheChosenWay) {
  ArcToolProbe<AddCadArcTool> arcs;
  EXPECT_TRUE(arcs.CentreMode()) << "the default way";
  arcs.Set({{0, 0, 0}, {0, 0, 10}});
  EXPECT_EQ(arcs.CreateFromPoints(false), nullptr) << "two points are not an arc";
  arcs.Set({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}});
  auto* arc = dynamic_cast<CadShape*>(arcs.CreateFromPoints(false));
  ASSERT_NE(arc, nullptr);
  EXPECT_FALSE(arc->IsClosed());
  const std::vector<CurvePoint>& arcPoints = arc->outline.curves[0]->points;
  ASSERT_GE(arcPoints.size(), 2u);
  EXPECT_NEAR(arcPoints.front().position.z, 10.0f, 1e-4f);
  EXPECT_NEAR(arcPoints.back().position.x, 10.0f, 1e-4f);
  table.QueueDelete(arc);
  arcs.Set({{3, 0, 3}, {3, 0, 3}, {10, 0, 0}});
  EXPECT_EQ(arcs.CreateFromPoints(false), nullptr) << "start on the centre";

  ArcToolProbe<AddCadPieTool> pies;
  pies.Set({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}});
  auto* pie = dynamic_cast<CadShape*>(pies.CreateFromPoints(false));
  ASSERT_NE(pie, nullptr);
  EXPECT_TRUE(pie->IsClosed());
  const std::vector<CurvePoint>& piePoints = pie->outline.curves[0]->points;
  ASSERT_GE(piePoints.size(), 3u);
  const CurvePoint& tip = piePoints.back();
  EXPECT_NEAR(tip.position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(tip.position.z, 0.0f, 1e-5f);
  EXPECT_EQ(tip.type, CurvePoint::kCorner);
  table.QueueDelete(pie);

  for (int32_t kind : {CadArc::TypeId, CadPie::TypeId}) {
    const bool isArc = kind == CadArc::TypeId;
    AddCadArcTool& tool = isArc ? static_cast<AddCadArcTool&>(arcs) : pies;
    std::vector<Prop>& props = tool.GetDefaultProps();
    const std::vector<Prop> kept = props;
    if (isArc)
      Choose<CadArcPropDlg>(props, kind, AddCadArcTool::kThreePointOption);
    else
      Choose<CadPiePropDlg>(props, kind, AddCadArcTool::kThreePointOption);
    EXPECT_EQ(ValueOf(props, AddCadArcTool::kCentreOption), "0") << kind;
    EXPECT_FALSE(tool.CentreMode()) << kind;
    // The same clicks now mean start, end and a point on the arc.
    const std::vector<Point3> clicks = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}};
    isArc ? arcs.Set(clicks) : pies.Set(clicks);
    auto* made = dynamic_cast<CadShape*>(isArc ? arcs.CreateFromPoints(false)
                                               : pies.CreateFromPoints(false));
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_EQ(made->IsClosed(), !isArc);
    table.QueueDelete(made);
    const std::vector<Point3> collinear = {{0, 0, 0}, {5, 0, 5}, {10, 0, 10}};
    isArc ? arcs.Set(collinear) : pies.Set(collinear);
    EXPECT_EQ(isArc ? arcs.CreateFromPoints(false) : pies.CreateFromPoints(false), nullptr)
        << "collinear " << kind;
    if (isArc)
      Choose<CadArcPropDlg>(props, kind, AddCadArcTool::kCentreOption);
    else
      Choose<CadPiePropDlg>(props, kind, AddCadArcTool::kCentreOption);
    EXPECT_EQ(ValueOf(props, AddCadArcTool::kThreePointOption), "0") << kind;
    EXPECT_TRUE(tool.CentreMode()) << kind;
    props = kept;
  }
  table.FlushDeletes();
}

}  // namespace
}  // namespace caldrix::test
