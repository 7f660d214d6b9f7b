// What the plan shape tools draw over their preview: the guide lines and the measures a user
// reads while entering the points.
#include "drawing/shapefeedback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drawing/cadarctool.h"
#include "drawing/cadcircletool.h"
#include "drawing/cadellipsetool.h"
#include "drawing/cadpietool.h"
#include "drawing/cadrecttool.h"
#include "drawing/cadshapepage.h"
#include "drawing/registertypes.h"
#include "foundation/text/stringtable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "view/snap/snapfixture.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

class ShapeFeedbackTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterDrawing(registry);
    BuildPropTemplates(registry);
  }

  // The feedback of `tool` over the preview it builds from `points`.
  RecordingSnapCanvas Feedback(AddShapeTool& tool, const std::vector<Point3>& points) {
    Shape preview;
    tool.BuildPreviewShape(preview, points, std::vector<int32_t>(points.size(), 0));
    RecordingSnapCanvas canvas;
    tool.DrawFeedback(canvas, preview, points);
    return canvas;
  }
  static std::vector<const RecordingSnapCanvas::Call*> Calls(const RecordingSnapCanvas& canvas,
                                                            const std::string& what) {
    std::vector<const RecordingSnapCanvas::Call*> out;
    for (const auto& call : canvas.calls)
      if (call.what == what) out.push_back(&call);
    return out;
  }
  static bool HasTextStarting(const RecordingSnapCanvas& canvas, const std::string& start) {
    for (const auto* call : Calls(canvas, "text"))
      if (call->text.rfind(start, 0) == 0) return true;
    return false;
  }
  // The labels drawn, each once (a shadowed label is drawn twice).
  static size_t LabelCount(const RecordingSnapCanvas& canvas) {
    std::set<std::string> texts;
    for (const auto* call : Calls(canvas, "text")) texts.insert(call->text);
    return texts.size();
  }
  // The guide's points, without its leading width.
  static std::vector<float> GuidePoints(const RecordingSnapCanvas::Call& call) {
    return {call.values.begin() + 1, call.values.end()};
  }
};

// Centre way: the sweep at the centre and the radius to the cursor taken onto the circle.
// Three points: the diameter; the arc draws the radius to the cursor, the pie does not.
TEST_F(ShapeFeedbackTest, ArcsAndPiesShowTheirSweepOrDiameter) {
  const std::string angle = GetResString(6569) + ": 90";
  const std::string diameter = GetResString(6213) + ": ";
  AddCadArcTool arc;
  RecordingSnapCanvas centreWay = Feedback(arc, {{200, 0, 200}, {200, 0, 400}, {300, 0, 200}});
  EXPECT_TRUE(HasTextStarting(centreWay, angle));
  const auto guides = Calls(centreWay, "wide");
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_EQ(GuidePoints(*guides[0]), (std::vector<float>{200, 0, 200, 400, 0, 200}))
      << "the cursor at 100 is taken onto the circle of radius 200";

  const struct {
    AddCadArcTool* tool;
    int32_t kind;
    size_t guides;
  } kThreePointCases[] = {{&arc, CadArc::TypeId, 1}, {nullptr, CadPie::TypeId, 0}};
  AddCadPieTool pie;
  for (const auto& c : kThreePointCases) {
    AddCadArcTool& tool = c.tool ? *c.tool : pie;
    std::vector<Prop>& props = tool.GetDefaultProps();
    const std::vector<Prop> kept = props;
    ChooseOneOption(props, {AddCadArcTool::kCentreOption, AddCadArcTool::kThreePointOption},
                    AddCadArcTool::kThreePointOption);
    RecordingSnapCanvas threeWay =
        Feedback(tool, {{200, 0, 400}, {400, 0, 200}, {341.42f, 0, 341.42f}});
    EXPECT_TRUE(HasTextStarting(threeWay, diameter)) << "kind " << c.kind;
    EXPECT_EQ(Calls(threeWay, "wide").size(), c.guides) << "kind " << c.kind;
    props = kept;
  }
}

// A circle shows its radius, an ellipse its two semi-axes, each as a measured guide; a
// rectangle measures its two sides without a guide.
TEST_F(ShapeFeedbackTest, CirclesEllipsesAndRectanglesMeasureWhatTheyAreDrawnBy) {
  AddCadCircleTool circle;
  RecordingSnapCanvas circleCanvas = Feedback(circle, {{200, 0, 200}, {500, 0, 200}});
  auto guides = Calls(circleCanvas, "wide");
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_EQ(GuidePoints(*guides[0]), (std::vector<float>{200, 0, 200, 500, 0, 200}));
  EXPECT_FALSE(Calls(circleCanvas, "text").empty()) << "the radius is measured";

  AddCadEllipseTool ellipse;
  RecordingSnapCanvas ellipseCanvas = Feedback(ellipse, {{300, 0, 300}, {500, 0, 400}});
  guides = Calls(ellipseCanvas, "wide");
  ASSERT_EQ(guides.size(), 1u);
  const std::vector<float> axes = GuidePoints(*guides[0]);
  ASSERT_EQ(axes.size(), 9u);
  EXPECT_NEAR(axes[2], 400.0f, 1.0f) << "the semi-axis along z ends on the box's side";
  EXPECT_NEAR(axes[3], 300.0f, 1.0f);
  EXPECT_NEAR(axes[5], 300.0f, 1.0f) << "through the centre";
  EXPECT_NEAR(axes[6], 500.0f, 1.0f) << "the semi-axis along x ends on the box's side";
  EXPECT_EQ(LabelCount(ellipseCanvas), 2u) << "the semi-axes of 200 and 100";

  AddCadRectTool rect;
  RecordingSnapCanvas rectCanvas = Feedback(rect, {{100, 0, 100}, {400, 0, 300}});
  EXPECT_TRUE(Calls(rectCanvas, "wide").empty());
  EXPECT_EQ(LabelCount(rectCanvas), 2u) << "the width and the depth";
}

}  // namespace
}  // namespace caldrix::test
