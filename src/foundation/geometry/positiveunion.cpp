#include "foundation/geometry/positiveunion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory_resource>
#include <set>
#include <utility>

namespace caldrix {

namespace {

// Grid points lie within ±2^29: differences stay below 2^30, products below 2^60 and an
// orientation (a difference of two products) below 2^61, so every test is exact in int64.
constexpr double kGridHalfRange = 536870912.0;
// A rounded crossing can cross an edge close by anew; each pass resolves those the pass before
// made, and real data settles in two or three.
constexpr int kMaxPasses = 16;
constexpr uint32_t kNoEdge = UINT32_MAX;

struct GridPoint {
  int64_t u = 0;
  int64_t v = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
  friend auto operator<=>(const GridPoint&, const GridPoint&) = default;
};

// One end of an edge: its grid point, the input point it is (-1 for a crossing) and its y.
struct End {
  GridPoint g;
  int32_t source = -1;
  float y = 0.0f;
};

// The winding numbers of the two contour sets (subject and clip; a union has only the first).
struct Winding {
  int32_t of[2] = {0, 0};
  bool IsZero() const { return of[0] == 0 && of[1] == 0; }
  Winding operator-() const { return {{-of[0], -of[1]}}; }
  Winding& operator+=(const Winding& w) {
    of[0] += w.of[0];
    of[1] += w.of[1];
    return *this;
  }
  friend Winding operator+(Winding a, const Winding& b) { return a += b; }
};

// An edge from its lexicographically lower end `a` to its upper end `b`. `wind` is what the
// winding numbers gain from below the edge to above it: +1 in its set when the input ran from a
// to b, -1 when it ran back, summed over equal edges once they are merged.
struct Edge {
  End a;
  End b;
  Winding wind;
};

int64_t Orient(const GridPoint& a, const GridPoint& b, const GridPoint& c) {
  return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

int Sign(int64_t x) { return (x > 0) - (x < 0); }

// Nearest integer, halves away from zero, without a library call (|x| < 2^62).
int64_t RoundToGrid(double x) {
  const int64_t t = static_cast<int64_t>(x);
  const double rest = x - static_cast<double>(t);
  return rest >= 0.5 ? t + 1 : (rest <= -0.5 ? t - 1 : t);
}

// Products of an orientation and a difference need 91 bits.
__extension__ typedef __int128 Wide;

// n / d rounded to the nearest integer, halves away from zero; d != 0.
int64_t RoundedQuotient(Wide n, Wide d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const Wide q = n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
  return static_cast<int64_t>(q);
}

// For p on the line of a–b (a < b): along a line the lexicographic order is the order on it.
bool StrictlyInside(const Edge& e, const GridPoint& p) { return e.a.g < p && p < e.b.g; }

struct Split {
  uint32_t edge;
  End at;
};

float YAt(const Edge& e, const GridPoint& p) {
  const double du = static_cast<double>(e.b.g.u - e.a.g.u);
  const double dv = static_cast<double>(e.b.g.v - e.a.g.v);
  const double length2 = du * du + dv * dv;
  const double t =
      length2 > 0
          ? (static_cast<double>(p.u - e.a.g.u) * du + static_cast<double>(p.v - e.a.g.v) * dv) /
                length2
          : 0.0;
  return static_cast<float>(e.a.y + (static_cast<double>(e.b.y) - e.a.y) * t);
}

// The input point at `p` when one of the four ends sits there, else none.
int32_t SourceAt(const Edge& e, const Edge& f, const GridPoint& p) {
  for (const End* end : {&e.a, &e.b, &f.a, &f.b}) {
    if (end->g == p) return end->source;
  }
  return -1;
}

// Where e and f meet other than at a common end: a proper crossing (rounded to the grid) or an
// end of one lying inside the other. Appends the splits each needs.
void MeetEdges(uint32_t ei, uint32_t fi, const Edge& e, const Edge& f, std::vector<Split>& splits) {
  // Neighbours along an outline (and pieces of one split edge) share an end: they can meet
  // nowhere else unless they run along one line.
  const GridPoint* otherFar = e.a.g == f.a.g   ? &f.b.g
                              : e.b.g == f.b.g ? &f.a.g
                              : e.a.g == f.b.g ? &f.a.g
                              : e.b.g == f.a.g ? &f.b.g
                                               : nullptr;
  if (otherFar != nullptr && Orient(e.a.g, e.b.g, *otherFar) != 0) return;
  const int d1 = Sign(Orient(e.a.g, e.b.g, f.a.g));
  const int d2 = Sign(Orient(e.a.g, e.b.g, f.b.g));
  const int d3 = Sign(Orient(f.a.g, f.b.g, e.a.g));
  const int d4 = Sign(Orient(f.a.g, f.b.g, e.b.g));
  if (d1 * d2 < 0 && d3 * d4 < 0) {
    const int64_t du = e.b.g.u - e.a.g.u, dv = e.b.g.v - e.a.g.v;
    const int64_t fu = f.b.g.u - f.a.g.u, fv = f.b.g.v - f.a.g.v;
    const int64_t den = du * fv - dv * fu;
    const int64_t num = (f.a.g.u - e.a.g.u) * fv - (f.a.g.v - e.a.g.v) * fu;
    // Rounded exactly, so that edges through one point all split at the same grid point.
    const GridPoint x{e.a.g.u + RoundedQuotient(static_cast<Wide>(num) * du, den),
                      e.a.g.v + RoundedQuotient(static_cast<Wide>(num) * dv, den)};
    const int32_t source = SourceAt(e, f, x);
    if (x != e.a.g && x != e.b.g) splits.push_back({ei, {x, source, YAt(e, x)}});
    if (x != f.a.g && x != f.b.g) splits.push_back({fi, {x, source, YAt(f, x)}});
    return;
  }
  if (d1 == 0 && StrictlyInside(e, f.a.g)) splits.push_back({ei, f.a});
  if (d2 == 0 && StrictlyInside(e, f.b.g)) splits.push_back({ei, f.b});
  if (d3 == 0 && StrictlyInside(f, e.a.g)) splits.push_back({fi, e.a});
  if (d4 == 0 && StrictlyInside(f, e.b.g)) splits.push_back({fi, e.b});
}

void PushEdge(End from, End to, Winding wind, std::vector<Edge>& edges) {
  if (from.g == to.g) return;
  if (to.g < from.g) {
    std::swap(from, to);
    wind = -wind;
  }
  edges.push_back({from, to, wind});
}

// A uniform grid of cells about one edge long, each listing the edges whose boxes it meets.
struct EdgeCells {
  // The cells an edge's box covers.
  struct Span {
    int32_t c0, c1, r0, r1;
  };

  GridPoint low;
  int64_t cell = 1;
  int shift = 0;
  int64_t columns = 1;
  int64_t rows = 1;
  std::vector<uint32_t> start;
  std::vector<uint32_t> ids;
  std::vector<Span> spans;

  // Cells are a power of two wide, so that finding one is a shift, not a division.
  int64_t Column(int64_t u) const {
    return std::clamp<int64_t>((u - low.u) >> shift, 0, columns - 1);
  }
  int64_t Row(int64_t v) const { return std::clamp<int64_t>((v - low.v) >> shift, 0, rows - 1); }

  void Build(const std::vector<Edge>& edges) {
    GridPoint high = edges[0].a.g;
    low = high;
    double reach = 0;
    for (const Edge& e : edges) {
      low.u = std::min(low.u, e.a.g.u);
      high.u = std::max(high.u, e.b.g.u);
      low.v = std::min({low.v, e.a.g.v, e.b.g.v});
      high.v = std::max({high.v, e.a.g.v, e.b.g.v});
      reach += static_cast<double>(std::max(e.b.g.u - e.a.g.u, std::abs(e.b.g.v - e.a.g.v)));
    }
    const double n = static_cast<double>(edges.size());
    const double span = static_cast<double>(std::max(high.u - low.u, high.v - low.v)) + 1;
    // About two cells per edge (outlines crowd along curves, not over the area, so fewer cells
    // would each hold many edges), never shorter than the mean edge, and coarser while the
    // edges' boxes reach too many.
    const double size = std::max({span / std::ceil(std::sqrt(2 * n)), reach / n, 1.0});
    shift = std::max(0, static_cast<int>(std::ceil(std::log2(size))));
    spans.resize(edges.size());
    for (;; ++shift) {
      columns = ((high.u - low.u) >> shift) + 1;
      rows = ((high.v - low.v) >> shift) + 1;
      // Every edge lies within the grid, so its cells need no clamping.
      double reached = 0;
      for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        const int64_t v0 = std::min(e.a.g.v, e.b.g.v), v1 = std::max(e.a.g.v, e.b.g.v);
        Span& s = spans[i];
        s.c0 = static_cast<int32_t>((e.a.g.u - low.u) >> shift);
        s.c1 = static_cast<int32_t>((e.b.g.u - low.u) >> shift);
        s.r0 = static_cast<int32_t>((v0 - low.v) >> shift);
        s.r1 = static_cast<int32_t>((v1 - low.v) >> shift);
        reached += static_cast<double>(s.c1 - s.c0 + 1) * static_cast<double>(s.r1 - s.r0 + 1);
      }
      if (reached <= 4 * n || shift >= 62) break;
    }
    cell = int64_t{1} << shift;
    start.assign(static_cast<size_t>(columns * rows) + 1, 0);
    for (const Span& s : spans) {
      for (int64_t r = s.r0; r <= s.r1; ++r) {
        for (int64_t c = s.c0; c <= s.c1; ++c) ++start[static_cast<size_t>(r * columns + c) + 1];
      }
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    ids.resize(start.back());
    for (uint32_t i = 0; i < spans.size(); ++i) {
      const Span& s = spans[i];
      for (int64_t r = s.r0; r <= s.r1; ++r) {
        for (int64_t c = s.c0; c <= s.c1; ++c)
          ids[start[static_cast<size_t>(r * columns + c)]++] = i;
      }
    }
    // The fill moved every start to the next cell's; shift them back.
    for (size_t k = start.size() - 1; k > 0; --k) start[k] = start[k - 1];
    start[0] = 0;
  }
};

// The storage the split passes work in, kept from call to call (see SweepScratch). The cells
// list the edges as they were when the cells were made; `pieces` gives for each of those the
// first of the edges it is now split into (one more entry at the end), so that a later pass
// finds a new piece's neighbours in its parent's cells: a piece never leaves its parent's box,
// since a crossing rounded to the grid stays within both edges' boxes.
struct SplitScratch {
  EdgeCells cells;
  std::vector<uint32_t> pieces;
  std::vector<uint32_t> firstPiece;
  std::vector<Split> splits;
  std::vector<Edge> next;
  std::vector<uint8_t> nextFresh;
};

// One pass over every pair of edges whose boxes meet, at least one of them `fresh`; splits what
// meets inside an edge. Returns whether anything was split; the pieces become the fresh ones.
// The first pass of a sweep starts with `scratch.pieces` empty.
bool SplitPass(std::vector<Edge>& edges, std::vector<uint8_t>& fresh, SplitScratch& scratch) {
  EdgeCells& cells = scratch.cells;
  std::vector<uint32_t>& pieces = scratch.pieces;
  std::vector<Split>& splits = scratch.splits;
  splits.clear();
  const size_t freshCount = static_cast<size_t>(std::count(fresh.begin(), fresh.end(), 1));
  // Many new pieces (or the first pass): cells made anew and swept cell by cell. Few: each
  // piece is met with the pieces of the edges listed in its own cells.
  const bool sweepCells = pieces.empty() || freshCount * 16 >= edges.size();
  if (sweepCells) {
    cells.Build(edges);
    pieces.resize(edges.size() + 1);
    for (uint32_t i = 0; i <= edges.size(); ++i) pieces[i] = i;
  }
  auto boxesMeet = [](const Edge& e, const Edge& f, int64_t& cornerU, int64_t& cornerV) {
    const int64_t ev0 = std::min(e.a.g.v, e.b.g.v), ev1 = std::max(e.a.g.v, e.b.g.v);
    const int64_t fv0 = std::min(f.a.g.v, f.b.g.v), fv1 = std::max(f.a.g.v, f.b.g.v);
    if (f.a.g.u > e.b.g.u || e.a.g.u > f.b.g.u || fv0 > ev1 || ev0 > fv1) return false;
    cornerU = std::max(e.a.g.u, f.a.g.u);
    cornerV = std::max(ev0, fv0);
    return true;
  };
  if (!sweepCells) {
    for (uint32_t ei = 0; ei < edges.size(); ++ei) {
      if (!fresh[ei]) continue;
      const Edge& e = edges[ei];
      const int64_t c0 = cells.Column(e.a.g.u), c1 = cells.Column(e.b.g.u);
      const int64_t r0 = cells.Row(std::min(e.a.g.v, e.b.g.v));
      const int64_t r1 = cells.Row(std::max(e.a.g.v, e.b.g.v));
      for (int64_t r = r0; r <= r1; ++r) {
        for (int64_t c = c0; c <= c1; ++c) {
          const size_t k = static_cast<size_t>(r * cells.columns + c);
          for (uint32_t y = cells.start[k]; y < cells.start[k + 1]; ++y) {
            const uint32_t listed = cells.ids[y];
            for (uint32_t fi = pieces[listed]; fi < pieces[listed + 1]; ++fi) {
              // Two new pieces meet once, from the first.
              if (fi == ei || (fresh[fi] && fi < ei)) continue;
              const Edge& f = edges[fi];
              int64_t cornerU, cornerV;
              // A listed edge's box can reach cells its piece does not: the pair is met only
              // in the cell of its boxes' common lowest corner, which both reach.
              if (!boxesMeet(e, f, cornerU, cornerV) || cells.Column(cornerU) != c ||
                  cells.Row(cornerV) != r) {
                continue;
              }
              MeetEdges(ei, fi, e, f, splits);
            }
          }
        }
      }
    }
  } else {
    for (int64_t r = 0; r < cells.rows; ++r) {
      for (int64_t c = 0; c < cells.columns; ++c) {
        const size_t k = static_cast<size_t>(r * cells.columns + c);
        // By lower u: an edge then meets only those that start before it ends (outlines cross
        // a cell in a row of short edges, each overlapping its neighbours).
        uint32_t* first = cells.ids.data() + cells.start[k];
        uint32_t* last = cells.ids.data() + cells.start[k + 1];
        if (last - first > 2) {
          std::sort(first, last,
                    [&](uint32_t i, uint32_t j) { return edges[i].a.g.u < edges[j].a.g.u; });
        }
        for (const uint32_t* x = first; x < last; ++x) {
          const uint32_t ei = *x;
          const Edge& e = edges[ei];
          const int64_t endU = e.b.g.u;
          for (const uint32_t* y = x + 1; y < last && edges[*y].a.g.u <= endU; ++y) {
            const uint32_t fi = *y;
            if (!fresh[ei] && !fresh[fi]) continue;
            const Edge& f = edges[fi];
            int64_t cornerU, cornerV;
            // A pair shares several cells, and is met only in the cell of its boxes' common
            // lowest corner: the first both reach.
            if (!boxesMeet(e, f, cornerU, cornerV) ||
                (c > 0 && cornerU < cells.low.u + c * cells.cell) ||
                (r > 0 && cornerV < cells.low.v + r * cells.cell)) {
              continue;
            }
            MeetEdges(ei, fi, e, f, splits);
          }
        }
      }
    }
  }
  std::fill(fresh.begin(), fresh.end(), 0);
  if (splits.empty()) return false;

  // Along each edge by the projection on its direction (a rounded crossing need not lie on it).
  auto along = [&](const Split& s) {
    const Edge& e = edges[s.edge];
    return (s.at.g.u - e.a.g.u) * (e.b.g.u - e.a.g.u) + (s.at.g.v - e.a.g.v) * (e.b.g.v - e.a.g.v);
  };
  std::sort(splits.begin(), splits.end(), [&](const Split& s, const Split& t) {
    if (s.edge != t.edge) return s.edge < t.edge;
    return along(s) < along(t);
  });
  std::vector<Edge>& next = scratch.next;
  next.clear();
  next.reserve(edges.size() + 2 * splits.size());
  std::vector<uint8_t>& nextFresh = scratch.nextFresh;
  nextFresh.clear();
  nextFresh.reserve(next.capacity());
  std::vector<uint32_t>& firstPiece = scratch.firstPiece;
  firstPiece.resize(edges.size() + 1);
  size_t s = 0;
  for (uint32_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    firstPiece[i] = static_cast<uint32_t>(next.size());
    if (s == splits.size() || splits[s].edge != i) {
      next.push_back(e);
      nextFresh.push_back(0);
      continue;
    }
    End from = e.a;
    for (; s < splits.size() && splits[s].edge == i; ++s) {
      if (splits[s].at.g == from.g) continue;
      PushEdge(from, splits[s].at, e.wind, next);
      from = splits[s].at;
    }
    PushEdge(from, e.b, e.wind, next);
    nextFresh.resize(next.size(), 1);
  }
  firstPiece[edges.size()] = static_cast<uint32_t>(next.size());
  for (uint32_t& piece : pieces) piece = firstPiece[piece];
  edges.swap(next);
  fresh.swap(nextFresh);
  return true;
}

// A number in GridPoint's own order (u first, then v), for sorting: grid points lie within
// ±2^29, so each coordinate moved by 2^29 fits in 31 bits.
uint64_t OrderKey(const GridPoint& p) {
  constexpr int64_t kOffset = int64_t{1} << 29;
  return (static_cast<uint64_t>(p.u + kOffset) << 31) | static_cast<uint64_t>(p.v + kOffset);
}

struct Keyed {
  uint64_t key;
  uint32_t index;
};

// `order` becomes the items' indices sorted by key, equal keys by index. One pass files the
// items in about n/4 buckets by their leading bits, each bucket then sorted on its own: the
// points of outlines spread over their extent, so the buckets stay small and the sort costs
// little more than two passes over the items.
void SortByKey(std::vector<Keyed>& items, std::vector<Keyed>& spare,
               std::vector<uint32_t>& bucketEnds, std::vector<uint32_t>& order) {
  const size_t n = items.size();
  auto less = [](const Keyed& x, const Keyed& y) {
    return x.key != y.key ? x.key < y.key : x.index < y.index;
  };
  if (n < 64) {
    std::sort(items.begin(), items.end(), less);
  } else {
    uint64_t lowest = items[0].key, highest = lowest;
    for (const Keyed& x : items) {
      lowest = std::min(lowest, x.key);
      highest = std::max(highest, x.key);
    }
    const int spread = static_cast<int>(std::bit_width(highest - lowest));
    const int bucketBits = static_cast<int>(std::bit_width(static_cast<uint64_t>(n / 4)));
    const int shift = std::max(0, spread - bucketBits);
    const size_t buckets = static_cast<size_t>((highest - lowest) >> shift) + 1;
    bucketEnds.assign(buckets + 1, 0);
    for (const Keyed& x : items) ++bucketEnds[static_cast<size_t>((x.key - lowest) >> shift) + 1];
    for (size_t b = 1; b <= buckets; ++b) bucketEnds[b] += bucketEnds[b - 1];
    spare.resize(n);
    for (const Keyed& x : items)
      spare[bucketEnds[static_cast<size_t>((x.key - lowest) >> shift)]++] = x;
    // Each bucket's start has moved to its end.
    size_t begin = 0;
    for (size_t b = 0; b < buckets; ++b) {
      const size_t end = bucketEnds[b];
      if (end - begin > 1) std::sort(spare.begin() + begin, spare.begin() + end, less);
      begin = end;
    }
    items.swap(spare);
  }
  order.resize(n);
  for (size_t i = 0; i < n; ++i) order[i] = items[i].index;
}

// The order of crossing-free edges across the sweep line, lowest first. Both are active, so the
// one that starts first decides: which side of it the other lies on.
struct BelowInSweep {
  const Edge* edges;
  bool operator()(uint32_t i, uint32_t j) const {
    if (i == j) return false;
    const Edge& e = edges[i];
    const Edge& f = edges[j];
    if (e.a.g <= f.a.g) {
      int64_t o = Orient(e.a.g, e.b.g, f.a.g);
      if (o == 0) o = Orient(e.a.g, e.b.g, f.b.g);
      return o > 0;
    }
    int64_t o = Orient(f.a.g, f.b.g, e.a.g);
    if (o == 0) o = Orient(f.a.g, f.b.g, e.b.g);
    return o < 0;
  }
};

// A boundary edge, run with the region on its left; its ends as vertex numbers.
struct BoundaryEdge {
  End from;
  uint32_t fromVertex;
  uint32_t toVertex;
};

// Whether, turning anticlockwise from `ref`, direction d1 comes before d2 (all three nonzero).
bool TurnsBefore(const GridPoint& ref, const GridPoint& d1, const GridPoint& d2) {
  const GridPoint origin{};
  auto half = [&](const GridPoint& d) {
    const int64_t cross = Orient(origin, ref, d);
    const int64_t dot = ref.u * d.u + ref.v * d.v;
    return (cross > 0 || (cross == 0 && dot > 0)) ? 0 : 1;
  };
  const int h1 = half(d1), h2 = half(d2);
  if (h1 != h2) return h1 < h2;
  return Orient(origin, d1, d2) > 0;
}

}  // namespace

namespace {

using Line = std::pmr::set<uint32_t, BelowInSweep>;

// Every list a sweep works in. Fresh memory is costly here (each page faults in on first use, and
// the allocator hands large blocks back to the system as soon as they are freed), so each
// thread keeps its lists from one sweep to the next, unless they grew past kKeptScratchBytes.
struct SweepScratch {
  std::vector<const Point3*> points;
  std::vector<uint8_t> pointSet;
  std::vector<Edge> edges;
  std::vector<uint8_t> fresh;
  SplitScratch split;
  std::vector<uint32_t> starts, ends, startVertex, endVertex, outStart, outs, fill;
  std::vector<uint32_t> lineArray;
  std::vector<Line::iterator> place;
  std::vector<Winding> windAbove;
  std::vector<uint8_t> used;
  std::vector<BoundaryEdge> kept;
  std::vector<GridPoint> vertexPoint;
  std::vector<Keyed> keyed, keyedSpare;
  std::vector<uint32_t> bucketEnds;

  size_t Bytes() const {
    return points.capacity() * sizeof(const Point3*) + pointSet.capacity() +
           (edges.capacity() + split.next.capacity()) * sizeof(Edge) + fresh.capacity() +
           split.nextFresh.capacity() + split.splits.capacity() * sizeof(Split) +
           (split.cells.start.capacity() + split.cells.ids.capacity() + split.pieces.capacity() +
            split.firstPiece.capacity() + starts.capacity() + ends.capacity() +
            startVertex.capacity() + endVertex.capacity() + outStart.capacity() + outs.capacity() +
            fill.capacity()) *
               sizeof(uint32_t) +
           split.cells.spans.capacity() * sizeof(EdgeCells::Span) +
           place.capacity() * sizeof(Line::iterator) + windAbove.capacity() * sizeof(Winding) +
           used.capacity() + kept.capacity() * sizeof(BoundaryEdge) +
           vertexPoint.capacity() * sizeof(GridPoint) +
           (keyed.capacity() + keyedSpare.capacity()) * sizeof(Keyed) +
           bucketEnds.capacity() * sizeof(uint32_t);
  }
};
constexpr size_t kKeptScratchBytes = size_t{64} << 20;
// Edges on the sweep line up to which a sorted array holds them (see SweepRegion).
constexpr size_t kArrayLine = 64;

// Contours going into the sweep: the winding number they count in, and whether they run
// reversed.
struct ContourSet {
  const std::vector<std::vector<Point3>>* contours;
  int set;
  bool reversed;
};

// A region the sweep traces: where `inside` holds of the two winding numbers. Its boundary
// replaces `result`.
struct TracedRegion {
  bool (*inside)(const Winding&);
  std::vector<std::vector<Point3>>* result;
};
constexpr size_t kMaxRegions = 2;

// One sweep over the contours of up to two winding sets: the edges snapped to the grid, split
// where they cross, ordered and merged, then swept so that each edge knows the winding above it
// and the vertices at its ends. Works in the thread's scratch lists.
class RegionSweep {
 public:
  enum class Input { kBad, kEmpty, kEdges };

  RegionSweep(SweepScratch& scratch, const std::function<float(float, float)>* heightAt)
      : s_(scratch), heightAt_(heightAt) {}

  // The input points in one list, reversed sets reversed, snapped into edges.
  Input Read(std::initializer_list<ContourSet> sets) {
    s_.points.clear();
    s_.pointSet.clear();
    contours_.clear();
    constexpr double kHuge = std::numeric_limits<double>::infinity();
    double minX = kHuge, maxX = -kHuge, minZ = kHuge, maxZ = -kHuge;
    for (const ContourSet& input : sets) {
      const bool reversed = input.reversed;
      for (const std::vector<Point3>& contour : *input.contours) {
        const size_t first = s_.points.size();
        for (size_t i = 0; i < contour.size(); ++i) {
          const Point3& p = reversed ? contour[contour.size() - 1 - i] : contour[i];
          if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return Input::kBad;
          minX = std::min<double>(minX, p.x);
          maxX = std::max<double>(maxX, p.x);
          minZ = std::min<double>(minZ, p.z);
          maxZ = std::max<double>(maxZ, p.z);
          s_.points.push_back(&p);
          s_.pointSet.push_back(static_cast<uint8_t>(input.set));
        }
        contours_.push_back({first, s_.points.size(), input.set});
      }
    }
    const double extent = std::max(maxX - minX, maxZ - minZ) / 2;
    if (s_.points.empty() || !(extent > 0)) return Input::kEmpty;
    // u along x, v against z: positive winding about +Y is then anticlockwise in (u, v). A
    // scale by a power of two about the origin keeps input points that lie on a common line or
    // lattice exactly so on the grid (every float but the tiniest maps without rounding).
    const double reach = std::max({-minX, maxX, -minZ, maxZ});
    scale_ = std::ldexp(1.0, static_cast<int>(std::floor(std::log2(kGridHalfRange / reach))));
    MakeEdges();
    return s_.edges.empty() ? Input::kEmpty : Input::kEdges;
  }

  // Splits the edges where they cross, orders and merges them, and sweeps; false when the
  // splitting does not settle or the sweep line cannot order its edges.
  bool Sweep() {
    std::vector<uint8_t>& fresh = s_.fresh;
    fresh.assign(s_.edges.size(), 1);
    s_.split.pieces.clear();
    int pass = 0;
    while (SplitPass(s_.edges, fresh, s_.split)) {
      if (++pass == kMaxPasses) return false;
    }
    OrderAndMerge();
    return SweepLine();
  }

  bool Trace(bool (*inside)(const Winding&), std::vector<std::vector<Point3>>& out);

 private:
  struct Contour {
    size_t first;
    size_t last;
    int set;
  };

  End ToEnd(size_t i) const {
    const Point3& p = *s_.points[i];
    // 0.0 - z: a zero z stays +0 on the grid.
    return End{{RoundToGrid(p.x * scale_), RoundToGrid((0.0 - p.z) * scale_)},
               static_cast<int32_t>(i),
               p.y};
  }

  void MakeEdges() {
    std::vector<Edge>& edges = s_.edges;
    edges.clear();
    edges.reserve(s_.points.size());
    for (const Contour& c : contours_) {
      if (c.last - c.first < 2) continue;
      Winding one;
      one.of[c.set] = 1;
      // Each point snapped once, as the end of one edge and the start of the next.
      const End first = ToEnd(c.first);
      End from = first;
      for (size_t i = c.first + 1; i <= c.last; ++i) {
        const End to = i < c.last ? ToEnd(i) : first;
        PushEdge(from, to, one, edges);
        from = to;
      }
    }
  }

  // The edges in the order the sweep meets them (by lower end, then lowest first, so that equal
  // edges come together), equal ones merged: sorting numbers moves less than sorting edges.
  void OrderAndMerge() {
    std::vector<Edge>& edges = s_.edges;
    std::vector<uint32_t>& starts = s_.starts;
    std::vector<Keyed>& keyed = s_.keyed;
    keyed.resize(edges.size());
    for (uint32_t i = 0; i < edges.size(); ++i) keyed[i] = {OrderKey(edges[i].a.g), i};
    SortByKey(keyed, s_.keyedSpare, s_.bucketEnds, starts);
    // Edges from one point: the lowest first, then the shorter.
    for (size_t k = 1; k < starts.size(); ++k) {
      if (keyed[k].key != keyed[k - 1].key) continue;
      const uint32_t i = starts[k];
      size_t m = k;
      for (; m > 0 && keyed[m - 1].key == keyed[k].key; --m) {
        const Edge& e = edges[i];
        const Edge& f = edges[starts[m - 1]];
        const int64_t o = Orient(e.a.g, e.b.g, f.b.g);
        if (!(o > 0 || (o == 0 && e.b.g < f.b.g))) break;
        starts[m] = starts[m - 1];
      }
      starts[m] = i;
    }
    std::vector<Edge>& merged = s_.split.next;
    merged.clear();
    for (size_t k = 0; k < starts.size();) {
      Edge e = edges[starts[k]];
      size_t m = k + 1;
      for (; m < starts.size() && edges[starts[m]].a.g == e.a.g && edges[starts[m]].b.g == e.b.g;
           ++m) {
        e.wind += edges[starts[m]].wind;
      }
      if (!e.wind.IsZero()) merged.push_back(e);
      k = m;
    }
    edges.swap(merged);
  }

  // At each vertex in (u, v) order the edges ending there leave the line and those starting
  // there join it, lowest first, each with the winding above the edge below it.
  bool SweepLine() {
    const std::vector<Edge>& edges = s_.edges;
    std::vector<uint32_t>& starts = s_.starts;
    std::vector<uint32_t>& ends = s_.ends;
    n_ = edges.size();
    const size_t n = n_;
    starts.resize(n);
    for (uint32_t i = 0; i < n; ++i) starts[i] = i;
    s_.keyed.resize(n);
    for (uint32_t i = 0; i < n; ++i) s_.keyed[i] = {OrderKey(edges[i].b.g), i};
    SortByKey(s_.keyed, s_.keyedSpare, s_.bucketEnds, ends);

    // The line holds few edges at a time for outlines (a line across one meets it a few
    // times): then a sorted array, searched by halves and moved whole on each change, costs
    // less than a tree. Past kArrayLine edges the line moves into the tree for good.
    std::vector<uint32_t>& array = s_.lineArray;
    array.clear();
    bool inTree = false;
    const BelowInSweep below{edges.data()};
    std::pmr::monotonic_buffer_resource arena;
    Line line(below, &arena);
    std::vector<Line::iterator>& place = s_.place;
    std::vector<Winding>& windAbove = s_.windAbove;
    std::vector<uint32_t>& startVertex = s_.startVertex;
    std::vector<uint32_t>& endVertex = s_.endVertex;
    windAbove.resize(n);
    startVertex.resize(n);
    endVertex.resize(n);
    vertex_ = 0;
    for (size_t s = 0, e = 0; s < n || e < n; ++vertex_) {
      const GridPoint at = (e < n && (s == n || edges[ends[e]].b.g < edges[starts[s]].a.g))
                               ? edges[ends[e]].b.g
                               : edges[starts[s]].a.g;
      for (; e < n && edges[ends[e]].b.g == at; ++e) {
        endVertex[ends[e]] = vertex_;
        if (inTree) {
          line.erase(place[ends[e]]);
        } else {
          const auto it = std::find(array.begin(), array.end(), ends[e]);
          if (it == array.end()) return false;
          array.erase(it);
        }
      }
      for (; s < n && edges[starts[s]].a.g == at; ++s) {
        const uint32_t i = starts[s];
        startVertex[i] = vertex_;
        if (!inTree && array.size() >= kArrayLine) {
          place.resize(n);
          for (const uint32_t k : array) place[k] = line.insert(line.end(), k);
          inTree = true;
        }
        uint32_t under = kNoEdge;
        if (inTree) {
          const auto [it, inserted] = line.insert(i);
          if (!inserted) return false;
          place[i] = it;
          if (it != line.begin()) under = *std::prev(it);
        } else {
          const auto it = std::lower_bound(array.begin(), array.end(), i, below);
          // An edge the order cannot tell from one already there (as the tree refuses it).
          if (it != array.end() && !below(i, *it)) return false;
          if (it != array.begin()) under = *std::prev(it);
          array.insert(it, i);
        }
        windAbove[i] = (under == kNoEdge ? Winding{} : windAbove[under]) + edges[i].wind;
      }
    }
    return true;
  }

  // The boundary edges of the region, with the edges leaving each vertex.
  void KeepBoundary(bool (*inside)(const Winding&));
  // Where several edges leave one vertex (outlines touching there) the contour takes the
  // sharpest left turn, so that touching regions stay separate contours.
  uint32_t NextEdge(uint32_t k) const;
  // The point a contour takes for the start of kept edge k.
  Point3 StartPoint(uint32_t k) const;

  SweepScratch& s_;
  const std::function<float(float, float)>* heightAt_;
  std::vector<Contour> contours_;
  double scale_ = 1;
  size_t n_ = 0;
  uint32_t vertex_ = 0;
};

// Boundary edges run with the region on their left: along the edge when it lies above. The
// winding below an edge is what lies above it less what the edge adds.
void RegionSweep::KeepBoundary(bool (*inside)(const Winding&)) {
  const std::vector<Edge>& edges = s_.edges;
  const std::vector<Winding>& windAbove = s_.windAbove;
  const std::vector<uint32_t>& startVertex = s_.startVertex;
  const std::vector<uint32_t>& endVertex = s_.endVertex;
  std::vector<BoundaryEdge>& kept = s_.kept;
  kept.clear();
  for (uint32_t i = 0; i < n_; ++i) {
    const bool above = inside(windAbove[i]);
    if (above == inside(windAbove[i] + -edges[i].wind)) continue;
    if (above) {
      kept.push_back({edges[i].a, startVertex[i], endVertex[i]});
    } else {
      kept.push_back({edges[i].b, endVertex[i], startVertex[i]});
    }
  }
  std::vector<uint32_t>& outStart = s_.outStart;
  std::vector<uint32_t>& outs = s_.outs;
  outStart.assign(vertex_ + 1, 0);
  outs.resize(kept.size());
  for (const BoundaryEdge& k : kept) ++outStart[k.fromVertex + 1];
  for (size_t v = 1; v < outStart.size(); ++v) outStart[v] += outStart[v - 1];
  std::vector<uint32_t>& fill = s_.fill;
  fill.assign(outStart.begin(), outStart.end() - 1);
  for (uint32_t k = 0; k < kept.size(); ++k) outs[fill[kept[k].fromVertex]++] = k;
  std::vector<GridPoint>& vertexPoint = s_.vertexPoint;
  vertexPoint.resize(vertex_);
  for (const BoundaryEdge& k : kept) vertexPoint[k.fromVertex] = k.from.g;
}

uint32_t RegionSweep::NextEdge(uint32_t k) const {
  const std::vector<BoundaryEdge>& kept = s_.kept;
  const uint32_t v = kept[k].toVertex;
  const uint32_t first = s_.outStart[v], last = s_.outStart[v + 1];
  if (last == first) return kNoEdge;
  if (last - first == 1) return s_.outs[first];
  const GridPoint here = s_.vertexPoint[v];
  auto direction = [&](const GridPoint& p) { return GridPoint{p.u - here.u, p.v - here.v}; };
  const GridPoint back = direction(kept[k].from.g);
  uint32_t best = s_.outs[first];
  for (uint32_t x = first + 1; x < last; ++x) {
    const uint32_t c = s_.outs[x];
    if (TurnsBefore(back, direction(s_.vertexPoint[kept[best].toVertex]),
                    direction(s_.vertexPoint[kept[c].toVertex])))
      best = c;
  }
  return best;
}

Point3 RegionSweep::StartPoint(uint32_t k) const {
  const End& from = s_.kept[k].from;
  if (from.source >= 0) {
    const size_t source = static_cast<size_t>(from.source);
    Point3 p = *s_.points[source];
    if (heightAt_ != nullptr && s_.pointSet[source] == 1) p.y = (*heightAt_)(p.x, p.z);
    return p;
  }
  const float x = static_cast<float>(static_cast<double>(from.g.u) / scale_);
  const float z = static_cast<float>(0.0 - static_cast<double>(from.g.v) / scale_);
  return {x, heightAt_ != nullptr ? (*heightAt_)(x, z) : from.y, z};
}

// Each contour follows its edges from a boundary edge not yet used; false when a contour does
// not close.
bool RegionSweep::Trace(bool (*inside)(const Winding&), std::vector<std::vector<Point3>>& out) {
  KeepBoundary(inside);
  const size_t count = s_.kept.size();
  out.clear();
  std::vector<uint8_t>& used = s_.used;
  used.assign(count, 0);
  for (uint32_t start = 0; start < count; ++start) {
    if (used[start]) continue;
    std::vector<Point3>& contour = out.emplace_back();
    uint32_t k = start;
    do {
      if (used[k]) return false;
      used[k] = 1;
      contour.push_back(StartPoint(k));
      k = NextEdge(k);
      if (k == kNoEdge) return false;
    } while (k != start);
  }
  return true;
}

// The sweep shared by the union and the clips: the boundaries of up to two regions from one
// sweep. With `heightAt`, the points of set 1 and every crossing take their y from it. On
// failure every result is left untouched.
bool SweepRegion(std::initializer_list<ContourSet> sets,
                 std::initializer_list<TracedRegion> regions,
                 const std::function<float(float, float)>* heightAt) {
  if (regions.size() > kMaxRegions) return false;
  thread_local SweepScratch scratch;
  struct Release {
    ~Release() {
      if (scratch.Bytes() > kKeptScratchBytes) scratch = SweepScratch{};
    }
  } release;
  RegionSweep sweep(scratch, heightAt);
  const RegionSweep::Input input = sweep.Read(sets);
  if (input == RegionSweep::Input::kBad) return false;
  if (input == RegionSweep::Input::kEmpty) {
    for (const TracedRegion& region : regions) region.result->clear();
    return true;
  }
  if (!sweep.Sweep()) return false;
  // Each region is traced from the same sweep; only which edges bound it differs.
  std::vector<std::vector<Point3>> traced[kMaxRegions];
  size_t r = 0;
  for (const TracedRegion& region : regions) {
    if (!sweep.Trace(region.inside, traced[r++])) return false;
  }
  r = 0;
  for (const TracedRegion& region : regions) *region.result = std::move(traced[r++]);
  return true;
}

bool InsideClip(const Winding& w) { return w.of[0] > 0 && w.of[1] > 0; }
bool OutsideClip(const Winding& w) { return w.of[0] > 0 && w.of[1] <= 0; }

}  // namespace

bool UnionPositive(const std::vector<std::vector<Point3>>& outers,
                   const std::vector<std::vector<Point3>>& holes,
                   std::vector<std::vector<Point3>>& result) {
  return SweepRegion({{&outers, 0, false}, {&holes, 0, true}},
                     {{[](const Winding& w) { return w.of[0] > 0; }, &result}}, nullptr);
}

bool ClipPositive(const std::vector<std::vector<Point3>>& subject,
                  const std::vector<std::vector<Point3>>& clip, ClipPart part,
                  const std::function<float(float, float)>* heightAt,
                  std::vector<std::vector<Point3>>& result) {
  return SweepRegion({{&subject, 0, false}, {&clip, 1, false}},
                     {{part == ClipPart::kInside ? InsideClip : OutsideClip, &result}}, heightAt);
}

bool ClipPositive(const std::vector<std::vector<Point3>>& subject,
                  const std::vector<std::vector<Point3>>& clip,
                  const std::function<float(float, float)>* heightAt,
                  std::vector<std::vector<Point3>>& inside,
                  std::vector<std::vector<Point3>>& outside) {
  return SweepRegion({{&subject, 0, false}, {&clip, 1, false}},
                     {{InsideClip, &inside}, {OutsideClip, &outside}}, heightAt);
}

}  // namespace caldrix
