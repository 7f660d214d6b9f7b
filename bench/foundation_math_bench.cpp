// Ray–triangle tests (hits and misses, float and double) and matrix inversion.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/dmatrix.h"
#include "foundation/matrix.h"
#include "foundation/rays.h"

namespace caldrix {
namespace {

struct RayCase {
  Point3 origin;
  Point3 direction;
  Point3 a, b, c;
};

// Random front-facing triangles, each with a ray from above aimed at its centroid (a hit) or
// at a point beside it (a miss that passes the determinant test and fails on u or v, the
// common miss when picking a mesh).
std::vector<RayCase> MakeCases(int count, bool hits) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
  std::uniform_real_distribution<float> offset(-3.0f, 3.0f);
  std::vector<RayCase> cases;
  cases.reserve(count);
  while (static_cast<int>(cases.size()) < count) {
    RayCase rc;
    rc.a = {coordinate(random), coordinate(random) * 0.1f, coordinate(random)};
    rc.b = rc.a + Point3{offset(random), offset(random) * 0.2f, offset(random)};
    rc.c = rc.a + Point3{offset(random), offset(random) * 0.2f, offset(random)};
    Point3 normal = Cross(rc.b - rc.a, rc.c - rc.a);
    if (normal.Normalize() < 0.5f || std::fabs(normal.y) < 0.3f) continue;
    if (normal.y < 0.0f) std::swap(rc.b, rc.c);
    const Point3 centroid = (rc.a + rc.b + rc.c) * (1.0f / 3.0f);
    const Point3 target = hits ? centroid : centroid + (centroid - rc.a) * 4.0f;
    rc.origin = target + Point3{0.5f, 50.0f, -0.25f};
    rc.direction = target - rc.origin;
    rc.direction.Normalize();
    cases.push_back(rc);
  }
  return cases;
}

int CountFloat(const std::vector<RayCase>& cases) {
  int hits = 0;
  for (const RayCase& rc : cases) {
    Point3 hit;
    hits += IntersectRayTriangle(rc.origin, rc.direction, 1000.0f, true, rc.a, rc.b, rc.c, &hit)
                ? 1
                : 0;
  }
  return hits;
}

struct DRayCase {
  DPoint3 origin;
  DPoint3 direction;
  DPoint3 a, b, c;
};

std::vector<DRayCase> ToDouble(const std::vector<RayCase>& cases) {
  std::vector<DRayCase> out;
  out.reserve(cases.size());
  for (const RayCase& rc : cases) {
    out.push_back({ToDPoint3(rc.origin), ToDPoint3(rc.direction), ToDPoint3(rc.a), ToDPoint3(rc.b),
                   ToDPoint3(rc.c)});
  }
  return out;
}

int CountDouble(const std::vector<DRayCase>& cases) {
  int hits = 0;
  for (const DRayCase& rc : cases) {
    DPoint3 hit;
    hits +=
        IntersectRayTriangleDouble(rc.origin, rc.direction, 1000.0, nullptr, rc.a, rc.b, rc.c, &hit)
            ? 1
            : 0;
  }
  return hits;
}

void RayTriangleFloat(benchmark::State& state, bool hits) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<RayCase> cases = MakeCases(count, hits);
  if (CountFloat(cases) != (hits ? count : 0)) {
    state.SkipWithError("wrong hit count");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(CountFloat(cases));
  state.SetItemsProcessed(state.iterations() * count);
}

void RayTriangleDouble(benchmark::State& state, bool hits) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<DRayCase> cases = ToDouble(MakeCases(count, hits));
  if (CountDouble(cases) != (hits ? count : 0)) {
    state.SkipWithError("wrong hit count");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(CountDouble(cases));
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_RayTriangleFloatHits(benchmark::State& state) { RayTriangleFloat(state, true); }
void BM_RayTriangleFloatMisses(benchmark::State& state) { RayTriangleFloat(state, false); }
void BM_RayTriangleDoubleHits(benchmark::State& state) { RayTriangleDouble(state, true); }
void BM_RayTriangleDoubleMisses(benchmark::State& state) { RayTriangleDouble(state, false); }
BENCHMARK(BM_RayTriangleFloatHits)->RangeMultiplier(8)->Range(64, 32768);
BENCHMARK(BM_RayTriangleFloatMisses)->RangeMultiplier(8)->Range(64, 32768);
BENCHMARK(BM_RayTriangleDoubleHits)->RangeMultiplier(8)->Range(64, 32768);
BENCHMARK(BM_RayTriangleDoubleMisses)->RangeMultiplier(8)->Range(64, 32768);

// Random well-conditioned transforms: rotation, scale and translation.
template <class M, class T>
std::vector<M> MakeMatrices(int count) {
  std::mt19937 random(777);
  std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
  std::uniform_real_distribution<float> scale(0.5f, 4.0f);
  std::vector<M> out(count);
  for (M& m : out) {
    m.RotateX(angle(random));
    m.RotateY(angle(random));
    M s;
    s.m[0][0] = scale(random);
    s.m[1][1] = scale(random);
    s.m[2][2] = scale(random);
    s.m[3][0] = static_cast<T>(angle(random) * 30);
    m.Multiply(s);
  }
  return out;
}

template <class M, class T>
void MatrixInvert(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<M> matrices = MakeMatrices<M, T>(count);
  std::vector<M> work = matrices;
  // Verify: M·M⁻¹ is the identity.
  for (int i = 0; i < count; ++i) {
    work[i].Invert();
    M product = matrices[i];
    product.Multiply(work[i]);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        if (std::fabs(product.m[r][c] - (r == c ? 1 : 0)) > 1e-4) {
          state.SkipWithError("inverse is wrong");
          return;
        }
      }
    }
  }
  for (auto _ : state) {
    work = matrices;
    for (M& m : work) m.Invert();
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_MatrixInvert(benchmark::State& state) { MatrixInvert<Matrix, float>(state); }
void BM_DMatrixInvert(benchmark::State& state) { MatrixInvert<DMatrix, double>(state); }
BENCHMARK(BM_MatrixInvert)->RangeMultiplier(8)->Range(64, 32768);
BENCHMARK(BM_DMatrixInvert)->RangeMultiplier(8)->Range(64, 32768);

}  // namespace
}  // namespace caldrix

BENCHMARK_MAIN();
