// CPU time per frame to queue N mesh draws over 100 meshes for the current pass: with
// instancing (unsorted draws merge into one instanced item per mesh) and without (every draw
// sorted, so each gets its own instance record and item). Only the queueing is timed: taking
// items, setting them up, bucketing, building the instance buffers and the end-of-frame flush.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "mesh/mesh.h"
#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

constexpr int kMeshes = 100;

class BenchShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    auto found = keys.find(&mesh);
    shading->batchKey = found == keys.end() ? 0 : found->second;
  }
  std::map<const Mesh*, uint32_t> keys;
};

// One device, shader table and mesh set for the whole run.
struct Scene {
  Scene() {
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    CreateShaders();
    for (int i = 0; i < kMeshes; ++i) {
      const float s = 0.01f * static_cast<float>(i + 1);
      std::vector<MeshVertex> vertices = {{{0, 0, 0}, {0, 0, -1}, 0, 0},
                                          {{0, s, 0}, {0, 0, -1}, 0, 1},
                                          {{s, s, 0}, {0, 0, -1}, 1, 1},
                                          {{s, 0, 0}, {0, 0, -1}, 1, 0}};
      meshes.push_back(Mesh::Create(nullptr, {0, 1, 2, 0, 2, 3}, vertices));
      shading.keys[meshes.back().get()] = static_cast<uint32_t>(i * 2654435761u);
    }
    SetMeshShadingSource(&shading);
  }
  ~Scene() {
    SetMeshShadingSource(nullptr);
    meshes.clear();
    ReleaseShaders();
  }
  RenderDevice device;
  BenchShading shading;
  std::vector<std::unique_ptr<Mesh>> meshes;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Queues `items` draws; returns the number of items queued on the mesh shader.
size_t QueueFrame(Scene& scene, int items, bool instanced) {
  RenderPass& pass = *CurrentPass();
  BeginShaderFrame();
  Matrix world;
  for (int i = 0; i < items; ++i) {
    world.m[3][0] = static_cast<float>(i % 97) * 0.01f;
    world.m[3][1] = static_cast<float>(i / 97) * 0.01f;
    DrawMesh(*scene.meshes[static_cast<size_t>(i % kMeshes)], nullptr, nullptr, nullptr, world,
             instanced ? kUnsortedInstanceable : 100.0f + static_cast<float>(i));
  }
  BuildMeshInstanceBuffers(pass);
  const size_t queued = GetShader(kShaderMesh)->Queue().Count();
  EndShaderFrame();
  scene.device.VertexTemporaries().EndFrame();
  platform::gpu::Flush();
  return queued;
}

void BM_QueueItems(benchmark::State& state) {
  Scene& scene = TheScene();
  const int items = static_cast<int>(state.range(0));
  const bool instanced = state.range(1) != 0;
  const size_t expected =
      instanced ? static_cast<size_t>(std::min(items, kMeshes)) : static_cast<size_t>(items);
  const size_t queued = QueueFrame(scene, items, instanced);
  if (queued != expected) {
    state.SkipWithError("wrong number of queued items");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(QueueFrame(scene, items, instanced));
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["draws"] = static_cast<double>(expected);
}
BENCHMARK(BM_QueueItems)
    ->ArgNames({"items", "instanced"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) { return caldrix::bench::MainWithPrivateCache(argc, argv); }
