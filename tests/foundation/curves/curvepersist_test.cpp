/*
 * Checks how a curve is written as key and value lines and read back. Save fills a LineWriter with
 * pairs, and Load takes them from a LineReader, whose `next` tells how many lines were used. Bad
 * input falls into two groups: values that make Load return false and leave the curve as it was,
 * and values that are replaced by a default with a note in the log. Both groups are tested by
 * changing one line of a shared good record, so the line numbers in the case tables depend on the
 * order of that record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/curves/keyvaluelines.h"
#include "foundation/log.h"

namespace caldrix {
namespace {

using Lines = test::KeyValueLines;
using test::LineReader;
using test::LineWriter;

TEST(CurvePersistTest, SavedKeys) {
  Curve curve;
  curve.SetFromPolyline({{12.5f, 0, -3}});
  curve.points[0].id = 1001;
  curve.points[0].data[0] = 1.5f;
  curve.points[0].handleOut = {0.25f, -1, 2};
  LineWriter out;
  curve.Save(out);
  // Four header lines, one point line, sixteen data lines and one handle line make 22, so the last
  // index is 21.
  ASSERT_EQ(out.lines.size(), 4u + 1u + 16u + 1u);
  const Lines head = {{"Closed", "0"},   {"NumData", "16"},          {"NumPoints", "1"},
                      {"NumData2", "1"}, {"P0", "12.5,0,-3,0,1001"}, {"D0,0", "1.5"},
                      {"D0,1", "0"}};
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(out.lines[i], head[i]);
  // The data lines start at index 5, so value 15 of the only point is at index 20.
  EXPECT_EQ(out.lines[20], (std::pair<std::string, std::string>("D0,15", "0")));
  // The fields are the type, handleIn and handleOut. handleIn was not set above and is written at
  // the point's own position, 12.5,0,-3.
  EXPECT_EQ(out.lines[21], (std::pair<std::string, std::string>("I0", "0,12.5,0,-3,0.25,-1,2")));
}

TEST(CurvePersistTest, RoundTrip) {
  Curve curve;
  curve.SetPoints({{0, 1, 0}, {10.123456f, 2, -4}, {3, 0, 8.5f}, {-7, 0, 2}}, nullptr, true);
  curve.points[1].type = CurvePoint::kFreeCubic;
  curve.points[1].handleIn = {9, 2, -5};
  curve.points[2].type = CurvePoint::kArc;
  curve.points[3].type = CurvePoint::kCorner;
  // This is the highest id in the curve, so it decides nextId after loading: 1500 gives 1501.
  curve.points[2].id = 1500;
  // Sixteen different values from -2 to 5.5, so a value stored under the wrong index would show.
  for (int k = 0; k < 16; ++k) curve.points[3].data[k] = 0.5f * static_cast<float>(k) - 2;
  // Runs after the types are set and before saving, so that the handles compared below belong to
  // the final types.
  curve.UpdateAutoTangents();
  LineWriter out;
  curve.Save(out);

  Curve loaded;
  LineReader in(out.lines);
  ASSERT_TRUE(loaded.Load(in));
  // Load must use up the whole record; a line left over would be taken for the start of whatever
  // follows in the stream.
  EXPECT_EQ(in.next, out.lines.size());
  EXPECT_TRUE(loaded.closed);
  EXPECT_EQ(loaded.nextId, 1501);
  ASSERT_EQ(loaded.points.size(), curve.points.size());
  for (size_t i = 0; i < curve.points.size(); ++i) {
    const CurvePoint& a = curve.points[i];
    const CurvePoint& b = loaded.points[i];
    EXPECT_TRUE(a.SameAttributes(b, 1e-6f));
    // Geometry gets a wider tolerance than the attributes, because a coordinate such as 10.123456
    // passes through decimal text.
    EXPECT_TRUE(Point3::IsNear(a.position, b.position, 1e-5f));
    EXPECT_TRUE(Point3::IsNear(a.handleIn, b.handleIn, 1e-5f));
    EXPECT_TRUE(Point3::IsNear(a.handleOut, b.handleOut, 1e-5f));
  }
  // Saving the loaded curve writes the same text.
  LineWriter again;
  loaded.Save(again);
  EXPECT_EQ(again.lines, out.lines);
}

// A stream without lines counts as a successful load of an open curve without points, and the next
// id is then 1001.
TEST(CurvePersistTest, EmptyStream) {
  Curve curve;
  LineReader in({});
  ASSERT_TRUE(curve.Load(in));
  EXPECT_TRUE(curve.points.empty());
  EXPECT_FALSE(curve.closed);
  EXPECT_EQ(curve.nextId, 1001);
}

// The record has neither "NumData2" nor an "I0" line, so the type comes from the fourth field of
// "P0": 1 gives a corner and 0.5 an automatic smooth point.
TEST(CurvePersistTest, OlderFormWithoutHandles) {
  for (const char* smoothness : {"1", "0.5"}) {
    SCOPED_TRACE(smoothness);
    LineReader in({{"Closed", "1"},
                   {"NumData", "2"},
                   {"NumPoints", "1"},
                   {"P0", std::string("1,2,3,") + smoothness + ",1005"},
                   {"D0,0", "7"},
                   {"D0,1", "8"},
                   {"DataInfo0", "width"},
                   {"DataInfo1", "height"}});
    Curve curve;
    ASSERT_TRUE(curve.Load(in));
    // The two "DataInfo" lines must be consumed as well, although nothing of them is checked in
    // the curve.
    EXPECT_EQ(in.next, in.lines.size());
    ASSERT_EQ(curve.points.size(), 1u);
    const CurvePoint& p = curve.points[0];
    EXPECT_EQ(p.type, smoothness[0] == '1' ? CurvePoint::kCorner : CurvePoint::kAutoSmooth);
    EXPECT_EQ(p.id, 1005);
    EXPECT_EQ(p.position, (Point3{1, 2, 3}));
    // The handles stay at the origin, not at the point's position 1,2,3.
    EXPECT_EQ(p.handleIn, Point3{});
    EXPECT_EQ(p.data[1], 8.0f);
    // "NumData" is 2 here, so the remaining values of the point's data keep 0.
    EXPECT_EQ(p.data[2], 0.0f);
    EXPECT_EQ(curve.nextId, 1006);
  }
}

// A closed curve of two points without data values. The case tables address it by index: 0 to 3
// are the header, 4 and 5 the points, 6 and 7 their types and handles.
const Lines kGoodRecord = {{"Closed", "1"},         {"NumData", "0"},       {"NumPoints", "2"},
                           {"NumData2", "2"},       {"P0", "0,0,0,0,1000"}, {"P1", "5,0,5,0,1001"},
                           {"I0", "0,0,0,0,0,0,0"}, {"I1", "1,5,0,5,5,0,5"}};

// The record with line `line` set to `value` (removed when null).
Lines Changed(size_t line, const char* value) {
  Lines lines = kGoodRecord;
  if (value) {
    lines[line].second = value;
  } else {
    // Later lines move up by one, so the reader meets the following key where the removed one was
    // due.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
  }
  return lines;
}

// What is unsafe to take is refused whole: the curve stays as it was, with one log line.
TEST(CurvePersistTest, UnsafeRecordsAreRefusedAndTheCurveKept) {
  // Each case spoils one value. 70000 fits an integer but is still refused as a point count; 1e39
  // lies above the largest float, about 3.4e38; and 2147483647 is the largest 32-bit id, so nextId
  // could not be one more.
  const struct {
    const char* name;
    size_t line;
    const char* value;
  } cases[] = {
      {"negative count", 2, "-1"},
      {"huge count", 2, "70000"},
      {"count beyond 32 bits", 2, "99999999999"},
      {"count that is no whole number", 2, "1e308"},
      {"handle count that is no whole number", 3, "2.5"},
      {"not a number", 4, "nan,0,0,0,1000"},
      {"infinite", 5, "5,0,inf,0,1001"},
      {"beyond float range", 5, "5,0,1e39,0,1001"},
      {"id beyond 32 bits", 5, "5,0,5,0,99999999999"},
      {"id without a successor", 5, "5,0,5,0,2147483647"},
      {"unknown point type", 7, "7,5,0,5,5,0,5"},
      {"infinite handle", 6, "0,0,0,0,0,0,-inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Curve curve;
    curve.SetFromPolyline({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    const Curve before = curve;
    LineReader in(Changed(c.line, c.value));
    LogCapture capture;
    EXPECT_FALSE(curve.Load(in));
    EXPECT_EQ(capture.Count(), 1u);
    ASSERT_EQ(curve.points.size(), 3u);
    EXPECT_EQ(curve.points[2].position, before.points[2].position);
    EXPECT_EQ(curve.nextId, before.nextId);
    // The record says closed, so an open curve here shows that the header was not applied before
    // the later lines were checked.
    EXPECT_FALSE(curve.closed);
  }
  // The unchanged record loads.
  Curve curve;
  // Guards the table above: the refusals come from the changed values, not from the record itself.
  LineReader in(kGoodRecord);
  EXPECT_TRUE(curve.Load(in));
  EXPECT_EQ(curve.points.size(), 2u);
}

// Missing, short and malformed values take the defaults of the saved form, so that older and
// hand-edited files keep their curves; each is noted to the reader.
TEST(CurvePersistTest, MissingOrShortValuesTakeTheirDefaults) {
  // `notes` is the number of log messages expected, and `check` looks at the curve that results.
  const struct {
    const char* name;
    size_t line;
    const char* value;
    size_t notes;
    std::function<void(const Curve&)> check;
  } cases[] = {
      {"closed flag not a number", 0, "yes", 1, [](const Curve& c) { EXPECT_FALSE(c.closed); }},
      {"no closed flag", 0, nullptr, 1, [](const Curve& c) { EXPECT_FALSE(c.closed); }},
      {"count not a number", 2, "many", 1, [](const Curve& c) { EXPECT_TRUE(c.points.empty()); }},
      {"missing point", 5, nullptr, 1,
       [](const Curve& c) {
         ASSERT_EQ(c.points.size(), 2u);
         EXPECT_EQ(c.points[1].position, Point3{});
         EXPECT_EQ(c.points[1].id, 0);
         EXPECT_EQ(c.points[1].type, CurvePoint::kAutoSmooth);  // from "I1"
         // Point 1 has lost its id, so the highest one left is 1000 from point 0.
         EXPECT_EQ(c.nextId, 1001);
       }},
      {"field not a number", 5, "5,7,x,0,1001", 1,
       [](const Curve& c) {
         // Fields before the bad one are kept. From "x" on nothing is taken, so the id is 0
         // although the line still ends in 1001.
         EXPECT_EQ(c.points[1].position, (Point3{5, 7, 0}));
         EXPECT_EQ(c.points[1].id, 0);
       }},
      {"too few fields", 5, "5,0,5", 1,
       [](const Curve& c) {
         EXPECT_EQ(c.points[1].position, (Point3{5, 0, 5}));
         EXPECT_EQ(c.points[1].id, 0);
       }},
      {"missing handles", 7, nullptr, 1,
       [](const Curve& c) {
         // While "NumData2" is present, a lost handle line gives type 0; the smoothness field is
         // not consulted as it is in the older form.
         EXPECT_EQ(c.points[1].type, CurvePoint::kCorner);
         EXPECT_EQ(c.points[1].handleIn, Point3{});
       }},
      {"handle not a number", 7, "3,1,2,3,4,5,zero", 1,
       [](const Curve& c) {
         EXPECT_EQ(c.points[1].type, CurvePoint::kFreeCubic);
         EXPECT_EQ(c.points[1].handleIn, (Point3{1, 2, 3}));
         EXPECT_EQ(c.points[1].handleOut, (Point3{4, 5, 0}));
       }},
      {"nothing after the point count", 3, nullptr, 0,
       [](const Curve& c) {
         // Without "NumData2" the older form: handles at the origin, types from smoothness.
         EXPECT_EQ(c.points.size(), 2u);
         EXPECT_EQ(c.points[1].type, CurvePoint::kAutoSmooth);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Curve curve;
    LineReader in(Changed(c.line, c.value));
    LogCapture capture;
    ASSERT_TRUE(curve.Load(in));
    EXPECT_EQ(capture.Count(), c.notes);
    c.check(curve);
  }
  // Data values: a missing one and one that is no number are 0.
  LineReader data({{"NumData", "2"}, {"NumPoints", "1"}, {"P0", "1,2,3,1,1005"}, {"D0,1", "x"}});
  Curve curve;
  LogCapture capture;
  ASSERT_TRUE(curve.Load(data));
  EXPECT_EQ(capture.Count(), 3u);  // "Closed", "D0,0" and "D0,1"
  EXPECT_EQ(curve.points[0].data[0], 0.0f);
  EXPECT_EQ(curve.points[0].data[1], 0.0f);
  EXPECT_EQ(curve.points[0].id, 1005);
}

}  // namespace
}  // namespace caldrix
