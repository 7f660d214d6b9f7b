/*
 * Offsets an outline in the ground plane and turns the result back into editable curve points. The
 * source is copied, scaled to a fixed size and tessellated into records, each a position with the
 * index of its source segment. Closed outlines are offset edge by edge and traced again to drop
 * loops; open ones go through a wavefront and have their loops cut. Stretches on offset arcs are
 * then marked as groups, the rest is split into runs and fitted, and the points are scaled back.
 * The steps share source_, width and scale, so they depend on their order.
 */
#include "foundation/curves/curveoffsetengine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/curves/arcs.h"
#include "foundation/curves/bezierfit.h"
#include "foundation/curves/figures.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/lines.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"

namespace caldrix {

namespace {

// The larger extent of the source's box in the engine's frame.
constexpr double kNormalizedExtent = 500.0;
// Widths below this fail: the outline would not move visibly.
constexpr double kMinWidth = 0.01;
// Source points nearer than this are merged first.
constexpr float kMergeDistance = 0.01f;
// Tessellation tolerance of the normalised source.
constexpr float kTessellationTolerance = 0.01f;
// The mitre limit of the open-curve wavefront.
constexpr double kOpenMaxMiter = 32.0;
// Records nearer than this to their neighbour are merged.
constexpr double kRecordSpacing = 0.1;
// Length of the lines that find a mitre point past the offset edges' ends.
constexpr double kMitreReach = 10.0;
// Corners that fold back to within this of each other get a round join (radians, 15 degrees).
constexpr double kSpikeAngle = 0.261799387799;
// The outline turns by more than this where a fitted run is split (radians, 15 degrees).
constexpr float kRunSplitAngle = 0.261799387799f;
// Loops of an open offset cut, at most so many passes.
constexpr int kLoopCutPasses = 10;
// Records further apart than this on the offset circle end an arc (radians, 10 degrees).
constexpr double kArcStepAngle = 0.174532925199;
// Fitting error of the runs, a squared distance in the engine's frame.
constexpr double kFitError = 0.1;

// Ground positions are held as DPoint2 (x, z).
DPoint2 At(const OffsetRecord& r) { return {r.x, r.z}; }
OffsetRecord Record(const DPoint2& p, int32_t sourceIndex) { return {p.x, p.y, sourceIndex}; }

bool IsMarker(const OffsetRecord& r) { return r.sourceIndex < 0; }
// An arc is stored among the records as five entries: start marker, first, middle and last record,
// end marker. The start marker shares the index -1 with the crossings of a traced contour, so
// KeepOuterContour has to replace those before any group is inserted.
constexpr OffsetRecord kStartMarker{0.0, 0.0, -1};
constexpr OffsetRecord kEndMarker{0.0, 0.0, -2};

// The sweep angle (from +z towards +x) of a ground direction.
double SweepAngle(const DPoint2& d) { return std::atan2(d.x, d.y); }

// Inverse of the mapping in Normalize, except that the height is not restored: it becomes 0.
Point3 MapBack(const Point3& p, double scale, double originX, double originZ) {
  return {static_cast<float>(p.x / scale + originX), 0.0f,
          static_cast<float>(p.z / scale + originZ)};
}

}  // namespace

// The engine works on its own copy, so the curve is untouched until the result has been accepted.
// UpdateAutoTangents comes last because it needs the new neighbours; it sets the handles of corner
// and arc points and leaves the fitted free cubic ones alone.
bool Curve::Offset(float width, bool keepArcs) {
  CurveOffsetEngine engine;
  if (!engine.Offset(*this, width, keepArcs)) return false;
  if (engine.result.size() > static_cast<size_t>(kMaxPoints)) {
    LogError("Curve not offset: the result would hold more than %d points", kMaxPoints);
    return false;
  }
  points = engine.result;
  UpdateAutoTangents();
  return true;
}

bool CurveOffsetEngine::Offset(const Curve& source, float offsetWidth, bool keepArcs) {
  // All state of an earlier run is cleared, so one engine can offset several outlines in turn.
  result.clear();
  processedArcs.clear();
  edges.clear();
  reversed = false;
  scale = 1.0;
  originX = originZ = 0.0;
  closed = source.closed;
  width = offsetWidth;
  // Written as a negated comparison so that a width that is not a number is refused too.
  if (!(std::abs(width) >= kMinWidth) || !std::isfinite(width)) return false;

  source_ = Curve();
  source_.points = source.points;
  source_.closed = source.closed;
  source_.MergeClosePoints(kMergeDistance, nullptr);
  // Turning the outline round swaps its left and right side, so the width changes sign to keep
  // moving towards the side the caller meant. The direction is restored at the end.
  if (closed && source_.SetWinding(1)) {
    reversed = true;
    width = -width;
  }
  // Types come first because UpdateAutoTangents chooses by type which handles to recompute. Both
  // have to precede Normalize, which measures the handles as well.
  for (CurvePoint& p : source_.points) p.UpdateTypeFromHandles();
  source_.UpdateAutoTangents();
  Normalize();

  std::vector<Point3> samples;
  std::vector<PolylineVertexInfo> info;
  // Without ids the records' sourceId is the index of the segment's start point, which the later
  // steps use directly to look up source_.points. Height mode 5 keeps surface picks out of it.
  source_.Tessellate(samples, false, &info, Curve::kNoValue, 5, 0, kTessellationTolerance,
                     Curve::kNoValue);
  if (samples.size() < 2 || info.size() != samples.size()) return false;
  // An open outline is offset here, before the records are made; point k is then paired with
  // info[k], so the offset points must keep the order of the samples.
  if (!closed) {
    PolylineOffset wavefront(kOpenMaxMiter);
    wavefront.Compute(samples, static_cast<float>(width), false);
    wavefront.GetOffsetPoints(samples);
  }
  std::vector<OffsetRecord> records;
  records.reserve(samples.size());
  for (size_t k = 0; k < samples.size(); ++k) {
    records.push_back({samples[k].x, samples[k].z, info[k].sourceId});
  }
  CleanRecords(records, closed);

  if (closed) {
    // The source's own crossings go first, so that the offset runs round one outline.
    KeepOuterContour(records);
    const size_t n = records.size();
    if (n < 3) return false;
    edges.resize(n);
    for (size_t k = 0; k < n; ++k) {
      OffsetEdge& edge = edges[k];
      edge.start = records[k];
      edge.end = records[(k + 1) % n];
      const DPoint2 d = At(edge.end) - At(edge.start);
      // The unit normal points to the left of travel. An edge from (0, 10) to (10, 10) has the
      // normal (0, 1), so a width of 2 moves it to z = 12, outward for an outline facing up. An
      // edge without length keeps a zero normal and stays in place.
      DPoint2 normal{-d.y, d.x};
      if (Length(d) > 0.0) normal = normal * (1.0 / Length(d));
      edge.offsetStart = Record(At(edge.start) + normal * width, edge.start.sourceIndex);
      edge.offsetEnd = Record(At(edge.end) + normal * width, edge.end.sourceIndex);
    }
    records.clear();
    for (size_t k = 0; k < n; ++k) JoinEdges(edges[k], edges[(k + 1) % n], records);
  } else {
    for (int pass = 0; pass < kLoopCutPasses && CutLoops(records); ++pass) {
    }
  }
  CleanRecords(records, closed);
  if (closed) {
    // The joins can leave loops where offset edges overlap, so the offset outline is traced once
    // more. The trace may succeed with no records left, which the size check below catches.
    if (records.size() < 3 || !KeepOuterContour(records)) return false;
    RotateToFirstSource(records);
  }
  if (records.size() < 2) return false;

  // Arcs are taken out before the runs are split, since a recognised arc replaces its records by a
  // marker group that SplitRuns passes on unfitted.
  if (keepArcs) {
    // Every pass that goes on has recorded a new arc point, so this ends.
    while (RecognizeArc(records)) {
    }
  }
  std::vector<Run> runs;
  SplitRuns(records, runs);
  for (const Run& run : runs) {
    if (run.arc) {
      EmitArcRun(run);
    } else {
      EmitFittedRun(run);
    }
  }

  // The last run of a closed outline ends where the first began. The curve stores no closing
  // point, so the two become one, with the incoming handle of the last and the outgoing handle of
  // the first; the free cubic type keeps both. The distance is measured in the engine's frame,
  // before mapping back.
  if (closed && result.size() > 1 &&
      Point3::IsNear(result.front().position, result.back().position, 0.01f)) {
    result.front().handleIn = result.back().handleIn;
    result.front().type = CurvePoint::kFreeCubic;
    result.pop_back();
  }
  for (CurvePoint& p : result) {
    p.position = MapBack(p.position, scale, originX, originZ);
    p.handleIn = MapBack(p.handleIn, scale, originX, originZ);
    p.handleOut = MapBack(p.handleOut, scale, originX, originZ);
  }
  // The data values have to move along with the reversal, because they describe the segment that
  // starts at a point.
  if (reversed) {
    Curve turned;
    turned.points = std::move(result);
    turned.Reverse(true);
    result = std::move(turned.points);
  }
  return result.size() > 1;
}

// Scales source_ so that the larger side of its box, handles included, is 500, which gives the
// fixed tolerances the same relative meaning for outlines of different size. An extent of 50 with
// a width of 2 gives scale 10 and an engine width of 20. The floor of 1 on the extent limits the
// scale to 500 and avoids a division by zero.
void CurveOffsetEngine::Normalize() {
  double minX = std::numeric_limits<double>::infinity();
  double minZ = minX;
  double maxX = -minX;
  double maxZ = -minX;
  for (const CurvePoint& p : source_.points) {
    for (const Point3& q : {p.position, p.handleIn, p.handleOut}) {
      minX = std::min(minX, static_cast<double>(q.x));
      maxX = std::max(maxX, static_cast<double>(q.x));
      minZ = std::min(minZ, static_cast<double>(q.z));
      maxZ = std::max(maxZ, static_cast<double>(q.z));
    }
  }
  // Without points the limits would still be infinite and the origin would not be a number.
  if (source_.points.empty()) minX = maxX = minZ = maxZ = 0.0;
  const double extent = std::max({maxX - minX, maxZ - minZ, 1.0});
  scale = kNormalizedExtent / extent;
  // The origin uses the width in source units, so it must be set before the width is scaled.
  originX = minX + std::abs(width);
  originZ = minZ + std::abs(width);
  width *= scale;
  const auto map = [this](Point3& q) {
    q = {static_cast<float>((q.x - originX) * scale), 0.0f,
         static_cast<float>((q.z - originZ) * scale)};
  };
  for (CurvePoint& p : source_.points) {
    map(p.position);
    map(p.handleIn);
    map(p.handleOut);
  }
}

// Thins the records by position only: first the points the simplification drops, then those
// crowding their neighbour. Indices of the records that stay are not altered, though a source
// segment may lose all its records. The spacing loop stops at two records.
void CurveOffsetEngine::CleanRecords(std::vector<OffsetRecord>& records, bool isClosed) const {
  std::vector<DPoint2> points;
  points.reserve(records.size());
  for (const OffsetRecord& r : records) points.push_back(At(r));
  std::vector<int32_t> removed;
  SimplifyPolyline2DDouble(points, isClosed, &removed, 0.01f, Curve::kNoValue);
  // The removed indices come highest first.
  for (int32_t index : removed) records.erase(records.begin() + index);

  size_t i = 0;
  while (records.size() >= 3 && i + 1 < records.size()) {
    if (Length(At(records[i + 1]) - At(records[i])) < kRecordSpacing) {
      // The end point of an open outline stays: the one before it goes.
      const bool lastPair = !isClosed && i + 2 == records.size();
      // The position i is kept after an erase, so the record is compared with its new neighbour
      // next.
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(lastPair ? i : i + 1));
    } else {
      ++i;
    }
  }
  if (isClosed && records.size() > 2 &&
      Length(At(records.back()) - At(records.front())) < kRecordSpacing) {
    records.pop_back();
  }
}

// Appends the records for the corner between two offset edges. The edges must follow each other:
// a.end and b.start are the same record, so the source index of either names the same segment.
void CurveOffsetEngine::JoinEdges(const OffsetEdge& a, const OffsetEdge& b,
                                  std::vector<OffsetRecord>& out) const {
  const DPoint2 dA = Unit(At(a.start) - At(a.end));
  const DPoint2 dB = Unit(At(b.end) - At(b.start));
  // The sign tells which way the corner turns. Coming along +x to (10, 0) and leaving along -z
  // gives dA (-1, 0), dB (0, -1) and c = -1, so with a positive width the offset edges part. For a
  // width of 1 they end at (10, 1) and start at (11, 0), and the mitre is (11, 1).
  const double c = dA.y * dB.x - dA.x * dB.y;
  const bool diverge = width >= 0.0 ? c < 0.0 : c >= 0.0;
  if (diverge) {
    // A gap opens at the corner: mitre, round or bevel.
    const DPoint2 alongA = At(a.offsetEnd) - At(a.offsetStart);
    const DPoint2 alongB = At(b.offsetEnd) - At(b.offsetStart);
    if (Length(alongA) >= 1e-5 && Length(alongB) >= 1e-5) {
      const DPoint2 a0 = At(a.offsetEnd);
      const DPoint2 a1 = At(a.offsetEnd) + Unit(alongA) * kMitreReach;
      const DPoint2 b0 = At(b.offsetStart);
      const DPoint2 b1 = At(b.offsetStart) - Unit(alongB) * kMitreReach;
      DPoint2 onA, onB;
      double s = 0.0;
      double t = 0.0;
      if (IntersectLines2DDouble(a0, a1, b0, b1, onA, onB, &s, &t, false) && s > 1e-5 && t > 1e-5) {
        // The angle lies between the two arms seen from the vertex. The clamp turns every obtuse
        // angle into 90 degrees, so only arms that nearly fold back fall below the limit.
        const double theta = std::acos(std::clamp(Dot(dA, dB), 0.0, 1.0));
        if (theta >= kSpikeAngle) {
          out.push_back(Record(onA, b.offsetStart.sourceIndex));
          return;
        }
        // A spike: the mitre would reach far out, so the corner is rounded about the vertex.
        const double start = SweepAngle(At(a.offsetEnd) - At(a.end));
        double sweep = SweepAngle(At(b.offsetStart) - At(a.end)) - start;
        // Brings the sweep into half a turn either way, so the arc takes the short way round: from
        // 170 to -170 degrees the raw difference is -340, which becomes 20.
        sweep = std::remainder(sweep, kTwoPi);
        std::vector<DPoint2> arc;
        SweepPointAroundYDouble2D({a.end.x, a.end.z}, arc, start, start + sweep, std::abs(width));
        for (const DPoint2& p : arc) out.push_back(Record(p, a.offsetEnd.sourceIndex));
        return;
      }
    }
    // Without a usable mitre point the corner is bevelled by its two offset ends.
    out.push_back(a.offsetEnd);
    out.push_back(b.offsetStart);
    return;
  }
  // The offset edges overlap at the corner: their crossing, or a detour through the vertex
  // whose loop the outer contour removes.
  DPoint2 onA, onB;
  double s = 0.0;
  double t = 0.0;
  if (IntersectLines2DDouble(At(a.offsetStart), At(a.offsetEnd), At(b.offsetEnd), At(b.offsetStart),
                             onA, onB, &s, &t, false) &&
      s > 1e-5 && s < 0.99999 && t > 1e-5 && t < 0.99999) {
    out.push_back(Record(onA, b.offsetStart.sourceIndex));
    return;
  }
  out.push_back(a.offsetEnd);
  out.push_back(a.end);
  out.push_back(b.offsetStart);
}

// Replaces the records by the largest outer boundary of their trace. False means the trace failed;
// when no boundary runs the right way the result is true with empty records, so callers must check
// the size.
bool CurveOffsetEngine::KeepOuterContour(std::vector<OffsetRecord>& records) const {
  std::vector<std::vector<OffsetRecord>> contours;
  if (!TraceOutlineBoundaries(records, contours)) return false;
  // The outer boundaries run like the outline itself, which faces up: their shoelace sum
  // of (z1 + z2)(x2 - x1) is positive. Holes run the other way.
  int best = -1;
  double bestArea = 0.0;
  for (size_t c = 0; c < contours.size(); ++c) {
    const std::vector<OffsetRecord>& contour = contours[c];
    // The sum is twice the signed area: (0, 0), (0, 10), (10, 10), (10, 0) gives 200, and the same
    // square run backwards gives -200 and is skipped. Size is then compared by bounding box, not
    // by this sum.
    double sum = 0.0;
    double minX = std::numeric_limits<double>::infinity();
    double minZ = minX;
    double maxX = -minX;
    double maxZ = -minX;
    for (size_t k = 0; k < contour.size(); ++k) {
      const OffsetRecord& p = contour[k];
      const OffsetRecord& q = contour[(k + 1) % contour.size()];
      sum += (p.z + q.z) * (q.x - p.x);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z);
      maxZ = std::max(maxZ, p.z);
    }
    if (!(sum > 0.0)) continue;
    // The first contour wins near-ties.
    const double area = (maxX - minX) * (maxZ - minZ) * (c == 0 ? 1.01 : 1.0);
    if (best < 0 || area > bestArea) {
      best = static_cast<int>(c);
      bestArea = area;
    }
  }
  if (best < 0) {
    records.clear();
    return true;
  }
  records = std::move(contours[best]);
  CleanRecords(records, true);

  // Crossings take the index of the record before them.
  const size_t n = records.size();
  size_t first = 0;
  while (first < n && records[first].sourceIndex == -1) ++first;
  // No record kept a source segment, so all of them are assigned to segment 0.
  if (first == n) {
    for (OffsetRecord& r : records) r.sourceIndex = 0;
    return true;
  }
  // Starting behind a record with a known index means each predecessor is already resolved, even
  // across the end of the list: -1, 4, -1, -1, 5 becomes 5, 4, 4, 4, 5.
  for (size_t k = 1; k < n; ++k) {
    OffsetRecord& r = records[(first + k) % n];
    if (r.sourceIndex == -1) r.sourceIndex = records[(first + k - 1) % n].sourceIndex;
  }
  return true;
}

// Makes one pass along an open outline and replaces each loop found by its crossing point. A
// crossing of segment 2 with segment 6 drops records 3 to 6 and goes on at record 7. The new piece
// from the crossing to record 7 is not tested in this pass, which is why the caller repeats until
// nothing is cut.
bool CurveOffsetEngine::CutLoops(std::vector<OffsetRecord>& records) const {
  const size_t n = records.size();
  std::vector<OffsetRecord> out;
  out.reserve(n);
  bool cut = false;
  size_t i = 0;
  while (i < n) {
    out.push_back(records[i]);
    if (i + 1 >= n) break;
    const DPoint2 a0 = At(records[i]);
    const DPoint2 a1 = At(records[i + 1]);
    size_t bestJ = 0;
    DPoint2 bestPoint;
    double bestDistance = std::numeric_limits<double>::infinity();
    // The next segment shares a point with this one and would always meet it, so the search begins
    // one further on. That also leaves 0 free to mean that no crossing was found.
    for (size_t j = i + 2; j + 1 < n; ++j) {
      DPoint2 onA, onB;
      if (!IntersectLines2DDouble(a0, a1, At(records[j]), At(records[j + 1]), onA, onB, nullptr,
                                  nullptr, true)) {
        continue;
      }
      if (std::hypot(onA.x - onB.x, onA.y - onB.y) > 1e-5) continue;
      const double distance = std::hypot(onA.x - a0.x, onA.y - a0.y);
      // The crossing nearest to the start of the segment wins, since the walk reaches it first.
      if (distance < bestDistance) {
        bestDistance = distance;
        bestJ = j;
        bestPoint = onA;
      }
    }
    if (bestJ == 0) {
      ++i;
      continue;
    }
    out.push_back(Record(bestPoint, records[i].sourceIndex));
    i = bestJ + 1;
    cut = true;
  }
  records = std::move(out);
  return cut;
}

// Starts the closed list where the source index falls back, choosing the lowest such index: 2, 2,
// 3, 0, 0, 1 becomes 0, 0, 1, 2, 2, 3. Otherwise a segment could be split between the end and the
// start of the list and be fitted as two runs. With one index throughout, nothing moves.
void CurveOffsetEngine::RotateToFirstSource(std::vector<OffsetRecord>& records) const {
  const size_t n = records.size();
  int best = -1;
  for (size_t k = 0; k < n; ++k) {
    const int32_t before = records[(k + n - 1) % n].sourceIndex;
    if (records[k].sourceIndex < before &&
        (best < 0 || records[k].sourceIndex < records[best].sourceIndex)) {
      best = static_cast<int>(k);
    }
  }
  if (best > 0) std::rotate(records.begin(), records.begin() + best, records.end());
}

// Handles one source arc per call. True means an arc point was looked at, whether or not a group
// came of it; false means that none is left or that the whole outline became a circle.
bool CurveOffsetEngine::RecognizeArc(std::vector<OffsetRecord>& records) {
  const int n = static_cast<int>(records.size());
  const int pointCount = static_cast<int>(source_.points.size());
  const auto processed = [this](int index) {
    return std::find(processedArcs.begin(), processedArcs.end(), index) != processedArcs.end();
  };

  // The first record outside the arc groups whose source segment is half of an arc not yet
  // looked at.
  int found = -1;
  int arc = -1;
  for (int k = 0; k < n && found < 0;) {
    if (records[k].sourceIndex == kStartMarker.sourceIndex) {
      k += 5;
      continue;
    }
    const int s = records[k].sourceIndex;
    if (s >= 0 && pointCount > 0) {
      // An arc point shapes the segments on both sides of it. With the arc at point 4, segment 3
      // finds it as its end and segment 4 as its start.
      const int following = closed ? (s + 1) % pointCount : s + 1;
      for (int candidate : {s, following}) {
        if (source_.IsValidArcPoint(candidate) && !processed(candidate)) {
          arc = candidate;
          found = k;
          break;
        }
      }
    }
    ++k;
  }
  if (found < 0) return false;
  processedArcs.push_back(arc);

  Point3 pa, pb, pc;
  source_.GetArcPoints(arc, &pa, &pb, &pc);
  DPoint2 a{pa.x, pa.z};
  const DPoint2 b{pb.x, pb.z};
  DPoint2 c{pc.x, pc.z};
  // The turn of the arc as the source runs through it; with it the side the width moves to.
  const double turn = (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
  const bool turned = turn > 0.0;
  if (turned) std::swap(a, c);
  DPoint2 centre;
  const double radius = CircleThroughPoints2DDouble(a, b, c, &centre);
  if (radius <= 0.0) return true;
  const double offsetRadius = std::max(turned ? radius - width : radius + width, 0.0);
  // The arc has shrunk to nothing; its records stay as they are and are fitted like the others.
  if (offsetRadius <= 0.01) return true;
  const double travel = turned ? 1.0 : -1.0;

  // The run of records from this source segment, and its middle record.
  const int s = records[found].sourceIndex;
  int runStart = found;
  int runLength = 1;
  while (runLength < n) {
    const int next = closed ? (found + runLength) % n : found + runLength;
    if (next >= n || records[next].sourceIndex != s) break;
    ++runLength;
  }
  // In a closed outline the run may continue from the end of the list, before the record found
  // first.
  while (closed && runLength < n && records[(runStart + n - 1) % n].sourceIndex == s) {
    runStart = (runStart + n - 1) % n;
    ++runLength;
  }
  // The walks start from the middle of the run, away from the joins at its ends.
  const int middle = (runStart + runLength / 2) % n;
  // A thousandth of the radius within fixed limits: 0.3 for a radius of 300.
  const double tolerance = std::clamp(0.001 * offsetRadius, 0.01, 10.0);
  const double stepCos = std::cos(kArcStepAngle);

  // Whether `to`, next to `from`, continues the offset arc: on its circle, close by as seen
  // from the centre, and a step the way the arc runs (backwards for the backward walk).
  const auto isOnOffsetArc = [&](int from, int to, bool forward) {
    const OffsetRecord& r = records[to];
    if (IsMarker(r)) return false;
    const DPoint2 u = At(records[from]) - centre;
    const DPoint2 v = At(r) - centre;
    if (std::abs(Length(v) - offsetRadius) > tolerance) return false;
    if (Dot(Unit(u), Unit(v)) < stepCos) return false;
    return Cross(u, v) * travel * (forward ? 1.0 : -1.0) >= 0.0;
  };
  const auto step = [&](int k, int delta) {
    const int next = k + delta;
    if (closed) return (next + n) % n;
    return next < 0 || next >= n ? -1 : next;
  };

  int first = middle;
  int walked = 0;
  while (true) {
    const int previous = step(first, -1);
    if (previous < 0) break;
    if (previous == middle) {
      // The whole outline lies on the circle: two arcs make it.
      const auto onCircle = [&](int k) { return records[k]; };
      // Quarter points of the list define two arcs that share their ends; with 40 records they are
      // 0, 10, 20 and 20, 30, 0. As nothing else remains in the list, the search ends here.
      std::vector<OffsetRecord> circle = {
          kStartMarker, onCircle(0),     onCircle(n / 4),         onCircle(n / 2), kEndMarker,
          kStartMarker, onCircle(n / 2), onCircle(n / 4 + n / 2), onCircle(0),     kEndMarker};
      records = std::move(circle);
      return false;
    }
    if (!isOnOffsetArc(first, previous, false)) break;
    first = previous;
    ++walked;
  }
  int last = middle;
  // The count carries over from the backward walk, so the two walks together cannot take a record
  // twice.
  while (walked < n - 1) {
    const int next = step(last, 1);
    if (next < 0 || next == first || !isOnOffsetArc(last, next, true)) break;
    last = next;
    ++walked;
  }
  const int length = walked + 1;
  // Fewer than four records are too little for an arc of their own and are left to the fitting.
  if (length < 4) return true;

  const int runMiddle = (first + length / 2) % n;
  std::vector<OffsetRecord> rebuilt;
  rebuilt.reserve(records.size() + 5);
  // The end records of the arc stay outside the group as well, so that the neighbouring runs meet
  // it exactly. With 20 records and an arc from 5 to 12 the list is 0 to 5, the group with 5, 9
  // and 12, then 12 to 19.
  if (!closed) rebuilt.insert(rebuilt.end(), records.begin(), records.begin() + first + 1);
  rebuilt.push_back(kStartMarker);
  for (int k : {first, runMiddle, last}) rebuilt.push_back({records[k].x, records[k].z, s});
  rebuilt.push_back(kEndMarker);
  if (closed) {
    // A closed list is rebuilt to begin with the new group and runs on from the arc's last record
    // round to its first. Earlier groups come along whole, because the walks stop at markers.
    for (int k = last;; k = (k + 1) % n) {
      rebuilt.push_back(records[k]);
      if (k == first) break;
    }
  } else {
    rebuilt.insert(rebuilt.end(), records.begin() + last, records.end());
  }
  records = std::move(rebuilt);
  return true;
}

// Turns marker groups into arc runs and the records between them into runs of one source segment,
// cut again at sharp corners. Neighbouring runs repeat their common end point, which AppendPoint
// later merges. For the indices 0, 0, 0, 1, 1 the first run has four records.
void CurveOffsetEngine::SplitRuns(const std::vector<OffsetRecord>& records,
                                  std::vector<Run>& runs) const {
  runs.clear();
  const size_t n = records.size();
  std::vector<DPoint2> points;
  std::vector<uint8_t> turns;
  size_t k = 0;
  while (k < n) {
    const OffsetRecord& r = records[k];
    if (r.sourceIndex == kStartMarker.sourceIndex) {
      if (k + 3 < n) {
        runs.push_back({true, {records[k + 1], records[k + 2], records[k + 3]}});
      }
      k += 5;
      continue;
    }
    if (IsMarker(r)) {
      ++k;
      continue;
    }
    Run run;
    run.records.push_back(r);
    size_t next = k + 1;
    while (next < n && records[next].sourceIndex == r.sourceIndex) {
      run.records.push_back(records[next]);
      ++next;
    }
    // The shared end point: the first record of the next source segment.
    if (next < n) {
      // Before a marker no end point is added: the last record already repeats the first point of
      // the arc.
      if (!IsMarker(records[next])) run.records.push_back(records[next]);
    } else if (closed && !IsMarker(records[0])) {
      run.records.push_back(records[0]);
    }
    k = next;
    if (run.records.size() < 2) continue;

    // Split where the outline turns sharply, so that corners stay corners.
    points.clear();
    for (const OffsetRecord& q : run.records) points.push_back(At(q));
    MarkCornerVertices2DDouble(points, turns, kRunSplitAngle);
    size_t pieceStart = 0;
    // A corner record belongs to both pieces: six records with a corner at 3 give 0 to 3 and 3 to
    // 5.
    for (size_t m = 1; m < run.records.size(); ++m) {
      const bool end = m + 1 == run.records.size();
      if (!end && turns[m] == 0) continue;
      if (m - pieceStart + 1 >= 2) {
        runs.push_back({false, std::vector<OffsetRecord>(run.records.begin() + pieceStart,
                                                         run.records.begin() + m + 1)});
      }
      pieceStart = m;
    }
  }
}

// Takes id and data from the start point of the record's source segment; an index out of range
// leaves the defaults of a new point. Position, handles and type are then overwritten.
CurvePoint CurveOffsetEngine::PointFromSource(const OffsetRecord& record, int32_t type) const {
  CurvePoint point;
  const int index = record.sourceIndex;
  if (index >= 0 && index < static_cast<int>(source_.points.size())) {
    point = source_.points[index];
  }
  point.position = {static_cast<float>(record.x), 0.0f, static_cast<float>(record.z)};
  point.handleIn = point.handleOut = point.position;
  point.type = type;
  return point;
}

// Joins runs that share an end point. The existing point keeps its position and incoming handle
// and takes over the outgoing handle, id and data, which belong to the segment starting there. It
// becomes free cubic, so UpdateAutoTangents does not overwrite the handles.
void CurveOffsetEngine::AppendPoint(const CurvePoint& point) {
  if (!result.empty() && Point3::IsNear(result.back().position, point.position, 1e-5f)) {
    CurvePoint& last = result.back();
    last.handleOut = point.handleOut;
    last.id = point.id;
    std::copy(point.data, point.data + CurvePoint::kDataCount, last.data);
    last.type = CurvePoint::kFreeCubic;
    return;
  }
  result.push_back(point);
}

// The arc is defined by the middle point and the positions of its two neighbours, so the three
// points have to follow each other in the result.
void CurveOffsetEngine::EmitArcRun(const Run& run) {
  AppendPoint(PointFromSource(run.records[0], CurvePoint::kFreeCubic));
  AppendPoint(PointFromSource(run.records[1], CurvePoint::kArc));
  AppendPoint(PointFromSource(run.records[2], CurvePoint::kFreeCubic));
}

void CurveOffsetEngine::EmitFittedRun(const Run& run) {
  const std::vector<OffsetRecord>& records = run.records;
  // Two records make a straight line, which needs no fitting.
  if (records.size() == 2) {
    AppendPoint(PointFromSource(records[0], CurvePoint::kCorner));
    AppendPoint(PointFromSource(records[1], CurvePoint::kCorner));
    return;
  }

  // Resample at equal steps, twice as densely as the records, so the fit sees an even run.
  std::vector<DPoint2> path;
  path.reserve(records.size());
  for (const OffsetRecord& r : records) path.push_back(At(r));
  double length = 0.0;
  for (size_t k = 1; k < path.size(); ++k) {
    length += std::hypot(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y);
  }
  // Five records over a length of 40 give a step of 4: samples at 0, 4 and so on to 36, then the
  // end point, eleven in all.
  const double spacing = length / (2.0 * static_cast<double>(records.size()));
  std::vector<DPoint2> samples;
  int cursor = 0;
  double cursorDistance = 0.0;
  for (int k = 0;; ++k) {
    const double distance = k * spacing;
    // Stopping just short of the end keeps the last step from nearly repeating the end point added
    // after the loop.
    if (!(distance < length - 0.01)) break;
    DPoint2 sample;
    GetPolylinePointAtDistance2DDouble(path, distance, sample, cursor, cursorDistance);
    samples.push_back(sample);
    if (!(spacing > 0.0)) break;
  }
  samples.push_back(path.back());
  if (samples.size() < 2) return;

  const size_t count = samples.size();
  const DPoint2 startTangent = samples[1] - samples[0];
  // Both tangents point into the run, so this one goes backwards from the end.
  const DPoint2 endTangent = samples[count - 2] - samples[count - 1];
  std::vector<DPoint2> control;
  FitBezierCurve(control, samples, 0, static_cast<int>(count) - 1, startTangent, endTangent,
                 kFitError);
  if (control.size() < 4) return;

  const CurvePoint model = PointFromSource(records[0], CurvePoint::kFreeCubic);
  const auto make = [&model](const DPoint2& at, const DPoint2& in, const DPoint2& out) {
    CurvePoint p = model;
    // Several fitted points can come from one source point, so they do not repeat its id; the data
    // values are kept.
    p.id = 0;
    p.position = {static_cast<float>(at.x), 0.0f, static_cast<float>(at.y)};
    p.handleIn = {static_cast<float>(in.x), 0.0f, static_cast<float>(in.y)};
    p.handleOut = {static_cast<float>(out.x), 0.0f, static_cast<float>(out.y)};
    return p;
  };
  // Each piece takes four entries: start, two handles, end. Two pieces give three points, at
  // control 0, 3 and 7, the middle one with the handles 2 and 5. The first and last point have
  // their outer handle on themselves until a neighbouring run is merged in.
  const size_t pieces = control.size() / 4;
  AppendPoint(make(control[0], control[0], control[1]));
  for (size_t j = 0; j < pieces; ++j) {
    const DPoint2& end = control[4 * j + 3];
    const DPoint2& out = j + 1 < pieces ? control[4 * (j + 1) + 1] : end;
    AppendPoint(make(end, control[4 * j + 2], out));
  }
}

}  // namespace caldrix
