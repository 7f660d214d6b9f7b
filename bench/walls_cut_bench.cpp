// The terrain cut of a retaining wall 100 feet long on a lot 6000 inches on a side at the
// automatic terrain resolution: the cut's weights and mask (cells weighted per second), the
// whole cut after one drag of a cut end, and the nearest-point queries behind the weights
// beside CGAL's Orthogonal_k_neighbor_search over the same points (when it is linked in). The
// queries check their answers against each other once before they are timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/polylines/resample.h"
#include "mesh/kdtree.h"
#include "mesh_ratio.h"
#include "terrain/terraingrid.h"
#include "walls/retwall.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Orthogonal_k_neighbor_search.h>
#include <CGAL/Search_traits_2.h>
#include <CGAL/Simple_cartesian.h>
#endif

namespace caldrix {
namespace {

constexpr float kLot = 6000.0f;

struct CutScene {
  TerrainGrid grid;
  std::unique_ptr<RetWall> wall;
};

// A bent wall 1200 long across the middle of the lot, cutting the ground behind it.
CutScene& Scene() {
  static CutScene* scene = [] {
    auto* s = new CutScene;
    if (!s->grid.Rebuild(kLot, kLot, 0)) std::abort();
    float* heights = s->grid.Heights();
    for (int32_t row = 0; row < s->grid.VertsZ(); ++row)
      for (int32_t col = 0; col < s->grid.VertsX(); ++col)
        heights[s->grid.Index(col, row)] = 0.02f * static_cast<float>(row) * s->grid.CellSizeZ();
    s->wall = std::make_unique<RetWall>(ObjectRef{});
    RetWall& wall = *s->wall;
    wall.outline.SetFromPoints(
        Matrix::Identity, {{2400, 0, 3000}, {3000, 0, 2900}, {3600, 0, 3000}}, {0, 0, 0}, false);
    wall.outline.SetPointData(RetWall::kHeightSlot, 60.0f, true);
    wall.cutTerrain = true;
    wall.BuildPath(true);
    wall.UpdateBounds();
    wall.ComputeCutCells(s->grid, false);
    if (wall.cutCells.IsEmpty()) std::abort();
    return s;
  }();
  return *scene;
}

void CutWeightsCaldrix(benchmark::State& state) {
  CutScene& s = Scene();
  for (auto _ : state) {
    s.wall->PrepareCut(s.grid);
    benchmark::DoNotOptimize(s.wall->cutWeights.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.wall->cutCells.Width()) *
                          s.wall->cutCells.Depth());
}
BENCHMARK(CutWeightsCaldrix)->Unit(benchmark::kMillisecond);

// One cut-end drag as the command runs it: the angle, the cut area and cells, the weights and
// the lowering of a fresh copy of the ground.
void CutEndDragCaldrix(benchmark::State& state) {
  CutScene& s = Scene();
  const std::vector<float> ground(s.grid.Heights(), s.grid.Heights() + s.grid.VertexCount());
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(ground.begin(), ground.end(), s.grid.Heights());
    state.ResumeTiming();
    const float a = 0.3f * static_cast<float>(k++ % 5);
    s.wall->SetCutAngle(1, {std::cos(a), 0.0f, std::sin(a)}, false);
    s.wall->UpdateBounds();
    s.wall->ComputeCutCells(s.grid, false);
    s.wall->PrepareCut(s.grid);
    s.wall->ApplyCut(s.grid);
  }
}
BENCHMARK(CutEndDragCaldrix)->Unit(benchmark::kMillisecond);

// The resampled centre line and the cell points of the cut.
struct QueryData {
  std::vector<Point2> samples;
  std::vector<Point2> queries;
};

const QueryData& Queries() {
  static const QueryData data = [] {
    CutScene& s = Scene();
    QueryData d;
    std::vector<Point2> centre;
    for (const Point3& p : s.wall->midLine) centre.push_back({p.x, p.z});
    ResamplePolylineEven2D(centre, d.samples, 12.0f, 10000, true);
    const CellRect& cells = s.wall->cutCells;
    for (int32_t row = cells.z0; row < cells.z1; ++row)
      for (int32_t col = cells.x0; col < cells.x1; ++col)
        d.queries.push_back({col * s.grid.CellSizeX(), row * s.grid.CellSizeZ()});
    return d;
  }();
  return data;
}

std::vector<float> OurDistances(const KdTree2& tree, const std::vector<Point2>& queries) {
  std::vector<float> out;
  out.reserve(queries.size());
  for (const Point2& q : queries) {
    NearestPointQuery<Point2> query;
    query.query = q;
    tree.FindNearest(0, query, 0);
    out.push_back(query.bestDistanceSquared);
  }
  return out;
}

void NearestQueriesCaldrix(benchmark::State& state) {
  const QueryData& d = Queries();
  KdTree2 tree;
  tree.Build(d.samples);
  for (auto _ : state) benchmark::DoNotOptimize(OurDistances(tree, d.queries).data());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.queries.size()));
}
BENCHMARK(NearestQueriesCaldrix)->Name("NearestQueries/Caldrix/cut")->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_CGAL
using CgalKernel = CGAL::Simple_cartesian<double>;
using CgalTraits = CGAL::Search_traits_2<CgalKernel>;
using CgalSearch = CGAL::Orthogonal_k_neighbor_search<CgalTraits>;

std::vector<float> CgalDistances(const CgalSearch::Tree& tree, const std::vector<Point2>& queries) {
  std::vector<float> out;
  out.reserve(queries.size());
  for (const Point2& q : queries) {
    CgalSearch search(tree, CgalKernel::Point_2(q.x, q.y), 1);
    out.push_back(static_cast<float>(search.begin()->second));
  }
  return out;
}

std::unique_ptr<CgalSearch::Tree> CgalTree(const std::vector<Point2>& samples) {
  std::vector<CgalKernel::Point_2> points;
  for (const Point2& p : samples) points.emplace_back(p.x, p.y);
  auto tree = std::make_unique<CgalSearch::Tree>(points.begin(), points.end());
  tree->build();
  return tree;
}

void NearestQueriesCgal(benchmark::State& state) {
  const QueryData& d = Queries();
  const std::unique_ptr<CgalSearch::Tree> tree = CgalTree(d.samples);
  for (auto _ : state) benchmark::DoNotOptimize(CgalDistances(*tree, d.queries).data());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.queries.size()));
}
BENCHMARK(NearestQueriesCgal)->Name("NearestQueries/Cgal/cut")->Unit(benchmark::kMillisecond);
#endif

// Both answers agree before anything is timed.
bool CheckAnswers() {
#ifdef CALDRIX_HAVE_CGAL
  const QueryData& d = Queries();
  KdTree2 tree;
  tree.Build(d.samples);
  const std::vector<float> ours = OurDistances(tree, d.queries);
  const std::vector<float> theirs = CgalDistances(*CgalTree(d.samples), d.queries);
  for (size_t i = 0; i < ours.size(); ++i) {
    if (std::fabs(std::sqrt(ours[i]) - std::sqrt(theirs[i])) > 1e-2f) {
      std::fprintf(stderr, "query %zu: %g against CGAL's %g\n", i, std::sqrt(ours[i]),
                   std::sqrt(theirs[i]));
      return false;
    }
  }
  std::printf("%zu nearest-point answers agree with CGAL's\n", ours.size());
#endif
  return true;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (!caldrix::CheckAnswers()) return 1;
  return caldrix::bench::RunWithRatios(argc, argv, "Caldrix");
}
