// Welding a triangle soup (one vertex record per corner) into an indexed mesh, beside
// meshoptimizer's vertex remap on the same soup when it is linked in. Both answers are checked
// in full before either is timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Whether a welding of `soup` is right in full: `unique` distinct corners in `vertices`, and
// every corner of the soup indexed to a vertex equal to it bit for bit, save those of the
// first triangle when `strayDropped` (a stray corner leaves it without a face, so welding
// drops it and its stray vertex goes unused). Every other vertex is used.
template <typename Index>
bool WeldedRight(const std::vector<MeshVertex>& soup, const std::vector<MeshVertex>& vertices,
                 const std::vector<Index>& indices, size_t unique, bool strayDropped = false) {
  const size_t skip = strayDropped ? 3 : 0;
  if (vertices.size() != unique || indices.size() + skip != soup.size()) return false;
  std::vector<uint8_t> used(vertices.size(), 0);
  for (size_t i = 0; i < indices.size(); ++i) {
    const size_t k = static_cast<size_t>(indices[i]);
    if (k >= vertices.size() ||
        std::memcmp(&vertices[k], &soup[i + skip], sizeof(MeshVertex)) != 0) {
      return false;
    }
    used[k] = 1;
  }
  // With every vertex used and as many vertices as distinct corners, none is repeated.
  return static_cast<size_t>(std::count(used.begin(), used.end(), 0)) == (strayDropped ? 1 : 0);
}

// Welds a copy of the soup with our welding and checks the answer.
bool OursWeldRight(const std::vector<MeshVertex>& soup, size_t unique, bool strayDropped) {
  std::vector<MeshVertex> vertices = soup;
  std::vector<int32_t> indices = Sequence(soup.size());
  bool welded = false;
  WeldVertices(vertices, welded, indices, 1e-5f);
  return welded && WeldedRight(soup, vertices, indices, unique, strayDropped);
}

void WeldOurs(benchmark::State& state) {
  const int cells = CellsFor(state.range(0));
  const std::vector<MeshVertex> soup = TerrainSoup(cells);
  if (!OursWeldRight(soup, size_t(cells + 1) * (cells + 1), false)) {
    state.SkipWithError("welding found the wrong vertices");
    return;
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
  if (!OursWeldRight(soup, expected, true)) {
    state.SkipWithError("welding found the wrong vertices");
    return;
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

#ifdef CALDRIX_HAVE_MESHOPTIMIZER
// Remap, then build the unique vertex list and the index list, as welding does.
void WeldMeshoptimizer(benchmark::State& state) {
  const int cells = CellsFor(state.range(0));
  const std::vector<MeshVertex> soup = TerrainSoup(cells);
  std::vector<unsigned int> remap(soup.size());
  std::vector<unsigned int> indices(soup.size());
  std::vector<MeshVertex> unique(soup.size());
  const auto weld = [&] {
    const size_t count = meshopt_generateVertexRemap(remap.data(), nullptr, soup.size(),
                                                     soup.data(), soup.size(), sizeof(MeshVertex));
    meshopt_remapVertexBuffer(unique.data(), soup.data(), soup.size(), sizeof(MeshVertex),
                              remap.data());
    meshopt_remapIndexBuffer(indices.data(), nullptr, soup.size(), remap.data());
    return count;
  };
  const size_t count = weld();
  unique.resize(count);
  if (!WeldedRight(soup, unique, indices, size_t(cells + 1) * (cells + 1))) {
    state.SkipWithError("meshoptimizer's welding differs");
    return;
  }
  unique.resize(soup.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(weld());
    benchmark::DoNotOptimize(indices.data());
  }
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
