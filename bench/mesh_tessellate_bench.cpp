// Triangulating outlines with PolygonTessellator, beside CGAL's constrained Delaunay
// triangulation of the same polygons (when it is linked in):
//   Tessellate     one rough outline (a jagged star: every point at a random radius between
//                  half and all of the outer radius, so the contour zigzags), 100 to 100,000
//                  points;
//   HolesRough     a rough outline with rough holes: 80 % of the points on the outline, the
//                  rest on √(n/10) holes laid on a grid inside it, 1,000 to 1,000,000 points;
//   HolesSmooth    the same with a gently waved outline and round holes.
// Each case checks both answers once before either is timed: n + 2h − 2 triangles (h holes)
// that cover the outline's area less the holes'.
//
// `--write_inputs=FOLDER` writes every input of the holed cases to FOLDER (one file each,
// "<case>-<points>.bin": the contour count, each contour's point count as 32-bit integers,
// then x, z of every point as 32-bit floats, all little-endian) and stops; the script
// bench/mesh_tessellate_earcut.py times earcut on those files.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "mesh/polygontessellator.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#endif

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;

enum class Kind { kRough, kSmooth };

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

std::vector<std::vector<Point3>> Input(Kind kind, bool holes, int64_t count) {
  return holes ? OutlineWithHoles(kind, count) : RoughOutline(count);
}

void TessellateCaldrix(benchmark::State& state, Kind kind, bool holes) {
  const std::vector<std::vector<Point3>> contours = Input(kind, holes, state.range(0));
  const int contourCount = static_cast<int>(contours.size());
  PolygonTessellator tessellator;
  if (!tessellator.Tessellate(contours.data(), contourCount) ||
      tessellator.indices.size() != 3 * ExpectedTriangles(contours)) {
    state.SkipWithError("tessellation failed");
    return;
  }
  double area = 0;
  for (size_t t = 0; t < tessellator.indices.size(); t += 3) {
    area += TriangleArea(tessellator.vertices[tessellator.indices[t]],
                         tessellator.vertices[tessellator.indices[t + 1]],
                         tessellator.vertices[tessellator.indices[t + 2]]);
  }
  if (!CloseTo(area, CoveredArea(contours))) {
    state.SkipWithError("triangles do not cover the outline");
    return;
  }
  for (auto _ : state) {
    tessellator.Tessellate(contours.data(), contourCount);
    benchmark::DoNotOptimize(tessellator.indices.data());
  }
  state.counters["triangles"] = static_cast<double>(tessellator.indices.size() / 3);
}

BENCHMARK_CAPTURE(TessellateCaldrix, rough, Kind::kRough, false)
    ->Name("Tessellate/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TessellateCaldrix, holesRough, Kind::kRough, true)
    ->Name("HolesRough/Caldrix")
    ->RangeMultiplier(10)
    ->Range(1000, bench::LargestSize(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TessellateCaldrix, holesSmooth, Kind::kSmooth, true)
    ->Name("HolesSmooth/Caldrix")
    ->RangeMultiplier(10)
    ->Range(1000, bench::LargestSize(1000000))
    ->Unit(benchmark::kMillisecond);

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

void TessellateCgal(benchmark::State& state, Kind kind, bool holes) {
  const std::vector<std::vector<Point3>> contours = Input(kind, holes, state.range(0));
  std::vector<Kernel::Point_2> points;
  std::vector<std::pair<size_t, size_t>> edges;
  for (const std::vector<Point3>& contour : contours) {
    const size_t first = points.size();
    for (size_t i = 0; i < contour.size(); ++i) {
      points.emplace_back(contour[i].x, contour[i].z);
      edges.emplace_back(first + i, first + (i + 1) % contour.size());
    }
  }
  Cdt cdt;
  TriangulateCgal(points, edges, cdt);
  double area = 0;
  if (InsideTriangles(cdt, area) != ExpectedTriangles(contours) ||
      !CloseTo(area, CoveredArea(contours))) {
    state.SkipWithError("CGAL's triangulation differs");
    return;
  }
  for (auto _ : state) {
    TriangulateCgal(points, edges, cdt);
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
  state.counters["triangles"] = static_cast<double>(ExpectedTriangles(contours));
}
BENCHMARK_CAPTURE(TessellateCgal, rough, Kind::kRough, false)
    ->Name("Tessellate/CGAL")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TessellateCgal, holesRough, Kind::kRough, true)
    ->Name("HolesRough/CGAL")
    ->RangeMultiplier(10)
    ->Range(1000, bench::LargestSize(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TessellateCgal, holesSmooth, Kind::kSmooth, true)
    ->Name("HolesSmooth/CGAL")
    ->RangeMultiplier(10)
    ->Range(1000, bench::LargestSize(1000000))
    ->Unit(benchmark::kMillisecond);
#endif

// Writes the holed inputs for the earcut script; false when a file could not be written.
bool WriteInputs(const std::string& folder) {
  for (const auto& [name, kind] :
       {std::pair{"HolesRough", Kind::kRough}, std::pair{"HolesSmooth", Kind::kSmooth}}) {
    for (int64_t count = 1000; count <= 1000000; count *= 10) {
      const std::vector<std::vector<Point3>> contours = OutlineWithHoles(kind, count);
      const std::string path = folder + "/" + name + "-" + std::to_string(count) + ".bin";
      std::FILE* file = std::fopen(path.c_str(), "wb");
      if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
      }
      std::vector<uint32_t> header = {static_cast<uint32_t>(contours.size())};
      for (const auto& contour : contours) header.push_back(static_cast<uint32_t>(contour.size()));
      bool ok = std::fwrite(header.data(), sizeof(uint32_t), header.size(), file) == header.size();
      for (const auto& contour : contours) {
        for (const Point3& p : contour) {
          const float xz[2] = {p.x, p.z};
          ok = ok && std::fwrite(xz, sizeof(float), 2, file) == 2;
        }
      }
      ok = std::fclose(file) == 0 && ok;
      if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
      }
      std::printf("%s\n", path.c_str());
    }
  }
  return true;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  constexpr const char* kWriteInputs = "--write_inputs=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kWriteInputs, std::strlen(kWriteInputs)) == 0) {
      return caldrix::WriteInputs(argv[i] + std::strlen(kWriteInputs)) ? 0 : 1;
    }
  }
  return caldrix::bench::RunWithRatios(argc, argv, "Caldrix");
}
