// The tree generator on the starter library's largest tree (the mature oak): growing it and
// building each level of detail alone (milliseconds, with its triangles as a counter), and a
// request that reads the tree cache file against one that grows the tree and writes the file,
// and the two halves of a tree grown ahead on a worker.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "benchmain.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/resourceregistries.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/texture.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/treegenerator.h"
#include "trees/treemeshbucket.h"

namespace caldrix {
namespace {

struct Library {
  Library() {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    // The cache files go to a scratch user-data folder, never the real one.
    scratch = std::filesystem::temp_directory_path() / "caldrix-trees-bench";
    std::filesystem::create_directories(scratch);
    SetDefaultFolder(kFolderUserData, PortableFromNative(scratch));
    SetSuperFileMgr(&files);
    SetResourceRegistries(&registries);
    RegisterMaterials();
    SetLeafFormLibrary(&forms);
    seed = std::make_unique<HDTreeSeed>("data\\hdplant\\form\\oak.hdt");
    seed->LoadFile();
    seed->GetBlendedStyle(style, 2, 2, 0.0f);
  }
  std::filesystem::path scratch;
  SuperFileMgr files;
  ResourceRegistries registries;
  LeafFormLibrary forms;
  std::unique_ptr<HDTreeSeed> seed;
  HDTreeStyle style;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// Growing the skeleton and building the meshes of one level of detail (0, 1 or 2).
void BM_GenerateLevel(benchmark::State& state) {
  Library& library = TheLibrary();
  const int level = static_cast<int>(state.range(0));
  int triangles = 0;
  for (auto _ : state) {
    TreeGenerator generator(library.seed.get(), library.style, 1, &library.forms);
    generator.GrowTree();
    for (const auto& bucket : generator.buckets()) {
      bucket->ReorderVertices();
      if (auto mesh = bucket->BuildMesh(library.style, level)) {
        triangles += mesh->IndexCount() / 3;
        benchmark::DoNotOptimize(mesh.get());
      }
    }
  }
  state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A request through the cache: a miss grows the tree and writes its file, a hit reads it.
void BM_CacheRequest(benchmark::State& state) {
  Library& library = TheLibrary();
  const bool hit = state.range(0) != 0;
  TreeGenerator probe(library.seed.get(), library.style, 2, &library.forms);
  const std::string file = probe.CacheFileName(240);
  if (hit) {
    Model warm("warm");
    probe.GetModel(warm, 240, true, true);
  }
  int triangles = 0;
  for (auto _ : state) {
    if (!hit) {
      state.PauseTiming();
      if (auto native = NativeFromPortable(file)) std::filesystem::remove(*native);
      state.ResumeTiming();
    }
    TreeGenerator generator(library.seed.get(), library.style, 2, &library.forms);
    Model model("tree");
    generator.GetModel(model, 240, true, true);
    triangles += model.Root()->CountTriangles();
  }
  state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
  state.SetLabel(hit ? "hit" : "miss");
}
BENCHMARK(BM_CacheRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A tree grown ahead in two halves: the worker's (growing the meshes; arg 0) and the interface
// thread's when it takes the tree (meshes, materials and the cache file; arg 1). A miss of
// BM_CacheRequest costs the interface thread both; grown ahead it costs the second alone.
void BM_GrownAheadHalves(benchmark::State& state) {
  Library& library = TheLibrary();
  const bool take = state.range(0) != 0;
  int triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TreeGenerator generator(library.seed.get(), library.style, 3, &library.forms);
    generator.DescribeLeafTextures();
    const std::string file = generator.CacheFileName(240);
    if (auto native = NativeFromPortable(file)) std::filesystem::remove(*native);
    if (take) generator.GrowMeshes();
    state.ResumeTiming();
    if (!take) {
      generator.GrowMeshes();
      continue;
    }
    Model model("tree");
    generator.FinishGrownModel(model, file);
    triangles += model.Root()->CountTriangles();
  }
  if (take)
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
  state.SetLabel(take ? "interface thread" : "worker");
}
BENCHMARK(BM_GrownAheadHalves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
