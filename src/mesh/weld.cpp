#include "mesh/weld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/check.h"
#include "foundation/triangles.h"

namespace caldrix {

namespace {

// Up to this many vertices the pairwise search is cheaper than setting up the grid.
constexpr size_t kPairwiseLimit = 79;

// Cells per axis; the vertical axis is coarse because most geometry is spread over the ground.
constexpr int kCellsX = 64;
constexpr int kCellsY = 8;
constexpr int kCellsZ = 64;

template <class Real>
bool Near(Real a, Real b, Real tolerance) {
  return a - b < tolerance && b - a < tolerance;
}

bool Near(const Point3& a, const Point3& b, float tolerance) {
  return Point3::IsNear(a, b, tolerance);
}

// The triangle-normal test of the rest of the program, so that a welded mesh keeps exactly
// the triangles that have a face normal.
bool HasFaceNormal(const Point3& a, const Point3& b, const Point3& c) {
  Point3 n;
  ComputeTriangleNormal(n, a, b, c);
  return Dot(n, n) > 0.0001f;
}

// Vertices with a position, a normal and texture coordinates, all compared.
template <class V>
struct SurfaceVertexTraits {
  using Vertex = V;
  using Real = float;
  static constexpr bool kCanDrop = true;
  static const Point3& Position(const Vertex& v) { return v.position; }
  static bool Agree(const Vertex& a, const Vertex& b, float t) {
    return Near(a.position, b.position, t) && Near(a.normal, b.normal, t) && Near(a.u, b.u, t) &&
           Near(a.v, b.v, t);
  }
};

struct PointTraits {
  using Vertex = Point3;
  using Real = float;
  static constexpr bool kCanDrop = true;
  static const Point3& Position(const Vertex& v) { return v; }
  static bool Agree(const Vertex& a, const Vertex& b, float t) { return Near(a, b, t); }
};

struct DPointTraits {
  using Vertex = DPoint3;
  using Real = double;
  static constexpr bool kCanDrop = false;
  static const DPoint3& Position(const Vertex& v) { return v; }
  static bool Agree(const Vertex& a, const Vertex& b, double t) {
    return Near(a.x, b.x, t) && Near(a.y, b.y, t) && Near(a.z, b.z, t);
  }
};

struct PositionNormalTraits {
  using Vertex = PositionNormal;
  using Real = float;
  static constexpr bool kCanDrop = true;
  static const Point3& Position(const Vertex& v) { return v.position; }
  static bool Agree(const Vertex& a, const Vertex& b, float t) {
    return Near(a.position, b.position, t) && Near(a.normal, b.normal, t);
  }
};

template <class P>
std::array<double, 3> Coordinates(const P& p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

// The grid over the position box: cell of a point and the range of cells within a distance.
class WeldGrid {
 public:
  template <class Traits>
  void Fit(const std::vector<typename Traits::Vertex>& vertices, double tolerance) {
    std::array<double, 3> lo = Coordinates(Traits::Position(vertices.front()));
    std::array<double, 3> hi = lo;
    for (const auto& vertex : vertices) {
      const std::array<double, 3> p = Coordinates(Traits::Position(vertex));
      for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = std::min(lo[axis], p[axis]);
        hi[axis] = std::max(hi[axis], p[axis]);
      }
    }
    const int cells[3] = {kCellsX, kCellsY, kCellsZ};
    for (int axis = 0; axis < 3; ++axis) {
      origin_[axis] = lo[axis];
      cellsPerUnit_[axis] = cells[axis] / std::max(hi[axis] - lo[axis], 1.0);
      // Twice the tolerance, in cells. The search widens by as many cells as this spans, so a
      // tolerance larger than a cell still finds every agreeing vertex.
      reach_[axis] = 2.0 * tolerance * cellsPerUnit_[axis];
    }
    heads_ = &Heads();
    heads_->assign(kCellsX * kCellsY * kCellsZ, -1);
    chain_.clear();
  }

  // Cell coordinates of p, and the inclusive cell ranges to search around it.
  void Locate(const std::array<double, 3>& p, int cell[3], int first[3], int last[3]) const {
    const int cells[3] = {kCellsX, kCellsY, kCellsZ};
    for (int axis = 0; axis < 3; ++axis) {
      const double f = (p[axis] - origin_[axis]) * cellsPerUnit_[axis];
      const int limit = cells[axis] - 1;
      cell[axis] = Clamp(f, limit);
      first[axis] = Clamp(f - reach_[axis], limit);
      last[axis] = Clamp(f + reach_[axis], limit);
      first[axis] = std::min(first[axis], cell[axis]);
      last[axis] = std::max(last[axis], cell[axis]);
    }
  }

  static int CellNumber(int x, int y, int z) { return x * (kCellsY * kCellsZ) + y * kCellsZ + z; }

  int Head(int cell) const { return (*heads_)[cell]; }
  const std::pair<int32_t, int32_t>& Link(int link) const { return chain_[link]; }

  void File(int cell, int32_t unique) {
    chain_.emplace_back(unique, (*heads_)[cell]);
    (*heads_)[cell] = static_cast<int32_t>(chain_.size() - 1);
  }

 private:
  // The whole cell number below `cell` (truncation is the floor here: negatives clamp to 0),
  // kept inside 0..limit.
  static int Clamp(double cell, int limit) {
    if (!(cell > 0)) return 0;  // also NaN
    if (cell >= limit) return limit;
    return static_cast<int>(cell);
  }

  double origin_[3] = {};
  double cellsPerUnit_[3] = {};
  double reach_[3] = {};
  // The cell heads (128 KB) are kept per thread: allocating them afresh for every weld costs
  // more than the weld itself on small lists.
  static std::vector<int32_t>& Heads() {
    thread_local std::vector<int32_t> heads;
    return heads;
  }

  std::vector<int32_t>* heads_ = nullptr;
  // {unique vertex number, next link} per filed vertex.
  std::vector<std::pair<int32_t, int32_t>> chain_;
};

template <class Traits>
void DropDegenerate(const std::vector<typename Traits::Vertex>& vertices,
                    std::vector<int32_t>& indices);

template <class Traits>
void Weld(std::vector<typename Traits::Vertex>& vertices, bool& welded,
          std::vector<int32_t>& indices, typename Traits::Real tolerance, bool drop) {
  using Vertex = typename Traits::Vertex;
  if (welded) return;
  welded = true;
  if (vertices.empty() || indices.empty()) return;
  const size_t count = vertices.size();
  for (int32_t index : indices) {
    CALDRIX_CHECK_RETURN(index >= 0 && static_cast<size_t>(index) < count);
  }

  // Unique vertices are compacted to the front of the list as they are found: the k-th unique
  // vertex is never found after vertex k, so its slot is free by then.
  std::vector<int32_t> remap(count);
  size_t uniqueCount = 0;
  auto keep = [&](size_t i) {
    if (uniqueCount != i) vertices[uniqueCount] = vertices[i];
    return static_cast<int32_t>(uniqueCount++);
  };

  if (count <= kPairwiseLimit) {
    for (size_t i = 0; i < count; ++i) {
      size_t match = 0;
      while (match < uniqueCount && !Traits::Agree(vertices[i], vertices[match], tolerance)) {
        ++match;
      }
      remap[i] = match < uniqueCount ? static_cast<int32_t>(match) : keep(i);
    }
  } else {
    WeldGrid grid;
    grid.Fit<Traits>(vertices, static_cast<double>(tolerance));
    int cell[3];
    int first[3];
    int last[3];
    for (size_t i = 0; i < count; ++i) {
      const Vertex& vertex = vertices[i];
      grid.Locate(Coordinates(Traits::Position(vertex)), cell, first, last);
      int32_t match = -1;
      for (int x = first[0]; x <= last[0] && match < 0; ++x) {
        for (int y = first[1]; y <= last[1] && match < 0; ++y) {
          for (int z = first[2]; z <= last[2] && match < 0; ++z) {
            for (int link = grid.Head(WeldGrid::CellNumber(x, y, z)); link >= 0;) {
              const auto& [candidate, next] = grid.Link(link);
              if (Traits::Agree(vertex, vertices[candidate], tolerance)) {
                match = candidate;
                break;
              }
              link = next;
            }
          }
        }
      }
      if (match < 0) {
        match = keep(i);
        grid.File(WeldGrid::CellNumber(cell[0], cell[1], cell[2]), match);
      }
      remap[i] = match;
    }
  }

  for (int32_t& index : indices) index = remap[index];
  vertices.resize(uniqueCount);

  if constexpr (Traits::kCanDrop) {
    if (drop) DropDegenerate<Traits>(vertices, indices);
  }
}

template <class Traits>
void DropDegenerate(const std::vector<typename Traits::Vertex>& vertices,
                    std::vector<int32_t>& indices) {
  size_t kept = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int32_t a = indices[t];
    const int32_t b = indices[t + 1];
    const int32_t c = indices[t + 2];
    if (a == b || b == c || a == c) continue;
    const auto& pa = Traits::Position(vertices[a]);
    const auto& pb = Traits::Position(vertices[b]);
    const auto& pc = Traits::Position(vertices[c]);
    if (!HasFaceNormal(pa, pb, pc)) continue;
    indices[kept] = a;
    indices[kept + 1] = b;
    indices[kept + 2] = c;
    kept += 3;
  }
  indices.resize(kept);
}

}  // namespace

void WeldVertices(std::vector<MeshVertex>& vertices, bool& welded, std::vector<int32_t>& indices,
                  float tolerance) {
  Weld<SurfaceVertexTraits<MeshVertex>>(vertices, welded, indices, tolerance, true);
}

void WeldVerticesLayout2(std::vector<Point3>& points, bool& welded, std::vector<int32_t>& indices,
                         float tolerance, bool dropDegenerate) {
  Weld<PointTraits>(points, welded, indices, tolerance, dropDegenerate);
}

void WeldVerticesDouble(std::vector<DPoint3>& points, bool& welded, std::vector<int32_t>& indices,
                        double tolerance) {
  Weld<DPointTraits>(points, welded, indices, tolerance, false);
}

void WeldVerticesLayout3(std::vector<PositionNormal>& vertices, bool& welded,
                         std::vector<int32_t>& indices, float tolerance) {
  Weld<PositionNormalTraits>(vertices, welded, indices, tolerance, true);
}

void WeldVerticesLayout4(std::vector<Vertex36>& vertices, bool& welded,
                         std::vector<int32_t>& indices, float tolerance) {
  Weld<SurfaceVertexTraits<Vertex36>>(vertices, welded, indices, tolerance, true);
}

int32_t VertexList36::Add(const Vertex36& vertex) {
  vertices.push_back(vertex);
  welded = false;
  return static_cast<int32_t>(vertices.size() - 1);
}

}  // namespace caldrix
