/*
 * Checks the box solid from its stored size to its built mesh: clamping, placement, property rows,
 * saving, the transform tools, joining, path tracing and the snow map. Most tests make a box in
 * the object table, set fields or rows, and compare the measured mesh or the world bounds with
 * sums worked out by hand. Size is clamped when Update builds the mesh, while the elevation and
 * rotation rows and the transform tools show in the bounds without it. The picture tests at the
 * end use another fixture that supplies the registered types and the drawing.
 */
#include "solids/boxobj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "accessories/modelwizardfinish.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/text/unitformat.h"
#include "materials/objectpictures.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "objects/prop.h"
#include "render/device/textureviews.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "render/subpasses.h"
#include "solids/cylinder.h"
#include "solids/registertypes.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

class BoxObjTest : public SolidsTest {
 protected:
  BoxObj* Box(Point3 size) {
    // The box is built but not put in a scene. A test that changes the position or elevation field
    // directly has to call Update or UpdateTransform before it reads the bounds.
    BoxObj* box = Make<BoxObj>();
    box->Size = size;
    box->Update();
    return box;
  }
};

TEST_F(BoxObjTest, BuildsAClosedBlockOfItsSizeWithinTheLimits) {
  // Comparisons with NaN are false, so a plain pair of limit checks could let it through. Here it
  // has to end at the lower limit, like a zero or a negative side.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Point3 size;
    Point3 built;
  } cases[] = {
      {{120, 120, 48}, {120, 120, 48}},
      {{1, 1, 1}, {1, 1, 1}},
      {{0, -5, 3}, {0.1f, 0.1f, 3}},
      {{50000, 2, kNaN}, {36000, 2, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << "," << c.size.y << "," << c.size.z);
    BoxObj* box = Box(c.size);
    // Update writes the clamped sides back into Size: a side of 0 or -5 becomes 0.1 and one of
    // 50000 becomes 36000.
    EXPECT_EQ(box->Size, c.built);
    const SolidMeshStats stats = MeasureSolid(box->model());
    EXPECT_EQ(stats.triangles, 12);
    EXPECT_EQ(stats.openEdges, 0);
    const double volume = double(c.built.x) * c.built.y * c.built.z;
    // The tolerance is relative because the volumes range from 0.03 for the thinnest box to 691200
    // for the 120 x 120 x 48 one.
    EXPECT_NEAR(stats.volume, volume, 1e-4 * volume);
    EXPECT_NEAR(box->Volume(), volume, 1e-4 * volume);
    // Centred on its origin in x and z, standing on it.
    const Box3 bounds = box->GetBox3();
    EXPECT_NEAR(bounds.minY, 0.0f, 1e-4f);
    // For a centred box the two bounds cancel out. The tolerance is wider than for minY because
    // floats near 18000, half of the longest side, are about 0.002 apart.
    EXPECT_NEAR(bounds.maxX + bounds.minX, 0.0f, 1e-2f);
  }
}

// Boxes show their built model, placed where they stand: two of them join into one model of
// both blocks, each where it stood.
TEST_F(BoxObjTest, TwoBoxesJoinIntoOneModelOfBothBlocks) {
  BoxObj* low = Box({100, 40, 100});
  BoxObj* tall = Box({20, 80, 20});
  tall->Pos = {200, 0, 50};
  tall->Update();
  std::vector<Model*> models;
  low->CollectModels(models);
  tall->CollectModels(models);
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0], &low->model());
  EXPECT_EQ(CountModelTriangles(models), 24);
  // Low covers -50 to 50 in x and z; tall covers 190 to 210 in x and 40 to 60 in z. The joined
  // bounds below therefore take minX from low and maxX, maxY and maxZ from tall. The blocks remain
  // two meshes within the one model.
  auto joined = JoinModels(models, {});
  joined->MakeUnique(true);
  EXPECT_EQ(MeasureSolid(*joined).triangles, 24);
  EXPECT_EQ(MeasureSolid(*joined).openEdges, 0);
  std::vector<Mesh*> meshes;
  joined->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  EXPECT_EQ(meshes.size(), 2u);
  const Box3 bounds = joined->GetBounds();
  EXPECT_NEAR(bounds.minX, -50, 1e-3);
  EXPECT_NEAR(bounds.maxX, 210, 1e-3);
  EXPECT_NEAR(bounds.maxY, 80, 1e-3);
  EXPECT_NEAR(bounds.maxZ, 60, 1e-3);
  // The boxes keep their own models.
  EXPECT_EQ(MeasureSolid(low->model()).triangles, 12);
  EXPECT_NEAR(tall->GetBox3().minX, 190, 1e-3);
}

TEST_F(BoxObjTest, SavesLoadsAndSavesAgainTheSameKeys) {
  BoxObj* box = Box({30, 20, 10});
  box->Pos = {5, 0, -7};
  box->Elevation = 3;
  box->Angles = {10, 45, 0};
  box->Mirror = true;
  const std::string first = Saved(*box);
  BoxObj* copy = Make<BoxObj>();
  LoadFrom(*copy, first);
  EXPECT_EQ(copy->Size, (Point3{30, 20, 10}));
  EXPECT_EQ(copy->Pos, (Point3{5, 0, -7}));
  EXPECT_EQ(copy->Angles, (Point3{10, 45, 0}));
  EXPECT_TRUE(copy->Mirror);
  // Elevation has no check of its own here; comparing the second save with the first covers that
  // and whatever else the save writes.
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(BoxObjTest, MissingKeysGiveATinyBoxAtTheOrigin) {
  BoxObj* box = Make<BoxObj>();
  // A line without size, position or angles stands for an incomplete design. The size then ends at
  // the lower limit of 0.1 once Update has run, and the mesh is still closed.
  LoadLines(*box, {"Layer=0"});
  box->Update();
  EXPECT_EQ(box->Size, (Point3{0.1f, 0.1f, 0.1f}));
  EXPECT_EQ(box->Pos, (Point3{0, 0, 0}));
  EXPECT_EQ(box->Angles, (Point3{0, 0, 0}));
  EXPECT_EQ(MeasureSolid(box->model()).openEdges, 0);
}

TEST_F(BoxObjTest, RowsSetSizesUnclampedUntilTheBuild) {
  BoxObj* box = Box({10, 10, 10});
  box->SetProp(BoxObj::kWidthRow, "0.05", nullptr);
  box->SetProp(BoxObj::kDepthRow, "24", nullptr);
  box->SetProp(BoxObj::kHeightRow, "12", nullptr);
  // The row stores 0.05 as typed; Update raises it to 0.1. Width goes to x, height to y and depth
  // to z, so the three rows end as {0.1, 12, 24}.
  EXPECT_FLOAT_EQ(box->Size.x, 0.05f);
  box->Update();
  EXPECT_EQ(box->Size, (Point3{0.1f, 12, 24}));
  std::string value;
  box->GetProp(BoxObj::kDepthRow, value, nullptr);
  EXPECT_EQ(value, "24.000000");

  std::vector<Prop> props;
  box->GetProps(props);
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.front().id, GeomObj::kKindTitleRow);
  // The rows are looked up by id and not by place, so this check allows other rows between them.
  for (int32_t id : {12, 13, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34})
    EXPECT_GE(FindPropIndex(props, id), 0) << id;
}

TEST_F(BoxObjTest, InformationRowsShowTheClosedGroupAreaAndVolume) {
  BoxObj* box = Box({10, 20, 10});
  std::vector<Prop> props;
  box->GetProps(props);
  const int group = FindPropIndex(props, BoxObj::kInfoGroupRow);
  ASSERT_GE(group, 0);
  EXPECT_EQ(props[group].type, Prop::kGroup);
  EXPECT_EQ(props[group].limits, "0");
  EXPECT_EQ(props[group].unit, "BoxObj");
  // The expected text comes from the same formatter with the row's unit kind, so the check follows
  // the unit settings in force. For the volume the value is 10 x 20 x 10 = 2000.
  const struct {
    int32_t id;
    int unitKind;
    float value;
  } rows[] = {{BoxObj::kAreaRow, GeomObj::kAreaUnit, box->Area()},
              {BoxObj::kVolumeRow, GeomObj::kVolumeUnit, box->Volume()}};
  for (const auto& row : rows) {
    const int index = FindPropIndex(props, row.id);
    ASSERT_GE(index, 0) << row.id;
    EXPECT_EQ(props[index].type, Prop::kStatic) << row.id;
    EXPECT_EQ(props[index].value, FormatUnitValue(row.unitKind, row.value, 1)) << row.id;
  }
}

TEST_F(BoxObjTest, ElevationAndRotationRowsPlaceTheModelAtOnce) {
  BoxObj* box = Box({10, 20, 10});
  box->SetProp(GeomObj::kElevationRow, "5", nullptr);
  Box3 bounds = box->GetBox3();
  EXPECT_NEAR(bounds.minY, 5.0f, 1e-4f);
  EXPECT_NEAR(bounds.maxY, 25.0f, 1e-4f);
  // A quarter turn about X turns the box about the middle of its height.
  box->SetProp(GeomObj::kElevationRow, "0", nullptr);
  // The middle of the height is at 10. After the quarter turn the depth of 10 stands upright,
  // giving 5 to 15 in y, and the height of 20 lies along z. The bottom now hangs 5 above the
  // ground, so the elevation at which the box would rest is -5.
  box->SetProp(GeomObj::kRotateXRow, "90", nullptr);
  bounds = box->GetBox3();
  EXPECT_NEAR(bounds.minY, 5.0f, 1e-3f);
  EXPECT_NEAR(bounds.maxY, 15.0f, 1e-3f);
  EXPECT_NEAR(bounds.maxZ - bounds.minZ, 20.0f, 1e-3f);
  EXPECT_NEAR(box->restElevation, -5.0f, 1e-3f);
}

TEST_F(BoxObjTest, VerticalMovesSnapToTheRestingHeightOnlyWithSnapping) {
  BoxObj* box = Box({10, 10, 10});
  for (bool snap : {true, false}) {
    SCOPED_TRACE(snap);
    box->Elevation = 0;
    box->UpdateTransform();
    // Both drags below are measured from this pivot, so they do not add up: the second ends at 8
    // and not at 9.5. With snapping, 1.5 is near enough to the resting height 0 to fall back onto
    // it, while 8 is not.
    const Point3 origin = box->GetPivot();
    box->TranslateFrom(box->GetXform(), origin, {0, 1.5f, 0}, true, snap);
    EXPECT_FLOAT_EQ(box->Elevation, snap ? 0.0f : 1.5f);
    box->TranslateFrom(box->GetXform(), origin, {0, 8, 0}, true, snap);
    EXPECT_FLOAT_EQ(box->Elevation, 8.0f);
  }
  // Horizontal moves change the position only.
  box->TranslateFrom(box->GetXform(), box->GetPivot(), {12, 0, -4}, false, false);
  EXPECT_EQ(box->Pos, (Point3{12, 0, -4}));
  EXPECT_NEAR(box->GetBox3().minX, 7.0f, 1e-4f);
}

TEST_F(BoxObjTest, TurningAboutAPivotKeepsTheHeadingWithinAHalfTurn) {
  BoxObj* box = Box({10, 10, 10});
  box->Pos = {10, 0, 0};
  box->UpdateTransform();
  for (int step = 0; step < 8; ++step) {
    // Each step starts from the current transform, pivot and angle. Eight eighths of a turn bring
    // the box back to x = 10, and the heading must wrap on the way instead of growing to 360.
    box->RotateAbout(box->GetXform(), {0, 0, 0}, box->GetPivot(), box->GetAngle(), kPiF / 4.0f);
    EXPECT_GE(box->Angles.y, -180.0f);
    EXPECT_LT(box->Angles.y, 180.0f);
  }
  EXPECT_NEAR(box->Pos.x, 10.0f, 1e-3f);
  EXPECT_NEAR(box->Pos.z, 0.0f, 1e-3f);
  // A quarter turn carries the position round the pivot.
  box->RotateAbout(box->GetXform(), {0, 0, 0}, box->GetPivot(), box->GetAngle(), kPiF / 2.0f);
  // The absolute value leaves the direction of the turn open; the check is on the distance from
  // the pivot.
  EXPECT_NEAR(std::fabs(box->Pos.z), 10.0f, 1e-3f);
  EXPECT_NEAR(box->Pos.x, 0.0f, 1e-3f);
}

TEST_F(BoxObjTest, AMirroringTransformTogglesMirror) {
  BoxObj* box = Box({10, 10, 30});
  Matrix mirror;
  // The reflection comes first and the shift second: x goes to 100 - x. The position moves from 0
  // to 100, and the same matrix takes it back from 100 to 0.
  mirror.ScaleXYZ(-1, 1, 1);
  mirror.TranslateXYZ(100, 0, 0);
  box->TransformShape(mirror);
  EXPECT_TRUE(box->Mirror);
  EXPECT_NEAR(box->Pos.x, 100.0f, 1e-3f);
  box->TransformShape(mirror);
  EXPECT_FALSE(box->Mirror);
  EXPECT_NEAR(box->Pos.x, 0.0f, 1e-3f);
  // The block keeps its footprint through both reflections.
  const Box3 bounds = box->GetBox3();
  EXPECT_NEAR(bounds.maxZ - bounds.minZ, 30.0f, 1e-3f);
}

TEST_F(BoxObjTest, ScalingMultipliesTheSideOfEachAxis) {
  BoxObj* box = Box({10, 20, 30});
  box->Pos = {10, 0, 0};
  // The amount is added to 1 to give the factor: 1 doubles the side from 10 to 20 and carries the
  // position from 10 to 20 about the origin. An amount of -1 gives the factor 0, and the side
  // stops at its minimum.
  box->ScaleAbout(box->GetXform(), {0, 0, 0}, box->GetPivot(), box->GetScale(), {1, 0, 0});
  EXPECT_EQ(box->Size, (Point3{20, 20, 30}));
  EXPECT_FLOAT_EQ(box->Pos.x, 20.0f);
  box->ScaleAbout(box->GetXform(), {0, 0, 0}, box->GetPivot(), box->GetScale(), {-1, 0, 0});
  EXPECT_FLOAT_EQ(box->Size.x, BoxObj::kMinSide);
}

TEST_F(BoxObjTest, PlaceTakesTheTemplateValues) {
  std::vector<Prop> values = GetPropTemplate(BoxObj::TypeId);
  SetPropValueFloat(values, GeomObj::kElevationRow, 7.0f);
  BoxObj* box = Make<BoxObj>();
  // These angles must be replaced by the template's zeros. The y of 9 passed to Place is not kept
  // either: Pos.y is the height of the surface, and the 7 above it comes from the elevation row.
  box->Angles = {1, 2, 3};
  box->Place({4, 9, 5}, values);
  box->Update();
  EXPECT_FLOAT_EQ(box->Elevation, 7.0f);
  EXPECT_EQ(box->Angles, (Point3{0, 0, 0}));
  // Over empty ground the surface height is 0.
  EXPECT_FLOAT_EQ(box->Pos.y, 0.0f);
  EXPECT_NEAR(box->GetBox3().minY, 7.0f, 1e-4f);
}

// Path-traced pictures show the solids: a placed block adds its twelve triangles once, as an
// object that casts shadows, where it stands.
TEST_F(BoxObjTest, APathTracedPictureShowsTheBlockWhereItStands) {
  BoxObj* box = Box({40, 20, 10});
  box->Pos = {100, 0, -50};
  box->Elevation = 5;
  box->Update();
  PtObjectSource* source = FindPtObjectSource(BoxObj::TypeId);
  ASSERT_NE(source, nullptr);
  PtScene traced;
  // The device has to exist before objects are added to the path tracer's scene.
  ASSERT_TRUE(traced.CreateDevice());
  source->AddObject(*box, traced);
  ASSERT_EQ(traced.Instances().size(), 1u);
  const PtInstance& instance = *traced.Instances()[0];
  ASSERT_NE(instance.mesh, nullptr);
  // Twelve triangles of three indices make 36. The translation sits in the last row of the matrix,
  // with the elevation of 5 as its y.
  EXPECT_EQ(instance.mesh->indexCount, 36);
  EXPECT_TRUE(instance.mesh->castsShadows);
  EXPECT_EQ(instance.mask, kPtMaskObjects);
  EXPECT_NEAR(instance.world.m[3][0], 100.0f, 1e-3f);
  EXPECT_NEAR(instance.world.m[3][1], 5.0f, 1e-3f);
  EXPECT_NEAR(instance.world.m[3][2], -50.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

using SolidsPictureTest = ObjectPictureTest<RegisterSolids>;

// A block and a smooth cylinder as a user sees them, in plan and in perspective.
TEST_F(SolidsPictureTest, BlockAndCylinderInPlanAndPerspective) {
  auto* box = dynamic_cast<BoxObj*>(table.CreateObject(BoxObj::TypeId));
  auto* cylinder = dynamic_cast<Cylinder*>(table.CreateObject(Cylinder::TypeId));
  ASSERT_TRUE(box && cylinder);
  box->Size = {80, 60, 40};
  // The box covers -100 to -20 in x and the cylinder 30 to 90, so neither hides the other in plan.
  box->Pos = {-60, 0, 0};
  box->Update();
  cylinder->Height = 90;
  cylinder->Radius1 = cylinder->Radius2 = 30;
  cylinder->Sides = 24;
  cylinder->Smooth = true;
  cylinder->Pos = {60, 0, 20};
  cylinder->Update();
  objects = {box, cylinder};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "solids", {0, 0, 0}, 150,
                 {-180, 220, -300}, {0, 30, 0});
}

// A block keeps the snow off what lies under it: its meshes are in the top-down snow map.
class BoxSnowScene : public SubPassScene {
 public:
  void QueryShadowCasters(std::vector<Object*>&, const Matrix&, const Box3&, float&, float&,
                          bool) override {}
  // The snow pass asks the scene to queue what it draws. Without a blocker nothing is queued and
  // the map keeps its cleared depth.
  void QueueSnowDepth() override {
    if (blocker) blocker->QueueSnowBlocker();
  }
  bool RebuiltInLastUpdate() override { return false; }
  Object* blocker = nullptr;
};

TEST_F(SolidsPictureTest, ABlockIsInTheSnowMap) {
  auto* box = dynamic_cast<BoxObj*>(table.CreateObject(BoxObj::TypeId));
  ASSERT_NE(box, nullptr);
  box->Size = {200, 100, 200};
  box->Update();
  BoxSnowScene scene;
  scene.blocker = box;
  SetSubPassScene(&scene);
  platform::gpu::Texture snow;
  platform::gpu::View snowShader;
  platform::gpu::View snowDepth;
  // One typeless texture is seen through two views: the pass writes it as depth and the test reads
  // it back as floats.
  ASSERT_EQ(CreateTextureWithViews(platform::gpu::Format::kR32Typeless, 1024, 1024, &snow, nullptr,
                                   &snowShader, &snowDepth, false, 0, nullptr, 0, 0),
            platform::gpu::Status::kOk);
  // Straight down from 7200 over the block, 6144 inches across.
  Matrix view;
  // The view looks along the y axis, so y cannot serve as the up direction and z takes its place.
  view.SetLookAt({0, 7200, 0}, {0, 0, 0}, {0, 0, 1});
  Matrix projection = Matrix::Identity;
  projection.m[0][0] = projection.m[1][1] = 1.0f / 3072.0f;
  projection.m[2][2] = 1.0f / 14400.0f;
  projection.m[3][2] = 0.0f;
  RenderSnowDepth(snowDepth, view, projection, 0.0f, 14400.0f);
  // The pass keeps a pointer to a local scene, so it is cleared as soon as the drawing is done.
  SetSubPassScene(nullptr);
  std::array<float, 1> depth{};
  ASSERT_TRUE(platform::gpu::ReadPixels(snowShader, 512, 512, 1, 1,
                                        std::as_writable_bytes(std::span(depth))));
  // The depth is linear in the distance: the top of the block lies 7100 below the eye, which gives
  // 7100 / 14400, about 0.493. A pixel covers 6 inches, so pixel 100 lies some 2470 from the
  // centre, far off the block, and must still hold 1.
  EXPECT_NEAR(depth[0], (7200.0f - 100.0f) / 14400.0f, 2e-3f);
  ASSERT_TRUE(platform::gpu::ReadPixels(snowShader, 100, 100, 1, 1,
                                        std::as_writable_bytes(std::span(depth))));
  EXPECT_EQ(depth[0], 1.0f);
}

}  // namespace
}  // namespace caldrix::test
