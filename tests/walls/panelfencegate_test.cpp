/*
 * Checks gates that stand in a panel fence: where they may sit on a segment, how their leaves
 * swing, the opening they make, their saved keys and the undo of a model change. The fixture
 * registers box models in memory, so expected numbers follow from known sizes: gates 36 wide,
 * fence posts 50 high. A test typically makes a fence from points, attaches a gate by point id and
 * fraction of the segment, then places the gate or updates the fence. Part transforms and the
 * fence's length are read after that call.
 */
#include "walls/panelfencegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "walls/panelfence.h"
#include "walls/panelmodels.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

constexpr const char* kDoubleGate = "data\\panelfence\\gate\\double.cxm";
constexpr const char* kPlainGate = "data\\panelfence\\gate\\plain.cxm";

// The cache member installs the model hooks while the fixture is constructed, so SetUp can add the
// box models and a test body finds them registered before it creates its first fence or gate.
class PanelFenceGateTest : public FamilyTest<RegisterWalls> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    BoxModelCache::Add(PanelFence::kDefaultModel, PanelParts());
    BoxModelCache::Add(PanelFenceGate::kDefaultModel,
                       {{"gate", {-18, 0, -0.5f}, {18, 40, 0.5f}, "leaf"}});
    // The two leaves are 18 wide each and meet at x = 0, so their outer edges lie at -18 and 18.
    BoxModelCache::Add(kDoubleGate, {{"gate_l", {-18, 0, -0.5f}, {0, 60, 0.5f}, "left"},
                                     {"gate_r", {0, 0, -0.5f}, {18, 60, 0.5f}, "right"}});
    // The same 36 width in one part whose name is not that of a leaf, which gives a gate with a
    // leaf count of 0.
    BoxModelCache::Add(kPlainGate, {{"frame", {-18, 0, -0.5f}, {18, 60, 0.5f}, "frame"}});
  }
  PanelFence* NewFence(const std::vector<Point3>& points) {
    auto* fence = dynamic_cast<PanelFence*>(table.CreateObject(PanelFence::TypeId));
    fence->InitFromPoints(points);
    fence->Update();
    return fence;
  }
  PanelFenceGate* NewGate(const std::string& path = std::string(PanelFenceGate::kDefaultModel)) {
    auto* gate = dynamic_cast<PanelFenceGate*>(table.CreateObject(PanelFenceGate::TypeId));
    gate->SetModel(path);
    return gate;
  }
  // `point` is the index of the segment's start in the first curve, but the attachment stores that
  // point's id. `dist` is a fraction of the segment: 0.5 on a 100 long segment is 50 from its
  // start.
  static GateAttachment At(PanelFence& fence, int32_t point, float dist) {
    return {fence.handle, fence.outline.curves[0]->points[static_cast<size_t>(point)].id, dist};
  }
  // Where the leaf part's local transform puts the model point `p`.
  static Point3 LeafPoint(PanelFenceGate& gate, const char* leaf, Point3 p) {
    // The part must exist, since the result of FindByName is used unchecked. `p` is a copy, so the
    // caller's point is unchanged.
    gate.model()->Root()->FindByName(leaf)->local.TransformPoints(&p, 1);
    return p;
  }

  BoxModelCache cache;
};

TEST_F(PanelFenceGateTest, GateCentreKeepsHalfItsWidthAndTwoFromTheSegmentEnds) {
  // The first segment is 100 long for the clamping cases; the second is 10 long, too short for a
  // 36 wide gate.
  PanelFence* fence = NewFence({{0, 0, 0}, {100, 0, 0}, {100, 0, 10}});
  // Half the width plus 2 is 18 + 2 = 20, so on 100 the centre may lie from 0.2 to 0.8: 0.02
  // becomes 0.2, 0.5 stays and 0.99 becomes 0.8.
  struct Case {
    float dist;
    float expected;
  } cases[] = {{0.02f, 0.2f}, {0.5f, 0.5f}, {0.99f, 0.8f}};
  for (const Case& c : cases) {
    // GetGatePlacement writes the clamped fraction back into the attachment, so each case starts
    // from a fresh one.
    GateAttachment where = At(*fence, 0, c.dist);
    Matrix placement;
    ASSERT_TRUE(fence->GetGatePlacement(where, 36, 40, 36, 40, true, placement));
    EXPECT_NEAR(where.dist, c.expected, 1e-5f) << c.dist;
    // The fourth row of the matrix holds the translation; 0.2 puts the centre at x = 20.
    EXPECT_NEAR(placement.m[3][0], 100 * c.expected, 1e-3f) << c.dist;
  }
  // A segment shorter than the gate and 4: its start.
  GateAttachment shortOne = At(*fence, 1, 0.5f);
  Matrix placement;
  ASSERT_TRUE(fence->GetGatePlacement(shortOne, 36, 40, 36, 40, true, placement));
  EXPECT_FLOAT_EQ(shortOne.dist, 0.0f);
  // The fence's panel height with UseFenceHeight, else its own; a point that is gone: none.
  ASSERT_TRUE(fence->GetGatePlacement(shortOne, 36, 25, 36, 40, true, placement));
  // The posts' 50 over the model's 40 gives a scale of 1.25; the gate's own height of 25 has no
  // part in it.
  EXPECT_NEAR(placement.m[1][1], 50.0f / 40.0f, 1e-4f);
  ASSERT_TRUE(fence->GetGatePlacement(shortOne, 36, 20, 36, 40, false, placement));
  // Without the fence's height the gate's own 20 over the model's 40 gives 0.5.
  EXPECT_NEAR(placement.m[1][1], 0.5f, 1e-4f);
  GateAttachment gone{fence->handle, 9999, 0.5f};
  EXPECT_FALSE(fence->GetGatePlacement(gone, 36, 40, 36, 40, true, placement));
}

TEST_F(PanelFenceGateTest, LeavesFoundByNameAndTurnedAboutTheirHinges) {
  EXPECT_EQ(NewGate()->leafCount, 1);
  EXPECT_EQ(NewGate(kPlainGate)->leafCount, 0);
  PanelFenceGate* gate = NewGate(kDoubleGate);
  EXPECT_EQ(gate->leafCount, 2);
  EXPECT_FLOAT_EQ(gate->modelWidth, 36.0f);
  PanelFence* fence = NewFence({{0, 0, 0}, {200, 0, 0}});
  gate->Attach(At(*fence, 0, 0.5f));
  ASSERT_EQ(gate->GetHostFence(), fence);
  gate->openAngle = 90;
  gate->PlaceOnFence();
  // The leaves turn by +90 and -90 about their outer edges: both swing to the same side.
  const Point3 left = LeafPoint(*gate, "gate_l", {0, 0, 0});
  const Point3 right = LeafPoint(*gate, "gate_r", {0, 0, 0});
  EXPECT_NEAR(left.x, -18.0f, 1e-3f);
  EXPECT_NEAR(right.x, 18.0f, 1e-3f);
  EXPECT_NEAR(left.z, right.z, 1e-3f);
  EXPECT_NEAR(std::fabs(left.z), 18.0f, 1e-3f);
  // The hinge side does not change a two-leaf gate.
  gate->switchHingeSide = true;
  gate->PlaceOnFence();
  EXPECT_NEAR(LeafPoint(*gate, "gate_l", {0, 0, 0}).x, -18.0f, 1e-3f);
  // A wider gate keeps its leaves' shape: their far edges still meet when closed.
  gate->openAngle = 0;
  // The model is 36 wide, so 48 asks for a gate a third wider than its model.
  gate->width = 48;
  gate->PlaceOnFence();
  EXPECT_NEAR(LeafPoint(*gate, "gate_l", {0, 0, 0}).x, 0.0f, 1e-3f);
}

TEST_F(PanelFenceGateTest, GateWithoutLeavesTurnsAboutItsLeftEdgeOrWithTheHingeSwitchedItsRight) {
  PanelFence* fence = NewFence({{0, 0, 0}, {200, 0, 0}});
  PanelFenceGate* gate = NewGate(kPlainGate);
  gate->Attach(At(*fence, 0, 0.5f));
  // Sets both fields, places the gate again and returns where the root's transform puts `p`. With
  // no leaf to turn, the swing shows in the root.
  const auto place = [&](float angle, bool switched, Point3 p) {
    gate->openAngle = angle;
    gate->switchHingeSide = switched;
    gate->PlaceOnFence();
    gate->model()->Root()->local.TransformPoints(&p, 1);
    return p;
  };
  const Point3 left{-18, 0, 0};
  const Point3 right{18, 0, 0};
  for (const bool switched : {false, true}) {
    // Switching the hinge swaps the roles of the two edges, so the same checks serve both
    // settings.
    const Point3 hinge = switched ? right : left;
    const Point3 latch = switched ? left : right;
    const Point3 closedHinge = place(0, switched, hinge);
    const Point3 closedLatch = place(0, switched, latch);
    EXPECT_NEAR(std::fabs(closedLatch.x - closedHinge.x), 36.0f, 1e-3f) << switched;
    const Point3 openHinge = place(90, switched, hinge);
    const Point3 openLatch = place(90, switched, latch);
    EXPECT_TRUE(Point3::IsNear(openHinge, closedHinge, 1e-3f)) << "the hinge stays " << switched;
    // The latch is 36 from the hinge, so a quarter turn moves it 36 in z. The absolute value
    // leaves open to which side it swings.
    EXPECT_NEAR(std::fabs(openLatch.z - closedLatch.z), 36.0f, 1e-3f) << switched;
  }
}

TEST_F(PanelFenceGateTest, AttachedGateOpensTheFenceUntilItsPointOrItGoes) {
  PanelFence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  PanelFenceGate* gate = NewGate();
  gate->Attach(At(*fence, 0, 0.5f));
  ASSERT_EQ(fence->gates.size(), 1u);
  fence->Update();
  // The opening is the gate's width and one post.
  EXPECT_NEAR(fence->totalLength, 240.0f - 39.5f, 1e-2f);
  ASSERT_EQ(fence->GateSpans().size(), 1u);
  // A gate whose point id is gone leaves no opening.
  gate->attachment.id = 9999;
  EXPECT_TRUE(fence->GateSpans().empty());
  // Restores a valid point, so that what follows tests the loss of the gate itself and not of its
  // point.
  gate->attachment = At(*fence, 0, 0.5f);
  // Handles that no longer resolve are dropped at the next update.
  fence->gates.push_back(ObjectRef{4242, 7});
  // `gate` must not be used after this. The fence still lists its handle, next to the made-up one,
  // until Update drops both.
  table.DiscardNow(gate);
  fence->Update();
  EXPECT_TRUE(fence->gates.empty());
  EXPECT_NEAR(fence->totalLength, 240.0f, 1e-2f);
}

TEST_F(PanelFenceGateTest, GateKeysSaveLoadAndSaveAgainUnchanged) {
  PanelFence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  PanelFenceGate* gate = NewGate(kDoubleGate);
  // 0.3 of 240 is 72, well inside the clamping limits, so placing the gate does not move it before
  // it is saved.
  gate->Attach(At(*fence, 0, 0.3f));
  gate->openAngle = 35;
  gate->useFenceHeight = false;
  ASSERT_TRUE(RecolourFirstMaterial(*gate, {0, 0, 1, 1}));
  gate->PlaceOnFence();
  const std::string first = SavedBytes(*gate);
  const std::vector<std::string> keys = SavedKeys(first);
  EXPECT_TRUE(
      KeysInOrder(keys, {"Width", "Height", "OpenAngle", "SwitchHingeSide", "UseFenceHeight"}));
  // KeysInOrder wants the keys directly after one another, so a new key saved between them fails
  // here.
  EXPECT_TRUE(KeysInOrder(keys, {"ID", "Dist", "CustMats", "Count"}));
  // Exactly one key stands between the model's path and the width.
  EXPECT_EQ(keys[std::find(keys.begin(), keys.end(), "Width") - keys.begin() - 2], "Path");
  auto* copy = dynamic_cast<PanelFenceGate*>(table.CreateObject(PanelFenceGate::TypeId));
  LoadBytes(*copy, first);
  // Comparing the bytes of a second save also covers values that have no check of their own below.
  EXPECT_EQ(SavedBytes(*copy), first);
  EXPECT_FLOAT_EQ(copy->openAngle, 35.0f);
  EXPECT_FALSE(copy->useFenceHeight);
  EXPECT_EQ(copy->customMaterials.CountChanged(), 1);
}

TEST_F(PanelFenceGateTest, ModelChangeUndoBringsBackSizeAndMaterials) {
  PanelFenceGate* gate = NewGate();
  gate->SetProp(PanelFenceGate::kWidthRow, "30", nullptr);
  ASSERT_TRUE(RecolourFirstMaterial(*gate, {1, 0, 0, 1}));
  PropExtra before;
  std::string path;
  // Besides the path, GetProp fills `before` with what the path alone cannot restore: the width of
  // 30 and the changed material.
  gate->GetProp(PanelFenceGate::kModelRow, path, &before);
  gate->SetProp(PanelFenceGate::kModelRow, kDoubleGate, nullptr);
  // Without an extra the gate takes the new model's width, 36, in place of the 30 set above.
  EXPECT_FLOAT_EQ(gate->width, 36.0f);
  gate->SetProp(PanelFenceGate::kModelRow, path, &before);
  EXPECT_FLOAT_EQ(gate->width, 30.0f);
  EXPECT_EQ(gate->customMaterials.CountChanged(), 1);
}

}  // namespace
}  // namespace caldrix::test
