#include "foundation/geometry/contourtree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/log.h"

namespace caldrix {
namespace {

// Faces rising at 1 in 2 from a line: y = 0.5 × (distance inside).
const DPlane kRisingTowardsZ{0, -1, 0.5, 0};    // from the x axis towards +z
const DPlane kRisingTowardsX{0.5, -1, 0, 0};    // from the z axis towards +x
const DPlane kFallingTowardsX{-0.5, -1, 0, 5};  // from x = 10 towards -x
const DPlane kFlat{0, -1, 0, 0};

ContourSegment Segment(DPoint3 start, DPoint3 end, const DPlane& plane, double width,
                       uint32_t id = 7, DPoint3 startDirection = {}, DPoint3 endDirection = {}) {
  ContourSegment s;
  s.start = start;
  s.end = end;
  // By default the band's edges leave the ends square to the piece.
  DPoint3 normal{-(end.z - start.z), 0, end.x - start.x};
  normal.Normalize();
  s.startDirection = startDirection == DPoint3{} ? normal : startDirection;
  s.endDirection = endDirection == DPoint3{} ? normal : endDirection;
  s.plane = plane;
  s.id = id;
  s.width = width;
  return s;
}

std::string Describe(const std::vector<ContourQuad>& quads) {
  std::string text;
  for (const ContourQuad& q : quads) {
    text += "[";
    for (const DPoint3& c : q.corners) text += StringPrintf(" (%g,%g,%g)", c.x, c.y, c.z);
    text += StringPrintf(" id %u]\n", q.id);
  }
  return text;
}

void ExpectCorner(const DPoint3& actual, DPoint3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

std::vector<ContourQuad> Bands(ContourTree& tree) {
  std::vector<ContourPolyline> polylines;
  tree.Build(polylines);
  std::vector<ContourQuad> quads;
  tree.AddLevel(std::move(polylines), quads);
  return quads;
}

TEST(ContourTree, NoSegmentsGiveNothing) {
  ContourTree tree;
  std::vector<ContourPolyline> polylines;
  tree.Build(polylines);
  EXPECT_TRUE(polylines.empty());
  EXPECT_TRUE(Bands(tree).empty());
  EXPECT_FALSE(tree.Stopped());
}

TEST(ContourTree, ChainsSegmentsThatMeetWithEqualWidths) {
  struct Case {
    const char* name;
    std::vector<ContourSegment> segments;
    std::vector<size_t> vertexCounts;
  };
  const Case cases[] = {
      {"meeting within 0.001, widths within 1e-5",
       {Segment({0, 0, 0}, {5, 0, 0}, kFlat, 0.5),
        Segment({5.0005, 0, 0}, {5, 0, 5}, kFlat, 0.500005)},
       {3}},
      {"widths 0.5 and 0.6",
       {Segment({0, 0, 0}, {5, 0, 0}, kFlat, 0.5), Segment({5, 0, 0}, {5, 0, 5}, kFlat, 0.6)},
       {2, 2}},
      {"ends apart by 0.002",
       {Segment({0, 0, 0}, {5, 0, 0}, kFlat, 0.5), Segment({5.002, 0, 0}, {5, 0, 5}, kFlat, 0.5)},
       {2, 2}},
      {"added last to first: put in front",
       {Segment({5, 0, 0}, {5, 0, 5}, kFlat, 0.5), Segment({5, 0, 5}, {0, 0, 5}, kFlat, 0.5),
        Segment({0, 0, 0}, {5, 0, 0}, kFlat, 0.5)},
       {4}},
      {"collinear pieces of one face become one",
       {Segment({0, 0, 0}, {2, 0, 0}, kFlat, 0.5), Segment({2, 0, 0}, {5, 0, 0}, kFlat, 0.5)},
       {2}},
      {"collinear pieces with different ids stay apart",
       {Segment({0, 0, 0}, {2, 0, 0}, kFlat, 0.5, 1), Segment({2, 0, 0}, {5, 0, 0}, kFlat, 0.5, 2)},
       {3}},
  };
  for (const Case& c : cases) {
    ContourTree tree;
    for (const ContourSegment& s : c.segments) tree.AddSegment(s);
    std::vector<ContourPolyline> polylines;
    tree.Build(polylines);
    ASSERT_EQ(polylines.size(), c.vertexCounts.size()) << c.name;
    for (size_t i = 0; i < polylines.size(); ++i) {
      EXPECT_EQ(polylines[i].size(), c.vertexCounts[i]) << c.name << " polyline " << i;
    }
    // The segments stay as they were.
    EXPECT_EQ(tree.Segments().size(), c.segments.size()) << c.name;
  }

  // Chained in order from the segment that starts the chain, whatever the order of adding.
  ContourTree tree;
  tree.AddSegment(Segment({5, 0, 0}, {5, 0, 5}, kFlat, 0.5));
  EXPECT_EQ(tree.AddSegment(Segment({0, 0, 0}, {5, 0, 0}, kFlat, 0.5)), 1);
  std::vector<ContourPolyline> polylines;
  tree.Build(polylines);
  ASSERT_EQ(polylines.size(), 1u);
  ASSERT_EQ(polylines[0].size(), 3u);
  EXPECT_EQ(polylines[0][0].x, 0);
  EXPECT_EQ(polylines[0][0].segment, 1);
  EXPECT_EQ(polylines[0][1].x, 5);
  EXPECT_EQ(polylines[0][2].z, 5);
  EXPECT_EQ(polylines[0][2].segment, 0);
}

TEST(ContourTree, OneEdgeGivesOneQuadAsWideAsItsBand) {
  // The eave along x from 0 to 20, the face rising towards +z; the band's ends leave at 45
  // degrees outwards, mitred to keep the band 10 wide.
  ContourTree tree;
  tree.AddSegment(
      Segment({0, 0, 0}, {20, 0, 0}, kRisingTowardsZ, 10, 0x00030004, {-1, 0, 1}, {1, 0, 1}));
  const std::vector<ContourQuad> quads = Bands(tree);
  ASSERT_EQ(quads.size(), 1u) << Describe(quads);
  EXPECT_EQ(quads[0].id, 0x00030004u);
  ExpectCorner(quads[0].corners[0], {-10, 5, 10}, "inner start");
  ExpectCorner(quads[0].corners[1], {30, 5, 10}, "inner end");
  ExpectCorner(quads[0].corners[2], {20, 0, 0}, "outer end");
  ExpectCorner(quads[0].corners[3], {0, 0, 0}, "outer start");
  EXPECT_FALSE(tree.Stopped());
}

TEST(ContourTree, NarrowBandsGetSquareEnds) {
  ContourTree tree;
  tree.AddSegment(Segment({0, 0, 0}, {20, 0, 0}, kRisingTowardsZ, 0.5, 7, {-1, 0, 1}, {1, 0, 1}));
  const std::vector<ContourQuad> quads = Bands(tree);
  ASSERT_EQ(quads.size(), 1u) << Describe(quads);
  ExpectCorner(quads[0].corners[0], {0, 0.25, 0.5}, "inner start");
  ExpectCorner(quads[0].corners[1], {20, 0.25, 0.5}, "inner end");
}

TEST(ContourTree, CornersAreMitredAndLiftedOntoBothFaces) {
  // Eaves from (0, 0) to (10, 0), then up to (10, 10): a hip between a face rising towards +z
  // and one rising from x = 10 towards -x.
  ContourTree tree;
  tree.AddSegment(Segment({0, 0, 0}, {10, 0, 0}, kRisingTowardsZ, 2, 1));
  tree.AddSegment(Segment({10, 0, 0}, {10, 0, 10}, kFallingTowardsX, 2, 2));
  const std::vector<ContourQuad> quads = Bands(tree);
  ASSERT_EQ(quads.size(), 2u) << Describe(quads);
  EXPECT_EQ(quads[0].id, 1u);
  ExpectCorner(quads[0].corners[0], {0, 1, 2}, "first inner start");
  ExpectCorner(quads[0].corners[1], {8, 1, 2}, "hip corner on the first face");
  ExpectCorner(quads[0].corners[2], {10, 0, 0}, "corner");
  EXPECT_EQ(quads[1].id, 2u);
  ExpectCorner(quads[1].corners[0], {8, 1, 2}, "hip corner on the second face");
  ExpectCorner(quads[1].corners[1], {8, 1, 10}, "second inner end");
  ExpectCorner(quads[1].corners[2], {10, 0, 10}, "second outer end");
}

TEST(ContourTree, SharpCornersMitreAtMostTwiceTheOffset) {
  // A corner turning back by 150 degrees: the miter would be 3.9 times the offset.
  const double turn = 150 * 3.14159265358979 / 180;
  const DPoint3 tip{10, 0, 0};
  const DPoint3 back{10 + 10 * std::cos(turn), 0, 10 * std::sin(turn)};
  ContourTree tree;
  tree.AddSegment(Segment({0, 0, 0}, tip, kFlat, 0.5));
  tree.AddSegment(Segment(tip, back, kFlat, 0.5));
  std::vector<ContourPolyline> polylines;
  tree.Build(polylines);
  std::vector<ContourQuad> quads;
  tree.AddLevel(polylines, quads);
  ASSERT_FALSE(quads.empty()) << Describe(quads);
  const DPoint3 corner = quads[0].corners[1];
  EXPECT_NEAR(std::hypot(corner.x - tip.x, corner.z - tip.z), 2 * 0.5, 1e-4) << Describe(quads);
}

TEST(ContourTree, BandsClosingInRemoveTheCollapsedPieceAndGoOn) {
  // A corner cut by a short chamfer: the chamfer shrinks as the band goes in and vanishes
  // 1 + 1/sqrt(2) inside; the band then goes on from the plain corner to its full width 3.
  const double r = std::sqrt(0.5);
  const DPlane chamfer{0.5 * r, -1, 0.5 * r, -0.5 * r};  // rising from x + z = 1
  ContourTree tree;
  tree.AddSegment(Segment({0, 0, 10}, {0, 0, 1}, kRisingTowardsX, 3, 1));
  tree.AddSegment(Segment({0, 0, 1}, {1, 0, 0}, chamfer, 3, 2));
  tree.AddSegment(Segment({1, 0, 0}, {10, 0, 0}, kRisingTowardsZ, 3, 3));
  const std::vector<ContourQuad> quads = Bands(tree);
  ASSERT_EQ(quads.size(), 5u) << Describe(quads);
  const double collapse = 1 + r;
  // First pair: the three pieces up to where the chamfer is gone.
  EXPECT_EQ(quads[1].id, 2u);
  ExpectCorner(quads[1].corners[0], {collapse, 0.5 * collapse, collapse}, "chamfer's end");
  ExpectCorner(quads[1].corners[1], {collapse, 0.5 * collapse, collapse}, "chamfer's end");
  // Second pair: the plain corner, on to 3 inside.
  EXPECT_EQ(quads[3].id, 1u);
  ExpectCorner(quads[3].corners[1], {3, 1.5, 3}, "inner corner");
  ExpectCorner(quads[4].corners[0], {3, 1.5, 3}, "inner corner");
  ExpectCorner(quads[4].corners[1], {10, 1.5, 3}, "inner end");
  EXPECT_FALSE(tree.Stopped());
}

TEST(ContourTree, UsedUpWidthsSplitThePolyline) {
  // Three pieces along x; the middle one's band is only 1 wide, the others 2.
  ContourTree tree;
  for (int i = 0; i < 3; ++i) {
    tree.AddSegment(Segment({10.0 * i, 0, 0}, {10.0 * i + 10, 0, 0}, kRisingTowardsZ, 2, i));
  }
  std::vector<ContourPolyline> polylines;
  tree.Build(polylines);
  ASSERT_EQ(polylines.size(), 1u);
  ASSERT_EQ(polylines[0].size(), 4u);  // three pieces of different ids stay apart
  polylines[0][1].width = 1;
  std::vector<ContourQuad> quads;
  tree.AddLevel(polylines, quads);
  // 1 in for all three, then 1 more for the outer two on their own.
  ASSERT_EQ(quads.size(), 5u) << Describe(quads);
  ExpectCorner(quads[1].corners[0], {10, 0.5, 1}, "middle piece's inner start");
  EXPECT_EQ(quads[3].id, 0u);
  ExpectCorner(quads[3].corners[0], {0, 1, 2}, "first piece at full width");
  EXPECT_EQ(quads[4].id, 2u);
  ExpectCorner(quads[4].corners[1], {30, 1, 2}, "last piece at full width");
}

TEST(ContourTree, CornersOffBothFacesDropThePolyline) {
  // The second face stands 1 higher at the shared corner than the first.
  ContourTree tree;
  tree.AddSegment(Segment({0, 0, 0}, {10, 0, 0}, kRisingTowardsZ, 2, 1));
  tree.AddSegment(Segment({10, 0, 0}, {10, 0, 10}, {-0.5, -1, 0, 6}, 2, 2));
  EXPECT_TRUE(Bands(tree).empty());
}

TEST(ContourTree, AStepTooShortStopsThisAndLaterBuilds) {
  // The second face is so steep that the corner, moved along its miter, leaves it at once:
  // no step of 1e-5 is possible.
  ContourTree tree;
  tree.AddSegment(Segment({0, 0, 0}, {10, 0, 0}, kRisingTowardsZ, 2, 1));
  tree.AddSegment(Segment({10, 0, 0}, {10, 0, 10}, {-1000, -1, 0, 10000}, 2, 2));
  EXPECT_TRUE(Bands(tree).empty());
  EXPECT_TRUE(tree.Stopped());

  // Stopped, a sound band yields nothing either, until the caller clears the flag.
  ContourTree plain;
  plain.AddSegment(Segment({0, 0, 0}, {20, 0, 0}, kRisingTowardsZ, 1));
  std::vector<ContourPolyline> polylines;
  plain.Build(polylines);
  plain.SetStopped(true);
  std::vector<ContourQuad> quads;
  plain.AddLevel(polylines, quads);
  EXPECT_TRUE(quads.empty());
  plain.SetStopped(false);
  plain.AddLevel(polylines, quads);
  EXPECT_EQ(quads.size(), 1u);
}

}  // namespace
}  // namespace caldrix
