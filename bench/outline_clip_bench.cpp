// Outline clipping beside Clipper (when it is linked in), on the same smooth outlines of 10 to
// 100,000 vertices:
// - "ConvexWindowClip": a polygon cut to a box by our clipper for convex windows only (one pass
//   per side of the box), with nothing beside it: Clipper has no such clipper, and setting its
//   general boolean beside a special case would flatter ours.
// - "ConvexWindowGeneralClip": the same cut by our general outline clip (below), beside
//   Clipper's general intersection with the box: like against like.
// - "OutlineClip": the general case, a polygon cut to another outline, not convex, by the clip
//   outline's half-plane tree (made in the timed loop, as a one-off clip must), beside Clipper's
//   intersection. From 64 points the tree hands the polygon to the sweep that the union also
//   uses, and its nodes are never made; below that the tree cuts it.
// - "OutlineBothSidesClip": the same cut asked for both sides, kept and removed, as the
//   terrain's cell pieces ask; beside Clipper's intersection and difference.
// - "OutlineWithHoleClip": the same with a hole in the clip outline. The hole lies inside the
//   cut, which is then no set of simple polygons: from 64 points the polygon is cut in two
//   across the hole (told from the hole's place before any sweep is run) and each half swept
//   against the outlines' parts on its side; below that the tree cuts it.
// - "OutlineClipKeptTree": the tree's own cut alone (a tree kept and walked, as the terrain's
//   small cell polygons are cut), with nothing beside it.
// Each case checks its area once before it is timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "benchmain.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "mesh_ratio.h"
#include "outline/bsp2d.h"
#include "outline/polygonclip.h"

#ifdef CALDRIX_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace caldrix {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Box2 kBox{-60.0f, -40.0f, 60.0f, 70.0f};

// A smooth wobbly outline of `count` points about (cx, cy), radii between about 50 and 100,
// counter-clockwise in x right, y up: a tessellated curve like those of ground areas.
std::vector<Point2> Blob(int64_t count, float cx, float cy, double phase) {
  std::vector<Point2> points;
  for (int64_t i = 0; i < count; ++i) {
    const double a = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(count);
    const double r =
        75.0 + 15.0 * std::sin(3.0 * a + phase) + 8.0 * std::sin(7.0 * a + 2.0 * phase);
    points.push_back(
        {cx + static_cast<float>(r * std::cos(a)), cy + static_cast<float>(r * std::sin(a))});
  }
  return points;
}

// The subject and the clip outline of the tree cases, overlapping by about half.
std::vector<Point3> Subject(int64_t count) {
  std::vector<Point3> out;
  for (const Point2& p : Blob(count, 0, 0, 0.3)) out.push_back({p.x, 0.0f, p.y});
  return out;
}
std::vector<Point3> ClipOutline(int64_t count) {
  std::vector<Point3> out;
  for (const Point2& p : Blob(count, 60, 30, 1.7)) out.push_back({p.x, 0.0f, p.y});
  return out;
}

// The hole of the clip outline: a small blob inside it where it overlaps the subject, running
// the other way.
std::vector<Point3> ClipHole(int64_t count) {
  std::vector<Point3> out;
  for (const Point2& p : Blob(std::max<int64_t>(count / 4, 8), 60, 30, 2.9)) {
    out.push_back({40.0f + (p.x - 60.0f) * 0.2f, 0.0f, 20.0f + (p.y - 30.0f) * 0.2f});
  }
  std::reverse(out.begin(), out.end());
  return out;
}

double Area2D(const std::vector<Point2>& polygon) {
  double sum = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % polygon.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(sum) / 2;
}

double AreaXZ(const std::vector<std::vector<Point3>>& pieces) {
  double total = 0;
  for (const auto& piece : pieces) {
    double sum = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
      const Point3& a = piece[i];
      const Point3& b = piece[(i + 1) % piece.size()];
      sum += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    total += sum / 2;
  }
  return std::abs(total);
}

bool ClipByTree(const std::vector<Point3>& subject, const std::vector<Point3>& outline,
                std::vector<std::vector<Point3>>& kept) {
  Bsp2D tree;
  tree.BuildFromPoints(outline, -1, 1, false, 0.0f);
  kept.clear();
  tree.ClipPointPolygons(subject, kept, nullptr);
  return !tree.IsEmpty();
}

// --- A polygon cut to a box (a convex window)
// ----------------------------------------------------------------------

void BoxCaldrix(benchmark::State& state) {
  const std::vector<Point2> star = Blob(state.range(0), 0, 0, 0.9);
  std::vector<Point2> polygon = star;
  ClipPolygon2DToBox(polygon, kBox);
  if (polygon.size() < 3 || !(Area2D(polygon) > 0)) {
    state.SkipWithError("box clip failed");
    return;
  }
  for (auto _ : state) {
    polygon = star;
    ClipPolygon2DToBox(polygon, kBox);
    benchmark::DoNotOptimize(polygon.data());
  }
  state.counters["area"] = Area2D(polygon);
}
BENCHMARK(BoxCaldrix)
    ->Name("ConvexWindowClip/Caldrix")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

// The box as an outline, anticlockwise as the subjects run.
std::vector<Point3> BoxOutline() {
  return {{kBox.minX, 0.0f, kBox.minY},
          {kBox.maxX, 0.0f, kBox.minY},
          {kBox.maxX, 0.0f, kBox.maxY},
          {kBox.minX, 0.0f, kBox.maxY}};
}

std::vector<Point3> BoxSubject(int64_t count) {
  std::vector<Point3> out;
  for (const Point2& p : Blob(count, 0, 0, 0.9)) out.push_back({p.x, 0.0f, p.y});
  return out;
}

void BoxGeneralCaldrix(benchmark::State& state) {
  const std::vector<Point3> subject = BoxSubject(state.range(0));
  const std::vector<Point3> box = BoxOutline();
  std::vector<Point2> special = Blob(state.range(0), 0, 0, 0.9);
  ClipPolygon2DToBox(special, kBox);
  std::vector<std::vector<Point3>> kept;
  const double expected = Area2D(special);
  if (!ClipByTree(subject, box, kept) || !(std::abs(AreaXZ(kept) - expected) <= 1e-4 * expected)) {
    state.SkipWithError("general box clip differs from the convex window's");
    return;
  }
  for (auto _ : state) {
    ClipByTree(subject, box, kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.counters["area"] = AreaXZ(kept);
}
BENCHMARK(BoxGeneralCaldrix)
    ->Name("ConvexWindowGeneralClip/Caldrix")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

// --- A polygon cut to another outline ------------------------------------------------------------

void OutlineCaldrix(benchmark::State& state) {
  const std::vector<Point3> subject = Subject(state.range(0));
  const std::vector<Point3> outline = ClipOutline(state.range(0));
  std::vector<std::vector<Point3>> kept;
  if (!ClipByTree(subject, outline, kept) || !(AreaXZ(kept) > 0)) {
    state.SkipWithError("outline clip failed");
    return;
  }
  for (auto _ : state) {
    ClipByTree(subject, outline, kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.counters["pieces"] = static_cast<double>(kept.size());
  state.counters["area"] = AreaXZ(kept);
}
BENCHMARK(OutlineCaldrix)
    ->Name("OutlineClip/Caldrix")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

bool ClipBothSidesByTree(const std::vector<Point3>& subject, const std::vector<Point3>& outline,
                         std::vector<std::vector<Point3>>& kept,
                         std::vector<std::vector<Point3>>& removed) {
  Bsp2D tree;
  tree.BuildFromPoints(outline, -1, 1, false, 0.0f);
  kept.clear();
  removed.clear();
  tree.ClipPointPolygons(subject, kept, &removed);
  return !tree.IsEmpty();
}

void OutlineBothSidesCaldrix(benchmark::State& state) {
  const std::vector<Point3> subject = Subject(state.range(0));
  const std::vector<Point3> outline = ClipOutline(state.range(0));
  std::vector<std::vector<Point3>> kept, removed;
  // The two sides must make up the subject.
  if (!ClipBothSidesByTree(subject, outline, kept, removed) || !(AreaXZ(kept) > 0) ||
      !(AreaXZ(removed) > 0) ||
      !(std::abs(AreaXZ(kept) + AreaXZ(removed) - AreaXZ({subject})) <= 1e-4 * AreaXZ({subject}))) {
    state.SkipWithError("outline clip of both sides failed");
    return;
  }
  for (auto _ : state) {
    ClipBothSidesByTree(subject, outline, kept, removed);
    benchmark::DoNotOptimize(kept.data());
    benchmark::DoNotOptimize(removed.data());
  }
  state.counters["pieces"] = static_cast<double>(kept.size() + removed.size());
  state.counters["area"] = AreaXZ(kept) + AreaXZ(removed);
}
BENCHMARK(OutlineBothSidesCaldrix)
    ->Name("OutlineBothSidesClip/Caldrix")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

bool ClipByTreeWithHole(const std::vector<Point3>& subject, const std::vector<Point3>& outline,
                        const std::vector<Point3>& hole, std::vector<std::vector<Point3>>& kept) {
  Bsp2D tree;
  tree.BuildFromPolylines({outline, hole}, -1, 1, 0.0f);
  kept.clear();
  tree.ClipPointPolygons(subject, kept, nullptr);
  return !tree.IsEmpty();
}

void OutlineWithHoleCaldrix(benchmark::State& state) {
  const std::vector<Point3> subject = Subject(state.range(0));
  const std::vector<Point3> outline = ClipOutline(state.range(0));
  const std::vector<Point3> hole = ClipHole(state.range(0));
  std::vector<std::vector<Point3>> kept, whole;
  ClipByTree(subject, outline, whole);
  // The hole must take area away from the cut without the hole.
  if (!ClipByTreeWithHole(subject, outline, hole, kept) ||
      !(AreaXZ(kept) > 0 && AreaXZ(kept) < AreaXZ(whole) * 0.99)) {
    state.SkipWithError("outline clip with a hole failed");
    return;
  }
  for (auto _ : state) {
    ClipByTreeWithHole(subject, outline, hole, kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.counters["pieces"] = static_cast<double>(kept.size());
  state.counters["area"] = AreaXZ(kept);
}
BENCHMARK(OutlineWithHoleCaldrix)
    ->Name("OutlineWithHoleClip/Caldrix")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

// The tree kept by its owner: only the clip is timed.
void KeptTreeCaldrix(benchmark::State& state) {
  const std::vector<Point3> subject = Subject(state.range(0));
  std::vector<MeshVertex> vertices;
  for (const Point3& p : subject) vertices.push_back({p, {0, 1, 0}, p.x, p.z});
  Bsp2D tree;
  tree.BuildFromPoints(ClipOutline(state.range(0)), -1, 1, false, 0.0f);
  tree.Contains(0, 0);  // the nodes are made here, outside the timed loop
  std::vector<std::vector<MeshVertex>> pieces;
  std::vector<std::vector<Point3>> kept;
  for (auto _ : state) {
    pieces.clear();
    tree.ClipPolygons(vertices, pieces, nullptr, Bsp2D::Keep::kTreeSetting);
    benchmark::DoNotOptimize(pieces.data());
  }
  for (const auto& piece : pieces) {
    std::vector<Point3>& k = kept.emplace_back();
    for (const MeshVertex& v : piece) k.push_back(v.position);
  }
  state.counters["area"] = AreaXZ(kept);
}
BENCHMARK(KeptTreeCaldrix)
    ->Name("OutlineClipKeptTree/Caldrix")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CLIPPER
// Clipper works on integers: ten-thousandths of an inch.
constexpr double kClipperScale = 10000.0;

ClipperLib::IntPoint ToClipper(double x, double y) {
  return {static_cast<ClipperLib::cInt>(std::llround(x * kClipperScale)),
          static_cast<ClipperLib::cInt>(std::llround(y * kClipperScale))};
}

double ClipperArea(const ClipperLib::Paths& paths) {
  double area = 0;
  for (const auto& path : paths) area += ClipperLib::Area(path);
  return std::abs(area) / (kClipperScale * kClipperScale);
}

bool CloseTo(double a, double b, double relative) {
  return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

void Intersect(const ClipperLib::Path& subject, const ClipperLib::Path& clip,
               ClipperLib::Paths& solution) {
  ClipperLib::Clipper clipper;
  clipper.AddPath(subject, ClipperLib::ptSubject, true);
  clipper.AddPath(clip, ClipperLib::ptClip, true);
  clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                  ClipperLib::pftNonZero);
}

void BoxClipper(benchmark::State& state) {
  ClipperLib::Path subject;
  for (const Point2& p : Blob(state.range(0), 0, 0, 0.9)) subject.push_back(ToClipper(p.x, p.y));
  const ClipperLib::Path box = {ToClipper(kBox.minX, kBox.minY), ToClipper(kBox.maxX, kBox.minY),
                                ToClipper(kBox.maxX, kBox.maxY), ToClipper(kBox.minX, kBox.maxY)};
  ClipperLib::Paths solution;
  Intersect(subject, box, solution);
  std::vector<Point2> ours = Blob(state.range(0), 0, 0, 0.9);
  ClipPolygon2DToBox(ours, kBox);
  if (!CloseTo(ClipperArea(solution), Area2D(ours), 1e-4)) {
    state.SkipWithError("Clipper's box clip differs from ours");
    return;
  }
  for (auto _ : state) {
    Intersect(subject, box, solution);
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["area"] = ClipperArea(solution);
}
BENCHMARK(BoxClipper)
    ->Name("ConvexWindowGeneralClip/Clipper")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

void OutlineClipper(benchmark::State& state) {
  const std::vector<Point3> subjectPoints = Subject(state.range(0));
  const std::vector<Point3> outlinePoints = ClipOutline(state.range(0));
  ClipperLib::Path subject, clip;
  for (const Point3& p : subjectPoints) subject.push_back(ToClipper(p.x, p.z));
  for (const Point3& p : outlinePoints) clip.push_back(ToClipper(p.x, p.z));
  ClipperLib::Paths solution;
  Intersect(subject, clip, solution);
  std::vector<std::vector<Point3>> ours;
  ClipByTree(subjectPoints, outlinePoints, ours);
  if (!CloseTo(ClipperArea(solution), AreaXZ(ours), 1e-4)) {
    state.SkipWithError("Clipper's outline clip differs from ours");
    return;
  }
  for (auto _ : state) {
    Intersect(subject, clip, solution);
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["pieces"] = static_cast<double>(solution.size());
  state.counters["area"] = ClipperArea(solution);
}
BENCHMARK(OutlineClipper)
    ->Name("OutlineClip/Clipper")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
void OutlineBothSidesClipper(benchmark::State& state) {
  const std::vector<Point3> subjectPoints = Subject(state.range(0));
  const std::vector<Point3> outlinePoints = ClipOutline(state.range(0));
  ClipperLib::Path subject, clip;
  for (const Point3& p : subjectPoints) subject.push_back(ToClipper(p.x, p.z));
  for (const Point3& p : outlinePoints) clip.push_back(ToClipper(p.x, p.z));
  ClipperLib::Paths inside, outside;
  auto run = [&] {
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(clip, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    clipper.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
  };
  run();
  std::vector<std::vector<Point3>> kept, removed;
  ClipBothSidesByTree(subjectPoints, outlinePoints, kept, removed);
  if (!CloseTo(ClipperArea(inside), AreaXZ(kept), 1e-4) ||
      !CloseTo(ClipperArea(outside), AreaXZ(removed), 1e-4)) {
    state.SkipWithError("Clipper's clip of both sides differs from ours");
    return;
  }
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(inside.data());
    benchmark::DoNotOptimize(outside.data());
  }
  state.counters["pieces"] = static_cast<double>(inside.size() + outside.size());
  state.counters["area"] = ClipperArea(inside) + ClipperArea(outside);
}
BENCHMARK(OutlineBothSidesClipper)
    ->Name("OutlineBothSidesClip/Clipper")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

void OutlineWithHoleClipper(benchmark::State& state) {
  const std::vector<Point3> subjectPoints = Subject(state.range(0));
  const std::vector<Point3> outlinePoints = ClipOutline(state.range(0));
  const std::vector<Point3> holePoints = ClipHole(state.range(0));
  ClipperLib::Paths subject(1), clip(2);
  for (const Point3& p : subjectPoints) subject[0].push_back(ToClipper(p.x, p.z));
  for (const Point3& p : outlinePoints) clip[0].push_back(ToClipper(p.x, p.z));
  for (const Point3& p : holePoints) clip[1].push_back(ToClipper(p.x, p.z));
  ClipperLib::Paths solution;
  auto run = [&] {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
  };
  run();
  std::vector<std::vector<Point3>> ours;
  ClipByTreeWithHole(subjectPoints, outlinePoints, holePoints, ours);
  if (!CloseTo(ClipperArea(solution), AreaXZ(ours), 1e-4)) {
    state.SkipWithError("Clipper's outline clip with a hole differs from ours");
    return;
  }
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["pieces"] = static_cast<double>(solution.size());
  state.counters["area"] = ClipperArea(solution);
}
BENCHMARK(OutlineWithHoleClipper)
    ->Name("OutlineWithHoleClip/Clipper")
    ->RangeMultiplier(10)
    ->Range(10, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  benchmark::AddCustomContext("load", caldrix::bench::LoadAverages());
  const int result = caldrix::bench::RunWithRatios(argc, argv, "Caldrix");
  std::printf("load after the run: %s\n", caldrix::bench::LoadAverages().c_str());
  return result;
}
