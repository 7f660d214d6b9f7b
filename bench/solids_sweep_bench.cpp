// Sweeping a cross-section profile between two rails, as a pool shell or a wide path is built:
// a 64-point profile along a wavy path of 1,000 points (rails 48 apart), every tenth vertex a
// corner, into one welding builder that then welds and emits its mesh.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "benchmain.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "solids/lofter.h"

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A rounded section 48 wide: x from -48 to 0, a bump up to 12 high.
std::vector<MeshVertex> Profile(int count) {
  std::vector<MeshVertex> profile;
  for (int k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / (count - 1);
    const float x = static_cast<float>(-48.0 * (1.0 - t));
    const float y = static_cast<float>(12.0 * std::sin(t * kTwoPi / 2));
    profile.push_back({{x, y, 0}, {0, 1, 0}, 0.0f, static_cast<float>(t)});
  }
  return profile;
}

void BM_SweepProfile(benchmark::State& state) {
  const int profilePoints = static_cast<int>(state.range(0));
  const int pathPoints = static_cast<int>(state.range(1));
  const std::vector<MeshVertex> profile = Profile(profilePoints);
  std::vector<Point3> railA, railB;
  std::vector<uint8_t> corners;
  for (int i = 0; i < pathPoints; ++i) {
    const float x = 12.0f * i;
    const float z = static_cast<float>(200.0 * std::sin(i * kTwoPi / 250));
    railA.push_back({x, 0, z});
    railB.push_back({x, 0, z + 48});
    corners.push_back(i % 10 == 0 ? 1 : 0);
  }
  int64_t triangles = 0;
  for (auto _ : state) {
    MeshBuilder builder(true);
    ProfileSpan span;
    span.builder = &builder;
    span.last = profilePoints - 1;
    span.uScale = 1.0f / 36.0f;
    span.uMode = ProfileSpan::kAlongMean;
    Lofter lofter;
    lofter.SweepProfileAlongPath({span}, profile, railA, railB, corners, false, 0.0f, nullptr);
    MeshList meshes;
    builder.EmitMesh(meshes, nullptr, true);
    triangles = meshes.empty() ? 0 : meshes.front()->IndexCount() / 3;
    benchmark::DoNotOptimize(triangles);
  }
  if (triangles != int64_t{2} * (profilePoints - 1) * (pathPoints - 1))
    state.SkipWithError("the sweep built the wrong number of triangles");
  state.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK(BM_SweepProfile)
    ->ArgNames({"profile", "path"})
    ->Args({64, 1000})
    ->Args({8, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
