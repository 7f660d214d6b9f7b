#include "mesh/weld.h"

#include <algorithm>
#include <cmath>

#include "foundation/check.h"

namespace caldrix {

namespace {

// Up to this many vertices the pairwise search is cheaper than setting up the grid.
constexpr size_t kPairwiseLimit = 79;

// Cells per axis; the vertical axis is coarse because most geometry is spread over the ground.
constexpr int kCellsX = 64;
constexpr int kCellsY = 8;
constexpr int kCellsZ = 64;

// |a - b| < tolerance is the same test as a - b < tolerance && b - a < tolerance (negating a
// rounded difference is exact, and NaN fails both). The parts of a vertex are combined with
// `&`, not `&&`: every part is usually compared anyway, and without early exits there are no
// branches to mispredict.
template <class Real>
bool Near(Real a, Real b, Real tolerance) {
  return std::fabs(a - b) < tolerance;
}

bool Near(const Point3& a, const Point3& b, float tolerance) {
  return Near(a.x, b.x, tolerance) & Near(a.y, b.y, tolerance) & Near(a.z, b.z, tolerance);
}

// The triangle-normal test of the rest of the program (the normalized cross product has a
// squared length above 0.0001), so that a welded mesh keeps exactly the triangles that have a
// face normal. Well inside the float range the normalized cross product has unit length, so
// only a cross product near zero or near overflow needs the normalizing itself. Inlined: the
// filter calls it once per triangle.
[[gnu::always_inline]] inline bool HasFaceNormal(const Point3& a, const Point3& b,
                                                 const Point3& c) {
  Point3 n = Cross(b - a, c - a);
  // Largest component in 1e-29..1e29: the squared length lies in 1e-58..3e58.
  const float largest = std::max(std::max(std::fabs(n.x), std::fabs(n.y)), std::fabs(n.z));
  if (largest >= 1e-29f && largest <= 1e29f) return true;
  n.Normalize();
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
    return Near(a.position, b.position, t) & Near(a.normal, b.normal, t) & Near(a.u, b.u, t) &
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
    return Near(a.x, b.x, t) & Near(a.y, b.y, t) & Near(a.z, b.z, t);
  }
};

struct PositionNormalTraits {
  using Vertex = PositionNormal;
  using Real = float;
  static constexpr bool kCanDrop = true;
  static const Point3& Position(const Vertex& v) { return v.position; }
  static bool Agree(const Vertex& a, const Vertex& b, float t) {
    return Near(a.position, b.position, t) & Near(a.normal, b.normal, t);
  }
};

// Scratch arrays kept per thread between welds: allocating and faulting in fresh pages costs
// more than the weld itself on small lists. Arrays that grew past kScratchKeepBytes for a huge
// list are released afterwards, so a thread does not hold on to them.
constexpr size_t kScratchKeepBytes = size_t(4) << 20;

template <class T, int Slot>
std::vector<T>& Scratch() {
  thread_local std::vector<T> buffer;
  return buffer;
}

template <class T>
void ReleaseIfLarge(std::vector<T>& buffer) {
  if (buffer.capacity() * sizeof(T) > kScratchKeepBytes) std::vector<T>().swap(buffer);
}

// The whole cell number below `cell` (truncation is the floor here: negatives clamp to 0),
// kept inside 0..limit.
int64_t ClampCell(double cell, int64_t limit) {
  if (!(cell > 0)) return 0;  // also NaN
  if (cell >= static_cast<double>(limit)) return limit;
  return static_cast<int64_t>(cell);
}

// Open-addressed table from a fine cell key to the newest unique vertex filed in that cell.
// Only cells that hold a vertex take room, so the fine cells can be far smaller than the coarse
// ones. A key and its head share one 8-byte slot: one cache line per look-up.
class CellTable {
 public:
  static constexpr uint32_t kEmpty = ~uint32_t(0);

  CellTable() : slots_(Scratch<Slot, 0>()) {}
  ~CellTable() { ReleaseIfLarge(slots_); }
  CellTable(const CellTable&) = delete;
  CellTable& operator=(const CellTable&) = delete;

  void Reset(size_t expected) {
    size_t capacity = 64;
    while (capacity < expected) capacity *= 2;
    Resize(capacity);
  }

  int32_t Find(uint32_t key) const {
    for (size_t slot = Index(key);; slot = (slot + 1) & mask_) {
      if (slots_[slot].key == key) return slots_[slot].head;
      if (slots_[slot].key == kEmpty) return -1;
    }
  }

  void Prefetch(uint32_t key) const { __builtin_prefetch(&slots_[Index(key)]); }

  // The head of the cell's chain, made empty (-1) when the cell is new.
  int32_t& Head(uint32_t key) {
    // Linear probing stays short up to a load of 0.7.
    if ((used_ + 1) * 10 > slots_.size() * 7) Grow();
    size_t slot = Index(key);
    while (slots_[slot].key != key) {
      if (slots_[slot].key == kEmpty) {
        slots_[slot] = {key, -1};
        ++used_;
        break;
      }
      slot = (slot + 1) & mask_;
    }
    return slots_[slot].head;
  }

 private:
  struct Slot {
    uint32_t key;
    int32_t head;
  };

  size_t Index(uint32_t key) const {
    return static_cast<size_t>((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void Resize(size_t capacity) {
    slots_.assign(capacity, Slot{kEmpty, -1});
    mask_ = capacity - 1;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c /= 2) --shift_;
    used_ = 0;
  }

  void Grow() {
    const std::vector<Slot> old(slots_.begin(), slots_.end());
    Resize(old.size() * 2);
    for (const Slot& s : old) {
      if (s.key == kEmpty) continue;
      size_t slot = Index(s.key);
      while (slots_[slot].key != kEmpty) slot = (slot + 1) & mask_;
      slots_[slot] = s;
      ++used_;
    }
  }

  std::vector<Slot>& slots_;
  size_t mask_ = 0;
  int shift_ = 64;
  size_t used_ = 0;
};

// The search that the 64 × 8 × 64 grid defines: for a vertex, the first agreeing unique vertex
// scanning the cells within twice the tolerance (x, then y, then z ascending), each cell newest
// first. Scanning is only one way to find it: the winner is the agreeing candidate in that cell
// range with the lowest cell number and, within its cell, the highest unique number.
//
// Each grid cell is split into a power-of-two number of fine cells per axis (exactly nested:
// scaling by a power of two is exact), small enough that most vertices lie in one fine cell
// with every candidate that could agree. Only fine cells that hold vertices are stored, so a
// fine split costs nothing for sparse cells, and a dense cell no longer makes every vertex in
// it walk a long chain.
template <class Traits>
class WeldSearch {
 public:
  using Vertex = typename Traits::Vertex;
  using Real = typename Traits::Real;

  WeldSearch(const std::vector<Vertex>& vertices, Real tolerance)
      : vertices_(vertices), tolerance_(tolerance), next_(Scratch<int32_t, 2>()) {
    // The box in the vertices' own precision: minimum and maximum are exact, so widening to
    // double afterwards gives the same box.
    const auto& start = Traits::Position(vertices.front());
    Real lo[3] = {start.x, start.y, start.z};
    Real hi[3] = {start.x, start.y, start.z};
    for (const Vertex& vertex : vertices) {
      const auto& p = Traits::Position(vertex);
      lo[0] = std::min(lo[0], p.x);
      lo[1] = std::min(lo[1], p.y);
      lo[2] = std::min(lo[2], p.z);
      hi[0] = std::max(hi[0], p.x);
      hi[1] = std::max(hi[1], p.y);
      hi[2] = std::max(hi[2], p.z);
    }
    for (int axis = 0; axis < 3; ++axis) {
      Axis& a = axes_[axis];
      a.origin = double(lo[axis]);
      a.cellsPerUnit = kCells[axis] / std::max(double(hi[axis]) - double(lo[axis]), 1.0);
      // Twice the tolerance, in cells. The search widens by as many cells as this spans, so a
      // tolerance larger than a cell still finds every agreeing vertex. A tolerance nothing
      // can agree within (zero, negative, NaN) needs no reach.
      const double reach = 2.0 * double(tolerance) * a.cellsPerUnit;
      a.reach = reach > 0 ? reach : 0.0;
      // Rounding in the cell coordinates is far below 1e-12 of a cell (they stay within
      // 0..64). Where the reach itself is below that, a margin keeps a vertex that agrees
      // inside the fine range; candidates are still confined to the grid's own range.
      a.margin = a.reach >= 1e-12 ? 0.0 : 1e-12;
      // Fine cells at least eight times the reach, so that a vertex seldom needs a neighbour.
      a.fineShift = 0;
      while (a.fineShift < kMaxFineShift &&
             (a.reach + a.margin) * double(int64_t(2) << a.fineShift) <= 0.125) {
        ++a.fineShift;
      }
      a.scale = double(int64_t(1) << a.fineShift);
      a.fineLimit = (int64_t(kCells[axis]) << a.fineShift) - 1;
      // A point farther than this from its fine cell's faces (in fine cells) has everything
      // within reach inside its own fine cell; the slack is a little wider than the reach so
      // that rounding can only send a point to the full computation.
      a.slack = (a.reach + a.margin) * a.scale * (1 + 1e-6) + 1e-9;
    }
    cells_.Reset(vertices.size() / 4);
    next_.clear();
  }

  ~WeldSearch() { ReleaseIfLarge(next_); }
  WeldSearch(const WeldSearch&) = delete;
  WeldSearch& operator=(const WeldSearch&) = delete;

  // Where to look for a vertex: its own fine cell, and the fine cells within reach.
  struct Query {
    uint32_t key;
    bool single;
    int32_t first[3];
    int32_t last[3];
  };

  // Fills the query for `vertex` and starts loading its cell's slot, so that the look-ups of a
  // batch of vertices overlap instead of waiting for memory one after another.
  void Locate(const Vertex& vertex, Query& query) const {
    const auto& p = Traits::Position(vertex);
    const double c[3] = {double(p.x), double(p.y), double(p.z)};
    int64_t own[3];
    query.single = true;
    for (int axis = 0; axis < 3; ++axis) {
      const Axis& a = axes_[axis];
      const double f = (c[axis] - a.origin) * a.cellsPerUnit;
      const double scale = a.scale;
      const double g = f * scale;
      if (g > 0 && g < static_cast<double>(a.fineLimit)) {
        const int64_t cell = static_cast<int64_t>(g);
        const double inside = g - static_cast<double>(cell);
        if (inside >= a.slack && inside < 1.0 - a.slack) {
          own[axis] = cell;
          query.first[axis] = query.last[axis] = static_cast<int32_t>(cell);
          continue;
        }
      }
      own[axis] = ClampCell(g, a.fineLimit);
      int64_t first = ClampCell((f - a.reach - a.margin) * scale, a.fineLimit);
      int64_t last = ClampCell((f + a.reach + a.margin) * scale, a.fineLimit);
      if (first != own[axis] || last != own[axis]) {
        // Keep to the grid's own range of cells.
        const int64_t limit = kCells[axis] - 1;
        const int64_t cell = own[axis] >> a.fineShift;
        const int64_t lowCell = std::min(ClampCell(f - a.reach, limit), cell);
        const int64_t highCell = std::max(ClampCell(f + a.reach, limit), cell);
        first = std::max(first, lowCell << a.fineShift);
        last = std::min(last, ((highCell + 1) << a.fineShift) - 1);
        query.single = query.single && first == last;
      }
      query.first[axis] = static_cast<int32_t>(first);
      query.last[axis] = static_cast<int32_t>(last);
    }
    query.key = Key(own[0], own[1], own[2]);
    cells_.Prefetch(query.key);
  }

  // The unique vertex `vertex` takes, or -1 when it agrees with none; in that case it is filed
  // as unique vertex `next`.
  int32_t Match(const Vertex& vertex, const Query& query, int32_t next) {
    int32_t match = -1;
    if (query.single) {
      match = FirstInCell(query.key, vertex);
    } else {
      int64_t bestCell = 0;
      for (int64_t x = query.first[0]; x <= query.last[0]; ++x) {
        for (int64_t y = query.first[1]; y <= query.last[1]; ++y) {
          for (int64_t z = query.first[2]; z <= query.last[2]; ++z) {
            const int32_t found = FirstInCell(Key(x, y, z), vertex);
            if (found < 0) continue;
            const int64_t cell = CellNumber(x, y, z);
            if (match < 0 || cell < bestCell || (cell == bestCell && found > match)) {
              match = found;
              bestCell = cell;
            }
          }
        }
      }
    }
    if (match < 0) {
      // Unique vertices are filed in order, so `next` is also the position in the chain.
      int32_t& head = cells_.Head(query.key);
      next_.push_back(head);
      head = next;
    }
    return match;
  }

 private:
  static constexpr int kCells[3] = {kCellsX, kCellsY, kCellsZ};
  // Up to 32 fine cells per grid cell and axis: fine coordinates fit 11 + 8 + 11 bits.
  static constexpr int kMaxFineShift = 5;

  struct Axis {
    double origin = 0;
    double cellsPerUnit = 0;
    double reach = 0;
    double margin = 0;
    int fineShift = 0;
    double scale = 1;
    int64_t fineLimit = 0;
    double slack = 0;
  };

  static uint32_t Key(int64_t x, int64_t y, int64_t z) {
    return static_cast<uint32_t>((x << 19) | (y << 11) | z);
  }

  // Grid cell number of a fine cell: the scan order of the grid.
  int64_t CellNumber(int64_t x, int64_t y, int64_t z) const {
    return (x >> axes_[0].fineShift) * (kCellsY * kCellsZ) + (y >> axes_[1].fineShift) * kCellsZ +
           (z >> axes_[2].fineShift);
  }

  // The newest unique vertex of the fine cell that agrees with `vertex`, or -1.
  int32_t FirstInCell(uint32_t key, const Vertex& vertex) const {
    for (int32_t unique = cells_.Find(key); unique >= 0; unique = next_[unique]) {
      if (Traits::Agree(vertex, vertices_[unique], tolerance_)) return unique;
    }
    return -1;
  }

  const std::vector<Vertex>& vertices_;
  Real tolerance_;
  Axis axes_[3];
  CellTable cells_;
  // Per unique vertex, the next older unique vertex of its fine cell.
  std::vector<int32_t>& next_;
};

template <class Traits>
void DropDegenerate(const std::vector<typename Traits::Vertex>& vertices,
                    std::vector<int32_t>& indices);

template <class Traits>
void Weld(std::vector<typename Traits::Vertex>& vertices, bool& welded,
          std::vector<int32_t>& indices, typename Traits::Real tolerance, bool drop) {
  if (welded) return;
  welded = true;
  if (vertices.empty() || indices.empty()) return;
  const size_t count = vertices.size();
  bool inside = true;
  for (int32_t index : indices) {
    inside &= index >= 0 && static_cast<size_t>(index) < count;
  }
  CALDRIX_CHECK_RETURN(inside);

  // Unique vertices are compacted to the front of the list as they are found: the k-th unique
  // vertex is never found after vertex k, so its slot is free by then.
  std::vector<int32_t>& remap = Scratch<int32_t, 3>();
  remap.resize(count);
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
    WeldSearch<Traits> search(vertices, tolerance);
    // Located a batch ahead: compaction only ever writes at or below the vertex being matched,
    // so the vertices of the batch are still in place.
    constexpr size_t kBatch = 32;
    typename WeldSearch<Traits>::Query queries[kBatch];
    for (size_t start = 0; start < count; start += kBatch) {
      const size_t end = std::min(count, start + kBatch);
      for (size_t i = start; i < end; ++i) search.Locate(vertices[i], queries[i - start]);
      for (size_t i = start; i < end; ++i) {
        const int32_t match =
            search.Match(vertices[i], queries[i - start], static_cast<int32_t>(uniqueCount));
        remap[i] = match >= 0 ? match : keep(i);
      }
    }
  }

  for (int32_t& index : indices) index = remap[index];
  ReleaseIfLarge(remap);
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
    const Point3& pa = Traits::Position(vertices[a]);
    const Point3& pb = Traits::Position(vertices[b]);
    const Point3& pc = Traits::Position(vertices[c]);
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
