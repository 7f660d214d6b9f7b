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
  // All three tests, without branches: the weld calls this for every candidate pair.
  const bool x = Near(a.x, b.x, tolerance);
  const bool y = Near(a.y, b.y, tolerance);
  const bool z = Near(a.z, b.z, tolerance);
  return x & y & z;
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

// Vertices with a float position and a normal, both compared.
template <class V>
struct PositionNormalTraitsOf {
  using Vertex = V;
  using Real = float;
  static constexpr bool kCanDrop = true;
  static const Point3& Position(const Vertex& v) { return v.position; }
  static bool Agree(const Vertex& a, const Vertex& b, float t) {
    const bool position = Near(a.position, b.position, t);
    const bool normal = Near(a.normal, b.normal, t);
    return position & normal;
  }
};

// Vertices with a position, a normal and texture coordinates, all compared.
template <class V>
struct SurfaceVertexTraits : PositionNormalTraitsOf<V> {
  static bool Agree(const V& a, const V& b, float t) {
    const bool positionNormal = PositionNormalTraitsOf<V>::Agree(a, b, t);
    const bool u = Near(a.u, b.u, t);
    const bool v = Near(a.v, b.v, t);
    return positionNormal & u & v;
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
    const bool x = Near(a.x, b.x, t);
    const bool y = Near(a.y, b.y, t);
    const bool z = Near(a.z, b.z, t);
    return x & y & z;
  }
};

using PositionNormalTraits = PositionNormalTraitsOf<PositionNormal>;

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

template <class Real>
bool IsFinitePosition(const Real& x, const Real& y, const Real& z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// The fine cell of fine coordinate g: floor(g) as a whole number, without a library call.
// Beyond 2^52 every double is whole; beyond 2^62 the cells merge into one at each end (only a
// tolerance below about 1e-15 of the coordinates gets there, and then welds slowly).
inline int64_t FineCell(double g) {
  constexpr double kLimit = 0x1p62;
  if (!(std::fabs(g) < kLimit)) return g > 0 ? int64_t(kLimit) : -int64_t(kLimit);
  const int64_t cell = static_cast<int64_t>(g);
  return cell - (static_cast<double>(cell) > g);
}

// The search that the 64 × 8 × 64 grid defines: for a vertex, the first agreeing unique vertex
// scanning the cells within twice the tolerance (x, then y, then z ascending), each cell newest
// first. Scanning is only one way to find it: the winner is the agreeing candidate with the
// lowest grid cell number and, within its cell, the highest unique number (an agreeing vertex
// always lies within the scanned range).
//
// The candidates are found through fine cells of a fixed size in absolute coordinates: a few
// thousand tolerances at most, and not much smaller than a grid cell would be split into for
// the spread of the vertices. Their size does not follow the position box, so a vertex far
// away (a stray one near the float limit) does not crowd every other vertex into one cell.
// Only fine cells that hold vertices are stored. Vertices whose position is not finite never
// agree with anything: they are kept apart, and the position box is that of the others.
template <class Traits>
class WeldSearch {
 public:
  using Vertex = typename Traits::Vertex;
  using Real = typename Traits::Real;

  WeldSearch(const std::vector<Vertex>& vertices, Real tolerance)
      : vertices_(vertices), tolerance_(tolerance), next_(Scratch<int32_t, 2>()) {
    // The box in the vertices' own precision: minimum and maximum are exact, so widening to
    // double afterwards gives the same box. x * 0 is 0 for every finite x and NaN otherwise,
    // which tells whether some vertex must be kept apart without a branch per vertex.
    const auto& start = Traits::Position(vertices.front());
    Real lo[3] = {start.x, start.y, start.z};
    Real hi[3] = {start.x, start.y, start.z};
    const auto grow = [&lo, &hi](const auto& p) {
      lo[0] = std::min(lo[0], p.x);
      lo[1] = std::min(lo[1], p.y);
      lo[2] = std::min(lo[2], p.z);
      hi[0] = std::max(hi[0], p.x);
      hi[1] = std::max(hi[1], p.y);
      hi[2] = std::max(hi[2], p.z);
    };
    bool nonFinite = false;
    for (const Vertex& vertex : vertices) {
      const auto& p = Traits::Position(vertex);
      grow(p);
      const Real probe = p.x * 0 + p.y * 0 + p.z * 0;
      nonFinite |= probe != probe;
    }
    keepsApart_ = nonFinite;
    if (keepsApart_) {
      // The box of the finite positions only.
      bool any = false;
      for (const Vertex& vertex : vertices) {
        const auto& p = Traits::Position(vertex);
        if (!IsFinitePosition(p.x, p.y, p.z)) continue;
        if (!any) {
          lo[0] = hi[0] = p.x;
          lo[1] = hi[1] = p.y;
          lo[2] = hi[2] = p.z;
          any = true;
        }
        grow(p);
      }
      if (!any) lo[0] = lo[1] = lo[2] = hi[0] = hi[1] = hi[2] = 0;
    }
    const double reach = 2.0 * double(tolerance);
    for (int axis = 0; axis < 3; ++axis) {
      Axis& a = axes_[axis];
      a.origin = double(lo[axis]);
      const double span = std::max(double(hi[axis]) - double(lo[axis]), 1.0);
      a.cellsPerUnit = kCells[axis] / span;
      a.limit = kCells[axis] - 1;
      // Fine cells: what 32 per grid cell would give, kept between 16 and 4096 tolerances.
      double size = span / (kCells[axis] * 32.0);
      size = std::min(size, kFineMaxTolerances * double(tolerance));
      size = std::max(size, 8.0 * reach);
      a.perFine = size > 0 && std::isfinite(size) ? 1.0 / size : 0.0;
      // Within 2^31 fine cells the cell coordinate is good to far below 1e-6 of a cell;
      // beyond it no vertex counts as inside (see Locate).
      a.insideHalf = 0.5 - (reach * a.perFine * (1 + 1e-6) + 1e-6);
      const double farthest =
          std::max(std::fabs(double(lo[axis])), std::fabs(double(hi[axis]))) * a.perFine;
      small_ = small_ && farthest < 0x1p30;
    }
    shift_ = small_ ? 0x1p30 : 0.0;
    cells_.Reset(vertices.size() / 4);
    next_.clear();
  }

  ~WeldSearch() { ReleaseIfLarge(next_); }
  WeldSearch(const WeldSearch&) = delete;
  WeldSearch& operator=(const WeldSearch&) = delete;

  // Where to look for a vertex: its own fine cell (the key), and the fine cells within reach
  // (lowest and highest fine cell coordinate per axis) when `single` is false. `apart` marks a
  // vertex that is not finite.
  struct Query {
    uint32_t key;
    bool single;
    bool apart;
    int64_t first[3];
    int64_t last[3];
  };

  // Fills the query for `vertex` and starts loading its cell's slot, so that the look-ups of a
  // batch of vertices overlap instead of waiting for memory one after another.
  void Locate(const Vertex& vertex, Query& query) const {
    const auto& p = Traits::Position(vertex);
    if (keepsApart_ && !IsFinitePosition(p.x, p.y, p.z)) {
      query.single = false;
      query.apart = true;
      return;
    }
    const double c[3] = {double(p.x), double(p.y), double(p.z)};
    double v[3];
    int64_t own[3];
    // Most vertices lie well inside their fine cell on every axis.
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
      const Axis& a = axes_[axis];
      v[axis] = c[axis] * a.perFine + shift_;
      own[axis] = Cell(v[axis]);
      inside = inside && (small_ || std::fabs(v[axis]) < 0x1p31) &&
               std::fabs(v[axis] - static_cast<double>(own[axis]) - 0.5) < a.insideHalf;
    }
    query.single = true;
    if (!inside) {
      query.apart = false;
      for (int axis = 0; axis < 3; ++axis) {
        if (!FineRange(axes_[axis], c[axis], v[axis], query.first[axis], query.last[axis])) {
          query.single = false;
        }
      }
    }
    query.key = Key(own[0], own[1], own[2]);
    cells_.Prefetch(query.key);
  }

  // The unique vertex `vertex` takes, or -1 when it agrees with none; in that case it is filed
  // as unique vertex `next` (a vertex kept apart is not filed: nothing can find it).
  int32_t Match(const Vertex& vertex, const Query& query, int32_t next) {
    int32_t match = -1;
    if (query.single) {
      match = Consider(query.key, vertex, match);
    } else if (!query.apart) {
      for (int64_t x = query.first[0]; x <= query.last[0]; ++x) {
        for (int64_t y = query.first[1]; y <= query.last[1]; ++y) {
          for (int64_t z = query.first[2]; z <= query.last[2]; ++z) {
            match = Consider(Key(x, y, z), vertex, match);
          }
        }
      }
    }
    if (match < 0) {
      // Unique vertices are filed in order, so `next` is also the position in the chain. A
      // vertex kept apart is not filed: nothing can find it.
      int32_t head = -1;
      if (query.single || !query.apart) {
        int32_t& cell = cells_.Head(query.key);
        head = cell;
        cell = next;
      }
      next_.push_back(head);
    }
    return match;
  }

 private:
  static constexpr int kCells[3] = {kCellsX, kCellsY, kCellsZ};
  // Fine cells are at most this many tolerances wide: a stray far vertex that widens the box
  // no longer widens them.
  static constexpr double kFineMaxTolerances = 4096.0;

  struct Axis {
    double origin = 0;
    double cellsPerUnit = 0;
    int64_t limit = 0;
    double perFine = 0;
    // A vertex whose fine coordinate lies less than this from the middle of its fine cell has
    // everything within reach in that cell.
    double insideHalf = 0;
  };

  // The fine cell of fine coordinate v (coordinate times perFine, plus shift_).
  int64_t Cell(double v) const { return small_ ? static_cast<int64_t>(v) : FineCell(v); }

  // The fine cells within twice the tolerance of coordinate c (fine coordinate v): computed
  // from c ± 2t with the same operations as any vertex's own cell, so every vertex that agrees
  // lies in the range. From 2^52 fine cells on, the doubles next to c are more than a
  // tolerance away, so only c's own cell can hold a vertex that agrees. True when the range
  // is one cell.
  bool FineRange(const Axis& a, double c, double v, int64_t& first, int64_t& last) const {
    first = last = Cell(v);
    if (!(std::fabs(v) < 0x1p52)) return true;
    const double reach = 2.0 * double(tolerance_);
    const double low = (c - reach) * a.perFine + shift_;
    const double high = (c + reach) * a.perFine + shift_;
    if (low <= high) {  // not when the reach is not finite
      first = Cell(low);
      last = Cell(high);
    }
    return first == last;
  }

  template <class Point>
  int64_t GridCellNumber(const Point& p) const {
    const int64_t x =
        ClampCell((double(p.x) - axes_[0].origin) * axes_[0].cellsPerUnit, axes_[0].limit);
    const int64_t y =
        ClampCell((double(p.y) - axes_[1].origin) * axes_[1].cellsPerUnit, axes_[1].limit);
    const int64_t z =
        ClampCell((double(p.z) - axes_[2].origin) * axes_[2].cellsPerUnit, axes_[2].limit);
    return x * (kCellsY * kCellsZ) + y * kCellsZ + z;
  }

  // The cell table mixes keys itself; 31 bits keep every key apart from its empty marker.
  static uint32_t Key(int64_t x, int64_t y, int64_t z) {
    const uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull + uint64_t(y) * 0xC2B2AE3D27D4EB4Full +
                       uint64_t(z) * 0x165667B19E3779F9ull;
    return static_cast<uint32_t>(h >> 33);
  }

  // The newest vertex of a fine cell's chain that agrees with `vertex`, weighed against `best`
  // (-1: none yet). Keys may collide, so a chain can hold vertices of other cells; those that
  // agree are as valid as any.
  int32_t Consider(uint32_t key, const Vertex& vertex, int32_t best) const {
    for (int32_t unique = cells_.Find(key); unique >= 0; unique = next_[unique]) {
      if (Traits::Agree(vertex, vertices_[unique], tolerance_))
        best = best < 0 ? unique : Prefer(best, unique);
    }
    return best;
  }

  // Of two agreeing vertices, the one in the lower grid cell, or the newer in the same cell.
  // Only when several vertices agree with one, which needs a tolerance near their spacing.
  [[gnu::noinline, gnu::cold]] int32_t Prefer(int32_t a, int32_t b) const {
    const int64_t cellA = GridCellNumber(Traits::Position(vertices_[a]));
    const int64_t cellB = GridCellNumber(Traits::Position(vertices_[b]));
    if (cellA != cellB) return cellA < cellB ? a : b;
    return std::max(a, b);
  }

  const std::vector<Vertex>& vertices_;
  Real tolerance_;
  Axis axes_[3];
  // Some position is not finite (those vertices are kept apart).
  bool keepsApart_ = false;
  // Every finite position's fine coordinates are below 2^30 in magnitude. They are then
  // shifted by 2^30 so that they are positive and truncation is their floor; the shift
  // rounds them to within 2^-23 of a cell, far inside the slack.
  bool small_ = true;
  double shift_ = 0.0;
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

  if (!(tolerance > 0)) {
    // Nothing agrees within a tolerance that is not positive: every vertex stays.
    for (size_t i = 0; i < count; ++i) remap[i] = keep(i);
  } else if (count <= kPairwiseLimit) {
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
