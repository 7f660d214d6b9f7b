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
// Circles outside these two radii are not accepted as fillets; CollectArcs applies the lower limit
// to three-point arcs as well.
constexpr float kMinRadius = 0.1f;
constexpr float kMaxRadius = 36000.0f;
// Direction changes below 2 degrees are straight.
constexpr float kCollinear = 0.0349066f;

// Corner work happens in the XZ plane, so the height is left out of lengths and directions.
float GroundLength(const Point3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// A vector without ground length gives the zero vector instead of a division by zero; AngleBetween
// then sees a dot product of 0 and answers 90 degrees.
Point3 GroundUnit(const Point3& v) {
  const float length = GroundLength(v);
  return length > 0.0f ? Point3{v.x / length, 0.0f, v.z / length} : Point3{};
}

// Expects unit vectors. Rounding can push their dot product slightly past 1, where acos would give
// NaN, hence the clamp.
float AngleBetween(const Point3& u, const Point3& v) {
  return std::acos(std::clamp(u.x * v.x + u.z * v.z, -1.0f, 1.0f));
}

double Wrap(double a) {
  // fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -90
  // degrees becomes 270.
  a = std::fmod(a, kTwoPi);
  return a < 0.0 ? a + kTwoPi : a;
}

bool NearXZ(const Point3& a, const Point3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// One corner to round.
struct Corner {
  // Names a point of the curve as it stood when the corner was found; DropRemoved brings it up to
  // date after removals.
  int index = 0;
  float radius = 0.0f;
  // Radius of the fillet that stood here before, 0 for a corner that was sharp. ShareEdges uses it
  // to divide an edge.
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
  // Packs and unpacks the indices to see whether they survive. If they do not fit into an id, or
  // the curve does not exist, the points go through SelectPoint one by one.
  const bool plain =
      c >= 0 && static_cast<size_t>(c) < shape.curves.size() &&
      SubObjectId::CurveIndex(SubObjectId::Make(0, c, shape.shapeIndex)) == c &&
      SubObjectId::ShapeIndex(SubObjectId::Make(0, c, shape.shapeIndex)) == shape.shapeIndex;
  if (!plain || !std::is_sorted(selection.begin(), selection.end())) {
    for (int32_t id : added) shape.SelectPoint(id, true);
    return;
  }
  // Sorting, removing doubles and dropping ids that are already selected keeps the merged
  // selection ascending and adds no id a second time.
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

// Decides whether b is the middle of a three-point fillet from a to c. Cheap tests on handles and
// angles come first; then the circle through the three points is found, its arc is built afresh
// and compared with what is there. The output parameters are written just on success.
bool Shape::IsFilletCorner(const CurvePoint& a, const CurvePoint& b, const CurvePoint& c,
                           Point3& centre, Point3& corner, float& radius, float& start,
                           float& end) {
  if (b.type == CurvePoint::kCorner) return false;
  const Point3 in = b.handleIn - b.position;
  const Point3 out = b.handleOut - b.position;
  const float inLength = GroundLength(in);
  const float outLength = GroundLength(out);
  // The handles of a fillet's middle point have equal length, here to within 0.1, and must be long
  // enough to give a direction.
  if (outLength < 0.1f || std::fabs(inLength - outLength) >= 0.1f) return false;
  const Point3 inUnit = GroundUnit(in);
  const Point3 outUnit = GroundUnit(out);
  // Opposed unit vectors have a dot product of -1. The limit admits products up to -0.9, about 26
  // degrees away from a straight line.
  if (std::fabs(inUnit.x * outUnit.x + inUnit.z * outUnit.z + 1.0f) > 0.1f) return false;
  const float halfAngle =
      AngleBetween(GroundUnit(a.position - b.position), GroundUnit(c.position - b.position)) * 0.5f;
  // Written as a negated comparison so that NaN is rejected too; the radius and sweep tests below
  // do the same.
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
  // Takes the shorter way round whichever way the curve runs. From 350 to 80 degrees the sweep is
  // 90; from 80 to 350 it would be 270, so the ends are swapped and it is 90 again.
  double sweep = Wrap(angleC - angleA);
  if (sweep >= kPi) {
    from = angleC;
    sweep = Wrap(angleA - angleC);
  }
  // Allows up to 179.5 degrees, just short of a half circle, where the end tangents would be
  // parallel and meet in no corner.
  if (!(sweep <= kMaxHalfAngle + kPi / 2)) return false;

  std::vector<CurvePoint> arc;
  BuildArcCurve(middle, r, from, from + sweep, arc, std::numeric_limits<int>::max());
  if (arc.size() != 3) return false;
  // One percent of the radius, so a fillet of radius 50 may be off by 0.5 along each axis.
  const float tolerance = static_cast<float>(r) * 0.01f;
  // The incoming handle of a and the outgoing handle of c are left out, because they shape the
  // neighbouring edges and not the arc.
  auto matches = [&](const CurvePoint& p0, const CurvePoint& p1, const CurvePoint& p2) {
    return NearXZ(a.position, p0.position, tolerance) &&
           NearXZ(b.position, p1.position, tolerance) &&
           NearXZ(c.position, p2.position, tolerance) &&
           NearXZ(a.handleOut, p0.handleOut, tolerance) &&
           NearXZ(b.handleIn, p1.handleIn, tolerance) &&
           NearXZ(b.handleOut, p1.handleOut, tolerance) &&
           NearXZ(c.handleIn, p2.handleIn, tolerance);
  };
  // The rebuilt arc runs one way while the curve may pass through it the other way, so both orders
  // are tried.
  CurvePointList reversed(arc.begin(), arc.end());
  reversed.Reverse();
  if (!matches(arc[0], arc[1], arc[2]) && !matches(reversed[0], reversed[1], reversed[2])) {
    return false;
  }
  centre = middle;
  radius = static_cast<float>(r);
  start = static_cast<float>(from);
  end = static_cast<float>(from + sweep);
  // Stands when the two end tangents give no closest points; otherwise the midpoint between those
  // points replaces it.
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

namespace {

// Rounds (or cuts back) the chosen corners of one curve of a flattened shape.
class CornerRounder {
 public:
  // value is the wanted radius, or the length to cut back with setback. With relative its sign
  // counts, as it is added to an existing radius; otherwise a rounding takes its magnitude.
  CornerRounder(Shape& shape, size_t curveIndex, float value, bool relative, bool setback)
      : shape_(shape),
        curve_(*shape.curves[curveIndex]),
        ci_(curveIndex),
        c_(static_cast<int>(curveIndex)),
        value_(value),
        size_(std::fabs(value)),
        relative_(relative),
        setback_(setback),
        heights_(shape.heightSlot >= 0 && shape.heightSlot + 2 < CurvePoint::kDataCount) {}

  // The steps depend on this order: selection marks are taken before points go, fillets are undone
  // before the remaining corners are gathered, and radii are fitted to the edges before neighbours
  // share them. The curve's new points are built apart and exchanged in Commit.
  void Run() {
    MarkChosen();
    Point3 circleCentre, circleFirst;
    float circleRadius = 0.0f;
    // A full circle is not taken apart into fillets; MakeCircle gives it a new radius as a whole.
    wasCircle_ = !setback_ && curve_.IsCircle(circleCentre, circleFirst, circleRadius);
    if (!setback_ && !wasCircle_ && curve_.points.size() >= 3) UndoFillets();
    // Counted after the fillets are undone, since that can remove points; the later steps index by
    // this number.
    n_ = static_cast<int>(curve_.points.size());
    if (n_ < 3) return;
    AddSharpCorners();
    // Without corners fitted_ stays empty, which tells MakeCircle to take the radius from the
    // given value.
    if (wasCircle_) corners_.clear();
    FitCorners();
    ShareEdges();
    // Taken now because it matches the points as they stand at this moment, the ones Commit would
    // go back to.
    const std::vector<int32_t> selectionBefore = shape_.selection;
    std::vector<std::pair<size_t, size_t>> newRanges;
    CurvePointList result = BuildPoints(newRanges);
    if (!setback_ && (wasCircle_ || RoundsToCircle(result))) MakeCircle(result, newRanges);
    Commit(std::move(result), newRanges, selectionBefore);
  }

 private:
  // Which points are selected, kept beside the points as they are removed (the selection
  // follows them), so that no corner searches the selection.
  void MarkChosen() {
    const std::vector<int32_t>& selection = shape_.selection;
    std::vector<int32_t> sorted;
    // The binary search needs ascending ids; the selection is copied and sorted just when it is
    // not in that order already.
    if (!std::is_sorted(selection.begin(), selection.end())) {
      sorted = selection;
      std::sort(sorted.begin(), sorted.end());
    }
    const std::vector<int32_t>& ascending = sorted.empty() ? selection : sorted;
    chosen_.assign(curve_.points.size(), 0);
    for (size_t k = 0; k < chosen_.size(); ++k) {
      chosen_[k] =
          std::binary_search(ascending.begin(), ascending.end(),
                             SubObjectId::Make(static_cast<int>(k), c_, shape_.shapeIndex));
    }
  }

  // Existing fillets become sharp corners again, to be rounded anew. The fillet ends that go
  // with them are only marked while the points are walked (a list linked through the points),
  // and dropped together afterwards.
  void UndoFillets() {
    const int total = static_cast<int>(curve_.points.size());
    after_.resize(static_cast<size_t>(total));
    prior_.resize(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
      // Minus one marks both ends of the list; Next and Previous turn it into a wrap to the other
      // end.
      after_[static_cast<size_t>(i)] = i + 1 < total ? i + 1 : -1;
      prior_[static_cast<size_t>(i)] = i - 1;
    }
    gone_.assign(static_cast<size_t>(total), 0);
    first_ = 0;
    last_ = total - 1;
    count_ = total;
    auto isChosen = [&](int i) { return chosen_[static_cast<size_t>(i)] != 0; };
    // Corners hold the point they were found at until the removals are done.
    for (int k = first_; k >= 0; k = after_[static_cast<size_t>(k)]) {
      // The ends of an open curve have a single neighbour and cannot be the middle of a fillet.
      if (count_ < 3 || !isChosen(k) || (!curve_.closed && (k == first_ || k == last_))) continue;
      const int ia = Previous(k);
      const int ic = Next(k);
      // A fillet is undone when both of its ends are selected or neither is. With just one
      // selected, the point stays and is later taken as an ordinary selected corner.
      if (isChosen(ia) != isChosen(ic)) continue;
      Point3 sharp;
      float radius = 0.0f;
      if (!SharpenFillet(ia, k, ic, sharp, radius)) continue;
      // A relative change cannot go below zero: radius 5 with value -8 gives 0.
      corners_.push_back({k, relative_ ? std::max(radius + value_, 0.0f) : size_, radius, 0.0f});
      // Removing the far end also relinks k, so the loop's step to the next point passes over it.
      RemoveIfStraight(ic, false, sharp);
      RemoveIfStraight(Previous(k), true, sharp);
    }
    if (count_ < total) DropRemoved(total);
  }

  // Wraps from the last point still linked to the first, which suits a closed curve; UndoFillets
  // skips the ends of an open curve before it asks.
  int Next(int i) const {
    return after_[static_cast<size_t>(i)] >= 0 ? after_[static_cast<size_t>(i)] : first_;
  }
  int Previous(int i) const {
    return prior_[static_cast<size_t>(i)] >= 0 ? prior_[static_cast<size_t>(i)] : last_;
  }

  // Turns the fillet at k back into the sharp corner its end tangents meet at.
  bool SharpenFillet(int ia, int k, int ic, Point3& sharp, float& radius) {
    CurvePoint& a = curve_.points[static_cast<size_t>(ia)];
    CurvePoint& b = curve_.points[static_cast<size_t>(k)];
    CurvePoint& cp = curve_.points[static_cast<size_t>(ic)];
    Point3 centre, corner;
    float start, end;
    if (!Shape::IsFilletCorner(a, b, cp, centre, corner, radius, start, end)) return false;
    DPoint3 onA, onC;
    if (!ClosestPointsOfLinesDouble(ToDPoint3(a.position), ToDPoint3(a.handleOut),
                                    ToDPoint3(cp.handleIn), ToDPoint3(cp.position), onA, onC,
                                    nullptr, nullptr, false)) {
      return false;
    }
    const DPoint3 gap = onA - onC;
    // The closest points of two lines need not coincide. The fillet is undone only if the tangents
    // really meet, to within 0.1.
    if (!(std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) < 0.1)) return false;
    sharp = {static_cast<float>((onA.x + onC.x) * 0.5), 0.0f,
             static_cast<float>((onA.z + onC.z) * 0.5)};
    // With both handles on the point the corner is sharp, and BuildPoints can round it anew.
    b.position = b.handleIn = b.handleOut = sharp;
    b.type = CurvePoint::kCorner;
    return true;
  }

  // A fillet end on a straight edge goes with the fillet.
  void RemoveIfStraight(int index, bool before, const Point3& sharp) {
    // At least three points have to stay, as a corner needs two neighbours.
    if (count_ <= 3) return;
    const CurvePoint& p = curve_.points[static_cast<size_t>(index)];
    // Both forms give the direction in which the curve runs on the side away from the corner, so
    // it can be compared with the direction along the edge at the corner.
    const Point3 away = before ? p.position - p.handleIn : p.handleOut - p.position;
    Point3 along = GroundUnit(away);
    // A handle lying on its point has no direction, so the straight line to the neighbour stands
    // in for it.
    if (GroundLength(away) < 1e-4f) {
      const CurvePoint& other =
          curve_.points[static_cast<size_t>(before ? Previous(index) : Next(index))];
      along = GroundUnit(before ? p.position - other.position : other.position - p.position);
    }
    const Point3 towards = GroundUnit(before ? sharp - p.position : p.position - sharp);
    // A real bend at the fillet's end is part of the outline's form, so that point is kept.
    if (AngleBetween(along, towards) >= kCollinear) return;
    // Unlinks the point from both sides. If 4 goes from between 3 and 5, then 3 leads on to 5 and
    // 5 back to 3; at an end of the list first_ or last_ moves instead.
    const int up = prior_[static_cast<size_t>(index)];
    const int down = after_[static_cast<size_t>(index)];
    (up >= 0 ? after_[static_cast<size_t>(up)] : first_) = down;
    (down >= 0 ? prior_[static_cast<size_t>(down)] : last_) = up;
    gone_[static_cast<size_t>(index)] = 1;
    --count_;
  }

  // Each removal moved the selection, and the corners, after the point down by one; a corner
  // at the point removed stayed at its index, so it names the next point kept. Either way a
  // corner ends at the number of points kept before its own.
  void DropRemoved(int total) {
    // With points 1 and 3 of six gone, the counts are 0, 1, 1, 2, 2, 3, so a corner at 4 moves to
    // 2. The removed indices are reported as 1 and 2, because the second had already moved down by
    // one.
    std::vector<int> keptBefore(static_cast<size_t>(total));
    std::vector<int> removedIndices;  // as if removed first to last, each as it then stood
    size_t kept = 0;
    for (int i = 0; i < total; ++i) {
      keptBefore[static_cast<size_t>(i)] = static_cast<int>(kept);
      if (gone_[static_cast<size_t>(i)]) {
        removedIndices.push_back(static_cast<int>(kept));
        continue;
      }
      // Compacting in place works because kept never runs ahead of i, so no point is overwritten
      // before it has been read.
      curve_.points[kept] = curve_.points[static_cast<size_t>(i)];
      chosen_[kept] = chosen_[static_cast<size_t>(i)];
      ++kept;
    }
    for (Corner& r : corners_) r.index = keptBefore[static_cast<size_t>(r.index)];
    curve_.points.resize(kept);
    chosen_.resize(kept);
    // Lets the shape move its selection to match; chosen_ has been compacted above in the same
    // way.
    shape_.OnPointsRemoved(c_, removedIndices);
  }

  // The selected points that are not undone fillets; an open curve's ends are unselected.
  void AddSharpCorners() {
    std::vector<char> hasCorner(static_cast<size_t>(n_));
    for (const Corner& r : corners_) {
      // Undone fillets already have an entry with their old radius and must not get a second one.
      if (r.index >= 0 && r.index < n_) hasCorner[static_cast<size_t>(r.index)] = 1;
    }
    for (int k = 0; k < n_; ++k) {
      if (!chosen_[static_cast<size_t>(k)] || hasCorner[static_cast<size_t>(k)]) continue;
      if (!curve_.closed && (k == 0 || k == n_ - 1)) {
        // An open curve's end has no corner to round, so it is dropped from the shape's selection
        // and from chosen_ together.
        shape_.SelectPoint(SubObjectId::Make(k, c_, shape_.shapeIndex), false);
        chosen_[static_cast<size_t>(k)] = 0;
        continue;
      }
      corners_.push_back({k, size_, 0.0f, 0.0f});
    }
  }

  // Adding n_ before the remainder makes index -1 valid: with five points it gives point 4.
  Point3 At(int k) const { return curve_.points[static_cast<size_t>((k + n_) % n_)].position; }

  // Fits each rounding to its edges.
  void FitCorners() {
    for (Corner r : corners_) {
      const Point3 p = At(r.index);
      const Point3 toPrevious = At(r.index - 1) - p;
      const Point3 toNext = At(r.index + 1) - p;
      const float theta = AngleBetween(GroundUnit(toPrevious), GroundUnit(toNext));
      // Nearly straight corners get no entry in fitted_, so BuildPoints keeps their point.
      if (theta * 0.5f > kMaxHalfAngle) continue;
      // The tangent links radius and the length used up on each edge: radius = t * length. A 90
      // degree corner has t = 1; at 60 degrees t is about 0.577, so an edge of 10 allows a radius
      // of 5.77.
      r.t = std::max(std::tan(theta * 0.5f), 1e-5f);
      const float shorter = std::min(GroundLength(toPrevious), GroundLength(toNext));
      // A setback is given as a length and turned into a radius here; a rounding already has a
      // radius, which is cut down until it fits the shorter edge.
      r.radius = setback_ ? r.t * std::min(value_, shorter) : std::min(r.radius, r.t * shorter);
      fitted_.push_back(r);
    }
  }

  // Shares each edge between the roundings at its ends.
  void ShareEdges() {
    // The first fitted corner at each point, for finding a corner's next neighbour.
    std::vector<int> fittedAt(static_cast<size_t>(n_), -1);
    // Runs backwards so that, with several entries for one point, the first is the one left in the
    // table.
    for (size_t i = fitted_.size(); i-- > 0;) {
      const int index = fitted_[i].index;
      if (index >= 0 && index < n_) fittedAt[static_cast<size_t>(index)] = static_cast<int>(i);
    }
    // Shrinking one corner changes what its neighbours are measured with, so the edges are gone
    // over up to three times, ending early when nothing moves.
    for (int pass = 0; pass < 3; ++pass) {
      bool changed = false;
      for (Corner& r : fitted_) {
        const int next = (r.index + 1) % n_;
        const int found = next >= 0 ? fittedAt[static_cast<size_t>(next)] : -1;
        // The edge belongs to the corner at its start. An open curve has no edge from its last
        // point back to the first.
        if (found < 0 || (!curve_.closed && r.index == n_ - 1)) continue;
        Corner* other = &fitted_[static_cast<size_t>(found)];
        // The lower limit keeps the divisions below from dividing by zero when two points
        // coincide.
        const float d = std::max(GroundLength(At(next) - At(r.index)), 1e-5f);
        float mine, theirs;
        if (setback_) {
          // With setback each side may use at most half of the edge.
          mine = std::min(r.radius, r.t * d / 2);
          theirs = std::min(other->radius, other->t * d / 2);
        } else {
          // Splits the length the old fillets left free evenly between both corners. On an edge of
          // 10 where they used 4 and 2, s is (0.8 + 0.4) / 2 = 0.6, which allows 6 and 4. Two
          // sharp corners get half each.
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
  }

  // The points that replace the corner at r.index; false when it cannot be rounded.
  bool CornerPoints(const Corner& r, std::vector<CurvePoint>& points) {
    const Point3 previous = At(r.index - 1);
    const Point3 next = At(r.index + 1);
    if (!FilletCorner(previous, At(r.index), next, r.radius, points, setback_)) return false;
    if (!setback_) {
      Point3 centre, corner;
      float radius, start, end;
      // A rounding is accepted only if IsFilletCorner recognises it, so a later call can find it
      // and undo it.
      if (points.size() < 3 || !Shape::IsFilletCorner(points[0], points[1], points[2], centre,
                                                      corner, radius, start, end)) {
        return false;
      }
      auto sideHandle = [](const Point3& from, const Point3& to) {
        // The handle stops one unit short of the neighbour and is at most 12 long: an edge of 5
        // gives 4, one of 40 gives 12, and one of 1 or less gives 0.
        const float distance = GroundLength(to - from);
        const float length = distance > 1.0f ? std::min(distance - 1.0f, 12.0f) : 0.0f;
        return from + GroundUnit(to - from) * length;
      };
      points.front().handleIn = sideHandle(points.front().position, previous);
      points.back().handleOut = sideHandle(points.back().position, next);
    }
    const CurvePointList& before = curve_.points;
    const CurvePoint& source = before[static_cast<size_t>((r.index + n_ - 1) % n_)];
    for (size_t i = 0; i < points.size(); ++i) {
      CurvePoint& p = points[i];
      // The first new point inherits the corner's id, so references to that id still find a point;
      // the others take fresh ones.
      p.id = i == 0 ? before[static_cast<size_t>(r.index)].id : curve_.nextId++;
      std::copy(std::begin(source.data), std::end(source.data), std::begin(p.data));
      if (heights_) p.data[shape_.heightSlot + 1] = p.data[shape_.heightSlot + 2] = 0.0f;
      p.type = setback_ ? CurvePoint::kCorner : CurvePoint::kFreeCubic;
    }
    return true;
  }

  // The new point list; `newRanges` are the runs of new points.
  CurvePointList BuildPoints(std::vector<std::pair<size_t, size_t>>& newRanges) {
    const CurvePointList& before = curve_.points;  // unchanged until the result replaces it
    std::vector<std::vector<CurvePoint>> replacement(static_cast<size_t>(n_));
    std::vector<bool> replaced(static_cast<size_t>(n_), false);
    for (const Corner& r : fitted_) {
      std::vector<CurvePoint> points;
      // A corner that cannot be built stays unmarked, and the loop below copies its old point.
      if (!CornerPoints(r, points)) continue;
      replacement[static_cast<size_t>(r.index)] = std::move(points);
      replaced[static_cast<size_t>(r.index)] = true;
    }
    CurvePointList result;
    for (int k = 0; k < n_; ++k) {
      if (replaced[static_cast<size_t>(k)]) {
        // The run is recorded by its position in the result, since earlier replacements have
        // already shifted the indices.
        const size_t first = result.size();
        for (const CurvePoint& p : replacement[static_cast<size_t>(k)]) result.push_back(p);
        newRanges.push_back({first, result.size()});
        continue;
      }
      CurvePoint p = before[static_cast<size_t>(k)];
      // The wrap to the other end counts for closed curves only; an open curve's ends have no
      // neighbour there.
      const bool nextReplaced =
          (curve_.closed || k + 1 < n_) && replaced[static_cast<size_t>((k + 1) % n_)];
      const bool previousReplaced =
          (curve_.closed || k > 0) && replaced[static_cast<size_t>((k + n_ - 1) % n_)];
      // The handle facing a replaced corner was made for the old edge, so it is drawn back onto
      // the point.
      if (nextReplaced) p.handleOut = p.position;
      if (previousReplaced) p.handleIn = p.position;
      if (nextReplaced || previousReplaced) {
        if (heights_) p.data[shape_.heightSlot + 1] = p.data[shape_.heightSlot + 2] = 0.0f;
        if (!(setback_ && p.type == CurvePoint::kCorner)) p.type = CurvePoint::kFreeCubic;
      }
      result.push_back(p);
    }
    return result;
  }

  // Only four or twelve points can make a circle: longer results are not copied to ask.
  bool RoundsToCircle(const CurvePointList& result) const {
    if (result.size() != 4 && result.size() != 12) return false;
    Curve probe;
    probe.points = result;
    probe.closed = curve_.closed;
    Point3 unusedCentre, unusedFirst;
    float unusedRadius;
    return probe.IsCircle(unusedCentre, unusedFirst, unusedRadius);
  }

  void MakeCircle(CurvePointList& result, std::vector<std::pair<size_t, size_t>>& newRanges) {
    Box3 box;
    for (const CurvePoint& p : result) box.AddPoint(p.position);
    // Half the width of the points' bounding box serves as the present radius.
    float r = (box.maxX - box.minX) * 0.5f;
    // Reached without fitted corners, as when the curve was a circle already. The value then acts
    // on the radius directly: 20 with a relative -5 gives 15.
    if (fitted_.empty()) r = relative_ ? r + value_ : size_;
    // Keeps a circle from shrinking away or turning inside out when a negative relative value
    // exceeds its radius.
    r = std::max(r, 1.0f);
    const float cx = (box.minX + box.maxX) * 0.5f;
    const float cz = (box.minZ + box.maxZ) * 0.5f;
    Box3 square;
    square.AddPoint({cx - r, 0.0f, cz - r});
    square.AddPoint({cx + r, 0.0f, cz + r});
    std::vector<CurvePoint> circle;
    BuildEllipseCurve(square, circle);
    result.assign(circle.begin(), circle.end());
    // Curves after the first, the ones UpdatePolyline treats as holes, run the opposite way round.
    if (ci_ > 0) result.Reverse();
    for (CurvePoint& p : result) p.id = curve_.nextId++;
    // No old point survives, so the whole list counts as one new run.
    newRanges = {{0, result.size()}};
  }

  // The new points replace the curve's and are its selection.
  void Commit(CurvePointList result, const std::vector<std::pair<size_t, size_t>>& newRanges,
              const std::vector<int32_t>& selectionBefore) {
    std::vector<int32_t>& selection = shape_.selection;
    const int32_t shapeIndex = shape_.shapeIndex;
    // Ids of this curve name positions in the list about to be replaced, so they go first; those
    // of other curves and shapes stay.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&](int32_t id) {
                                     return SubObjectId::ShapeIndex(id) == shapeIndex &&
                                            SubObjectId::CurveIndex(id) == c_;
                                   }),
                    selection.end());
    CurvePointList original;  // for going back when too few points are left
    original.swap(curve_.points);
    curve_.points = std::move(result);
    // The new points must be in the curve before they are selected, and selected before the merge
    // below, so that OnPointsRemoved can correct the selection for merged points.
    SelectNewPoints(shape_, c_, newRanges);
    for (int slot = 0; slot < CurvePoint::kDataCount; ++slot) {
      if (shape_.dataModes[slot] != 3) continue;
      for (CurvePoint& p : curve_.points) p.data[slot] = 0.0f;
    }
    std::vector<int> removed;
    curve_.MergeClosePoints(0.01f, &removed);
    shape_.OnPointsRemoved(c_, removed);
    curve_.UpdateTypesFromHandles();
    // One point or none is no curve. The points from before the replacement return with the
    // selection that matches them; fillets undone by then remain sharp.
    if (curve_.points.size() < 2) {
      curve_.points = std::move(original);
      selection = selectionBefore;
    }
  }

  Shape& shape_;
  Curve& curve_;
  size_t ci_;
  int c_;
  float value_;
  float size_;
  bool relative_;
  bool setback_;
  bool heights_;
  bool wasCircle_ = false;
  int n_ = 0;
  // Runs parallel to the curve's points until Commit; whatever removes points before that must
  // shorten both.
  std::vector<char> chosen_;
  std::vector<Corner> corners_;
  // The corners that can be rounded, with radii fitted to their edges; corners_ holds the ones
  // asked for.
  std::vector<Corner> fitted_;
  // The points still in the curve while fillets are undone, as a list linked both ways.
  std::vector<int> after_;
  std::vector<int> prior_;
  std::vector<char> gone_;
  int first_ = 0;
  int last_ = 0;
  int count_ = 0;
};

}  // namespace

// The curves are moved to world space and flattened for the work, so radii and distances are true
// ground lengths even if the matrix scales or turns the shape. Afterwards the inverse matrix takes
// them back.
void Shape::RoundCorners(float value, bool relative, bool setback) {
  // Leaves before anything has been touched, as NaN or infinity would spread into all new points.
  if (!std::isfinite(value)) return;
  const Matrix placed = matrix;
  Matrix back = matrix;
  back.Invert();
  for (Curve* curve : curves.curves) {
    curve->Transform(matrix);
    for (CurvePoint& p : curve->points) p.position.y = p.handleIn.y = p.handleOut.y = 0.0f;
  }
  // The points are in world space now. With the identity in place, code that goes through the
  // shape's matrix in the meantime does not transform them a second time.
  matrix = Matrix::Identity;
  for (size_t ci = 0; ci < curves.size(); ++ci) {
    CornerRounder(*this, ci, value, relative, setback).Run();
  }
  for (Curve* curve : curves.curves) curve->Transform(back);
  matrix = placed;
}

void Shape::CollectArcs(Object* owner, std::vector<ArcRecord>& out, bool threePointArcs) const {
  for (size_t ci = 0; ci < curves.size(); ++ci) {
    // The search runs on a placed copy, so centres and radii come out in world units and the
    // stored curve is unchanged.
    Curve copy = *curves[ci];
    copy.Transform(matrix);
    const int c = static_cast<int>(ci);
    const int n = static_cast<int>(copy.points.size());
    ArcRecord record;
    record.object = owner;
    // A circle gives a single record that carries the ids of all its points. Its points are not
    // looked at again, or each might be reported as an arc of its own.
    if (copy.IsCircle(record.centre, record.point, record.radius)) {
      for (int k = 0; k < n; ++k) record.ids.push_back(SubObjectId::Make(k, c, shapeIndex));
      record.start = 0.0f;
      record.end = static_cast<float>(kTwoPi);
      out.push_back(std::move(record));
      continue;
    }
    for (int k = 0; k < n; ++k) {
      // An arc needs a neighbour on both sides, which an open curve's ends lack.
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
        // The circle through the three points is reported as a full turn; without a usable radius
        // there is no record.
        if (r > kMinRadius) {
          arc.centre = {static_cast<float>(centre.x), b.position.y, static_cast<float>(centre.y)};
          arc.radius = static_cast<float>(r);
          arc.start = 0.0f;
          arc.end = static_cast<float>(kTwoPi);
          out.push_back(std::move(arc));
        }
        // Skips the fillet test whether or not a record was made, so an arc point is not reported
        // twice.
        continue;
      }
      Point3 corner;
      // The record's fields are filled directly; when the test fails, the record is simply
      // dropped.
      if (IsFilletCorner(a, b, cp, arc.centre, corner, arc.radius, arc.start, arc.end)) {
        out.push_back(std::move(arc));
      }
    }
  }
}

}  // namespace caldrix
