#include "walls/linerows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/math/matrix.h"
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

}  // namespace
}  // namespace caldrix::test
