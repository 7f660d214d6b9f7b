// Triangulating outlines with PolygonTessellator, beside the library a user would pick for
// each kind of input: earcut (when it is linked in) for simple polygons without holes, CGAL's
// constrained Delaunay triangulation (when it is linked in) for holes and for contours that
// cross or touch, and CGAL beside the simple ones too:
//   Tessellate     one rough outline (a jagged star: every point at a random radius between
//                  half and all of the outer radius, so the contour zigzags), 100 to 1,000,000
//                  points;
//   Smooth         one gently waved outline, 1,000 to 1,000,000 points;
//   HolesRough     a rough outline with rough holes: 80 % of the points on the outline, the
//                  rest on √(n/10) holes laid on a grid inside it, 1,000 to 1,000,000 points;
//   HolesSmooth    the same with a gently waved outline and round holes;
//   Crossing       a waved outline (80 % of the points) with a round hole across its edge and
//                  a hole of two loops that touch at one point (10 % each), 1,000 to 1,000,000
//                  points: the edges must be cut where they meet before triangulating.
// Each case checks its answer once before it is timed: for simple outlines n + 2h − 2
// triangles (h holes) that cover the outline's area less the holes'; for crossing contours
// the same covered area from ours and CGAL's (odd-even nesting there, which for these
// contours fills what the non-zero rule fills). The rows named "<input>InTurn" time ours and
// the reference (earcut for the simple outlines, CGAL for holes and crossing contours) on the
// same input in turn within one run, and print both and their ratio as counters.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "mesh/polygontessellator.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_EARCUT
#include <mapbox/earcut.hpp>
#endif
#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#endif

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;

enum class Kind { kRough, kSmooth };

// The inputs of the cases.
enum class Shape { kRough, kSmooth, kHolesRough, kHolesSmooth, kCrossing };

// A ring of `count` points about (cx, cz) in the ground plane, anticlockwise seen from above
// unless `clockwise`: rough, each point at a random radius between half and all of `radius`;
// smooth, on a gently waved circle.
std::vector<Point3> Ring(std::mt19937& random, Kind kind, float cx, float cz, float radius,
                         int64_t count, bool clockwise) {
  std::uniform_real_distribution<float> rough(0.5f, 1.0f);
  std::vector<Point3> ring;
  ring.reserve(count);
  for (int64_t i = 0; i < count; ++i) {
    const double a =
        (clockwise ? -kTwoPi : kTwoPi) * static_cast<double>(i) / static_cast<double>(count);
    const float r = kind == Kind::kRough ? radius * rough(random)
                                         : radius * static_cast<float>(0.9 + 0.1 * std::sin(5 * a));
    ring.push_back({cx + r * static_cast<float>(std::cos(a)), 0.0f,
                    cz + r * static_cast<float>(-std::sin(a))});
  }
  return ring;
}

// One rough outline of `count` points.
std::vector<std::vector<Point3>> RoughOutline(int64_t count) {
  std::mt19937 random(8128);
  return {Ring(random, Kind::kRough, 0, 0, 1000.0f, count, false)};
}

// A waved outline of `count` points.
std::vector<std::vector<Point3>> SmoothOutline(int64_t count) {
  std::mt19937 random(8128);
  return {Ring(random, Kind::kSmooth, 0, 0, 1000.0f, count, false)};
}

// A waved outline of 80 % of `count` points (900 from the centre where it crosses the x axis),
// a round hole of 10 % across its edge there, and a hole of two round loops that touch at
// (−200, 0) walked as one contour.
std::vector<std::vector<Point3>> CrossingOutline(int64_t count) {
  std::mt19937 random(8128);
  const int64_t outline = count * 8 / 10, across = count / 10, loops = count - outline - across;
  std::vector<std::vector<Point3>> contours = {
      Ring(random, Kind::kSmooth, 0, 0, 1000.0f, outline, false),
      Ring(random, Kind::kSmooth, 900, 0, 150.0f, across, true)};
  std::vector<Point3> touching;
  const int64_t first = loops / 2;
  for (int64_t i = 0; i < loops; ++i) {
    const bool left = i < first;
    const int64_t k = left ? i : i - first;
    const double a =
        -kTwoPi * static_cast<double>(k) / static_cast<double>(left ? first : loops - first);
    // Clockwise seen from above: z grows as −sin, as Ring winds.
    const double start = left ? 0.0 : kTwoPi / 2;
    const float cx = left ? -300.0f : -100.0f;
    touching.push_back({cx + 100.0f * static_cast<float>(std::cos(start + a)), 0.0f,
                        100.0f * static_cast<float>(-std::sin(start + a))});
  }
  touching[0] = touching[static_cast<size_t>(first)] = {-200.0f, 0.0f, 0.0f};
  contours.push_back(std::move(touching));
  return contours;
}

// An outline of 80 % of `count` points with √(count/10) holes on a grid inside it, wound
// against it, sharing the rest.
std::vector<std::vector<Point3>> OutlineWithHoles(Kind kind, int64_t count) {
  std::mt19937 random(4711);
  const int64_t holes =
      std::max<int64_t>(1, std::llround(std::sqrt(static_cast<double>(count) / 10)));
  const int64_t outlinePoints = count * 8 / 10;
  std::vector<std::vector<Point3>> contours = {
      Ring(random, kind, 0, 0, 1000.0f, outlinePoints, false)};
  // Inside the square inscribed in the outline's smallest radius (500 rough, 800 smooth).
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
  const float span = 660.0f;
  const float pitch = span / static_cast<float>(side);
  int64_t left = count - outlinePoints;
  for (int64_t h = 0; h < holes; ++h) {
    const int64_t points = left / (holes - h);
    left -= points;
    const float cx = -span / 2 + pitch * (static_cast<float>(h % side) + 0.5f);
    const float cz = -span / 2 + pitch * (static_cast<float>(h / side) + 0.5f);
    contours.push_back(Ring(random, kind, cx, cz, pitch * 0.45f, points, true));
  }
  return contours;
}

size_t PointCount(const std::vector<std::vector<Point3>>& contours) {
  size_t n = 0;
  for (const auto& contour : contours) n += contour.size();
  return n;
}

// The triangles a triangulation of the contours has: n + 2h − 2.
size_t ExpectedTriangles(const std::vector<std::vector<Point3>>& contours) {
  return PointCount(contours) + 2 * (contours.size() - 1) - 2;
}

// The outline's area less the holes' in the ground plane.
double CoveredArea(const std::vector<std::vector<Point3>>& contours) {
  double total = 0;
  for (size_t c = 0; c < contours.size(); ++c) {
    const std::vector<Point3>& ring = contours[c];
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const Point3& a = ring[i];
      const Point3& b = ring[(i + 1) % ring.size()];
      sum += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    total += (c == 0 ? 1 : -1) * std::abs(sum) / 2;
  }
  return total;
}

double TriangleArea(const Point3& a, const Point3& b, const Point3& c) {
  return std::abs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.z) - a.z) -
                  (static_cast<double>(b.z) - a.z) * (static_cast<double>(c.x) - a.x)) /
         2;
}

bool CloseTo(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(a, b); }

std::vector<std::vector<Point3>> Input(Shape shape, int64_t count) {
  switch (shape) {
    case Shape::kRough:
      return RoughOutline(count);
    case Shape::kSmooth:
      return SmoothOutline(count);
    case Shape::kHolesRough:
      return OutlineWithHoles(Kind::kRough, count);
    case Shape::kHolesSmooth:
      return OutlineWithHoles(Kind::kSmooth, count);
    case Shape::kCrossing:
      return CrossingOutline(count);
  }
  return {};
}

// The area the triangles cover in the ground plane, each point of `vertices` as (x, z).
template <class Index, class Point>
double CoveredBy(const std::vector<Index>& indices, const std::vector<Point>& vertices) {
  double area = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    area += TriangleArea(vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]);
  }
  return area;
}

// Our side of a case: the check of our answer and one timed tessellation, the same for the
// separate rows and those timed in turn.
struct OursSide {
  OursSide(Shape shape, const std::vector<std::vector<Point3>>& contours)
      : shape(shape), contours(contours) {}
  // Why our tessellation is wrong, or null: for simple outlines, other than n + 2h − 2
  // triangles or another area than the outline's less the holes'; crossing contours are
  // compared with CGAL's area in its check. Sets `area`, the area our triangles cover.
  const char* Wrong() {
    if (!Tessellate()) return "tessellation failed";
    area = CoveredBy(tessellator.indices, tessellator.vertices);
    if (shape != Shape::kCrossing &&
        (tessellator.indices.size() != 3 * ExpectedTriangles(contours) ||
         !CloseTo(area, CoveredArea(contours)))) {
      return "triangles do not cover the outline";
    }
    return nullptr;
  }
  void Run() {
    Tessellate();
    benchmark::DoNotOptimize(tessellator.indices.data());
  }
  bool Tessellate() {
    return tessellator.Tessellate(contours.data(), static_cast<int>(contours.size()));
  }
  double Triangles() const { return static_cast<double>(tessellator.indices.size() / 3); }

  const Shape shape;
  const std::vector<std::vector<Point3>>& contours;
  PolygonTessellator tessellator;
  double area = 0;
};

void TessellateCaldrix(benchmark::State& state, Shape shape) {
  const std::vector<std::vector<Point3>> contours = Input(shape, state.range(0));
  OursSide ours(shape, contours);
  if (const char* wrong = ours.Wrong()) {
    state.SkipWithError(wrong);
    return;
  }
  for (auto _ : state) ours.Run();
  state.counters["triangles"] = ours.Triangles();
  state.counters["area"] = ours.area;
}

// The sizes of a sweep from `smallest` to a million (a tenth of that in the smoke run).
void Sizes(benchmark::internal::Benchmark* b, int64_t smallest) {
  b->RangeMultiplier(10)->Range(smallest, bench::LargestSize(1000000));
}

#if defined(CALDRIX_HAVE_EARCUT) || defined(CALDRIX_HAVE_CGAL)
// Ours and a reference library's on the same contours in turn within one run (TimeInTurn): the
// separate rows are seconds apart, and the machine's load moving between them moves their ratio.
// Both answers are checked as the separate rows check them. `Reference` is made of the shape and
// contours; its Wrong() is its check (why its answer is wrong, or null), its Run() one timed
// tessellation, and kTheirs names its time counter (milliseconds per tessellation, as ours).
template <class Reference>
void TessellateInTurn(benchmark::State& state, Shape shape) {
  const std::vector<std::vector<Point3>> contours = Input(shape, state.range(0));
  OursSide ours(shape, contours);
  Reference reference(shape, contours);
  for (const char* wrong : {ours.Wrong(), reference.Wrong()}) {
    if (wrong) {
      state.SkipWithError(wrong);
      return;
    }
  }
  const bench::InTurnSeconds total = bench::TimeInTurn(
      state, [&ours] { ours.Run(); }, [&reference] { reference.Run(); });
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()), 1e3, "caldrix_ms",
                           Reference::kTheirs);
  state.counters["triangles"] = ours.Triangles();
}

// The sizes of the rows timed in turn: 1,000 to 100,000 points (earcut's jagged-star time grows
// much faster than the points, below; 10,000 in the smoke run).
void InTurnSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(1000, bench::LargestSize(100000));
}
#endif

BENCHMARK_CAPTURE(TessellateCaldrix, rough, Shape::kRough)
    ->Name("Tessellate/Caldrix")
    ->Apply([](auto* b) { Sizes(b, 100); }) -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TessellateCaldrix, smooth, Shape::kSmooth)
    ->Name("Smooth/Caldrix")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TessellateCaldrix, holesRough, Shape::kHolesRough)
    ->Name("HolesRough/Caldrix")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TessellateCaldrix, holesSmooth, Shape::kHolesSmooth)
    ->Name("HolesSmooth/Caldrix")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TessellateCaldrix, crossing, Shape::kCrossing)
    ->Name("Crossing/Caldrix")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_EARCUT
// earcut's input: rings of (x, z).
using EarcutPolygon = std::vector<std::vector<std::array<double, 2>>>;

EarcutPolygon EarcutInput(const std::vector<std::vector<Point3>>& contours) {
  EarcutPolygon polygon;
  for (const std::vector<Point3>& contour : contours) {
    polygon.emplace_back();
    for (const Point3& p : contour) polygon.back().push_back({p.x, p.z});
  }
  return polygon;
}

// True when earcut's triangles of `polygon` (made of the contours) are n + 2h − 2 that cover
// the outline's area less the holes'. `indices` receives them.
bool EarcutRight(const std::vector<std::vector<Point3>>& contours, const EarcutPolygon& polygon,
                 std::vector<uint32_t>& indices) {
  std::vector<Point3> flat;
  for (const std::vector<Point3>& contour : contours) {
    flat.insert(flat.end(), contour.begin(), contour.end());
  }
  indices = mapbox::earcut<uint32_t>(polygon);
  return indices.size() == 3 * ExpectedTriangles(contours) &&
         CloseTo(CoveredBy(indices, flat), CoveredArea(contours));
}

void TessellateEarcut(benchmark::State& state, Shape shape) {
  const std::vector<std::vector<Point3>> contours = Input(shape, state.range(0));
  const EarcutPolygon polygon = EarcutInput(contours);
  std::vector<uint32_t> indices;
  if (!EarcutRight(contours, polygon, indices)) {
    state.SkipWithError("earcut's triangles differ");
    return;
  }
  for (auto _ : state) {
    indices = mapbox::earcut<uint32_t>(polygon);
    benchmark::DoNotOptimize(indices.data());
  }
  state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}
// On the jagged star earcut's time grows much faster than the points (3.8 s at 100,000): the
// sweep stops there, as a million would take it most of an hour.
BENCHMARK_CAPTURE(TessellateEarcut, rough, Shape::kRough)
    ->Name("Tessellate/earcut")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000)) -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TessellateEarcut, smooth, Shape::kSmooth)
    ->Name("Smooth/earcut")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMicrosecond);
// earcut's side of TessellateInTurn.
struct EarcutSide {
  static constexpr const char* kTheirs = "earcut_ms";
  EarcutSide(Shape, const std::vector<std::vector<Point3>>& contours)
      : contours(contours), polygon(EarcutInput(contours)) {}
  const char* Wrong() {
    return EarcutRight(contours, polygon, indices) ? nullptr : "earcut's triangles differ";
  }
  void Run() {
    indices = mapbox::earcut<uint32_t>(polygon);
    benchmark::DoNotOptimize(indices.data());
  }
  const std::vector<std::vector<Point3>>& contours;
  const EarcutPolygon polygon;
  std::vector<uint32_t> indices;
};
void EarcutInTurn(benchmark::State& state, Shape shape) {
  TessellateInTurn<EarcutSide>(state, shape);
}
BENCHMARK_CAPTURE(EarcutInTurn, rough, Shape::kRough)
    ->Name("TessellateInTurn/both")
    ->Apply(InTurnSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EarcutInTurn, smooth, Shape::kSmooth)
    ->Name("SmoothInTurn/both")
    ->Apply(InTurnSizes)
    ->Unit(benchmark::kMillisecond);
#endif

#ifdef CALDRIX_HAVE_CGAL
// The constrained triangulation covers the convex hull; its faces inside the polygon are found
// by a flood fill that flips at every constraint, as CGAL's polygon triangulation example does.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
struct FaceInfo {
  int nesting = -1;
  bool Inside() const { return nesting % 2 == 1; }
};
using FaceBase =
    CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel,
                                              CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds =
    CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<Kernel>, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

void MarkNesting(Cdt& cdt) {
  for (Cdt::Face_handle f : cdt.all_face_handles()) f->info().nesting = -1;
  std::vector<Cdt::Face_handle> border = {cdt.infinite_face()};
  std::vector<Cdt::Face_handle> queue;
  for (int level = 0; !border.empty(); ++level) {
    std::vector<Cdt::Face_handle> next;
    for (Cdt::Face_handle start : border) {
      if (start->info().nesting != -1) continue;
      queue = {start};
      start->info().nesting = level;
      while (!queue.empty()) {
        const Cdt::Face_handle f = queue.back();
        queue.pop_back();
        for (int i = 0; i < 3; ++i) {
          const Cdt::Face_handle n = f->neighbor(i);
          if (n->info().nesting != -1) continue;
          if (cdt.is_constrained({f, i})) {
            next.push_back(n);
          } else {
            n->info().nesting = level;
            queue.push_back(n);
          }
        }
      }
    }
    border = std::move(next);
  }
}

// The timed job: the triangulation and the faces inside marked.
void TriangulateCgal(const std::vector<Kernel::Point_2>& points,
                     const std::vector<std::pair<size_t, size_t>>& edges, Cdt& cdt) {
  cdt.clear();
  cdt.insert_constraints(points.begin(), points.end(), edges.begin(), edges.end());
  MarkNesting(cdt);
}

// The number of triangles inside and their area: the check, outside the timed loop.
size_t InsideTriangles(const Cdt& cdt, double& area) {
  size_t inside = 0;
  area = 0;
  for (Cdt::Face_handle f : cdt.finite_face_handles()) {
    if (!f->info().Inside()) continue;
    ++inside;
    area += std::abs(CGAL::to_double(cdt.triangle(f).area()));
  }
  return inside;
}

// CGAL's input: the contours' points as (x, z) and each contour's edges as constraints.
struct CgalInput {
  explicit CgalInput(const std::vector<std::vector<Point3>>& contours) {
    for (const std::vector<Point3>& contour : contours) {
      const size_t first = points.size();
      for (size_t i = 0; i < contour.size(); ++i) {
        points.emplace_back(contour[i].x, contour[i].z);
        edges.emplace_back(first + i, first + (i + 1) % contour.size());
      }
    }
  }
  std::vector<Kernel::Point_2> points;
  std::vector<std::pair<size_t, size_t>> edges;
};

// Why CGAL's triangulation of the contours (left in `cdt`) is wrong, or null: for simple
// outlines, other than n + 2h − 2 triangles inside or another area than the outline's less the
// holes'; for crossing contours, another area than ours. `inside` and `area` receive its
// triangles inside and their area.
const char* CgalWrong(Shape shape, const std::vector<std::vector<Point3>>& contours,
                      const CgalInput& input, Cdt& cdt, size_t& inside, double& area) {
  TriangulateCgal(input.points, input.edges, cdt);
  inside = InsideTriangles(cdt, area);
  if (shape == Shape::kCrossing) {
    PolygonTessellator tessellator;
    if (!tessellator.Tessellate(contours.data(), static_cast<int>(contours.size())) ||
        !CloseTo(area, CoveredBy(tessellator.indices, tessellator.vertices))) {
      return "CGAL's triangles cover another area than ours";
    }
  } else if (inside != ExpectedTriangles(contours) || !CloseTo(area, CoveredArea(contours))) {
    return "CGAL's triangulation differs";
  }
  return nullptr;
}

void TessellateCgal(benchmark::State& state, Shape shape) {
  const std::vector<std::vector<Point3>> contours = Input(shape, state.range(0));
  const CgalInput input(contours);
  Cdt cdt;
  size_t inside = 0;
  double area = 0;
  if (const char* wrong = CgalWrong(shape, contours, input, cdt, inside, area)) {
    state.SkipWithError(wrong);
    return;
  }
  for (auto _ : state) {
    TriangulateCgal(input.points, input.edges, cdt);
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
  state.counters["triangles"] = static_cast<double>(inside);
  state.counters["area"] = area;
}
BENCHMARK_CAPTURE(TessellateCgal, rough, Shape::kRough)
    ->Name("Tessellate/CGAL")
    ->Apply([](auto* b) { Sizes(b, 100); }) -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TessellateCgal, smooth, Shape::kSmooth)
    ->Name("Smooth/CGAL")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TessellateCgal, holesRough, Shape::kHolesRough)
    ->Name("HolesRough/CGAL")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TessellateCgal, holesSmooth, Shape::kHolesSmooth)
    ->Name("HolesSmooth/CGAL")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TessellateCgal, crossing, Shape::kCrossing)
    ->Name("Crossing/CGAL")
    ->Apply([](auto* b) { Sizes(b, 1000); }) -> Unit(benchmark::kMillisecond);
// CGAL's side of TessellateInTurn.
struct CgalSide {
  static constexpr const char* kTheirs = "cgal_ms";
  CgalSide(Shape shape, const std::vector<std::vector<Point3>>& contours)
      : shape(shape), contours(contours), input(contours) {}
  const char* Wrong() {
    size_t inside = 0;
    double area = 0;
    return CgalWrong(shape, contours, input, cdt, inside, area);
  }
  void Run() {
    TriangulateCgal(input.points, input.edges, cdt);
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
  const Shape shape;
  const std::vector<std::vector<Point3>>& contours;
  const CgalInput input;
  Cdt cdt;
};
void CgalInTurn(benchmark::State& state, Shape shape) { TessellateInTurn<CgalSide>(state, shape); }
BENCHMARK_CAPTURE(CgalInTurn, holesRough, Shape::kHolesRough)
    ->Name("HolesRoughInTurn/both")
    ->Apply(InTurnSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CgalInTurn, holesSmooth, Shape::kHolesSmooth)
    ->Name("HolesSmoothInTurn/both")
    ->Apply(InTurnSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CgalInTurn, crossing, Shape::kCrossing)
    ->Name("CrossingInTurn/both")
    ->Apply(InTurnSizes)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
