#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "environment/snowcover.h"
#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "objects/sceneservices.h"
#include "persist/settings.h"
#include "render/flattexture.h"
#include "render/framerender.h"
#include "render/globalillumination.h"
#include "render/lightscene.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/terrain/tileshaders.h"
#include "render/testobject.h"
#include "terrain/region.h"
#include "terrain/terrain.h"
#include "terrain/terrainpathtrace.h"

namespace caldrix {
namespace {

// The design's ground on the software renderer: a 1200 x 1200 lot (3 x 3 tiles).
class TerrainDrawTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    settings_.TerrainResIndex = 3;
    settings_.DrawingSize = {1200, 1200};
    terrain_ = std::make_unique<Terrain>(ObjectRef{});
    ASSERT_TRUE(terrain_->Rebuild(1200, 1200, settings_));
    Settle();
    SetFrameQueue([this] { terrain_->Draw(); });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    terrain_.reset();
    LightSceneTest::TearDown();
  }

  // The terrain brought up to date over the whole lot, as the update pass does.
  void Settle() {
    Box2 rect;
    terrain_->UpdateRegion(std::vector<Object*>{terrain_.get()}, rect);
  }

  // The traced first hits over the red area and the ground beside it, the area baked into the
  // ground's tiles.
  void ExpectTracedGroundWears(Region& region) {
    // From afar, so the tiles bake at 256 pixels or less: the software renderer is slow.
    SetCamera({600, 1800, -1400}, {600, 0, 600}, test::SunOptions(12.0f));
    std::vector<int32_t> levels;
    for (const TerrainTile& tile : terrain_->Tiles()) levels.push_back(tile.drawLevel);
    auto scene = std::make_unique<PtScene>();
    ASSERT_TRUE(scene->CreateDevice());
    const std::vector<Object*> design = {terrain_.get(), &region};
    scene->designObjects = &design;
    AddTerrain(*terrain_, *scene, pass_.eye);
    scene->designObjects = nullptr;
    scene->Commit();
    std::vector<int32_t> after;
    for (const TerrainTile& tile : terrain_->Tiles()) after.push_back(tile.drawLevel);
    EXPECT_EQ(after, levels);

    PtTracer tracer(16);
    tracer.processorCount = 2;
    tracer.StartWithScene(kSize, kSize, std::move(scene), nullptr);
    tracer.TracePass();
    for (float value : tracer.diffuseImage) ASSERT_TRUE(std::isfinite(value));
    // The first surfaces the picture's camera rays meet (the albedo the tracer lights and the
    // denoiser is guided by): red on the area, green beside it.
    auto albedoAt = [&](Point3 world) {
      const auto [x, y] = Project(world);
      PtRay ray = tracer.CameraRay(x, y);
      PtHit hit;
      tracer.Scene()->Intersect(ray, hit);
      EXPECT_TRUE(hit.hit) << world.x << ", " << world.z;
      return hit.albedo;
    };
    const Point3 red = albedoAt({600, 0, 600});
    const Point3 green = albedoAt({600, 0, 250});
    EXPECT_GT(red.x, red.y * 3.0f + 0.05f) << red.x << " " << red.y << " " << red.z;
    EXPECT_GT(green.y, green.x) << green.x << " " << green.y << " " << green.z;
  }

  // A pass straight down over the lot's centre, `halfWidth` units each way.
  void SetPlanCamera(float halfWidth) {
    RenderPassParams params;
    params.kind = kPassPlan;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    params.camera.view.SetLookAt({600, 5000, 600}, {600, 0, 600}, {0, 0, 1});
    params.camera.world = params.camera.view;
    params.camera.world.Invert();
    Matrix projection;
    projection.m[0][0] = 1.0f / halfWidth;
    projection.m[1][1] = 1.0f / halfWidth;
    projection.m[2][2] = 1.0f / (10000.0f - 10.0f);
    projection.m[3][2] = 10.0f / (10.0f - 10000.0f);
    params.projection = projection;
    params.nearPlane = 10.0f;
    params.farPlane = 10000.0f;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }

  // A red area over the middle tile (400 to 800 each way) with its tile masks.
  void MakeRedSquare(Region& region) {
    region.shape.outline.points = {{400, 0, 400}, {800, 0, 400}, {800, 0, 800}, {400, 0, 800}};
    region.shape.outline.closed = true;
    region.UpdateBounds();
    region.BuildPlanFill();
    region.areaMaterial.perspective.colorTex.Set(test::FlatColourTexture(230, 0, 0));
    ASSERT_TRUE(region.areaMaterial.perspective.colorTex);
    region.BuildTileMasks(*terrain_);
  }

  bool Green(const std::array<int, 4>& rgba) const {
    return rgba[1] > rgba[0] && rgba[1] > rgba[2] && rgba[1] > 30;
  }

  Settings settings_;
  std::unique_ptr<Terrain> terrain_;
};

TEST_F(TerrainDrawTest, PerspectiveShowsALitTexturedGround) {
  SetCamera({600, 160, -300}, {600, 0, 700}, test::SunOptions(12.0f));
  RenderFrame();
  TileParentShader* tiles = GetTileParentShader();
  ASSERT_NE(tiles, nullptr);
  // A flat lot: nine tiles at 32 triangles, those in view drawn.
  EXPECT_GT(tiles->itemsDrawn, 0u);
  EXPECT_LE(tiles->itemsDrawn, 9u);
  EXPECT_EQ(tiles->trianglesDrawn, tiles->itemsDrawn * 32);
  for (const Point3 ground : {Point3{600, 0, 300}, Point3{300, 0, 600}, Point3{900, 0, 900}}) {
    const auto [x, y] = Project(ground);
    EXPECT_TRUE(Green(Pixel(x, y))) << "at " << ground.x << ", " << ground.z;
  }
  // Beyond the lot's far edge (and with no sky) nothing is drawn.
  const auto [x, y] = Project({600, 300, 5000});
  const std::array<int, 4> beyond = Pixel(x, y);
  EXPECT_FALSE(Green(beyond));
}

// A rough tile beside a smoother one whose shared edge zigzags: seen from below, looking up
// through the seam, the ground stays closed where the levels meet.
TEST_F(TerrainDrawTest, LevelsMeetWithoutCracks) {
  TerrainGrid& grid = terrain_->Grid();
  for (int32_t row = 0; row < grid.VertsZ(); ++row) {
    for (int32_t col = 0; col < grid.VertsX(); ++col) {
      float height = 0.0f;
      if (col < 56) height = 12.0f * (1.0f + std::sin(col * 0.9f) * std::sin(row * 0.7f));
      if (col == 64 && row % 2 == 1) height = 1.5f;
      grid.Heights()[grid.Index(col, row)] = height;
    }
  }
  grid.UpdateHeightRange();
  grid.ComputeNormals(false);
  terrain_->BuildTiles({0, 0, grid.CellsX(), grid.CellsZ()}, false);
  ASSERT_EQ(terrain_->Tiles()[0].level, 0);
  const int32_t level = terrain_->Tiles()[1].level;
  ASSERT_GT(level, 1);

  const float seam = grid.TileSizeX();
  SetCamera({seam - 60, -10, 500}, {seam + 40, 6, 560}, test::SunOptions(12.0f));
  pass_.horizon = false;
  RenderFrame();
  terrain_->UpdateTileLevels(pass_.frustum);
  // The middle row's smoother tile stitches its edge towards the rough one.
  const TerrainTile& smoother = terrain_->Tiles()[static_cast<size_t>(grid.TilesX() + 1)];
  EXPECT_EQ(smoother.variant / 16, level);
  EXPECT_TRUE(smoother.variant & kStitchLowX);
  int seen = 0;
  int holes = 0;
  for (int32_t row = 1; row < grid.VertsZ(); row += 2) {
    const auto [px, py] = Project({seam, 0.75f, row * grid.CellSizeZ()});
    if (px < 0 || py < 0 || px >= kSize || py >= kSize) continue;
    ++seen;
    const std::array<int, 4> rgba = Pixel(px, py);
    if (rgba[0] + rgba[1] + rgba[2] < 10) ++holes;
  }
  EXPECT_GT(seen, 5);
  EXPECT_EQ(holes, 0);
}

// A red area over the middle of the lot: painted over the ground in perspective, the ground
// around it stays green, and a click inside it picks it.
TEST_F(TerrainDrawTest, RegionsPaintTheGroundAndArePicked) {
  Region region{ObjectRef{}};
  ASSERT_NO_FATAL_FAILURE(MakeRedSquare(region));
  // The square covers the middle tile; its softened edge reaches into the neighbours.
  EXPECT_FALSE(region.TileMasks().empty());

  SetFrameQueue([&] {
    terrain_->Draw();
    region.Draw();
  });
  SetCamera({600, 500, -100}, {600, 0, 600}, test::SunOptions(12.0f));
  RenderFrame();
  const std::array<int, 4> inside = Pixel(Project({600, 0, 600})[0], Project({600, 0, 600})[1]);
  const std::array<int, 4> outside = Pixel(Project({600, 0, 250})[0], Project({600, 0, 250})[1]);
  EXPECT_GT(inside[0], inside[1] + 20) << inside[0] << " " << inside[1] << " " << inside[2];
  EXPECT_TRUE(Green(outside));

  PickRecord pick({600, 1000, 600}, {600, -1000, 600}, 0x7FFF0018);
  ASSERT_TRUE(region.AcceptsPick(pick));
  terrain_->PickInRect(pick, {590, 590, 610, 610});  // the ground is tested first
  ASSERT_EQ(pick.hitObject, terrain_.get());
  region.Pick(pick);
  EXPECT_EQ(pick.hitObject, &region);
  // A caller that collects hits through its callback (as the selection does) takes the
  // area's hit, not the ground test's.
  static Object* collected = nullptr;
  PickRecord collecting({600, 1000, 600}, {600, -1000, 600}, 0x7FFF0018, nullptr,
                        [](PickRecord& record) {
                          collected = record.hitObject;
                          record.ClearHit();
                        });
  region.Pick(collecting);
  EXPECT_EQ(collected, &region);
  PickRecord beside({300, 1000, 600}, {300, -1000, 600}, 0x7FFF0018);
  region.Pick(beside);
  EXPECT_FALSE(beside.hit);
}

// A path-traced ground wears its areas: each tile's top is baked from the rasteriser's own
// picture of it from above, so the traced picture meets the red area red and the ground beside
// it green; the tiles keep their own draw levels. An area on a layer other than the current
// one while inactive layers are blocked is only locked, drawn as ever: it is baked too.
TEST_F(TerrainDrawTest, PathTracedGroundWearsItsAreas) {
  for (const bool inactiveLayer : {false, true}) {
    SCOPED_TRACE(inactiveLayer ? "on an inactive layer" : "on the current layer");
    BasicSceneServices services;
    services.layers.AddLayer("Výsadba");
    services.layers.current = 0;
    services.disableInactiveLayers = inactiveLayer;
    SetSceneServices(&services);
    struct Uninstall {
      ~Uninstall() { SetSceneServices(nullptr); }
    } uninstall;
    Region region{ObjectRef{}};
    ASSERT_NO_FATAL_FAILURE(MakeRedSquare(region));
    region.layer = inactiveLayer ? 1 : 0;
    ASSERT_TRUE(region.IsLayered());
    ExpectTracedGroundWears(region);
  }
}

// The tile bakes are the long part of a traced ground: each moves the bar through the
// ground's share of it and lets a cancel be heard, which stops the bakes; the tiles keep their
// draw levels either way.
TEST_F(TerrainDrawTest, PathTracedGroundBakesMoveTheBarAndHearACancel) {
  SetCamera({600, 1800, -1400}, {600, 0, 600}, test::SunOptions(12.0f));
  std::vector<int32_t> levels;
  for (const TerrainTile& tile : terrain_->Tiles()) levels.push_back(tile.drawLevel);
  ASSERT_GT(levels.size(), 2u);
  class Progress : public RenderProgress {
   public:
    explicit Progress(size_t cancelAfter) : cancelAfter_(cancelAfter) {}
    bool IsCancelled() override { return positions.size() >= cancelAfter_; }
    void SetPos(int percent) override { positions.push_back(percent); }
    std::vector<int> positions;

   private:
    size_t cancelAfter_;
  };
  for (const size_t cancelAfter : {levels.size() + 1, size_t{1}}) {
    SCOPED_TRACE(cancelAfter);
    Progress progress(cancelAfter);
    PtScene scene;
    ASSERT_TRUE(scene.CreateDevice());
    scene.buildProgress = {&progress, 40, 60};
    AddTerrain(*terrain_, scene, pass_.eye);
    if (cancelAfter == 1) {
      EXPECT_EQ(progress.positions, std::vector<int>{40 + 20 / static_cast<int>(levels.size())});
    } else {
      ASSERT_EQ(progress.positions.size(), levels.size());
      EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
      EXPECT_GE(progress.positions.front(), 40);
      EXPECT_EQ(progress.positions.back(), 60);
    }
    std::vector<int32_t> after;
    for (const TerrainTile& tile : terrain_->Tiles()) after.push_back(tile.drawLevel);
    EXPECT_EQ(after, levels);
  }
}

// Snow lies on a ground area as it lies on the bare ground beside it: the area, drawn first in
// its cells, leaves the view depth and the flags the later passes rebuild the ground from.
TEST_F(TerrainDrawTest, SnowLiesOnAGroundAreaAsOnTheBareGround) {
  Region region{ObjectRef{}};
  ASSERT_NO_FATAL_FAILURE(MakeRedSquare(region));
  // The area queued before the ground opens its cells.
  SetFrameQueue([&] {
    region.Draw();
    terrain_->Draw();
  });
  const RenderPassOptions sun = test::SunOptions(12.0f);
  test::BlockerSnowScene snow;
  test::SnowCoverOn cover(snow);
  SetCamera({600, 500, -100}, {600, 0, 600}, sun);
  const auto at = [this](Point3 world) {
    const auto [x, y] = Project(world);
    return Pixel(x, y);
  };
  RenderFrame();
  const auto area = at({600, 0, 600});
  const auto bare = at({600, 0, 250});
  // Bluish white on both, not the area's red nor the ground's green.
  for (const auto& rgba : {area, bare}) {
    EXPECT_TRUE(rgba[0] > 150 && rgba[1] > 150 && rgba[2] > 150 && rgba[2] >= rgba[0])
        << rgba[0] << " " << rgba[1] << " " << rgba[2];
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(area[i], bare[i], 12) << "channel " << i;
  // The view depth the later passes rebuild the ground's points from.
  const auto depthAt = [this](Point3 world) {
    const auto [x, y] = Project(world);
    float depth = 0.0f;
    EXPECT_TRUE(platform::gpu::ReadPixels(set_->LinearDepth().renderTargetView,
                                          static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1,
                                          std::as_writable_bytes(std::span(&depth, 1))));
    return depth;
  };
  const float areaDepth = depthAt({600, 0, 600});
  const float bareDepth = depthAt({600, 0, 250});
  EXPECT_GT(bareDepth, 100.0f);
  EXPECT_GT(areaDepth, bareDepth) << "the area lies farther from the eye";
  cover.settings().AddSnow = false;
  RenderFrame();
  const auto plain = at({600, 0, 600});
  EXPECT_GT(plain[0], plain[1] + 20) << plain[0] << " " << plain[1] << " " << plain[2];
}

// In an interactive 3D view the lot's edge is drawn as a grey line just above the ground.
TEST_F(TerrainDrawTest, LotOutlineIsDrawnInThreeD) {
  SetCamera({600, 300, -200}, {600, 0, 300}, test::SunOptions(12.0f));
  RenderFrame();
  auto greyNear = [&](Point3 p) {
    const auto [x, y] = Project(p);
    EXPECT_TRUE(x > 0 && y > 0 && x < kSize - 1 && y < kSize - 1) << x << ", " << y;
    if (!(x > 0 && y > 0 && x < kSize - 1 && y < kSize - 1)) return false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const std::array<int, 4> rgba = Pixel(x + dx, y + dy);
        if (std::abs(rgba[0] - rgba[1]) < 12 && std::abs(rgba[1] - rgba[2]) < 12 && rgba[1] > 20)
          return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(greyNear({600, 1, 0}));
  EXPECT_TRUE(greyNear({450, 1, 0}));
  EXPECT_FALSE(greyNear({600, 0, 300}));  // the lawn inside
}

// A blocker mesh just above the ground (as a pool lays over its outline) opens a hole in the
// ground: what lies beneath shows through it, and the ground beside it is drawn as ever.
TEST_F(TerrainDrawTest, ABlockerOpensTheGroundOverWhatLiesBeneath) {
  const std::unique_ptr<Mesh> pit = test::MakeBox({500, -60, 500}, {700, -40, 700});
  const std::unique_ptr<Mesh> blocker = test::MakeBox({450, 0.1f, 450}, {750, 0.2f, 750});
  // The pit in red; the blocker on the ground's blocker, as its material's render group asks.
  class Shading : public MeshShadingSource {
   public:
    explicit Shading(const Mesh* blocker) : blocker_(blocker) {}
    void Describe(const Mesh& mesh, MeshShading* shading) const override {
      shading->colour = {0.9f, 0.05f, 0.05f, 1.0f};
      shading->cull = false;
      if (&mesh == blocker_) shading->renderGroup = 1;
    }

   private:
    const Mesh* blocker_;
  } shading(blocker.get());
  SetMeshShadingSource(&shading);
  bool blocked = false;
  SetFrameQueue([&] {
    terrain_->Draw();
    DrawMesh(*pit, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
    if (blocked) DrawMesh(*blocker, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  });
  SetCamera({600, 900, 350}, {600, 0, 600}, test::SunOptions(12.0f));
  auto at = [&](Point3 p) {
    const auto [x, y] = Project(p);
    return Pixel(x, y);
  };
  RenderFrame();
  EXPECT_TRUE(Green(at({600, 0, 600})));  // the ground covers the pit
  blocked = true;
  RenderFrame();
  const std::array<int, 4> hole = at({600, -40, 600});
  EXPECT_GT(hole[0], hole[1] + 20) << hole[0] << " " << hole[1] << " " << hole[2];
  EXPECT_TRUE(Green(at({600, 0, 250})));
  EXPECT_TRUE(Green(at({350, 0, 600})));
  SetMeshShadingSource(&shading_);
}

TEST_F(TerrainDrawTest, PlanFramesTheLot) {
  SetPlanCamera(1000.0f);
  RenderFrame();
  const auto inside = Project({600, 0, 600});
  const auto outside = Project({-200, 0, 600});
  const std::array<int, 4> in = Pixel(inside[0], inside[1]);
  const std::array<int, 4> out = Pixel(outside[0], outside[1]);
  EXPECT_LT(in[0] + in[1] + in[2], 30);
  EXPECT_GT(out[0], 60);
  EXPECT_NEAR(out[0], out[1], 2);
  EXPECT_NEAR(out[0], out[2], 2);
}

// With a plan look of its own, an area is edged in its plan line style along its outline and
// round its hole; the bridge joining the hole into the outline's point list is no edge. With
// the plain look, no edge is drawn.
TEST_F(TerrainDrawTest, PlanEdgesAnAreaAndItsHoleButNotTheBridge) {
  Region region{ObjectRef{}};
  ASSERT_TRUE(region.shape.SetFromPoints(
      Matrix::Identity, {{300, 0, 300}, {900, 0, 300}, {900, 0, 900}, {300, 0, 900}}, {0, 0, 0, 0},
      true));
  auto* hole = new Curve();
  ASSERT_TRUE(hole->SetFromPolyline({{500, 0, 500}, {700, 0, 500}, {700, 0, 700}, {500, 0, 700}}));
  hole->closed = true;
  hole->SetWinding(0);
  region.shape.curves.curves.push_back(hole);
  region.addBorder = false;
  region.areaMaterial.customView = true;
  region.areaMaterial.planLineStyle = LineStyle{1, 24.0f, 0, 0, 0xFF0000FFu};
  region.MarkDirty(Object::kDirtyFull);
  region.Update();
  ASSERT_FALSE(region.outlineInvalid);

  // The bridge: a step of the outline's point list from one square to the other.
  auto onOuter = [](const Point3& p) {
    return std::fabs(p.x - 300) < 1e-2f || std::fabs(p.x - 900) < 1e-2f ||
           std::fabs(p.z - 300) < 1e-2f || std::fabs(p.z - 900) < 1e-2f;
  };
  const std::vector<Point3>& points = region.shape.outline.points;
  std::vector<Point3> bridges;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point3& a = points[i];
    const Point3& b = points[(i + 1) % points.size()];
    if (onOuter(a) != onOuter(b)) bridges.push_back((a + b) * 0.5f);
  }
  ASSERT_FALSE(bridges.empty());

  SetFrameQueue([&] {
    terrain_->Draw();
    region.Draw();
  });
  SetPlanCamera(700.0f);
  RenderFrame();
  auto red = [&](Point3 p) {
    const auto [x, y] = Project(p);
    const std::array<int, 4> rgba = Pixel(x, y);
    return rgba[0] > 150 && rgba[1] < 90 && rgba[2] < 90;
  };
  for (const Point3 edge :
       {Point3{300, 0, 600}, Point3{600, 0, 900}, Point3{500, 0, 600}, Point3{600, 0, 700}})
    EXPECT_TRUE(red(edge)) << edge.x << ", " << edge.z;
  EXPECT_FALSE(red({400, 0, 600}));
  for (const Point3& bridge : bridges) EXPECT_FALSE(red(bridge)) << bridge.x << ", " << bridge.z;

  // A click just outside the edge takes the area by its edge; one well away from it nothing.
  PickRecord edge({296, 1000, 600}, {296, -1000, 600}, 0x7FFF0018);
  region.Pick(edge);
  EXPECT_EQ(edge.hitObject, &region);
  EXPECT_EQ(edge.subObjectId, 0);
  PickRecord away({150, 1000, 600}, {150, -1000, 600}, 0x7FFF0018);
  region.Pick(away);
  EXPECT_FALSE(away.hit);

  region.areaMaterial.customView = false;
  RenderFrame();
  EXPECT_FALSE(red({300, 0, 600}));
}

// The global illumination's voxelisation of the ground (the software device taken for a full
// one): the tiles fill the layer of voxels at the ground's height over the whole lot and
// nothing above it; an area laid over the ground gives its voxels the area's colour.
class TerrainLitVolumeTest : public TerrainDrawTest {
 protected:
  static void SetUpTestSuite() { SetUpFullDeviceSuite(); }
  static void TearDownTestSuite() { TearDownFullDeviceSuite(); }
};

TEST_F(TerrainLitVolumeTest, TheGroundAndItsAreasFillTheVolume) {
  GlobalIllumination* gi = GetGlobalIllumination();
  ASSERT_NE(gi, nullptr);
  Region area(ObjectRef{});
  MakeRedSquare(area);
  SetCamera({600, 900, 100}, {600, 0, 600}, test::SunOptions(12.0f));
  gi->volumeBox = test::MakeBox3(0, -120, 0, 1200, 720, 1200);
  gi->BeginPass();
  gi->PrepareVolume(
      pass_,
      [&] {
        terrain_->Draw();
        area.Draw();
      },
      false);
  RenderPass::Apply(&pass_);
  const platform::gpu::TextureDesc& desc = gi->albedoVolume.texture.Desc();
  ASSERT_GT(desc.width, 0u);
  const uint32_t across = desc.width;
  const uint32_t down = desc.height;
  // The ground at height 0: 120 units up a volume 840 high.
  const uint32_t groundLayer = 120 * desc.arraySize / 840;
  auto layer = [&](uint32_t index) {
    std::vector<uint32_t> texels(static_cast<size_t>(across) * down);
    EXPECT_TRUE(platform::gpu::ReadPixels(gi->albedoVolume.shaderView, 0, 0, across, down,
                                          std::as_writable_bytes(std::span(texels)), index));
    return texels;
  };
  const std::vector<uint32_t> ground = layer(groundLayer);
  const std::vector<uint32_t> above = layer(groundLayer + 4);
  int filled = 0;
  int red = 0;
  int redOutside = 0;
  for (uint32_t z = 0; z < down; ++z) {
    for (uint32_t x = 0; x < across; ++x) {
      const uint32_t texel = ground[z * across + x];
      EXPECT_EQ(above[z * across + x] >> 24, 0u) << x << "," << z;
      if ((texel >> 24) != 255) continue;
      ++filled;
      const bool isRed = (texel & 0xFF) > 2 * ((texel >> 8) & 0xFF) + 20;
      // Voxel centres inside the area, a voxel clear of its edge.
      const float cx = (static_cast<float>(x) + 0.5f) * 1200.0f / static_cast<float>(across);
      const float cz = (static_cast<float>(z) + 0.5f) * 1200.0f / static_cast<float>(down);
      const bool inside = cx > 430 && cx < 770 && cz > 430 && cz < 770;
      const bool outside = cx < 370 || cx > 830 || cz < 370 || cz > 830;
      if (inside && isRed) ++red;
      if (outside && isRed) ++redOutside;
    }
  }
  EXPECT_GT(filled, static_cast<int>(across * down) * 9 / 10);
  EXPECT_GT(red, 0);
  EXPECT_EQ(redOutside, 0);
  // Every voxel well inside the area is red.
  const int insideSide = static_cast<int>(across) * 340 / 1200;
  EXPECT_GE(red, (insideSide - 2) * (insideSide - 2));
  gi->volumeBox = Box3{};
}

}  // namespace
}  // namespace caldrix
