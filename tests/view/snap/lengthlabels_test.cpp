#include "view/snap/lengthlabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "outline/shapecanvas.h"
#include "persist/settings.h"
#include "view/snap/snapfixture.h"

namespace caldrix {
namespace {

// Labels over a plan camera of one inch per pixel (screen y = 1024 - z).
class LengthLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    settings.AutoDimMode = 0;
    settings.PlanAutoDimColor = 0xFF112233u;
    settings.AutoDimColor = 0xFF445566u;
  }
  // A label for the ground segment from a to b.
  static SegmentLengthLabel GroundLabel(const Point3& a, const Point3& b) {
    SegmentLengthLabel label;
    label.position = (a + b) * 0.5f;
    label.planLength = std::hypot(b.x - a.x, b.z - a.z);
    label.length3D = label.planLength;
    label.direction = (b - a) * (1.0f / label.planLength);
    return label;
  }

  test::RecordingSnapCanvas canvas;
  Settings settings;
};

TEST_F(LengthLabelTest, UnitsAndPlaceholdersFormatTheMeasuredValue) {
  const std::vector<std::pair<int, int>> kinds = {
      {0, kUnitLength},           {1, kUnitFeet},         {2, kUnitInches},
      {3, kUnitImperialLength},   {4, kUnitMetricLength}, {5, kUnitMillimetres},
      {6, kUnitMillimetreNumber}, {7, kUnitLength}};
  for (const auto& [unit, kind] : kinds) EXPECT_EQ(MeasureUnitKind(unit), kind) << unit;
  const std::string value = FormatUnitValue(kUnitInches, 30.0f, 0);
  EXPECT_EQ(FormatMeasuredText("<> a <>", 30.0f, 2), value + " a " + value);
  EXPECT_EQ(FormatMeasuredText("bez", 30.0f, 2), "bez");
}

TEST_F(LengthLabelTest, DimensionModeChoosesTheLengths) {
  const std::string plan = FormatUnitValue(kUnitLength, 100.0f, 0);
  const std::string full = FormatUnitValue(kUnitLength, 120.0f, 0);
  EXPECT_EQ(BuildLengthLabelText(0, 100.0f, 120.0f, 0), plan);
  EXPECT_EQ(BuildLengthLabelText(1, 100.0f, 120.0f, 0), full);
  EXPECT_EQ(BuildLengthLabelText(2, 100.0f, 100.0f, 0), plan);
  const std::string both = BuildLengthLabelText(2, 100.0f, 120.0f, 0);
  EXPECT_EQ(both.rfind(plan, 0), 0u);
  EXPECT_NE(both.find('\n'), std::string::npos);
  EXPECT_EQ(both.substr(both.size() - 5), " (3D)");
  EXPECT_TRUE(BuildLengthLabelText(3, 100.0f, 120.0f, 0).empty());
}

TEST_F(LengthLabelTest, SegmentLabelsSitOnTheLeftOfTheDrawingDirection) {
  struct Case {
    Point2 a, b;
    float offset;
    bool above;  // the label's middle above the segment's (smaller y)
  };
  const Case cases[] = {
      {{100, 500}, {300, 500}, 0.0f, true},     // left to right: left is up
      {{300, 500}, {100, 500}, 0.0f, false},    // right to left: left is down
      {{100, 500}, {300, 500}, -10.0f, false},  // a negative offset takes the other side
  };
  for (const Case& c : cases) {
    canvas.calls.clear();
    DrawSegmentLabel(canvas, "12", c.a, c.b, 1u, c.offset, 0, 10.0f, false);
    ASSERT_EQ(canvas.calls.size(), 1u);
    const float middleY = canvas.calls[0].values[2] + 10.0f / 2;
    EXPECT_EQ(middleY < 500.0f, c.above);
    EXPECT_GE(std::fabs(middleY - 500.0f), 3.0f + 5.0f);
  }
  canvas.calls.clear();
  DrawSegmentLabel(canvas, "", {0, 0}, {100, 0}, 1u, 0.0f, 0, 10.0f, false);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(LengthLabelTest, OnlySegmentsLongerThanFiftyPixelsAreLabelled) {
  const std::vector<SegmentLengthLabel> labels = {GroundLabel({100, 0, 500}, {160, 0, 500}),
                                                  GroundLabel({300, 0, 500}, {340, 0, 500})};
  DrawSegmentLengthsByMode(canvas, labels, settings, 0.0f, 0, 12.0f, 0);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].text, FormatUnitValue(kUnitLength, 60.0f, 0));
  EXPECT_EQ(canvas.calls[0].colour, 0xFF112233u);
  canvas.calls.clear();
  canvas.viewKind = 2;
  DrawSegmentLengthsByMode(canvas, labels, settings, 0.0f, 0, 12.0f, 0);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].colour, 0xFF445566u);
}

}  // namespace
}  // namespace caldrix
