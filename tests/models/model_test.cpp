#include "models/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "models/modellodset.h"
#include "models/modelpathtrace.h"
#include "models/modeltest.h"
#include "render/coarsepicture.h"
#include "render/device/renderpass.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"

namespace caldrix {
namespace {

class ModelTest : public test::ModelLibrary {
 protected:
  static void BuildSource(Model& model) {
    auto root = Part("", &model);
    root->AddChild(Part("base", &model)).AddMesh(Quad(NamedMaterial("stone")));
    ModelPart& lamp = root->AddChild(Part("lamp", &model));
    lamp.local.TranslateXYZ(0, 10, 0);
    lamp.AddMesh(Quad(NamedMaterial("glass")));
    model.SetRootPart(std::move(root));
  }
};

TEST_F(ModelTest, BoundsFollowVisibilityAndMatrices) {
  Model model("m");
  BuildSource(model);
  EXPECT_FLOAT_EQ(model.GetBounds().maxY, 10.0f);
  for (const auto& child : model.Root()->Children()) child->SetVisible(false);
  const Box3& empty = model.GetBounds();
  EXPECT_EQ(empty.minX, 9999999.0f);
  EXPECT_EQ(empty.maxX, -9999999.0f);
  for (const auto& child : model.Root()->Children()) child->SetVisible(true);
  Matrix up;
  up.TranslateXYZ(0, 5, 0);
  model.Root()->Children()[1]->SetLocalTransform(up);
  EXPECT_FLOAT_EQ(model.GetBounds().maxY, 5.0f);
  EXPECT_EQ(model.flags & kModelBoundsDirty, 0u);
}

TEST_F(ModelTest, InstancesShareGeometryButNotFlagsOrMaterials) {
  Model source("data\\accessory\\lamp.cxm");
  BuildSource(source);
  Model a("data\\accessory\\lamp.cxm|1"), b("data\\accessory\\lamp.cxm|2");
  a.CopyFrom(source);
  b.CopyFrom(source);
  EXPECT_EQ(source.refCount(), 2);
  a.Root()->Children()[1]->SetVisible(false);
  EXPECT_TRUE(b.Root()->Children()[1]->IsVisible());
  const Mesh& meshA = *a.Root()->Children()[0]->Meshes()[0];
  const Mesh& meshB = *b.Root()->Children()[0]->Meshes()[0];
  EXPECT_EQ(&meshA.Geometry(), &meshB.Geometry());
  EXPECT_NE(meshA.GetMaterial().get(), meshB.GetMaterial().get());
  EXPECT_EQ(a.GetSourcePath(), "data\\accessory\\lamp.cxm");

  a.MakeUnique(false);
  EXPECT_EQ(source.refCount(), 1);
  EXPECT_NE(&a.Root()->Children()[0]->Meshes()[0]->Geometry(), &meshB.Geometry());
  EXPECT_EQ(a.GetSourcePath(), "data\\accessory\\lamp.cxm");
  // Baked: the lamp's mesh stands at its old height with an identity part matrix.
  EXPECT_EQ(a.Root()->Children()[1]->local, Matrix::Identity);
}

TEST_F(ModelTest, PicksHitVisibleMeshesOnly) {
  Model model("m");
  BuildSource(model);
  // Seen from below (the quads face down): the base first, then the lamp once the base
  // refuses picks.
  PickRecord up({0.5f, -20, 0.5f}, {0.5f, 20, 0.5f}, 0, nullptr, nullptr, nullptr, 1);
  model.Pick(up, nullptr);
  ASSERT_TRUE(up.hit);
  EXPECT_NEAR(up.hitPoint.y, 0.0f, 1e-4f);
  model.Root()->Children()[0]->flags |= kPartNotPickable;
  PickRecord again({0.5f, -20, 0.5f}, {0.5f, 20, 0.5f}, 0, nullptr, nullptr, nullptr, 1);
  model.Pick(again, nullptr);
  ASSERT_TRUE(again.hit);
  EXPECT_NEAR(again.hitPoint.y, 10.0f, 1e-4f);
}

// A view pick by the plan rectangle hits the model's box centre wherever the ray crosses the
// plane through it inside the model's screen rectangle, even off its meshes: straight down from
// 50 over a box 4 high, the hit is the centre (y 2), 48 away, not the top 46 away. Other picks
// see only the meshes.
TEST_F(ModelTest, PlanRectPicksHitTheBoxCentreInsideTheScreenRectangle) {
  Model model("m");
  auto root = Part("", &model);
  root->AddChild(Part("low", &model)).AddMesh(Quad(NamedMaterial("stone")));
  root->AddChild(Part("high", &model)).AddMesh(Quad(NamedMaterial("stone"), 4.0f));
  model.SetRootPart(std::move(root));
  // Straight down over the model: 200 pixels for 40 units, centred on the quads.
  RenderPassParams params;
  params.kind = kPassPlan;
  const PassRect viewport{0, 0, 200, 200};
  params.rect = &viewport;
  params.camera.view.SetLookAt({0.5f, 100, 0.5f}, {0.5f, 0, 0.5f}, {0, 0, 1});
  params.camera.world = params.camera.view;
  params.camera.world.Invert();
  params.projection.SetOrthographic(20, 20, 1, 1000);
  RenderPass pass(params);
  const Point3 centre{0.5f, 2, 0.5f};
  struct Case {
    const char* what;
    Point3 start, end;
    int32_t mode;
    bool planArea;
    bool atCentre;
  };
  const Case cases[] = {
      {"down through the middle", {0.5f, 50, 0.5f}, {0.5f, -50, 0.5f}, 1, true, true},
      {"slanted across the middle", {-4.5f, 50, 0.5f}, {5.5f, -46, 0.5f}, 1, true, true},
      {"meshes only", {0.5f, 50, 0.5f}, {0.5f, -50, 0.5f}, 1, false, false},
      {"beside the model", {8, 50, 0.5f}, {8, -50, 0.5f}, 1, true, false},
      {"the click selection's pick", {0.5f, 50, 0.5f}, {0.5f, -50, 0.5f}, 2, true, true},
      {"a tool's probe", {0.5f, 50, 0.5f}, {0.5f, -50, 0.5f}, 6, true, false},
      {"ending above the centre", {0.5f, 50, 0.5f}, {0.5f, 10, 0.5f}, 1, true, false},
  };
  CurrentPassForReading reading(&pass);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickRecord pick(c.start, c.end, 0, nullptr, nullptr, nullptr, c.mode);
    model.Pick(pick, nullptr, c.planArea);
    const bool atCentre = pick.hit && pick.hitPoint == centre;
    EXPECT_EQ(atCentre, c.atCentre);
    if (!atCentre) continue;
    const Point3 d = centre - c.start;
    EXPECT_NEAR(pick.bestDistance, std::sqrt(Dot(d, d)), 1e-3f);
    EXPECT_EQ(pick.hitNormal, (Point3{0, 1, 0}));
    EXPECT_EQ(pick.subObjectId, -1);
  }
  EXPECT_NEAR(std::sqrt(Dot(centre - cases[0].start, centre - cases[0].start)), 48.0f, 1e-4f);
}

// A traced model shows its drawn meshes where its parts are placed, its markers and coarse
// detail levels not; normals follow a stretched placement as a surface's normal does.
TEST_F(ModelTest, PathTracedModelsShowDrawnPartsWithTheirNormals) {
  Model model("m");
  auto root = Part("", &model);
  ModelPart& floor = root->AddChild(Part("floor", &model));
  floor.AddMesh(Quad(NamedMaterial("stone"), 10.0f));
  floor.local.ScaleXYZ(100, 1, 100);
  ModelPart& marker = root->AddChild(Part("placement", &model));
  marker.AddMesh(Quad(NamedMaterial("marker"), 50.0f));
  marker.local.ScaleXYZ(100, 1, 100);
  marker.flags &= ~kPartDrawable;
  ModelPart& coarse = root->AddChild(Part("lod1", &model));
  coarse.AddMesh(Quad(NamedMaterial("stone"), 30.0f));
  coarse.local.ScaleXYZ(100, 1, 100);
  coarse.flags |= kPartLod1;
  // A slope x + y = 0 (normal (1, 1, 0) / sqrt 2) stretched twice along x: x / 2 + y = 0.
  const float n = 1.0f / std::sqrt(2.0f);
  const std::vector<MeshVertex> slope = {{{0, 0, 0}, {n, n, 0}, 0, 0},
                                         {{-1, 1, 0}, {n, n, 0}, 1, 0},
                                         {{-1, 1, 1}, {n, n, 0}, 1, 1},
                                         {{0, 0, 1}, {n, n, 0}, 0, 1}};
  ModelPart& ramp = root->AddChild(Part("ramp", &model));
  ramp.AddMesh(Mesh::Create(NamedMaterial("wood"), {0, 1, 2, 0, 2, 3}, slope));
  ramp.local.ScaleXYZ(2 * 20, 20, 20);
  ramp.local.m[3][0] = -200.0f;
  model.SetRootPart(std::move(root));

  PtScene scene;
  AddModel(model, nullptr, scene, kPtMaskObjects);
  scene.Commit();
  const auto down = [&](float x, float z) {
    PtRay ray;
    ray.origin = {x, 500.0f, z};
    ray.direction = {0, -1, 0};
    PtHit hit;
    scene.Intersect(ray, hit);
    return hit;
  };
  PtHit hit = down(50, 50);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.y, 10.0f, 1e-3f);
  hit = down(-220, 10);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.y, 10.0f, 1e-3f);
  const float length = std::sqrt(1.25f);
  EXPECT_NEAR(hit.normal.x, 0.5f / length, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f / length, 1e-3f);
}

TEST_F(ModelTest, PlanBoundsAreCachedPerPass) {
  Model model("m");
  BuildSource(model);
  ScreenView view;
  view.viewRect = {0, 0, 200, 100};
  view.viewProjection.ScaleXYZ(0.05f, 0.05f, 0.05f);
  const Box2 first = model.GetPlanBounds(view, 7, 1.0f);
  ASSERT_FALSE(first.IsEmpty());
  // The same view under the same pass number: the cached rectangle.
  const Box2& cached = model.GetPlanBounds(view, 7, 1.0f);
  EXPECT_EQ(cached.minX, first.minX);
  EXPECT_EQ(cached.maxY, first.maxY);
  // Another camera or viewport under the same number (a view keeps its number when it turns to
  // perspective or draws a coarse frame): measured again for that view.
  ScreenView other = view;
  other.viewProjection.ScaleXYZ(2, 2, 2);
  const Box2 turned = model.GetPlanBounds(other, 7, 1.0f);
  ScreenView smaller = other;
  smaller.viewRect = {0, 0, 100, 50};
  const Box2 coarse = model.GetPlanBounds(smaller, 7, 1.0f);
  Model fresh("f");
  BuildSource(fresh);
  const Box2 expected = fresh.GetPlanBounds(other, 0, 1.0f);
  EXPECT_NE(turned.maxX, first.maxX);
  EXPECT_EQ(turned.minX, expected.minX);
  EXPECT_EQ(turned.maxY, expected.maxY);
  EXPECT_NE(coarse.maxX, turned.maxX);
  // A new pass: made again, wider; grown by 4 pixels times the scale on every side.
  const Box2 wider = model.GetPlanBounds(other, 8, 2.0f);
  EXPECT_GT(wider.maxX - wider.minX, first.maxX - first.minX);
  Model empty("e");
  empty.Clear();
  EXPECT_TRUE(empty.GetPlanBounds(view, 9, 1.0f).IsEmpty());
  EXPECT_EQ(empty.GetPlanBounds(view, 9, 1.0f).minX, 9999999.0f);
}

class ModelLodTest : public ModelTest {
 protected:
  // A 100-inch model with three levels.
  void SetUp() override {
    ModelTest::SetUp();
    auto root = Part("", &model);
    const uint32_t bits[3] = {kPartLod0, kPartLod1, kPartLod2};
    for (int i = 0; i < 3; ++i) {
      ModelPart& level = root->AddChild(Part("", &model));
      level.flags |= bits[i];
      auto quad = Quad(NamedMaterial("m"));
      level.AddMesh(quad->CloneTransformed(Scaled(), false));
    }
    model.SetRootPart(std::move(root));
    model.BuildLodSet();
    ASSERT_NE(model.LodSet(), nullptr);
  }
  static Matrix Scaled() {
    Matrix m;
    m.ScaleXYZ(100, 100, 100);
    return m;
  }
  // The main pass with the eye `centreDistance` from the box centre along x.
  static LodPass Main(float centreDistance, uint32_t frame, double seconds) {
    LodPass pass;
    pass.eye = {50.0f + centreDistance, 0.0f, 50.0f};
    pass.frame = frame;
    pass.seconds = seconds;
    return pass;
  }
  Model model{"lod"};
};

TEST_F(ModelLodTest, FourLevelBitsMakeNoSet) {
  model.Root()->Children()[1]->flags |= kPartLod2;
  model.BuildLodSet();
  EXPECT_EQ(model.LodSet(), nullptr);
}

TEST_F(ModelLodTest, DistanceRule) {
  const ModelLodSet& set = *model.LodSet();
  struct Case {
    float distance;
    int level;
  };
  for (const Case& c : {Case{0, 0}, Case{104, 0}, Case{106, 1}, Case{351, 1}, Case{352, 2},
                        Case{5000, 2}, Case{-50, 0}}) {
    EXPECT_EQ(set.ChooseLevel(120, c.distance), c.level) << c.distance;
  }
}

TEST_F(ModelLodTest, JumpsSwitchAtOnceAndStepsCrossFade) {
  ModelLodSet& set = *model.LodSet();
  // First choice: a jump from "no distance" switches at once.
  set.ChooseLevels(Main(200, 1, 0.0));
  EXPECT_EQ(set.current(), 0);
  // 200 → 300 from the centre: d 80 → 180, no jump, level 1 fades in.
  set.ChooseLevels(Main(300, 2, 10.0));
  EXPECT_EQ(set.current(), 0);
  EXPECT_EQ(set.target(), 1);
  set.ChooseLevels(Main(300, 3, 10.1875));
  EXPECT_FLOAT_EQ(set.weight(1), 0.5f);
  EXPECT_FLOAT_EQ(set.weight(0), 1.0f);
  set.ChooseLevels(Main(300, 4, 10.5625));
  EXPECT_FLOAT_EQ(set.weight(0), 0.5f);
  set.ChooseLevels(Main(300, 5, 10.75));
  EXPECT_EQ(set.current(), 1);
  EXPECT_FLOAT_EQ(set.weight(0), 0.0f);
  // The same frame again changes nothing.
  set.ChooseLevels(Main(5000, 5, 11.0));
  EXPECT_EQ(set.current(), 1);
  // A jump of more than ten feet: level 2 at once.
  set.ChooseLevels(Main(5000, 6, 11.0));
  EXPECT_EQ(set.current(), 2);
  EXPECT_EQ(set.target(), 2);
}

TEST_F(ModelLodTest, ShadowPassesUseTheCoarseLevelAndRestore) {
  ModelLodSet& set = *model.LodSet();
  set.ChooseLevels(Main(200, 1, 0.0));
  LodPass shadow;
  shadow.mask = 0x8;
  set.PrepareDraw(shadow);
  EXPECT_EQ(set.current(), 2);
  EXPECT_FALSE(set.level(0)->IsVisible());
  EXPECT_TRUE(set.level(2)->IsVisible());
  set.Restore();
  EXPECT_EQ(set.current(), 0);
  EXPECT_TRUE(set.level(0)->IsVisible());
  EXPECT_FALSE(set.level(2)->IsVisible());
}

TEST_F(ModelLodTest, FadesReachTheLevelMaterials) {
  ModelLodSet& set = *model.LodSet();
  set.ChooseLevels(Main(200, 1, 0.0));
  set.PrepareDraw(Main(300, 2, 10.0));
  set.PrepareDraw(Main(300, 3, 10.1875));
  EXPECT_FLOAT_EQ(set.level(1)->Meshes()[0]->GetMaterial()->fade, 0.5f);
  set.Restore();
  EXPECT_FLOAT_EQ(set.level(0)->Meshes()[0]->GetMaterial()->fade, 1.0f);
}

// While the view draws a moving camera's coarse picture a plant shows level 2 alone, near as
// it is, and the level choice goes on underneath: the still picture after it is the one it
// would have been. Models other than plants keep their levels.
TEST_F(ModelLodTest, AMovingCameraDrawsPlantsAtTheCoarsestLevel) {
  ModelLodSet& set = *model.LodSet();
  set.ChooseLevels(Main(200, 1, 0.0));
  struct CoarseScope {
    CoarseScope() { DrawingCoarsePicture() = true; }
    ~CoarseScope() { DrawingCoarsePicture() = false; }
  };
  {
    CoarseScope coarse;
    set.PrepareDraw(Main(200, 2, 1.0));
    EXPECT_TRUE(set.level(0)->IsVisible()) << "not a plant: its own level";
    EXPECT_FALSE(set.level(2)->IsVisible());
    set.Restore();
  }
  for (const auto& part : model.Root()->Children()) {
    auto plant = std::make_shared<Material>(*part->Meshes()[0]->GetMaterial());
    plant->shader = kHDPlantShader;
    part->Meshes()[0]->SetMaterial(std::move(plant));
  }
  model.BuildLodSet();
  ModelLodSet& plant = *model.LodSet();
  plant.ChooseLevels(Main(200, 1, 0.0));
  {
    CoarseScope coarse;
    plant.PrepareDraw(Main(200, 2, 1.0));
    EXPECT_FALSE(plant.level(0)->IsVisible());
    EXPECT_FALSE(plant.level(1)->IsVisible());
    EXPECT_TRUE(plant.level(2)->IsVisible());
    EXPECT_FLOAT_EQ(plant.level(2)->Meshes()[0]->GetMaterial()->fade, 1.0f);
    EXPECT_EQ(plant.current(), 0) << "the choice itself stays";
    plant.Restore();
  }
  plant.PrepareDraw(Main(200, 3, 2.0));
  EXPECT_TRUE(plant.level(0)->IsVisible());
  EXPECT_FALSE(plant.level(2)->IsVisible());
  plant.Restore();
}

}  // namespace
}  // namespace caldrix
