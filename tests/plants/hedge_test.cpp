/*
 * Builds hedges from point lists and checks their body, leaves, plan look, saved form and the tool
 * that creates them. The fixture writes the texture files, starts the family's environment and
 * registers the materials; Make then creates a hedge in the object table and updates it, so its
 * model can be measured at once. After a property change the tests call Update again before they
 * look at the geometry. Hedges are collected in a shared list, which the teardown deletes before
 * the materials go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/math/random.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objectblock.h"
#include "persist/persiststream.h"
#include "plants/hedge.h"
#include "plants/hedgetool.h"
#include "plants/registertypes.h"
#include "render/shaders/lines/wideline.h"

namespace caldrix {
namespace {

// A one-pixel TGA picture with the footer the readers look for.
std::string TinyTga() {
  // The length is given because the bytes contain zeros, at which a plain C string would end. The
  // 48 also counts the literal's own terminating zero: 22 bytes in the first part and 26 in the
  // second.
  return std::string(
      "\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x28\x30\x90\x30\xFF"
      "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.",
      48);
}

// Hedges over a program folder that holds the default body texture and its leaf picture.
class HedgeTest : public test::FamilyTest<&RegisterPlants, test::MaterialLibrary> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // Both pictures are in place before Start and before a hedge looks for its textures. The file
    // named .jpg holds the same TGA bytes as the leaf picture.
    Put("data/hedge/Juniper.jpg", TinyTga());
    Put("data/hedge/leaf/Juniper_leaf.tga", TinyTga());
    Start();
    RegisterMaterials();
  }
  // Deleting is only queued by the first loop; the flush carries it out while the materials are
  // still registered.
  void TearDown() override {
    for (Object* object : made) table.QueueDelete(object);
    made.clear();
    table.FlushDeletes();
    UnregisterMaterials();
    FamilyTest::TearDown();
  }
  // Gives every point type 0 and records the hedge for the teardown. The points alone do not give
  // a model to measure, so Update is called before the hedge is returned.
  Hedge& Make(const std::vector<Point3>& points) {
    auto* hedge = dynamic_cast<Hedge*>(table.CreateObject(Hedge::TypeId));
    made.push_back(hedge);
    hedge->InitFromPoints(points, std::vector<int32_t>(points.size(), 0));
    hedge->Update();
    return *hedge;
  }
  static int Triangles(Model& model, bool leaves) {
    int count = 0;
    for (const auto& child : model.Root()->Children()) {
      // Flag 2 tells leaf parts from the rest, so this skips the children of the kind not asked
      // for.
      if (((child->flags & 2) != 0) != leaves) continue;
      std::vector<Mesh*> meshes;
      child->CollectMeshes(meshes, false, PartFilter::kAll);
      for (Mesh* mesh : meshes) count += static_cast<int>(mesh->IndexCount() / 3);
    }
    // Meshes that hang directly on the root belong to the body and are missed by the walk over the
    // children.
    if (!leaves) {
      for (const auto& mesh : model.Root()->Meshes())
        count += static_cast<int>(mesh->IndexCount() / 3);
    }
    return count;
  }
  std::vector<Object*> made;
};

TEST(HedgeRules, EdgeRadiusAndLeafCountFollowWidthRoundnessAndLength) {
  struct Case {
    float width, roundness, radius;
  };
  for (const Case& c : {Case{36, 25, 5.85f}, Case{12, 100, 4.8f}, Case{5, 0, 2}}) {
    EXPECT_NEAR(Hedge::ComputeEdgeRadius(c.width, c.roundness), c.radius, 1e-4) << c.width;
  }
  EXPECT_EQ(Hedge::LeafCount(50, 10), 25);
  // A tenth of the second argument above would give 2.5 in proportion, but the count comes out at
  // 10. The line below is 40 times the first product and does give 40 times 25.
  EXPECT_EQ(Hedge::LeafCount(50, 1), 10);
  EXPECT_EQ(Hedge::LeafCount(100, 200), 1000);
}

TEST_F(HedgeTest, ALineGrowsABodyWithLeavesThatStayTheSameAndLeaveTheGeneratorAlone) {
  // Sets the shared generator to a known value, so that any draw made from it while the hedge is
  // built shows up in the next check.
  RandomState = 777;
  Hedge& hedge = Make({{0, 0, 0}, {120, 0, 0}, {120, 0, 80}});
  EXPECT_EQ(RandomState, 777u);
  // The same radius as the rule gives for width 36 and roundness 25.
  EXPECT_NEAR(hedge.EdgeRadius, 5.85f, 1e-4);
  ASSERT_NE(hedge.LeafTexture, nullptr);
  EXPECT_GT(Triangles(hedge.model(), false), 0);
  EXPECT_GT(Triangles(hedge.model(), true), 0);
  // Standing on the ground (leaf bases sink a little), up to the template's 48-inch height.
  const Box3 box = hedge.GetBox3();
  EXPECT_LE(box.minY, 0);
  EXPECT_GT(box.minY, -3);
  EXPECT_NEAR(hedge.TopHeight, box.maxY, 1e-4);
  EXPECT_GT(box.maxY, 47);
  EXPECT_LT(box.maxY, 60);
  // A rebuild gives the same leaves.
  const int leaves = Triangles(hedge.model(), true);
  const Box3 before = hedge.GetBox3();
  // Marks everything as changed, so that Update really builds the model anew instead of keeping
  // the one being compared.
  hedge.MarkDirty(Object::kDirtyFull);
  hedge.Update();
  EXPECT_EQ(Triangles(hedge.model(), true), leaves);
  EXPECT_EQ(hedge.GetBox3(), before);
  // No density, no leaf part.
  hedge.SetProp(Hedge::kLeafDensityRow, "0", nullptr);
  hedge.Update();
  EXPECT_EQ(Triangles(hedge.model(), true), 0);
}

TEST_F(HedgeTest, ACustomPlanLookHasItsOwnTopFaceAndLine) {
  Hedge& hedge = Make({{0, 0, 0}, {100, 0, 0}, {100, 0, 60}});
  EXPECT_EQ(hedge.PlanMesh, nullptr);
  EXPECT_EQ(hedge.PlanOutline, nullptr);
  // The hedge's rows for its material start at kMaterialBase, so a material row is addressed by
  // adding its own number to that.
  hedge.SetProp(Hedge::kMaterialBase + ViewMaterial::kCustomViewRow, "1", nullptr);
  ASSERT_TRUE(hedge.BodyMaterial.customView);
  hedge.Update();
  ASSERT_NE(hedge.PlanMesh, nullptr);
  EXPECT_GT(hedge.PlanMesh->IndexCount(), 0);
  // The plan face has to lie at the top of the body, not on the ground.
  EXPECT_NEAR(hedge.PlanMesh->Bounds().maxY, hedge.TopHeight, 1e-3);
  EXPECT_NE(hedge.PlanOutline, nullptr);
}

TEST_F(HedgeTest, ALineShorterThanAHundredthGivesThePlaceholderBox) {
  // The two points are only 0.001 apart, too short for a body. The hedge still needs a box that is
  // not empty: 12 high and centred near x = 50.
  Hedge& hedge = Make({{50, 0, 50}, {50.001f, 0, 50}});
  const Box3 box = hedge.GetBox3();
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_NEAR(box.maxY - box.minY, 12, 1e-3);
  EXPECT_NEAR((box.minX + box.maxX) / 2, 50, 0.01);
}

TEST_F(HedgeTest, TinyEditsChangeNothingAndASavedHedgeReopensAlike) {
  Hedge& hedge = Make({{0, 0, 0}, {100, 0, 0}});
  // Making the hedge may leave bits set, so they are cleared to let the next check see the edit
  // alone.
  hedge.ClearDirtyBits(~0u);
  // One millionth away from the roundness the hedge already has, which must not count as an edit.
  hedge.SetProp(Hedge::kRoundnessRow, "25.000001", nullptr);
  EXPECT_EQ(hedge.GetDirtyBits(), 0u);
  hedge.SetProp(Hedge::kWidthRow, "24", nullptr);
  EXPECT_NE(hedge.GetDirtyBits(), 0u);
  hedge.SetProp(Hedge::kHeightRow, "60", nullptr);
  hedge.Update();
  const std::string saved = test::WrittenText([&](PersistStream& w) { hedge.Save(w); });
  const std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {&hedge}); });
  test::TextReader in(block);
  // Reads into the table that still holds the first hedge, so this is a second object and needs
  // its own entry in the list for the teardown.
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<Hedge*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  // Compared before Update, so the match rests on what was read and not on a rebuild.
  EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
  EXPECT_FLOAT_EQ(reopened->Width, 24);
  reopened->Update();
  EXPECT_EQ(Triangles(reopened->model(), false), Triangles(hedge.model(), false));
}

TEST_F(HedgeTest, TheToolNeedsTwoPointsAndAClosedOutlineStaysOpen) {
  // Fills the tool's point lists directly, in place of clicks, and keeps one type for each point.
  struct Probe : AddHedgeTool {
    void Set(const std::vector<Point3>& points) {
      points_ = points;
      pointTypes_.assign(points.size(), 0);
    }
  } probe;
  // New points are smooth: the template's point type is 1 (spline).
  const std::vector<Prop>& settings = probe.GetDefaultProps();
  const int typeRow = FindPropIndex(settings, Hedge::kPointTypeRow);
  // A row that is not found gives a negative index, which must not reach the cast to size_t below.
  ASSERT_GE(typeRow, 0);
  EXPECT_EQ(settings[static_cast<size_t>(typeRow)].value, "1");
  EXPECT_EQ(probe.GetPointType(), 1);
  probe.Set({{0, 0, 0}});
  EXPECT_EQ(probe.CreateFromPoints(), nullptr);
  probe.Set({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}});
  auto* hedge = dynamic_cast<Hedge*>(probe.CreateFromPoints());
  ASSERT_NE(hedge, nullptr);
  made.push_back(hedge);
  ASSERT_FALSE(hedge->Outline.curves.empty());
  EXPECT_FALSE(hedge->Outline.curves[0]->closed);
  EXPECT_FLOAT_EQ(hedge->Outline.GetCommonPointData(0), 48);
  // Another kind's closed outline becomes an open hedge through its points and back to the
  // first, 48 inches high.
  Shape square;
  square.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}},
                       {0, 0, 0, 0}, true);
  hedge->TakeShape(square, kObjectTypeId, {});
  EXPECT_FALSE(hedge->Outline.curves[0]->closed);
  // The square's four corners plus the first one repeated: the way back is drawn as a real
  // segment, while the curve itself stays open.
  EXPECT_EQ(hedge->Outline.curves[0]->points.size(), 5u);
  EXPECT_FLOAT_EQ(hedge->Outline.GetCommonPointData(0), 48);
}

}  // namespace
}  // namespace caldrix
