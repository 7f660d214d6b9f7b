// Fifty accent shapes over three patios (at 6, 18 and 30 inches) and the bare ground of a
// flat lot, in an open design: "AccentsRebuild" marks every accent dirty and runs the scene's
// pass (host search, border, draping or clipping, hand-over). "AccentClip" cuts each accent's
// triangles that meet a patio to the patio's outline (the clipper a deck gives), beside
// Clipper's intersection of the same outlines (when it is linked in); the two areas are checked
// against each other once before they are timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/polylines/polylinemeasure.h"
#include "hardscape/patio.h"
#include "hardscape/registertypes.h"
#include "mesh/bsp2dclipoutline.h"
#include "mesh/meshbuilder.h"
#include "mesh_ratio.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/bsp2d.h"
#include "persist/settings.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"
#include "walls/accentshape.h"
#include "walls/registertypes.h"

#ifdef CALDRIX_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace caldrix {
namespace {

// Holds the frame number the scene reads through FrameNumber. AccentDesign::Tick advances it after
// each pass, so no two passes run under the same number.
class AccentBenchHost : public SceneHost {
 public:
  uint32_t FrameNumber() override { return frame; }
  uint32_t frame = 1;
};

// The ring lies at y = 0 and its first corner isn't repeated at the end; whoever reads it closes
// it.
std::vector<Point3> Rectangle(float x, float z, float width, float depth) {
  return {{x, 0, z}, {x + width, 0, z}, {x + width, 0, z + depth}, {x, 0, z + depth}};
}

// The member order matters: the table is built over the registry and the scene takes the host's
// address, so the registry and the host are declared, and therefore constructed, first.
struct AccentDesign {
  AccentDesign() : scene(ObjectRef{}, &host) {
    // The types are registered before the first CreateObject call below, which finds them through
    // the registry behind the table.
    RegisterObjectTypes(registry);
    RegisterTerrain(registry);
    RegisterHardscape(registry);
    RegisterWalls(registry);
    BuildPropTemplates(registry);
    SetObjectTable(&table);
    SetSceneServices(&scene);
    Settings settings;
    settings.DrawingSize = {2400, 2400};
    settings.PrintScaleWorld = 1;
    settings.PrintScalePaper = 1;
    settings.TerrainResIndex = 1;
    terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    // Without a terrain there is nothing to measure, so the program stops instead of timing an
    // incomplete design.
    if (!terrain || !terrain->Rebuild(2400, 2400, settings)) std::abort();
    scene.AddObject(terrain);
    scene.BuildGrid();
    const float heights[3] = {6, 18, 30};
    for (int i = 0; i < 3; ++i) {
      auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
      // The patios span x 200 to 680, 800 to 1280 and 1400 to 1880, all with z 200 to 1400, which
      // leaves strips of bare ground 120 wide between them.
      const std::vector<Point3> outline = Rectangle(200.0f + 600.0f * i, 200, 480, 1200);
      patio->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                             GetPropTemplate(Patio::TypeId));
      patio->elevation = heights[i];
      scene.AddObject(patio);
      patios.push_back(patio);
    }
    // Ten columns of five, 90 wide, every other one straddling a patio's edge.
    for (int i = 0; i < 50; ++i) {
      // Column 0 covers x 150 to 240 and crosses the first patio's edge at 200, column 1 covers
      // 340 to 430 and lies within that patio, and column 6 covers 1290 to 1380, in the strip
      // between the second and third patios.
      const float x = 150.0f + 190.0f * static_cast<float>(i % 10);
      // The integer division gives the row. The last row covers z 1340 to 1460 and so runs past
      // the patios' edge at 1400.
      const float z = 300.0f + 260.0f * static_cast<float>(i / 10);
      auto* accent = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
      const std::vector<Point3> outline = Rectangle(x, z, 90, 120);
      accent->InitFromPoints(outline, std::vector<int32_t>(outline.size(), 0),
                             GetPropTemplate(AccentShape::TypeId));
      // A row holds ten accents, so the parity of i is that of the column: whole columns have
      // borders or go without.
      accent->addBorder = i % 2 == 0;
      accent->borderWidth = 4.0f;
      scene.AddObject(accent);
      accents.push_back(accent);
    }
    // Runs the first pass here, so that the benchmarks find the accents' hosts and meshes already
    // worked out.
    Tick();
  }
  void Tick() {
    scene.Tick();
    ++host.frame;
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  AccentBenchHost host;
  Scene scene;
  Terrain* terrain = nullptr;
  std::vector<Patio*> patios;
  std::vector<AccentShape*> accents;
};

// Built on first use and shared by the benchmarks, whichever of them a filter selects. It is never
// deleted, so the table and scene registered in the constructor stay valid until the program ends.
AccentDesign& Design() {
  static AccentDesign* design = new AccentDesign;
  return *design;
}

void AccentsRebuild(benchmark::State& state) {
  AccentDesign& design = Design();
  size_t onHosts = 0;
  // An accent counts as lying on patios when it has hosts and no mesh of its own. The run needs
  // some accents of this kind and some of the other, or it would time only one of the two paths.
  for (AccentShape* accent : design.accents)
    if (accent->meshes.empty() && !accent->hosts.empty()) ++onHosts;
  if (onHosts == 0 || onHosts == design.accents.size()) {
    state.SkipWithError("the accents do not lie on both patios and the ground");
    return;
  }
  for (auto _ : state) {
    // Every accent is marked again in each iteration, because the pass before has already dealt
    // with the earlier marks.
    for (AccentShape* accent : design.accents) accent->MarkDirty(Object::kDirtyFull);
    design.Tick();
  }
  state.counters["onPatios"] = static_cast<double>(onHosts);
}
BENCHMARK(AccentsRebuild)->Name("AccentsRebuild/Caldrix/50")->Unit(benchmark::kMillisecond);

// Each accent against each patio it meets: its outline and the patio's, both in the ground
// plane.
struct ClipPair {
  std::vector<Point3> accent;
  // Not owned: it points into the trees that Pairs fills, so that vector must outlive the pairs.
  const Bsp2D* patio = nullptr;
  std::vector<Point3> patioOutline;
};

// Fills `trees` with one tree a patio, in the patios' order, so one index serves both. The trees
// are held by pointer and keep their addresses as the vector grows.
std::vector<ClipPair> Pairs(std::vector<std::unique_ptr<Bsp2D>>& trees) {
  AccentDesign& design = Design();
  trees.clear();
  for (Patio* patio : design.patios) {
    auto tree = std::make_unique<Bsp2D>();
    tree->SetTolerance(1e-5);
    tree->BuildFromPoints(patio->outline.outline.points, -3600.0, 3600.0, false, 0.005f);
    trees.push_back(std::move(tree));
  }
  std::vector<ClipPair> pairs;
  for (AccentShape* accent : design.accents)
    for (size_t i = 0; i < design.patios.size(); ++i) {
      const Box3 a = accent->GetBox3();
      const Box3 p = design.patios[i]->GetBox3();
      // Compares x and z only, since the patios lie at different heights. Boxes that merely touch
      // are kept and may add a pair whose clipped area is zero.
      if (a.maxX < p.minX || a.minX > p.maxX || a.maxZ < p.minZ || a.minZ > p.maxZ) continue;
      pairs.push_back({accent->outline.outline.points, trees[i].get(),
                       design.patios[i]->outline.outline.points});
    }
  return pairs;
}

// Tessellates each accent, cuts the triangles with the patio's tree and sums what is left. The
// tessellation is repeated on every call, so it is part of the timed work.
double ClippedArea(const std::vector<ClipPair>& pairs) {
  double area = 0.0;
  for (const ClipPair& pair : pairs) {
    MeshBuilder builder(true);
    builder.AddTessellatedPolygon(&pair.accent, 1, {0, 1, 0}, Matrix::Identity);
    builder.Finish();
    MeshBuilder clipped(false);
    const Bsp2DClipOutline tree(*pair.patio);
    const std::vector<const MeshClipOutline*> outlines{&tree};
    builder.AddClipped(clipped, &outlines, ClipOutlineMode::kOutlineChoice, nullptr);
    const std::vector<MeshVertex>& v = clipped.ActiveList();
    // Takes the absolute area of each triangle, so that the winding can't make areas cancel. An
    // empty result adds nothing.
    for (size_t t = 0; t + 2 < clipped.indices.size(); t += 3)
      area += std::fabs(GetPolygonAreaXZ({v[clipped.indices[t]].position,
                                          v[clipped.indices[t + 1]].position,
                                          v[clipped.indices[t + 2]].position}));
  }
  return area;
}

void ClipCaldrix(benchmark::State& state) {
  std::vector<std::unique_ptr<Bsp2D>> trees;
  // The trees are built here, outside the timed loop.
  const std::vector<ClipPair> pairs = Pairs(trees);
  double area = 0.0;
  for (auto _ : state) {
    area = ClippedArea(pairs);
    benchmark::DoNotOptimize(area);
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
  state.counters["area"] = area;
}
BENCHMARK(ClipCaldrix)->Name("AccentClip/Caldrix/50")->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CLIPPER
// Clipper works on integers, so coordinates keep four decimals: 12.5 becomes 125000. Areas grow by
// the square of the scale, which is divided out at the end.
constexpr double kClipperScale = 10000.0;

ClipperLib::Path ToClipperPath(const std::vector<Point3>& points) {
  ClipperLib::Path path;
  for (const Point3& p : points)
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                    static_cast<ClipperLib::cInt>(std::llround(p.z * kClipperScale))});
  return path;
}

void ClipClipper(benchmark::State& state) {
  std::vector<std::unique_ptr<Bsp2D>> trees;
  const std::vector<ClipPair> pairs = Pairs(trees);
  std::vector<std::pair<ClipperLib::Path, ClipperLib::Path>> paths;
  for (const ClipPair& pair : pairs)
    paths.emplace_back(ToClipperPath(pair.accent), ToClipperPath(pair.patioOutline));
  // The paths are converted beforehand, so only the intersection and the area sum are timed.
  // Execute replaces the contents of `solution`, which lets the pairs share it.
  auto run = [&paths] {
    double area = 0.0;
    ClipperLib::Paths solution;
    for (const auto& [accent, patio] : paths) {
      ClipperLib::Clipper clipper;
      clipper.AddPath(accent, ClipperLib::ptSubject, true);
      clipper.AddPath(patio, ClipperLib::ptClip, true);
      clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                      ClipperLib::pftNonZero);
      for (const auto& p : solution) area += std::abs(ClipperLib::Area(p));
    }
    return area / (kClipperScale * kClipperScale);
  };
  const double ours = ClippedArea(pairs);
  const double theirs = run();
  // The tolerance is a thousandth of Clipper's area, but at least 0.001: an area of 250,000 may
  // differ by 250.
  if (std::fabs(ours - theirs) > 1e-3 * std::max(1.0, theirs)) {
    state.SkipWithError("Clipper's intersection differs from the accents' clipped area");
    return;
  }
  double area = 0.0;
  for (auto _ : state) {
    area = run();
    benchmark::DoNotOptimize(area);
  }
  state.counters["area"] = area;
}
BENCHMARK(ClipClipper)->Name("AccentClip/Clipper/50")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
