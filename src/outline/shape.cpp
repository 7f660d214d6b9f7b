#include "outline/shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <utility>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "foundation/math/triangles.h"

namespace caldrix {

namespace {

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Why a list of new points cannot become a shape's curve; null when it can.
const char* PointsProblem(const CurvePointList& points) {
  if (points.size() > static_cast<size_t>(SubObjectId::kMaxPoints)) {
    return "more points than a point id can name";
  }
  for (const CurvePoint& p : points) {
    if (!IsFinitePoint(p.position) || !IsFinitePoint(p.handleIn) || !IsFinitePoint(p.handleOut)) {
      return "a position that is not a number";
    }
    if (p.type < CurvePoint::kCorner || p.type > CurvePoint::kArc) return "an unknown point type";
  }
  return nullptr;
}

// Which way a closed curve's tessellation faces (1 up, -1 down, 0 without area seen from
// above), by the rule the curve's own winding uses.
int Facing(const Curve& curve) {
  std::vector<Point3> samples;
  curve.Tessellate(samples);
  return PolygonFacing(samples);
}

// The same id in slot `shapeIndex` (point, curve and part kept).
int32_t MoveToSlot(int32_t id, int32_t shapeIndex) {
  return SubObjectId::Make(SubObjectId::PointIndex(id), SubObjectId::CurveIndex(id), shapeIndex,
                           SubObjectId::Part(id));
}

// Whether `id` names the first or the last point of `curve`; `first` tells which. A curve of
// one point counts its only point as the first.
bool NameEnd(int32_t id, const Curve& curve, bool* first) {
  if (id == SubObjectId::kNone || SubObjectId::CurveIndex(id) != 0 || curve.points.empty()) {
    return false;
  }
  const size_t point = static_cast<size_t>(SubObjectId::PointIndex(id));
  if (point != 0 && point + 1 != curve.points.size()) return false;
  *first = point == 0;
  return true;
}

}  // namespace

Shape::Shape(int32_t index) : shapeIndex(index) {}

Shape::~Shape() = default;

void Shape::DeleteCurves() {
  for (Curve* curve : curves.curves) delete curve;
  curves.curves.clear();
}

// --- Construction and copying ----------------------------------------------------------------

void Shape::CopyFrom(const Shape& other, int32_t newShapeIndex) {
  if (&other != this) {
    DeleteCurves();
    CopyCurves(curves, other.curves);
    outline.Assign(other.outline);
    matrix = other.matrix;
    selection = other.selection;
    alwaysShowLengths = other.alwaysShowLengths;
    segmentData = other.segmentData;
    heightSlot = other.heightSlot;
    heightsAreDepths = other.heightsAreDepths;
    minHeight = other.minHeight;
    maxHeight = other.maxHeight;
    allowHoles = other.allowHoles;
    autoOrient = other.autoOrient;
    minPoints = other.minPoints;
    lockedSlot = other.lockedSlot;
    std::copy(std::begin(other.dataModes), std::end(other.dataModes), dataModes);
  }
  shapeIndex = newShapeIndex;
  // A copy serving another slot must name its own points, or every point operation would
  // take the copied selection for another shape's.
  for (int32_t& id : selection) id = MoveToSlot(id, shapeIndex);
  std::sort(selection.begin(), selection.end());
  selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
}

bool Shape::SetFromPoints(const Matrix& m, const std::vector<Point3>& points,
                          const std::vector<int32_t>& types, bool closed) {
  if (types.size() < points.size()) {
    LogError("Outline not set: %zu point types for %zu points", types.size(), points.size());
    return false;
  }
  Curve built;
  built.points.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    CurvePoint& p = built.points[i];
    p.position = p.handleIn = p.handleOut = points[i];
    p.type = types[i];
  }
  return SetFromCurve(m, built, closed, 1);
}

bool Shape::SetFromCurve(const Matrix& m, const Curve& c, bool closed, int orientation) {
  if (const char* problem = PointsProblem(c.points)) {
    LogError("Outline not set: %s (%zu points)", problem, c.points.size());
    return false;
  }
  // Built apart first: `c` may be one of this shape's own curves.
  auto* curve = new Curve();
  curve->points = c.points;
  curve->closed = closed;
  curve->RenumberIds(kFirstBuiltId);
  curve->SetWinding(orientation);

  matrix = m;
  selection.clear();
  outline.Clear();
  DeleteCurves();
  curves.curves.push_back(curve);
  return true;
}

bool Shape::TakeCurves(CurveList& source) {
  if (&source == &curves) return true;
  const size_t kept = allowHoles ? source.curves.size() : std::min<size_t>(source.curves.size(), 1);
  if (kept > static_cast<size_t>(SubObjectId::kMaxCurves)) {
    LogError("Outline curves not taken: %zu curves, at most %d can be named", kept,
             SubObjectId::kMaxCurves);
    return false;
  }
  DeleteCurves();
  for (Curve* curve : source.curves) {
    if (curve) curves.curves.push_back(curve);
  }
  source.curves.clear();
  if (!allowHoles) RemoveHoles();
  selection.clear();
  return true;
}

void Shape::RemoveHoles() {
  for (size_t i = 1; i < curves.curves.size(); ++i) delete curves.curves[i];
  if (curves.curves.size() > 1) curves.curves.erase(curves.curves.begin() + 1, curves.curves.end());
  std::erase_if(selection, [](int32_t id) { return SubObjectId::CurveIndex(id) != 0; });
}

bool Shape::SetFirstCurveClosed(bool closed) {
  if (curves.empty()) return false;
  if (!closed) RemoveHoles();
  Curve& curve = *curves[0];
  if (closed && curve.points.size() > 2) {
    const Point3 d = curve.points.back().position - curve.points.front().position;
    if (Dot(d, d) < 1e-6f) curve.points.pop_back();
  }
  curve.closed = closed;
  return true;
}

// --- Whole-outline edits ---------------------------------------------------------------------

void Shape::BakeMatrix() {
  for (Curve* curve : curves.curves) curve->Transform(matrix);
  matrix = Matrix();
}

void Shape::Transform(const Matrix& m) {
  Matrix local = matrix;
  local.Multiply(m);
  Matrix inverse = matrix;
  inverse.Invert();
  local.Multiply(inverse);
  for (Curve* curve : curves.curves) curve->Transform(local);

  if (!autoOrient || curves.empty() || !curves[0]->closed) return;
  // Only curves the transform turned over are reversed: reversing every curve and orienting it
  // again would move per-point data one point along on every plain move. A curve without area
  // seen from above faces neither way and keeps its order.
  for (size_t i = 0; i < curves.size(); ++i) {
    Curve& curve = *curves[i];
    if (!curve.closed || curve.points.size() < 2) continue;
    const int facing = Facing(curve);
    if (facing != 0 && (facing > 0) != (i == 0)) curve.Reverse(segmentData);
  }
}

void Shape::Offset(float distance, bool keepArcs) {
  // The offset is measured in the world, so the curves go there and back.
  Matrix inverse = matrix;
  inverse.Invert();
  for (Curve* curve : curves.curves) {
    curve->Transform(matrix);
    curve->Offset(distance, keepArcs);
    curve->Transform(inverse);
  }
  selection.clear();
}

bool Shape::JoinCurve(int32_t endA, const Shape& other, int32_t endB) {
  if (curves.empty() || other.curves.empty()) {
    LogError("Outlines not joined: a shape has no curve");
    return false;
  }
  Curve& mine = *curves[0];
  const Curve& theirs = *other.curves[0];
  bool aFirst = false, bFirst = false;
  if (mine.closed || theirs.closed) {
    LogError("Outlines not joined: only open curves can be joined");
    return false;
  }
  if (!NameEnd(endA, mine, &aFirst) || !NameEnd(endB, theirs, &bFirst)) {
    LogError("Outlines not joined: ids %d and %d do not both name curve ends", endA, endB);
    return false;
  }
  const size_t total = mine.points.size() + theirs.points.size();
  if (total > static_cast<size_t>(SubObjectId::kMaxPoints)) {
    LogError("Outlines not joined: %zu points, at most %d can be named", total,
             SubObjectId::kMaxPoints);
    return false;
  }
  if (mine.nextId > std::numeric_limits<int32_t>::max() - static_cast<int32_t>(total)) {
    LogError("Outlines not joined: no point ids left for the joined curve");
    return false;
  }

  Curve copy = theirs;
  Matrix toMine = other.matrix;
  Matrix inverse = matrix;
  inverse.Invert();
  toMine.Multiply(inverse);
  copy.Transform(toMine);
  if (aFirst == bFirst) copy.Reverse(true);
  // The other curve's ids would repeat this curve's; ids stay unique within a curve.
  for (CurvePoint& p : copy.points) p.id = mine.nextId++;

  size_t j;
  if (aFirst) {
    j = copy.points.size();
    mine.points.insert(mine.points.begin(), copy.points.begin(), copy.points.end());
  } else {
    j = mine.points.size();
    mine.points.insert(mine.points.end(), copy.points.begin(), copy.points.end());
  }
  CurvePoint& a = mine.points[j - 1];
  const CurvePoint& b = mine.points[j];
  if (std::hypot(b.position.x - a.position.x, b.position.z - a.position.z) < kJoinDistance) {
    a.position = (a.position + b.position) * 0.5f;
    a.handleIn = (a.handleIn + b.handleIn) * 0.5f;
    a.handleOut = (a.handleOut + b.handleOut) * 0.5f;
    mine.points.erase(mine.points.begin() + static_cast<std::ptrdiff_t>(j));
  }
  // Point indices moved, so selected ids would name other points.
  selection.clear();
  return true;
}

void Shape::GetTransformedPoints(std::vector<Point3>& out) const {
  out.clear();
  if (curves.empty()) return;
  for (const CurvePoint& p : curves[0]->points) out.push_back(p.position);
  matrix.TransformPoints(out.data(), static_cast<int>(out.size()));
}

void Shape::CollectSelectedCurves(CurveList& out) const {
  if (selection.size() < 2) return;
  std::vector<int32_t> sorted = selection;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> indices;
  for (size_t i = 0; i < curves.size(); ++i) {
    const Curve& curve = *curves[i];
    const int c = static_cast<int>(curve.points.size());
    indices.clear();
    for (int32_t id : sorted) {
      const int point = SubObjectId::PointIndex(id);
      // A stale id beyond the curve's end names nothing.
      if (SubObjectId::CurveIndex(id) == static_cast<int>(i) && point < c) {
        indices.push_back(point);
      }
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const int n = static_cast<int>(indices.size());
    if (n < 2) continue;
    if (n == c) {
      out.curves.push_back(new Curve(curve));
      continue;
    }
    if (curve.closed && indices.back() == c - 1) {
      // A run through the end of a closed curve continues at its start: move it in front.
      int runStart = n - 1;
      while (runStart > 0 && indices[runStart - 1] == indices[runStart] - 1) --runStart;
      std::rotate(indices.begin(), indices.begin() + runStart, indices.end());
    }
    bool consecutive = true;
    for (int k = 1; k < n && consecutive; ++k) {
      const int previous = indices[k - 1];
      const int expected = previous == c - 1 && curve.closed ? 0 : previous + 1;
      consecutive = indices[k] == expected;
    }
    if (!consecutive) continue;

    auto* piece = new Curve();
    for (int index : indices) piece->points.push_back(curve.points[index]);
    CurvePoint& first = piece->points.front();
    if (first.type != CurvePoint::kCorner) {
      first.type = CurvePoint::kFreeCubic;
      first.handleIn = first.position;
    }
    CurvePoint& last = piece->points.back();
    if (last.type != CurvePoint::kCorner) {
      last.type = CurvePoint::kFreeCubic;
      last.handleOut = last.position;
    }
    out.curves.push_back(piece);
  }
}

}  // namespace caldrix
