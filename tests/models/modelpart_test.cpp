/*
 * Exercises a model's part tree: visibility decided by names, searches by prefix, counts of meshes
 * and triangles, level-of-detail marks, and the dirty flags a part raises on its model. Trees are
 * built from the fixture's helpers, and AddChild returns a reference, so a test can go on using a
 * node after the root has been moved into the model. Tests that need world matrices or bounds
 * first call RefreshTransforms or GetBounds, and the dirty-flag checks depend on that order.
 */
#include "models/modelpart.h"

#include <gtest/gtest.h>

#include "materials/materialusage.h"
#include "models/model.h"
#include "models/modeltest.h"

namespace caldrix {
namespace {

class ModelPartTest : public test::ModelLibrary {};

TEST_F(ModelPartTest, EffectNamesStartHidden) {
  Model model("m");
  // The mark counts at the start of a name and in either case: "FX_smoke" here and "fx_hidden"
  // further down both start hidden, while "lamp_fx_" stays visible.
  EXPECT_FALSE(ModelPart("FX_smoke", &model).IsVisible());
  EXPECT_TRUE(ModelPart("lamp_fx_", &model).IsVisible());
}

TEST_F(ModelPartTest, FindByPrefixSkipsHiddenSubtreesAndRecordsParentWorlds) {
  Model model("m");
  auto root = Part("lt_root", &model);
  Matrix moved;
  moved.TranslateXYZ(10, 0, 0);
  root->local = moved;
  ModelPart& child = root->AddChild(Part("arm", &model));
  child.local.TranslateXYZ(0, 5, 0);
  ModelPart& grandchild = child.AddChild(Part("LT_bulb", &model));
  ModelPart& hidden = root->AddChild(Part("shade", &model));
  hidden.AddChild(Part("lt_inside", &model));
  hidden.SetVisible(false);
  // Only ownership passes to the model; the nodes stay where they are on the heap, so `child`,
  // `grandchild` and `hidden` remain valid.
  model.SetRootPart(std::move(root));
  model.RefreshTransforms();

  std::vector<FoundPart> found;
  Matrix caller;
  caller.TranslateXYZ(0, 0, 7);
  model.Root()->FindByPrefix("lt_", found, caller, false);
  // The root and "LT_bulb" match, since case is ignored. "lt_inside" carries the prefix too, but
  // lies under the hidden "shade".
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].part, model.Root());
  // The part the search starts at reports the caller's matrix as its parent's. A deeper match
  // reports the world matrix held by its parent, which RefreshTransforms has worked out.
  EXPECT_EQ(found[0].parentWorld, caller);
  EXPECT_EQ(found[1].part, &grandchild);
  EXPECT_EQ(found[1].parentWorld, child.world);

  found.clear();
  model.Root()->FindByPrefix("lt_", found, caller, true);
  EXPECT_EQ(found.size(), 3u);
}

TEST_F(ModelPartTest, CountsCollectionsAndLodFilter) {
  Model model("m");
  auto root = Part("", &model);
  root->AddMesh(Quad(NamedMaterial("a")));
  // A mesh of 36 indices and a child mesh of 6: 14 triangles.
  std::vector<MeshVertex> vertices(8, MeshVertex{{0, 0, 0}, {0, 1, 0}, 0, 0});
  // The three low bits of i pick a corner of the unit cube: i = 5 is binary 101 and gives (1, 0,
  // 1).
  for (int i = 0; i < 8; ++i)
    vertices[i].position = {float(i & 1), float(i >> 1 & 1), float(i >> 2)};
  std::vector<int32_t> indices;
  // Corners t % 6 and t % 6 + 1 stay within 0 to 6, so none coincides with 7. Triangles 6 to 11
  // repeat 0 to 5, and the count below includes the repeats.
  for (int t = 0; t < 12; ++t) indices.insert(indices.end(), {t % 6, t % 6 + 1, 7});
  auto box = Mesh::Create(NamedMaterial("b"), indices, vertices);
  ModelPart& lod = root->AddChild(Part("lod1", &model));
  // "lod1" is hidden but carries a level bit, while "inner" is hidden without one. This pair is
  // what tells the three filters apart.
  lod.flags |= kPartLod1;
  lod.SetVisible(false);
  lod.AddMesh(Quad(NamedMaterial("c")));
  ModelPart& plainHidden = lod.AddChild(Part("inner", &model));
  plainHidden.SetVisible(false);
  plainHidden.AddMesh(Quad(NamedMaterial("d")));
  model.SetRootPart(std::move(root));

  ModelPart counted("", &model);
  counted.AddMesh(std::move(box));
  counted.AddChild(Part("c", &model)).AddMesh(Quad(NamedMaterial("a")));
  EXPECT_EQ(counted.CountTriangles(), 14);
  EXPECT_EQ(counted.CountMeshes(), 2);
  // The part asked is counted along with its child.
  EXPECT_EQ(counted.CountParts(), 2);

  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
  EXPECT_EQ(meshes.size(), 2u);  // the root's and the hidden level's, not its hidden child's
  meshes.clear();
  // Without the allowance for levels, the walk stops at the hidden "lod1" and only the root's mesh
  // is left.
  model.Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  EXPECT_EQ(meshes.size(), 1u);
  meshes.clear();
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  EXPECT_EQ(meshes.size(), 3u);
}

TEST_F(ModelPartTest, TinyMatrixChangesLeaveTheOwnerClean) {
  Model model("m");
  model.SetRootPart(Part("", &model));
  // Brings transforms and bounds up to date, so a flag seen later can only come from
  // SetLocalTransform.
  model.GetBounds();
  ASSERT_EQ(model.flags & (kModelTransformsDirty | kModelBoundsDirty), 0u);
  Matrix nearly;
  // A difference of 0.000005 in one element counts as no change, while 0.001 below does.
  nearly.m[3][0] = 5e-6f;
  model.Root()->SetLocalTransform(nearly);
  EXPECT_EQ(model.flags & (kModelTransformsDirty | kModelBoundsDirty), 0u);
  Matrix moved;
  moved.m[3][0] = 1e-3f;
  model.Root()->SetLocalTransform(moved);
  EXPECT_NE(model.flags & kModelTransformsDirty, 0u);
}

TEST_F(ModelPartTest, ClearLodMarksLeavesOneVisibleUnnamedChild) {
  Model model("m");
  auto root = Part("", &model);
  const uint32_t bits[3] = {kPartLod0, kPartLod1, kPartLod2};
  for (int i = 0; i < 3; ++i) {
    ModelPart& level = root->AddChild(Part("lod" + std::to_string(i), &model));
    level.flags |= bits[i];
    level.SetVisible(i == 1);
  }
  root->Children()[0]->SetVisible(false);
  // Drops the two hidden levels and turns the visible "lod1" into an ordinary part by taking away
  // its name and level bit.
  root->ClearLodMarks();
  ASSERT_EQ(root->Children().size(), 1u);
  EXPECT_TRUE(root->Children()[0]->IsVisible());
  EXPECT_TRUE(root->Children()[0]->name.empty());
  EXPECT_FALSE(root->Children()[0]->HasLodBit());
}

TEST_F(ModelPartTest, MaterialUsageCountsVisiblePartsPlacedByTheirMatrices) {
  Model model("m");
  auto root = Part("", &model);
  ModelPart& big = root->AddChild(Part("big", &model));
  // The unit quad lies flat, so its area becomes 2 * 3 = 6 and the y factor plays no part.
  big.local.ScaleXYZ(2, 1, 3);
  big.AddMesh(Quad(NamedMaterial("a")));
  root->AddChild(Part("fx_hidden", &model)).AddMesh(Quad(NamedMaterial("b")));
  std::vector<MaterialUsageType> usage(1);
  usage[0].measureKind = kUsageAllArea;
  root->CollectMaterialUsage(usage, Matrix::Identity);
  // One sum, for material "a": the part with "b" starts hidden because of its name.
  ASSERT_EQ(usage[0].sums.size(), 1u);
  EXPECT_FLOAT_EQ(usage[0].sums[0].area, 6.0f);
}

TEST_F(ModelPartTest, BonePaletteHasOneMoreEntryThanBones) {
  BoneList bones({"a", "b", "c"});
  ASSERT_EQ(bones.palette.size(), 4u);
  EXPECT_EQ(bones.palette[0], Matrix::Identity);
}

TEST_F(ModelPartTest, RemoveHiddenPartsCountsTopmostOnly) {
  Model model("m");
  auto root = Part("", &model);
  ModelPart& hidden = root->AddChild(Part("fx_a", &model));
  hidden.AddChild(Part("fx_b", &model));
  root->AddChild(Part("keep", &model)).AddChild(Part("fx_c", &model));
  // "fx_b" goes along with "fx_a" and is not counted by itself; "fx_c" is found under the visible
  // "keep". The root and "keep" remain.
  EXPECT_EQ(root->RemoveHiddenParts(), 2);
  EXPECT_EQ(root->CountParts(), 2);
}

TEST_F(ModelPartTest, MergeableNamesAndSinkInterface) {
  Model model("m");
  EXPECT_TRUE(ModelPart("leg", &model).IsMergeable());
  EXPECT_FALSE(ModelPart("Gate_L", &model).IsMergeable());
  EXPECT_FALSE(ModelPart("preview", &model).IsMergeable());
  model.SetRootPart(Part("", &model));
  model.GetBounds();
  ModelPartSink& sink = *model.Root();
  Matrix up;
  up.TranslateXYZ(0, 10, 0);
  sink.AddChild(up).AddMesh(Quad(NamedMaterial("a")));
  // The bounds were already worked out before the child came, so 10 shows that adding through the
  // sink makes them stale. Clear must do the same for the last check.
  EXPECT_FLOAT_EQ(model.GetBounds().minY, 10.0f);
  sink.Clear();
  EXPECT_TRUE(model.GetBounds().IsEmpty());
}

}  // namespace
}  // namespace caldrix
