// Ray–triangle tests (hits and misses, float and double) beside glm's, and 4×4 inversion
// (float and double) beside Eigen's, when those are linked in. Each case checks its answers
// once before it is timed; both sides do the same work per item (a hit also yields its point).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/math/dmatrix.h"
#include "foundation/math/matrix.h"
#include "foundation/math/rays.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_GLM
#include <glm/glm.hpp>
#include <glm/gtx/intersect.hpp>
#endif
#ifdef CALDRIX_HAVE_EIGEN
#include <Eigen/Dense>
#endif

namespace caldrix {
namespace {

constexpr float kMaxDistance = 1000.0f;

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

// Counts the hits and sums their points, so that neither side can skip the hit point.
struct Tally {
  int hits = 0;
  double sum = 0;
};

Tally CountFloat(const std::vector<RayCase>& cases) {
  Tally tally;
  for (const RayCase& rc : cases) {
    Point3 hit;
    if (IntersectRayTriangle(rc.origin, rc.direction, kMaxDistance, true, rc.a, rc.b, rc.c, &hit)) {
      ++tally.hits;
      tally.sum += hit.x + hit.y + hit.z;
    }
  }
  return tally;
}

Tally CountDouble(const std::vector<DRayCase>& cases) {
  Tally tally;
  for (const DRayCase& rc : cases) {
    DPoint3 hit;
    if (IntersectRayTriangleDouble(rc.origin, rc.direction, kMaxDistance, nullptr, rc.a, rc.b, rc.c,
                                   &hit)) {
      ++tally.hits;
      tally.sum += hit.x + hit.y + hit.z;
    }
  }
  return tally;
}

template <class Cases, class Count>
void RayTriangle(benchmark::State& state, bool hits, const Cases& cases, Count count) {
  const int n = static_cast<int>(state.range(0));
  if (count(cases).hits != (hits ? n : 0)) {
    state.SkipWithError("wrong hit count");
    return;
  }
  for (auto _ : state) {
    const Tally tally = count(cases);
    benchmark::DoNotOptimize(tally.hits);
    benchmark::DoNotOptimize(tally.sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void RayFloatCaldrix(benchmark::State& state, bool hits) {
  RayTriangle(state, hits, MakeCases(static_cast<int>(state.range(0)), hits), CountFloat);
}

void RayDoubleCaldrix(benchmark::State& state, bool hits) {
  RayTriangle(state, hits, ToDouble(MakeCases(static_cast<int>(state.range(0)), hits)),
              CountDouble);
}

BENCHMARK_CAPTURE(RayFloatCaldrix, hits, true)
    ->Name("RayFloatHits/Caldrix")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK_CAPTURE(RayFloatCaldrix, misses, false)
    ->Name("RayFloatMisses/Caldrix")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK_CAPTURE(RayDoubleCaldrix, hits, true)
    ->Name("RayDoubleHits/Caldrix")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK_CAPTURE(RayDoubleCaldrix, misses, false)
    ->Name("RayDoubleMisses/Caldrix")
    ->RangeMultiplier(8)
    ->Range(64, 32768);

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

// Whether m·inverse is the identity within 1e-4 on every entry.
template <class T>
bool IsInverse(const T (&m)[4][4], const T (&inverse)[4][4]) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      T sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[r][k] * inverse[k][c];
      if (!(std::fabs(sum - (r == c ? 1 : 0)) <= 1e-4)) return false;
    }
  }
  return true;
}

template <class M, class T>
void InvertCaldrix(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<M> matrices = MakeMatrices<M, T>(count);
  std::vector<M> work(matrices.size());
  for (int i = 0; i < count; ++i) {
    work[i] = matrices[i];
    work[i].Invert();
    if (!IsInverse(matrices[i].m, work[i].m)) {
      state.SkipWithError("inverse is wrong");
      return;
    }
  }
  // Both sides invert in place, so the matrices swap with their inverses from one iteration to
  // the next (all well conditioned).
  for (auto _ : state) {
    for (M& m : work) m.Invert();
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(InvertCaldrix<Matrix, float>)
    ->Name("InvertFloat/Caldrix")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK(InvertCaldrix<DMatrix, double>)
    ->Name("InvertDouble/Caldrix")
    ->RangeMultiplier(8)
    ->Range(64, 32768);

#ifdef CALDRIX_HAVE_GLM
// glm's test does not cull and knows no maximum distance: both are added here, so that it
// answers what ours answers.
template <class T>
struct GlmRay {
  using Vec = glm::vec<3, T>;
  Vec origin, direction, a, b, c;
};

template <class T>
Tally CountGlm(const std::vector<GlmRay<T>>& cases) {
  Tally tally;
  for (const GlmRay<T>& rc : cases) {
    glm::vec<2, T> uv;
    T distance = 0;
    if (glm::intersectRayTriangle(rc.origin, rc.direction, rc.a, rc.b, rc.c, uv, distance) &&
        distance >= T(0) && distance <= T(kMaxDistance)) {
      const glm::vec<3, T> hit = rc.origin + rc.direction * distance;
      ++tally.hits;
      tally.sum += hit.x + hit.y + hit.z;
    }
  }
  return tally;
}

template <class T>
std::vector<GlmRay<T>> ToGlm(const std::vector<RayCase>& cases) {
  auto v = [](const Point3& p) { return glm::vec<3, T>(p.x, p.y, p.z); };
  std::vector<GlmRay<T>> out;
  out.reserve(cases.size());
  for (const RayCase& rc : cases) {
    out.push_back({v(rc.origin), v(rc.direction), v(rc.a), v(rc.b), v(rc.c)});
  }
  return out;
}

template <class T>
void RayGlm(benchmark::State& state, bool hits) {
  RayTriangle(state, hits, ToGlm<T>(MakeCases(static_cast<int>(state.range(0)), hits)),
              CountGlm<T>);
}

void RayFloatGlm(benchmark::State& state, bool hits) { RayGlm<float>(state, hits); }
void RayDoubleGlm(benchmark::State& state, bool hits) { RayGlm<double>(state, hits); }

// Ours and glm's on the same cases in turn within one run (TimeInTurn). Each batch repeats the
// cases to at least 4,096 rays, so that reading the clock stays a small part of it. Reports
// each side's time per ray and the ratio of the totals.
void RayFloatInTurn(benchmark::State& state, bool hits) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<RayCase> ours = MakeCases(n, hits);
  const std::vector<GlmRay<float>> theirs = ToGlm<float>(ours);
  if (CountFloat(ours).hits != (hits ? n : 0) || CountGlm(theirs).hits != (hits ? n : 0)) {
    state.SkipWithError("wrong hit count");
    return;
  }
  const int repeats = std::max(1, 4096 / n);
  auto batch = [repeats](auto count, const auto& cases) {
    return [repeats, count, &cases] {
      for (int r = 0; r < repeats; ++r) {
        const Tally tally = count(cases);
        benchmark::DoNotOptimize(tally.hits);
        benchmark::DoNotOptimize(tally.sum);
      }
    };
  };
  const bench::InTurnSeconds total =
      bench::TimeInTurn(state, batch(CountFloat, ours), batch(CountGlm<float>, theirs));
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()) * repeats * n,
                           1e9, "caldrix_ns", "glm_ns");
}

BENCHMARK_CAPTURE(RayFloatInTurn, hits, true)
    ->Name("RayFloatHitsInTurn/both")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK_CAPTURE(RayFloatInTurn, misses, false)
    ->Name("RayFloatMissesInTurn/both")
    ->RangeMultiplier(8)
    ->Range(64, 32768);

BENCHMARK_CAPTURE(RayFloatGlm, hits, true)
    ->Name("RayFloatHits/glm")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK_CAPTURE(RayFloatGlm, misses, false)
    ->Name("RayFloatMisses/glm")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK_CAPTURE(RayDoubleGlm, hits, true)
    ->Name("RayDoubleHits/glm")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK_CAPTURE(RayDoubleGlm, misses, false)
    ->Name("RayDoubleMisses/glm")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
#endif

#ifdef CALDRIX_HAVE_EIGEN
template <class M, class T>
void InvertEigen(benchmark::State& state) {
  using EigenMatrix = Eigen::Matrix<T, 4, 4, Eigen::RowMajor>;
  const int count = static_cast<int>(state.range(0));
  const std::vector<M> ours = MakeMatrices<M, T>(count);
  std::vector<EigenMatrix> matrices(ours.size()), work(ours.size());
  for (int i = 0; i < count; ++i) {
    matrices[i] = Eigen::Map<const EigenMatrix>(&ours[i].m[0][0]);
    work[i] = matrices[i].inverse();
    T m[4][4], inverse[4][4];
    Eigen::Map<EigenMatrix> mapM(&m[0][0]), mapInverse(&inverse[0][0]);
    mapM = matrices[i];
    mapInverse = work[i];
    if (!IsInverse(m, inverse)) {
      state.SkipWithError("Eigen's inverse is wrong");
      return;
    }
  }
  for (auto _ : state) {
    for (EigenMatrix& m : work) m = m.inverse();
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Ours and Eigen's inverting the same matrices in turn within one run (TimeInTurn), each batch
// at least 4,096 inversions, so that reading the clock stays a small part of it. The separate
// rows above check both sides' answers. Reports each side's time per inversion and the ratio
// of the totals.
template <class M, class T>
void InvertInTurn(benchmark::State& state) {
  using EigenMatrix = Eigen::Matrix<T, 4, 4, Eigen::RowMajor>;
  const int count = static_cast<int>(state.range(0));
  std::vector<M> ours = MakeMatrices<M, T>(count);
  std::vector<EigenMatrix> theirs(ours.size());
  for (int i = 0; i < count; ++i) theirs[i] = Eigen::Map<const EigenMatrix>(&ours[i].m[0][0]);
  const int repeats = std::max(1, 4096 / count);
  auto batch = [repeats](auto& matrices, auto invert) {
    return [repeats, &matrices, invert] {
      for (int r = 0; r < repeats; ++r) {
        for (auto& m : matrices) invert(m);
        benchmark::DoNotOptimize(matrices.data());
        benchmark::ClobberMemory();
      }
    };
  };
  const bench::InTurnSeconds total =
      bench::TimeInTurn(state, batch(ours, [](M& m) { m.Invert(); }),
                        batch(theirs, [](EigenMatrix& m) { m = m.inverse(); }));
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()) * repeats * count,
                           1e9, "caldrix_ns", "eigen_ns");
}

BENCHMARK(InvertInTurn<Matrix, float>)
    ->Name("InvertFloatInTurn/both")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK(InvertInTurn<DMatrix, double>)
    ->Name("InvertDoubleInTurn/both")
    ->RangeMultiplier(8)
    ->Range(64, 32768);

BENCHMARK(InvertEigen<Matrix, float>)
    ->Name("InvertFloat/Eigen")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
BENCHMARK(InvertEigen<DMatrix, double>)
    ->Name("InvertDouble/Eigen")
    ->RangeMultiplier(8)
    ->Range(64, 32768);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
