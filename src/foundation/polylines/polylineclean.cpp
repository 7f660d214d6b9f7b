#include "foundation/polylines/polylineclean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/check.h"
#include "foundation/polylines/polylinedetail.h"

namespace caldrix {

namespace {

using detail::DistanceSquared;
using detail::LineDistanceSquared;
using detail::SegmentDistanceSquared;

constexpr float kCleanNoSpan = 9999999.0f;

// tolerance² for strict nearness tests; 0 (nothing is near) for a tolerance that is not
// positive, so a negative or NaN tolerance removes nothing.
double CleanToleranceSquared(double tolerance) {
  return tolerance > 0.0 ? tolerance * tolerance : 0.0;
}

// One pass over the input that gives what erasing point by point would give (and the same
// replay-form indices) without moving the tail at every removal. The kept points gather at the
// front; the last kept one is the point each following input point is compared with.
template <typename P>
void RemoveNearDuplicatesOnePass(std::vector<P>& points, bool closed, std::vector<int32_t>* removed,
                                 const uint8_t* lockFlags, float distance) {
  if (removed != nullptr) removed->clear();
  const size_t n = points.size();
  if (n == 0) return;
  const double tolerance = CleanToleranceSquared(distance);
  auto locked = [lockFlags](size_t input) { return lockFlags != nullptr && lockFlags[input] != 0; };
  auto record = [removed](size_t index) {
    if (removed != nullptr) removed->push_back(static_cast<int32_t>(index));
  };
  std::vector<size_t> source(n);  // input index of each kept point
  source[0] = 0;
  size_t kept = 1;
  for (size_t r = 1; r < n; ++r) {
    // Lists stop shrinking below 3 points: the rest stays as it is.
    if (kept + (n - r) < 3) {
      for (; r < n; ++r, ++kept) {
        points[kept] = points[r];
        source[kept] = r;
      }
      break;
    }
    const size_t current = kept - 1;
    const bool near = DistanceSquared(points[current], points[r]) < tolerance;
    // The point replaces the one it is compared with: the locked one wins over an unlocked
    // predecessor, and the end of an open polyline stays where it was drawn.
    const bool replace = near && (locked(r) ? !locked(source[current]) : (!closed && r == n - 1));
    if (replace) {
      record(current);
      points[current] = points[r];
      source[current] = r;
    } else if (near && !locked(r)) {
      record(kept);
    } else {
      points[kept] = points[r];
      source[kept] = r;
      ++kept;
    }
  }
  points.resize(kept);
  if (closed && kept >= 3 && !locked(source[kept - 1]) &&
      DistanceSquared(points[kept - 1], points[0]) < tolerance) {
    record(kept - 1);
    points.pop_back();
  }
}

// SimplifyPolyline and its twins. `zeroChord`: squared chord length at or below which the
// line test measures from the kept neighbour; `asFloat`: compare squared distances after
// rounding them to float.
template <typename P>
void SimplifyPoints(std::vector<P>& points, bool closed, std::vector<int32_t>* removed,
                    float minDistance, float maxSpan, const std::vector<uint8_t>* lockFlags,
                    double zeroChord, bool asFloat) {
  if (removed != nullptr) removed->clear();
  const int n = static_cast<int>(points.size());
  if (n < 3) return;
  auto round = [asFloat](double value) {
    return asFloat ? static_cast<double>(static_cast<float>(value)) : value;
  };
  const double tolerance = round(CleanToleranceSquared(minDistance));
  const bool spanActive = maxSpan < kCleanNoSpan;
  const double span = round(static_cast<double>(maxSpan) * maxSpan);
  auto locked = [lockFlags](int k) {
    return lockFlags != nullptr && static_cast<size_t>(k) < lockFlags->size() &&
           (*lockFlags)[k] != 0;
  };
  auto near = [&](const P& a, const P& b) { return round(DistanceSquared(a, b)) < tolerance; };

  std::vector<uint8_t> gone(n, 0);
  int alive = n;
  int p = 0;
  for (int j = 1; j < n && alive > 2; ++j) {
    int q = j + 1;
    const bool last = q >= n;
    if (last) {
      if (!closed) break;  // the end of an open polyline stays
      q = 0;
    }
    bool remove = false;
    if (!locked(j)) {
      remove = near(points[j], points[p]) || near(points[q], points[j]);
      if (!remove && (!spanActive || round(DistanceSquared(points[q], points[p])) <= span)) {
        remove = round(LineDistanceSquared(points[j], points[p], points[q], zeroChord)) < tolerance;
      }
    }
    if (remove) {
      gone[j] = 1;
      --alive;
    } else {
      p = j;
    }
    if (last) break;
  }

  const int lastIndex = n - 1;
  if (closed && alive > 2 && !locked(0) && gone[0] == 0 && gone[1] == 0 && gone[lastIndex] == 0 &&
      (!spanActive || round(DistanceSquared(points[1], points[lastIndex])) < span) &&
      round(SegmentDistanceSquared(points[0], points[lastIndex], points[1])) < tolerance) {
    gone[0] = 1;
    --alive;
  }

  int write = 0;
  for (int k = 0; k < n; ++k) {
    if (gone[k] == 0) points[write++] = points[k];
  }
  points.resize(write);
  if (removed != nullptr) {
    for (int k = n - 1; k >= 0; --k) {
      if (gone[k] != 0) removed->push_back(k);
    }
  }
}

template <typename P>
bool IsNearSegmentAnyAxes(const P& a, const P& p, const P& b, double tolerance,
                          bool (*withinOnEveryAxis)(const P&, const P&, double)) {
  if (withinOnEveryAxis(a, p, tolerance)) return true;
  if (withinOnEveryAxis(a, b, tolerance)) return true;
  return SegmentDistanceSquared(p, a, b) < tolerance * tolerance;
}

bool WithinOnBothAxes(const DPoint2& a, const DPoint2& b, double tolerance) {
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

bool WithinOnThreeAxes(const DPoint3& a, const DPoint3& b, double tolerance) {
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
         std::abs(a.z - b.z) < tolerance;
}

template <typename From, typename To, typename Convert>
void ConvertPoints(const std::vector<From>& from, std::vector<To>& to, Convert convert) {
  to.resize(from.size());
  for (size_t i = 0; i < from.size(); ++i) to[i] = convert(from[i]);
}

// Four doubles the compiler keeps in vector registers (GCC and Clang vector extensions:
// lane-wise IEEE arithmetic, rounded as scalar code rounds; the library is built without fused
// multiply-adds). Comparisons give -1 or 0 per lane.
typedef double Lanes4 __attribute__((vector_size(32)));
typedef int64_t Mask4 __attribute__((vector_size(32)));
constexpr size_t kLanes = 4;

// A span limit that every squared chord passes (no limit).
constexpr double kNoSpanLimit = std::numeric_limits<double>::infinity();

// The first point in [from, to) that stays when point `anchor` is the last one kept, or `to`
// when all of them go. SimplifyPoints' three tests (near the kept point, near the next point,
// near the line from the kept point to the next) in the same operations and order, so that
// every decision is the same, but all three worked out for each point without branches, four
// points at a time (the lists must hold three points past `to`). A chord longer than `span`
// skips the line test (infinity for no limit: a chord whose square is not a number fails that
// test anyway).
[[gnu::target_clones("avx2", "default")]] size_t FirstKept(const double* x, const double* y,
                                                           const double* z, size_t anchor,
                                                           double tolerance, double span,
                                                           size_t from, size_t to) {
  const double px = x[anchor], py = y[anchor], pz = z[anchor];
  const Lanes4 ppx = {px, px, px, px}, ppy = {py, py, py, py}, ppz = {pz, pz, pz, pz};
  const Lanes4 tol = {tolerance, tolerance, tolerance, tolerance};
  const Lanes4 sp = {span, span, span, span};
  const Lanes4 zero = {};
  for (size_t k = from; k < to; k += kLanes) {
    Lanes4 jx, jy, jz, qx, qy, qz;
    __builtin_memcpy(&jx, x + k, sizeof jx);
    __builtin_memcpy(&jy, y + k, sizeof jy);
    __builtin_memcpy(&jz, z + k, sizeof jz);
    __builtin_memcpy(&qx, x + k + 1, sizeof qx);
    __builtin_memcpy(&qy, y + k + 1, sizeof qy);
    __builtin_memcpy(&qz, z + k + 1, sizeof qz);
    // p - j and q - p round as -(j - p) and -(p - q) do, so their squares are shared: the
    // distance to the anchor is the one the line test falls back on for a chord of length 0,
    // and the chord's own length is the one the span test measures.
    const Lanes4 apx = jx - ppx, apy = jy - ppy, apz = jz - ppz;
    const Lanes4 fromAnchor = apx * apx + apy * apy + apz * apz;
    const Lanes4 bx = jx - qx, by = jy - qy, bz = jz - qz;
    const Lanes4 fromNext = bx * bx + by * by + bz * bz;
    const Lanes4 abx = qx - ppx, aby = qy - ppy, abz = qz - ppz;
    const Lanes4 lengthSquared = abx * abx + aby * aby + abz * abz;
    const Lanes4 t = (apx * abx + apy * aby + apz * abz) / lengthSquared;
    const Lanes4 dx = apx - abx * t, dy = apy - aby * t, dz = apz - abz * t;
    const Lanes4 fromLine = dx * dx + dy * dy + dz * dz;
    const Mask4 nearLine = (lengthSquared > zero) & (lengthSquared <= sp) & (fromLine < tol);
    const Mask4 result = (fromAnchor < tol) | (fromNext < tol) | nearLine;
    for (size_t lane = 0; lane < kLanes; ++lane) {
      if (result[lane] == 0) return std::min(k + lane, to);
    }
  }
  return to;
}

// A sound shortcut for the chord test of ReducePolyline on long straight runs, where testing
// every inner point against each new chord costs the square of the run's length. It keeps a
// line through the anchor (along an earlier chord) and, for the run's inner points, how far
// they lie from it and how far along it they reach. Any point within `rho` of the line, and
// between the anchor and the chord's end along it, lies within rho + (the end's distance from
// the line) of the chord. When that bound, widened far beyond the rounding of the distances
// SegmentDistanceSquared computes (and of the bound itself), is still below the tolerance, the
// point-by-point test would find no point too far, and is skipped; in every other case it is
// run. So no decision changes: the shortcut only answers where the answer is certain.
class ChordBound {
 public:
  void Start(const Point3& anchor) {
    anchor_ = {anchor.x, anchor.y, anchor.z};
    finite_ = Finite(anchor);
    scale_ = Scale(anchor);
    hasLine_ = false;
  }

  // Takes the line from the anchor through `end`; the inner points must be added again.
  void Rebase(const Point3& end) {
    hasLine_ = false;
    rho_ = 0.0;
    sMin_ = std::numeric_limits<double>::infinity();
    sMax_ = -sMin_;
    if (!finite_ || !Finite(end)) return;
    const DPoint3 d = Offset(end);
    const double length = std::sqrt(Dot(d, d));
    if (!(length > 0.0)) return;
    direction_ = {d.x / length, d.y / length, d.z / length};
    hasLine_ = true;
  }

  // Includes an inner point of the run (adding one twice does no harm).
  void Add(const Point3& p) {
    if (!Finite(p)) finite_ = false;
    if (!finite_) return;
    scale_ = std::max(scale_, Scale(p));
    if (!hasLine_) return;
    double lateral = 0.0;
    const double along = Project(p, &lateral);
    rho_ = std::max(rho_, lateral);
    sMin_ = std::min(sMin_, along);
    sMax_ = std::max(sMax_, along);
  }

  // Whether every point added since the last Rebase is certainly nearer than the tolerance
  // (squared: `tolerance`) to the segment from the anchor to `end`, as SegmentDistanceSquared
  // computes it.
  bool Certifies(const Point3& end, double tolerance) const {
    if (!hasLine_ || !finite_ || !Finite(end)) return false;
    double offLine = 0.0;
    const double along = Project(end, &offLine);
    if (!(along > 0.0)) return false;
    const double bound = rho_ + offLine + std::max(0.0, -sMin_) + std::max(0.0, sMax_ - along);
    // The distances above and those of SegmentDistanceSquared are each within a few dozen
    // units of rounding of the coordinates' magnitude; the margin is hundreds of times that.
    const double margin = 1e-12 * std::max(scale_, Scale(end));
    const double widened = bound * (1.0 + 1e-12) + margin;
    return widened * widened * (1.0 + 1e-12) < tolerance;
  }

 private:
  static bool Finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  static double Scale(const Point3& p) {
    return std::max({std::abs(static_cast<double>(p.x)), std::abs(static_cast<double>(p.y)),
                     std::abs(static_cast<double>(p.z))});
  }
  static double Dot(const DPoint3& u, const DPoint3& v) {
    return u.x * v.x + u.y * v.y + u.z * v.z;
  }
  DPoint3 Offset(const Point3& p) const {
    return {p.x - anchor_.x, p.y - anchor_.y, p.z - anchor_.z};
  }
  // The distance of p along the line from the anchor, and (in `lateral`) from the line.
  double Project(const Point3& p, double* lateral) const {
    const DPoint3 d = Offset(p);
    const double along = Dot(d, direction_);
    const DPoint3 side = {d.x - direction_.x * along, d.y - direction_.y * along,
                          d.z - direction_.z * along};
    *lateral = std::sqrt(Dot(side, side));
    return along;
  }

  DPoint3 anchor_;
  DPoint3 direction_;  // of unit length, when hasLine_
  bool hasLine_ = false;
  bool finite_ = false;  // the anchor and every added point have finite coordinates
  double scale_ = 0.0;   // the largest coordinate magnitude of those points
  double rho_ = 0.0;     // the largest distance of an added point from the line
  double sMin_ = 0.0, sMax_ = 0.0;  // the added points' reach along the line
};

// The two edges of a strip (and their lock flags) from which points are erased one at a time,
// with the positions a list shrinking by erasure would give, but without moving the tail at
// every erasure: the erased points leave a gap in the caller's vectors that travels to the next
// erasure, so erasures near each other (as ReducePolyline makes them, along the polyline) cost
// the distance between them. Close() shuts the gap and shortens the vectors.
class ErasableStrip {
 public:
  ErasableStrip(std::vector<Point3>& a, std::vector<Point3>& b, std::vector<uint8_t>* locks)
      : a_(a), b_(b), locks_(locks), gapBegin_(a.size()), gapEnd_(a.size()) {}

  const Point3& A(int index) const { return a_[Physical(index)]; }
  const Point3& B(int index) const { return b_[Physical(index)]; }
  bool Locked(int index) const { return locks_ != nullptr && (*locks_)[Physical(index)] != 0; }

  void Erase(int index) {
    MoveGap(static_cast<size_t>(index));
    ++gapEnd_;
  }

  // Whether the points from `from` up to (not including) `next` lie within the tolerance of
  // the chords from `anchor` to `next` on both edges (on the edges asked for: the others are
  // known to). The same tests as one by one; the points on either side of the gap are walked
  // separately.
  bool WithinChords(int from, int anchor, int next, double tolerance, bool testA,
                    bool testB) const {
    const Point3& chordA0 = A(anchor);
    const Point3& chordA1 = A(next);
    const Point3& chordB0 = B(anchor);
    const Point3& chordB1 = B(next);
    auto fits = [&](size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) {
        if ((testA && SegmentDistanceSquared(a_[k], chordA0, chordA1) >= tolerance) ||
            (testB && SegmentDistanceSquared(b_[k], chordB0, chordB1) >= tolerance)) {
          return false;
        }
      }
      return true;
    };
    const size_t first = static_cast<size_t>(from), last = static_cast<size_t>(next);
    if (first >= last) return true;
    if (last <= gapBegin_) return fits(first, last);
    const size_t shift = gapEnd_ - gapBegin_;
    if (first >= gapBegin_) return fits(first + shift, last + shift);
    return fits(first, gapBegin_) && fits(gapEnd_, last + shift);
  }

  void Close() {
    MoveGap(a_.size() - (gapEnd_ - gapBegin_));
    a_.resize(gapBegin_);
    b_.resize(gapBegin_);
    if (locks_ != nullptr) locks_->resize(gapBegin_);
  }

 private:
  size_t Physical(int index) const {
    const size_t k = static_cast<size_t>(index);
    return k < gapBegin_ ? k : k + (gapEnd_ - gapBegin_);
  }

  // Moves the gap so that it starts at `index` (a position in the shrunk list).
  void MoveGap(size_t index) {
    if (index < gapBegin_) {
      const size_t count = gapBegin_ - index;
      MoveEach([&](auto& list) {
        std::move_backward(list.begin() + index, list.begin() + gapBegin_,
                           list.begin() + gapEnd_);
      });
      gapBegin_ -= count;
      gapEnd_ -= count;
    } else if (index > gapBegin_) {
      const size_t count = index - gapBegin_;
      MoveEach([&](auto& list) {
        std::move(list.begin() + gapEnd_, list.begin() + gapEnd_ + count,
                  list.begin() + gapBegin_);
      });
      gapBegin_ += count;
      gapEnd_ += count;
    }
  }

  template <typename Move>
  void MoveEach(Move move) {
    move(a_);
    move(b_);
    if (locks_ != nullptr) move(*locks_);
  }

  std::vector<Point3>& a_;
  std::vector<Point3>& b_;
  std::vector<uint8_t>* locks_;
  // Positions [gapBegin_, gapEnd_) of the vectors hold erased points; the list goes on after.
  size_t gapBegin_, gapEnd_;
};

}  // namespace

void RemoveNearDuplicatePoints(std::vector<Point3>& points, bool closed,
                               std::vector<int32_t>* removed, const uint8_t* lockFlags,
                               float distance) {
  RemoveNearDuplicatesOnePass(points, closed, removed, lockFlags, distance);
}

void RemoveNearDuplicatePoints2D(std::vector<Point2>& points, bool closed, float distance) {
  RemoveNearDuplicatesOnePass(points, closed, nullptr, nullptr, distance);
}

void ReducePolyline(std::vector<Point3>& a, std::vector<Point3>& b, bool closed,
                    std::vector<int32_t>* removed, float tolerance, float maxSpan,
                    std::vector<uint8_t>* lockFlags) {
  if (removed != nullptr) removed->clear();
  CALDRIX_CHECK_RETURN(a.size() == b.size());
  CALDRIX_CHECK_RETURN(lockFlags == nullptr || lockFlags->size() == a.size());
  const double t = CleanToleranceSquared(tolerance);
  const bool spanActive = maxSpan < kCleanNoSpan;
  const double span = static_cast<double>(maxSpan) * maxSpan;
  ErasableStrip strip(a, b, lockFlags);
  auto erase = [&](int index) {
    strip.Erase(index);
    if (removed != nullptr) removed->push_back(index);
  };
  // A span from the anchor to `next` is too long for the chord test.
  auto tooLong = [&](int anchor, int next) {
    return spanActive && (DistanceSquared(strip.A(next), strip.A(anchor)) >= span ||
                          DistanceSquared(strip.B(next), strip.B(anchor)) >= span);
  };

  // The number of inner points from which a run is worth bounding.
  constexpr int kBoundedRun = 16;
  ChordBound boundA, boundB;
  int n = static_cast<int>(a.size());
  int i = 1;
  while (i <= n - 1) {
    const int anchor = i - 1;
    int end = n - 1;
    int j = i;
    boundA.Start(strip.A(anchor));
    boundB.Start(strip.B(anchor));
    int rebasedAt = 0;  // the number of inner points when the bounds last took a line; 0: never
    while (j < end) {
      if (strip.Locked(j)) break;
      if (n >= 3 && DistanceSquared(strip.A(j - 1), strip.A(j)) < t &&
          DistanceSquared(strip.B(j - 1), strip.B(j)) < t) {
        erase(j);
        --n;
        --end;
        // The span's inner points were checked against the chord to the erased point; step
        // back so that they are checked again against the chord to its successor.
        if (j > i) --j;
        continue;
      }
      const int next = j + 1;
      if (tooLong(anchor, next)) break;
      // Once the bounds have a line, the points before j are in them already.
      bool certainA = false, certainB = false;
      if (rebasedAt > 0) {
        boundA.Add(strip.A(j));
        boundB.Add(strip.B(j));
        certainA = boundA.Certifies(strip.A(next), t);
        certainB = boundB.Certifies(strip.B(next), t);
      }
      if (!certainA || !certainB) {
        if (!strip.WithinChords(i, anchor, next, t, !certainA, !certainB)) break;
        // The bounds take the line of this chord once the run is long enough for them to pay,
        // and again each time it has doubled, so that this costs no more than the run's
        // length once.
        const int inner = next - i;
        if (inner >= std::max(kBoundedRun, 2 * rebasedAt)) {
          boundA.Rebase(strip.A(next));
          boundB.Rebase(strip.B(next));
          for (int k = i; k < next; ++k) {
            boundA.Add(strip.A(k));
            boundB.Add(strip.B(k));
          }
          rebasedAt = inner;
        }
      }
      j = next;
    }
    for (int count = j - i; count > 0 && n >= 3; --count) {
      erase(i);
      --n;
    }
    ++i;
  }

  if (closed && n >= 3 && !strip.Locked(n - 1) && !tooLong(n - 2, 0) &&
      SegmentDistanceSquared(strip.A(n - 1), strip.A(n - 2), strip.A(0)) < t &&
      SegmentDistanceSquared(strip.B(n - 1), strip.B(n - 2), strip.B(0)) < t) {
    erase(n - 1);
    --n;
  }

  if (lockFlags != nullptr && n >= 3 && !strip.Locked(0) && strip.Locked(1) &&
      DistanceSquared(strip.A(1), strip.A(0)) < t && DistanceSquared(strip.B(1), strip.B(0)) < t) {
    erase(0);
  }
  strip.Close();
}

void SimplifyPolyline(std::vector<Point3>& points, bool closed, std::vector<int32_t>* removed,
                      float minDistance, float maxSpan, const std::vector<uint8_t>* lockFlags) {
  SimplifyPoints(points, closed, removed, minDistance, maxSpan, lockFlags, 0.0, false);
}

void OpenPolylineSimplifier::Simplify(std::vector<Point3>& points, std::vector<float>* parallel,
                                      float minDistance, float maxSpan, bool lockNextToEnds) {
  const size_t n = points.size();
  if (n < 3) return;
  const double tolerance = CleanToleranceSquared(minDistance);
  const double span =
      maxSpan < kCleanNoSpan ? static_cast<double>(maxSpan) * maxSpan : kNoSpanLimit;
  // The tests run four points at a time and may read up to four points past the last: those
  // copies of the last point give results that are never read.
  x_.resize(n + kLanes);
  y_.resize(n + kLanes);
  z_.resize(n + kLanes);
  for (size_t k = 0; k < n; ++k) {
    x_[k] = points[k].x;
    y_[k] = points[k].y;
    z_[k] = points[k].z;
  }
  for (size_t k = n; k < n + kLanes; ++k) {
    x_[k] = x_[n - 1];
    y_[k] = y_[n - 1];
    z_[k] = z_[n - 1];
  }
  // Only inner points are tested (the ends of an open polyline stay); a locked one is kept.
  const bool locks = lockNextToEnds && n > 3;
  auto locked = [&](size_t k) { return locks && (k == 1 || k == n - 2); };

  size_t write = 1;
  auto keep = [&](size_t k) {
    points[write] = points[k];
    if (parallel != nullptr) (*parallel)[write] = (*parallel)[k];
    ++write;
  };
  size_t anchor = 0;
  size_t j = 1;
  while (j + 1 < n) {
    if (locked(j)) {
      keep(j);
      anchor = j;
      ++j;
      continue;
    }
    const size_t end = locks && j < n - 2 ? n - 2 : n - 1;
    const size_t k = FirstKept(x_.data(), y_.data(), z_.data(), anchor, tolerance, span, j, end);
    if (k == end) {
      j = end;
      continue;
    }
    keep(k);
    anchor = k;
    j = k + 1;
  }
  keep(n - 1);
  points.resize(write);
  if (parallel != nullptr) parallel->resize(write);
}

void SimplifyPolyline2D(std::vector<Point2>& points, bool closed, std::vector<int32_t>* removed,
                        float minDistance, float maxSpan) {
  SimplifyPoints(points, closed, removed, minDistance, maxSpan, nullptr, 1e-5, false);
}

void SimplifyPolyline2DDouble(std::vector<DPoint2>& points, bool closed,
                              std::vector<int32_t>* removed, float minDistance, float maxSpan) {
  SimplifyPoints(points, closed, removed, minDistance, maxSpan, nullptr, 0.0, true);
}

bool IsPointNearSegment2D(const DPoint2& a, const DPoint2& p, const DPoint2& b, double tolerance) {
  return IsNearSegmentAnyAxes(a, p, b, tolerance, WithinOnBothAxes);
}

bool IsPointNearSegment3D(const DPoint3& a, const DPoint3& p, const DPoint3& b, double tolerance) {
  return IsNearSegmentAnyAxes(a, p, b, tolerance, WithinOnThreeAxes);
}

void CopyPointsXZ(const std::vector<Point3>& from, std::vector<Point2>& to) {
  ConvertPoints(from, to, [](const Point3& p) { return Point2{p.x, p.z}; });
}

void CopyPointsXZDouble(const std::vector<Point3>& from, std::vector<DPoint2>& to) {
  ConvertPoints(from, to, [](const Point3& p) { return DPoint2{p.x, p.z}; });
}

void CopyPoints2ToDouble(const std::vector<Point2>& from, std::vector<DPoint2>& to) {
  ConvertPoints(from, to, [](const Point2& p) { return DPoint2{p.x, p.y}; });
}

void CopyPointsToDouble(const std::vector<Point3>& from, std::vector<DPoint3>& to) {
  ConvertPoints(from, to, [](const Point3& p) { return DPoint3{p.x, p.y, p.z}; });
}

void CopyDPoints3To2(const std::vector<DPoint3>& from, std::vector<DPoint2>& to) {
  ConvertPoints(from, to, [](const DPoint3& p) { return DPoint2{p.x, p.z}; });
}

void CopyPointsFromXZ(const std::vector<Point2>& from, std::vector<Point3>& to) {
  ConvertPoints(from, to, [](const Point2& p) { return Point3{p.x, 0.0f, p.y}; });
}

}  // namespace caldrix
