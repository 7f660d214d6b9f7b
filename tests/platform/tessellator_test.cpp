#include "platform/tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace caldrix::platform {
namespace {

// Contours in the ground plane (y = 0); a contour "anticlockwise about +Y" has negative
// sum of x[i]*z[i+1] - x[i+1]*z[i].
std::vector<TessPoint> TessSquareXZ(double x0, double z0, double size, bool aboutPlusY) {
  std::vector<TessPoint> square = {
      {x0, 0, z0}, {x0, 0, z0 + size}, {x0 + size, 0, z0 + size}, {x0 + size, 0, z0}};
  if (!aboutPlusY) std::swap(square[1], square[3]);
  return square;
}

struct TessInput {
  std::vector<TessPoint> points;
  std::vector<size_t> sizes;
  void Add(const std::vector<TessPoint>& contour) {
    points.insert(points.end(), contour.begin(), contour.end());
    sizes.push_back(contour.size());
  }
};

TessOptions TessBoundaryAboutY() {
  TessOptions options;
  options.normal = {0, 1, 0};
  return options;
}

double TessContourSignedArea(const TessResult& result, const std::vector<uint32_t>& contour) {
  double sum = 0;
  for (size_t i = 0; i < contour.size(); ++i) {
    const TessPoint& a = result.vertices[contour[i]];
    const TessPoint& b = result.vertices[contour[(i + 1) % contour.size()]];
    sum += a.x * b.z - b.x * a.z;
  }
  return sum / 2;
}

TEST(TessellatorTest, OverlappingSquaresMergeIntoOneBoundary) {
  TessInput in;
  in.Add(TessSquareXZ(0, 0, 2, true));
  in.Add(TessSquareXZ(1, 1, 2, true));
  TessResult result;
  ASSERT_EQ(Tessellate(in.points, in.sizes, TessBoundaryAboutY(), result), TessStatus::kOk);
  ASSERT_EQ(result.contours.size(), 1u);
  // The union's outline has 8 corners, two of them where the squares' edges cross.
  EXPECT_EQ(result.contours[0].size(), 8u);
  EXPECT_EQ(result.created.size(), 2u);
  EXPECT_NEAR(std::abs(TessContourSignedArea(result, result.contours[0])), 7.0, 1e-9);
}

TEST(TessellatorTest, PositiveRuleDropsContoursWoundTheOtherWay) {
  TessInput in;
  in.Add(TessSquareXZ(0, 0, 2, false));
  in.Add(TessSquareXZ(1, 1, 2, false));
  TessResult result;
  ASSERT_EQ(Tessellate(in.points, in.sizes, TessBoundaryAboutY(), result), TessStatus::kOk);
  EXPECT_TRUE(result.contours.empty());
}

TEST(TessellatorTest, HoleGivesOuterAndInnerBoundary) {
  TessInput in;
  in.Add(TessSquareXZ(0, 0, 10, true));
  in.Add(TessSquareXZ(3, 3, 2, false));
  TessResult result;
  ASSERT_EQ(Tessellate(in.points, in.sizes, TessBoundaryAboutY(), result), TessStatus::kOk);
  ASSERT_EQ(result.contours.size(), 2u);
  double a0 = TessContourSignedArea(result, result.contours[0]);
  double a1 = TessContourSignedArea(result, result.contours[1]);
  // Outer boundary anticlockwise about +Y (negative sum), hole the other way.
  EXPECT_NEAR(std::min(a0, a1), -100.0, 1e-9);
  EXPECT_NEAR(std::max(a0, a1), 4.0, 1e-9);
}

TEST(TessellatorTest, SquareWithHoleTriangulatesIntoPlainTriangles) {
  TessInput in;
  in.Add(TessSquareXZ(0, 0, 10, true));
  in.Add(TessSquareXZ(3, 3, 2, false));
  TessOptions options;
  options.windingRule = TessWindingRule::kNonZero;
  options.output = TessOutput::kTriangles;
  TessResult result;
  ASSERT_EQ(Tessellate(in.points, in.sizes, options, result), TessStatus::kOk);
  EXPECT_EQ(result.triangles.size(), 8u * 3u);
  EXPECT_EQ(result.vertices.size(), 8u);
  EXPECT_TRUE(result.contours.empty());
  double area = 0;
  for (size_t t = 0; t < result.triangles.size(); t += 3) {
    const TessPoint& a = result.vertices[result.triangles[t]];
    const TessPoint& b = result.vertices[result.triangles[t + 1]];
    const TessPoint& c = result.vertices[result.triangles[t + 2]];
    area += std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2;
  }
  EXPECT_NEAR(area, 96.0, 1e-9);
}

TEST(TessellatorTest, CrossingCreatesVertexWithSourcesAndWeights) {
  // A bow tie: its two middle edges cross at (1, 0, 1).
  TessInput in;
  in.Add({{0, 0, 0}, {2, 0, 2}, {2, 0, 0}, {0, 0, 2}});
  TessOptions options;
  options.windingRule = TessWindingRule::kNonZero;
  options.output = TessOutput::kTriangles;
  TessResult result;
  ASSERT_EQ(Tessellate(in.points, in.sizes, options, result), TessStatus::kOk);
  ASSERT_EQ(result.created.size(), 1u);
  ASSERT_EQ(result.vertices.size(), 5u);
  EXPECT_NEAR(result.vertices[4].x, 1.0, 1e-12);
  EXPECT_NEAR(result.vertices[4].z, 1.0, 1e-12);
  float weightSum = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(result.created[0].sources[i], 4u);
    weightSum += result.created[0].weights[i];
  }
  EXPECT_NEAR(weightSum, 1.0f, 1e-6f);
  EXPECT_EQ(result.triangles.size(), 6u);
}

TEST(TessellatorTest, EmptyContourBetweenOthersIsSkipped) {
  TessInput in;
  in.Add(TessSquareXZ(0, 0, 2, true));
  in.Add({});
  in.Add(TessSquareXZ(5, 0, 2, true));
  TessResult result;
  ASSERT_EQ(Tessellate(in.points, in.sizes, TessBoundaryAboutY(), result), TessStatus::kOk);
  EXPECT_EQ(result.contours.size(), 2u);
  EXPECT_TRUE(result.created.empty());
}

TEST(TessellatorTest, BadInputIsRefusedWithAnError) {
  struct Case {
    const char* name;
    std::vector<TessPoint> points;
    std::vector<size_t> sizes;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"nan", {{0, 0, 0}, {nan, 0, 1}, {1, 0, 1}}, {3}},
      {"infinity", {{0, 0, 0}, {0, 0, inf}, {1, 0, 1}}, {3}},
      {"sizes short", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {2}},
      {"sizes long", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {3, 1}},
  };
  for (const Case& c : cases) {
    TessResult result;
    EXPECT_EQ(Tessellate(c.points, c.sizes, TessBoundaryAboutY(), result), TessStatus::kError)
        << c.name;
    EXPECT_NE(result.errorCode, 0u) << c.name;
    EXPECT_FALSE(result.errorText.empty()) << c.name;
    EXPECT_TRUE(result.contours.empty()) << c.name;
  }
}

TEST(TessellatorTest, NothingInNothingOut) {
  TessResult result;
  result.contours.push_back({1, 2, 3});
  ASSERT_EQ(Tessellate({}, {}, TessBoundaryAboutY(), result), TessStatus::kOk);
  EXPECT_TRUE(result.contours.empty());
  EXPECT_TRUE(result.vertices.empty());
}

TEST(TessellatorTest, ErrorTextComesFromGlu) {
  EXPECT_FALSE(TessErrorText(100902).empty());  // out of memory
  EXPECT_TRUE(TessErrorText(1).empty());
}

}  // namespace
}  // namespace caldrix::platform
