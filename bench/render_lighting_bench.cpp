// The lighting, sky and post passes of one 1280 x 720 3D frame on the device: the sun-shadow
// mask (with its blur), ambient occlusion, the deferred sun light (mask, albedo copy and
// lighting), the sky dome and the sun rays; then each post pass (fog, depth of field, bloom,
// tone mapping, vignette, anti-aliasing with its sharpening) and the whole post chain; then
// the passes of saved pictures and camera tours: each picture filter (median and style), a
// dissolve transition (mask and blend) and the unfolding of a 2048-pixel captured cube into a
// 360-degree picture; a plain full-screen copy as the yardstick. Each iteration draws one pass and
// waits until the GPU has finished it, so the time per iteration is the pass's GPU time (its CPU
// submission is a few calls).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "mesh/mesh.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/framerender.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/post/picturefilter.h"
#include "render/shaders/post/posteffects.h"
#include "render/shaders/post/resolve360.h"
#include "render/shaders/post/smaa.h"
#include "render/shaders/post/transmask.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(1280);
const int kHeight = bench::PictureSide(720);

std::unique_ptr<Mesh> Box(Point3 lo, Point3 hi) {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  auto face = [&](Point3 a, Point3 b, Point3 c, Point3 d, Point3 n) {
    const int32_t base = static_cast<int32_t>(vertices.size());
    for (const Point3& p : {a, b, c, d}) vertices.push_back({p, n, 0.0f, 0.0f});
    for (int32_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  };
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  face({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1});
  face({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {0, 0, 1});
  face({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0});
  face({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
  face({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0});
  face({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {0, -1, 0});
  return Mesh::Create(nullptr, indices, vertices);
}

class Grey : public MeshShadingSource {
 public:
  void Describe(const Mesh&, MeshShading* shading) const override {
    shading->colour = {0.6f, 0.6f, 0.6f, 1.0f};
    shading->cull = false;
  }
};

// The meshes cast their own sun shadows: the frame's cascades draw them too.
class Items : public RenderItems {
 public:
  Items() { castsShadows = true; }
  void Queue() override {
    for (const Mesh* mesh : meshes)
      DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  }
  void QueueDepth() override { Queue(); }
  Box3 GetBox() const override {
    Box3 box;
    for (const Mesh* mesh : meshes) {
      box.AddPoint(mesh->Bounds().Min());
      box.AddPoint(mesh->Bounds().Max());
    }
    return box;
  }
  std::vector<const Mesh*> meshes;
};

class DomeGeom : public RenderGeom {
 public:
  DomeGeom() {
    std::vector<GpuMeshVertex> vertices;
    std::vector<uint32_t> indices;
    constexpr int kRings = 32;
    constexpr int kSegments = 64;
    for (int ring = 0; ring <= kRings; ++ring) {
      const float pitch = 3.14159265f * (static_cast<float>(ring) / kRings - 0.5f);
      for (int segment = 0; segment <= kSegments; ++segment) {
        const float yaw = 6.2831853f * static_cast<float>(segment) / kSegments;
        GpuMeshVertex v;
        v.nx = std::cos(pitch) * std::cos(yaw);
        v.ny = std::sin(pitch);
        v.nz = std::cos(pitch) * std::sin(yaw);
        v.x = v.nx * 20000.0f;
        v.y = v.ny * 20000.0f;
        v.z = v.nz * 20000.0f;
        vertices.push_back(v);
      }
    }
    for (int ring = 0; ring < kRings; ++ring)
      for (int segment = 0; segment < kSegments; ++segment) {
        const uint32_t a = static_cast<uint32_t>(ring * (kSegments + 1) + segment);
        const uint32_t b = a + kSegments + 1;
        for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) indices.push_back(i);
      }
    vertexStride = 36;
    vertexCount = static_cast<int>(vertices.size());
    vertexBuffer = MakeImmutable(vertices.data(), vertices.size() * 36, __LINE__);
    indexCount = static_cast<int>(indices.size());
    indexBuffer = MakeImmutable(indices.data(), indices.size() * 4, __LINE__);
  }
};

class Sky : public SkySource {
 public:
  float GetDomeState(const std::string&, float, SkyDomeState* state) override {
    const platform::gpu::View* white = DefaultTextureView(kDefaultWhite);
    state->textures = {white, white, nullptr, nullptr};
    state->colours = {0x00C08050u, 0x00D0A070u};
    return 0.3f;
  }
  const platform::gpu::View* GetMoonTexture(int) override { return nullptr; }
  const RenderGeom* GetDomeGeometry() override {
    if (!dome) dome = std::make_unique<DomeGeom>();  // once the device exists
    return dome.get();
  }
  float GetDomeScale() override { return 1.0f; }
  std::unique_ptr<DomeGeom> dome;
};

// A box on a ground under the 10:00 sun rendered once into the G-buffer; the frame renders
// the sun's cascades and hands them to the shadow mask.
struct Scene : bench::BenchFrame {
  Scene() : BenchFrame(kWidth, kHeight, bench::WithRegistries()) {
    SetMeshShadingSource(&grey);
    ground = Box({-3000, -20, -3000}, {3000, 0, 3000});
    box = Box({-50, 0, -50}, {50, 100, 50});
    items.meshes = {ground.get(), box.get()};
    options.hourOfDay = 10.0f;
    options.sunAngleX = 1.0f;
    options.sunAngleY = -1.5707963f;
    // Every post effect on: fog from 100 inches, a vignette, depth of field about the box.
    options.atmosphere[0] = 100.0f;
    options.atmosphere[1] = 1.0f / 4000.0f;
    options.atmosphere[2] = 0.5f;
    options.atmosphere[7] = 0.3f;
    options.atmosphere[8] = 0.5f;
    options.atmosphere[12] = 900.0f;
    options.atmosphere[13] = 200.0f;
    options.atmosphere[14] = 1.0f;
    RenderPassParams params = Perspective(10.0f, 48000.0f);
    bench::LookAt(params, {0, 300, -900}, {0, 150, 0}, {0, 1, 0});
    params.options = &options;
    GetSkyInputs().sky = &sky;
    Use(params);
    device.RenderFrame(&items, 0xFF000000u, nullptr);
    device.WaitForGpu();
  }
  ~Scene() {
    GetSkyInputs() = SkyInputs();
    SetMeshShadingSource(nullptr);
    ground.reset();
    box.reset();
  }
  Grey grey;
  Sky sky;
  std::unique_ptr<Mesh> ground;
  std::unique_ptr<Mesh> box;
  Items items;
  RenderPassOptions options;
};

std::unique_ptr<Scene>& SceneHolder() {
  static std::unique_ptr<Scene> scene;
  return scene;
}

Scene& TheScene() {
  if (!SceneHolder()) SceneHolder() = std::make_unique<Scene>();
  return *SceneHolder();
}

// Draws `draw` and waits for the GPU, once per iteration.
template <class Draw>
void TimePass(benchmark::State& state, Draw draw) {
  Scene& scene = TheScene();
  RenderPass::Apply(&scene.pass);
  draw();
  scene.device.WaitForGpu();
  for (auto _ : state) {
    draw();
    scene.device.WaitForGpu();
  }
  state.counters["pixels"] = kWidth * kHeight;
}

void BM_SunShadowMask(benchmark::State& state) {
  TimePass(state, [] { GetSunShadowShader()->DrawMask(); });
}
BENCHMARK(BM_SunShadowMask)->Unit(benchmark::kMillisecond);

void BM_SunLight(benchmark::State& state) {
  TimePass(state, [] { GetShader(kShaderSunLight)->Draw(); });
}
BENCHMARK(BM_SunLight)->Unit(benchmark::kMillisecond);

void BM_Skydome(benchmark::State& state) {
  TimePass(state, [] { GetShader(kShaderSkydome)->Draw(); });
}
BENCHMARK(BM_Skydome)->Unit(benchmark::kMillisecond);

void BM_SunRays(benchmark::State& state) {
  TimePass(state, [] { GetShader(kShaderSunray)->Draw(); });
}
BENCHMARK(BM_SunRays)->Unit(benchmark::kMillisecond);

// The sun rays with the sun in view, low ahead of the camera: the march, its blur and the add
// all run (with the sun behind the camera the frame skips them).
void BM_SunRaysFacingTheSun(benchmark::State& state) {
  Scene& scene = TheScene();
  RenderPassOptions options = scene.options;
  options.hourOfDay = 8.0f;
  options.sunAngleX = 0.3f;
  RenderPass facing;
  RenderPassParams params = scene.Perspective(10.0f, 48000.0f);
  params.options = &options;
  facing.Setup(params);
  const float* d = facing.constants.sunDirection;
  bench::LookAt(params, {0, 150, 0}, {d[0] * 1000.0f, 150.0f + d[1] * 1000.0f, d[2] * 1000.0f},
                {0, 1, 0});
  facing.Setup(params);
  RenderPass::Apply(&facing);
  auto* rays = static_cast<SunrayShader*>(GetShader(kShaderSunray));
  rays->Draw();
  scene.device.WaitForGpu();
  if (!rays->drewRays) {
    RenderPass::Apply(&scene.pass);
    state.SkipWithError("the rays were not drawn");
    return;
  }
  for (auto _ : state) {
    rays->Draw();
    scene.device.WaitForGpu();
  }
  RenderPass::Apply(&scene.pass);
  state.counters["pixels"] = kWidth * kHeight;
}
BENCHMARK(BM_SunRaysFacingTheSun)->Unit(benchmark::kMillisecond);

// The yardstick of the passes above: one plain copy of the frame's colour at its size.
void BM_FullScreenCopy(benchmark::State& state) {
  TimePass(state, [] {
    RenderTargetSet& set = *TheScene().targets;
    GetCopyShader()->Copy(set.Glow(1).renderTargetView, set.sceneColour.shaderResourceView, kWidth,
                          kHeight);
  });
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMillisecond);

// One 15-tap blur (down, then across) of a colour of the frame's size, and of half its size:
// the step that depth of field repeats and that smooths the sun rays.
void BM_Blur15(benchmark::State& state) {
  const int divisor = static_cast<int>(state.range(0));
  TimePass(state, [divisor] {
    RenderTargetSet& set = *TheScene().targets;
    RenderTarget& a = divisor == 1 ? set.Glow(0) : set.HalfOutput(0);
    RenderTarget& b = divisor == 1 ? set.Glow(1) : set.HalfOutput(1);
    GetBlurShader(15)->Blur(a.renderTargetView, a.shaderResourceView, a.shaderResourceView,
                            b.renderTargetView, b.shaderResourceView, kWidth / divisor,
                            kHeight / divisor, 1);
  });
}
BENCHMARK(BM_Blur15)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Ambient occlusion runs only on devices of the newest class; llvmpipe reports a software one.
void BM_AmbientOcclusion(benchmark::State& state) {
  RenderDevice& device = TheScene().device;
  const int type = device.deviceType;
  device.deviceType = kDeviceDx11Class;
  TimePass(state, [] { GetShader(kShaderSSAO)->Draw(); });
  device.deviceType = type;
}
BENCHMARK(BM_AmbientOcclusion)->Unit(benchmark::kMillisecond);

// The post passes in the frame's order, each alone.
constexpr int kPostPasses[] = {kShaderFog, kShaderDof, 60, 61, kShaderVignette, kShaderSmaa};

void BM_PostPass(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  state.SetLabel(GetShaderTableEntryInfo(index).className);
  TimePass(state, [index] { GetShader(index)->Draw(); });
}
BENCHMARK(BM_PostPass)
    ->Arg(kShaderFog)
    ->Arg(kShaderDof)
    ->Arg(60)
    ->Arg(61)
    ->Arg(kShaderVignette)
    ->Arg(kShaderSmaa)
    ->Unit(benchmark::kMillisecond);

void BM_PostChain(benchmark::State& state) {
  TimePass(state, [] {
    for (int index : kPostPasses) GetShader(index)->Draw();
  });
}
BENCHMARK(BM_PostChain)->Unit(benchmark::kMillisecond);

// A colour texture of the frame's size with both views.
struct Picture : bench::BenchTexture {
  Picture() : BenchTexture(platform::gpu::Format::kR8G8B8A8UnormSrgb, kWidth, kHeight, true) {}
};

// The picture filters of saved pictures, in place on a picture of the frame's size.
void BM_PictureFilter(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  TheScene();
  Picture picture, intermediate;
  TimePass(state, [&] {
    ApplyImageFilterPass(type, picture.target, intermediate.target, intermediate.view,
                         picture.view);
  });
}
BENCHMARK(BM_PictureFilter)
    ->Arg(kPictureFilterPencil)
    ->Arg(kPictureFilterPainting)
    ->Arg(kPictureFilterWatercolour)
    ->Unit(benchmark::kMillisecond);

// A dissolve half-way: its mask from a noise texture, then the new picture blended through it.
void BM_TransitionDissolve(benchmark::State& state) {
  TheScene();
  Picture target, next, mask;
  constexpr int kNoiseTexture = 9;  // the default table's "noise.dds"
  const TransMaskRecord masks[] = {{Matrix(), DefaultTextureView(kNoiseTexture)}};
  TimePass(state, [&] {
    GetTransMaskShader()->DrawMasks(*GetTransMaskDissolveShader(), mask.target, masks, 0.5f);
    GetBlendMaskShader()->Blend(target.target, next.view, mask.view);
  });
}
BENCHMARK(BM_TransitionDissolve)->Unit(benchmark::kMillisecond);

// A captured cube of 2048-pixel faces (512 in the smoke run) unfolded into a picture of the frame's
// size.
void BM_Resolve360(benchmark::State& state) {
  TheScene();
  platform::gpu::TextureDesc desc;
  desc.format = platform::gpu::Format::kR8G8B8A8UnormSrgb;
  desc.width = desc.height = static_cast<uint32_t>(bench::PictureSide(2048));
  desc.bindings = platform::gpu::kBindShaderResource | platform::gpu::kBindRenderTarget;
  desc.arraySize = 6;
  desc.cube = true;
  desc.zeroFill = true;
  const platform::gpu::Texture cube = platform::gpu::CreateTexture(desc);
  const platform::gpu::View cubeView =
      platform::gpu::View::Create(cube, platform::gpu::ViewKind::kShaderResource, desc.format);
  Picture picture;
  TimePass(state,
           [&] { GetResolve360Shader()->Resolve(picture.target, kWidth, kHeight, cubeView); });
}
BENCHMARK(BM_Resolve360)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(
      argc, argv, [] { caldrix::SceneHolder().reset(); }, true);
}
