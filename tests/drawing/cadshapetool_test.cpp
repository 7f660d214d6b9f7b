/*
 * Fills the outline and cloud tools' inherited point lists through a probe subclass, calls
 * CreateFromPoints directly, and checks the object each tool returns before queuing it for
 * deletion.
 */
#include "drawing/cadshapetool.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/cadcloud.h"
#include "drawing/cadcloudtool.h"
#include "drawing/cadshape.h"
#include "drawing/drawingfixture.h"

namespace caldrix::test {
namespace {

template <class ToolT>
struct OutlineToolProbe : ToolT {
  // Replaces both lists together so they stay equal in length, giving every point the tool's
  // current type; `this->` is needed because the members belong to a template-dependent base.
  void Set(const std::vector<Point3>& p) {
    this->points_ = p;
    this->pointTypes_.assign(p.size(), this->GetPointType());
  }
};

// The two drawing tools make their kinds on the ground, open or closed, with the page's look;
// a single point makes nothing.
TEST_F(DrawingTest, TheOutlineAndCloudToolsMakeTheirKindsOnTheGround) {
  // Heights 12, 30 and 5 are all off the ground, so the zero-height check below passes only if the
  // tool flattens them.
  const std::vector<Point3> raised = {{0, 12, 0}, {60, 30, 0}, {60, 5, 60}};
  OutlineToolProbe<AddCadShapeTool> shapes;
  shapes.Set(raised);
  // The cast yields null for a missing object and for one of another kind, so the assertion covers
  // both.
  auto* shape = dynamic_cast<CadShape*>(shapes.CreateFromPoints(true));
  ASSERT_NE(shape, nullptr);
  shape->Update();
  EXPECT_TRUE(shape->IsClosed());
  for (const CurvePoint& point : shape->outline.curves[0]->points)
    EXPECT_FLOAT_EQ(point.position.y, 0.0f);
  EXPECT_EQ(shape->outline.curves[0]->points[0].type, CurvePoint::kAutoSmooth)
      << "the template's curve type";
  EXPECT_NE(shape->look.fill(), nullptr);
  EXPECT_EQ(shape->lineStyle, CadShape::kDefaultLineStyle);
  table.QueueDelete(shape);

  OutlineToolProbe<AddCadCloudTool> clouds;
  clouds.Set(raised);
  auto* cloud = dynamic_cast<CadCloud*>(clouds.CreateFromPoints(false));
  ASSERT_NE(cloud, nullptr);
  cloud->Update();
  EXPECT_FALSE(cloud->IsClosed());
  EXPECT_FLOAT_EQ(cloud->Spacing, 36.0f);
  EXPECT_FLOAT_EQ(cloud->Variation, 50.0f);
  EXPECT_EQ(cloud->look.fill(), nullptr) << "an open cloud has no fill";
  table.QueueDelete(cloud);

  // Overwrites the three points left from the first creation.
  shapes.Set({{0, 0, 0}});
  EXPECT_EQ(shapes.CreateFromPoints(false), nullptr);
  table.FlushDeletes();
}

}  // namespace
}  // namespace caldrix::test
