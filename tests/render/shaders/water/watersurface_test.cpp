#include "render/shaders/water/watersurface.h"
#include "render/shaders/alpha/alphashader.h"
#include "render/shaders/water/causticsshader.h"
#include "render/shaders/water/watercurtainshader.h"
#include "render/shaders/water/waterdecalshader.h"
#include "render/shaders/water/watersheetshader.h"
#include "render/shaders/water/waterspashader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

TEST(WaterStatePairTest, StatesMapToTheirWavePairs) {
  struct Case {
    int32_t state;
    float first;
    float second;
  };
  for (const Case& c : {Case{0, 0.0f, 0.0f}, Case{1, 0.0f, 0.0f}, Case{2, 0.1f, 0.6f},
                        Case{3, 0.25f, 1.0f}, Case{4, 0.5f, 1.6f}, Case{5, 0.5f, 1.6f},
                        Case{-1, 0.0f, 0.0f}, Case{9, 0.0f, 0.0f}}) {
    const std::array<float, 2> pair = WaterStatePair(c.state);
    EXPECT_FLOAT_EQ(pair[0], c.first) << c.state;
    EXPECT_FLOAT_EQ(pair[1], c.second) << c.state;
  }
}

TEST(WaterParmsTest, BlocksCarryTheSimulationOrNeutralValues) {
  WaterPoolItem pool;
  pool.state = 5;
  pool.value = 6.0f;
  WaterPoolParms p = MakeWaterPoolParms(pool);
  EXPECT_FLOAT_EQ(p.state[0], 0.5f);
  EXPECT_FLOAT_EQ(p.state[1], 1.6f);
  EXPECT_FLOAT_EQ(p.simScale[0], 1.0f);
  EXPECT_FLOAT_EQ(p.simTexel[0], 0.0f);
  EXPECT_FLOAT_EQ(p.value, 6.0f);
  WaterSimRecord sim;
  sim.width = 18;
  sim.height = 360;
  sim.offset[0] = -1.0f;
  sim.scale[1] = 0.1f;
  pool.simulation = &sim;
  p = MakeWaterPoolParms(pool);
  EXPECT_FLOAT_EQ(p.simTexel[0], 1.0f / 18.0f);
  EXPECT_FLOAT_EQ(p.simTexel[1], 1.0f / 360.0f);
  EXPECT_FLOAT_EQ(p.simOffset[0], -1.0f);
  EXPECT_FLOAT_EQ(p.simScale[1], 0.1f);
  WaterStreamItem stream;
  stream.valueA = 2.0f;
  stream.valueB = 0.25f;
  const WaterStreamParms s = MakeWaterStreamParms(stream);
  EXPECT_FLOAT_EQ(s.valueA, 2.0f);
  EXPECT_FLOAT_EQ(s.valueA15, 3.0f);
  EXPECT_FLOAT_EQ(s.valueB, 0.25f);
}

// A 32 x 32 interactive pass with identity matrices over a scene of one colour, and a quad of
// water over the whole view.
class WaterSurfaceTest : public test::ShaderDeviceTest {
 protected:
  static constexpr int kSize = 32;
  void SetUp() override {
    // The pass builds its camera block only once the environment is there.
    GetRenderInputs().environmentReady = true;
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    pass_.Setup(test::LookAtPassParams(set_.get(), {0.0f, 200.0f, -300.0f}, {}, 1.0f, &options_));
    RenderPass::Apply(&pass_);
    const float scene[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, scene);
    gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
    // Flat water 1000 inches square at height 0, under the camera's whole view.
    const float quad[4][5] = {{-500, 0, -500, 0, 0}, {500, 0, -500, 28, 0}, {500, 0, 500, 28, 28},
                              {-500, 0, 500, 0, 28}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    vertices_ = std::make_shared<gpu::Buffer>(
        gpu::CreateBuffer(sizeof(quad), gpu::BufferUsage::kImmutable, quad));
    indices_ = std::make_shared<gpu::Buffer>(
        gpu::CreateBuffer(sizeof(indices), gpu::BufferUsage::kImmutable, indices));
  }
  void TearDown() override {
    EndShaderFrame();
    RenderPass::Apply(nullptr);
    GetRenderInputs().environmentReady = false;
  }
  std::array<float, 4> ScenePixel(int x, int y) {
    uint16_t texel[4] = {};
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.shaderResourceView, x, y, 1, 1,
                                std::as_writable_bytes(std::span(texel))));
    return {HalfToFloat(texel[0]), HalfToFloat(texel[1]), HalfToFloat(texel[2]),
            HalfToFloat(texel[3])};
  }
  void QueuePool(int32_t state) {
    WaterPoolShader* shader = GetWaterPoolShader();
    auto* item = static_cast<WaterPoolItem*>(shader->TakeItem());
    item->vertices = vertices_;
    item->indices = indices_;
    item->indexCount = 6;
    item->colour[0] = 0.1f;
    item->colour[1] = 0.5f;
    item->colour[2] = 0.6f;
    item->colour[3] = 1.0f;
    item->state = state;
    item->value = 0.5f;
    shader->Append(item);
  }

  RenderPassOptions options_;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
  std::shared_ptr<gpu::Buffer> vertices_;
  std::shared_ptr<gpu::Buffer> indices_;
};

TEST_F(WaterSurfaceTest, APoolSurfaceTintsTheSceneItCovers) {
  QueuePool(4);
  WaterPoolShader* pools = GetWaterPoolShader();
  pools->Draw();
  EXPECT_TRUE(pools->copiedScene);
  EXPECT_EQ(pools->drawn, 1);
  const std::array<float, 4> pixel = ScenePixel(kSize / 2, kSize / 2);
  for (float channel : pixel) EXPECT_TRUE(std::isfinite(channel));
  // The tint takes red out of the refracted scene; blue comes through.
  EXPECT_LT(pixel[0], 0.2f * 0.5f);
  EXPECT_GT(pixel[2], 0.05f);
}

TEST_F(WaterSurfaceTest, StreamsAloneStillGetTheSceneCopyButNoPoolDraw) {
  WaterStreamShader* streams = GetWaterStreamShader();
  auto* item = static_cast<WaterStreamItem*>(streams->TakeItem());
  item->vertices = vertices_;
  item->indices = indices_;
  item->indexCount = 0;  // nothing to draw of it: only the copy matters here
  streams->Append(item);
  WaterPoolShader* pools = GetWaterPoolShader();
  pools->Draw();
  EXPECT_TRUE(pools->copiedScene);
  EXPECT_EQ(pools->drawn, 0);
  const std::array<float, 4> pixel = ScenePixel(3, 3);
  EXPECT_NEAR(pixel[0], 0.2f, 1e-3f);
  EndShaderFrame();
  // Nothing queued: no copy either.
  pools->Draw();
  EXPECT_FALSE(pools->copiedScene);
}

// In the wireframe display the surface is drawn once, as lines: most of the view keeps the
// scene's colour, and the lines take the red out of what they cross.
TEST_F(WaterSurfaceTest, WireframeDisplayDrawsTheSurfaceOnceAsLines) {
  GetMeshDrawSettings().wireframe = true;
  QueuePool(4);
  WaterPoolShader* pools = GetWaterPoolShader();
  pools->Draw();
  GetMeshDrawSettings().wireframe = false;
  EXPECT_EQ(pools->drawn, 1);
  int untouched = 0;
  for (int y = 0; y < kSize; y += 3)
    for (int x = 0; x < kSize; x += 3)
      if (std::fabs(ScenePixel(x, y)[0] - 0.2f) < 1e-3f) ++untouched;
  EXPECT_GT(untouched, 11 * 11 / 2);
  EXPECT_LT(untouched, 11 * 11);
}

// Where the pools read around themselves: their boxes on the screen, widened by the reach and
// kept in the view; nothing where that has no bound.
TEST_F(WaterSurfaceTest, ThePoolsReadRectangleFollowsTheirBoxes) {
  struct Case {
    const char* what;
    Box3 box;
    bool bounded;
  };
  const Case cases[] = {
      {"a small pool in the middle", {-20, 0, -20, 20, 0, 20}, true},
      {"a pool wider than the view", {-5000, 0, 0, 5000, 0, 5000}, true},
      {"a pool reaching behind the eye", {-5000, 0, -5000, 5000, 0, 5000}, false},
      {"a box around the eye", {-50, 150, -350, 50, 250, -250}, false},
      {"a pool without a box", Box3{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QueuePool(4);
    auto* item = static_cast<WaterPoolItem*>(GetWaterPoolShader()->Queue().Head());
    const Point3 low = c.box.Min();
    const Point3 high = c.box.Max();
    for (int i = 0; i < 3; ++i) {
      item->boxMin[i] = (&low.x)[i];
      item->boxMax[i] = (&high.x)[i];
    }
    const std::optional<std::array<int, 4>> rect =
        PoolReadRect(pass_, GetWaterPoolShader()->Queue(), 2, 3);
    ASSERT_EQ(rect.has_value(), c.bounded);
    EndShaderFrame();
    if (!rect) continue;
    const std::array<int, 4>& r = *rect;
    EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] <= kSize && r[3] <= kSize);
    // The middle of the view, where the pools lie, is inside.
    EXPECT_TRUE(r[0] < kSize / 2 && r[2] > kSize / 2 && r[1] < kSize / 2 && r[3] > kSize / 2);
    const bool small = c.box.maxX < 100.0f;
    EXPECT_EQ(r[0] > 0 && r[2] < kSize, small);
  }
  // None queued, or a pass over part of its targets: no bound either.
  EXPECT_FALSE(PoolReadRect(pass_, GetWaterPoolShader()->Queue(), 2, 3));
  QueuePool(4);
  RenderPass part = pass_;
  part.viewport.width = kSize / 2.0f;
  EXPECT_FALSE(PoolReadRect(part, GetWaterPoolShader()->Queue(), 2, 3));
}

// A small pool with a box draws its caustics and blurred mask around itself only; what the
// surface shows is the same, texel for texel, as when both cover the whole view, even where
// the half-size targets and the copy held something else before.
TEST_F(WaterSurfaceTest, APoolBoundByItsBoxShowsWhatTheWholeViewGives) {
  // A view large enough that the margins leave most of it out.
  constexpr int kLarge = 128;
  options_.passSwitches |= kEffectCaustics;
  set_ = std::make_unique<RenderTargetSet>(kLarge, kLarge, nullptr, false);
  pass_.Setup(test::LookAtPassParams(set_.get(), {0.0f, 200.0f, -300.0f}, {}, 1.0f, &options_));
  RenderPass::Apply(&pass_);
  // Off the middle of the view, towards a corner.
  const float quad[4][5] = {
      {60, 0, 80, 0, 0}, {110, 0, 80, 4, 0}, {110, 0, 130, 4, 4}, {60, 0, 130, 0, 4}};
  vertices_ = std::make_shared<gpu::Buffer>(
      gpu::CreateBuffer(sizeof(quad), gpu::BufferUsage::kImmutable, quad));
  auto draw = [&](bool boxed) {
    const float scene[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    const float stale[4] = {1.0f, 0.0f, 1.0f, 0.5f};
    gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, scene);
    gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
    gpu::ClearRenderTarget(set_->SecondSceneColour().renderTargetView, stale);
    gpu::ClearRenderTarget(set_->HalfOutput(0).renderTargetView, stale);
    gpu::ClearRenderTarget(set_->HalfOutput(1).renderTargetView, stale);
    // A mirror image the surface shows where its mask says so.
    const float mirror[4] = {0.9f, 0.1f, 0.1f, 1.0f};
    gpu::ClearRenderTarget(set_->Reflection().renderTargetView, mirror);
    QueuePool(4);
    auto* item = static_cast<WaterPoolItem*>(GetWaterPoolShader()->Queue().Head());
    item->mask = 255;
    if (boxed) {
      for (int i = 0; i < 3; ++i) {
        item->boxMin[i] = quad[0][i];
        item->boxMax[i] = quad[2][i];
      }
    }
    GetWaterPoolShader()->Draw();
    EXPECT_EQ(GetWaterPoolShader()->drawn, 1);
    EXPECT_EQ(PoolReadRect(pass_, GetWaterPoolShader()->Queue(), 0, 0).has_value(), boxed);
    EndShaderFrame();
    std::vector<uint16_t> texels(kLarge * kLarge * 4);
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.shaderResourceView, 0, 0, kLarge, kLarge,
                                std::as_writable_bytes(std::span(texels))));
    return texels;
  };
  const std::vector<uint16_t> whole = draw(false);
  const std::vector<uint16_t> bound = draw(true);
  int differing = 0;
  for (size_t i = 0; i < whole.size(); ++i) differing += whole[i] != bound[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
  // The pool covers part of the view only, and tints it.
  int tinted = 0;
  for (size_t i = 0; i < whole.size(); i += 4) tinted += whole[i] != whole[0] ? 1 : 0;
  EXPECT_GT(tinted, 8);
  EXPECT_LT(tinted, kLarge * kLarge / 4);
}

TEST_F(WaterSurfaceTest, ASurfaceWithoutBuffersDrawsNothing) {
  WaterPoolShader* shader = GetWaterPoolShader();
  auto* item = static_cast<WaterPoolItem*>(shader->TakeItem());
  item->indexCount = 6;
  shader->Append(item);
  shader->Draw();
  EXPECT_NEAR(ScenePixel(kSize / 2, kSize / 2)[0], 0.2f, 1e-3f);
}

TEST(WaterSheetParmsTest, TheBlockCarriesColourLightAndWaves) {
  WaterSheetItem item;
  const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  std::copy(colour, colour + 4, item.colour);
  item.lightColour[1] = 0.7f;
  item.waveHeight = 1.5f;
  item.waveFactor = 4.0f;
  const WaterSheetParms p = MakeWaterSheetParms(item);
  EXPECT_FLOAT_EQ(p.colour[3], 0.4f);
  EXPECT_FLOAT_EQ(p.lightColour[1], 0.7f);
  EXPECT_FLOAT_EQ(p.waveFactor, 4.0f);
  EXPECT_FLOAT_EQ(p.waveHeight, 1.5f);
  EXPECT_FLOAT_EQ(p.flatColour, 0.0f);
  item.Reset();
  EXPECT_FALSE(item.vertices);
  EXPECT_FLOAT_EQ(item.colour[3], 0.0f);
  EXPECT_EQ(item.indexCount, 0);
}

// A sheet of falling water over the whole view, 36-byte vertices facing up.
class WaterSheetShaderTest : public WaterSurfaceTest {
 protected:
  void SetUp() override {
    WaterSurfaceTest::SetUp();
    struct V {
      float x, y, z;
      uint32_t info;
      float nx, ny, nz, u, v;
    };
    const V quad[4] = {{-500, 10, -500, 0xFFFFFFFFu, 0, 1, 0, 0, 0},
                       {500, 10, -500, 0xFFFFFFFFu, 0, 1, 0, 1, 0},
                       {500, 10, 500, 0xFFFFFFFFu, 0, 1, 0, 1, 1},
                       {-500, 10, 500, 0xFFFFFFFFu, 0, 1, 0, 0, 1}};
    sheetVertices_ = std::make_shared<gpu::Buffer>(
        gpu::CreateBuffer(sizeof(quad), gpu::BufferUsage::kImmutable, quad));
  }
  void QueueSheet(float alpha) {
    WaterSheetShader* shader = GetWaterSheetShader();
    auto* item = static_cast<WaterSheetItem*>(shader->TakeItem());
    item->vertices = sheetVertices_;
    item->indices = indices_;
    item->vertexCount = 4;
    item->indexCount = 6;
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    std::copy(colour, colour + 4, item->colour);
    item->waveHeight = 1.5f;
    item->waveFactor = 4.0f;
    shader->Append(item);
  }
  std::shared_ptr<gpu::Buffer> sheetVertices_;
};

TEST_F(WaterSheetShaderTest, TheSceneShowsThroughBySheetAlpha) {
  WaterSheetShader* shader = GetWaterSheetShader();
  ASSERT_NE(shader, nullptr);
  QueueSheet(0.0f);
  shader->Draw();
  EXPECT_EQ(shader->drawn, 1);
  // A fully see-through sheet (no water, spa water) leaves the scene as it was.
  std::array<float, 4> pixel = ScenePixel(kSize / 2, kSize / 2);
  EXPECT_NEAR(pixel[0], 0.2f, 2e-3f);
  EXPECT_NEAR(pixel[2], 0.6f, 2e-3f);
  EndShaderFrame();
  // An opaque sheet replaces it with lit water.
  gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
  QueueSheet(1.0f);
  shader->Draw();
  pixel = ScenePixel(kSize / 2, kSize / 2);
  for (float channel : pixel) EXPECT_TRUE(std::isfinite(channel));
  EXPECT_GT(std::fabs(pixel[0] - 0.2f) + std::fabs(pixel[2] - 0.6f), 0.02f);
}

TEST_F(WaterSheetShaderTest, TheSheetWritesDepthSoWhatLiesBehindStaysHidden) {
  WaterSheetShader* shader = GetWaterSheetShader();
  QueueSheet(1.0f);
  shader->Draw();
  // The depth buffer no longer holds the far plane where the sheet lies.
  std::array<float, 1> depth{};
  ASSERT_TRUE(gpu::ReadPixels(set_->depthShaderView, kSize / 2, kSize / 2, 1, 1,
                              std::as_writable_bytes(std::span(depth))));
  EXPECT_LT(depth[0], 0.9999f);
}

TEST_F(WaterSheetShaderTest, WireframeDisplayDrawsOnlyBlackLines) {
  GetMeshDrawSettings().wireframe = true;
  QueueSheet(0.5f);
  WaterSheetShader* shader = GetWaterSheetShader();
  shader->Draw();
  GetMeshDrawSettings().wireframe = false;
  EXPECT_EQ(shader->drawn, 1);
  int untouched = 0;
  int black = 0;
  for (int y = 0; y < kSize; y += 3)
    for (int x = 0; x < kSize; x += 3) {
      const std::array<float, 4> pixel = ScenePixel(x, y);
      if (std::fabs(pixel[0] - 0.2f) < 2e-3f) ++untouched;
      if (pixel[0] + pixel[1] + pixel[2] < 1e-3f) ++black;
    }
  EXPECT_GT(untouched, 11 * 11 / 2);
  EXPECT_EQ(untouched + black, 11 * 11);
  EXPECT_GT(black, 0);
}

TEST_F(WaterSheetShaderTest, NothingQueuedOrNoBuffersDrawsNothing) {
  WaterSheetShader* shader = GetWaterSheetShader();
  shader->Draw();
  EXPECT_EQ(shader->drawn, 0);
  auto* item = static_cast<WaterSheetItem*>(shader->TakeItem());
  item->indexCount = 6;
  shader->Append(item);
  shader->Draw();
  EXPECT_EQ(shader->drawn, 0);
  EXPECT_NEAR(ScenePixel(kSize / 2, kSize / 2)[0], 0.2f, 1e-3f);
}

// Quads of foam flat on the ground, one per particle, from a fixed list.
class FoamSource : public ParticleQuadSource {
 public:
  explicit FoamSource(int quads, float y = 1.0f) : quads_(quads), y_(y) {}
  size_t LiveCount() const override { return static_cast<size_t>(quads_); }
  void AppendQuads(ParticleVertex* vertices, int& count, float, int capacity,
                   const Matrix&) const override {
    for (int q = 0; q < quads_ && count + 4 <= capacity; ++q) {
      const float corners[4][2] = {{-400, -400}, {-400, 400}, {400, 400}, {400, -400}};
      for (const auto& c : corners)
        vertices[count++] = {c[0], y_, c[1], 0xFFFFFFFFu, c[0] < 0 ? 0.0f : 1.0f,
                             c[1] < 0 ? 0.0f : 1.0f};
    }
  }

 private:
  int quads_;
  float y_;
};

TEST_F(WaterSurfaceTest, FoamOfEqualKeysDrawsInOneRunOverTheWater) {
  WaterDecalShader* decals = GetWaterDecalShader();
  ASSERT_NE(decals, nullptr);
  const float white[3] = {0.0f, 0.0f, 0.0f};
  const float lit[3] = {1.0f, 0.5f, 0.0f};
  FoamSource a(2), b(1), c(3), empty(0);
  decals->QueueParticles(a, 1.0f, 255, white);
  decals->QueueParticles(c, 1.0f, 255, lit);
  decals->QueueParticles(b, 1.0f, 255, white);
  decals->QueueParticles(empty, 1.0f, 128, white);
  // Equal keys lie next to each other: a and b, then c, then the empty one.
  const ShaderItem* first = decals->Queue().Head();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<const WaterDecalItem*>(first)->source, &b);
  EXPECT_EQ(static_cast<const WaterDecalItem*>(first->next)->source, &a);
  const int ring = decals->ringIndex();
  decals->Draw();
  EXPECT_EQ(decals->runs, 2);  // the empty run draws nothing
  EXPECT_EQ(decals->quads, 6);
  EXPECT_EQ(decals->ringIndex(), (ring + 3) % WaterDecalShader::kRingSize);
  // The foam covers the scene it lies on (lit by this pass's light, which is dark).
  const std::array<float, 4> pixel = ScenePixel(kSize / 2, kSize / 2);
  EXPECT_GT(std::fabs(pixel[2] - 0.6f), 0.01f);
}

TEST_F(WaterSurfaceTest, FoamUnderTheSurfaceItLiesOnIsHidden) {
  // Something nearer (depth 0) everywhere: the foam does not show through it.
  gpu::ClearDepthStencil(set_->depthView, 0.0f, 0);
  WaterDecalShader* decals = GetWaterDecalShader();
  const float none[3] = {0.0f, 0.0f, 0.0f};
  FoamSource a(1);
  decals->QueueParticles(a, 1.0f, 255, none);
  decals->Draw();
  EXPECT_NEAR(ScenePixel(kSize / 2, kSize / 2)[0], 0.2f, 1e-3f);
}

TEST(WaterSpaParmsTest, WithoutASimulationTheBlockIsNeutral) {
  WaterSpaItem item;
  item.pair[0] = 1.0f;
  item.pair[1] = 0.74f;
  WaterSpaParms p = MakeWaterSpaParms(item);
  EXPECT_FLOAT_EQ(p.simOffset[0], 0.0f);
  EXPECT_FLOAT_EQ(p.simScale[1], 1.0f);
  EXPECT_FLOAT_EQ(p.simTexel[0], 0.0f);
  EXPECT_FLOAT_EQ(p.pair[1], 0.74f);
  WaterSimRecord sim;
  sim.width = 64;
  sim.height = 32;
  sim.offset[1] = -2.0f;
  item.simulation = &sim;
  p = MakeWaterSpaParms(item);
  EXPECT_FLOAT_EQ(p.simTexel[0], 1.0f / 64.0f);
  EXPECT_FLOAT_EQ(p.simTexel[1], 1.0f / 32.0f);
  EXPECT_FLOAT_EQ(p.simOffset[1], -2.0f);
}

TEST_F(WaterSurfaceTest, SpaWaterDrawsItsFoamWithoutASimulation) {
  WaterSpaShader* spas = GetWaterSpaShader();
  ASSERT_NE(spas, nullptr);
  auto* item = static_cast<WaterSpaItem*>(spas->TakeItem());
  item->vertices = vertices_;
  item->indices = indices_;
  item->vertexCount = 4;
  item->indexCount = 6;
  item->pair[0] = 1.0f;
  spas->Append(item);
  spas->Draw();
  EXPECT_EQ(spas->drawn, 1);
  for (float channel : ScenePixel(kSize / 2, kSize / 2)) EXPECT_TRUE(std::isfinite(channel));
  // The foam does not write depth: what is drawn later is not hidden by it.
  std::array<float, 1> depth{};
  ASSERT_TRUE(gpu::ReadPixels(set_->depthShaderView, kSize / 2, kSize / 2, 1, 1,
                              std::as_writable_bytes(std::span(depth))));
  EXPECT_FLOAT_EQ(depth[0], 1.0f);
}

// A curtain strip over the whole view, 100 inches below its pipe, lit by its own light.
class WaterCurtainTest : public WaterSurfaceTest {
 protected:
  void QueueCurtain() {
    const float corners[4][2] = {{-500, -500}, {500, -500}, {-500, 500}, {500, 500}};
    std::vector<WaterCurtainVertex> strip;
    for (const auto& c : corners)
      strip.push_back({{c[0], 10.0f, c[1]}, 1.0f, {0, -1, 0}, 100.0f, c[0] / 100, c[1] / 100, 1, 1});
    auto buffer = std::make_shared<gpu::Buffer>(gpu::CreateBuffer(
        strip.size() * sizeof(WaterCurtainVertex), gpu::BufferUsage::kImmutable, strip.data()));
    WaterCurtainParms parms{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.5f, 1.0f, 0.0f};
    GetWaterCurtainShader()->AddItem(buffer, nullptr, 4, parms, 100.0f);
  }
};

TEST_F(WaterCurtainTest, StreaksOfWaterShowOverTheScene) {
  WaterCurtainShader* curtains = GetWaterCurtainShader();
  ASSERT_NE(curtains, nullptr);
  QueueCurtain();
  GetShader(kShaderAlphaParent)->Draw();
  EXPECT_EQ(curtains->drawn, 1);
  // Strands brighten the scene where they fall; between them it shows through.
  int brighter = 0;
  int kept = 0;
  for (int y = 0; y < kSize; y += 2)
    for (int x = 0; x < kSize; x += 2) {
      const std::array<float, 4> pixel = ScenePixel(x, y);
      if (pixel[0] > 0.25f) ++brighter;
      if (std::fabs(pixel[0] - 0.2f) < 0.02f) ++kept;
    }
  EXPECT_GT(brighter, 0);
  EXPECT_GT(kept, 0);
}

TEST_F(WaterCurtainTest, WireframeDisplayDrawsOnlyBlackLines) {
  GetMeshDrawSettings().wireframe = true;
  QueueCurtain();
  GetShader(kShaderAlphaParent)->Draw();
  GetMeshDrawSettings().wireframe = false;
  // The lines darken what they cross (the see-through items are flattened over the scene);
  // nothing is brightened by streaks.
  int untouched = 0;
  int darker = 0;
  for (int y = 0; y < kSize; y += 3)
    for (int x = 0; x < kSize; x += 3) {
      const std::array<float, 4> pixel = ScenePixel(x, y);
      if (std::fabs(pixel[0] - 0.2f) < 2e-3f) ++untouched;
      if (pixel[0] < 0.2f - 2e-3f) ++darker;
    }
  EXPECT_GT(darker, 0);
  EXPECT_GT(untouched, 11 * 11 / 2);
  EXPECT_EQ(untouched + darker, 11 * 11);
}

TEST(CausticsFramesTest, TwelveFramesASecondLoopAndBlend) {
  struct Case {
    float seconds;
    int frames;
    float current;
    float next;
    float blend;
  };
  for (const Case& c : {Case{2.5f, 32, 30, 31, 0.0f}, Case{2.5f, 1, 0, 0, 0.0f},
                        Case{7.0f, 1, 0, 0, 0.0f}, Case{2.625f, 16, 15, 0, 0.5f},
                        Case{0.0f, 0, 0, 0, 0.0f}}) {
    const CausticsFrames f = CausticsFramesAt(c.seconds, c.frames);
    EXPECT_FLOAT_EQ(f.current, c.current) << c.seconds << " " << c.frames;
    EXPECT_FLOAT_EQ(f.next, c.next) << c.seconds << " " << c.frames;
    EXPECT_NEAR(f.blend, c.blend, 1e-4f) << c.seconds << " " << c.frames;
  }
}

TEST(CausticsFramesTest, FramesAreNamedUpToTheFirstMissingNumber) {
  static int present;
  auto exists = [](const std::string& path) {
    for (int n = 0; n < present; ++n) {
      char name[64];
      std::snprintf(name, sizeof(name), "data\\effect\\caustics\\caustics%02d.dds", n);
      if (path == name) return true;
    }
    return false;
  };
  present = 3;
  const std::vector<std::string> names = CausticsFrameNames(exists);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[2], "data\\effect\\caustics\\caustics02.dds");
  present = 0;
  EXPECT_TRUE(CausticsFrameNames(exists).empty());
}

}  // namespace
}  // namespace caldrix
