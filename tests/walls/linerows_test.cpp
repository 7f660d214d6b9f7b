#include "walls/linerows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "outline/shape.h"

namespace caldrix::test {
namespace {

constexpr WallPointRows kLineRowsTestRows{30, 31, 32, 4, 1};
constexpr int32_t kLineRowsTestCaption = 9311;

void MakeLineRowsTestWall(Shape& wall) {
  wall.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {120, 0, 0}, {120, 0, 120}}, {0, 0, 0}, false);
}

// Each row reaches its own slot (or the point types) and leaves the other alone.
TEST(WallPointRowsTest, RowsSetAndReadTheirOwnSlot) {
  struct Case {
    int32_t row;
    const char* value;
    int32_t slot;  // -1: the point type
  };
  for (const Case& c : {Case{31, "2", 4}, Case{32, "48", 1}, Case{30, "1", -1}}) {
    SCOPED_TRACE(c.row);
    Shape wall{0};
    MakeLineRowsTestWall(wall);
    const float otherBefore = wall.GetCommonPointData(c.slot == 4 ? 1 : 4);
    EXPECT_EQ(SetWallPointRow(kLineRowsTestRows, wall, c.row, c.value, nullptr),
              PointRowSet::kChanged);
    if (c.slot >= 0) {
      EXPECT_FLOAT_EQ(wall.GetCommonPointData(c.slot), std::stof(c.value));
      EXPECT_FLOAT_EQ(wall.GetCommonPointData(c.slot == 4 ? 1 : 4), otherBefore);
    } else {
      EXPECT_EQ(wall.GetCommonPointType(), 1);
    }
    std::string text;
    PropExtra extra;
    ASSERT_TRUE(GetWallPointRow(kLineRowsTestRows, wall, c.row, text, &extra));
    EXPECT_FLOAT_EQ(std::stof(text), std::stof(c.value));
  }
}

TEST(WallPointRowsTest, OtherRowsAreLeftToTheKind) {
  Shape wall{0};
  MakeLineRowsTestWall(wall);
  std::string text = "untouched";
  EXPECT_FALSE(GetWallPointRow(kLineRowsTestRows, wall, 29, text, nullptr));
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(SetWallPointRow(kLineRowsTestRows, wall, 33, "1", nullptr), PointRowSet::kOtherRow);
}

// A corner row over no points, or over points of different corners, offers no choice.
TEST(WallPointRowsTest, CornerRowWithoutOneCommonCorner) {
  Shape empty{0};
  EXPECT_EQ(WallCornerRow(kLineRowsTestRows, empty, kLineRowsTestCaption).value, Prop::kNoSelText);
  Shape wall{0};
  MakeLineRowsTestWall(wall);
  wall.SetPointData(4, 3.0f, true);
  EXPECT_EQ(WallCornerRow(kLineRowsTestRows, wall, kLineRowsTestCaption).value, "3");
  wall.curves[0]->points[1].data[4] = 1.0f;
  EXPECT_EQ(WallCornerRow(kLineRowsTestRows, wall, kLineRowsTestCaption).value, Prop::kNoSelText);
}

struct LineRowsTestKind {
  bool flag = false;
  float number = 1.0f;
  float bounded = 0.0f;
  int32_t whole = 0;
};
constexpr BoolFieldRow<LineRowsTestKind> kLineRowsTestFlags[] = {{1, &LineRowsTestKind::flag}};
constexpr FloatFieldRow<LineRowsTestKind> kLineRowsTestNumbers[] = {
    {2, &LineRowsTestKind::number}, {3, &LineRowsTestKind::bounded, -10.0f, 10.0f}};
constexpr IntFieldRow<LineRowsTestKind> kLineRowsTestWholes[] = {{4, &LineRowsTestKind::whole}};
constexpr FieldRows<LineRowsTestKind> kLineRowsTestFields{
    kLineRowsTestFlags, kLineRowsTestNumbers, kLineRowsTestWholes, {}};

// The line kinds' own parsing: any number above 0 is on, text that is no finite number is 0
// (not the old value, as FieldRows::Set keeps it), whole rows take the whole part, in range.
TEST(LineFieldRowTest, ParsesAsTheLineKindsDo) {
  struct Case {
    int32_t row;
    const char* value;
    const char* read;
  };
  for (const Case& c :
       {Case{1, "0.5", "1"}, Case{1, "0", "0"}, Case{1, "-2", "0"}, Case{2, "12.25", "12.250000"},
        Case{2, "abc", "0.000000"}, Case{2, "inf", "0.000000"}, Case{3, "25", "10.000000"},
        Case{3, "-25", "-10.000000"}, Case{4, "2.9", "2"}, Case{4, "-1.5", "-1"},
        Case{4, "1e12", "2147483647"}, Case{4, "-1e12", "-2147483648"}}) {
    SCOPED_TRACE(std::string(c.value));
    LineRowsTestKind kind;
    kind.flag = true;
    kind.number = 7.0f;
    ASSERT_TRUE(SetLineFieldRow(kLineRowsTestFields, kind, c.row, c.value));
    std::string text;
    ASSERT_TRUE(kLineRowsTestFields.Get(kind, c.row, text));
    EXPECT_EQ(text, c.read);
  }
  LineRowsTestKind kind;
  EXPECT_FALSE(SetLineFieldRow(kLineRowsTestFields, kind, 5, "1"));
}

// The closed row closes the first curve and opening drops the holes; without a curve nothing
// changes. A kind without a closed row (-1) leaves it to others.
TEST(LineShapeRowsTest, ClosedAndPointTypeRows) {
  constexpr LineShapeRows rows{40, 43};
  Shape line{0};
  MakeLineRowsTestWall(line);
  std::string text;
  ASSERT_TRUE(GetLineShapeRow(rows, line, 40, text, nullptr));
  EXPECT_EQ(text, "0");
  EXPECT_EQ(SetLineShapeRow(rows, line, 40, "1", nullptr), PointRowSet::kChanged);
  ASSERT_TRUE(GetLineShapeRow(rows, line, 40, text, nullptr));
  EXPECT_EQ(text, "1");
  EXPECT_EQ(SetLineShapeRow(rows, line, 43, "1", nullptr), PointRowSet::kChanged);
  EXPECT_EQ(line.GetCommonPointType(), 1);
  EXPECT_EQ(SetLineShapeRow(rows, line, 41, "1", nullptr), PointRowSet::kOtherRow);
  EXPECT_FALSE(GetLineShapeRow(rows, line, 41, text, nullptr));

  Shape empty{0};
  EXPECT_EQ(SetLineShapeRow(rows, empty, 40, "1", nullptr), PointRowSet::kUnchanged);
  ASSERT_TRUE(GetLineShapeRow(rows, empty, 40, text, nullptr));
  EXPECT_EQ(text, "0");
  constexpr LineShapeRows open{-1, 43};
  EXPECT_EQ(SetLineShapeRow(open, line, -2, "1", nullptr), PointRowSet::kOtherRow);
  EXPECT_EQ(SetLineShapeRow(open, line, 40, "0", nullptr), PointRowSet::kOtherRow);
}

}  // namespace
}  // namespace caldrix::test
