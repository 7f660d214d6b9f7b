// Rebuilding a fence 1000 feet long with ten gates: the gates put into the outline, the
// outline cut into bays, posts, rails and boards laid from box-shaped parts (the library's
// post, rail and square board are boxes too) into one welded mesh, a cap part on every post,
// and the selection model. Prints the meshes and triangles the build gives; the goal is under
// 50 ms for the whole rebuild.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

#include "benchmain.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "walls/fencebays.h"

namespace caldrix {
namespace {

std::vector<const Mesh*> Pointers(const MeshList& meshes) {
  std::vector<const Mesh*> out;
  for (const auto& mesh : meshes) out.push_back(mesh.get());
  return out;
}

MeshList BoxPart(float x0, float y0, float z0, float x1, float y1, float z1) {
  MeshBuilder builder(false);
  Box3 box;
  box.AddPoint({x0, y0, z0});
  box.AddPoint({x1, y1, z1});
  builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  MeshList meshes;
  builder.EmitMesh(meshes, MaterialRef{}, true);
  return meshes;
}

struct FenceInput {
  std::vector<Point3> outline;
  std::vector<FenceGateSpan> gates;
  MeshList post = BoxPart(-1.75f, 0, -1.75f, 1.75f, 72, 1.75f);
  MeshList rail = BoxPart(0, -1.75f, -0.75f, 72, 1.75f, 0.75f);
  MeshList board = BoxPart(-3, 0, -0.375f, 3, 72, 0.375f);
  MeshList cap = BoxPart(-2, 0, -2, 2, 1.5f, 2);
};

// Eleven runs of 1090.9 inches zig-zagging over gently sloping ground, a 36-inch gate in the
// middle of ten of them.
FenceInput& Input() {
  static FenceInput* input = [] {
    auto* in = new FenceInput;
    const int runs = 11;
    const float run = 12000.0f / runs;
    for (int i = 0; i <= runs; ++i)
      in->outline.push_back({static_cast<float>(i) * run * 0.96f, 0.0f, (i % 2) * run * 0.28f});
    for (int i = 0; i < 10; ++i) in->gates.push_back({i, 0.5f, 36.0f});
    return in;
  }();
  return *input;
}

struct Built {
  size_t meshes = 0;
  size_t triangles = 0;
  float length = 0.0f;
};

Built Rebuild(const FenceInput& in) {
  FenceBuildContext context;
  context.ground = [](float x, float z) { return x * 0.01f + z * 0.005f; };
  static Model fence("fence");
  static Model selection("selfence");
  const FenceParts parts{Pointers(in.post), Pointers(in.rail), Pointers(in.board),
                         Pointers(in.cap),  nullptr,           nullptr};
  Built built;
  built.length =
      BuildFenceMesh(context, fence, parts, in.outline, FenceLayout{}, 96.0f, in.gates, selection);
  built.meshes = static_cast<size_t>(fence.Root()->CountMeshes());
  std::vector<Mesh*> meshes;
  fence.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) built.triangles += mesh->Geometry().indices.size() / 3;
  return built;
}

void FenceRebuildCaldrix(benchmark::State& state) {
  const FenceInput& in = Input();
  Built built;
  for (auto _ : state) {
    built = Rebuild(in);
    benchmark::DoNotOptimize(built.triangles);
  }
  state.counters["meshes"] = static_cast<double>(built.meshes);
  state.counters["triangles"] = static_cast<double>(built.triangles);
  state.counters["length_ft"] = built.length / 12.0;
}
BENCHMARK(FenceRebuildCaldrix)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const caldrix::Built built = caldrix::Rebuild(caldrix::Input());
  std::printf("1000-ft fence with ten gates: %zu mesh(es), %zu triangles, %.1f ft of fence\n",
              built.meshes, built.triangles, built.length / 12.0);
  return caldrix::bench::Main(argc, argv);
}
