/*
 * Checks a Range, a curve over t from 0 to 1 with bounds and a variance, through evaluation,
 * editing, two saved forms, blending and drawing. Evaluation reads cached samples, so a test that
 * writes fields or curve points directly calls MarkDirty before evaluating again. Tests of
 * rejected input compare the text form before and after and expect one log entry. The random state
 * is global, so tests that depend on it set it first.
 */
#include "foundation/curves/range.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/curves/keyvaluelines.h"
#include "foundation/keyvalue.h"
#include "foundation/log.h"
#include "foundation/math/random.h"
#include "platform/testlocale.h"

namespace caldrix {
namespace {

using Lines = test::KeyValueLines;
using ListWriter = test::LineWriter;
using ListReader = test::LineReader;

// Builds a two-point range from the text form: fields two to four are minimum, maximum and
// variance, the fifth is the point count, then come x,z pairs. Values beyond -600 to 600 would be
// clamped when evaluated.
Range Sloped(float start, float end) {
  Range range;
  range.FromString("0,-600,600,0,2,0," + std::to_string(start) + ",1," + std::to_string(end));
  return range;
}

TEST(RangeTest, NewRangeIsFlatZero) {
  Range range;
  EXPECT_TRUE(range.IsFlat());
  for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 2.0f}) EXPECT_EQ(range.Evaluate(t, true, true), 0);
  EXPECT_EQ(range.ToString(),
            "0.000000,-600.000000,600.000000,0.000000,2,0.000000,0.000000,1.000000,0.000000");
  EXPECT_EQ(range.GetMaxValue(), 0.0f);
}

TEST(RangeTest, EvaluateInterpolatesSamplesAndClampsT) {
  Range range = Sloped(0, 100);
  EXPECT_FALSE(range.IsFlat());
  EXPECT_NEAR(range.Evaluate(0.5f, false, true), 50.0f, 0.5f);
  EXPECT_NEAR(range.Evaluate(0.25f, false, true), 25.0f, 0.5f);
  EXPECT_EQ(range.Evaluate(-3.0f, false, true), 0.0f);
  EXPECT_EQ(range.Evaluate(7.0f, false, true), 100.0f);
  // Plain interpolation would give 99.9995 here, so the exact comparison shows that a t this close
  // to 1 takes the end point's value.
  EXPECT_EQ(range.Evaluate(0.999995f, false, true), 100.0f);  // the end point's own value
  EXPECT_FALSE(range.IsDirty());
  EXPECT_EQ(range.GetSamples().points.size(), range.GetSamples().vertexInfo.size());

  // The bounds are plain fields, so the cached samples stay stale until MarkDirty. Unclamped, the
  // slope would give 80 at t = 0.8.
  range.minimum = 0;
  range.maximum = 40;
  range.MarkDirty();
  EXPECT_EQ(range.Evaluate(0.8f, false, true), 40.0f);
  EXPECT_NEAR(range.Evaluate(0.8f, false, false), 40.0f, 1e-3);  // samples are clamped too
  EXPECT_EQ(range.GetMaxValue(), 40.0f);
}

// A point moved directly: the next evaluation updates the curve's own automatic handles, not
// only the samples.
TEST(RangeTest, ResamplingUpdatesTheCurvesOwnHandles) {
  Range range = Sloped(0, 100);
  range.curve.SetPoints({{0, 0, 0}, {0.5f, 0, 100}, {1, 0, 0}}, nullptr, false);
  range.curve.points[1].position.z = 50;
  range.MarkDirty();
  Curve expected = range.curve;
  expected.UpdateAutoTangents();
  // Without this check the test could pass for nothing: the old handle has to differ from the
  // updated one before evaluation.
  ASSERT_NE(range.curve.points[1].handleIn, expected.points[1].handleIn);
  const Range& constRange = range;
  // Evaluate works on a const Range and still brings the handles of its curve up to date.
  constRange.Evaluate(0.5f, false, true);
  for (size_t i = 0; i < expected.points.size(); ++i) {
    EXPECT_EQ(range.curve.points[i].handleIn, expected.points[i].handleIn) << i;
    EXPECT_EQ(range.curve.points[i].handleOut, expected.points[i].handleOut) << i;
  }
}

// A draw happens even with variance off, so switching variance on or off does not shift the random
// sequence for later users of the shared state.
TEST(RangeTest, EveryEvaluationDrawsExactlyOneRandomNumber) {
  Range range = Sloped(10, 20);
  range.variance = 5;
  range.MarkDirty();
  for (bool withVariance : {false, true}) {
    RandomState = 1234;
    range.Evaluate(0.5f, withVariance, false);
    range.Evaluate(0.0f, withVariance, true);
    const uint32_t after = RandomState;
    RandomState = 1234;
    RandomDraw();
    RandomDraw();
    EXPECT_EQ(RandomState, after);
  }
  RandomState = 99;
  // One step of the generator by hand: 99 * 214013 + 2531011 = 23718298, whose upper bits give
  // 361, so r is about 0.011. The offset (2r - 1) * 5 is then about -4.89, which turns 15 into
  // about 10.11.
  const float r = static_cast<float>(((99u * 214013u + 2531011u) >> 16) & 0x7FFF) / 32767.0f;
  const float plain = range.Evaluate(0.5f, false, false);
  // The plain evaluation above has already advanced the state, so it is set again to get the same
  // draw.
  RandomState = 99;
  EXPECT_NEAR(range.Evaluate(0.5f, true, false), plain + (2 * r - 1) * 5, 1e-4);
}

TEST(RangeTest, ValueEditing) {
  Range range;
  range.minimum = 0;
  range.maximum = 100;
  // 150 is cut to the maximum of 100, and the handle moves along with the point.
  range.SetStartValue(150);
  EXPECT_EQ(range.curve.points.front().position.z, 100.0f);
  EXPECT_EQ(range.curve.points.front().handleOut.z, 100.0f);
  range.SetEndValue(-5);
  EXPECT_EQ(range.curve.points.back().position.z, 0.0f);

  range.FromString("0,0,100,0,2,0,10,1,50");
  // Values are mirrored within the bounds 0 to 100: 10 becomes 100 - 10 = 90, and 50 stays where
  // it is.
  range.Invert();
  ASSERT_EQ(range.curve.points.size(), 2u);
  EXPECT_EQ(range.curve.points[0].position, (Point3{0, 0, 90}));
  EXPECT_EQ(range.curve.points[1].position, (Point3{1, 0, 50}));
  for (const CurvePoint& p : range.curve.points) {
    EXPECT_EQ(p.handleIn, p.position);
    EXPECT_EQ(p.handleOut, p.position);
  }
}

TEST(RangeTest, TextForm) {
  Range range;
  range.minimum = -10;
  range.maximum = 10;
  range.value = 3;
  EXPECT_TRUE(range.FromString("12"));
  EXPECT_TRUE(range.IsFlat());
  EXPECT_EQ(range.Evaluate(0.5f, false, false), 10.0f);  // clamped into the bounds
  EXPECT_EQ(range.minimum, -10.0f);
  EXPECT_EQ(range.value, 3.0f);
  // Three fields still count as a single flat value. Had 1 and 2 been read as bounds, 7.5 would
  // have been clamped.
  EXPECT_TRUE(range.FromString("7.5,1,2"));
  EXPECT_EQ(range.Evaluate(0.0f, false, false), 7.5f);

  EXPECT_TRUE(range.FromString("1,0,20,30,2,0,5,1,6"));
  EXPECT_EQ(range.variance, 20.0f);  // cut to the span
  EXPECT_TRUE(range.FromString("1,0,20,-4,2,0,5,1,6"));
  EXPECT_EQ(range.variance, 0.0f);
  EXPECT_TRUE(range.FromString("1 , 0 , 20 , 2 , 0 , 9"));  // count 0 keeps the curve
  EXPECT_EQ(range.curve.points.size(), 2u);
  EXPECT_EQ(range.variance, 2.0f);
  EXPECT_TRUE(range.FromString("1,0,20,2,1,0.5,abc"));  // a single point; bad field reads 0
  ASSERT_EQ(range.curve.points.size(), 1u);
  EXPECT_EQ(range.Evaluate(0.5f, false, false), 0.0f);

  Range curved = Sloped(-100, 250);
  Range copy;
  EXPECT_TRUE(copy.FromString(curved.ToString()));
  EXPECT_EQ(copy.ToString(), curved.ToString());
}

// The counts fail in different ways: 3 with coordinates for two points, a negative one, one too
// large for an int, and 2 with the last coordinate missing.
TEST(RangeTest, TextWithABadCountIsRejectedWhole) {
  for (const char* text :
       {"1,0,20,2,3,0,5,1,6", "1,0,20,2,-1,0,5", "1,0,20,2,99999999999,0,5", "1,0,20,2,2,0,5,1"}) {
    Range range = Sloped(1, 2);
    const std::string before = range.ToString();
    LogCapture capture;
    EXPECT_FALSE(range.FromString(text)) << text;
    EXPECT_EQ(range.ToString(), before) << text;
    EXPECT_EQ(capture.Count(), 1u) << text;
  }
}

TEST(RangeTest, KeyForm) {
  Range flat;
  ListWriter writer;
  flat.Save(writer, "TrunkLen");
  // The key form holds the variance, the count under the caller's name and one x,z line per point.
  // The bounds are not written.
  EXPECT_EQ(writer.lines, (Lines{{"Var", "0"}, {"TrunkLen", "2"}, {"P0", "0,0"}, {"P1", "1,0"}}));

  Range curved = Sloped(-2.5f, 40);
  curved.variance = 1.5f;
  ListWriter out;
  curved.Save(out, "Len");
  out.lines.emplace_back("After", "x");
  ListReader in(out.lines);
  Range loaded;
  EXPECT_TRUE(loaded.Load(in, "Len"));
  EXPECT_EQ(loaded.variance, 1.5f);
  // The texts match, bounds included, because a new range already has the -600 to 600 that Sloped
  // sets.
  EXPECT_EQ(loaded.ToString(), curved.ToString());
  std::string value;
  // The reader gives a key only when it is next in order, so this shows that Load consumed exactly
  // its own lines.
  EXPECT_TRUE(in.Read("After", value));

  // A missing count keeps the curve; the variance still comes from "Var", without clamping.
  ListReader onlyVar(Lines{{"Var", "9000"}});
  Range kept = Sloped(3, 4);
  EXPECT_TRUE(kept.Load(onlyVar, "Len"));
  EXPECT_EQ(kept.variance, 9000.0f);
  EXPECT_EQ(kept.curve.points.back().position.z, 4.0f);
  ListReader nothing(Lines{});
  EXPECT_TRUE(kept.Load(nothing, "Len"));
  EXPECT_EQ(kept.variance, 0.0f);
}

// Tree style files and property texts must not change with the user's locale.
TEST(RangeTest, FormsAreTheSameUnderACommaLocale) {
  // Values with fractions matter here: a decimal comma would be taken for a field separator.
  Range range = Sloped(-2.5f, 40.25f);
  range.variance = 1.5f;
  ListWriter inC;
  range.Save(inC, "Len");
  const std::string textInC = range.ToString();
  test::ProcessLocaleGuard guard;
  if (!test::UseProcessLocale("cs_CZ.UTF-8")) GTEST_SKIP() << "no cs_CZ.UTF-8 locale";
  ListWriter inCzech;
  range.Save(inCzech, "Len");
  EXPECT_EQ(inCzech.lines, inC.lines);
  EXPECT_EQ(range.ToString(), textInC);
  Range back;
  EXPECT_TRUE(back.FromString(textInC));
  EXPECT_EQ(back.ToString(), textInC);
}

// The stream is read in order, so a rejected range must still consume its point keys, or whatever
// is loaded next would not find its own key.
TEST(RangeTest, KeysWithABadCountAreRejectedWholeAndConsumed) {
  const Lines cases[] = {
      {{"Var", "2"}, {"Len", "3"}, {"P0", "0,1"}, {"P1", "1,2"}, {"Next", "x"}},
      {{"Var", "2"}, {"Len", "-1"}, {"P0", "0,1"}, {"P1", "1,2"}, {"Next", "x"}},
      {{"Var", "2"}, {"Len", "2147483647"}, {"P0", "0,1"}, {"Next", "x"}},
  };
  for (const Lines& lines : cases) {
    Range range = Sloped(5, 6);
    const std::string before = range.ToString();
    ListReader reader(lines);
    LogCapture capture;
    EXPECT_FALSE(range.Load(reader, "Len")) << lines[1].second;
    EXPECT_EQ(range.ToString(), before);
    EXPECT_EQ(capture.Count(), 1u);
    std::string value;
    EXPECT_TRUE(reader.Read("Next", value)) << "the point keys were left unread";
  }
}

TEST(RangeTest, Interpolate) {
  Range a, b, blend;
  a.SetValue(10);
  b.SetValue(30);
  a.variance = 2;
  b.variance = 6;
  // Interpolate returns the blended variance, 2 + (6 - 2) * 0.25 = 3, while the flat values blend
  // to 10 + (30 - 10) * 0.25 = 15.
  EXPECT_EQ(blend.Interpolate(a, b, 0.25f), 3.0f);
  EXPECT_TRUE(blend.IsFlat());
  EXPECT_EQ(blend.Evaluate(0.5f, false, false), 15.0f);

  Range c = Sloped(0, 100);
  EXPECT_EQ(blend.Interpolate(a, c, 0.5f), 1.0f);
  // With a sloped input the result is 100 points at steps of 0.01, so the last lies at 0.99 and
  // point 50 at 0.5.
  ASSERT_EQ(blend.curve.points.size(), 100u);
  EXPECT_NEAR(blend.curve.points.back().position.x, 0.99f, 1e-4);
  EXPECT_NEAR(blend.curve.points[50].position.z, (10 + 50) / 2.0f, 0.5f);

  // Blending into one of the inputs works on the values before the change.
  Range self = Sloped(0, 100);
  self.Interpolate(self, a, 1.0f);
  EXPECT_NEAR(self.Evaluate(0.5f, false, false), 10.0f, 1e-3);
}

struct RecordingTarget : RangeDrawTarget {
  std::vector<Point2> line;
  uint32_t color = 0;
  std::vector<std::pair<Rect, int>> icons;
  void DrawLine(const std::vector<Point2>& points, uint32_t colorRef) override {
    line = points;
    color = colorRef;
  }
  void DrawStripIcon(const Rect& rect, int icon) override { icons.emplace_back(rect, icon); }
};

TEST(RangeTest, MapAndDraw) {
  Range range;
  // Equal bounds would mean dividing by zero, so the span is taken as 0.01: 0.005 / 0.01 puts the
  // value at half height.
  range.minimum = range.maximum = 5;
  const Range::Rect rect{10, 20, 110, 70};
  const Point2 mapped = range.MapToRect(0.5f, 5.005f, rect);  // span 0.01, not 0
  EXPECT_EQ(mapped.x, 60.0f);
  EXPECT_NEAR(mapped.y, 45.0f, 0.01f);

  Range sloped = Sloped(0, 100);
  sloped.minimum = 0;
  sloped.maximum = 100;
  // Right and bottom are exclusive: the ends would map to x = 110 and y = 70 but are held to 109
  // and 69, while the middle stays at 60, 45.
  EXPECT_EQ(sloped.MapToRect(0, 0, rect), (Point2{10, 69}));
  EXPECT_EQ(sloped.MapToRect(1, 100, rect), (Point2{109, 20}));
  EXPECT_EQ(sloped.MapToRect(0.5f, 50, rect), (Point2{60, 45}));

  RecordingTarget target;
  sloped.Draw(target, rect, 0xFF123456u, Range::HandleSize{8, 6}, 1, false);
  EXPECT_EQ(target.line.size(), sloped.GetSamples().points.size());
  // The top byte of the colour is dropped before it reaches the target.
  EXPECT_EQ(target.color, 0x00123456u);
  ASSERT_EQ(target.icons.size(), 2u);
  EXPECT_EQ(target.icons[0].second, Range::kPointIcon);
  EXPECT_EQ(target.icons[1].second, Range::kSelectedPointIcon);
  // Icons are centred on their point: 10 - 8 / 2 = 6 and 69 - 6 / 2 = 66.
  EXPECT_EQ(target.icons[0].first.left, 6);
  EXPECT_EQ(target.icons[0].first.top, 66);
  EXPECT_EQ(target.icons[0].first.right, 14);

  RecordingTarget flat;
  // The last argument asks for a flat line, so two points are enough even for a sloped curve, and
  // without a handle size no icons are drawn.
  sloped.Draw(flat, rect, 0, std::nullopt, -1, true);
  ASSERT_EQ(flat.line.size(), 2u);
  EXPECT_EQ(flat.line[0], (Point2{10, 69}));
  EXPECT_TRUE(flat.icons.empty());
}

}  // namespace
}  // namespace caldrix
