/*
 * Checks the cross-section profiles for edge strips against numbers worked out by hand. One table
 * drives two tests: the first compares point counts, marks and end points, and the second walks
 * the same profiles and recomputes height, length and v from the positions. The other tests cover
 * the reach of curved faces, one radius and unknown indices. Each build gets a fresh EdgeProfile,
 * so no case depends on another.
 */
#include "mesh/edgeprofile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace caldrix {
namespace {

// One build and what it must give. The int marks are indices into points, and both ends of a range
// are included: the bullnose edge marks 4 and 15 cover twelve points. A mark of -1 means that the
// profile has no such range, like the inner edge of the one-sided shapes.
struct Case {
  const char* name;
  EdgeProfileIndex index;
  float width, height, overhang;
  size_t count;
  int topStart, edgeStart, edgeEnd, innerEdgeStart, innerEdgeEnd;
  float cornerSize, endInset;
  // The top lies at y = 0 and height runs downwards, so a two-sided shape, which goes up one side
  // and down the other, has both points at (0, -height).
  Point3 first, last;
};

// Lengths as the strip builder passes them; expected values worked out by hand.
const Case kCases[] = {
    {"flat",
     EdgeProfileIndex::kFlat,
     12,
     2,
     1,
     12,
     1,
     3,
     9,
     -1,
     -1,
     0,
     0.2f,
     {0, -0.1f, 0},
     {0, -2, 0}},
    {"flat, no width: no inner bottom point",
     EdgeProfileIndex::kFlat,
     0.01f,
     2,
     1,
     11,
     1,
     3,
     9,
     -1,
     -1,
     0,
     0.2f,
     {0, -0.1f, 0},
     {0.01f, -2, 0}},
    {"flat, tall: corner radius capped",
     EdgeProfileIndex::kFlat,
     12,
     10,
     0,
     12,
     1,
     3,
     9,
     -1,
     -1,
     0,
     0.35f,
     {0, -0.1f, 0},
     {0, -10, 0}},
    {"flat two-sided",
     EdgeProfileIndex::kFlatTwoSided,
     12,
     2,
     1,
     17,
     7,
     8,
     14,
     0,
     6,
     0,
     0.1f,
     {0, -2, 0},
     {0, -2, 0}},
    {"flat two-sided, low: no inset",
     EdgeProfileIndex::kFlatTwoSided,
     12,
     0.5f,
     1,
     17,
     7,
     8,
     14,
     0,
     6,
     0,
     0,
     {0, -0.5f, 0},
     {0, -0.5f, 0}},
    {"bullnose",
     EdgeProfileIndex::kBullnose,
     12,
     2,
     0,
     18,
     2,
     4,
     15,
     -1,
     -1,
     1,
     0,
     {0, -0.1f, 0},
     {0, -2, 0}},
    {"bullnose two-sided",
     EdgeProfileIndex::kBullnoseTwoSided,
     12,
     2,
     0,
     29,
     13,
     15,
     26,
     1,
     12,
     1,
     0,
     {0, -2, 0},
     {0, -2, 0}},
    {"round-over",
     EdgeProfileIndex::kRoundOver,
     2,
     6,
     0,
     7,
     0,
     -1,
     -1,
     -1,
     -1,
     0,
     0,
     {0, 0, 0},
     {2, -6, 0}},
    {"level",
     EdgeProfileIndex::kLevel,
     12,
     0,
     0,
     2,
     0,
     -1,
     -1,
     -1,
     -1,
     0,
     0,
     {0, 0, 0},
     {12, 0, 0}},
    {"rough cut",
     EdgeProfileIndex::kRoughCut,
     12,
     4,
     0,
     18,
     2,
     4,
     15,
     -1,
     -1,
     0.5f,
     0,
     {0, -0.1f, 0},
     {0, -4, 0}},
    {"rough cut two-sided",
     EdgeProfileIndex::kRoughCutTwoSided,
     12,
     4,
     0,
     29,
     13,
     15,
     26,
     1,
     12,
     0.5f,
     0,
     {0, -4, 0},
     {0, -4, 0}},
};

void ExpectNear(const Point3& a, const Point3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(EdgeProfile, ProfilesHaveTheirPointsAndMarks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EdgeProfile p;
    BuildEdgeProfile(c.index, p, c.width, c.height, c.overhang);
    // ASSERT leaves the whole test on a wrong count, because front() and back() below are
    // undefined on an empty vector.
    ASSERT_EQ(p.points.size(), c.count);
    EXPECT_EQ(p.topStart, c.topStart);
    EXPECT_EQ(p.edgeStart, c.edgeStart);
    EXPECT_EQ(p.edgeEnd, c.edgeEnd);
    EXPECT_EQ(p.innerEdgeStart, c.innerEdgeStart);
    EXPECT_EQ(p.innerEdgeEnd, c.innerEdgeEnd);
    EXPECT_NEAR(p.cornerSize, c.cornerSize, 1e-6f);
    EXPECT_NEAR(p.endInset, c.endInset, 1e-6f);
    ExpectNear(p.points.front().position, c.first, "first point");
    ExpectNear(p.points.back().position, c.last, "last point");
  }
}

TEST(EdgeProfile, FinishedProfilesHangFromTheTopWithVAlongTheirLength) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EdgeProfile p;
    BuildEdgeProfile(c.index, p, c.width, c.height, c.overhang);
    float top = -1e9f;
    double length = 0;
    for (size_t i = 0; i < p.points.size(); ++i) {
      const MeshVertex& v = p.points[i];
      top = std::max(top, v.position.y);
      EXPECT_EQ(v.position.z, 0.0f);
      EXPECT_EQ(v.normal.z, 0.0f);
      EXPECT_EQ(v.u, 0.0f);
      EXPECT_NEAR(Dot(v.normal, v.normal), 1.0f, 1e-5f) << i;
      // The first point has no predecessor, so its v is checked after the loop. For later points v
      // is the share of the path walked so far.
      if (i > 0) {
        const Point3 d = v.position - p.points[i - 1].position;
        length += std::sqrt(Dot(d, d));
        EXPECT_NEAR(v.v, length / p.totalLength, 1e-5) << i;
      }
    }
    EXPECT_NEAR(top, 0.0f, 1e-5f);
    EXPECT_NEAR(p.totalLength, length, 1e-4);
    EXPECT_EQ(p.points.front().v, 0.0f);
    EXPECT_NEAR(p.points.back().v, 1.0f, 1e-6f);
  }
}

// Only the part of the overhang beyond the radius moves the face out. Height 2 gives radius 1, so
// width 12 with overhang 3 puts the face at 12 + (3 - 1) = 14, while overhang 0 leaves it at 12
// and does not pull it inwards.
TEST(EdgeProfile, BullnoseFacesStartBeyondTheOverhangTheyOutgrow) {
  struct Face {
    const char* name;
    EdgeProfileIndex index;
    float height, overhang;
    float faceX;     // where the face leaves the top
    float furthest;  // the face's depth: its reach beyond faceX at t = 90 degrees
  } cases[] = {
      {"no overhang: flush", EdgeProfileIndex::kBullnose, 2, 0, 12, 1},
      {"overhang R + 2", EdgeProfileIndex::kBullnose, 2, 3, 14, 1},
      {"rough cut bulges a quarter", EdgeProfileIndex::kRoughCut, 4, 0, 12, 0.5f},
  };
  for (const Face& c : cases) {
    SCOPED_TRACE(c.name);
    EdgeProfile p;
    BuildEdgeProfile(c.index, p, 12, c.height, c.overhang);
    EXPECT_NEAR(p.points[p.edgeStart].position.x, c.faceX, 1e-5f);
    // The first face point lies at faceX and contributes 0. No sample falls on 90 degrees; steps 5
    // and 6 (about 81.8 and 98.2 degrees) tie, so a depth of 1 measures about 0.98982.
    float furthest = 0;
    for (int k = p.edgeStart; k <= p.edgeEnd; ++k) {
      furthest = std::max(furthest, p.points[k].position.x - c.faceX);
    }
    // The eleven samples (t = k * 180 / 11) come nearest the widest point at t = 900 / 11.
    EXPECT_NEAR(furthest, c.furthest * std::sin(900.0 / 11.0 * 3.14159265358979 / 180.0), 1e-5);
  }
}

// Calls the maker directly and not through BuildEdgeProfile. With radius 3 and width 2, point 1
// lands at x = 2 - 3 = -1, beyond the inner side at x = 0.
TEST(EdgeProfile, RoundOverRadiusReachesPastTheInnerSide) {
  EdgeProfile p;
  MakeRoundOverProfile(p, 2, 6);
  EXPECT_NEAR(p.points[1].position.x, -1.0f, 1e-5f);  // r = min(6, 2 + 1) = 3
  EXPECT_NEAR(p.points[1].position.y, -3.0f, 1e-5f);
}

// These values select no profile, so a default-built EdgeProfile must come back as it was, with
// edgeStart at its default 0 but innerEdgeEnd at -1.
TEST(EdgeProfile, UnknownIndicesLeaveTheProfileAlone) {
  for (int index : {0, 9, -1}) {
    EdgeProfile p;
    BuildEdgeProfile(static_cast<EdgeProfileIndex>(index), p, 12, 2, 1);
    EXPECT_TRUE(p.points.empty()) << index;
    EXPECT_EQ(p.edgeStart, 0) << index;
    EXPECT_EQ(p.innerEdgeEnd, -1) << index;
    EXPECT_EQ(p.totalLength, 0.0f) << index;
  }
}

}  // namespace
}  // namespace caldrix
