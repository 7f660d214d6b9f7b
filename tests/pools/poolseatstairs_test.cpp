/*
 * Checks how seats and stairs take their heights from the pool around them, how a higher pool cuts
 * them, and how their keys are saved and loaded. Pools are built first; a part is then built
 * against the list of pools and leaves its host, upper height, outline and solid in `built`, which
 * the tests read. The key tests save a part as text, change or drop lines, and load the result
 * into a second object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/csgsolid.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "outline/bsp2d.h"
#include "pools/pool.h"
#include "pools/poolpartbuilder.h"
#include "pools/poolpartsfixture.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"

namespace caldrix::test {
namespace {

// Makes seats and stairs from an outline and builds them without a scene pass, so a test decides
// which pools the part sees and when it is rebuilt.
class PoolSeatStairsTest : public PoolPartTest {
 protected:
  // Gives each outline point a zero as its second value. Null comes back when the table cannot
  // make a `T`, so callers assert before use.
  template <typename T>
  T* NewPart(const std::vector<Point3>& points) {
    T* part = Make<T>();
    if (part) part->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    return part;
  }
  // Builds `part` in `pools` (already built) the way its update does.
  static float BuildIn(PoolPart& part, const std::vector<Object*>& pools) {
    // The polyline is refreshed and the model gets an empty root before the builder runs, so parts
    // of an earlier build do not add up. One material serves all the edges, as these tests look at
    // shape and not at finish. For a part with a host the result is the top of that pool.
    part.outline.UpdatePolyline(0, 0.0f);
    part.model().SetRootPart(std::make_unique<ModelPart>("", &part.model()));
    PoolPartEdges edges;
    edges.surface = std::make_shared<Material>();
    edges.coping = edges.tile = edges.sides = edges.surface;
    return part.RunBuilder(edges, pools);
  }
};

TEST_F(PoolSeatStairsTest, SeatHeightsFollowTheHostOrTheGround) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  pool->topY = 0.0f;
  pool->floorBottomY = -60.0f;
  // The top lies the depth of 18 below the pool's top at 0, which gives -18, and the seat reaches
  // down to the floor's bottom at -60. Both pool heights were set by hand, so no build is needed.
  PoolSeatHeights h = ComputeSeatHeights(pool, 18.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(h.top, -18.0f);
  EXPECT_FLOAT_EQ(h.bottom, -60.0f);
  EXPECT_FLOAT_EQ(h.elevation, 0.0f);
  // Deeper than the floor: a one-unit slab below it.
  h = ComputeSeatHeights(pool, 100.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(h.top, -100.0f);
  EXPECT_FLOAT_EQ(h.bottom, -101.0f);
  // Without a host on ground from 10 to 30.
  h = ComputeSeatHeights(nullptr, 0.0f, 30.0f, 10.0f);
  EXPECT_FLOAT_EQ(h.top, 30.0f);
  EXPECT_FLOAT_EQ(h.bottom, 10.0f);
  EXPECT_FLOAT_EQ(h.elevation, 31.0f);
  EXPECT_TRUE(h.lifted);
  // At depth 0 the top is level with the highest ground, 30, and the part is lifted one unit to
  // 31. A depth of -1 already puts the top at 30 + 1 = 31, so there is no lift and the elevation
  // stays at 30.
  h = ComputeSeatHeights(nullptr, -1.0f, 30.0f, 10.0f);
  EXPECT_FALSE(h.lifted);
  EXPECT_FLOAT_EQ(h.elevation, 30.0f);
  EXPECT_FLOAT_EQ(h.top, 31.0f);
}

TEST_F(PoolSeatStairsTest, StepsRunFromTheTopDownToTheFloor) {
  struct Case {
    int32_t count;
    std::vector<PoolStep> expected;
  };
  // Steps go down by the rise of 12 from -10 and move in by the run of 12. With a count of 3 the
  // last step would end at -46, so it is stretched to -60, one unit below the floor at -59. With
  // 10 the fifth step ends at -70, already past the floor, so the layout stops there and keeps
  // that bottom.
  const std::vector<Case> cases = {
      {3, {{-10, -22, 0}, {-22, -34, 12}, {-34, -60, 24}}},
      {10, {{-10, -22, 0}, {-22, -34, 12}, {-34, -46, 24}, {-46, -58, 36}, {-58, -70, 48}}},
      {0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<PoolStep> steps = LayoutPoolSteps(-10.0f, -59.0f, 12.0f, 12.0f, c.count);
    ASSERT_EQ(steps.size(), c.expected.size()) << c.count;
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_FLOAT_EQ(steps[i].top, c.expected[i].top) << c.count << " step " << i;
      EXPECT_FLOAT_EQ(steps[i].bottom, c.expected[i].bottom) << c.count << " step " << i;
      EXPECT_FLOAT_EQ(steps[i].inset, c.expected[i].inset) << c.count << " step " << i;
    }
  }
  // A rise of 0 still ends at the floor.
  const std::vector<PoolStep> flat = LayoutPoolSteps(-10.0f, -59.0f, 0.0f, 12.0f, 3);
  // Without a rise no step gets past the floor early, so all three are laid out and the last one
  // alone reaches down to -60.
  ASSERT_EQ(flat.size(), 3u);
  EXPECT_FLOAT_EQ(flat.back().bottom, -60.0f);
}

// A spa standing in a bigger pool: a seat half in the spa and wholly in the pool belongs to the
// pool, and the spa's rim cuts it.
TEST_F(PoolSeatStairsTest, ASeatWhollyInTheLowerPoolBelongsToItAndIsCutByTheHigher) {
  // The spa covers x 0 to 96 and the pool x -200 to 400. The seat runs from x 48 to 168, so it
  // crosses the spa's edge but lies inside the pool.
  Pool* spa = NewPool(PoolRectangle(0, 0, 96, 96));
  Pool* pool = NewPool(PoolRectangle(-200, -200, 600, 500));
  ASSERT_NE(spa, nullptr);
  ASSERT_NE(pool, nullptr);
  // The extra height has to be set before the build, because it is what makes the spa the higher
  // of the two and lets it cut the seat.
  spa->height = 12.0f;
  BuildAll({spa, pool});
  const std::vector<Object*> pools = {spa, pool};
  const std::vector<Point3> outline = PoolRectangle(48, 20, 120, 40);
  EXPECT_EQ(FindHostPool(pools, outline), pool);
  PoolSeat* seat = NewPart<PoolSeat>(outline);
  ASSERT_NE(seat, nullptr);
  const float top = BuildIn(*seat, pools);
  EXPECT_EQ(seat->built.host, pool);
  EXPECT_FLOAT_EQ(top, pool->topY);
  // A new seat has a depth of 12, measured down from the top of its host and not from the spa.
  EXPECT_FLOAT_EQ(seat->built.upper, pool->topY - 12.0f);
  ASSERT_NE(spa->copingRegion, nullptr);
  ASSERT_FALSE(seat->built.outlineLines.empty());
  for (const auto& line : seat->built.outlineLines)
    for (const Point3& p : line) EXPECT_GT(p.x, 80.0f) << p.x << "," << p.z;
  // The seat keeps a closed solid for the pool's measurement.
  ASSERT_NE(seat->built.solidMesh, nullptr);
  EXPECT_TRUE(IsClosedSolid({seat->built.solidMesh.get()}));
  EXPECT_NE(seat->built.clipOperation, nullptr);
}

TEST_F(PoolSeatStairsTest, ASeatFollowsItsPoolsHeightAtItsNextRebuild) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 480, 240));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  PoolSeat* seat = NewPart<PoolSeat>(PoolRectangle(24, 24, 96, 24));
  ASSERT_NE(seat, nullptr);
  BuildIn(*seat, {pool});
  EXPECT_FLOAT_EQ(seat->built.upper, pool->topY - 12.0f);
  pool->height += 20.0f;
  BuildAll({pool});
  // The pool is rebuilt before the seat because the seat takes its level from the built pool. In
  // the other order it would measure from the old top.
  BuildIn(*seat, {pool});
  EXPECT_EQ(seat->built.host, pool);
  EXPECT_FLOAT_EQ(seat->built.upper, pool->topY - 12.0f);
  // Looks at the mesh as well as the recorded height: geometry left behind at the old level would
  // end lower than this.
  EXPECT_GT(seat->model().GetBounds().maxY, pool->topY - 13.0f);
}

TEST_F(PoolSeatStairsTest, StairsInAPoolGetAPartPerStepAndAClosedSolid) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 480, 240));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  PoolStairs* stairs = NewPart<PoolStairs>(PoolRectangle(120, 60, 96, 36));
  ASSERT_NE(stairs, nullptr);
  stairs->nosingSize = 0.5f;
  BuildIn(*stairs, {pool});
  EXPECT_EQ(stairs->built.host, pool);
  const ModelPart* root = stairs->model().Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Children().size(), 3u);
  if (!root->Children().empty()) {
    EXPECT_EQ(root->Children().front()->name, "Step0");
  }
  ASSERT_NE(stairs->built.solidMesh, nullptr);
  EXPECT_TRUE(IsClosedSolid({stairs->built.solidMesh.get()}));
  // A coping width below 2 is raised to 2 for the build.
  PoolPartEdges edges;
  edges.copingWidth = 0.5f;
  edges.surface = edges.coping = edges.tile = edges.sides = std::make_shared<Material>();
  // Called directly because the builder changes the edges it is given, and BuildIn keeps its own
  // out of reach. The step count is 0. `built` still holds the solid of the three-step build, so
  // the null below shows that a build without steps clears it.
  BuildPoolStairs(edges, stairs->outline, stairs->model(), false, 7, 12, 0, 12, {pool},
                  stairs->built);
  EXPECT_FLOAT_EQ(edges.copingWidth, 2.0f);
  // No step: no part, no solid.
  EXPECT_EQ(stairs->built.solidMesh, nullptr);
}

TEST_F(PoolSeatStairsTest, AStaleOrMissingPoolIsSimplyNotFound) {
  PoolSeat* seat = NewPart<PoolSeat>(PoolRectangle(0, 0, 48, 48));
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->FindLivePool(), nullptr);
  seat->poolRef = {12345, 77};
  EXPECT_EQ(seat->FindLivePool(), nullptr);
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  // The index is right but the Magic is not. Both have to match, so a reference whose slot now
  // belongs to something else finds nothing.
  seat->poolRef = {pool->handle.Index, pool->handle.Magic + 1};
  EXPECT_EQ(seat->FindLivePool(), nullptr);
  seat->poolRef = pool->handle;
  EXPECT_EQ(seat->FindLivePool(), pool);
  // Outside every pool the seat stands on the ground, without a solid.
  BuildIn(*seat, {});
  // The reference still names a live pool, yet there is no host: the build takes its host from the
  // list it is given, and that list is empty.
  EXPECT_EQ(seat->built.host, nullptr);
  EXPECT_EQ(seat->built.solidMesh, nullptr);
}

TEST_F(PoolSeatStairsTest, KeysRoundTripWithTheEdgeSettingsKept) {
  PoolStairs* stairs = NewPart<PoolStairs>(PoolRectangle(0, 0, 96, 36));
  ASSERT_NE(stairs, nullptr);
  EXPECT_FLOAT_EQ(stairs->rise, 7.0f);
  EXPECT_FLOAT_EQ(stairs->run, 12.0f);
  EXPECT_EQ(stairs->numSteps, 3);
  EXPECT_FLOAT_EQ(stairs->depth, 12.0f);
  EXPECT_TRUE(stairs->usePoolMaterial);
  stairs->SetProp(stairs->layout().addNosingRow, "1", nullptr);
  stairs->SetProp(stairs->layout().nosingSizeRow, "4.5", nullptr);
  stairs->SetProp(stairs->layout().tileSingleTileRow, "0", nullptr);
  const std::string saved = SavedKeys(*stairs);
  const std::vector<std::string> lines = PartKeyLines(saved);
  EXPECT_EQ(PartKeyValue(lines, "Version"), "101");
  EXPECT_EQ(PartKeyValue(lines, "#1#AddNosing"), "1");
  // The copy starts with another outline and without the changed settings, so agreement with the
  // original can only come from the loaded keys.
  PoolStairs* copy = NewPart<PoolStairs>(PoolRectangle(0, 0, 10, 10));
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, saved);
  EXPECT_TRUE(copy->addNosing);
  EXPECT_FLOAT_EQ(copy->nosingSize, 4.5f);
  EXPECT_FALSE(copy->tileSingleTile);
  // Comparing the whole text also covers the keys that are not checked by name, among them the
  // outline.
  EXPECT_EQ(SavedKeys(*copy), saved);
  PoolSeat* seat = NewPart<PoolSeat>(PoolRectangle(0, 0, 48, 48));
  ASSERT_NE(seat, nullptr);
  const std::string seatKeys = SavedKeys(*seat);
  PoolSeat* seatCopy = NewPart<PoolSeat>(PoolRectangle(0, 0, 10, 10));
  LoadKeys(*seatCopy, seatKeys);
  EXPECT_EQ(SavedKeys(*seatCopy), seatKeys);
}

TEST_F(PoolSeatStairsTest, MissingAndAbsurdKeysLoadSoundValues) {
  PoolStairs* stairs = NewPart<PoolStairs>(PoolRectangle(0, 0, 96, 36));
  ASSERT_NE(stairs, nullptr);
  const std::vector<std::string> lines = PartKeyLines(SavedKeys(*stairs));
  PoolStairs* copy = Make<PoolStairs>();
  ASSERT_NE(copy, nullptr);
  // Missing keys do not fall back to the values of new stairs: the rise becomes 0 and not 7, the
  // depth 0 and not 12. Only the pool material stays switched on.
  LoadPartLines(*copy, lines, {"UsePoolMaterial", "Rise", "Depth"});
  EXPECT_TRUE(copy->usePoolMaterial);
  EXPECT_FLOAT_EQ(copy->rise, 0.0f);
  EXPECT_FLOAT_EQ(copy->depth, 0.0f);
  // The count is held between 0 and kMaxSteps while loading, so a damaged file cannot ask for a
  // negative or enormous number of steps.
  for (const auto& [text, count] : std::vector<std::pair<std::string, int32_t>>{
           {"0", 0}, {"-4", 0}, {"1000000", PoolPart::kMaxSteps}}) {
    std::vector<std::string> changed;
    for (const std::string& line : lines)
      changed.push_back(line.rfind("NumSteps=", 0) == 0 ? "NumSteps=" + text : line);
    LoadPartLines(*copy, changed);
    EXPECT_EQ(copy->numSteps, count) << text;
  }
}

// Files of version 100 keep only the 3D finish, as plain material keys; the keys after it
// read on.
TEST_F(PoolSeatStairsTest, AVersion100SeatReadsThePlainFinish) {
  PoolSeat* seat = NewPart<PoolSeat>(PoolRectangle(0, 0, 48, 48));
  ASSERT_NE(seat, nullptr);
  std::vector<std::string> lines;
  for (const std::string& line : PartKeyLines(SavedKeys(*seat))) {
    // The whole line is compared, so nested versions with other numbers pass unchanged. The plain
    // material keys go in right behind the version, and the remaining lines keep their order.
    if (line == "Version=101") {
      lines.push_back("Version=100");
      for (const char* m : {"Version=203", "Material=data\\pool\\tile\\Tile347.jpg", "MatSize=36",
                            "MatAngle=30", "MatOffset=0,0"})
        lines.push_back(m);
      continue;
    }
    lines.push_back(line);
  }
  PoolSeat* old = Make<PoolSeat>();
  ASSERT_NE(old, nullptr);
  LoadPartLines(*old, lines);
  EXPECT_FLOAT_EQ(old->finish.perspective.angle, 30.0f);
  EXPECT_TRUE(old->usePoolMaterial);
  EXPECT_FLOAT_EQ(old->depth, 12.0f);
}

TEST_F(PoolSeatStairsTest, VerticalDragsChangeTheDepthWithinItsRange) {
  PoolSeat* seat = NewPart<PoolSeat>(PoolRectangle(0, 0, 48, 48));
  ASSERT_NE(seat, nullptr);
  EXPECT_FLOAT_EQ(seat->depth, 12.0f);
  const Matrix start = seat->GetXform();
  // Going from y 12 to 300 lifts the seat by 288, far more than its depth of 12, so the depth
  // stops at 0. The second drag lowers it by 312 and stops at the other limit, 240.
  seat->TranslateFrom(start, {0, 12, 0}, {0, 300, 0}, true, false);
  EXPECT_FLOAT_EQ(seat->depth, 0.0f);
  seat->TranslateFrom(start, {0, 12, 0}, {0, -300, 0}, true, false);
  EXPECT_FLOAT_EQ(seat->depth, 240.0f);
}

}  // namespace
}  // namespace caldrix::test
