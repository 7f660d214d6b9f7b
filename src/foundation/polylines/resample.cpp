/*
 * Resampling, chaining and crossing tests for polylines, all free of state kept between calls. The
 * 3D and 2D entry points for resampling and chaining forward to shared templates, which reach the
 * dimension's own length, cleanup, simplify and matching routines through overloads of one name.
 * Resampling walks the segments once, emitting spaced points and vertices, and thins near
 * duplicates last. Chaining grows polylines greedily from loose pairs, decides whether they form
 * one loop, and only then simplifies them. The crossing test thins a private copy before comparing
 * segment pairs.
 */
#include "foundation/polylines/resample.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/lines.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"

namespace caldrix {

namespace {

constexpr float kChainNoSpan = 9999999.0f;

float ResampleSegmentLength(const Point3& d) { return std::sqrt(Dot(d, d)); }
float ResampleSegmentLength(const Point2& d) { return std::sqrt(Dot(d, d)); }

float ResampleSourceLength(const std::vector<Point3>& source, bool closed) {
  return GetPolylineLength(source, closed);
}
float ResampleSourceLength(const std::vector<Point2>& source, bool closed) {
  return GetPolylineLength2D(source, closed);
}

void ResampleCleanup(std::vector<Point3>& points, bool closed) {
  RemoveNearDuplicatePoints(points, closed, nullptr, nullptr, 0.1f);
}
void ResampleCleanup(std::vector<Point2>& points, bool closed) {
  RemoveNearDuplicatePoints2D(points, closed, 0.1f);
}

void SimplifyChain(std::vector<Point3>& chain, bool closed) {
  SimplifyPolyline(chain, closed, nullptr, 0.005f, kChainNoSpan);
}
void SimplifyChain(std::vector<Point2>& chain, bool closed) {
  SimplifyPolyline2D(chain, closed, nullptr, 0.005f, kChainNoSpan);
}

bool ChainPointsMatch(const Point3& a, const Point3& b, float tolerance) {
  return Point3::IsNear(a, b, tolerance);
}
// Each axis is tested by itself and strictly, so the match region is a square: with tolerance 1,
// points 0.9 apart on both axes match though they lie about 1.27 apart. A tolerance of 0 matches
// nothing, not even equal points.
bool ChainPointsMatch(const Point2& a, const Point2& b, float tolerance) {
  return (a.x - b.x < tolerance && b.x - a.x < tolerance) &&
         (a.y - b.y < tolerance && b.y - a.y < tolerance);
}

// `is3D`: clamp the fraction on a segment and give the first point for targets at the start
// when a scan runs off the end.
template <typename P>
void ResampleEvenly(const std::vector<P>& source, std::vector<P>& out, float step, int maxCount,
                    bool closed, const std::vector<PolylineVertexInfo>* records, float length,
                    bool is3D) {
  // Clearing comes before the source is read, so `out` must not be the same vector as `source`.
  out.clear();
  if (source.size() < 2) return;
  std::vector<P> w = source;
  // Repeating the start turns the closing segment into an ordinary one; `last` is then the index
  // of that repeat.
  if (closed) w.push_back(source.front());
  const int last = static_cast<int>(w.size()) - 1;
  // The negated comparison also catches a NaN step, which a plain less-than would let through.
  if (!(step >= 0.01f)) step = 0.01f;
  double total = length;
  if (!(total >= 1e-5))
    total = std::max(static_cast<double>(ResampleSourceLength(source, closed)), 1e-5);
  // A source with non-finite points has no usable length; give its vertices only.
  if (!std::isfinite(total)) total = 1e-5;
  // The cap is applied while the value is still a double, so a huge ratio never reaches the
  // integer cast. A length of 10 with step 1 gives 10 points and 9 gaps of about 1.11; with step 3
  // the ratio 3.33 is raised to 4 points, spaced 3.33. A maxCount below 4 also ends up as 4.
  const double wanted = std::min(total / step, static_cast<double>(maxCount));
  const int count = wanted >= 4.0 ? static_cast<int>(wanted) : 4;
  const double spacing = total / (count - 1);
  const bool useRecords = records != nullptr && !records->empty();
  // An index past the end of the records counts as not skipped.
  auto skipped = [&](int vertex) {
    return useRecords && static_cast<size_t>(vertex) < records->size() &&
           (*records)[vertex].sourceId == -1;
  };

  // `i` is the current segment and `g` the target value at which it begins. For an open line with
  // vertices at 0, 5 and 10 and spacing 3.33, the targets 0 and 3.33 fall on the first segment;
  // 6.67 overshoots it, so vertex 5 is emitted and `g` becomes 6.67. Target 10 then lies 3.33 into
  // the second segment, at 8.33, and the next one overshoots to the end point 10.
  int i = 0;
  double g = 0.0;
  for (int k = 0;; ++k) {
    const double target = k * spacing;
    P point;
    if (i >= last) {
      point = is3D && target < 1e-5 ? w.front() : w[last];
    } else {
      const P d = w[i + 1] - w[i];
      const double segmentLength = ResampleSegmentLength(d);
      if (target <= g + segmentLength) {
        // Dividing by 1 on a tiny segment avoids a division by zero and leaves the point
        // practically at the segment's start.
        double fraction = (target - g) / (segmentLength < 1e-5 ? 1.0 : segmentLength);
        if (is3D) fraction = std::clamp(fraction, 0.0, 1.0);
        point = w[i] + d * static_cast<float>(fraction);
      } else {
        // Every vertex is emitted; the spacing starts again from it.
        ++i;
        g = target;
        point = w[i];
      }
    }
    // The order of these exits matters: a closed walk stops before storing the repeated start,
    // while an open one stores its end point first and then stops.
    if (closed && i >= last) break;
    // `i` has already moved on when a vertex is emitted, so a vertex is judged by its own record
    // and a point between vertices by the record its segment starts from.
    if (!skipped(i)) out.push_back(point);
    if (!closed && i >= last) break;
  }
  // A spaced point can land on or just before a vertex that is emitted next, which leaves near
  // duplicates to remove here.
  ResampleCleanup(out, closed);
}

template <typename P>
bool ChainPairs(const std::vector<P>& segments, std::vector<std::vector<P>>& out, float tolerance) {
  // Rejecting bad input before the clear is what keeps the caller's `out` intact on this path.
  if (segments.empty() || segments.size() % 2 != 0) return false;
  out.clear();
  struct Pair {
    P start, end;
  };
  std::vector<Pair> pairs;
  pairs.reserve(segments.size() / 2);
  for (size_t k = 0; k < segments.size(); k += 2) pairs.push_back({segments[k], segments[k + 1]});

  size_t next = 0;
  std::vector<uint8_t> used(pairs.size(), 0);
  while (next < pairs.size()) {
    if (used[next] != 0) {
      ++next;
      continue;
    }
    used[next] = 1;
    std::vector<P> chain = {pairs[next].start, pairs[next].end};
    // Each attachment restarts the scan, because the new end may fit a pair passed over earlier.
    // With A-B, C-D, B-C, the chain A, B first skips C-D, takes B-C, and takes C-D on the next
    // pass. Pairs before `next` are already used, so the scan starts after it.
    for (bool attached = true; attached;) {
      attached = false;
      for (size_t k = next + 1; k < pairs.size(); ++k) {
        if (used[k] != 0) continue;
        // Extending the back is tried before the front, and the first fitting pair in input order
        // wins where several meet. The chain keeps its own point at the joint; the pair's matching
        // point is discarded.
        if (ChainPointsMatch(pairs[k].start, chain.back(), tolerance)) {
          chain.push_back(pairs[k].end);
        } else if (ChainPointsMatch(pairs[k].end, chain.front(), tolerance)) {
          chain.insert(chain.begin(), pairs[k].start);
        } else {
          continue;
        }
        used[k] = 1;
        attached = true;
        break;
      }
    }
    out.push_back(std::move(chain));
  }

  if (out.size() >= 2 && ChainPointsMatch(out.back().back(), out.front().front(), tolerance)) {
    out.back().insert(out.back().end(), out.front().begin() + 1, out.front().end());
    out.erase(out.begin());
  }
  // Three points are required so that a single segment shorter than the tolerance is not taken for
  // a loop. A-B, B-C, C-A chains to A, B, C, A and loses the last A before simplification. When
  // there are several chains, one that closes on itself keeps its repeated point and is simplified
  // as open.
  const bool loop = out.size() == 1 && out[0].size() >= 3 &&
                    ChainPointsMatch(out[0].front(), out[0].back(), tolerance);
  if (loop) out[0].pop_back();
  for (std::vector<P>& chain : out) SimplifyChain(chain, loop);
  return loop;
}

}  // namespace

void ResamplePolylineEven(const std::vector<Point3>& source, std::vector<Point3>& out, float step,
                          int maxCount, bool closed, const std::vector<PolylineVertexInfo>* records,
                          float length) {
  ResampleEvenly(source, out, step, maxCount, closed, records, length, true);
}

void ResamplePolylineEven2D(const std::vector<Point2>& source, std::vector<Point2>& out, float step,
                            int maxCount, bool closed,
                            const std::vector<PolylineVertexInfo>* records, float length) {
  ResampleEvenly(source, out, step, maxCount, closed, records, length, false);
}

// Appends without clearing `out`, and adds nothing for fewer than two points.
void CollectDistinctPointsXZ(std::vector<Point3>& points, std::vector<Point3*>& out, bool closed) {
  const size_t n = points.size();
  if (n < 2) return;
  constexpr float kMinDistanceSquared = 0.010000001f;
  const Point3* reference;
  size_t first;
  if (closed) {
    // The last point serves as reference whether or not it is taken later, so a closed list whose
    // points all lie together yields nothing.
    reference = &points[n - 1];
    first = 0;
  } else {
    out.push_back(&points[0]);
    reference = &points[0];
    first = 1;
  }
  for (size_t i = first; i < n; ++i) {
    const float dx = points[i].x - reference->x;
    const float dz = points[i].z - reference->z;
    // Distance is measured from the last point taken, not the preceding one, so slow drift still
    // adds up: for x of 0, 0.06 and 0.12 on an open line, 0.06 is skipped and 0.12 taken.
    if (dx * dx + dz * dz >= kMinDistanceSquared) {
      out.push_back(&points[i]);
      reference = &points[i];
    }
  }
}

bool ChainSegments(const std::vector<Point3>& segments, std::vector<std::vector<Point3>>& out,
                   float tolerance) {
  return ChainPairs(segments, out, tolerance);
}

bool ChainSegments2D(const std::vector<Point2>& segments, std::vector<std::vector<Point2>>& out,
                     float tolerance) {
  return ChainPairs(segments, out, tolerance);
}

bool IsPolylineSelfIntersecting(const std::vector<Point2>& points, bool closed) {
  std::vector<Point2> p = points;
  RemoveNearDuplicatePoints2D(p, closed, 0.1f);
  const int n = static_cast<int>(p.size());
  if (n < 2) return false;
  const int segments = closed ? n : n - 1;
  constexpr float kTouchSquared = 0.010000001f;
  auto near = [](const Point2& a, const Point2& b) {
    const Point2 d = b - a;
    return Dot(d, d) < kTouchSquared;
  };
  // A zero-length vector is returned unchanged, which avoids dividing by zero.
  auto unit = [](Point2 d) {
    const float length = std::sqrt(Dot(d, d));
    return length != 0.0f ? d * (1.0f / length) : d;
  };
  for (int i = 0; i < segments; ++i) {
    const Point2& a0 = p[i];
    const Point2& a1 = p[(i + 1) % n];
    // Starting two further on leaves out the segment that shares an end point with segment i.
    for (int j = i + 2; j < segments; ++j) {
      if (closed && i == 0 && j == n - 1) continue;  // neighbours across the closing point
      const Point2& b0 = p[j];
      const Point2& b1 = p[(j + 1) % n];
      if (!SegmentsIntersect2D(a0, a1, b0, b1)) continue;
      // Parallel and opposite directions give an absolute cosine of 1 and are passed over, so
      // overlapping collinear segments do not count as a crossing.
      if (!(std::abs(Dot(unit(a1 - a0), unit(b1 - b0))) < 1.0f)) continue;
      Point2 onA, onB;
      if (!IntersectLines2D(a0, a1, b0, b1, onA, onB, nullptr, nullptr, true)) continue;
      if (!near(onA, onB)) continue;
      // The meeting point must be near an end of both segments to be excused; an end that meets
      // the middle of the other segment still counts as a crossing.
      const bool touchesAtEnds =
          (near(onA, a0) || near(onA, a1)) && (near(onA, b0) || near(onA, b1));
      if (!touchesAtEnds) return true;
    }
  }
  return false;
}

}  // namespace caldrix
