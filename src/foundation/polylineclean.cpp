#include "foundation/polylineclean.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/check.h"
#include "foundation/polylinedetail.h"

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
  auto locked = [lockFlags](int k) { return lockFlags != nullptr && (*lockFlags)[k] != 0; };
  auto erase = [&](int index) {
    a.erase(a.begin() + index);
    b.erase(b.begin() + index);
    if (lockFlags != nullptr) lockFlags->erase(lockFlags->begin() + index);
    if (removed != nullptr) removed->push_back(index);
  };
  // A span from the anchor to `next` is too long for the chord test.
  auto tooLong = [&](int anchor, int next) {
    return spanActive && (DistanceSquared(a[next], a[anchor]) >= span ||
                          DistanceSquared(b[next], b[anchor]) >= span);
  };

  int n = static_cast<int>(a.size());
  int i = 1;
  while (i <= n - 1) {
    const int anchor = i - 1;
    int end = n - 1;
    int j = i;
    while (j < end) {
      if (locked(j)) break;
      if (n >= 3 && DistanceSquared(a[j - 1], a[j]) < t && DistanceSquared(b[j - 1], b[j]) < t) {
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
      bool deviates = false;
      for (int k = i; k < next && !deviates; ++k) {
        deviates = SegmentDistanceSquared(a[k], a[anchor], a[next]) >= t ||
                   SegmentDistanceSquared(b[k], b[anchor], b[next]) >= t;
      }
      if (deviates) break;
      j = next;
    }
    for (int count = j - i; count > 0 && n >= 3; --count) {
      erase(i);
      --n;
    }
    ++i;
  }

  if (closed && n >= 3 && !locked(n - 1) && !tooLong(n - 2, 0) &&
      SegmentDistanceSquared(a[n - 1], a[n - 2], a[0]) < t &&
      SegmentDistanceSquared(b[n - 1], b[n - 2], b[0]) < t) {
    erase(n - 1);
    --n;
  }

  if (lockFlags != nullptr && n >= 3 && !locked(0) && locked(1) &&
      DistanceSquared(a[1], a[0]) < t && DistanceSquared(b[1], b[0]) < t) {
    erase(0);
  }
}

void SimplifyPolyline(std::vector<Point3>& points, bool closed, std::vector<int32_t>* removed,
                      float minDistance, float maxSpan, const std::vector<uint8_t>* lockFlags) {
  SimplifyPoints(points, closed, removed, minDistance, maxSpan, lockFlags, 0.0, false);
}

void OpenPolylineSimplifier::TestRun(size_t anchor, size_t from, size_t to) {
  // SimplifyPoints' three tests (near the kept point, near the next point, near the line from
  // the kept point to the next) in the same operations and order, so that every decision is
  // the same; all three are worked out for each point, without branches, and two points at a
  // time where the processor allows, since every point of a run has the same anchor.
  const double px = x_[anchor], py = y_[anchor], pz = z_[anchor];
  const double* x = x_.data();
  const double* y = y_.data();
  const double* z = z_.data();
  uint8_t* out = remove_.data() - from;
  const double tolerance = tolerance_, span = span_;
  const bool spanActive = spanActive_;
  size_t k = from;
#if defined(__SSE2__)
  {
    const __m128d ppx = _mm_set1_pd(px), ppy = _mm_set1_pd(py), ppz = _mm_set1_pd(pz);
    const __m128d tol = _mm_set1_pd(tolerance), sp = _mm_set1_pd(span);
    const __m128d zero = _mm_setzero_pd();
    const auto dot = [](__m128d ax, __m128d ay, __m128d az, __m128d bx, __m128d by, __m128d bz) {
      return _mm_add_pd(_mm_add_pd(_mm_mul_pd(ax, bx), _mm_mul_pd(ay, by)), _mm_mul_pd(az, bz));
    };
    for (; k + 2 <= to; k += 2) {
      const __m128d jx = _mm_loadu_pd(x + k), jy = _mm_loadu_pd(y + k), jz = _mm_loadu_pd(z + k);
      const __m128d qx = _mm_loadu_pd(x + k + 1), qy = _mm_loadu_pd(y + k + 1),
                    qz = _mm_loadu_pd(z + k + 1);
      const __m128d ax = _mm_sub_pd(ppx, jx), ay = _mm_sub_pd(ppy, jy), az = _mm_sub_pd(ppz, jz);
      __m128d result = _mm_cmplt_pd(dot(ax, ay, az, ax, ay, az), tol);
      const __m128d bx = _mm_sub_pd(jx, qx), by = _mm_sub_pd(jy, qy), bz = _mm_sub_pd(jz, qz);
      result = _mm_or_pd(result, _mm_cmplt_pd(dot(bx, by, bz, bx, by, bz), tol));
      __m128d shortSpan = _mm_castsi128_pd(_mm_set1_epi32(-1));
      if (spanActive) {
        const __m128d cx = _mm_sub_pd(ppx, qx), cy = _mm_sub_pd(ppy, qy), cz = _mm_sub_pd(ppz, qz);
        shortSpan = _mm_cmple_pd(dot(cx, cy, cz, cx, cy, cz), sp);
      }
      const __m128d abx = _mm_sub_pd(qx, ppx), aby = _mm_sub_pd(qy, ppy), abz = _mm_sub_pd(qz, ppz);
      const __m128d apx = _mm_sub_pd(jx, ppx), apy = _mm_sub_pd(jy, ppy), apz = _mm_sub_pd(jz, ppz);
      const __m128d lengthSquared = dot(abx, aby, abz, abx, aby, abz);
      const __m128d t = _mm_div_pd(dot(apx, apy, apz, abx, aby, abz), lengthSquared);
      const __m128d dx = _mm_sub_pd(apx, _mm_mul_pd(abx, t)),
                    dy = _mm_sub_pd(apy, _mm_mul_pd(aby, t)),
                    dz = _mm_sub_pd(apz, _mm_mul_pd(abz, t));
      const __m128d degenerate = _mm_cmple_pd(lengthSquared, zero);
      const __m128d line = _mm_or_pd(_mm_and_pd(degenerate, dot(apx, apy, apz, apx, apy, apz)),
                                     _mm_andnot_pd(degenerate, dot(dx, dy, dz, dx, dy, dz)));
      result = _mm_or_pd(result, _mm_and_pd(shortSpan, _mm_cmplt_pd(line, tol)));
      const int bits = _mm_movemask_pd(result);
      out[k] = static_cast<uint8_t>(bits & 1);
      out[k + 1] = static_cast<uint8_t>(bits >> 1);
    }
  }
#endif
  for (; k < to; ++k) {
    const double jx = x[k], jy = y[k], jz = z[k];
    const double qx = x[k + 1], qy = y[k + 1], qz = z[k + 1];
    // DistanceSquared(j, p): p - j.
    const double ax = px - jx, ay = py - jy, az = pz - jz;
    const bool nearAnchor = ax * ax + ay * ay + az * az < tolerance;
    // DistanceSquared(q, j): j - q.
    const double bx = jx - qx, by = jy - qy, bz = jz - qz;
    const bool nearNext = bx * bx + by * by + bz * bz < tolerance;
    // DistanceSquared(q, p): p - q.
    const double cx = px - qx, cy = py - qy, cz = pz - qz;
    const bool shortSpan = !spanActive || cx * cx + cy * cy + cz * cz <= span;
    // LineDistanceSquared(j, p, q, 0).
    const double abx = qx - px, aby = qy - py, abz = qz - pz;
    const double apx = jx - px, apy = jy - py, apz = jz - pz;
    const double lengthSquared = abx * abx + aby * aby + abz * abz;
    double line = apx * apx + apy * apy + apz * apz;
    if (!(lengthSquared <= 0.0)) {
      const double t = (apx * abx + apy * aby + apz * abz) / lengthSquared;
      const double dx = apx - abx * t, dy = apy - aby * t, dz = apz - abz * t;
      line = dx * dx + dy * dy + dz * dz;
    }
    out[k] = static_cast<uint8_t>(nearAnchor || nearNext || (shortSpan && line < tolerance));
  }
}

void OpenPolylineSimplifier::Simplify(std::vector<Point3>& points, std::vector<float>* parallel,
                                      float minDistance, float maxSpan, bool lockNextToEnds) {
  const size_t n = points.size();
  if (n < 3) return;
  tolerance_ = CleanToleranceSquared(minDistance);
  spanActive_ = maxSpan < kCleanNoSpan;
  span_ = static_cast<double>(maxSpan) * maxSpan;
  x_.resize(n);
  y_.resize(n);
  z_.resize(n);
  for (size_t k = 0; k < n; ++k) {
    x_[k] = points[k].x;
    y_[k] = points[k].y;
    z_[k] = points[k].z;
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
  // Runs grow while every point of them goes and start short again after a kept point, so
  // that a kept point wastes few tests.
  constexpr size_t kShortestRun = 4, kLongestRun = 64;
  size_t run = kShortestRun;
  remove_.resize(kLongestRun);
  size_t anchor = 0;
  size_t j = 1;
  while (j + 1 < n) {
    if (locked(j)) {
      keep(j);
      anchor = j;
      ++j;
      continue;
    }
    size_t end = std::min(j + run, n - 1);
    if (locks && j < n - 2 && end > n - 2) end = n - 2;
    TestRun(anchor, j, end);
    size_t k = j;
    while (k < end && remove_[k - j] != 0) ++k;
    if (k == end) {
      run = std::min(run * 2, kLongestRun);
      j = end;
      continue;
    }
    keep(k);
    anchor = k;
    j = k + 1;
    run = kShortestRun;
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
