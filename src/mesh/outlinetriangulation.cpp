#include "mesh/outlinetriangulation.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory_resource>
#include <numeric>
#include <set>
#include <utility>

#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"

namespace caldrix {

namespace {

// Exact arithmetic for the turn test where rounding leaves its sign in doubt: each coordinate
// difference as a double plus its exact rounding error, each product of those parts as a double
// plus its exact rounding error (fused multiply-add), and the sign of the sum of all sixteen
// parts found without rounding.

// a + b = sum + error exactly.
void TwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double bVirtual = sum - a;
  const double aVirtual = sum - bVirtual;
  error = (a - aVirtual) + (b - bVirtual);
}

// The sign of the exact sum of the terms: they are grown one by one into a non-overlapping
// expansion, whose largest non-zero part carries the sign.
int SignOfExactSum(const double* terms, int count) {
  double expansion[32];
  int size = 0;
  for (int t = 0; t < count; ++t) {
    double carry = terms[t];
    for (int i = 0; i < size; ++i) {
      double sum, error;
      TwoSum(carry, expansion[i], sum, error);
      expansion[i] = error;
      carry = sum;
    }
    expansion[size++] = carry;
  }
  for (int i = size - 1; i >= 0; --i) {
    if (expansion[i] > 0) return 1;
    if (expansion[i] < 0) return -1;
  }
  return 0;
}

// The turn a → b → c in exact arithmetic, for when rounding leaves it in doubt. Kept out of
// line: the sweeps call the turn test in every comparison, nearly always settled without it.
[[gnu::noinline]] int ExactTurn(const DPoint2& a, const DPoint2& b, const DPoint2& c) {
  double d[4][2];  // bx, by, cx, cy as value and rounding error
  const double* from[4] = {&b.x, &b.y, &c.x, &c.y};
  const double* to[4] = {&a.x, &a.y, &a.x, &a.y};
  for (int i = 0; i < 4; ++i) TwoSum(*from[i], -*to[i], d[i][0], d[i][1]);
  double terms[16];
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      // + bx·cy − by·cx, part by part.
      const double plus = d[0][i] * d[3][j];
      terms[count++] = plus;
      terms[count++] = std::fma(d[0][i], d[3][j], -plus);
      const double minus = d[1][i] * d[2][j];
      terms[count++] = -minus;
      terms[count++] = -std::fma(d[1][i], d[2][j], -minus);
    }
  }
  return SignOfExactSum(terms, count);
}

// The turn a → b → c: +1 left, −1 right, 0 straight, exactly.
[[gnu::always_inline]] inline int Turn(const DPoint2& a, const DPoint2& b, const DPoint2& c) {
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  const double left = bx * cy;
  const double right = by * cx;
  const double turn = left - right;
  // The error bound of the differences, the two products and their difference.
  const double doubt = 4e-16 * (std::fabs(left) + std::fabs(right));
  if (turn > doubt) return 1;
  if (turn < -doubt) return -1;
  // A difference of two doubles is zero only when they are equal: with a zero factor in both
  // products (a repeated point, a run along an axis), or twice the same point, the turn is
  // exactly straight.
  if ((bx == 0 || cy == 0) && (by == 0 || cx == 0)) return 0;
  if (b == c) return 0;
  return ExactTurn(a, b, c);
}

// --- The outline as a ring of edges --------------------------------------------------------
//
// Both passes below sweep a vertical line from left to right over the outline, ties broken
// from bottom to top (as if the plane were turned a hair), and keep the edges the line cuts in
// order from bottom to top.

bool Before(const DPoint2& a, const DPoint2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Rings of points (an outline and its holes, each contour a closed ring) whose edge e runs
// from point e to point Next(e); the inside lies left of every edge.
class Ring {
 public:
  Ring(const std::vector<DPoint2>& points, const std::vector<uint32_t>& next,
       const std::vector<uint32_t>& prev)
      : points_(points), next_(next), prev_(prev), n_(points.size()), ends_(n_) {
    // Which way each edge runs, asked in every comparison of the sweeps: its ends side by side
    // in sweep order, one load each.
    for (uint32_t e = 0; e < n_; ++e) {
      const uint32_t q = next_[e];
      ends_[e] = Before(points_[e], points_[q]) ? Ends{e, q} : Ends{q, e};
    }
  }

  size_t size() const { return n_; }
  const DPoint2& operator[](size_t v) const { return points_[v]; }
  uint32_t Next(uint32_t v) const { return next_[v]; }
  uint32_t Prev(uint32_t v) const { return prev_[v]; }
  // The end of edge e the sweep meets first, and the other.
  uint32_t Left(uint32_t e) const { return ends_[e].left; }
  uint32_t Right(uint32_t e) const { return ends_[e].right; }

  // The points in sweep order.
  std::vector<uint32_t> SweepOrder() const {
    std::vector<uint32_t> order(n_);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return Before(points_[a], points_[b]); });
    return order;
  }

  // Whether edge s lies below edge t where the sweep line cuts both (neither meeting the other
  // but at a common end): judged at the later of their left ends. Sets `doubt` when the two
  // touch there, which a simple outline never does.
  bool EdgeBelow(uint32_t s, uint32_t t, bool& doubt) const {
    if (s == t) return false;
    const bool sLater = !Before(points_[Left(s)], points_[Left(t)]);
    const uint32_t later = sLater ? s : t, earlier = sLater ? t : s;
    const DPoint2& el = points_[Left(earlier)];
    const DPoint2& er = points_[Right(earlier)];
    int side = Turn(el, er, points_[Left(later)]);
    if (side == 0 && Left(later) == Left(earlier)) side = Turn(el, er, points_[Right(later)]);
    if (side == 0) {
      doubt = true;
      return s < t;
    }
    // The later edge starts above the earlier one: then it is the upper of the two.
    return sLater ? side < 0 : side > 0;
  }

 private:
  const std::vector<DPoint2>& points_;
  const std::vector<uint32_t>& next_;
  const std::vector<uint32_t>& prev_;
  const size_t n_;
  struct Ends {
    uint32_t left;
    uint32_t right;
  };
  std::vector<Ends> ends_;
};

// The sweeps' ordered sets take their nodes (each edge enters once) from one block, freed
// with the set: the allocator's own bookkeeping would otherwise cost as much as the sweep.
constexpr size_t kSweepNodeBytes = 48;

// Orders edge indices along the sweep line.
struct SweepOrder {
  const Ring* ring;
  bool* doubt;
  bool operator()(uint32_t s, uint32_t t) const { return ring->EdgeBelow(s, t, *doubt); }
};

// --- Is the outline simple? -----------------------------------------------------------------
//
// Shamos and Hoey's sweep: an edge is tested against its neighbours along the sweep line when
// it enters, and the neighbours of one that leaves against each other. If any two edges meet,
// some such test finds a meeting before the order can go wrong. Two edges may share only the
// point between them; anything else counts as a meeting.

// Whether edges s and t of the ring share more than the point between neighbours.
bool EdgesMeet(const Ring& ring, uint32_t s, uint32_t t) {
  const DPoint2 &p1 = ring[s], &p2 = ring[ring.Next(s)];
  const DPoint2 &q1 = ring[t], &q2 = ring[ring.Next(t)];
  if (ring.Next(s) == t || ring.Next(t) == s) {
    // Neighbours overlap only where the outline folds straight back.
    const bool sFirst = ring.Next(s) == t;
    const DPoint2& a = sFirst ? p1 : q1;
    const DPoint2& b = sFirst ? p2 : q2;
    const DPoint2& c = sFirst ? q2 : p2;
    return Turn(a, b, c) == 0 && Dot(a - b, c - b) > 0;
  }
  // Most pairs the sweep asks about lie apart, which the first two turns nearly always show.
  const int d1 = Turn(p1, p2, q1), d2 = Turn(p1, p2, q2);
  if (d1 * d2 > 0) return false;
  const int d3 = Turn(q1, q2, p1), d4 = Turn(q1, q2, p2);
  if (d3 * d4 > 0) return false;
  if (d1 != 0 || d2 != 0) return true;
  // On one line: they meet where their extents overlap.
  return !(
      std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
      std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y));
}

// The edges the sweep line cuts, from bottom to top, with what the sweep asks of them: an edge
// leaves (false if it was not there) or enters (false if one it cannot be told from is there
// already), each time with its neighbours along the line (kNoEdge for none). An edge that
// enters where the last one left, at a point where the outline runs on, is tried there first.
constexpr uint32_t kNoEdge = UINT32_MAX;

struct Neighbours {
  uint32_t below = kNoEdge;
  uint32_t above = kNoEdge;
};

// In an ordered set: every step logarithmic, for outlines of any length.
class TreeStatus {
 public:
  TreeStatus(const Ring& ring, bool& doubt)
      : nodes_(ring.size() * kSweepNodeBytes),
        edges_(SweepOrder{&ring, &doubt}, &nodes_),
        where_(ring.size(), edges_.end()),
        hint_(edges_.end()) {}

  bool Remove(uint32_t e, Neighbours& around) {
    const auto at = where_[e];
    if (at == edges_.end()) return false;
    around.below = at == edges_.begin() ? kNoEdge : *std::prev(at);
    hint_ = edges_.erase(at);
    around.above = hint_ == edges_.end() ? kNoEdge : *hint_;
    where_[e] = edges_.end();
    return true;
  }

  bool Insert(uint32_t e, bool whereLastLeft, Neighbours& around) {
    const size_t before = edges_.size();
    const auto at = whereLastLeft ? edges_.insert(hint_, e) : edges_.insert(e).first;
    if (edges_.size() == before) return false;
    where_[e] = at;
    around.below = at == edges_.begin() ? kNoEdge : *std::prev(at);
    const auto next = std::next(at);
    around.above = next == edges_.end() ? kNoEdge : *next;
    return true;
  }

 private:
  using Edges = std::pmr::set<uint32_t, SweepOrder>;
  std::pmr::monotonic_buffer_resource nodes_;
  Edges edges_;
  std::vector<Edges::iterator> where_;
  Edges::iterator hint_;
};

// In a sorted array: a short outline has few edges on the line at once, and moving a few
// indices costs less than a tree's rebalancing and pointer chasing.
class ArrayStatus {
 public:
  ArrayStatus(const Ring& ring, bool& doubt) : ring_(ring), doubt_(doubt) {}

  bool Remove(uint32_t e, Neighbours& around) {
    const auto at = std::find(edges_.begin(), edges_.end(), e);
    if (at == edges_.end()) return false;
    hint_ = static_cast<size_t>(at - edges_.begin());
    edges_.erase(at);
    around.below = hint_ == 0 ? kNoEdge : edges_[hint_ - 1];
    around.above = hint_ == edges_.size() ? kNoEdge : edges_[hint_];
    return true;
  }

  bool Insert(uint32_t e, bool whereLastLeft, Neighbours& around) {
    const auto below = [this](uint32_t s, uint32_t t) { return ring_.EdgeBelow(s, t, doubt_); };
    size_t at = hint_;
    const bool fits = whereLastLeft && at <= edges_.size() &&
                      (at == 0 || below(edges_[at - 1], e)) &&
                      (at == edges_.size() || below(e, edges_[at]));
    if (!fits) {
      at = static_cast<size_t>(std::lower_bound(edges_.begin(), edges_.end(), e, below) -
                               edges_.begin());
      if (at < edges_.size() && !below(e, edges_[at])) return false;
    }
    edges_.insert(edges_.begin() + static_cast<std::ptrdiff_t>(at), e);
    around.below = at == 0 ? kNoEdge : edges_[at - 1];
    around.above = at + 1 == edges_.size() ? kNoEdge : edges_[at + 1];
    return true;
  }

 private:
  const Ring& ring_;
  bool& doubt_;
  std::vector<uint32_t> edges_;
  size_t hint_ = 0;
};

// Outlines up to this many points keep the sweep's edges in an array.
constexpr size_t kArrayStatusMaximum = 2048;

// Also counts how often the rings wind round the strip just above each edge where it enters
// the sweep (the strip below has the count of the edge below, or 0): the non-zero rule fills
// exactly the left of every edge only when each edge has 1 on its left and 0 on its right.
//
// `visit(v, under)` is called at each point once the sweep has passed it, with the edge
// directly below it along the sweep line (kNoEdge for none): the triangulation's split into
// pieces needs just that, so it rides on this sweep instead of keeping an ordered set of its
// own. What it was told counts only if the outline proves simple.
template <class Status, class Visit>
bool SweepIsSimple(const Ring& ring, const std::vector<uint32_t>& order, Visit&& visit) {
  bool doubt = false;
  Status active(ring, doubt);
  std::vector<int32_t> windingAbove(ring.size(), 0);
  for (uint32_t v : order) {
    // The two edges at v: each either leaves the sweep line here or enters it.
    const uint32_t edges[2] = {ring.Prev(v), v};
    Neighbours around;
    int left = 0;
    for (uint32_t e : edges) {
      if (ring.Left(e) == v) continue;
      if (!active.Remove(e, around)) return false;
      ++left;
      if (around.below != kNoEdge && around.above != kNoEdge &&
          EdgesMeet(ring, around.below, around.above)) {
        return false;
      }
    }
    // v's place: below its lower entering edge, or (both its edges gone) below where they were.
    uint32_t under = around.below;
    uint32_t entered[2];
    int enteredCount = 0;
    for (uint32_t e : edges) {
      if (ring.Left(e) != v) continue;
      if (!active.Insert(e, left == 1, around) || doubt) return false;
      if (around.below != kNoEdge && EdgesMeet(ring, around.below, e)) return false;
      if (around.above != kNoEdge && EdgesMeet(ring, e, around.above)) return false;
      if (enteredCount == 0) {
        under = around.below;
      } else if (around.above == entered[0]) {
        // The second went in below the first: the two share v, so nothing lies between.
        under = around.below;
        entered[1] = entered[0];
        entered[0] = e;
        ++enteredCount;
        continue;
      } else if (around.below != entered[0]) {
        return false;
      }
      entered[enteredCount++] = e;
    }
    // Counted once both are in, from the lower up.
    int32_t below = under == kNoEdge ? 0 : windingAbove[under];
    for (int i = 0; i < enteredCount; ++i) {
      const uint32_t e = entered[i];
      // Crossing an edge that runs with the sweep from below, its left side comes next.
      windingAbove[e] = below + (ring.Left(e) == e ? 1 : -1);
      if (below < 0 || below > 1 || windingAbove[e] < 0 || windingAbove[e] > 1) return false;
      below = windingAbove[e];
    }
    visit(v, under);
  }
  return !doubt;
}

template <class Visit>
bool IsSimple(const Ring& ring, const std::vector<uint32_t>& order, Visit&& visit) {
  const size_t n = ring.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    if (ring[order[i]] == ring[order[i + 1]]) return false;  // a repeated point
  }
  return n <= kArrayStatusMaximum ? SweepIsSimple<ArrayStatus>(ring, order, visit)
                                  : SweepIsSimple<TreeStatus>(ring, order, visit);
}

// --- Triangulation --------------------------------------------------------------------------
//
// The textbook way (de Berg et al., Computational Geometry, chapter 3): the sweep adds
// diagonals that cut the outline into pieces monotone along the sweep, and each piece is then
// triangulated in one pass. Split, merge, start, end and regular points are those of the book
// with its downward sweep turned into this left-to-right one ("left of" becomes "below").

class MonotoneTriangulator {
 public:
  MonotoneTriangulator(const Ring& ring, const std::vector<uint32_t>& order)
      : ring_(ring), order_(order), n_(ring.size()) {}

  // Appends the triangles, anticlockwise, as points of the ring. False if the ring is not
  // simple (then `simple` is false too: its contours cross, touch or are wound wrongly) or the
  // triangulation went wrong after all.
  bool Run(std::vector<std::array<uint32_t, 3>>& triangles, bool& simple) {
    simple = Classify() &&
             IsSimple(ring_, order_, [this](uint32_t v, uint32_t under) { AddDiagonals(v, under); });
    return simple && !lost_ && TriangulatePieces(triangles);
  }

 private:
  enum class Kind : uint8_t { kStart, kEnd, kSplit, kMerge, kRegularLower, kRegularUpper };

  bool Classify() {
    helper_.assign(n_, 0);
    rank_.resize(n_);
    for (size_t i = 0; i < n_; ++i) rank_[order_[i]] = static_cast<uint32_t>(i);
    kinds_.resize(n_);
    for (uint32_t v = 0; v < n_; ++v) {
      const uint32_t p = ring_.Prev(v), q = ring_.Next(v);
      const bool prevEarlier = rank_[p] < rank_[v], nextEarlier = rank_[q] < rank_[v];
      const int turn = Turn(ring_[p], ring_[v], ring_[q]);
      if (prevEarlier == nextEarlier && turn == 0) return false;  // folds back
      if (!prevEarlier && !nextEarlier) {
        kinds_[v] = turn > 0 ? Kind::kStart : Kind::kSplit;
      } else if (prevEarlier && nextEarlier) {
        kinds_[v] = turn > 0 ? Kind::kEnd : Kind::kMerge;
      } else {
        // Running with the sweep, an anticlockwise outline has its inside above.
        kinds_[v] = prevEarlier ? Kind::kRegularLower : Kind::kRegularUpper;
      }
    }
    return true;
  }

  // The diagonals at point v, the sweep having passed it; `under` is the edge directly below
  // v, which in a simple outline has the inside above it wherever v has inside below.
  void AddDiagonals(uint32_t v, uint32_t under) {
    const uint32_t prevEdge = ring_.Prev(v);
    auto isMerge = [&](uint32_t w) { return kinds_[w] == Kind::kMerge; };
    const Kind kind = kinds_[v];
    if (kind == Kind::kEnd || kind == Kind::kMerge || kind == Kind::kRegularLower) {
      if (isMerge(helper_[prevEdge])) AddDiagonal(v, helper_[prevEdge]);
    }
    if (kind == Kind::kSplit || kind == Kind::kMerge || kind == Kind::kRegularUpper) {
      if (under == kNoEdge) {
        lost_ = true;
        return;
      }
      if (kind == Kind::kSplit || isMerge(helper_[under])) AddDiagonal(v, helper_[under]);
      helper_[under] = v;
    }
    if (kind == Kind::kStart || kind == Kind::kSplit || kind == Kind::kRegularLower) {
      helper_[v] = v;  // the edge from v, inside above it, enters the sweep here
    }
  }

  void AddDiagonal(uint32_t a, uint32_t b) {
    diagonals_.push_back({a, b});
    diagonals_.push_back({b, a});
  }

  // Position of direction c relative to reference direction r (both from w), as a clockwise
  // turn: 0 for within (0, π), 1 for π, 2 for (π, 2π), 3 for 0 (r itself).
  int ClockwiseQuarter(const DPoint2& w, const DPoint2& r, const DPoint2& c) const {
    const int turn = Turn(w, r, c);
    if (turn < 0) return 0;
    if (turn > 0) return 2;
    return Dot(r - w, c - w) < 0 ? 1 : 3;
  }

  // The pieces between polygon edges and diagonals: each half-edge with inside on its left is
  // walked once, turning at each point to the first edge clockwise from the way back.
  bool TriangulatePieces(std::vector<std::array<uint32_t, 3>>& triangles) {
    // Outgoing half-edges per point: the ring edge first, then diagonals (grouped by their
    // first point; the order within a group does not matter).
    std::vector<uint32_t> firstDiagonal(n_ + 1, 0);
    for (const auto& d : diagonals_) ++firstDiagonal[d.first + 1];
    for (size_t v = 0; v < n_; ++v) firstDiagonal[v + 1] += firstDiagonal[v];
    {
      std::vector<std::pair<uint32_t, uint32_t>> grouped(diagonals_.size());
      std::vector<uint32_t> fill(firstDiagonal.begin(), firstDiagonal.end() - 1);
      for (const auto& d : diagonals_) grouped[fill[d.first]++] = d;
      diagonals_.swap(grouped);
    }
    std::vector<uint8_t> ringDone(n_, 0), diagonalDone(diagonals_.size(), 0);
    // The half-edge to follow v after arriving from u; its id: < n_ ring edge, else diagonal.
    auto next = [&](uint32_t u, uint32_t v) {
      uint32_t best = v;  // ring edge v → v+1
      if (firstDiagonal[v] == firstDiagonal[v + 1]) return best;  // the only way on
      uint32_t bestTarget = ring_.Next(v);
      int bestQuarter = ClockwiseQuarter(ring_[v], ring_[u], ring_[bestTarget]);
      for (uint32_t k = firstDiagonal[v]; k < firstDiagonal[v + 1]; ++k) {
        const uint32_t target = diagonals_[k].second;
        const int quarter = ClockwiseQuarter(ring_[v], ring_[u], ring_[target]);
        // Within one half turn the first met going clockwise lies anticlockwise of the other.
        const bool earlier =
            quarter < bestQuarter || (quarter == bestQuarter && (quarter == 0 || quarter == 2) &&
                                      Turn(ring_[v], ring_[bestTarget], ring_[target]) > 0);
        if (earlier) {
          best = static_cast<uint32_t>(n_ + k);
          bestTarget = target;
          bestQuarter = quarter;
        }
      }
      return best;
    };
    auto target = [&](uint32_t edge) {
      return edge < n_ ? ring_.Next(edge) : diagonals_[edge - n_].second;
    };
    auto source = [&](uint32_t edge) { return edge < n_ ? edge : diagonals_[edge - n_].first; };
    auto done = [&](uint32_t edge) -> uint8_t& {
      return edge < n_ ? ringDone[edge] : diagonalDone[edge - n_];
    };
    std::vector<uint32_t> piece;
    const size_t halfEdges = n_ + diagonals_.size();
    for (uint32_t start = 0; start < halfEdges; ++start) {
      if (done(start)) continue;
      piece.clear();
      uint32_t edge = start;
      while (!done(edge)) {
        done(edge) = 1;
        piece.push_back(source(edge));
        if (piece.size() > n_) return false;
        edge = next(source(edge), target(edge));
      }
      if (edge != start || !TriangulateMonotone(piece, triangles)) return false;
    }
    return true;
  }

  // One anticlockwise piece, monotone along the sweep: its lower chain runs from its first
  // point in sweep order to its last, its upper chain back.
  bool TriangulateMonotone(const std::vector<uint32_t>& piece,
                           std::vector<std::array<uint32_t, 3>>& triangles) {
    const size_t m = piece.size();
    if (m < 3) return false;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < m; ++i) {
      if (rank_[piece[i]] < rank_[piece[first]]) first = i;
      if (rank_[piece[i]] > rank_[piece[last]]) last = i;
    }
    // Merge the two chains into sweep order, each point marked lower or upper.
    sorted_.clear();
    size_t lower = first, upper = (first + m - 1) % m;
    sorted_.push_back({piece[first], true});
    while (sorted_.size() < m) {
      const size_t nextLower = (lower + 1) % m;
      const bool lowerOpen = lower != last;
      const bool upperOpen = upper != last;
      const bool takeLower =
          lowerOpen && (!upperOpen || rank_[piece[nextLower]] < rank_[piece[upper]]);
      if (takeLower) {
        lower = nextLower;
        sorted_.push_back({piece[lower], true});
      } else {
        sorted_.push_back({piece[upper], false});
        upper = (upper + m - 1) % m;
      }
      if (sorted_.size() > 1 && rank_[sorted_.back().v] < rank_[sorted_[sorted_.size() - 2].v]) {
        return false;  // not monotone after all
      }
    }
    auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
      const int turn = Turn(ring_[a], ring_[b], ring_[c]);
      if (turn > 0) triangles.push_back({a, b, c});
      if (turn < 0) triangles.push_back({a, c, b});
    };
    stack_.clear();
    stack_.push_back(sorted_[0]);
    stack_.push_back(sorted_[1]);
    for (size_t j = 2; j + 1 < m; ++j) {
      const Chained u = sorted_[j];
      if (u.lower != stack_.back().lower) {
        // The other chain: fan from u to everything on the stack.
        for (size_t k = stack_.size() - 1; k > 0; --k) emit(u.v, stack_[k].v, stack_[k - 1].v);
        const Chained previous = stack_.back();
        stack_.clear();
        stack_.push_back(previous);
        stack_.push_back(u);
      } else {
        Chained top = stack_.back();
        stack_.pop_back();
        // Cut off corners while the diagonal from u to the next point down the stack runs
        // inside: the corner at `top` turns towards the inside.
        while (!stack_.empty()) {
          const int turn = Turn(ring_[stack_.back().v], ring_[top.v], ring_[u.v]);
          if (u.lower ? turn <= 0 : turn >= 0) break;
          // u, top, back is that turn reversed, and not straight.
          if (turn < 0) {
            triangles.push_back({u.v, top.v, stack_.back().v});
          } else {
            triangles.push_back({u.v, stack_.back().v, top.v});
          }
          top = stack_.back();
          stack_.pop_back();
        }
        stack_.push_back(top);
        stack_.push_back(u);
      }
    }
    const uint32_t end = sorted_[m - 1].v;
    for (size_t k = stack_.size() - 1; k > 0; --k) emit(end, stack_[k].v, stack_[k - 1].v);
    return true;
  }

  struct Chained {
    uint32_t v;
    bool lower;
  };

  const Ring& ring_;
  const std::vector<uint32_t>& order_;
  const size_t n_;
  std::vector<uint32_t> rank_;
  std::vector<Kind> kinds_;
  // Per edge with the inside above it: the last point the sweep met just above it.
  std::vector<uint32_t> helper_;
  bool lost_ = false;  // a point that needs an edge below had none
  std::vector<std::pair<uint32_t, uint32_t>> diagonals_;
  std::vector<Chained> sorted_;
  std::vector<Chained> stack_;
};

// The contours in the tessellator's projection: every input point, contour after contour, as
// rings walked so that together they wind anticlockwise (`clockwise` when that is against
// their input order), with their 3D positions.
struct ProjectedOutline {
  std::vector<DPoint2> points;
  std::vector<uint32_t> next, prev;
  std::vector<Point3> positions;
  bool clockwise = false;
};

// False when the tessellator's projection is in doubt (or the outline has no area).
bool ProjectOutline(const std::vector<Point3>* contours, int contourCount, ProjectedOutline& out) {
  if (contours == nullptr) return false;
  // The non-empty contours, each of at least three points; the index of a point is its place
  // among all input points.
  std::vector<const std::vector<Point3>*> rings;
  size_t n = 0;
  for (int c = 0; c < contourCount; ++c) {
    if (contours[c].empty()) continue;
    if (contours[c].size() < 3) return false;
    rings.push_back(&contours[c]);
    n += contours[c].size();
  }
  if (rings.empty() || n > UINT32_MAX / 4) return false;
  // The tessellator projects along the largest axis of a normal it fits to the points, and
  // merges what coincides in that projection. Take the outline only when its plane leaves no
  // doubt about that axis: the normal of any large triangle of its points, which is what the
  // tessellator fits, then has the same largest axis as the outline's area normal.
  DPoint3 normal{};
  double minX = INFINITY, minY = INFINITY, minZ = INFINITY;
  double maxX = -INFINITY, maxY = -INFINITY, maxZ = -INFINITY;
  for (const std::vector<Point3>* ring : rings) {
    const size_t m = ring->size();
    for (size_t i = 0; i < m; ++i) {
      const DPoint3 p = ToDPoint3((*ring)[i]);
      const DPoint3 q = ToDPoint3((*ring)[i + 1 == m ? 0 : i + 1]);
      normal.x += (p.y - q.y) * (p.z + q.z);
      normal.y += (p.z - q.z) * (p.x + q.x);
      normal.z += (p.x - q.x) * (p.y + q.y);
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      minZ = std::min(minZ, p.z);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
      maxZ = std::max(maxZ, p.z);
    }
  }
  const double length = std::sqrt(Dot(normal, normal));
  const double diameter = std::sqrt((maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY) +
                                    (maxZ - minZ) * (maxZ - minZ));
  if (!(length > 0) || !std::isfinite(length) || !std::isfinite(diameter)) return false;
  const DPoint3 unit = normal * (1.0 / length);
  const double area = length / 2;
  double offPlane = 0;
  const DPoint3 origin = ToDPoint3((*rings[0])[0]);
  for (const std::vector<Point3>* ring : rings) {
    for (const Point3& p : *ring) {
      offPlane = std::max(offPlane, std::fabs(Dot(unit, ToDPoint3(p) - origin)));
    }
  }
  const double components[3] = {std::fabs(unit.x), std::fabs(unit.y), std::fabs(unit.z)};
  const int axis = components[1] > components[0] ? (components[2] > components[1] ? 2 : 1)
                                                 : (components[2] > components[0] ? 2 : 0);
  const double runnerUp = std::max(components[(axis + 1) % 3], components[(axis + 2) % 3]);
  // A point off the plane by d tilts a fitted normal by up to about 7·d·diameter/area.
  if (components[axis] - runnerUp < 1e-3 + 30 * offPlane * diameter / area) return false;

  // The rings in the tessellator's projection. The tessellator turns the plane so that the
  // contours together wind anticlockwise; here the rings are walked backwards instead.
  std::vector<DPoint2>& points = out.points;
  points.clear();
  points.reserve(n);
  std::vector<uint32_t>& next = out.next;
  std::vector<uint32_t>& prev = out.prev;
  next.assign(n, 0);
  prev.assign(n, 0);
  out.positions.clear();
  out.positions.reserve(n);
  double twiceArea = 0;
  for (const std::vector<Point3>* ring : rings) {
    const uint32_t start = static_cast<uint32_t>(points.size());
    const uint32_t m = static_cast<uint32_t>(ring->size());
    for (uint32_t i = 0; i < m; ++i) {
      const DPoint3 p = ToDPoint3((*ring)[i]);
      const double c[3] = {p.x, p.y, p.z};
      points.push_back({c[(axis + 1) % 3], c[(axis + 2) % 3]});
      out.positions.push_back((*ring)[i]);
      next[start + i] = start + (i + 1 == m ? 0 : i + 1);
      prev[start + i] = start + (i == 0 ? m - 1 : i - 1);
    }
    for (uint32_t i = 0; i < m; ++i) twiceArea += Cross(points[start + i], points[next[start + i]]);
  }
  if (!(twiceArea != 0)) return false;
  out.clockwise = twiceArea < 0;
  if (out.clockwise) next.swap(prev);
  return true;
}
// Appends the triangles (points of a ring, anticlockwise) as indices, each point through
// `vertexOf`, wound as the contours together run; drops a triangle with a corner twice.
template <class VertexOf>
void AppendTriangles(const std::vector<std::array<uint32_t, 3>>& triangles, bool clockwise,
                     VertexOf vertexOf, std::vector<int32_t>& indices) {
  indices.reserve(indices.size() + 3 * triangles.size());
  for (const auto& t : triangles) {
    const int32_t a = vertexOf(t[0]), b = vertexOf(t[1]), c = vertexOf(t[2]);
    if (a == b || b == c || c == a) continue;
    if (clockwise) {
      indices.insert(indices.end(), {a, c, b});
    } else {
      indices.insert(indices.end(), {a, b, c});
    }
  }
}

// --- Outlines whose contours cross, touch or overlap ---------------------------------------
//
// The edges are cut where they cross or touch (found through a grid of cells about one edge
// long), equal points merged, and overlapping pieces of edges summed; a sweep then counts the
// winding on both sides of every piece, and the pieces with filled on one side only are
// linked into the rings that bound what the non-zero rule fills. Where such rings touch at a
// point, each passage through it gets a copy of the point moved a hair into its own corner,
// which makes them simple rings for the triangulation above (their triangles then name the
// point itself).

// A piece of an edge between two points (merged), its ends in sweep order, with how many
// more contour edges run along it forwards (left to right) than backwards.
struct Piece {
  uint32_t left, right;
  int32_t count;
};

class CrossingResolver {
 public:
  explicit CrossingResolver(const ProjectedOutline& outline)
      : outline_(outline), n_(static_cast<uint32_t>(outline.points.size())) {}

  // The points made where edges cross (3D, after the input points), and the triangles as
  // indices into input and made points, appended as the contours together run.
  bool Run(std::vector<Point3>& made, std::vector<int32_t>& indices) {
    points_ = outline_.points;
    made_.clear();
    if (!CutEdges()) return false;
    MergePoints();
    BuildPieces();
    std::vector<std::pair<uint32_t, uint32_t>> boundary;
    if (!Windings(boundary) || boundary.empty()) return false;
    std::vector<std::vector<uint32_t>> rings;
    if (!LinkRings(boundary, rings)) return false;
    if (!Triangulate(rings, indices)) return false;
    made = made_;
    return true;
  }

 private:
  struct Cut {
    double at;  // along the edge, 0 to 1
    uint32_t point;
  };

  // Every pair of edges near enough to meet, once.
  std::vector<std::pair<uint32_t, uint32_t>> NearPairs() const {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const DPoint2& p : points_) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double width = std::max(maxX - minX, 1e-300), height = std::max(maxY - minY, 1e-300);
    // Cells about twice as long as an edge on average (only the cells that edges pass are
    // kept), but no more than 2^32 of them.
    double lengths = 0;
    for (uint32_t e = 0; e < n_; ++e) {
      const DPoint2 d = points_[outline_.next[e]] - points_[e];
      lengths += std::fabs(d.x) + std::fabs(d.y);
    }
    const double side =
        std::max(2 * lengths / n_, std::sqrt(width * height / kMaxCells) * (1 + 1e-9));
    const double cells = kMaxCells;
    const auto columns = static_cast<uint32_t>(std::clamp(std::ceil(width / side), 1.0, cells));
    const auto rows = static_cast<uint32_t>(std::clamp(std::ceil(height / side), 1.0, cells));
    const double scaleX = columns / width, scaleY = rows / height;
    const auto column = [&](double x) {
      return static_cast<uint32_t>(std::clamp((x - minX) * scaleX, 0.0, columns - 1.0));
    };
    const auto row = [&](double y) {
      return static_cast<uint32_t>(std::clamp((y - minY) * scaleY, 0.0, rows - 1.0));
    };
    // (cell, edge) for the cells round each stretch of an edge about a cell long.
    std::vector<uint64_t> entries;
    entries.reserve(4 * static_cast<size_t>(n_));
    for (uint32_t e = 0; e < n_; ++e) {
      const DPoint2 a = points_[e], b = points_[outline_.next[e]];
      const double length = std::max(std::fabs(b.x - a.x) * scaleX, std::fabs(b.y - a.y) * scaleY);
      const auto stretches = static_cast<uint32_t>(std::clamp(std::ceil(length), 1.0, 4096.0));
      for (uint32_t k = 0; k < stretches; ++k) {
        const DPoint2 p = a + (b - a) * (static_cast<double>(k) / stretches);
        const DPoint2 q = k + 1 == stretches ? b : a + (b - a) * ((k + 1.0) / stretches);
        for (uint32_t r = row(std::min(p.y, q.y)); r <= row(std::max(p.y, q.y)); ++r) {
          for (uint32_t c = column(std::min(p.x, q.x)); c <= column(std::max(p.x, q.x)); ++c) {
            entries.push_back(
                static_cast<uint64_t>(static_cast<uint32_t>(uint64_t{r} * columns + c)) << 32 | e);
          }
        }
      }
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (size_t i = 0; i < entries.size();) {
      size_t j = i;
      while (j < entries.size() && entries[j] >> 32 == entries[i] >> 32) ++j;
      for (size_t s = i; s < j; ++s) {
        for (size_t t = s + 1; t < j; ++t) {
          const auto a = static_cast<uint32_t>(entries[s]), b = static_cast<uint32_t>(entries[t]);
          if (Meet(a, b)) pairs.push_back({std::min(a, b), std::max(a, b)});
        }
      }
      i = j;
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
  }

  // Whether edges s and t share a point other than a common end.
  bool Meet(uint32_t s, uint32_t t) const {
    const DPoint2 &p1 = points_[s], &p2 = points_[outline_.next[s]];
    const DPoint2 &q1 = points_[t], &q2 = points_[outline_.next[t]];
    if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) ||
        std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
        std::max(p1.y, p2.y) < std::min(q1.y, q2.y) ||
        std::max(q1.y, q2.y) < std::min(p1.y, p2.y)) {
      return false;
    }
    if (outline_.next[s] == t || outline_.next[t] == s) {
      // Neighbours overlap only where the outline folds straight back.
      const bool sFirst = outline_.next[s] == t;
      const DPoint2& a = sFirst ? p1 : q1;
      const DPoint2& b = sFirst ? p2 : q2;
      const DPoint2& c = sFirst ? q2 : p2;
      return Turn(a, b, c) == 0 && Dot(a - b, c - b) > 0;
    }
    const int d1 = Turn(p1, p2, q1), d2 = Turn(p1, p2, q2);
    if (d1 * d2 > 0) return false;
    const int d3 = Turn(q1, q2, p1), d4 = Turn(q1, q2, p2);
    return d3 * d4 <= 0;
  }

  // Whether point x lies on the segment a–b, at neither end.
  static bool Inside(const DPoint2& a, const DPoint2& b, const DPoint2& x) {
    if (x == a || x == b || Turn(a, b, x) != 0) return false;
    return std::min(a.x, b.x) <= x.x && x.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= x.y &&
           x.y <= std::max(a.y, b.y);
  }

  static double Along(const DPoint2& a, const DPoint2& b, const DPoint2& x) {
    const DPoint2 d = b - a;
    return Dot(x - a, d) / Dot(d, d);
  }

  bool CutEdges() {
    cuts_.assign(n_, {});
    for (const auto& [s, t] : NearPairs()) {
      const uint32_t s2 = outline_.next[s], t2 = outline_.next[t];
      const DPoint2 p1 = points_[s], p2 = points_[s2], q1 = points_[t], q2 = points_[t2];
      const int d1 = Turn(p1, p2, q1), d2 = Turn(p1, p2, q2);
      const int d3 = Turn(q1, q2, p1), d4 = Turn(q1, q2, p2);
      if (d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) {
        // A crossing: a new point on both.
        const DPoint2 r = p2 - p1, w = q2 - q1;
        const double across = Cross(r, w);
        const double along = std::clamp(Cross(q1 - p1, w) / across, 0.0, 1.0);
        const double alongT = std::clamp(Cross(q1 - p1, r) / across, 0.0, 1.0);
        const auto point = static_cast<uint32_t>(points_.size());
        if (point >= UINT32_MAX / 2) return false;
        points_.push_back(p1 + r * along);
        const Point3& a = outline_.positions[s];
        made_.push_back(a + (outline_.positions[s2] - a) * static_cast<float>(along));
        cuts_[s].push_back({along, point});
        cuts_[t].push_back({alongT, point});
        continue;
      }
      // Touching or overlapping: each end lying on the other edge cuts it there.
      const uint32_t ends[4] = {t, t2, s, s2};
      for (int k = 0; k < 4; ++k) {
        const uint32_t edge = k < 2 ? s : t;
        const DPoint2& a = points_[edge];
        const DPoint2& b = points_[outline_.next[edge]];
        const DPoint2& x = points_[ends[k]];
        if (Inside(a, b, x)) cuts_[edge].push_back({Along(a, b, x), ends[k]});
      }
    }
    return true;
  }

  // Equal points become one: the first of them.
  void MergePoints() {
    const auto count = static_cast<uint32_t>(points_.size());
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return Before(points_[a], points_[b]) || (points_[a] == points_[b] && a < b);
    });
    same_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t v = order[i];
      same_[v] = i > 0 && points_[order[i - 1]] == points_[v] ? same_[order[i - 1]] : v;
    }
  }

  void BuildPieces() {
    std::vector<std::pair<uint64_t, int32_t>> directed;
    directed.reserve(n_ + 2 * made_.size());
    std::vector<Cut> along;
    for (uint32_t e = 0; e < n_; ++e) {
      along = cuts_[e];
      along.push_back({0.0, e});
      along.push_back({1.0, outline_.next[e]});
      std::sort(along.begin(), along.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });
      for (size_t k = 0; k + 1 < along.size(); ++k) {
        const uint32_t a = same_[along[k].point], b = same_[along[k + 1].point];
        if (a == b) continue;
        const bool forwards = Before(points_[a], points_[b]);
        const uint64_t key = forwards ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
        directed.push_back({key, forwards ? 1 : -1});
      }
    }
    std::sort(directed.begin(), directed.end());
    pieces_.clear();
    for (size_t i = 0; i < directed.size();) {
      int32_t count = 0;
      size_t j = i;
      for (; j < directed.size() && directed[j].first == directed[i].first; ++j) {
        count += directed[j].second;
      }
      if (count != 0) {
        pieces_.push_back({static_cast<uint32_t>(directed[i].first >> 32),
                           static_cast<uint32_t>(directed[i].first), count});
      }
      i = j;
    }
  }

  // Whether piece s lies below piece t where the sweep line cuts both (as Ring::EdgeBelow).
  bool PieceBelow(uint32_t s, uint32_t t, bool& doubt) const {
    if (s == t) return false;
    const Piece &ps = pieces_[s], &pt = pieces_[t];
    const bool sLater = !Before(points_[ps.left], points_[pt.left]);
    const Piece& later = sLater ? ps : pt;
    const Piece& earlier = sLater ? pt : ps;
    const DPoint2& el = points_[earlier.left];
    const DPoint2& er = points_[earlier.right];
    int side = Turn(el, er, points_[later.left]);
    if (side == 0 && later.left == earlier.left) side = Turn(el, er, points_[later.right]);
    if (side == 0) {
      doubt = true;
      return s < t;
    }
    return sLater ? side < 0 : side > 0;
  }

  // Sweeps the pieces, counting the winding above each from the one below, and gives the
  // pieces filled on one side only, directed with the filled side on their left.
  bool Windings(std::vector<std::pair<uint32_t, uint32_t>>& boundary) {
    const auto count = static_cast<uint32_t>(pieces_.size());
    const auto pointCount = static_cast<uint32_t>(points_.size());
    // Pieces by their left end, and by their right end.
    std::vector<uint32_t> startsAt(pointCount + 1, 0), endsAt(pointCount + 1, 0);
    for (const Piece& p : pieces_) ++startsAt[p.left + 1], ++endsAt[p.right + 1];
    for (uint32_t v = 0; v < pointCount; ++v) {
      startsAt[v + 1] += startsAt[v];
      endsAt[v + 1] += endsAt[v];
    }
    std::vector<uint32_t> starting(count), ending(count);
    {
      std::vector<uint32_t> s(startsAt.begin(), startsAt.end() - 1),
          e(endsAt.begin(), endsAt.end() - 1);
      for (uint32_t i = 0; i < count; ++i) {
        starting[s[pieces_[i].left]++] = i;
        ending[e[pieces_[i].right]++] = i;
      }
    }
    std::vector<uint32_t> order;
    for (uint32_t v = 0; v < pointCount; ++v) {
      if (startsAt[v + 1] > startsAt[v] || endsAt[v + 1] > endsAt[v]) order.push_back(v);
    }
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return Before(points_[a], points_[b]); });

    bool doubt = false;
    const auto below = [&](uint32_t s, uint32_t t) { return PieceBelow(s, t, doubt); };
    using Status = std::pmr::set<uint32_t, decltype(below)>;
    std::pmr::monotonic_buffer_resource nodes(count * kSweepNodeBytes);
    Status status(below, &nodes);
    std::vector<Status::iterator> where(count, status.end());
    std::vector<int32_t> windingAbove(count, 0);
    std::vector<uint32_t> entering;
    for (const uint32_t v : order) {
      for (uint32_t k = endsAt[v]; k < endsAt[v + 1]; ++k) {
        const uint32_t piece = ending[k];
        if (where[piece] == status.end()) return false;
        status.erase(where[piece]);
        where[piece] = status.end();
      }
      entering.assign(starting.begin() + startsAt[v], starting.begin() + startsAt[v + 1]);
      std::sort(entering.begin(), entering.end(), below);
      for (const uint32_t piece : entering) {
        const auto [at, fresh] = status.insert(piece);
        if (!fresh || doubt) return false;
        where[piece] = at;
        const int32_t under = at == status.begin() ? 0 : windingAbove[*std::prev(at)];
        windingAbove[piece] = under + pieces_[piece].count;
        const bool filledAbove = windingAbove[piece] != 0, filledBelow = under != 0;
        if (filledAbove && !filledBelow)
          boundary.push_back({pieces_[piece].left, pieces_[piece].right});
        if (filledBelow && !filledAbove)
          boundary.push_back({pieces_[piece].right, pieces_[piece].left});
      }
    }
    return !doubt && status.empty();
  }

  // The boundary pieces linked into rings: at a point where several meet, a ring arriving
  // goes on along the first piece clockwise from the way back, which keeps rings from crossing.
  bool LinkRings(const std::vector<std::pair<uint32_t, uint32_t>>& boundary,
                 std::vector<std::vector<uint32_t>>& rings) const {
    const auto pointCount = static_cast<uint32_t>(points_.size());
    std::vector<uint32_t> first(pointCount + 1, 0);
    for (const auto& b : boundary) ++first[b.first + 1];
    for (uint32_t v = 0; v < pointCount; ++v) first[v + 1] += first[v];
    std::vector<uint32_t> out(boundary.size());
    {
      std::vector<uint32_t> fill(first.begin(), first.end() - 1);
      for (uint32_t i = 0; i < boundary.size(); ++i) out[fill[boundary[i].first]++] = i;
    }
    // The piece each piece goes on along.
    std::vector<uint32_t> successor(boundary.size());
    std::vector<uint8_t> taken(boundary.size(), 0);
    for (uint32_t i = 0; i < boundary.size(); ++i) {
      const auto [from, at] = boundary[i];
      int64_t best = -1;
      if (first[at + 1] - first[at] == 1) {
        best = out[first[at]];
      } else {
        double bestTurn = INFINITY;
        const DPoint2 back = points_[from] - points_[at];
        const double backAngle = std::atan2(back.y, back.x);
        for (uint32_t k = first[at]; k < first[at + 1]; ++k) {
          const DPoint2 d = points_[boundary[out[k]].second] - points_[at];
          double turn = std::fmod(backAngle - std::atan2(d.y, d.x) + 4 * kPi, 2 * kPi);
          if (turn <= 0) turn = 2 * kPi;
          if (turn < bestTurn) bestTurn = turn, best = out[k];
        }
      }
      if (best < 0 || taken[static_cast<size_t>(best)]) return false;
      taken[static_cast<size_t>(best)] = 1;
      successor[i] = static_cast<uint32_t>(best);
    }
    std::vector<uint8_t> used(boundary.size(), 0);
    for (uint32_t start = 0; start < boundary.size(); ++start) {
      if (used[start]) continue;
      std::vector<uint32_t> ring;
      for (uint32_t piece = start; !used[piece]; piece = successor[piece]) {
        used[piece] = 1;
        ring.push_back(boundary[piece].first);
      }
      if (ring.size() < 3) return false;
      rings.push_back(std::move(ring));
    }
    return true;
  }

  bool Triangulate(const std::vector<std::vector<uint32_t>>& rings, std::vector<int32_t>& indices) {
    std::vector<uint32_t> visits(points_.size(), 0);
    size_t total = 0;
    for (const auto& ring : rings) {
      for (const uint32_t v : ring) ++visits[v];
      total += ring.size();
    }
    std::vector<DPoint2> points;
    std::vector<uint32_t> next(total), prev(total), vertex;
    points.reserve(total);
    vertex.reserve(total);
    for (const auto& ring : rings) {
      const auto start = static_cast<uint32_t>(points.size());
      const auto m = static_cast<uint32_t>(ring.size());
      for (uint32_t i = 0; i < m; ++i) {
        const uint32_t v = ring[i];
        DPoint2 p = points_[v];
        if (visits[v] > 1)
          p = IntoCorner(points_[ring[(i + m - 1) % m]], p, points_[ring[(i + 1) % m]]);
        points.push_back(p);
        vertex.push_back(v);
        next[start + i] = start + (i + 1 == m ? 0 : i + 1);
        prev[start + i] = start + (i == 0 ? m - 1 : i - 1);
      }
    }
    const Ring ring(points, next, prev);
    const std::vector<uint32_t> order = ring.SweepOrder();
    std::vector<std::array<uint32_t, 3>> triangles;
    triangles.reserve(total);
    bool simple = false;
    if (!MonotoneTriangulator(ring, order).Run(triangles, simple)) return false;
    AppendTriangles(
        triangles, outline_.clockwise, [&](uint32_t v) { return static_cast<int32_t>(vertex[v]); },
        indices);
    return true;
  }

  // Point p moved a hair into the corner between its neighbours a and b on a ring (filled on
  // the left).
  static DPoint2 IntoCorner(const DPoint2& a, const DPoint2& p, const DPoint2& b) {
    const DPoint2 toA = a - p, toB = b - p;
    const double lengthA = Length(toA), lengthB = Length(toB);
    if (!(lengthA > 0) || !(lengthB > 0)) return p;
    DPoint2 into = toA * (1 / lengthA) + toB * (1 / lengthB);
    const int turn = Turn(a, p, b);
    if (turn < 0) into = -into;
    if (turn == 0 || !(Length(into) > 1e-12)) into = {-toB.y / lengthB, toB.x / lengthB};
    return p + into * (kCornerShift * std::min(lengthA, lengthB) / Length(into));
  }

  static constexpr double kMaxCells = 4294967295.0;
  static constexpr double kPi = 3.141592653589793;
  // How far a point is moved into its corner, as a share of its shorter edge there.
  static constexpr double kCornerShift = 1e-6;

  const ProjectedOutline& outline_;
  const uint32_t n_;
  std::vector<DPoint2> points_;  // input points, then the crossings
  std::vector<Point3> made_;     // the crossings in 3D
  std::vector<std::vector<Cut>> cuts_;
  std::vector<uint32_t> same_;
  std::vector<Piece> pieces_;
};

// Triangulates the rings of the outline's own points into `indices` if they are simple
// (`simple` tells whether they were).
bool TriangulateRings(const ProjectedOutline& outline, const Ring& ring,
                      const std::vector<uint32_t>& order, std::vector<int32_t>& indices,
                      bool& simple) {
  std::vector<std::array<uint32_t, 3>> triangles;
  triangles.reserve(outline.points.size());
  if (!MonotoneTriangulator(ring, order).Run(triangles, simple)) return false;
  // The tessellator winds its triangles as the contours together run.
  AppendTriangles(
      triangles, outline.clockwise, [](uint32_t v) { return static_cast<int32_t>(v); }, indices);
  return true;
}

}  // namespace

bool TriangulateSimpleOutline(const std::vector<Point3>* contours, int contourCount,
                              std::vector<int32_t>& indices) {
  indices.clear();
  ProjectedOutline outline;
  if (!ProjectOutline(contours, contourCount, outline)) return false;
  const Ring outlineRing(outline.points, outline.next, outline.prev);
  const std::vector<uint32_t> order = outlineRing.SweepOrder();
  bool simple = false;
  return TriangulateRings(outline, outlineRing, order, indices, simple);
}

bool TriangulateOutline(const std::vector<Point3>* contours, int contourCount,
                        std::vector<int32_t>& indices, std::vector<Point3>& made) {
  indices.clear();
  made.clear();
  ProjectedOutline outline;
  if (!ProjectOutline(contours, contourCount, outline)) return false;
  const Ring outlineRing(outline.points, outline.next, outline.prev);
  const std::vector<uint32_t> order = outlineRing.SweepOrder();
  bool simple = false;
  if (TriangulateRings(outline, outlineRing, order, indices, simple)) return true;
  if (simple) return false;
  indices.clear();
  if (!CrossingResolver(outline).Run(made, indices)) {
    indices.clear();
    made.clear();
    return false;
  }
  return true;
}

}  // namespace caldrix
