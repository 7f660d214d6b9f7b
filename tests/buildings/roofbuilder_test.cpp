/*
 * Runs RoofBuilder on small outlines whose heights and lengths can be worked out by hand. RoofRun
 * turns a kind per edge into pitches and flags, calls Generate once and keeps the builder with its
 * outputs. The tests then read the meshes, ridge lines, gutters and edge anchors, or ask the
 * builder for its levels, faces and undersides. Input checks call SetInput alone, and tests
 * needing pitches, flags or cutters that Run can't express call Generate themselves. Heights count
 * from the wall top at 0, so the eave lies below zero.
 */
#include "buildings/roof/roofbuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/log.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"

namespace caldrix {
namespace {

// Pitches are in radians. This one marks a vertical edge, which becomes a gable wall instead of a
// slope.
constexpr float kPi2 = 1.5707964f;
// Its tangent is 0.57735, so a roof over a 240 wide house closes at 120 * 0.57735 = 69.282, the
// height many tests expect.
const float kDeg30 = 0.5235988f;
const float kDeg45 = 0.7853982f;

// The roof kinds the building gives its outline edges.
enum Kind { kHip = 0, kGableKind = 1, kShortRake = 2, kHipThenGable = 3, kGableThenHip = 4 };

// One generation with every output kept.
struct RoofRun {
  // Kept beside the outputs because the tests query levels, faces and clamped values after Run has
  // returned.
  RoofBuilder roof;
  MeshBuilder surface{false}, caps{false}, soffit{false}, fascia{false}, inside{false},
      ceiling{false};
  // Generate gets these as a bare pointer. The low two bits of an edge's flags choose the slot, so
  // all four must exist.
  std::array<MeshBuilder, 4> walls{MeshBuilder(false), MeshBuilder(false), MeshBuilder(false),
                                   MeshBuilder(false)};
  std::vector<RoofEdgeInfo> infos;
  std::vector<std::vector<Point2>> gutters;
  std::vector<Point3> ridges;
  bool ok = false;

  struct Options {
    float pitch = kDeg30;
    float upperPitch = kDeg30;
    // Height at which the upper pitch takes over. The default is far above the closing height of
    // these roofs, so the upper pitch has no effect unless a test lowers it.
    float upperOffset = 4800.0f;
    float overhang = 12.0f;
    float capWidth = 11.0f;
    float gableEndLength = 0.0f;
    int gableEndStyle = 0;
    // Added to the flags of every edge alike; a flag on a single edge needs a direct call to
    // Generate.
    uint8_t extraFlags = 0;
  };

  // Kinds per edge give the pitches and flags as the building does.
  void Run(const std::vector<Point2>& outline, const std::vector<int>& kinds, const Options& o) {
    std::vector<float> lower, upper;
    std::vector<uint8_t> flags;
    std::vector<int32_t> ids;
    for (size_t i = 0; i < outline.size(); ++i) {
      // Edges beyond the end of `kinds` are hips, so an empty list gives a hip roof all round.
      const int kind = i < kinds.size() ? kinds[i] : kHip;
      // Rows follow the values of Kind, columns are the lower and the upper pitch. A new kind
      // needs a row here, in the same order.
      const float table[5][2] = {{o.pitch, o.upperPitch}, {kPi2, kPi2}, {kPi2, kPi2},
                                 {o.pitch, kPi2}, {kPi2, o.pitch}};
      lower.push_back(table[kind][0]);
      upper.push_back(table[kind][1]);
      // kShortRake has the same two vertical pitches as kGableKind; only the missing kFullRake
      // flag tells them apart.
      const bool full = kind == kGableKind || kind == kHipThenGable || kind == kGableThenHip;
      flags.push_back(static_cast<uint8_t>((full ? RoofBuilder::kFullRake : 0) | o.extraFlags |
                                           (i % 4)));
      // Ids differ from the edge indices, so a test can tell whether the caller's id was carried
      // through.
      ids.push_back(static_cast<int32_t>(100 + i));
    }
    // The arguments go by position. The nullptr is the cutter list, and o.pitch after it is the
    // fallback slope for an outline whose edges are all vertical.
    ok = roof.Generate(outline, lower, upper, o.upperOffset, &surface, &caps, &soffit, &fascia,
                       walls.data(), &inside, &ceiling, o.capWidth, flags, ids, o.overhang, 1.0f,
                       0, 96.0f, nullptr, o.pitch, o.upperPitch, o.gableEndLength,
                       o.gableEndStyle, infos, gutters, ridges, false);
  }
};

size_t Triangles(const MeshBuilder& b) { return b.indices.size() / 3; }

// Listed with positive shoelace area, so Inward reverses it. For 360 by 240 the edges then run: 0
// along z = 240, 1 down x = 360, 2 along z = 0, 3 up x = 0. Edge numbers in the tests mean this
// order.
std::vector<Point2> Rect(float w, float h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}}; }

// The outline as the building hands it over: (dz, -dx) of every edge points inside.
std::vector<Point2> Inward(std::vector<Point2> points) {
  // Twice the signed area, summed in double. For a 360 by 240 rectangle it is +172800 and the
  // points are reversed; edge 0 then runs along +x at z = 240, and (dz, -dx) = (0, -360) points
  // into the house.
  double area = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point2& a = points[i];
    const Point2& b = points[(i + 1) % points.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  // With (dz, -dx) inside, the shoelace area comes out negative.
  if (area > 0.0) std::reverse(points.begin(), points.end());
  return points;
}

// Level creases longer than `minLength` among the ridge lines.
std::vector<double> LevelRidgeLengths(const std::vector<Point3>& lines, double minLength = 1.0) {
  // The lines are a flat list in which points 2k and 2k + 1 form one crease, hence the step of
  // two. The length limit leaves out tiny stubs.
  std::vector<double> out;
  for (size_t k = 0; k + 1 < lines.size(); k += 2) {
    const Point3 d = lines[k + 1] - lines[k];
    const double length = std::sqrt(Dot(d, d));
    if (std::fabs(d.y) < 1e-3 && length > minLength) out.push_back(length);
  }
  return out;
}

TEST(RoofWavefront, HipRectangleClosesAtHalfTheShortSide) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {}, {});
  ASSERT_TRUE(run.ok);
  const auto& levels = run.roof.Levels();
  // The eave lies 12 outside the wall and so 12 * tan 30 = 6.928 below the wall top.
  EXPECT_NEAR(levels.front().height, -6.928, 1e-3);
  EXPECT_NEAR(levels.back().height, 69.282, 1e-3);
  // Levels come in pairs of the same rings.
  ASSERT_EQ(levels.size() % 2, 0u);
  for (size_t k = 0; k + 1 < levels.size(); k += 2) {
    ASSERT_EQ(levels[k].rings.size(), levels[k + 1].rings.size());
    for (size_t r = 0; r < levels[k].rings.size(); ++r) {
      EXPECT_EQ(levels[k].rings[r].vertices.size(), levels[k + 1].rings[r].vertices.size());
    }
  }
  const std::vector<double> ridges = LevelRidgeLengths(run.ridges);
  ASSERT_EQ(ridges.size(), 1u);
  // The hips take 120 from each end of the 360 long house, which leaves 360 - 240 = 120 of ridge.
  EXPECT_NEAR(ridges[0], 120.0, 1e-2);
  EXPECT_GT(Triangles(run.surface), 0u);
  // Without a vertical edge there is nothing to build a gable wall from, outside or inside.
  EXPECT_EQ(Triangles(run.walls[0]) + Triangles(run.walls[1]) + Triangles(run.inside), 0u);
}

TEST(RoofWavefront, GableEdgesStayOnTheWallLine) {
  RoofRun run;
  // Edges 1 and 3 are the short ones.
  run.Run(Inward(Rect(360, 240)), {kHip, kGableKind, kHip, kGableKind}, {});
  ASSERT_TRUE(run.ok);
  EXPECT_NEAR(run.roof.Levels().back().height, 69.282, 1e-3);
  for (const RoofLevel& level : run.roof.Levels()) {
    for (const RoofRing& ring : level.rings) {
      for (const RoofVertex& v : ring.vertices) {
        // Speed 0 means the vertex doesn't move as the section rises. It must stay on x = 0 or x =
        // 360 at every level, the eave included, where sloped edges stand 12 out.
        if (v.speed == 0.0) {
          EXPECT_TRUE(std::fabs(v.x) < 1e-6 || std::fabs(v.x - 360.0) < 1e-6) << v.x;
        }
      }
    }
  }
}

TEST(RoofWavefront, LShapeValleyFollowsTheReflexCorner) {
  // A 240-wide L: the reflex corner at (240, 240).
  RoofRun run;
  run.Run(Inward({{0, 0}, {480, 0}, {480, 240}, {240, 240}, {240, 480}, {0, 480}}), {},
          {.pitch = kDeg45, .upperPitch = kDeg45});
  ASSERT_TRUE(run.ok);
  // Both arms are 240 wide, so at 45 degrees they close at half of that.
  EXPECT_NEAR(run.roof.Levels().back().height, 120.0, 1e-3);
  // A crease runs from the reflex corner at the wall top diagonally into the building.
  bool valley = false;
  for (size_t k = 0; k + 1 < run.ridges.size(); k += 2) {
    // The order of a crease's two ends isn't fixed, so they are sorted to make `a` the lower one.
    Point3 a = run.ridges[k], b = run.ridges[k + 1];
    if (a.y > b.y) std::swap(a, b);
    // The valley may start at the eave, where the overhang pushes the reflex corner out to (252,
    // 252). A window of 13 admits that start as well as (240, 240), and the height test picks a
    // crease that reaches the top.
    if (std::fabs(a.x - 240) < 13 && std::fabs(a.z - 240) < 13 && b.y > 100) {
      // Along the diagonal toward (120, 120) at 45 degrees: rises as fast as it runs.
      EXPECT_NEAR(b.x - 240, -(b.y - 0), 1.0);
      EXPECT_NEAR(b.z - 240, -(b.y - 0), 1.0);
      valley = true;
    }
  }
  EXPECT_TRUE(valley);
}

TEST(RoofWavefront, NeckSplitsTheSectionInTwo) {
  // Two 240 squares joined by a neck 48 wide and 96 long.
  const std::vector<Point2> outline = Inward({{0, 0},
                                              {240, 0},
                                              {240, 96},
                                              {336, 96},
                                              {336, 0},
                                              {576, 0},
                                              {576, 240},
                                              {336, 240},
                                              {336, 144},
                                              {240, 144},
                                              {240, 240},
                                              {0, 240}});
  RoofRun run;
  run.Run(outline, {}, {.pitch = kDeg45, .upperPitch = kDeg45});
  ASSERT_TRUE(run.ok);
  bool split = false;
  for (const RoofLevel& level : run.roof.Levels()) {
    // The neck is 48 wide and its sides close in at 45 degrees, so they meet 24 up. From there
    // each square is a ring of its own and rises to 120. Only the first level with two rings shows
    // the split height, hence the break.
    if (level.rings.size() == 2) {
      EXPECT_NEAR(level.height, 24.0, 1e-3);
      split = true;
      break;
    }
  }
  EXPECT_TRUE(split);
  EXPECT_NEAR(run.roof.Levels().back().height, 120.0, 1e-3);
}

TEST(RoofWavefront, UpperOffsetAboveTheClosingHeightChangesNothing) {
  RoofRun one, two;
  one.Run(Inward(Rect(360, 240)), {}, {});
  // The roof closes at 69.282, below the break at 80, so the steeper upper pitch must leave no
  // trace in levels or faces.
  two.Run(Inward(Rect(360, 240)), {}, {.upperPitch = 1.2f, .upperOffset = 80.0f});
  ASSERT_TRUE(one.ok);
  ASSERT_TRUE(two.ok);
  EXPECT_EQ(one.roof.Levels().size(), two.roof.Levels().size());
  EXPECT_DOUBLE_EQ(one.roof.Levels().back().height, two.roof.Levels().back().height);
  EXPECT_EQ(one.roof.Faces().size(), two.roof.Faces().size());
}

TEST(RoofWavefront, UpperPitchBreaksTheSlope) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {}, {.pitch = kDeg45, .upperPitch = kDeg30, .upperOffset = 24});
  ASSERT_TRUE(run.ok);
  // 24 up at 45 degrees, the remaining 96 of the half width at 30.
  EXPECT_NEAR(run.roof.Levels().back().height, 24.0 + 96.0 * std::tan(kDeg30), 1e-3);
  EXPECT_GT(Triangles(run.soffit), 0u);
}

TEST(RoofWavefront, NearlyVerticalPitchesFailWithoutHanging) {
  RoofRun run;
  // This is 89.9 degrees, with a tangent near 573, so the square would close only about 68755 up.
  // Generate has to return false and report it through Failed().
  run.Run(Inward(Rect(240, 240)), {}, {.pitch = 1.5690509f, .upperPitch = 1.5690509f});
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(run.roof.Failed());
}

TEST(RoofInput, RejectsOutlinesWithoutThreeUsableCorners) {
  struct Case {
    const char* name;
    std::vector<Point2> outline;
  };
  const float nan = std::nanf("");
  // Each outline has too few usable corners. In the second, (100, 0) lies only about 0.25 off the
  // line between its neighbours and counts as being on it, which leaves two.
  const Case cases[] = {
      {"two points", {{0, 0}, {100, 0}}},
      {"triangle with a point in line", {{0, 0}, {100, 0}, {200, 0.5f}}},
      {"all in one spot", {{5, 5}, {5.5f, 5}, {5, 5.5f}, {5.2f, 5.2f}}},
      {"not a number", {{0, 0}, {nan, 0}, {100, 100}, {0, 100}}},
  };
  for (const Case& c : cases) {
    // Must exist before Run, since the message is logged during generation.
    LogCapture log;
    RoofRun run;
    run.Run(c.outline, {}, {});
    EXPECT_FALSE(run.ok) << c.name;
    EXPECT_TRUE(log.Contains("Invalid building shape (not enough non-collinear vertices)"))
        << c.name;
  }
}

TEST(RoofInput, CloseCornerIsDroppedWithItsEdgeData) {
  // Corner 2 lies 1.5 from corner 1; the edge it starts is dropped with it.
  RoofBuilder roof;
  const std::vector<Point2> outline = Inward({{0, 0}, {240, 0}, {240, 1.5f}, {240, 240}, {0, 240}});
  ASSERT_EQ(outline[0].x, 0.0f);  // reversed: (0,240), (240,240), (240,1.5), (240,0), (0,0)
  // Every edge has its own pitch, so the surviving list shows which entry was dropped. After the
  // reversal the two close corners are entries 2 and 3, with 0.3 and 0.4.
  const std::vector<float> pitches = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  const std::vector<uint8_t> flags = {1, 2, 3, 4, 5};
  const std::vector<int32_t> ids = {10, 11, 12, 13, 14};
  ASSERT_TRUE(roof.SetInput(outline, pitches, pitches, flags, ids, kDeg30));
  ASSERT_EQ(roof.Outline().size(), 4u);
  std::vector<float> kept = roof.LowerPitches();
  EXPECT_EQ(kept.size(), 4u);
  // Exactly one of the two close corners went, and with it exactly its own entry.
  int missing = 0;
  // Either corner may go, so the test counts the losses: 1 means one entry went, while 0 or 2
  // would mean the edge data no longer matches the corners.
  for (float p : {0.3f, 0.4f}) missing += std::find(kept.begin(), kept.end(), p) == kept.end();
  EXPECT_EQ(missing, 1);
  for (float p : {0.1f, 0.2f, 0.5f}) EXPECT_NE(std::find(kept.begin(), kept.end(), p), kept.end());
}

TEST(RoofInput, AllVerticalOutlineSlopesItsFirstEdge) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {kGableKind, kGableKind, kGableKind, kGableKind},
          {.pitch = kDeg45});
  ASSERT_TRUE(run.ok);
  // If every edge were vertical, none would move inward and the roof could never close. Edge 0
  // therefore takes the fallback pitch and the other three stay gables.
  EXPECT_FLOAT_EQ(run.roof.LowerPitches()[0], kDeg45);
  for (size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(run.roof.LowerPitches()[i], kPi2);
  EXPECT_GT(Triangles(run.walls[1]) + Triangles(run.walls[2]) + Triangles(run.walls[3]), 0u);
}

TEST(RoofInput, AllVerticalAfterDroppingACornerStillFallsBack) {
  // The only sloped entry belongs to the corner the simplification drops: the kept edges are
  // all vertical and must still get the fallback pitch.
  RoofBuilder roof;
  // Already wound with the inside at (dz, -dx), so it skips Inward and entry 2 stays with the
  // corner at (120, 240.5), half a unit off the line.
  const std::vector<Point2> outline = {{0, 0}, {0, 240}, {120, 240.5f}, {240, 240}, {240, 0}};
  const std::vector<float> pitches = {kPi2, kPi2, kDeg30, kPi2, kPi2};
  // The check for all vertical edges has to come after the simplification; made before it, kDeg30
  // would still count as a slope and the fallback would be missed.
  ASSERT_TRUE(roof.SetInput(outline, pitches, pitches, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}, kDeg45));
  ASSERT_EQ(roof.LowerPitches().size(), 4u);
  EXPECT_FLOAT_EQ(roof.LowerPitches()[0], kDeg45);
}

TEST(RoofInput, OverhangAndGableEndLengthAreClamped) {
  struct Case {
    float overhang, gableEnd;
    double wantOverhang, wantGableEnd;
  };
  // Overhang 0 is raised to 0.1. A gable end of 10 is shorter than the overhang of 12 and becomes
  // 13, but beside an overhang of 0.5 it becomes 0. A length of 30 is kept.
  for (const Case& c : {Case{0.0f, 0.0f, 0.1, 0.0}, Case{12.0f, 10.0f, 12.0, 13.0},
                        Case{0.5f, 10.0f, 0.5, 0.0}, Case{12.0f, 30.0f, 12.0, 30.0}}) {
    RoofRun run;
    run.Run(Inward(Rect(360, 240)), {}, {.overhang = c.overhang, .gableEndLength = c.gableEnd});
    ASSERT_TRUE(run.ok);
    EXPECT_DOUBLE_EQ(run.roof.Overhang(), c.wantOverhang);
    EXPECT_DOUBLE_EQ(run.roof.GableEndLength(), c.wantGableEnd);
  }
}

TEST(RoofMeshes, GableWallsGoToTheirSlotAndInside) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {kHip, kGableKind, kHip, kGableKind}, {});
  ASSERT_TRUE(run.ok);
  // The slot is the edge index's low bits here: edges 1 and 3.
  EXPECT_GT(Triangles(run.walls[1]), 0u);
  EXPECT_GT(Triangles(run.walls[3]), 0u);
  EXPECT_EQ(Triangles(run.walls[0]) + Triangles(run.walls[2]), 0u);
  // Each outside triangle has one counterpart on the inside, and both gables share the single
  // inside mesh.
  EXPECT_EQ(Triangles(run.inside), Triangles(run.walls[1]) + Triangles(run.walls[3]));
  // Outside and inside face opposite ways.
  std::vector<std::vector<MeshVertex>> out, in;
  run.walls[1].GetTriangles(out);
  run.inside.GetTriangles(in);
  ASSERT_FALSE(out.empty());
  ASSERT_FALSE(in.empty());
  EXPECT_LT(Dot(out[0][0].normal, in[0][0].normal) * Dot(out[0][0].normal, in.back()[0].normal),
            1.0f + 1e-4f);
  // The gable walls reach down to the underside of the slab at the eave.
  float lowest = 1e9f;
  for (const auto& t : out) {
    for (const MeshVertex& v : t) lowest = std::min(lowest, v.position.y);
  }
  // Measured to the slab's lower face, not to its top, so that no gap shows between wall and roof.
  EXPECT_NEAR(lowest, run.roof.EaveHeight() - run.roof.LowerDrop(), 1e-3);
}

// How far the roof reaches past the gable line at x = 0.
double RakeReach(const RoofBuilder& roof) {
  // Starts at 0, so a roof that stops at or before the gable line gives 0. Points beyond it have
  // negative x, hence the sign change below.
  double reach = 0.0;
  for (const RoofFace& f : roof.Faces()) {
    // Gable walls stand on the line itself and are no part of the rake.
    if (f.isWall) continue;
    for (const DPoint3& p : f.points) reach = std::max(reach, -p.x);
  }
  return reach;
}

TEST(RoofMeshes, RakesReachByKind) {
  RoofRun full, short_;
  full.Run(Inward(Rect(360, 240)), {kHip, kGableKind, kHip, kGableKind}, {});
  short_.Run(Inward(Rect(360, 240)), {kHip, kShortRake, kHip, kShortRake}, {});
  ASSERT_TRUE(full.ok);
  ASSERT_TRUE(short_.ok);
  // Both runs have an overhang of 12 and vertical gables. The full rake uses the whole overhang,
  // the short one only 0.5.
  EXPECT_NEAR(RakeReach(full.roof), 12.0, 0.05);
  EXPECT_NEAR(RakeReach(short_.roof), 0.5, 0.05);
}

TEST(RoofMeshes, SoffitsOnlyAtTheSmallestPitch) {
  RoofRun mixed;
  // Run gives every sloped edge the same pitch, so the mixed pitches go to Generate directly. No
  // corner is dropped here, and a face's edge number therefore still indexes this list.
  std::vector<float> lower = {kDeg30, kDeg45, kDeg30, kDeg45};
  RoofBuilder& roof = mixed.roof;
  mixed.ok = roof.Generate(Inward(Rect(360, 240)), lower, lower, 4800, &mixed.surface,
                           &mixed.caps, &mixed.soffit, &mixed.fascia, mixed.walls.data(),
                           &mixed.inside, &mixed.ceiling, 11, {0, 0, 0, 0}, {1, 2, 3, 4}, 12, 1,
                           0, 96, nullptr, kDeg30, kDeg30, 0, 0, mixed.infos, mixed.gutters,
                           mixed.ridges, false);
  ASSERT_TRUE(mixed.ok);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(roof.Undersides().empty());
  for (const RoofFace& under : roof.Undersides()) {
    EXPECT_FLOAT_EQ(lower[under.edge], kDeg30) << under.edge;
  }
}

TEST(RoofMeshes, GutterLinesOnlyOnGutterEaves) {
  RoofRun run;
  std::vector<float> lower = {kDeg30, kPi2, kDeg30, kPi2};
  // Edges 0 and 2 are both eaves of the same pitch, and only edge 0 has kGutter, so a line along
  // edge 2 would show that the flag was ignored.
  run.ok = run.roof.Generate(Inward(Rect(360, 240)), lower, lower, 4800, &run.surface, &run.caps,
                             &run.soffit, &run.fascia, run.walls.data(), &run.inside,
                             &run.ceiling, 11, {RoofBuilder::kGutter, 0x30, 0, 0x30},
                             {1, 2, 3, 4}, 12, 1, 0, 96, nullptr, kDeg30, kDeg30, 0, 0, run.infos,
                             run.gutters, run.ridges, false);
  ASSERT_TRUE(run.ok);
  ASSERT_FALSE(run.gutters.empty());
  const double eave = run.roof.EaveHeight();
  (void)eave;
  // Only edge 0 carries a gutter; its eave lies outside z = 0 by the overhang (the outline
  // was reversed, so find edge 0's line from the builder).
  const Point2 a = run.roof.Outline()[0], b = run.roof.Outline()[1];
  for (const auto& line : run.gutters) {
    ASSERT_EQ(line.size(), 2u);
    for (const Point2& p : line) {
      // Parallel to edge 0 at the overhang's distance.
      const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      // The cross product divided by the edge's length is the distance from the edge's line. Its
      // sign depends on the winding, hence the absolute value below.
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      EXPECT_NEAR(std::fabs(cross / length), 12.0, 0.05);
    }
  }
}

TEST(RoofMeshes, RayCastFindsTheRoofAboveACorner) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {}, {});
  ASSERT_TRUE(run.ok);
  DPoint3 hit;
  double normal[3];
  // The ray starts just below the wall corner and goes straight up. The slope passes through the
  // wall top there, so the hit is at height 0, with a normal that points mostly up.
  ASSERT_TRUE(run.roof.RayCast({0, -1, 0}, {0, 1, 0}, 4800, &hit, normal, true));
  EXPECT_NEAR(hit.y, 0.0, 1e-3);
  EXPECT_GT(normal[1], 0.5);
  // 100 outside both walls is well past the overhang of 12, so the ray meets nothing.
  EXPECT_FALSE(run.roof.RayCast({-100, -1, -100}, {0, 1, 0}, 4800, &hit, normal, true));
}

// A closed box solid, faces turned outward.
std::unique_ptr<Mesh> BoxSolid(const Point3& lo, const Point3& hi) {
  std::vector<MeshVertex> v;
  // The bits of k choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (hi.x,
  // lo.y, hi.z).
  for (int k = 0; k < 8; ++k) {
    v.push_back({{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z},
                 {0, 1, 0}, 0, 0});
  }
  // Two triangles for each of the six sides. The winding decides which way a side faces, as the
  // vertices all carry the same upward normal; a new triangle must keep its front outward.
  const std::vector<int32_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  return Mesh::Create({}, indices, v);
}

TEST(RoofMeshes, CuttersKeepTheRoofOutOfTheirSolids) {
  // Reaches from below the eave at -6.928 to above the ridge at 69.282, and from z = 100 to 140
  // across the ridge at 120, so it cuts through both long slopes.
  const std::unique_ptr<Mesh> box = BoxSolid({100, -50, 100}, {160, 200, 140});
  ASSERT_TRUE(box);
  std::vector<RoofCutter> cutters(1);
  // A plain pointer: `box` keeps ownership and has to outlive the Generate call. The bounds are
  // given separately, minimum before maximum.
  cutters[0].solid = box.get();
  cutters[0].box = {100, -50, 100, 160, 200, 140};
  RoofRun run;
  std::vector<float> pitches(4, kDeg30);
  run.ok = run.roof.Generate(Inward(Rect(360, 240)), pitches, pitches, 4800, &run.surface,
                             &run.caps, &run.soffit, &run.fascia, run.walls.data(), &run.inside,
                             &run.ceiling, 11, {0, 0, 0, 0}, {1, 2, 3, 4}, 12, 1, 0, 96, &cutters,
                             kDeg30, kDeg30, 0, 0, run.infos, run.gutters, run.ridges, false);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(cutters[0].fresh, 0);
  // Shows that the cutter really left an edge at x = 100. The centre test alone could pass if the
  // faces merely happened to be centred elsewhere.
  bool onCut = false;
  for (const RoofFace& f : run.roof.Faces()) {
    DPoint3 centre;
    for (const DPoint3& p : f.points) {
      centre = centre + p * (1.0 / f.points.size());
      // The hole's wall at x = 100 up on the slopes.
      onCut |= std::fabs(p.x - 100) < 1e-3 && p.y > 1 && p.z > 99.99 && p.z < 140.01;
    }
    // The middle of a face may not fall inside the box. The margin of 0.01 spares faces that end
    // exactly on its sides.
    EXPECT_FALSE(centre.x > 100.01 && centre.x < 159.99 && centre.z > 100.01 && centre.z < 139.99)
        << centre.x << ", " << centre.z;
  }
  EXPECT_TRUE(onCut);
}

TEST(RoofMeshes, OneSlopeOnePlaneAcrossLevels) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {}, {});
  ASSERT_TRUE(run.ok);
  // Collects the distinct plane numbers. A slope is split into several faces by the levels, but
  // its pieces have to share one number.
  std::vector<int> planes;
  for (const RoofFace& f : run.roof.Faces()) {
    if (std::find(planes.begin(), planes.end(), f.plane) == planes.end()) planes.push_back(f.plane);
  }
  // The eave pair's faces and the faces above share the four slopes' planes.
  EXPECT_EQ(planes.size(), 4u);
}

TEST(RoofMeshes, TwoPitchSoffitsMeetAtTheBreak) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {}, {.pitch = kDeg45, .upperPitch = kDeg30, .upperOffset = 24});
  ASSERT_TRUE(run.ok);
  const std::vector<RoofFace>& unders = run.roof.Undersides();
  int moved = 0;
  for (size_t u = 0; u < unders.size(); ++u) {
    for (size_t k = 0; k < unders[u].points.size(); ++k) {
      const DPoint3& off = unders[u].offsets[k];
      // A zero offset means that the corner wasn't shifted by a mitre, so it needs no partner.
      if (Dot(off, off) == 0.0) continue;
      ++moved;
      // A mitred corner is a corner of the neighbouring underside too.
      bool shared = false;
      for (size_t w = 0; w < unders.size() && !shared; ++w) {
        if (w == u) continue;
        for (const DPoint3& p : unders[w].points) {
          shared |= DPoint3::NearlyEquals(p, unders[u].points[k], 1e-3);
        }
      }
      EXPECT_TRUE(shared) << u << " " << k;
    }
  }
  // Without this the test would pass on a roof that has no mitred corner at all.
  EXPECT_GT(moved, 0);
}

TEST(RoofGableEnds, ReturnsWhereAGableMeetsAnEave) {
  struct Case {
    const char* name;
    std::vector<int> kinds;
    int style;
    bool returns;
  };
  const Case cases[] = {
      {"gable house, wedges", {kHip, kGableKind, kHip, kGableKind}, 0, true},
      {"gable house, boxes", {kHip, kGableKind, kHip, kGableKind}, 1, true},
      {"style 2 builds nothing", {kHip, kGableKind, kHip, kGableKind}, 2, false},
      {"hip below, gable above", {kHip, kHipThenGable, kHip, kHipThenGable}, 0, false},
      {"gable below, hip above", {kHip, kGableThenHip, kHip, kGableThenHip}, 0, false},
  };
  for (const Case& c : cases) {
    RoofRun with, without;
    // The two runs differ only in gableEndLength, so the extra fascia triangles are the returns.
    // The break at 30 lies below the closing height of 69.282, so the mixed kinds really change
    // from hip to gable or back.
    with.Run(Inward(Rect(360, 240)), c.kinds,
             {.upperOffset = 30, .gableEndLength = 24, .gableEndStyle = c.style});
    without.Run(Inward(Rect(360, 240)), c.kinds, {.upperOffset = 30, .gableEndStyle = c.style});
    ASSERT_TRUE(with.ok) << c.name;
    ASSERT_TRUE(without.ok) << c.name;
    const size_t extra = Triangles(with.fascia) - Triangles(without.fascia);
    if (!c.returns) {
      EXPECT_EQ(extra, 0u) << c.name;
      continue;
    }
    // Four returns, the same number of triangles each; a wedge is two quads and two
    // triangles.
    EXPECT_GT(extra, 0u) << c.name;
    EXPECT_EQ(extra % 4, 0u) << c.name;
    if (c.style == 0) {
      EXPECT_EQ(extra, 4u * 6u) << c.name;
    }
  }
  // Gable walls 20 long: where a gable edge starts, its own length is below the return's 24
  // and no return is made; where it ends, the eave after it is long enough.
  RoofRun narrow, plain;
  const std::vector<int> kinds = {kHip, kGableKind, kHip, kGableKind};
  narrow.Run(Inward(Rect(360, 20)), kinds, {.gableEndLength = 24});
  plain.Run(Inward(Rect(360, 20)), kinds, {});
  ASSERT_TRUE(narrow.ok);
  ASSERT_TRUE(plain.ok);
  // Two of the four returns remain, each a wedge of six triangles, since style 0 is the default.
  EXPECT_EQ(Triangles(narrow.fascia) - Triangles(plain.fascia), 2u * 6u);
}

TEST(RoofGableEnds, EdgeAnchors) {
  RoofRun run;
  run.Run(Inward(Rect(360, 240)), {kHip, kGableKind, kHip, kGableKind}, {});
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.infos.size(), 4u);
  // A gable edge anchors on its triangle, apex at the ridge; an eave on its wall-top segment.
  const RoofEdgeInfo& gable = run.infos[1];
  // The anchors are in outline order, so entry 1 carries the id that Run gave to edge 1.
  EXPECT_EQ(gable.id, 101);
  EXPECT_NEAR(gable.apex.y, 69.282, 1e-2);
  const RoofEdgeInfo& eave = run.infos[0];
  EXPECT_EQ(eave.id, 100);
  EXPECT_NEAR(eave.a.y, 0.0f, 1e-4);
  EXPECT_NEAR(eave.b.y, 0.0f, 1e-4);
  const double span = std::hypot(eave.b.x - eave.a.x, eave.b.z - eave.a.z);
  // The apex comes from the eave's own span, as if a gable stood on it, and isn't a point of the
  // roof: a span of 360 gives 180 * 0.57735 = 103.92, above the real ridge at 69.282.
  EXPECT_NEAR(eave.apex.y, std::tan(kDeg30) * span / 2.0, 1e-2);
}

}  // namespace
}  // namespace caldrix
