// Shape: rounding or cutting back the selected corners, recognising existing roundings
// (fillets) so that rounding again replaces them, and listing the circles and arcs.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/curves/arcs.h"
#include "foundation/curves/figures.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/lines.h"
#include "outline/arcrecord.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

// Half corner angles beyond this (89.5 degrees) count as straight.
constexpr float kMaxHalfAngle = 1.5620697f;
constexpr float kMinRadius = 0.1f;
constexpr float kMaxRadius = 36000.0f;
// Direction changes below 2 degrees are straight.
constexpr float kCollinear = 0.0349066f;

float GroundLength(const Point3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

Point3 GroundUnit(const Point3& v) {
  const float length = GroundLength(v);
  return length > 0.0f ? Point3{v.x / length, 0.0f, v.z / length} : Point3{};
}

float AngleBetween(const Point3& u, const Point3& v) {
  return std::acos(std::clamp(u.x * v.x + u.z * v.z, -1.0f, 1.0f));
}

double Wrap(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0 ? a + kTwoPi : a;
}

bool NearXZ(const Point3& a, const Point3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// One corner to round.
struct Corner {
  int index = 0;
  float radius = 0.0f;
  float oldRadius = 0.0f;
  float t = 0.0f;  // tan of half the corner angle
};

// Selects points [first, last) of each range of curve c, as SelectPoint would one by one,
// merging them into the (ascending) selection in one pass.
void SelectNewPoints(Shape& shape, int c, const std::vector<std::pair<size_t, size_t>>& ranges) {
  std::vector<int32_t>& selection = shape.selection;
  std::vector<int32_t> added;
  for (const auto& [first, last] : ranges) {
    for (size_t i = first; i < last; ++i) {
      added.push_back(SubObjectId::Make(static_cast<int>(i), c, shape.shapeIndex));
    }
  }
  const bool plain =
      c >= 0 && static_cast<size_t>(c) < shape.curves.size() &&
      SubObjectId::CurveIndex(SubObjectId::Make(0, c, shape.shapeIndex)) == c &&
      SubObjectId::ShapeIndex(SubObjectId::Make(0, c, shape.shapeIndex)) == shape.shapeIndex;
  if (!plain || !std::is_sorted(selection.begin(), selection.end())) {
    for (int32_t id : added) shape.SelectPoint(id, true);
    return;
  }
  std::sort(added.begin(), added.end());
  added.erase(std::unique(added.begin(), added.end()), added.end());
  std::erase_if(added, [&](int32_t id) {
    return std::binary_search(selection.begin(), selection.end(), id);
  });
  std::vector<int32_t> merged(selection.size() + added.size());
  std::merge(selection.begin(), selection.end(), added.begin(), added.end(), merged.begin());
  selection.swap(merged);
}

}  // namespace

bool Shape::IsFilletCorner(const CurvePoint& a, const CurvePoint& b, const CurvePoint& c,
                           Point3& centre, Point3& corner, float& radius, float& start,
                           float& end) {
  if (b.type == CurvePoint::kCorner) return false;
  const Point3 in = b.handleIn - b.position;
  const Point3 out = b.handleOut - b.position;
  const float inLength = GroundLength(in);
  const float outLength = GroundLength(out);
  if (outLength < 0.1f || std::fabs(inLength - outLength) >= 0.1f) return false;
  const Point3 inUnit = GroundUnit(in);
  const Point3 outUnit = GroundUnit(out);
  if (std::fabs(inUnit.x * outUnit.x + inUnit.z * outUnit.z + 1.0f) > 0.1f) return false;
  const float halfAngle =
      AngleBetween(GroundUnit(a.position - b.position), GroundUnit(c.position - b.position)) * 0.5f;
  if (!(halfAngle <= kMaxHalfAngle)) return false;

  DPoint2 circleCentre;
  const double r =
      CircleThroughPoints2DDouble({a.position.x, a.position.z}, {b.position.x, b.position.z},
                                  {c.position.x, c.position.z}, &circleCentre);
  if (!(r >= kMinRadius && r <= kMaxRadius)) return false;
  const Point3 middle{static_cast<float>(circleCentre.x), 0.0f, static_cast<float>(circleCentre.y)};
  // Angles as the arc builder takes them: the heading from the centre turned a quarter.
  const double angleA = Wrap(GetHeadingXZ(a.position - middle) + kPi / 2);
  const double angleC = Wrap(GetHeadingXZ(c.position - middle) + kPi / 2);
  double from = angleA;
  double sweep = Wrap(angleC - angleA);
  if (sweep >= kPi) {
    from = angleC;
    sweep = Wrap(angleA - angleC);
  }
  if (!(sweep <= kMaxHalfAngle + kPi / 2)) return false;

  std::vector<CurvePoint> arc;
  BuildArcCurve(middle, r, from, from + sweep, arc, std::numeric_limits<int>::max());
  if (arc.size() != 3) return false;
  const float tolerance = static_cast<float>(r) * 0.01f;
  auto matches = [&](const CurvePoint& p0, const CurvePoint& p1, const CurvePoint& p2) {
    return NearXZ(a.position, p0.position, tolerance) &&
           NearXZ(b.position, p1.position, tolerance) &&
           NearXZ(c.position, p2.position, tolerance) &&
           NearXZ(a.handleOut, p0.handleOut, tolerance) &&
           NearXZ(b.handleIn, p1.handleIn, tolerance) &&
           NearXZ(b.handleOut, p1.handleOut, tolerance) &&
           NearXZ(c.handleIn, p2.handleIn, tolerance);
  };
  CurvePointList reversed(arc.begin(), arc.end());
  reversed.Reverse();
  if (!matches(arc[0], arc[1], arc[2]) && !matches(reversed[0], reversed[1], reversed[2])) {
    return false;
  }
  centre = middle;
  radius = static_cast<float>(r);
  start = static_cast<float>(from);
  end = static_cast<float>(from + sweep);
  corner = b.position;
  DPoint3 onA, onC;
  if (ClosestPointsOfLinesDouble(ToDPoint3(a.position), ToDPoint3(a.handleOut),
                                 ToDPoint3(c.handleIn), ToDPoint3(c.position), onA, onC, nullptr,
                                 nullptr, false)) {
    corner = {static_cast<float>((onA.x + onC.x) * 0.5), 0.0f,
              static_cast<float>((onA.z + onC.z) * 0.5)};
  }
  return true;
}

void Shape::RoundCorners(float value, bool relative, bool setback) {
  if (!std::isfinite(value)) return;
  const Matrix placed = matrix;
  Matrix back = matrix;
  back.Invert();
  for (Curve* curve : curves.curves) {
    curve->Transform(matrix);
    for (CurvePoint& p : curve->points) p.position.y = p.handleIn.y = p.handleOut.y = 0.0f;
  }
  matrix = Matrix::Identity;
  const float size = std::fabs(value);
  const bool heights = heightSlot >= 0 && heightSlot + 2 < CurvePoint::kDataCount;

  for (size_t ci = 0; ci < curves.size(); ++ci) {
    Curve& curve = *curves[ci];
    const int c = static_cast<int>(ci);
    // Which points are selected, kept beside the points as they are removed (the selection
    // follows them), so that no corner searches the selection.
    std::vector<int32_t> sorted;
    if (!std::is_sorted(selection.begin(), selection.end())) {
      sorted = selection;
      std::sort(sorted.begin(), sorted.end());
    }
    const std::vector<int32_t>& ascending = sorted.empty() ? selection : sorted;
    std::vector<char> chosen(curve.points.size());
    for (size_t k = 0; k < chosen.size(); ++k) {
      chosen[k] = std::binary_search(ascending.begin(), ascending.end(),
                                     SubObjectId::Make(static_cast<int>(k), c, shapeIndex));
    }
    auto selected = [&](int k) { return chosen[static_cast<size_t>(k)] != 0; };
    std::vector<Corner> corners;
    Point3 circleCentre, circleFirst;
    float circleRadius = 0.0f;
    const bool wasCircle = !setback && curve.IsCircle(circleCentre, circleFirst, circleRadius);

    // Existing fillets become sharp corners again, to be rounded anew. The fillet ends that go
    // with them are only marked while the points are walked (a list linked through the
    // points), and dropped together afterwards.
    if (!setback && !wasCircle && curve.points.size() >= 3) {
      const int total = static_cast<int>(curve.points.size());
      std::vector<int> after(static_cast<size_t>(total));
      std::vector<int> prior(static_cast<size_t>(total));
      for (int i = 0; i < total; ++i) {
        after[static_cast<size_t>(i)] = i + 1 < total ? i + 1 : -1;
        prior[static_cast<size_t>(i)] = i - 1;
      }
      std::vector<char> gone(static_cast<size_t>(total));
      int first = 0;
      int last = total - 1;
      int count = total;
      auto next = [&](int i) {
        return after[static_cast<size_t>(i)] >= 0 ? after[static_cast<size_t>(i)] : first;
      };
      auto previous = [&](int i) {
        return prior[static_cast<size_t>(i)] >= 0 ? prior[static_cast<size_t>(i)] : last;
      };
      auto isChosen = [&](int i) { return chosen[static_cast<size_t>(i)] != 0; };
      // Corners hold the point they were found at until the removals are done.
      for (int k = first; k >= 0; k = after[static_cast<size_t>(k)]) {
        if (count < 3 || !isChosen(k) || (!curve.closed && (k == first || k == last))) continue;
        const int ia = previous(k);
        const int ic = next(k);
        if (isChosen(ia) != isChosen(ic)) continue;
        CurvePoint& a = curve.points[static_cast<size_t>(ia)];
        CurvePoint& b = curve.points[static_cast<size_t>(k)];
        CurvePoint& cp = curve.points[static_cast<size_t>(ic)];
        Point3 centre, corner;
        float radius, start, end;
        if (!IsFilletCorner(a, b, cp, centre, corner, radius, start, end)) continue;
        DPoint3 onA, onC;
        if (!ClosestPointsOfLinesDouble(ToDPoint3(a.position), ToDPoint3(a.handleOut),
                                        ToDPoint3(cp.handleIn), ToDPoint3(cp.position), onA, onC,
                                        nullptr, nullptr, false)) {
          continue;
        }
        const DPoint3 gap = onA - onC;
        if (!(std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) < 0.1)) continue;
        const Point3 sharp{static_cast<float>((onA.x + onC.x) * 0.5), 0.0f,
                           static_cast<float>((onA.z + onC.z) * 0.5)};
        b.position = b.handleIn = b.handleOut = sharp;
        b.type = CurvePoint::kCorner;
        corners.push_back({k, relative ? std::max(radius + value, 0.0f) : size, radius, 0.0f});
        // A fillet end on a straight edge goes with the fillet.
        auto removeIfStraight = [&](int index, bool before) {
          if (count <= 3) return;
          const CurvePoint& p = curve.points[static_cast<size_t>(index)];
          const Point3 away = before ? p.position - p.handleIn : p.handleOut - p.position;
          Point3 along = GroundUnit(away);
          if (GroundLength(away) < 1e-4f) {
            const CurvePoint& other =
                curve.points[static_cast<size_t>(before ? previous(index) : next(index))];
            along = GroundUnit(before ? p.position - other.position : other.position - p.position);
          }
          const Point3 towards = GroundUnit(before ? sharp - p.position : p.position - sharp);
          if (AngleBetween(along, towards) >= kCollinear) return;
          const int up = prior[static_cast<size_t>(index)];
          const int down = after[static_cast<size_t>(index)];
          (up >= 0 ? after[static_cast<size_t>(up)] : first) = down;
          (down >= 0 ? prior[static_cast<size_t>(down)] : last) = up;
          gone[static_cast<size_t>(index)] = 1;
          --count;
        };
        removeIfStraight(ic, false);
        removeIfStraight(previous(k), true);
      }
      if (count < total) {
        // Each removal moved the selection, and the corners, after the point down by one; a
        // corner at the point removed stayed at its index, so it names the next point kept.
        // Either way a corner ends at the number of points kept before its own.
        std::vector<int> keptBefore(static_cast<size_t>(total));
        std::vector<int> removedIndices;  // as if removed first to last, each as it then stood
        size_t kept = 0;
        for (int i = 0; i < total; ++i) {
          keptBefore[static_cast<size_t>(i)] = static_cast<int>(kept);
          if (gone[static_cast<size_t>(i)]) {
            removedIndices.push_back(static_cast<int>(kept));
            continue;
          }
          curve.points[kept] = curve.points[static_cast<size_t>(i)];
          chosen[kept] = chosen[static_cast<size_t>(i)];
          ++kept;
        }
        for (Corner& r : corners) r.index = keptBefore[static_cast<size_t>(r.index)];
        curve.points.resize(kept);
        chosen.resize(kept);
        OnPointsRemoved(c, removedIndices);
      }
    }
    const int n = static_cast<int>(curve.points.size());
    if (n < 3) continue;
    std::vector<char> hasCorner(static_cast<size_t>(n));
    for (const Corner& r : corners) {
      if (r.index >= 0 && r.index < n) hasCorner[static_cast<size_t>(r.index)] = 1;
    }
    for (int k = 0; k < n; ++k) {
      if (!selected(k) || hasCorner[static_cast<size_t>(k)]) continue;
      if (!curve.closed && (k == 0 || k == n - 1)) {
        SelectPoint(SubObjectId::Make(k, c, shapeIndex), false);
        chosen[static_cast<size_t>(k)] = 0;
        continue;
      }
      corners.push_back({k, size, 0.0f, 0.0f});
    }
    if (wasCircle) corners.clear();

    // Fit each rounding to its edges, then share the edges between neighbours.
    auto at = [&](int k) { return curve.points[static_cast<size_t>((k + n) % n)].position; };
    std::vector<Corner> fitted;
    for (Corner r : corners) {
      const Point3 p = at(r.index);
      const Point3 toPrevious = at(r.index - 1) - p;
      const Point3 toNext = at(r.index + 1) - p;
      const float theta = AngleBetween(GroundUnit(toPrevious), GroundUnit(toNext));
      if (theta * 0.5f > kMaxHalfAngle) continue;
      r.t = std::max(std::tan(theta * 0.5f), 1e-5f);
      const float shorter = std::min(GroundLength(toPrevious), GroundLength(toNext));
      r.radius = setback ? r.t * std::min(value, shorter) : std::min(r.radius, r.t * shorter);
      fitted.push_back(r);
    }
    // The first fitted corner at each point, for finding a corner's next neighbour.
    std::vector<int> fittedAt(static_cast<size_t>(n), -1);
    for (size_t i = fitted.size(); i-- > 0;) {
      const int index = fitted[i].index;
      if (index >= 0 && index < n) fittedAt[static_cast<size_t>(index)] = static_cast<int>(i);
    }
    for (int pass = 0; pass < 3; ++pass) {
      bool changed = false;
      for (Corner& r : fitted) {
        const int next = (r.index + 1) % n;
        const int found = next >= 0 ? fittedAt[static_cast<size_t>(next)] : -1;
        if (found < 0 || (!curve.closed && r.index == n - 1)) continue;
        Corner* other = &fitted[static_cast<size_t>(found)];
        const float d = std::max(GroundLength(at(next) - at(r.index)), 1e-5f);
        float mine, theirs;
        if (setback) {
          mine = std::min(r.radius, r.t * d / 2);
          theirs = std::min(other->radius, other->t * d / 2);
        } else {
          const float s =
              ((1.0f - (other->oldRadius / other->t) / d) + (r.oldRadius / r.t) / d) / 2.0f;
          mine = std::min(r.radius, s * d * r.t);
          theirs = std::min(other->radius, (1.0f - s) * d * other->t);
        }
        changed = changed || mine != r.radius || theirs != other->radius;
        r.radius = mine;
        other->radius = theirs;
      }
      if (!changed) break;
    }

    // Build the new point list.
    const CurvePointList& before = curve.points;  // unchanged until the result replaces it
    const std::vector<int32_t> selectionBefore = selection;
    std::vector<std::vector<CurvePoint>> replacement(static_cast<size_t>(n));
    std::vector<bool> replaced(static_cast<size_t>(n), false);
    for (const Corner& r : fitted) {
      const Point3 previous = at(r.index - 1);
      const Point3 next = at(r.index + 1);
      std::vector<CurvePoint> points;
      if (!FilletCorner(previous, at(r.index), next, r.radius, points, setback)) continue;
      if (!setback) {
        Point3 centre, corner;
        float radius, start, end;
        if (points.size() < 3 ||
            !IsFilletCorner(points[0], points[1], points[2], centre, corner, radius, start, end)) {
          continue;
        }
        auto sideHandle = [](const Point3& from, const Point3& to) {
          const float distance = GroundLength(to - from);
          const float length = distance > 1.0f ? std::min(distance - 1.0f, 12.0f) : 0.0f;
          return from + GroundUnit(to - from) * length;
        };
        points.front().handleIn = sideHandle(points.front().position, previous);
        points.back().handleOut = sideHandle(points.back().position, next);
      }
      const CurvePoint& source = before[static_cast<size_t>((r.index + n - 1) % n)];
      for (size_t i = 0; i < points.size(); ++i) {
        CurvePoint& p = points[i];
        p.id = i == 0 ? before[static_cast<size_t>(r.index)].id : curve.nextId++;
        std::copy(std::begin(source.data), std::end(source.data), std::begin(p.data));
        if (heights) p.data[heightSlot + 1] = p.data[heightSlot + 2] = 0.0f;
        p.type = setback ? CurvePoint::kCorner : CurvePoint::kFreeCubic;
      }
      replacement[static_cast<size_t>(r.index)] = std::move(points);
      replaced[static_cast<size_t>(r.index)] = true;
    }
    CurvePointList result;
    std::vector<std::pair<size_t, size_t>> newRanges;
    for (int k = 0; k < n; ++k) {
      if (replaced[static_cast<size_t>(k)]) {
        const size_t first = result.size();
        for (const CurvePoint& p : replacement[static_cast<size_t>(k)]) result.push_back(p);
        newRanges.push_back({first, result.size()});
        continue;
      }
      CurvePoint p = before[static_cast<size_t>(k)];
      const bool nextReplaced =
          (curve.closed || k + 1 < n) && replaced[static_cast<size_t>((k + 1) % n)];
      const bool previousReplaced =
          (curve.closed || k > 0) && replaced[static_cast<size_t>((k + n - 1) % n)];
      if (nextReplaced) p.handleOut = p.position;
      if (previousReplaced) p.handleIn = p.position;
      if (nextReplaced || previousReplaced) {
        if (heights) p.data[heightSlot + 1] = p.data[heightSlot + 2] = 0.0f;
        if (!(setback && p.type == CurvePoint::kCorner)) p.type = CurvePoint::kFreeCubic;
      }
      result.push_back(p);
    }

    // Only four or twelve points can make a circle: longer results are not copied to ask.
    auto roundsToCircle = [&] {
      if (result.size() != 4 && result.size() != 12) return false;
      Curve probe;
      probe.points = result;
      probe.closed = curve.closed;
      Point3 unusedCentre, unusedFirst;
      float unusedRadius;
      return probe.IsCircle(unusedCentre, unusedFirst, unusedRadius);
    };
    if (!setback && (wasCircle || roundsToCircle())) {
      Box3 box;
      for (const CurvePoint& p : result) box.AddPoint(p.position);
      float r = (box.maxX - box.minX) * 0.5f;
      if (fitted.empty()) r = relative ? r + value : size;
      r = std::max(r, 1.0f);
      const float cx = (box.minX + box.maxX) * 0.5f;
      const float cz = (box.minZ + box.maxZ) * 0.5f;
      Box3 square;
      square.AddPoint({cx - r, 0.0f, cz - r});
      square.AddPoint({cx + r, 0.0f, cz + r});
      std::vector<CurvePoint> circle;
      BuildEllipseCurve(square, circle);
      result.assign(circle.begin(), circle.end());
      if (ci > 0) result.Reverse();
      for (CurvePoint& p : result) p.id = curve.nextId++;
      newRanges = {{0, result.size()}};
    }

    // The new points are the selection of this curve.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&](int32_t id) {
                                     return SubObjectId::ShapeIndex(id) == shapeIndex &&
                                            SubObjectId::CurveIndex(id) == c;
                                   }),
                    selection.end());
    CurvePointList original;  // for going back when too few points are left
    original.swap(curve.points);
    curve.points = std::move(result);
    SelectNewPoints(*this, c, newRanges);
    for (int slot = 0; slot < CurvePoint::kDataCount; ++slot) {
      if (dataModes[slot] != 3) continue;
      for (CurvePoint& p : curve.points) p.data[slot] = 0.0f;
    }
    std::vector<int> removed;
    curve.MergeClosePoints(0.01f, &removed);
    OnPointsRemoved(c, removed);
    curve.UpdateTypesFromHandles();
    if (curve.points.size() < 2) {
      curve.points = std::move(original);
      selection = selectionBefore;
    }
  }

  for (Curve* curve : curves.curves) curve->Transform(back);
  matrix = placed;
}

void Shape::CollectArcs(Object* owner, std::vector<ArcRecord>& out, bool threePointArcs) const {
  for (size_t ci = 0; ci < curves.size(); ++ci) {
    Curve copy = *curves[ci];
    copy.Transform(matrix);
    const int c = static_cast<int>(ci);
    const int n = static_cast<int>(copy.points.size());
    ArcRecord record;
    record.object = owner;
    if (copy.IsCircle(record.centre, record.point, record.radius)) {
      for (int k = 0; k < n; ++k) record.ids.push_back(SubObjectId::Make(k, c, shapeIndex));
      record.start = 0.0f;
      record.end = static_cast<float>(kTwoPi);
      out.push_back(std::move(record));
      continue;
    }
    for (int k = 0; k < n; ++k) {
      const bool inner = copy.closed || (k > 0 && k < n - 1);
      if (n < 3 || !inner) continue;
      const CurvePoint& a = copy.points[static_cast<size_t>((k + n - 1) % n)];
      const CurvePoint& b = copy.points[static_cast<size_t>(k)];
      const CurvePoint& cp = copy.points[static_cast<size_t>((k + 1) % n)];
      ArcRecord arc;
      arc.object = owner;
      arc.ids = {SubObjectId::Make(k, c, shapeIndex)};
      arc.point = b.position;
      if (threePointArcs && b.type == CurvePoint::kArc) {
        DPoint2 centre;
        const double r =
            CircleThroughPoints2DDouble({a.position.x, a.position.z}, {b.position.x, b.position.z},
                                        {cp.position.x, cp.position.z}, &centre);
        if (r > kMinRadius) {
          arc.centre = {static_cast<float>(centre.x), b.position.y, static_cast<float>(centre.y)};
          arc.radius = static_cast<float>(r);
          arc.start = 0.0f;
          arc.end = static_cast<float>(kTwoPi);
          out.push_back(std::move(arc));
        }
        continue;
      }
      Point3 corner;
      if (IsFilletCorner(a, b, cp, arc.centre, corner, arc.radius, arc.start, arc.end)) {
        out.push_back(std::move(arc));
      }
    }
  }
}

}  // namespace caldrix
