/*
 * Checks the text, place, angle, colour and size of length labels by drawing them onto a canvas
 * that records its calls instead of painting. The first tests cover the texts alone, the next ones
 * single labels beside a segment or under a point, and the last ones whole lists in which short
 * segments are skipped. In a recorded call the values are size, x, y and angle, in that order.
 * Tests that draw several times clear the record in between, since calls pile up on the shared
 * canvas.
 */
#include "view/snap/lengthlabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "outline/shapecanvas.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "view/snap/snapfixture.h"

namespace caldrix {
namespace {

// Single precision pi for the expected text angles.
constexpr float kPiLabel = 3.14159265f;

// Labels over a plan camera of one inch per pixel (screen y = 1024 - z). The recording
// canvas measures a text half its size wide per character and its size high.
class LengthLabelTest : public ::testing::Test {
 protected:
  // Pins each setting the labels fall back on. The plan and perspective colours differ, so a
  // recorded colour shows which of the two was chosen.
  void SetUp() override {
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    settings.AutoDimMode = 0;
    settings.AutoDimFontSize = 10;
    settings.AutoDimFontIndex = 3;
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
  // Texts in drawing order, so a comparison also checks which segment came first.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& call : canvas.calls) out.push_back(call.text);
    return out;
  }

  test::RecordingSnapCanvas canvas;
  Settings settings;
};

TEST_F(LengthLabelTest, MeasuredValuesReplaceEveryPlaceholder) {
  // Unit 7 gives the same kind as unit 0.
  const std::vector<std::pair<int, int>> kinds = {
      {0, kUnitLength},           {1, kUnitFeet},         {2, kUnitInches},
      {3, kUnitImperialLength},   {4, kUnitMetricLength}, {5, kUnitMillimetres},
      {6, kUnitMillimetreNumber}, {7, kUnitLength}};
  for (const auto& [unit, kind] : kinds) EXPECT_EQ(MeasureUnitKind(unit), kind) << unit;
  const std::string inches = FormatUnitValue(kUnitInches, 30.0f, 0);
  // Unit 2 means inches when units are written out. Without units the number is whole feet or
  // metres instead, chosen by the metric flag: 100 inches are 2.54 metres, so "<> m" becomes "3
  // m", where the "m" is the text's own. A text without a placeholder comes back as it is.
  const struct {
    const char* text;
    float length;
    bool withUnits;
    bool metric;
    std::string expected;
  } cases[] = {
      {"<> a <>", 30.0f, true, false, inches + " a " + inches},
      {"bez", 30.0f, true, false, "bez"},
      {"<>", 30.0f, false, false, "3"},    // 2.5 feet, half away from zero
      {"<>", 30.0f, false, true, "1"},     // 0.762 metres
      {"<>", -30.0f, false, false, "-3"},  // away from zero on both sides
      {"<> m", 100.0f, false, true, "3 m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatMeasuredValue(c.text, c.length, c.withUnits, 2, c.metric), c.expected)
        << c.text << " " << c.length;
  // The short form must give the same as the long one with units.
  EXPECT_EQ(FormatMeasuredText("<> a <>", 30.0f, 2), inches + " a " + inches);
}

TEST_F(LengthLabelTest, DimensionModeChoosesTheLengths) {
  // The plan and 3D lengths differ on purpose, so each mode's text shows which one it took.
  const std::string plan = FormatUnitValue(kUnitLength, 100.0f, 0);
  const std::string full = FormatUnitValue(kUnitLength, 120.0f, 0);
  EXPECT_EQ(BuildLengthLabelText(0, 100.0f, 120.0f, 0), plan);
  EXPECT_EQ(BuildLengthLabelText(1, 100.0f, 120.0f, 0), full);
  // With equal lengths the combined mode writes one line, not the same value twice.
  EXPECT_EQ(BuildLengthLabelText(2, 100.0f, 100.0f, 0), plan);
  EXPECT_EQ(BuildLengthLabelText(2, 100.0f, 120.0f, 0),
            plan + GetResString(10825) + "\n" + full + " (3D)");
  EXPECT_TRUE(BuildLengthLabelText(3, 100.0f, 120.0f, 0).empty());
  // The last argument picks the unit by the same numbers as MeasureUnitKind: 3 is imperial length,
  // 6 a bare millimetre number.
  EXPECT_EQ(BuildLengthLabelText(0, 30.0f, 30.0f, 3), FormatUnitValue(kUnitImperialLength, 30, 0));
  EXPECT_EQ(BuildLengthLabelText(0, 30.0f, 30.0f, 6),
            FormatUnitValue(kUnitMillimetreNumber, 30, 0));
}

// Where a label beside a screen segment lands: "12" measures 10 by 10 at size 10.
TEST_F(LengthLabelTest, SegmentLabelsSitOnTheLeftOfTheDrawingDirectionAndNeverUpsideDown) {
  // The first case has its middle at (200, 500). The ink starts half its width to the left, at
  // 195, and 13 above the line, at 487: its height of 10 and a gap of 3. Half of an offset of 10
  // lifts it to 482, while an offset of -10 puts it below, at 506 + 5 = 511. The vertical cases
  // keep the same 13 sideways, 213 and 187, and start 5 before the middle along the reading
  // direction.
  const struct {
    const char* name;
    Point2 a, b;
    float offset;
    bool centred;
    Point2 at;  // the top left of the ink
    float angle;
  } cases[] = {
      {"left to right: above", {100, 500}, {300, 500}, 0, false, {195, 487}, 0},
      {"right to left: below, reading left to right",
       {300, 500},
       {100, 500},
       0,
       false,
       {195, 506},
       0},
      {"negative offset: the other side", {100, 500}, {300, 500}, -10, false, {195, 511}, 0},
      {"half the offset widens the gap", {100, 500}, {300, 500}, 10, false, {195, 482}, 0},
      {"downward: on the screen's right",
       {200, 400},
       {200, 600},
       0,
       false,
       {213, 495},
       -1.5f * kPiLabel},
      {"upward: on the screen's left, reading upward",
       {200, 600},
       {200, 400},
       0,
       false,
       {187, 505},
       -0.5f * kPiLabel},
      {"centred: unturned at the middle", {100, 500}, {300, 500}, 10, true, {205, 500}, 0},
  };
  for (const auto& c : cases) {
    canvas.calls.clear();
    // Colour 1 is neither 0 nor white, so it is used as given and the text is drawn exactly once.
    DrawSegmentLabel(canvas, settings, "12", c.a, c.b, 1u, c.offset, 0, 10.0f, 0, c.centred);
    ASSERT_EQ(canvas.calls.size(), 1u) << c.name;
    EXPECT_NEAR(canvas.calls[0].values[1], c.at.x, 1e-3f) << c.name;
    EXPECT_NEAR(canvas.calls[0].values[2], c.at.y, 1e-3f) << c.name;
    EXPECT_NEAR(canvas.calls[0].values[3], c.angle, 1e-5f) << c.name;
  }
  canvas.calls.clear();
  // An empty text must not reach the canvas at all.
  DrawSegmentLabel(canvas, settings, "", {0, 0}, {100, 0}, 1u, 0.0f, 0, 10.0f, 0, false);
  EXPECT_TRUE(canvas.calls.empty());
}

// Colour 0 is the view's label colour, -1 white over a black copy one pixel down and right;
// font -1 and size 0 come from the settings, a plan size is in world units.
TEST_F(LengthLabelTest, LabelColoursFontsAndSizesComeFromTheSettings) {
  const struct {
    const char* name;
    uint32_t colour;
    int viewKind;
    float size;
    std::vector<uint32_t> colours;
    float drawnSize;
  } cases[] = {
      {"plan colour", 0u, 0, 0.0f, {0xFF112233u}, 10.0f},
      {"perspective colour", 0u, 2, 0.0f, {0xFF445566u}, 10.0f},
      {"own colour", 0xFF00FF00u, 0, 0.0f, {0xFF00FF00u}, 10.0f},
      {"shadowed", 0xFFFFFFFFu, 0, 0.0f, {0xFF000000u, 0xFFFFFFFFu}, 10.0f},
      {"world size in plan", 0u, 0, 24.0f, {0xFF112233u}, 12.0f},
      {"settings size in perspective", 0u, 2, 24.0f, {0xFF445566u}, 10.0f},
  };
  // Two world units per pixel: a plan size of 24 is drawn at 24 / 2 = 12. The perspective view
  // ignores that size and keeps the 10 from the settings.
  canvas.pixelSize = 2.0f;
  for (const auto& c : cases) {
    canvas.calls.clear();
    canvas.viewKind = c.viewKind;
    DrawSegmentLabel(canvas, settings, "12", {100, 500}, {300, 500}, c.colour, 0, -1, c.size, 0,
                     false);
    // A shadowed label makes two calls. The black copy has to come first, otherwise it would cover
    // the white text.
    ASSERT_EQ(canvas.calls.size(), c.colours.size()) << c.name;
    for (size_t i = 0; i < c.colours.size(); ++i)
      EXPECT_EQ(canvas.calls[i].colour, c.colours[i]) << c.name;
    EXPECT_FLOAT_EQ(canvas.calls[0].values[0], c.drawnSize) << c.name;
    if (c.colours.size() == 2) {
      // The white text is compared with the shadow recorded before it, hence one less in x and in
      // y.
      EXPECT_FLOAT_EQ(canvas.calls[1].values[1], canvas.calls[0].values[1] - 1) << c.name;
      EXPECT_FLOAT_EQ(canvas.calls[1].values[2], canvas.calls[0].values[2] - 1) << c.name;
    }
  }
}

// A label under a point: centred on it, hanging below, moved by the offset; none for a point
// behind the eye or an empty text.
TEST_F(LengthLabelTest, ScreenLabelsHangUnderTheirPoint) {
  // Screen depth follows the height, so points below the ground lie behind the eye.
  canvas.view.viewProjection.m[1][2] = 1.0f;
  // The point lands at screen y 1024 - 724 = 300. "abcd" is 4 * 5 = 20 wide, so its left edge is
  // 300 - 10, plus the offset of 4; its top is the point's y plus 6.
  DrawScreenLabel(canvas, settings, {300, 0, 724}, "abcd", 0u, {4, 6});
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].text, "abcd");
  EXPECT_FLOAT_EQ(canvas.calls[0].values[1], 300 - 10 + 4);
  EXPECT_FLOAT_EQ(canvas.calls[0].values[2], 300 + 6);
  EXPECT_EQ(canvas.calls[0].colour, 0xFF112233u);
  canvas.calls.clear();
  // A height of -2 puts this point behind the eye under the matrix set above.
  DrawScreenLabel(canvas, settings, {300, -2, 724}, "abcd", 0u, {0, 0});
  DrawScreenLabel(canvas, settings, {300, 0, 724}, "", 0u, {0, 0});
  EXPECT_TRUE(canvas.calls.empty());
  DrawScreenLabel(canvas, settings, {300, 0, 724}, "ab", 0xFFFFFFFFu, {0, 0});
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].colour, 0xFF000000u);
  EXPECT_EQ(canvas.calls[1].colour, 0xFFFFFFFFu);
}

TEST_F(LengthLabelTest, PointListsLabelSegmentsLongerThanFiftyPixels) {
  // 60 pixels, then 40, then 60 again but climbing 80 inches (100 long, 60 flat).
  const std::vector<Point3> points = {{100, 0, 500}, {160, 0, 500}, {200, 0, 500}, {260, 80, 500}};
  // With the flag false the labels give the 3D length; with true, as in the next call, they give
  // the plan length, so the climbing segment reads 60.
  DrawSegmentLengths(canvas, settings, points, false, 0u, 0.0f, nullptr, 0.0f, false);
  EXPECT_EQ(Texts(), (std::vector<std::string>{FormatUnitValue(kUnitLength, 60, 0),
                                               FormatUnitValue(kUnitLength, 100, 0)}));
  canvas.calls.clear();
  DrawSegmentLengths(canvas, settings, points, true, 0u, 0.0f, nullptr, 0.0f, false);
  EXPECT_EQ(Texts(), (std::vector<std::string>{FormatUnitValue(kUnitLength, 60, 0),
                                               FormatUnitValue(kUnitLength, 60, 0)}));
  canvas.calls.clear();
  // Supplied texts are matched by segment number, not by label drawn: skipping the short middle
  // segment drops "b" and leaves "c" with the third.
  const std::vector<std::string> texts = {"a", "b", "c"};
  DrawSegmentLengths(canvas, settings, points, false, 0u, 0.0f, &texts, 0.0f, false);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "c"}));
  canvas.calls.clear();
  // One point makes no segment.
  DrawSegmentLengths(canvas, settings, {points[0]}, false, 0u, 0.0f, nullptr, 0.0f, false);
  EXPECT_TRUE(canvas.calls.empty());
  // In author mode the limit is about 35 pixels, so the 40-pixel segment is labelled too.
  StartupOptions author;
  author.AuthorMode = true;
  SetStartupOptions(author);
  DrawSegmentLengths(canvas, settings, points, true, 0u, 0.0f, nullptr, 0.0f, false);
  // The options are global, so they go back to their defaults right after the drawing, before
  // another test can see author mode.
  SetStartupOptions({});
  EXPECT_EQ(canvas.calls.size(), 3u);
}

TEST_F(LengthLabelTest, OutlineLabelsFollowTheDimensionModeAndPutBearingsOpposite) {
  // One segment is 60 pixels long and the other 40, so only the first is long enough for a label.
  const std::vector<SegmentLengthLabel> labels = {GroundLabel({100, 0, 500}, {160, 0, 500}),
                                                  GroundLabel({300, 0, 500}, {340, 0, 500})};
  DrawSegmentLengthsByMode(canvas, labels, settings, 0u, 0.0f, 0, 12.0f, 0, 0);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].text, FormatUnitValue(kUnitLength, 60.0f, 0));
  EXPECT_EQ(canvas.calls[0].colour, 0xFF112233u);
  canvas.calls.clear();
  canvas.viewKind = 2;
  DrawSegmentLengthsByMode(canvas, labels, settings, 0u, 0.0f, 0, 12.0f, 0, 0);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].colour, 0xFF445566u);
  // A bearing goes on the other side of the segment: below where the length is above.
  canvas.viewKind = 0;
  canvas.calls.clear();
  SegmentLengthLabel withBearing = labels[0];
  withBearing.bearing = "N 90 E";
  // The segment lies at screen y 1024 - 500 = 524. The length's top must be above 520 and the
  // bearing's below 528, which proves opposite sides without fixing the exact gaps.
  DrawSegmentLengthsByMode(canvas, {withBearing}, settings, 0u, 8.0f, 0, 12.0f, 0, 0);
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[1].text, "N 90 E");
  EXPECT_LT(canvas.calls[0].values[2], 1024 - 500 - 4);
  EXPECT_GT(canvas.calls[1].values[2], 1024 - 500 + 4);
  // Mode 3 gives no label.
  canvas.calls.clear();
  settings.AutoDimMode = 3;
  DrawSegmentLengthsByMode(canvas, labels, settings, 0u, 0.0f, 0, 12.0f, 0, 0);
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace caldrix
