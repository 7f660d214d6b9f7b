// The model resource's two jobs that grow with content: loading a 100,000-triangle model file
// (bytes read and parsed, meshes built) beside only reading the same file's bytes, both in
// bytes per second; and making 1,000 instances of one library model with their draw items
// (every mesh with its part's world matrix, as each instance queues them per frame).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "objects/resourceregistries.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

struct Library {
  Library() {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetResourceRegistries(&registries);
    RegisterMaterials();
  }
  SuperFileMgr files;
  ResourceRegistries registries;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// A rolling ground of `cells` × `cells` quads split in four parts of two materials.
void BuildGrid(Model& model, int cells) {
  auto root = std::make_unique<ModelPart>("", &model);
  const MaterialRef materials[2] = {std::make_shared<Material>(), std::make_shared<Material>()};
  const int strips = 4;
  for (int s = 0; s < strips; ++s) {
    std::vector<MeshVertex> vertices;
    std::vector<int32_t> indices;
    const int rows = cells / strips;
    for (int z = 0; z <= rows; ++z) {
      for (int x = 0; x <= cells; ++x) {
        const float fz = static_cast<float>(z + s * rows), fx = static_cast<float>(x);
        vertices.push_back({{fx * 12, std::sin(fx * 0.1f) * std::cos(fz * 0.1f) * 20, fz * 12},
                            {0, 1, 0},
                            fx / 8,
                            fz / 8});
      }
    }
    for (int z = 0; z < rows; ++z) {
      for (int x = 0; x < cells; ++x) {
        const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    }
    auto& part = root->AddChild(std::make_unique<ModelPart>("strip", &model));
    part.AddMesh(Mesh::Create(materials[s % 2], indices, vertices));
  }
  model.SetRootPart(std::move(root));
}

// The model file in the temporary folder, removed when the run ends.
struct TempFile {
  std::filesystem::path path;
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::filesystem::path& BigModelFile() {
  static const TempFile file{[] {
    TheLibrary();
    Model model("big");
    BuildGrid(model, 224);  // 224 × 224 × 2 = 100,352 triangles
    DynMemStream bytes;
    model.WriteStream(bytes, nullptr);
    const auto path = std::filesystem::temp_directory_path() / "caldrix_bench_big.cxm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.bytes().data()),
               static_cast<std::streamsize>(bytes.bytes().size()));
    return path;
  }()};
  return file.path;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_LoadModel100kTriangles(benchmark::State& state) {
  const auto& path = BigModelFile();
  int64_t bytes = 0;
  for (auto _ : state) {
    const std::string data = ReadAll(path);
    MemStream stream;
    stream.Attach(static_cast<const void*>(data.data()), data.size(), TextMode::kAnsi);
    Model model("big.cxm");
    if (!model.ReadStream(stream, nullptr) || model.Root()->CountTriangles() != 100352) {
      state.SkipWithError("the model did not read back whole");
      return;
    }
    bytes += static_cast<int64_t>(data.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LoadModel100kTriangles)->Unit(benchmark::kMillisecond);

void BM_ReadModelFileBytes(benchmark::State& state) {
  const auto& path = BigModelFile();
  int64_t bytes = 0;
  for (auto _ : state) {
    const std::string data = ReadAll(path);
    benchmark::DoNotOptimize(data.data());
    bytes += static_cast<int64_t>(data.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadModelFileBytes)->Unit(benchmark::kMillisecond);

// 1,000 instances of a starter model: each a clone of the source's tree sharing its geometry,
// its transforms refreshed and its draw items collected.
void BM_InstanceDrawItems1000(benchmark::State& state) {
  TheLibrary();
  const std::string bench =
      ReadAll(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/accessory/garden/bench_wood.cxm");
  MemStream stream;
  stream.Attach(static_cast<const void*>(bench.data()), bench.size(), TextMode::kAnsi);
  Model source("data\\accessory\\garden\\bench_wood.cxm");
  if (!source.ReadStream(stream, nullptr)) {
    state.SkipWithError("the starter bench did not read");
    return;
  }
  size_t items = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<Model>> instances;
    std::vector<MeshInstance> drawItems;
    for (int i = 0; i < 1000; ++i) {
      auto instance = std::make_unique<Model>("bench|" + std::to_string(i));
      instance->CopyFrom(source);
      Matrix placed;
      placed.TranslateXYZ(static_cast<float>(i % 40) * 80, 0, static_cast<float>(i / 40) * 80);
      instance->Root()->SetLocalTransform(placed);
      instance->RefreshTransforms();
      instance->Root()->CollectMeshInstances(drawItems, PartFilter::kVisible);
      instances.push_back(std::move(instance));
    }
    items = drawItems.size();
    benchmark::DoNotOptimize(drawItems.data());
  }
  state.counters["draw_items"] = static_cast<double>(items);
}
BENCHMARK(BM_InstanceDrawItems1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
