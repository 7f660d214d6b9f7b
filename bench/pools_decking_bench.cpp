// A 40 x 30 ft pool decking around three pools in an open design, cut round them by AutoTrim:
// "DeckingRebuild" builds the whole slab (top, sides, bottom, coping and tile band, trimmed),
// "DeckingTrim" only the trimmed top surface and its area, beside Clipper's difference of the
// same decking outline and pool rims (when it is linked in). The two areas are checked against
// each other once before the trims are timed. "WaterSheets" builds the sheet of water over a
// 100 ft stepped vanishing edge from the recorded spill rim (its columns and vertices are
// printed; without ground in the design its water meets nothing and keeps its full length).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "mesh/copingbuilder.h"
#include "mesh/copingoutlines.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/bsp2d.h"
#include "pools/pool.h"
#include "pools/pooldecking.h"
#include "pools/poolshellbuilder.h"
#include "pools/registertypes.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/watersheet.h"

#ifdef CALDRIX_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace caldrix {
namespace {

class DeckingBenchHost : public SceneHost {
 public:
  uint32_t FrameNumber() override { return frame; }
  uint32_t frame = 1;
};

std::vector<Point3> Rectangle(float x, float z, float width, float depth) {
  return {{x, 0, z}, {x + width, 0, z}, {x + width, 0, z + depth}, {x, 0, z + depth}};
}

// The design: the decking, three pools standing on it, built by the scene's pass.
struct DeckingDesign {
  DeckingDesign() : scene(ObjectRef{}, &host) {
    RegisterObjectTypes(registry);
    RegisterPools(registry);
    BuildPropTemplates(registry);
    SetObjectTable(&table);
    SetSceneServices(&scene);
    const std::vector<Point3> outline = Rectangle(0, 0, 480, 360);
    decking = dynamic_cast<PoolDecking*>(table.CreateObject(PoolDecking::TypeId));
    PoolDecking::BuildPropTemplate();
    decking->InitFromTool(outline, std::vector<int32_t>(outline.size(), 0),
                          GetPropTemplate(PoolDecking::TypeId));
    scene.AddObject(decking);
    for (const std::vector<Point3>& pool :
         {Rectangle(48, 48, 192, 120), Rectangle(288, 48, 120, 120), Rectangle(96, 228, 288, 84)}) {
      auto* made = dynamic_cast<Pool*>(table.CreateObject(Pool::TypeId));
      made->InitFromPoints(pool, std::vector<int32_t>(pool.size(), 0), {});
      scene.AddObject(made);
      pools.push_back(made);
    }
    for (int i = 0; i < 3; ++i) {
      scene.Tick();
      ++host.frame;
    }
  }

  // The trim regions and rim loops of the pools the decking is cut by.
  std::vector<const Bsp2D*> Regions() const {
    std::vector<const Bsp2D*> regions;
    for (const Pool* pool : pools)
      if (pool->copingRegion) regions.push_back(pool->copingRegion.get());
    return regions;
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  DeckingBenchHost host;
  Scene scene;
  PoolDecking* decking = nullptr;
  std::vector<Pool*> pools;
};

DeckingDesign& Design() {
  static DeckingDesign* design = new DeckingDesign;
  return *design;
}

void DeckingRebuild(benchmark::State& state) {
  DeckingDesign& design = Design();
  if (design.decking->trimPools.size() != 3) {
    state.SkipWithError("the decking is not cut by its three pools");
    return;
  }
  for (auto _ : state) {
    design.decking->BuildMeshes(false);
    benchmark::DoNotOptimize(design.decking->model().Root());
  }
  state.counters["meshes"] = design.decking->model().Root()->CountMeshes();
}
BENCHMARK(DeckingRebuild)->Name("DeckingRebuild/Caldrix/3")->Unit(benchmark::kMillisecond);

float TrimmedArea(DeckingDesign& design, const std::vector<const Bsp2D*>& regions) {
  const CopingOutlines outlines =
      PrepareCopingOutlines(design.decking->outline, design.decking->GetTopHeight(),
                            PoolDecking::kCopingSlot, PoolDecking::kCornerSlot);
  return BuildDeckingEdgeMeshes(design.decking->GetTopHeight(), outlines.points, &regions, {},
                                nullptr, nullptr, nullptr)
      .area;
}

void TrimCaldrix(benchmark::State& state) {
  DeckingDesign& design = Design();
  const std::vector<const Bsp2D*> regions = design.Regions();
  if (regions.size() != 3) {
    state.SkipWithError("the pools have no trim regions");
    return;
  }
  float area = 0.0f;
  for (auto _ : state) {
    area = TrimmedArea(design, regions);
    benchmark::DoNotOptimize(area);
  }
  state.counters["area"] = area;
}
BENCHMARK(TrimCaldrix)->Name("DeckingTrim/Caldrix/3")->Unit(benchmark::kMicrosecond);

void WaterSheets(benchmark::State& state) {
  DeckingDesign& design = Design();
  const std::vector<Point3> outline = Rectangle(0, 600, 1200, 240);
  auto* pool = dynamic_cast<Pool*>(design.table.CreateObject(Pool::TypeId));
  pool->InitFromPoints(outline, std::vector<int32_t>(outline.size(), 0), {});
  pool->outline.curves[0]->points[0].data[Pool::kEdgeKindSlot] = 2;
  pool->Update();
  PoolShellSettings settings;
  settings.negEdgeWater = 2;
  settings.wallWidth = pool->wallWidth;
  settings.depthShape = &pool->depthShape;
  PoolShellBuilder shell(*pool, settings);
  MeshList meshes;
  std::vector<std::vector<Point3>> inner;
  std::vector<std::vector<Point3>> outer;
  shell.LoftOutline(pool->outline, meshes, inner, outer);
  WaterList sheets;
  SplashPointList splashes;
  shell.BuildWaterSheets(sheets, splashes);
  const auto* sheet = sheets.Size() == 1 ? dynamic_cast<const WaterSheet*>(sheets.At(0)) : nullptr;
  if (!sheet || shell.spillRims().size() != 1) {
    state.SkipWithError("the vanishing edge made no sheet");
    return;
  }
  const int32_t vertices = sheet->vertexCount();
  for (auto _ : state) {
    sheets.Clear();
    shell.BuildWaterSheets(sheets, splashes);
    benchmark::DoNotOptimize(sheets.At(0));
  }
  // The sheet's rows: the spill path's points, those closer than 0.1 to the one before merged.
  const std::vector<Point3>& path = shell.spillRims().front().profile;
  double rows = 1.0;
  for (size_t k = 1; k < path.size(); ++k)
    if (std::sqrt(Dot(path[k] - path[k - 1], path[k] - path[k - 1])) >= 0.1f) rows += 1.0;
  state.counters["vertices"] = vertices;
  state.counters["columns"] = std::round(vertices / rows);
}
BENCHMARK(WaterSheets)->Name("WaterSheets/Caldrix/100ft")->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CLIPPER
constexpr double kClipperScale = 10000.0;

ClipperLib::Path ToClipperPath(const std::vector<Point3>& points) {
  ClipperLib::Path path;
  for (const Point3& p : points) {
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                    static_cast<ClipperLib::cInt>(std::llround(p.z * kClipperScale))});
  }
  return path;
}

void TrimClipper(benchmark::State& state) {
  DeckingDesign& design = Design();
  const ClipperLib::Path slab = ToClipperPath(design.decking->outline.outline.points);
  ClipperLib::Paths rims;
  for (const Pool* pool : design.pools)
    if (!pool->offsetPaths.empty()) rims.push_back(ToClipperPath(pool->offsetPaths.front()));
  ClipperLib::Paths solution;
  const auto trim = [&] {
    ClipperLib::Clipper clipper;
    clipper.AddPath(slab, ClipperLib::ptSubject, true);
    clipper.AddPaths(rims, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    double area = 0.0;
    for (const auto& p : solution) area += ClipperLib::Area(p);
    return std::abs(area) / (kClipperScale * kClipperScale);
  };
  const double reference = trim();
  const double ours = TrimmedArea(design, design.Regions());
  if (std::abs(reference - ours) > 1e-3 * std::max(reference, ours)) {
    state.SkipWithError("Clipper's difference differs from the decking's trimmed top");
    return;
  }
  double area = 0.0;
  for (auto _ : state) {
    area = trim();
    benchmark::DoNotOptimize(area);
  }
  state.counters["area"] = area;
}
BENCHMARK(TrimClipper)->Name("DeckingTrim/Clipper/3")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
