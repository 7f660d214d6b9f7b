// Shape: point editing in point-edit mode (selection, snapshots, positions, inserting,
// deleting and dragging points) with the undo records the point commands keep.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "objects/prop.h"
#include "outline/shape.h"
#include "outline/shapesubobjectinfo.h"

namespace caldrix {

namespace {

// Record kinds of a delete record.
constexpr int32_t kRemovedPoint = 1;
// The kind is stored at offset 4 of the record and decides in UndoDeletePoints whether a point or
// a whole curve is put back.
constexpr int32_t kRemovedCurve = 2;

// Little-endian records: the host is little-endian, so fields are copied as they lie.
template <typename T>
void Put(std::vector<uint8_t>& out, size_t offset, const T& value) {
  // There is no bounds check, so the caller must have sized the buffer to hold offset plus
  // sizeof(T). T has to be trivially copyable.
  std::memcpy(out.data() + offset, &value, sizeof(T));
}

template <typename T>
T Get(const std::vector<uint8_t>& in, size_t offset) {
  // Copying into a local avoids reading a T through a pointer that may not be aligned for it. As
  // with Put, the caller checks the record size first.
  T value;
  std::memcpy(&value, in.data() + offset, sizeof(T));
  return value;
}

// Fills the second point slot of a record that removes one point. UndoDeletePoints does not read
// that slot for this kind.
CurvePoint DefaultRecordPoint() {
  CurvePoint p;
  p.type = CurvePoint::kAutoSmooth;
  return p;
}

// The tolerance applies to each axis separately, not to the distance between the points.
bool SamePoint3(const Point3& a, const Point3& b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
         std::fabs(a.z - b.z) < 1e-5f;
}

}  // namespace

// --- Lookup --------------------------------------------------------------------------------

Curve* Shape::CurveOf(int32_t id) const {
  if (id == SubObjectId::kNone || SubObjectId::ShapeIndex(id) != shapeIndex) return nullptr;
  // A negative index becomes a huge value through the cast, so the single comparison below rejects
  // it as well.
  const size_t c = static_cast<size_t>(SubObjectId::CurveIndex(id));
  return c < curves.size() ? curves[c] : nullptr;
}

// The part of the id is ignored, so a handle id yields the point that owns the handle. The pointer
// goes into the curve's point list and must not be kept across an insertion or removal there.
CurvePoint* Shape::PointOf(int32_t id) const {
  Curve* curve = CurveOf(id);
  const size_t p = static_cast<size_t>(SubObjectId::PointIndex(id));
  return curve && p < curve->points.size() ? &curve->points[p] : nullptr;
}

bool Shape::IsSelected(int32_t id) const {
  // Since the selection holds point ids, a handle id is first turned into the id of its point and
  // so counts as selected along with it.
  const int32_t point = SubObjectId::WithPart(id, SubObjectId::kPartPoint);
  return std::find(selection.begin(), selection.end(), point) != selection.end();
}

Point3 Shape::ToWorld(Point3 p) const {
  // The parameter is a copy, so the transform leaves the caller's point as it was.
  matrix.TransformPoints(&p, 1);
  return p;
}

float Shape::WorldHeight(const Point3& p) const { return ToWorld(p).y; }

// --- Snapshots and selection ---------------------------------------------------------------

ShapeSubObjectInfo* Shape::NewSubObjectInfo(int32_t id) const {
  const CurvePoint* p = PointOf(id);
  if (!p) return nullptr;
  // The caller owns the returned object. It holds a copy of the point in curve space, so later
  // edits to the curve do not change it, and RestoreSubObject can write it back.
  auto* info = new ShapeSubObjectInfo();
  info->id = id;
  info->point = *p;
  return info;
}

// Writes the snapshot over the live point even when the two agree; the return value only reports
// whether a difference was noticed. It is also false when the id no longer names a point, in which
// case nothing is written.
bool Shape::RestoreSubObject(const ShapeSubObjectInfo& info) {
  CurvePoint* p = PointOf(info.id);
  if (!p) return false;
  bool changed = !SamePoint3(p->position, info.point.position) ||
                 !SamePoint3(p->handleIn, info.point.handleIn) ||
                 !SamePoint3(p->handleOut, info.point.handleOut);
  // Id, type and the first data value compared as the three floats their bytes make.
  float before[3];
  float after[3];
  std::memcpy(before, &p->id, sizeof(before));
  std::memcpy(after, &info.point.id, sizeof(after));
  for (int i = 0; i < 3; ++i) changed = changed || !(std::fabs(before[i] - after[i]) < 1e-5f);
  *p = info.point;
  return changed;
}

void Shape::SelectPoint(int32_t id, bool select) {
  // Handles cannot be selected by themselves. The check covers the curve but not the point index.
  if (SubObjectId::IsHandle(id) || !CurveOf(id)) return;
  auto at = std::find(selection.begin(), selection.end(), id);
  if (!select) {
    if (at != selection.end()) selection.erase(at);
    return;
  }
  if (at != selection.end()) return;
  // Inserting at the upper bound keeps the ids sorted, provided they were sorted before, and the
  // test above keeps duplicates out.
  selection.insert(std::upper_bound(selection.begin(), selection.end(), id), id);
}

int32_t Shape::GetPointCount() const {
  int32_t total = 0;
  for (const Curve* curve : curves.curves) total += static_cast<int32_t>(curve->points.size());
  return total;
}

// Returns the id unchanged when it names an existing point, so the result is an id and not a
// position in a list.
int32_t Shape::FindPointById(int32_t id) const { return PointOf(id) ? id : -1; }

int32_t Shape::GetNextPointId(int32_t id) const {
  const Curve* curve = CurveOf(id);
  if (!curve) return -1;
  const int n = static_cast<int>(curve->points.size());
  const int k = SubObjectId::PointIndex(id);
  if (k >= n) return -1;
  const int c = SubObjectId::CurveIndex(id);
  // Within the curve this is simply the next index. After the last point a closed curve wraps to
  // point 0, while an open one has no next point and gives -1.
  if (k + 1 < n) return SubObjectId::Make(k + 1, c, shapeIndex);
  return curve->closed ? SubObjectId::Make(0, c, shapeIndex) : -1;
}

int32_t Shape::GetPrevPointId(int32_t id) const {
  const Curve* curve = CurveOf(id);
  if (!curve) return -1;
  const int n = static_cast<int>(curve->points.size());
  const int k = SubObjectId::PointIndex(id);
  if (k >= n) return -1;
  const int c = SubObjectId::CurveIndex(id);
  // Mirrors GetNextPointId: point 0 of a closed curve is preceded by the last point, and point 0
  // of an open curve by none.
  if (k > 0) return SubObjectId::Make(k - 1, c, shapeIndex);
  return curve->closed ? SubObjectId::Make(n - 1, c, shapeIndex) : -1;
}

// Brings the selection in line with a removal; it does not touch the curve. With points 2, 4 and 5
// of the curve selected, removing point 4 leaves 2 and 4, the latter being the former 5.
void Shape::OnPointRemoved(int curveIndex, int pointIndex) {
  const int32_t removed = SubObjectId::Make(pointIndex, curveIndex, shapeIndex);
  selection.erase(std::remove(selection.begin(), selection.end(), removed), selection.end());
  for (int32_t& id : selection) {
    if (SubObjectId::ShapeIndex(id) == shapeIndex && SubObjectId::CurveIndex(id) == curveIndex &&
        SubObjectId::PointIndex(id) > pointIndex) {
      // The part is carried over, so that a handle id stays a handle id of the same point after
      // the shift.
      id = SubObjectId::Make(SubObjectId::PointIndex(id) - 1, curveIndex, shapeIndex,
                             SubObjectId::Part(id));
    }
  }
}

// The indices are read as successive removals, each counted in the curve as the previous ones left
// it. This gives the same selection as calling OnPointRemoved for each of them, but in one pass
// when the indices allow it.
void Shape::OnPointsRemoved(int curveIndex, const std::vector<int>& pointIndices) {
  if (pointIndices.empty()) return;
  const bool named = shapeIndex >= 0 && shapeIndex < SubObjectId::kMaxShapes && curveIndex >= 0 &&
                     curveIndex < SubObjectId::kMaxCurves;
  // Where the points removed stood before the first removal: each index, plus the removals
  // before it (all of them earlier in the curve when the indices never decrease).
  std::vector<int> gone;
  gone.reserve(pointIndices.size());
  bool ascending = named;
  for (size_t t = 0; t < pointIndices.size() && ascending; ++t) {
    ascending = pointIndices[t] >= 0 && (t == 0 || pointIndices[t] >= pointIndices[t - 1]);
    // For indices 2, 2, 5 the original positions are 2, 3 and 7. Because the indices never
    // decrease and t grows, these positions are strictly increasing, which the binary search below
    // relies on.
    gone.push_back(pointIndices[t] + static_cast<int>(t));
    ascending = ascending && gone.back() < SubObjectId::kMaxPoints;
  }
  if (!ascending) {
    // Decreasing or out-of-range indices cannot use the shortcut and are applied one at a time, in
    // the order given.
    for (int index : pointIndices) OnPointRemoved(curveIndex, index);
    return;
  }
  // A selected point that went is dropped; any other id of the curve moves down by the
  // removals before its point (a handle id of a removed point so names the next point kept,
  // as the single removals leave it).
  size_t kept = 0;
  for (int32_t id : selection) {
    if (SubObjectId::ShapeIndex(id) == shapeIndex && SubObjectId::CurveIndex(id) == curveIndex) {
      const int point = SubObjectId::PointIndex(id);
      // The distance from the start of gone to this place is the number of points removed before
      // this one. With 2, 3 and 7 gone, point 5 has two before it and becomes 3, while a selected
      // point 7 is dropped.
      auto at = std::lower_bound(gone.begin(), gone.end(), point);
      if (at != gone.end() && *at == point && SubObjectId::Part(id) == SubObjectId::kPartPoint) {
        continue;
      }
      id = SubObjectId::Make(point - static_cast<int>(at - gone.begin()), curveIndex, shapeIndex,
                             SubObjectId::Part(id));
    }
    // The ids kept are packed to the front in place. The write position never passes the one being
    // read, so no unread id is overwritten.
    selection[kept++] = id;
  }
  selection.resize(kept);
}

// --- Geometry of a sub-object --------------------------------------------------------------

bool Shape::GetSubObjectPosition(int32_t id, Point3& out, CurvePoint* placed) const {
  // Gives the world position of the point or handle the id names. On failure out is the origin and
  // placed is left untouched.
  const CurvePoint* p = PointOf(id);
  if (!p) {
    out = Point3{};
    return false;
  }
  const Curve& curve = *CurveOf(id);
  const int n = static_cast<int>(curve.points.size());
  const int k = SubObjectId::PointIndex(id);
  CurvePoint world = *p;
  world.position = ToWorld(p->position);
  world.handleIn = ToWorld(p->handleIn);
  world.handleOut = ToWorld(p->handleOut);
  if (p->type == CurvePoint::kArc) {
    // An arc point's "handles" are its neighbours on the circle.
    if (n > 2 && (curve.closed || (k > 0 && k < n - 1))) {
      // Adding n before the modulo keeps the index of the previous point from going negative: for
      // k = 0 and n = 5 it is 4.
      world.handleIn = ToWorld(curve.points[static_cast<size_t>((k + n - 1) % n)].position);
      world.handleOut = ToWorld(curve.points[static_cast<size_t>((k + 1) % n)].position);
    } else {
      // An arc end on an open curve, or an arc point in a curve of fewer than three points, lacks
      // two neighbours. Its handles then coincide with the point.
      world.handleIn = world.handleOut = world.position;
    }
  }
  // The caller gets the whole placed point, with both handles in world space, whichever part the
  // id names.
  if (placed) *placed = world;
  if (SubObjectId::IsHandleIn(id)) {
    out = world.handleIn;
  } else if (SubObjectId::IsHandleOut(id)) {
    out = world.handleOut;
  } else {
    out = world.position;
  }
  return true;
}

Box2 Shape::GetSubObjectScreenRect(const ScreenView& view, int32_t id) const {
  Box2 rect;
  const CurvePoint* p = PointOf(id);
  // The rectangle covers the point's position even when the id names a handle. For an unknown id
  // it stays as default-constructed.
  if (p) GetScreenBounds(rect, matrix, &p->position, 1, sizeof(CurvePoint), view);
  return rect;
}

bool Shape::GetSegmentMidpoint(int32_t a, int32_t b, Point3& out) const {
  out = Point3{};
  // Handle ids are accepted and reduced to their points, so that the neighbour comparisons below
  // compare like with like.
  a = SubObjectId::WithPart(a, SubObjectId::kPartPoint);
  b = SubObjectId::WithPart(b, SubObjectId::kPartPoint);
  const CurvePoint* pa = PointOf(a);
  const CurvePoint* pb = PointOf(b);
  if (!pa || !pb || SubObjectId::CurveIndex(a) != SubObjectId::CurveIndex(b)) return false;
  Curve segment;
  // The points are put in curve order, whichever way round the ids came. In a closed curve of two
  // points both tests would hold; the first one wins, so the segment leaving a is taken.
  if (GetNextPointId(a) == b) {
    segment.points = {*pa, *pb};
  } else if (GetNextPointId(b) == a) {
    segment.points = {*pb, *pa};
  } else {
    return false;
  }
  // The segment holds copies, so placing it in the world leaves the curve unchanged. Measuring
  // after the transform makes the midpoint halfway by world length, which need not be at the curve
  // parameter 0.5.
  segment.Transform(matrix);
  std::vector<Point3> samples;
  segment.Tessellate(samples, false, nullptr, Curve::kNoValue, 0, 80);
  float length = 0.0f;
  for (size_t i = 1; i < samples.size(); ++i) {
    const Point3 d = samples[i] - samples[i - 1];
    length += std::sqrt(Dot(d, d));
  }
  int cursor = 0;
  float cursorDistance = 0.0f;
  GetPolylinePointAtDistance(samples, length * 0.5f, out, cursor, cursorDistance, false);
  return true;
}

// --- Inserting and deleting ----------------------------------------------------------------

int32_t Shape::InsertPoint(const Point3& position, int32_t id, PropExtra& undo) {
  // A failed insert leaves no record, so that its undo does nothing.
  if (undo.buffers.empty()) undo.buffers.resize(1);
  undo.buffers[0].clear();
  // The id is used only to check that the call is meant for this shape. Which segment gets split
  // is decided by the outline vertex nearest to position.
  if (id == SubObjectId::kNone || SubObjectId::ShapeIndex(id) != shapeIndex) return -1;
  Point3 nearest;
  int vertex = -1;
  outline.FindNearestPoint(position, &nearest, &vertex, nullptr);
  if (vertex < 0 || static_cast<size_t>(vertex) >= outline.vertexInfo.size()) return -1;
  // The outline vertex remembers the curve point it was generated from, which leads from the drawn
  // line back to the editable segment.
  const int32_t source = outline.vertexInfo[static_cast<size_t>(vertex)].sourceId;
  Curve* curve = CurveOf(source);
  if (!curve) return -1;
  const int c = static_cast<int>(curve->points.size());
  int k = SubObjectId::PointIndex(source);
  if (k >= c || c < 2) return -1;
  // The end vertex of an open outline belongs to the last segment.
  if (!curve->closed && k == c - 1) k = c - 2;
  // On a closed curve the segment of the last point ends at point 0, hence the modulo.
  const int e = (k + 1) % c;
  const int curveIndex = SubObjectId::CurveIndex(source);
  // Start and end are copied because the split can change both points and move the list in memory.
  // The undo record needs their values from before that.
  const CurvePoint start = curve->points[static_cast<size_t>(k)];
  const CurvePoint end = curve->points[static_cast<size_t>(e)];

  // The segment alone (with an arc's third point, which its shape depends on), placed.
  Curve segment;
  segment.points = {start, end};
  size_t startIndex = 0;
  int steps = 80;
  auto hasBothNeighbours = [&](int i) { return curve->closed || (i > 0 && i < c - 1); };
  if (start.type == CurvePoint::kArc && c > 2 && hasBothNeighbours(k)) {
    // With the arc's previous point in front, the segment to split begins at index 1 instead of 0.
    // The samples of the leading piece are told apart by startIndex further down.
    segment.points.Insert(0, curve->points[static_cast<size_t>((k + c - 1) % c)]);
    startIndex = 1;
    steps = 200;
  } else if (end.type == CurvePoint::kArc && c > 2 && hasBothNeighbours(e)) {
    // Here the extra point comes after the segment, so its start stays at index 0.
    segment.points.push_back(curve->points[static_cast<size_t>((e + 1) % c)]);
    steps = 200;
  }
  segment.nextId = segment.GetMaxPointId() + 1;
  segment.Transform(matrix);
  std::vector<Point3> samples;
  std::vector<PolylineVertexInfo> info;
  segment.Tessellate(samples, false, &info, Curve::kNoValue, 0, steps);
  if (samples.size() < 2 || info.size() != samples.size()) return -1;

  Point3 closest;
  int n = 0;
  FindClosestPointOnPolyline(closest, nearest, samples, false, nullptr, &n, nullptr,
                             heightSlot == -1);
  n = std::clamp(n, 0, static_cast<int>(samples.size()) - 1);
  const auto& vn = info[static_cast<size_t>(n)];
  float t = 0.0f;
  // The source ids in this temporary curve are compared as point indices: a lower one lies before
  // the segment and a higher one at or beyond its end.
  if (vn.sourceId < static_cast<int32_t>(startIndex)) {
    t = 0.0f;  // on the arc's first segment: the start of this one
  } else if (vn.sourceId > static_cast<int32_t>(startIndex)) {
    t = 1.0f;
  } else {
    const bool last = static_cast<size_t>(n) + 1 >= samples.size() ||
                      info[static_cast<size_t>(n) + 1].sourceId != vn.sourceId;
    // The last sample of a segment has no following parameter of its own segment to use, because
    // the next sample belongs to another source. The parameter there is taken as 1, the segment's
    // end.
    const float tNext = last ? 1.0f : info[static_cast<size_t>(n) + 1].t;
    const Point3 pn = samples[static_cast<size_t>(n)];
    float length = 0.0f;
    if (static_cast<size_t>(n) + 1 < samples.size()) {
      const Point3 d = samples[static_cast<size_t>(n) + 1] - pn;
      length = std::sqrt(Dot(d, d));
    }
    // Coinciding samples would otherwise cause a division by zero.
    if (length < 1e-5f) length = 1.0f;
    const Point3 dn = nearest - pn;
    // Interpolates between two samples by distance. With parameters 0.25 and 0.5, samples 4 apart
    // and the nearest point 1 away from the first, t is 0.25 + 0.25 * 1 / 4 = 0.3125.
    t = vn.t + (tNext - vn.t) * std::sqrt(Dot(dn, dn)) / length;
  }
  t = std::clamp(t, 0.0f, 1.0f);

  curve->ApplyHeights(matrix, 0, 0.0f, heightSlot, heightsAreDepths, Curve::kNoValue, 0);
  const int inserted = curve->SplitSegment(k, t, heightSlot, heightsAreDepths, &matrix, dataModes);
  if (inserted < 0) return -1;
  CurvePoint& added = curve->points[static_cast<size_t>(inserted)];
  // Code that derives an arc point's shape from its two neighbours must not apply to the new
  // point, so it becomes a corner.
  if (added.type == CurvePoint::kArc) added.type = CurvePoint::kCorner;

  const int32_t newId = SubObjectId::Make(inserted, curveIndex, shapeIndex);
  std::vector<uint8_t>& record = undo.buffers[0];
  // The record holds the new point's id at offset 0, then the start point and the end point as
  // they were. It is written only after the split has succeeded, and UndoInsertPoint reads the
  // same offsets.
  record.assign(kInsertRecordSize, 0);
  Put(record, 0, newId);
  Put(record, 4, start);
  Put(record, 4 + sizeof(CurvePoint), end);

  SelectPoint(newId, true);
  // The result is the start point of the split segment, not the new point. The new id is found in
  // the record and in the selection.
  return SubObjectId::Make(k, curveIndex, shapeIndex);
}

void Shape::UndoInsertPoint(const PropExtra& undo) {
  // The exact size is required, so the empty record of a failed insert ends here.
  if (undo.buffers.empty() || undo.buffers[0].size() != kInsertRecordSize) return;
  const std::vector<uint8_t>& record = undo.buffers[0];
  const int32_t id = Get<int32_t>(record, 0);
  Curve* curve = CurveOf(id);
  if (!curve) return;
  const size_t index = static_cast<size_t>(SubObjectId::PointIndex(id));
  // An inserted point always follows the start of its segment, so index 0 cannot come from an
  // insert, and index - 1 below is valid.
  if (index == 0 || index >= curve->points.size()) return;
  curve->points.erase(curve->points.begin() + static_cast<ptrdiff_t>(index));
  const size_t count = curve->points.size();
  curve->points[index - 1] = Get<CurvePoint>(record, 4);
  // Count is taken after the erase. If the closing segment of a four-point curve was split at
  // index 4, the start goes back to point 3 and the end to point 4 % 4 = 0.
  curve->points[index % count] = Get<CurvePoint>(record, 4 + sizeof(CurvePoint));
  selection.clear();
}

// Removes one point, or the whole curve when too few points would remain. The return value is true
// only in the second case, which tells DeletePoints that the curve indices have shifted.
bool Shape::DeleteCurvePoint(int32_t id, PropExtra* undo) {
  Curve* curve = CurveOf(id);
  if (!curve) return false;
  const size_t k = static_cast<size_t>(SubObjectId::PointIndex(id));
  const size_t n = curve->points.size();
  if (k >= n) return false;
  // With minPoints at 2, a curve of three points loses one, while a curve of two goes altogether.
  const bool whole = static_cast<int32_t>(n) <= minPoints;
  if (undo) {
    if (undo->buffers.empty()) undo->buffers.resize(1);
    std::vector<uint8_t>& record = undo->buffers[0];
    // The record is filled before anything is removed: id at offset 0, kind at 4, closed flag at
    // 8, nextId at 12 and two points from 16 on.
    record.assign(kDeleteRecordSize, 0);
    Put(record, 0, SubObjectId::WithPart(id, SubObjectId::kPartPoint));
    Put(record, 4, whole ? kRemovedCurve : kRemovedPoint);
    Put(record, 8, static_cast<int32_t>(curve->closed ? 1 : 0));
    Put(record, 12, curve->nextId);
    if (whole) {
      // The pair in curve order; the whole curve goes in the list's second buffer so that
      // undo brings back a curve of any length.
      const CurvePoint& removed = curve->points[k];
      const CurvePoint& after = curve->points[(k + 1) % n];
      const bool last = k + 1 == n;
      // When the removed point is the last, the one after it is point 0, which has to be written
      // first to keep curve order.
      Put(record, 16, last ? after : removed);
      Put(record, 16 + sizeof(CurvePoint), last ? removed : after);
      if (undo->buffers.size() < 2) undo->buffers.resize(2);
      std::vector<uint8_t>& all = undo->buffers[1];
      all.resize(n * sizeof(CurvePoint));
      std::memcpy(all.data(), curve->points.data(), all.size());
    } else {
      Put(record, 16, curve->points[k]);
      Put(record, 16 + sizeof(CurvePoint), DefaultRecordPoint());
    }
  }
  if (whole) {
    const size_t c = static_cast<size_t>(SubObjectId::CurveIndex(id));
    // The curve object is deleted only if the list owns it, but its entry is erased either way.
    // Curves behind it move down by one index.
    if (curves.ownsCurves) delete curve;
    curves.curves.erase(curves.curves.begin() + static_cast<ptrdiff_t>(c));
  } else {
    curve->points.erase(curve->points.begin() + static_cast<ptrdiff_t>(k));
  }
  // Ids in the selection may now name other points or curves, so none is kept.
  selection.clear();
  return whole;
}

void Shape::DeletePoints(const std::vector<int32_t>& ids, std::vector<PropExtra>* undo) {
  // Record i belongs to ids[i]. The list is grown before the loop so that the addresses passed
  // below stay valid.
  if (undo && undo->size() < ids.size()) undo->resize(ids.size());
  int removedCurve = -1;
  for (size_t i = 0; i < ids.size(); ++i) {
    const int32_t id = ids[i];
    if (SubObjectId::ShapeIndex(id) != shapeIndex) continue;
    const int c = SubObjectId::CurveIndex(id);
    // Once a curve has gone as a whole, its index names the curve that followed it. Further ids
    // carrying that index are skipped so that they do not delete from the wrong curve.
    if (c == removedCurve) continue;
    // Each id is applied to the curves as the earlier deletions left them; the indices are not
    // adjusted here.
    if (DeleteCurvePoint(id, undo ? &(*undo)[i] : nullptr)) removedCurve = c;
  }
}

void Shape::UndoDeletePoints(const std::vector<PropExtra>& undo) {
  for (const PropExtra& list : undo) {
    // A list without a full record, such as one for an id that was skipped, has nothing to
    // restore.
    if (list.buffers.empty() || list.buffers[0].size() != kDeleteRecordSize) continue;
    const std::vector<uint8_t>& record = list.buffers[0];
    const int32_t id = Get<int32_t>(record, 0);
    if (SubObjectId::ShapeIndex(id) != shapeIndex) continue;
    const int32_t kind = Get<int32_t>(record, 4);
    const size_t c = static_cast<size_t>(SubObjectId::CurveIndex(id));
    if (kind == kRemovedPoint) {
      if (c >= curves.size()) continue;
      CurvePointList& points = curves[c]->points;
      const size_t at = static_cast<size_t>(SubObjectId::PointIndex(id));
      // An index equal to the size is accepted, as it puts the point back at the end. The same
      // holds for the curve index below.
      if (at > points.size()) continue;
      points.Insert(at, Get<CurvePoint>(record, 16));
    } else if (kind == kRemovedCurve) {
      if (c > curves.size()) continue;
      auto curve = std::make_unique<Curve>();
      const std::vector<uint8_t>* all = list.buffers.size() > 1 ? &list.buffers[1] : nullptr;
      // The full point list is used when its size is a whole number of points. Otherwise the curve
      // is rebuilt from the pair in the main record.
      if (all && !all->empty() && all->size() % sizeof(CurvePoint) == 0) {
        curve->points.resize(all->size() / sizeof(CurvePoint));
        std::memcpy(curve->points.data(), all->data(), all->size());
      } else {
        curve->points = {Get<CurvePoint>(record, 16),
                         Get<CurvePoint>(record, 16 + sizeof(CurvePoint))};
      }
      curve->closed = Get<int32_t>(record, 8) != 0;
      curve->SetWinding(-1);
      // Restoring the counter lets the curve continue its point numbering from where it stood
      // before the deletion.
      curve->nextId = Get<int32_t>(record, 12);
      curves.curves.insert(curves.curves.begin() + static_cast<ptrdiff_t>(c), curve.release());
    } else {
      continue;
    }
    selection.clear();
  }
}

// --- Moving --------------------------------------------------------------------------------

void Shape::MoveSubObject(const Matrix& move, const ShapeSubObjectInfo& start,
                          ShapeSubObjectInfo& result, bool rotateHandles) {
  // A result that already names a sub-object of another shape is rejected, whereas -1 marks one
  // not yet filled in.
  if (SubObjectId::ShapeIndex(result.id) != shapeIndex && result.id != -1) return;
  CurvePoint* target = PointOf(start.id);
  if (!target) return;
  // The move is applied to the starting snapshot, not to the live point. During a drag it
  // therefore has to be the total movement since the start, and repeated calls do not add up.
  const CurvePoint& s = start.point;
  CurvePoint p = s;
  const bool handleIn = SubObjectId::IsHandleIn(start.id);
  const bool handleOut = SubObjectId::IsHandleOut(start.id);
  const int h = heightSlot;
  // Heights take three consecutive data slots: the point's at h, the incoming handle's at h + 1
  // and the outgoing handle's at h + 2. All three must exist.
  const bool heights = h >= 0 && h + 2 < CurvePoint::kDataCount;
  const float dx = move.m[3][0];
  const float dy = move.m[3][1];
  const float dz = move.m[3][2];
  // The translation is in the fourth row of the matrix. A purely vertical move of a shape with
  // heights edits the data slots and leaves the position alone.
  if (heights && std::fabs(dx) < 1e-5f && std::fabs(dz) < 1e-5f && std::fabs(dy) >= 1e-5f) {
    if (handleIn || handleOut) {
      const int slot = handleIn ? h + 1 : h + 2;
      p.data[slot] = std::clamp(s.data[slot] + dy, -maxHeight, maxHeight);
    } else {
      // A depth grows downwards, so moving up by 0.5 turns a depth of 2 into 1.5, but a height of
      // 2 into 2.5.
      float height = heightsAreDepths ? s.data[h] - dy : s.data[h] + dy;
      height = std::min(height, maxHeight);
      // The lower limit is applied last and therefore wins if the two limits contradict each
      // other.
      height = std::max(height, minHeight);
      p.data[h] = height;
    }
  } else if (rotateHandles) {
    Matrix rotation = move;
    // Without its translation the matrix only affects the handles' directions; the point stays in
    // place in this branch.
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
    Matrix back = matrix;
    back.Invert();
    rotation.Multiply(back);
    // Handle offsets are directions: only the 3×3 part turns them.
    Point3 in = s.handleIn - s.position;
    Point3 out = s.handleOut - s.position;
    rotation.TransformNormal(in, false);
    rotation.TransformNormal(out, false);
    p.handleIn = in + s.position;
    p.handleOut = out + s.position;
    if (heights) {
      // The stored handle heights are relative to the point, so they are taken again from the
      // turned handles.
      p.data[h + 1] = p.handleIn.y - p.position.y;
      p.data[h + 2] = p.handleOut.y - p.position.y;
    }
  } else {
    Matrix world = matrix;
    // The move is given in world space but the points are stored in the shape's own space. The
    // combined matrix places a point in the world, moves it and brings it back.
    world.Multiply(move);
    Matrix back = matrix;
    back.Invert();
    world.Multiply(back);
    auto moved = [&](Point3 v) {
      world.TransformPoints(&v, 1);
      return v;
    };
    if (handleIn) {
      p.handleIn = moved(s.handleIn);
    } else if (handleOut) {
      p.handleOut = moved(s.handleOut);
    } else {
      // Moving the point takes both handles along, while a handle moved by itself leaves the rest
      // where it was.
      p.position = moved(s.position);
      p.handleIn = moved(s.handleIn);
      p.handleOut = moved(s.handleOut);
    }
  }
  if (s.type == CurvePoint::kSmoothCubic && (handleIn || handleOut)) {
    if (handleIn) {
      // A smooth point keeps its handles opposite and equally long, so the other one is mirrored
      // through the position: with the point at 5 and the incoming handle at 3, the outgoing one
      // lands at 7. The relative heights are mirrored by changing sign.
      p.handleOut = p.position * 2.0f - p.handleIn;
      if (heights) p.data[h + 2] = -p.data[h + 1];
    } else {
      p.handleIn = p.position * 2.0f - p.handleOut;
      if (heights) p.data[h + 1] = -p.data[h + 2];
    }
  } else if (s.type != CurvePoint::kFreeCubic && s.type != CurvePoint::kSmoothCubic) {
    // Types other than the two cubic ones keep their handles level with the point.
    p.handleIn.y = p.handleOut.y = p.position.y;
  }
  *target = p;
  // The result receives the same point that was stored, so the caller has the end state of the
  // move next to its starting snapshot.
  result.id = start.id;
  result.point = p;
}

// --- Splitting -----------------------------------------------------------------------------

void Shape::GetSplitIds(int32_t id, std::vector<int32_t>& after,
                        std::vector<int32_t>& before) const {
  // Both lists are emptied first, so they stay empty when the first curve is closed or the id
  // names no curve.
  after.clear();
  before.clear();
  if (curves.empty() || curves[0]->closed) return;
  const Curve* curve = CurveOf(id);
  if (!curve) return;
  const int c = SubObjectId::CurveIndex(id);
  const int split = SubObjectId::PointIndex(id);
  const int count = static_cast<int>(curve->points.size());
  for (int p = 0; p < count; ++p) {
    const int32_t pointId = SubObjectId::Make(p, c, shapeIndex);
    // The split point itself goes in neither list. For point 2 of five, after gets 3 and 4 and
    // before gets 0 and 1, both in curve order.
    if (p > split) after.push_back(pointId);
    if (p < split) before.push_back(pointId);
  }
}

}  // namespace caldrix
