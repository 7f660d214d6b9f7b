// Rebuilding a panel fence 1000 feet long with five gates: the gate openings put into the
// outline, the outline cut into bays no longer than the 72-inch panel, each panel copied from a
// board-on-rail panel model (two posts, two rails and sixteen boards, boxes as the library's
// panels are) and stepped down sloping ground with its shared posts lengthened, the last panel
// of each run cut, everything merged into one mesh per material, and the selection quads.
// Prints the panels, draw items and triangles the build gives; the goal is under 50 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"
#include "walls/panelfencebuild.h"

namespace caldrix {
namespace {

void AddBoxPart(Model& model, const char* name, const std::vector<Box3>& boxes, float shade) {
  MeshBuilder builder(true);
  for (const Box3& box : boxes)
    builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  auto material = std::make_shared<Material>(
      Material::FromColor({shade, shade, shade, 1.0f}, nullptr, 0, -1, false));
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  auto part = std::make_unique<ModelPart>(name, &model);
  part->AppendMeshes(std::move(meshes));
  model.Root()->AddChild(std::move(part));
}

Box3 Corners(const Point3& low, const Point3& high) {
  Box3 box;
  box.AddPoint(low);
  box.AddPoint(high);
  return box;
}

struct PanelInput {
  std::vector<Point3> outline;
  std::vector<FenceGateSpan> gates;
  Model panel{"panel"};
};

// Eleven runs of 1090.9 inches zig-zagging over gently sloping ground, a 36-inch gate in the
// middle of five of them.
PanelInput& Input() {
  static PanelInput* input = [] {
    auto* in = new PanelInput;
    in->panel.SetRootPart(std::make_unique<ModelPart>("", &in->panel));
    AddBoxPart(in->panel, "post_a", {Corners({-1.75f, 0, -1.75f}, {1.75f, 74, 1.75f})}, 0.8f);
    AddBoxPart(in->panel, "post_b", {Corners({70.25f, 0, -1.75f}, {73.75f, 74, 1.75f})}, 0.8f);
    std::vector<Box3> infill = {Corners({1.75f, 8, -1.5f}, {70.25f, 11.5f, 0}),
                                Corners({1.75f, 60, -1.5f}, {70.25f, 63.5f, 0})};
    for (int i = 0; i < 16; ++i) {
      const float x0 = 2.0f + 4.25f * static_cast<float>(i);
      infill.push_back(Corners({x0, 1, 0}, {x0 + 4, 72, 0.75f}));
    }
    AddBoxPart(in->panel, "boards", infill, 0.6f);
    in->panel.MakeUnique(false);
    const int runs = 11;
    const float run = 12000.0f / runs;
    for (int i = 0; i <= runs; ++i)
      in->outline.push_back({static_cast<float>(i) * run * 0.96f, 0.0f, (i % 2) * run * 0.28f});
    for (int i = 0; i < 10; i += 2) in->gates.push_back({i, 0.5f, 36.0f});
    return in;
  }();
  return *input;
}

struct Built {
  size_t panels = 0;
  size_t drawItems = 0;
  size_t triangles = 0;
  float length = 0.0f;
};

Built Rebuild(PanelInput& in) {
  PanelFenceBuildContext context;
  context.ground = [](float x, float z) { return x * 0.01f + z * 0.005f; };
  context.stepped = true;
  static Model fence("panelfence");
  static Model selection("selpanelfence");
  Built built;
  built.length = BuildPanelFence(context, fence, in.panel, in.outline, 72.0f, 74.0f, 3.5f, in.gates,
                                 selection);
  std::vector<Mesh*> meshes;
  fence.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  built.drawItems = meshes.size();
  for (const Mesh* mesh : meshes) built.triangles += mesh->Geometry().indices.size() / 3;
  std::vector<Mesh*> quads;
  selection.Root()->CollectMeshes(quads, true, PartFilter::kAll);
  if (!quads.empty()) built.panels = quads.front()->Geometry().indices.size() / 6;
  return built;
}

void PanelFenceRebuildCaldrix(benchmark::State& state) {
  PanelInput& in = Input();
  Built built;
  for (auto _ : state) {
    built = Rebuild(in);
    benchmark::DoNotOptimize(built.triangles);
  }
  state.counters["panels"] = static_cast<double>(built.panels);
  state.counters["draw_items"] = static_cast<double>(built.drawItems);
  state.counters["triangles"] = static_cast<double>(built.triangles);
}
BENCHMARK(PanelFenceRebuildCaldrix)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const caldrix::Built built = caldrix::Rebuild(caldrix::Input());
  std::printf(
      "1000-ft panel fence with five gates: %zu panels, %zu draw item(s), %zu triangles, %.1f ft "
      "of panels\n",
      built.panels, built.drawItems, built.triangles, built.length / 12.0);
  return caldrix::bench::Main(argc, argv);
}
