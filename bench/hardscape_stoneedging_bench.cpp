// Rebuilding a stone edging as the update pass does after a change: a winding curve with
// corners laid with 200 (or 20) scalloped stones that follow the ground, the stones at the
// corners and ends cut, with the stone count printed beside the time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "benchmain.h"
#include "foundation/math/point2.h"
#include "hardscape/stoneedging.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "persist/objectref.h"

namespace caldrix {
namespace {

// A scalloped unit 16 long (x), 2.5 deep (z), its top arched from 6 to 8: the starter
// library's edging stone, made here so the benchmark reads no files.
std::unique_ptr<Model> MakeScallopedStone() {
  auto model = std::make_unique<Model>("data\\stoneedging\\Scalloped2.cxm");
  std::vector<Point2> profile = {{0, 0}, {16, 0}};
  for (int i = 0; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10.0f;
    profile.push_back({16.0f * (1 - t), 6.0f + 2.0f * std::sin(3.14159265f * t)});
  }
  MeshBuilder builder(true);
  const size_t n = profile.size();
  auto vertex = [](const Point2& p, float z, const Point3& normal) {
    return MeshVertex{{p.x, p.y, z}, normal, p.x / 12, p.y / 12};
  };
  for (size_t i = 1; i + 1 < n; ++i) {
    builder.AddTriangle(vertex(profile[0], 2.5f, {0, 0, 1}), vertex(profile[i], 2.5f, {0, 0, 1}),
                        vertex(profile[i + 1], 2.5f, {0, 0, 1}));
    builder.AddTriangle(vertex(profile[0], 0, {0, 0, -1}), vertex(profile[i + 1], 0, {0, 0, -1}),
                        vertex(profile[i], 0, {0, 0, -1}));
  }
  for (size_t i = 0; i < n; ++i) {
    const Point2 a = profile[i], b = profile[(i + 1) % n];
    Point3 normal{b.y - a.y, a.x - b.x, 0};
    normal.Normalize();
    builder.AddQuad(vertex(a, 0, normal), vertex(b, 0, normal), vertex(b, 2.5f, normal),
                    vertex(a, 2.5f, normal));
  }
  MeshList meshes;
  builder.EmitMesh(meshes, std::make_shared<Material>(), true);
  auto root = std::make_unique<ModelPart>("", model.get());
  for (auto& mesh : meshes) root->AddMesh(std::move(mesh));
  model->SetRootPart(std::move(root));
  return model;
}

struct StoneLibrary {
  StoneLibrary() : source(MakeScallopedStone()) {
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view) -> Model* {
      StoneLibrary& library = Get();
      library.instances.push_back(std::make_unique<Model>(library.source->name() + "|i"));
      library.instances.back()->CopyFrom(*library.source);
      return library.instances.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  static StoneLibrary& Get() {
    static StoneLibrary library;
    return library;
  }
  std::unique_ptr<Model> source;
  std::vector<std::unique_ptr<Model>> instances;
};

// A zigzag of `runs` straight runs, each `stones` stones long, turning 60 degrees at each
// corner so every run ends in a cut stone.
std::vector<Point3> Zigzag(int runs, int stones) {
  const float runLength = static_cast<float>(stones) * 16.05f - 4.0f;
  std::vector<Point3> points = {{0, 0, 0}};
  for (int i = 0; i < runs; ++i) {
    const float a = (i % 2 == 0 ? 0.5f : -0.5f);
    const Point3& last = points.back();
    points.push_back({last.x + runLength * std::cos(a), 0, last.z + runLength * std::sin(a)});
  }
  return points;
}

void BM_RebuildStoneEdging(benchmark::State& state) {
  StoneLibrary::Get();
  const int stones = static_cast<int>(state.range(0));
  const int runs = 10;
  const std::vector<Point3> points = Zigzag(runs, stones / runs);
  StoneEdging edging(ObjectRef{});
  edging.InitFromToolPoints(points, std::vector<int32_t>(points.size(), 0), false, {});
  edging.placement = StoneEdging::kFollow;
  for (auto _ : state) {
    edging.MarkDirty(Object::kDirtyFull);
    edging.Update();
    benchmark::DoNotOptimize(edging.model().Root());
  }
  if (edging.stoneCount != stones) state.SkipWithError("the edging laid another stone count");
  state.counters["stones"] = edging.stoneCount;
}

BENCHMARK(BM_RebuildStoneEdging)
    ->ArgNames({"stones"})
    ->Arg(200)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
