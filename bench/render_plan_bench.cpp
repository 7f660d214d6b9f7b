// A plan frame of N items (shapes, wide lines, gradients, plant symbols and sprites at mixed
// sort depths, fixed seed): the CPU time to queue them, to queue and draw them, per item, and
// the state changes the plan parent made (child program, blend, depth, rasterizer).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

std::shared_ptr<const RenderGeom> Quad(float x, float y, float size) {
  const float vertices[4][5] = {{x, y, 0.5f, 0, 0},
                                {x + size, y, 0.5f, 1, 0},
                                {x + size, y + size, 0.5f, 1, 1},
                                {x, y + size, 0.5f, 0, 1}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  return std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6);
}

struct Scene {
  Scene() : symbol("symbol", 0) {
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    CreateShaders();
    set = std::make_unique<RenderTargetSet>(512, 512, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPlan;
    params.targetSet = set.get();
    pass.Setup(params);
    smallSet = std::make_unique<RenderTargetSet>(64, 64, nullptr, false);
    params.targetSet = smallSet.get();
    smallPass.Setup(params);
    RenderPass::Apply(&pass);
    for (int i = 0; i < 8; ++i) shapes.push_back(Quad(-1.0f + 0.2f * i, -0.5f, 0.15f));
    const float line[4][5] = {{-0.9f, 0.0f, 0.5f, 0, 0},
                              {-0.9f, 0.02f, 0.5f, 0, 1},
                              {0.9f, 0.0f, 0.5f, 1, 0},
                              {0.9f, 0.02f, 0.5f, 1, 1}};
    wide = std::make_shared<WideLineRenderGeom>(line, 4);
    gpu::TextureDesc desc{gpu::Format::kR8G8B8A8Unorm, 1, 1, gpu::kBindShaderResource};
    texture = gpu::CreateTexture(desc);
    const uint8_t white[4] = {255, 255, 255, 255};
    gpu::WritePixels(texture, 0, 0, 1, 1,
                     std::span<const std::byte>(reinterpret_cast<const std::byte*>(white), 4));
    symbol.view = std::make_shared<const gpu::View>(
        gpu::View::Create(texture, gpu::ViewKind::kShaderResource, desc.format));
  }
  ~Scene() {
    RenderPass::Apply(&device.DefaultPass());
    set.reset();
    smallSet.reset();
    ReleaseShaders();
  }
  RenderDevice device;
  std::unique_ptr<RenderTargetSet> set;
  RenderPass pass;
  // A 64 x 64 target: the same items cover 1/64 of the pixels.
  std::unique_ptr<RenderTargetSet> smallSet;
  RenderPass smallPass;
  std::vector<std::shared_ptr<const RenderGeom>> shapes;
  std::shared_ptr<const RenderGeom> wide;
  gpu::Texture texture;
  Texture symbol;
};

Scene& TheScene() {
  // The holder of the shared default textures is made first, so that it outlives the scene
  // whose end releases them.
  ReleaseMeshDefaults();
  static Scene scene;
  return scene;
}

// `only`: the one kind to queue (0 shapes, 1 wide lines, 2 gradients, 3 plant symbols,
// 4 sprites), or -1 for runs of every kind.
void Queue(Scene& scene, int items, int only = -1) {
  auto& shapes = *dynamic_cast<PlanShapeShader*>(GetShader(95));
  auto& lines = *dynamic_cast<PlanWideLineShader*>(GetShader(96));
  auto& gradients = *dynamic_cast<PlanGradientShader*>(GetShader(97));
  auto& plants = *dynamic_cast<PlantSymbolShader*>(GetShader(115));
  auto& sprites = *dynamic_cast<PlanSpriteUIShader*>(GetShader(117));
  std::mt19937 random(7);
  Matrix placement;
  placement.ScaleXYZ(0.05f, 0.05f, 1.0f);
  for (int i = 0; i < items; ++i) {
    // Objects queue in runs of one kind, as an object's parts do.
    const int kind = only >= 0 ? only : (i / 8) % 5;
    const float depth = static_cast<float>(random() % 1000);
    const Float4 colour{0.2f, 0.5f, 0.3f, 1.0f};
    switch (kind) {
      case 0:
        shapes.AddItem(scene.shapes[static_cast<size_t>(i % 8)], nullptr, colour, Matrix(),
                       kPlanDepthTest, depth);
        break;
      case 1:
        lines.AddItem(scene.wide, nullptr, colour, Matrix(), kPlanDepthTest, depth);
        break;
      case 2:
        gradients.AddItem(scene.shapes[static_cast<size_t>(i % 8)], nullptr, colour, Matrix(),
                          kPlanDepthTest, depth);
        break;
      case 3:
        plants.AddItem(placement, colour, scene.symbol, {}, static_cast<float>(i % 200), depth,
                       0.0f);
        break;
      default:
        sprites.AddItem(placement, colour, nullptr, i % 2 ? kPlanFirst : kPlanLast);
        break;
    }
  }
}

void Finish(Scene& scene) {
  EndShaderFrame();
  scene.device.VertexTemporaries().EndFrame();
  gpu::Flush();
}

void BM_PlanQueue(benchmark::State& state) {
  Scene& scene = TheScene();
  const int items = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BeginShaderFrame();
    Queue(scene, items);
    state.PauseTiming();
    Finish(scene);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_PlanQueue)->ArgNames({"items"})->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlanQueueAndDraw(benchmark::State& state) {
  Scene& scene = TheScene();
  const int items = static_cast<int>(state.range(0));
  PlanShader& plan = *GetPlanShader();
  BeginShaderFrame();
  Queue(scene, items);
  plan.Draw();
  Finish(scene);
  if (plan.lastDraw.items != static_cast<uint64_t>(items)) {
    state.SkipWithError("not every item was drawn");
    return;
  }
  const PlanDrawStats stats = plan.lastDraw;
  for (auto _ : state) {
    BeginShaderFrame();
    Queue(scene, items);
    plan.Draw();
    Finish(scene);
  }
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["child changes"] = static_cast<double>(stats.childChanges);
  state.counters["blend changes"] = static_cast<double>(stats.blendChanges);
  state.counters["depth changes"] = static_cast<double>(stats.depthChanges);
  state.counters["raster changes"] = static_cast<double>(stats.rasterChanges);
}
BENCHMARK(BM_PlanQueueAndDraw)
    ->ArgNames({"items"})
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// The frame of 10,000 items into the 64 x 64 target: what is left without most of the pixel
// work is the cost of the items themselves (queueing, sorting, state changes, uploads, draws).
void BM_PlanQueueAndDrawSmallTarget(benchmark::State& state) {
  Scene& scene = TheScene();
  const int items = static_cast<int>(state.range(0));
  PlanShader& plan = *GetPlanShader();
  RenderPass::Apply(&scene.smallPass);
  for (auto _ : state) {
    BeginShaderFrame();
    Queue(scene, items);
    plan.Draw();
    Finish(scene);
  }
  RenderPass::Apply(&scene.pass);
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_PlanQueueAndDrawSmallTarget)
    ->ArgNames({"items"})
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// The frame as the program draws it: the plan's colour and depth cleared first (the cases above
// never clear depth, so the depth test rejects every shape, wide line and gradient pixel and
// they measure the items without their pixels), the same items and kinds as above.
void ClearPlanTargets(const RenderTargetSet& set) {
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  gpu::ClearDepthStencil(set.depthView, 1.0f, 0);
  gpu::ClearRenderTarget(set.colour.renderTargetView, white);
}

void BM_PlanFrameCleared(benchmark::State& state) {
  Scene& scene = TheScene();
  const int items = static_cast<int>(state.range(0));
  PlanShader& plan = *GetPlanShader();
  for (auto _ : state) {
    ClearPlanTargets(*scene.set);
    BeginShaderFrame();
    Queue(scene, items);
    plan.Draw();
    Finish(scene);
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_PlanFrameCleared)->ArgNames({"items"})->Arg(10000)->Unit(benchmark::kMillisecond);

// A design of N items seen whole: every item where it lies, small at this scale (areas 5 to 15
// pixels across, outlines one to two pixels wide, symbols 8 to 20 pixels, handles 5 pixels),
// so that the plan is covered about four deep, instead of every item of a kind on one spot.
// Half the areas carry a texture, as ground materials do; the rest is drawn without one.
struct SpreadDesign {
  explicit SpreadDesign(int items) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(-0.98f, 0.9f);
    std::uniform_real_distribution<float> size(0.02f, 0.06f);
    for (int i = 0; i < items; ++i) {
      const float x = at(random);
      const float y = at(random);
      const float s = size(random);
      const int kind = (i / 8) % 5;
      if (kind == 0 || kind == 2) {
        const float vertices[4][5] = {{x, y, 0.5f, 0, 0},
                                      {x + s, y, 0.5f, 1, 0},
                                      {x + s, y + s, 0.5f, 1, 1},
                                      {x, y + s, 0.5f, 0, 1}};
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        geoms.push_back(std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6));
      } else if (kind == 1) {
        const float w = s * 0.1f;
        const float length = s * 4.0f;
        const float line[4][5] = {{x, y, 0.5f, 0, 0},
                                  {x, y + w, 0.5f, 0, 1},
                                  {x + length, y, 0.5f, 1, 0},
                                  {x + length, y + w, 0.5f, 1, 1}};
        geoms.push_back(std::make_shared<WideLineRenderGeom>(line, 4));
      } else {
        Matrix placement;
        placement.ScaleXYZ(kind == 3 ? s * 0.6f : 0.01f, kind == 3 ? s * 0.6f : 0.01f, 1.0f);
        placement.m[3][0] = x;
        placement.m[3][1] = y;
        placements.push_back(placement);
        geoms.push_back(nullptr);
      }
    }
    gpu::TextureDesc desc{gpu::Format::kR8G8B8A8Unorm, 16, 16, gpu::kBindShaderResource};
    texture = gpu::CreateTexture(desc);
    std::vector<uint8_t> texels(16 * 16 * 4);
    for (size_t t = 0; t < texels.size(); ++t) texels[t] = static_cast<uint8_t>(random());
    gpu::WritePixels(texture, 0, 0, 16, 16,
                     std::span<const std::byte>(reinterpret_cast<const std::byte*>(texels.data()),
                                                texels.size()));
    view = std::make_shared<const gpu::View>(
        gpu::View::Create(texture, gpu::ViewKind::kShaderResource, desc.format));
  }
  std::vector<std::shared_ptr<const RenderGeom>> geoms;  // none for symbols and sprites
  std::vector<Matrix> placements;
  gpu::Texture texture;
  std::shared_ptr<const gpu::View> view;
};

void QueueSpread(Scene& scene, const SpreadDesign& design) {
  auto& shapes = *dynamic_cast<PlanShapeShader*>(GetShader(95));
  auto& lines = *dynamic_cast<PlanWideLineShader*>(GetShader(96));
  auto& gradients = *dynamic_cast<PlanGradientShader*>(GetShader(97));
  auto& plants = *dynamic_cast<PlantSymbolShader*>(GetShader(115));
  auto& sprites = *dynamic_cast<PlanSpriteUIShader*>(GetShader(117));
  std::mt19937 random(7);
  size_t placement = 0;
  const Float4 colour{0.2f, 0.5f, 0.3f, 1.0f};
  for (size_t i = 0; i < design.geoms.size(); ++i) {
    const int kind = static_cast<int>(i / 8) % 5;
    const float depth = static_cast<float>(random() % 1000);
    const auto& geom = design.geoms[i];
    switch (kind) {
      case 0:
        shapes.AddItem(geom, (i / 16) % 2 ? design.view : nullptr, colour, Matrix(), kPlanDepthTest,
                       depth);
        break;
      case 1:
        lines.AddItem(geom, nullptr, colour, Matrix(), kPlanDepthTest, depth);
        break;
      case 2:
        gradients.AddItem(geom, nullptr, colour, Matrix(), kPlanDepthTest, depth);
        break;
      case 3:
        plants.AddItem(design.placements[placement++], colour, scene.symbol, {},
                       static_cast<float>(i % 200), depth, 0.0f);
        break;
      default:
        sprites.AddItem(design.placements[placement++], colour, nullptr,
                        i % 2 ? kPlanFirst : kPlanLast);
        break;
    }
  }
}

void BM_PlanFrameSpread(benchmark::State& state) {
  Scene& scene = TheScene();
  const SpreadDesign design(static_cast<int>(state.range(0)));
  PlanShader& plan = *GetPlanShader();
  auto& symbols = *dynamic_cast<PlantSymbolShader*>(GetShader(115));
  const uint64_t draws = plan.geomRun.draws;
  const uint64_t runs = symbols.runs;
  for (auto _ : state) {
    ClearPlanTargets(*scene.set);
    BeginShaderFrame();
    QueueSpread(scene, design);
    plan.Draw();
    Finish(scene);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Per frame: draws of shape runs and runs of symbols (each of two or three draws).
  const auto frames = static_cast<double>(state.iterations());
  state.counters["shape draws"] = static_cast<double>(plan.geomRun.draws - draws) / frames;
  state.counters["symbol runs"] = static_cast<double>(symbols.runs - runs) / frames;
}
BENCHMARK(BM_PlanFrameSpread)->ArgNames({"items"})->Arg(10000)->Unit(benchmark::kMillisecond);

// 2,000 items of one kind: which kind's drawing costs most per item (kept small: CI runs it).
void BM_PlanDrawOneKind(benchmark::State& state) {
  Scene& scene = TheScene();
  const int kind = static_cast<int>(state.range(0));
  constexpr int kItems = 2000;
  PlanShader& plan = *GetPlanShader();
  for (auto _ : state) {
    BeginShaderFrame();
    Queue(scene, kItems, kind);
    plan.Draw();
    Finish(scene);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PlanDrawOneKind)->ArgNames({"kind"})->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// 2,000 plant symbols of one symbol, all where the others are, under a merge rule (3: plants with
// the same symbol merge, the settings' default): one mass whose symbols each merge with those
// drawn before them.
void BM_PlanDrawPlantMass(benchmark::State& state) {
  Scene& scene = TheScene();
  Settings settings;
  settings.PlantMassBlend = static_cast<int32_t>(state.range(0));
  constexpr int kItems = 2000;
  PlanShader& plan = *GetPlanShader();
  for (auto _ : state) {
    BeginShaderFrame();
    Queue(scene, kItems, 3);
    plan.Draw();
    Finish(scene);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PlanDrawPlantMass)->ArgNames({"mode"})->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) { return caldrix::bench::MainWithPrivateCache(argc, argv); }
