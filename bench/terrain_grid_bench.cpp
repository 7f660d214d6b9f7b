// The terrain grid's hot paths on a 6000 x 6000 lot at automatic resolution (1025 x 1025
// vertices): the vertex normals on one and on two threads (Mverts/s), and height queries.
// The normals are checked against the analytic slope before anything is timed.

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "benchmain.h"
#include "foundation/math/angles.h"
#include "terrain/terraingrid.h"

namespace caldrix {
namespace {

// Rolling ground with a few reshaped cells, so that the filling phases run too.
void Roll(TerrainGrid& grid) {
  for (int32_t row = 0; row < grid.VertsZ(); ++row) {
    for (int32_t col = 0; col < grid.VertsX(); ++col) {
      grid.Heights()[grid.Index(col, row)] = 40.0f * std::sin(col * 0.05f) * std::cos(row * 0.037f);
    }
  }
  for (int32_t k = 0; k < 64; ++k) grid.CreateDefaultCellPieces(100 + 7 * k, 100 + 11 * k);
  grid.UpdateHeightRange();
}

TerrainGrid& Grid() {
  static TerrainGrid* grid = [] {
    auto* g = new TerrainGrid;
    if (!g->Rebuild(6000, 6000, 0)) std::abort();
    Roll(*g);
    // Check: an interior vertex away from pieces gets the central-difference normal.
    g->ComputeNormals(false);
    const int32_t c = 500, r = 40;
    Point3 expected{g->Height(c - 1, r) - g->Height(c + 1, r), g->CellSizeX() + g->CellSizeZ(),
                    g->Height(c, r - 1) - g->Height(c, r + 1)};
    expected.Normalize();
    if (g->Normals()[g->Index(c, r)] != PackDirection(expected)) {
      std::fprintf(stderr, "normals check failed\n");
      std::abort();
    }
    return g;
  }();
  return *grid;
}

void BM_Normals(benchmark::State& state) {
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                              static_cast<size_t>(state.range(0)));
  TerrainGrid& grid = Grid();
  for (auto _ : state) {
    grid.ComputeNormals(false);
    benchmark::DoNotOptimize(grid.Normals());
  }
  state.counters["Mverts/s"] =
      benchmark::Counter(static_cast<double>(grid.VertexCount()) * state.iterations() / 1e6,
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Normals)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeightAt(benchmark::State& state) {
  const TerrainGrid& grid = Grid();
  float x = 0.0f, sum = 0.0f;
  for (auto _ : state) {
    x += 37.31f;
    if (x > 6000.0f) x -= 6000.0f;
    sum += grid.GetHeightAt(x, 6000.0f - x);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_HeightAt);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
