#include "foundation/curves/outlineboundaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/log.h"

namespace caldrix {
namespace {

// Shoelace sum of (z1 + z2)(x2 - x1): positive for a contour that faces up.
double FacingSum(const std::vector<OffsetRecord>& contour) {
  double sum = 0.0;
  for (size_t k = 0; k < contour.size(); ++k) {
    const OffsetRecord& p = contour[k];
    const OffsetRecord& q = contour[(k + 1) % contour.size()];
    sum += (p.z + q.z) * (q.x - p.x);
  }
  return sum;
}

// An outline facing up comes back whole, every point with its own index.
TEST(TraceOutlineBoundariesTest, SimpleOutlineKeepsItsIndices) {
  const std::vector<OffsetRecord> square = {{0, 0, 7}, {0, 10, 8}, {10, 10, 9}, {10, 0, 10}};
  std::vector<std::vector<OffsetRecord>> contours;
  ASSERT_TRUE(TraceOutlineBoundaries(square, contours));
  ASSERT_EQ(contours.size(), 1u);
  ASSERT_EQ(contours[0].size(), 4u);
  EXPECT_GT(FacingSum(contours[0]), 0.0);
  std::vector<int32_t> indices;
  for (const OffsetRecord& r : contours[0]) indices.push_back(r.sourceIndex);
  std::sort(indices.begin(), indices.end());
  EXPECT_EQ(indices, (std::vector<int32_t>{7, 8, 9, 10}));
}

// A figure of eight: only its lobe of positive winding is kept, and the crossing the trace
// made has no source.
TEST(TraceOutlineBoundariesTest, CrossingsHaveNoSource) {
  const std::vector<OffsetRecord> eight = {{0, 0, 0}, {0, 10, 1}, {10, 0, 2}, {10, 10, 3}};
  std::vector<std::vector<OffsetRecord>> contours;
  ASSERT_TRUE(TraceOutlineBoundaries(eight, contours));
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_GT(FacingSum(contours[0]), 0.0);
  const auto crossing = std::find_if(contours[0].begin(), contours[0].end(),
                                     [](const OffsetRecord& r) { return r.sourceIndex == -1; });
  ASSERT_NE(crossing, contours[0].end());
  EXPECT_NEAR(crossing->x, 5.0, 1e-9);
  EXPECT_NEAR(crossing->z, 5.0, 1e-9);
}

TEST(TraceOutlineBoundariesTest, OutlineFacingDownEnclosesNothing) {
  const std::vector<OffsetRecord> square = {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 3}};
  std::vector<std::vector<OffsetRecord>> contours = {{}};
  EXPECT_TRUE(TraceOutlineBoundaries(square, contours));
  EXPECT_TRUE(contours.empty());
}

TEST(TraceOutlineBoundariesTest, TessellatorErrorIsLogged) {
  const std::vector<OffsetRecord> bad = {
      {0, 0, 0}, {0, std::numeric_limits<double>::infinity(), 1}, {10, 10, 2}};
  std::vector<std::vector<OffsetRecord>> contours = {{}};
  LogCapture log;
  EXPECT_FALSE(TraceOutlineBoundaries(bad, contours));
  EXPECT_TRUE(contours.empty());
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Triangulation error ("));
}

}  // namespace
}  // namespace caldrix
