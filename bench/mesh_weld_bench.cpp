// Welding a triangle soup (one vertex record per corner) into an indexed mesh, beside
// meshoptimizer's vertex remap on the same soup when it is linked in.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "mesh/weld.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

namespace caldrix {
namespace {

// A rolling terrain grid of `cells` × `cells` quads as a soup: six corners per quad, shared
// corners bitwise equal, so that both weldings must find (cells + 1)² vertices.
std::vector<MeshVertex> TerrainSoup(int cells) {
  auto corner = [](int i, int j) {
    const float x = i * 12.0f;
    const float z = j * 12.0f;
    const float y = 40.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f);
    return MeshVertex{{x, y, z}, {0, 1, 0}, x / 36.0f, z / 36.0f};
  };
  std::vector<MeshVertex> soup;
  soup.reserve(size_t(cells) * cells * 6);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      soup.push_back(corner(i, j));
      soup.push_back(corner(i, j + 1));
      soup.push_back(corner(i + 1, j + 1));
      soup.push_back(corner(i, j));
      soup.push_back(corner(i + 1, j + 1));
      soup.push_back(corner(i + 1, j));
    }
  }
  return soup;
}

int CellsFor(int64_t corners) { return static_cast<int>(std::sqrt(double(corners) / 6.0)); }

std::vector<int32_t> Sequence(size_t n) {
  std::vector<int32_t> indices(n);
  for (size_t i = 0; i < n; ++i) indices[i] = static_cast<int32_t>(i);
  return indices;
}

void WeldOurs(benchmark::State& state) {
  const int cells = CellsFor(state.range(0));
  const std::vector<MeshVertex> soup = TerrainSoup(cells);
  {
    std::vector<MeshVertex> vertices = soup;
    std::vector<int32_t> indices = Sequence(soup.size());
    bool welded = false;
    WeldVertices(vertices, welded, indices, 1e-5f);
    if (vertices.size() != size_t(cells + 1) * (cells + 1) || indices.size() != soup.size()) {
      state.SkipWithError("welding found the wrong vertices");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<MeshVertex> vertices = soup;
    std::vector<int32_t> indices = Sequence(soup.size());
    bool welded = false;
    state.ResumeTiming();
    WeldVertices(vertices, welded, indices, 1e-5f);
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(soup.size()));
  state.counters["corners"] = double(soup.size());
}

// The same soup with its first corner replaced by a stray vertex: at infinity, not a number, or
// finite but near the float limit. Welding must cost what the soup alone costs.
void WeldWithStrayVertex(benchmark::State& state) {
  constexpr float kStray[] = {std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::max()};
  const int cells = CellsFor(state.range(0));
  std::vector<MeshVertex> soup = TerrainSoup(cells);
  const float stray = kStray[state.range(1)];
  soup[0].position = {stray, stray, stray};
  const size_t expected = size_t(cells + 1) * (cells + 1) + 1;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<MeshVertex> vertices = soup;
    std::vector<int32_t> indices = Sequence(soup.size());
    bool welded = false;
    state.ResumeTiming();
    WeldVertices(vertices, welded, indices, 1e-5f);
    benchmark::DoNotOptimize(vertices.data());
    if (vertices.size() != expected) {
      state.SkipWithError("welding found the wrong vertices");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(soup.size()));
  state.counters["corners"] = double(soup.size());
}

#ifdef CALDRIX_HAVE_MESHOPTIMIZER
// Remap, then build the unique vertex list and the index list, as welding does.
void WeldMeshoptimizer(benchmark::State& state) {
  const int cells = CellsFor(state.range(0));
  const std::vector<MeshVertex> soup = TerrainSoup(cells);
  std::vector<unsigned int> remap(soup.size());
  std::vector<unsigned int> indices(soup.size());
  std::vector<MeshVertex> unique(soup.size());
  size_t count = 0;
  for (auto _ : state) {
    count = meshopt_generateVertexRemap(remap.data(), nullptr, soup.size(), soup.data(),
                                        soup.size(), sizeof(MeshVertex));
    meshopt_remapVertexBuffer(unique.data(), soup.data(), soup.size(), sizeof(MeshVertex),
                              remap.data());
    meshopt_remapIndexBuffer(indices.data(), nullptr, soup.size(), remap.data());
    benchmark::DoNotOptimize(indices.data());
  }
  if (count != size_t(cells + 1) * (cells + 1)) state.SkipWithError("unexpected vertex count");
  state.SetItemsProcessed(state.iterations() * int64_t(soup.size()));
  state.counters["corners"] = double(soup.size());
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(WeldOurs)->Name("Weld/Caldrix")->Apply(Sizes);
// Second argument: the stray vertex at infinity (0), not a number (1), at the float limit (2).
BENCHMARK(WeldWithStrayVertex)
    ->Name("WeldStrayVertex/Caldrix")
    ->ArgsProduct({{100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
#ifdef CALDRIX_HAVE_MESHOPTIMIZER
BENCHMARK(WeldMeshoptimizer)->Name("Weld/meshoptimizer")->Apply(Sizes);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
