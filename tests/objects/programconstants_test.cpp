/*
 * Pins the values of program constants, the startup preset tables and the line width labels, so
 * that a changed unit expression or table entry shows up as a failure. Most constants go through
 * one table of actual and expected values. The label test needs the program strings loaded first
 * and then compares each label with the unit formatter's own output.
 */
#include "objects/programconstants.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "foundation/text/unitformat.h"
#include "objects/startupvalues.h"

namespace caldrix {
namespace {

TEST(ProgramConstantsTest, UnitExpressionsGiveTheDocumentedValues) {
  struct Case {
    float actual;
    float expected;
    const char* name;
  };
  // Lengths are in inches and speeds in inches per second: 28 ft is 28 * 12 = 336, and 6 mph is 6
  // * 63360 / 3600 = 105.6. The square of 9999999 is 99999980000001, which a float cannot hold;
  // the expected number is the nearest float.
  const Case cases[] = {
      {kTypedDistanceMax, 72000.0f, "typed distance"},
      {kPlanExtentMin, -57600.0f, "plan extent min"},
      {kPlanExtentMax, 57600.0f, "plan extent max"},
      {kBirdFlyingSpeed, 105.6f, "6 mph"},
      {kBirdSlowSpeed, 1.76f, "0.1 mph"},
      {kPickBestDistanceSquaredStart, 99999983599616.0f, "9999999 squared"},
      {kCad3DLabelHeight, 180.0045f, "240 / 1.3333"},
      {kMetresPerFoot, 0.3048f, "metres per foot"},
      {kPathTracerThreshold, 0.9490196f, "242 / 255"},
      {kNavigationDragCursorDistanceSquared, 16.0f, "4 squared"},
      {kLandscapeWizardSizeMax, 5856.0f, "6000 - 144"},
      {kRoadDefaultWidth, 336.0f, "28 ft"},
      {kArcAngleStep, static_cast<float>(3.14159265358979323846 / 180 * 5), "5 degrees"},
      {kLightBeamAngleMax, 160.0f, "160 degrees and back"},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.name;
  EXPECT_EQ(kPathTracerDetailDistances.back(), 7200.0f);
  EXPECT_EQ(kWalkSpeedsShift[2], 1152.0f);
  EXPECT_EQ(kVeneerDistanceSquared, 2.25);
  // This comparison of doubles is exact, so the constant must keep the float rounding of a right
  // angle; the more precise double value would fail.
  EXPECT_EQ(kRoofRightAngle, static_cast<double>(1.5707963705062866f));
}

TEST(StartupValuesTest, PresetTables) {
  EXPECT_EQ(kMovieFrameSizes.size(), 5u);
  EXPECT_TRUE(kMovieFrameSizes.back().spherical);
  EXPECT_EQ(kMovieFrameSizes.back().width, 4096);
  for (const FrameSizePreset& size : kMovieFrameSizes) EXPECT_NE(size.nameId, 10284u);
  EXPECT_EQ(kRenderImageSizes.size(), 6u);
  EXPECT_EQ(kRenderImageSizes.back().width, 8192);
  EXPECT_EQ(kRenderImageSizes.back().height, 4096);
  EXPECT_EQ(kMaterialListPictureSize, 21);
  EXPECT_EQ(kMaterialListSmallPictureSize, 10);
}

TEST(StartupValuesTest, LineWidthLabelsFollowTheUnitSystem) {
  ASSERT_TRUE(test::UseProgramStrings());
  std::vector<std::string> metric;
  std::vector<std::string> imperial;
  for (const LineWidthPreset& preset : kLineWidths) {
    metric.push_back(LineWidthLabel(preset, true));
    imperial.push_back(LineWidthLabel(preset, false));
  }
  // Each label must come from the preset's own field for that unit system, not from converting the
  // other one.
  for (size_t i = 0; i < kLineWidths.size(); ++i) {
    EXPECT_EQ(metric[i].front(), ' ');
    EXPECT_EQ(metric[i], " " + FormatUnitValue(kUnitLength, kLineWidths[i].metric, 1,
                                               UnitSettings{true, 0, true}));
    EXPECT_EQ(imperial[i], " " + FormatUnitValue(kUnitLength, kLineWidths[i].imperial, 1,
                                                 UnitSettings{false, 0, true}));
  }
  // Only part of the text is searched for, so the unit or trailing zeros do not matter.
  EXPECT_NE(metric[0].find("0.25"), std::string::npos) << metric[0];
  EXPECT_NE(metric[6].find("0.6"), std::string::npos) << metric[6];  // 60 cm
}

}  // namespace
}  // namespace caldrix
