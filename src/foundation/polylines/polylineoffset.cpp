#include "foundation/polylines/polylineoffset.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/figures.h"
#include "foundation/math/angles.h"
#include "foundation/math/lines.h"

namespace caldrix {

namespace {

// Consecutive points nearer than this are merged before the offset.
constexpr double kPruneDistance = 0.01;
// cos(2 degrees): a polyline that turns back on itself within 2 degrees loses the vertex.
constexpr double kTurnBackDot = 0.999390827;
// Events this close in travel are taken together.
constexpr double kEventGrouping = 0.01;
// Points of a cleaned result nearer than this to a flagged neighbour have collapsed onto it.
constexpr float kCollapseDistance = 0.1f;

double Length(const DPoint3& v) { return std::sqrt(Dot(v, v)); }

DPoint3 Unit(DPoint3 v) {
  v.Normalize();
  return v;
}

Point3 UnitF(Point3 v) {
  v.Normalize();
  return v;
}

// The y component of the cross product of two ground normals: positive when b is turned from
// a towards the side the offset moves to (the wavefront closes in there).
double TurnY(const DPoint3& a, const DPoint3& b) { return b.z * a.x - a.z * b.x; }

float DistanceXZ(const Point3& a, const Point3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float Distance3(const Point3& a, const Point3& b) {
  const Point3 d = a - b;
  return std::sqrt(Dot(d, d));
}

// The parameter of p projected onto the line a-b (0 at a, 1 at b); 0 for a point segment.
float ProjectParameter(const Point3& p, const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  const float length2 = Dot(d, d);
  return length2 > 0.0f ? Dot(p - a, d) / length2 : 0.0f;
}

// The aligned lists of GetResult with the bookkeeping of removed and inserted indices. Each
// index is recorded with the list length that gives its position in the reversed order.
struct ResultLists {
  std::vector<Point3>& source;
  std::vector<Point3>& offset;
  std::vector<uint8_t>& flags;
  std::vector<std::pair<int32_t, int32_t>> removed;   // (index, length before removal)
  std::vector<std::pair<int32_t, int32_t>> inserted;  // (index, length after insertion)

  int Size() const { return static_cast<int>(source.size()); }

  void Remove(int i) {
    removed.emplace_back(i, Size());
    source.erase(source.begin() + i);
    offset.erase(offset.begin() + i);
    flags.erase(flags.begin() + i);
  }

  void Insert(int i, const Point3& sourcePoint, const Point3& offsetPoint) {
    source.insert(source.begin() + i, sourcePoint);
    offset.insert(offset.begin() + i, offsetPoint);
    flags.insert(flags.begin() + i, 0);
    inserted.emplace_back(i, Size());
  }
};

// Removes points that the wavefront collapsed onto a flagged corner beside them, so that the
// corner keeps one point. Neighbours wrap only on a closed polyline.
void CleanCollapsed(ResultLists& lists, bool closed) {
  auto previous = [&](int i) { return i > 0 ? i - 1 : (closed ? lists.Size() - 1 : -1); };
  auto next = [&](int i) { return i + 1 < lists.Size() ? i + 1 : (closed ? 0 : -1); };
  const std::vector<Point3>& off = lists.offset;

  // An unflagged neighbour whose offset point and the one beyond it both sit on the flagged
  // point's offset point.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < lists.Size() && lists.Size() >= 3; ++i) {
      if (lists.flags[i] == 0) continue;
      const int p = side == 0 ? previous(i) : next(i);
      if (p < 0 || lists.flags[p] != 0) continue;
      const int beyond = side == 0 ? previous(p) : next(p);
      if (beyond < 0 || beyond == i) continue;
      if (Distance3(off[p], off[i]) < kCollapseDistance &&
          Distance3(off[beyond], off[i]) < kCollapseDistance) {
        lists.Remove(p);
        if (p < i) --i;
      }
    }
  }

  // Pairs of one flagged and one unflagged point that lie together in the source or in the
  // offset: the unflagged one goes.
  int i = 0;
  while (lists.Size() >= 3) {
    const int n = lists.Size();
    if (i >= (closed ? n : n - 1)) break;
    const int j = i + 1 < n ? i + 1 : 0;
    const bool a = lists.flags[i] != 0;
    const bool b = lists.flags[j] != 0;
    if (a != b && std::min(DistanceXZ(lists.source[i], lists.source[j]),
                           DistanceXZ(off[i], off[j])) < kCollapseDistance) {
      if (a) {
        lists.Remove(j);
        i = 1;
      } else {
        lists.Remove(i);
      }
      continue;
    }
    ++i;
  }
}

// Replaces outer corners sharper than roundDot by arcs of the offset distance about the source
// corner.
void RoundCorners(ResultLists& lists, bool closed, double distance, float roundDot,
                  float flaggedDot) {
  const float radius = static_cast<float>(distance);
  std::vector<Point3> arc;
  int i = 0;
  while (i < lists.Size()) {
    const int n = lists.Size();
    if (!closed && (i == 0 || i == n - 1)) {
      ++i;
      continue;
    }
    const int p = i > 0 ? i - 1 : n - 1;
    const int q = i + 1 < n ? i + 1 : 0;
    if (p == i || q == i) break;
    const Point3 corner = lists.source[i];
    const Point3 d1 = UnitF(corner - lists.source[p]);
    const Point3 d2 = UnitF(lists.source[q] - corner);
    const float dot = Dot(d1, d2);
    const bool flagged = lists.flags[i] != 0;
    if (!(dot < roundDot) || (flagged && !(dot <= flaggedDot))) {
      ++i;
      continue;
    }
    const Point3 e = UnitF(lists.offset[i] - corner);
    if (e.z * d1.x - e.x * d1.z < 0.0f) {
      ++i;
      continue;
    }
    // The ends of the two offset segments at the corner must lie on the offset result's
    // segments, or a neighbouring collapse has overrun the corner.
    const Point3 a = corner + radius * Point3{-d1.z, d1.y, d1.x};
    const Point3 b = corner + radius * Point3{-d2.z, d2.y, d2.x};
    const float ta = ProjectParameter(a, lists.offset[p], lists.offset[i]);
    const float tb = ProjectParameter(b, lists.offset[i], lists.offset[q]);
    if (!(ta > 1e-5f && ta < 0.99999f && tb > 1e-5f && tb < 0.99999f)) {
      ++i;
      continue;
    }
    float start = GetHeadingXZ(a - corner) + kHalfPiF;
    const float end = GetHeadingXZ(b - corner) + kHalfPiF;
    if (start > end) start -= kTwoPiF;
    arc.clear();
    SweepPointAroundY(corner, arc, start, end, radius, -1);
    const float height = lists.offset[i].y;
    for (Point3& point : arc) point.y = height;
    lists.offset[i] = arc[0];
    for (size_t k = 1; k < arc.size(); ++k) {
      lists.Insert(i + static_cast<int>(k), corner, arc[k]);
    }
    i += static_cast<int>(arc.size());
  }
}

}  // namespace

PolylineOffset::PolylineOffset(double maxMiterFactor) : maxMiter(maxMiterFactor) {}

void PolylineOffset::Drop(int i) {
  dropped[i] = 1;
  velocities[i] = {};
  const int n = next_[i];
  const int p = previous_[i];
  if (n >= 0) previous_[n] = p;
  if (p >= 0) next_[p] = n;
}

std::vector<int> PolylineOffset::Representatives() const {
  std::vector<int> next(count, -1);
  std::vector<int> previous(count, -1);
  // Two rounds let a closed polyline wrap.
  const int rounds = closed ? 2 : 1;
  int last = -1;
  for (int k = rounds * count - 1; k >= 0; --k) {
    const int i = k % count;
    if (!dropped[i]) last = i;
    next[i] = last;
  }
  last = -1;
  for (int k = 0; k < rounds * count; ++k) {
    const int i = k % count;
    if (!dropped[i]) last = i;
    previous[i] = last;
  }
  std::vector<int> out(count);
  for (int i = 0; i < count; ++i) out[i] = next[i] >= 0 ? next[i] : previous[i];
  return out;
}

void PolylineOffset::Compute(const std::vector<Point3>& points, float signedDistance,
                             bool isClosed) {
  input = points;
  reversed = signedDistance < 0.0f;
  distance = std::max(std::abs(static_cast<double>(signedDistance)), 0.0001);
  count = static_cast<int32_t>(points.size());
  closed = isClosed;
  positions.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) positions[i] = {points[i].x, 0.0, points[i].z};
  directOffsets.assign(points.size(), DPoint3{});
  normals.assign(points.size(), DPoint3{});
  velocities.assign(points.size(), DPoint3{});
  dropped.assign(points.size(), 0);
  next_.resize(points.size());
  previous_.resize(points.size());
  for (int i = 0; i < count; ++i) {
    next_[i] = i + 1 < count ? i + 1 : (closed ? 0 : -1);
    previous_[i] = i > 0 ? i - 1 : (closed ? count - 1 : -1);
  }
  if (count < 2) {
    offsetPoints = positions;
    return;
  }
  if (reversed) {
    std::reverse(positions.begin(), positions.end());
    std::reverse(input.begin(), input.end());
  }

  PruneVertices();
  ComputeNormals();
  for (int i = 0; i < count; ++i) ComputeVelocity(i);
  std::vector<int> stand = Representatives();
  for (int i = 0; i < count; ++i) {
    directOffsets[i] = positions[stand[i]] + distance * velocities[stand[i]];
  }
  Advance();

  stand = Representatives();
  offsetPoints.resize(points.size());
  for (int i = 0; i < count; ++i) {
    offsetPoints[i] = positions[stand[i]];
    offsetPoints[i].y = input[i].y;
  }
}

void PolylineOffset::PruneVertices() {
  int i = 0;
  while (true) {
    const int j = Next(i);
    if (j < 0) break;
    if (Length(positions[j] - positions[i]) < kPruneDistance) {
      Drop(j);
      continue;
    }
    // The last point of an open polyline has nothing beyond it to fold back onto: it stays.
    const int k = Next(j);
    if (k < 0) break;
    if (Length(positions[k] - positions[j]) < kPruneDistance) {
      // Of a pair that close, the later point goes (the end of an open polyline stays), so
      // that a polyline sampled more densely than the spacing is thinned, not emptied.
      Drop(!closed && Next(k) < 0 ? j : k);
      continue;
    }
    if (Dot(Unit(positions[i] - positions[j]), Unit(positions[k] - positions[j])) >= kTurnBackDot) {
      Drop(j);
      continue;
    }
    // A closed walk ends once it has examined the segment back to the start.
    if (j <= i) break;
    i = j;
  }
}

void PolylineOffset::ComputeNormals() {
  DPoint3 last{};
  for (int i = 0; i < count; ++i) {
    if (dropped[i]) continue;
    const int j = Next(i);
    if (j >= 0) {
      const DPoint3 d = positions[j] - positions[i];
      const double length = std::sqrt(d.x * d.x + d.z * d.z);
      if (length >= 1e-5) last = {-d.z / length, 0.0, d.x / length};
    }
    normals[i] = last;
  }
}

void PolylineOffset::ComputeVelocity(int i) {
  if (dropped[i]) {
    velocities[i] = {};
    return;
  }
  int p = Previous(i);
  if (p < 0) p = i;
  DPoint3 m = normals[i] + normals[p];
  if (Length(m) > 1e-5) m = m * (1.0 / Length(m));
  double f = 1.0 / std::max(Dot(m, normals[p]), 1e-5);
  if (f > maxMiter) {
    int q = Next(i);
    if (q < 0) q = i;
    if (TurnY(normals[p], normals[q]) <= 1e-5) f = maxMiter;
  }
  velocities[i] = m * f;
}

void PolylineOffset::FindEvents(double remaining, std::vector<OffsetEvent>& events) const {
  events.clear();
  double limit = remaining;
  const double minSpeed = 1e-5 / remaining;
  for (int i = 0; i < count; ++i) {
    if (dropped[i]) continue;
    const int j = Next(i);
    if (j < 0) continue;
    // Only a segment whose ends close in on each other can collapse.
    const DPoint3 along = Unit(positions[j] - positions[i]);
    if (Dot(velocities[j] - velocities[i], along) >= -1e-5) continue;
    const DPoint3 iEnd = positions[i] + remaining * velocities[i];
    const DPoint3 jEnd = positions[j] + remaining * velocities[j];
    DPoint3 onI, onJ;
    if (!ClosestPointsOfLinesDouble(positions[i], iEnd, positions[j], jEnd, onI, onJ, nullptr,
                                    nullptr, true)) {
      continue;
    }
    if (Length(onI - onJ) > 1e-5) continue;
    const double time =
        std::min(Length(onI - positions[i]) / std::max(Length(velocities[i]), minSpeed),
                 Length(onI - positions[j]) / std::max(Length(velocities[j]), minSpeed));
    if (time <= limit + kEventGrouping) {
      events.push_back({i, time});
      limit = time;
    }
  }
}

void PolylineOffset::Advance() {
  std::vector<OffsetEvent> events;
  std::vector<int> touched;
  double remaining = distance;
  while (remaining > 0.0) {
    FindEvents(remaining, events);
    std::stable_sort(events.begin(), events.end(),
                     [](const OffsetEvent& a, const OffsetEvent& b) { return a.time < b.time; });
    const double step = events.empty() ? remaining : std::min(events.front().time, remaining);
    for (int i = 0; i < count; ++i) {
      if (!dropped[i]) positions[i] = positions[i] + step * velocities[i];
    }
    touched.clear();
    for (const OffsetEvent& event : events) {
      if (event.time > step + kEventGrouping) break;
      // The last vertex standing carries the rest of the wavefront on.
      if (Next(event.vertex) < 0) break;
      Drop(event.vertex);
      touched.push_back(event.vertex);
    }
    // A dropped vertex's links lead, through any dropped after it, to its active neighbours.
    for (int v : touched) {
      int next = next_[v];
      while (next >= 0 && dropped[next]) next = next_[next];
      int previous = previous_[v];
      while (previous >= 0 && dropped[previous]) previous = previous_[previous];
      if (next >= 0) ComputeVelocity(next);
      if (previous >= 0) ComputeVelocity(previous);
    }
    remaining -= step;
  }
}

void PolylineOffset::GetOffsetPoints(std::vector<Point3>& points) const {
  points.clear();
  points.reserve(offsetPoints.size());
  for (const DPoint3& p : offsetPoints) points.push_back(ToPoint3(p));
  if (reversed) std::reverse(points.begin(), points.end());
}

void PolylineOffset::GetResult(std::vector<Point3>& sourcePoints,
                               std::vector<Point3>& offsetPointsOut, std::vector<uint8_t>& flags,
                               std::vector<int32_t>& removed, std::vector<int32_t>& inserted,
                               bool clean, float roundDot, float flaggedDot) const {
  removed.clear();
  inserted.clear();
  flags.resize(offsetPoints.size(), 0);
  if (reversed) std::reverse(flags.begin(), flags.end());
  sourcePoints = input;
  offsetPointsOut.clear();
  for (const DPoint3& p : offsetPoints) offsetPointsOut.push_back(ToPoint3(p));

  ResultLists lists{sourcePoints, offsetPointsOut, flags, {}, {}};
  if (clean) CleanCollapsed(lists, closed);
  if (roundDot > -1.0f) RoundCorners(lists, closed, distance, roundDot, flaggedDot);

  if (reversed) {
    std::reverse(sourcePoints.begin(), sourcePoints.end());
    std::reverse(offsetPointsOut.begin(), offsetPointsOut.end());
    std::reverse(flags.begin(), flags.end());
  }
  for (const auto& [index, length] : lists.removed) {
    removed.push_back(reversed ? length - 1 - index : index);
  }
  for (const auto& [index, length] : lists.inserted) {
    inserted.push_back(reversed ? length - 1 - index : index);
  }
}

}  // namespace caldrix
