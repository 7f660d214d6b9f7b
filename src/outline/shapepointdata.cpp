// Shape: building the outline from the curves, and the point data and point types as the
// property panel reads and writes them.

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/curves/subobjectid.h"
#include "foundation/polylines/wideoutline.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

// Data values closer than this count as equal, both when a common value is read and when
// SetPointData decides whether a selected point needs writing.
constexpr float kSameValue = 1e-5f;

// Guards the indexing of CurvePoint::data; the public point data methods ask this before they
// touch a slot.
bool ValidSlot(int n) { return n >= 0 && n < CurvePoint::kDataCount; }

bool InPointEditMode() { return GetSceneServices().GetSubObjectMode(); }

// "%f" without the process locale.
std::string FixedText(float value) {
  // The longest float in this form has a sign, 39 digits, a point and 6 decimals, 47 characters,
  // so the conversion cannot run out of room.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
  // to_chars writes no terminating zero, so the string is cut at the returned end pointer.
  return std::string(buffer, result.ptr);
}

// The leading number of a property text, as the C library's atof and atoi read it: blanks
// skipped, an optional sign, then as much as forms a number; 0 when nothing does.
float ParseFloat(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  // from_chars takes a minus sign but rejects a plus, so the plus is stepped over here.
  if (*begin == '+') ++begin;
  float value = 0.0f;
  // On failure or overflow from_chars leaves value untouched, so "abc" and "1e99" both give 0,
  // while "12abc" gives 12.
  std::from_chars(begin, text.c_str() + text.size(), value);
  return value;
}

// Stops at the first character that is not a digit, so "3.7" gives 3; a number too large for 32
// bits gives 0.
int32_t ParseInt(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (*begin == '+') ++begin;
  int32_t value = 0;
  std::from_chars(begin, text.c_str() + text.size(), value);
  return value;
}

// Accumulates values that must all agree: the first value seen, or a conflict.
template <typename T>
struct Common {
  bool any = false;
  bool mixed = false;
  T value{};
  // The caller compares v with the stored value before calling. For the first value that
  // comparison is against the default and is ignored. Later ones are compared with the first, not
  // with their predecessor, so a slow drift still ends as mixed.
  void Take(T v, bool same) {
    if (!any) {
      any = true;
      value = v;
    } else if (!same) {
      mixed = true;
    }
  }
};

void AppendBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

// --- Outline building ----------------------------------------------------------------------

void Shape::AssignSubObjectIds(Curve& curve, int curveIndex) const {
  // An id packs the point's position in the list, so it goes stale as soon as points are inserted
  // or removed before it.
  for (size_t i = 0; i < curve.points.size(); ++i) {
    curve.points[i].id = SubObjectId::Make(static_cast<int>(i), curveIndex, shapeIndex);
  }
}

// Works in two stages: heights and tangents are settled on the stored curves, then world-space
// copies are tessellated. The stored curves therefore stay in the shape's own coordinates.
void Shape::UpdatePolyline(int heightMode, float baseHeight, float maxChord, bool controlPointsOnly,
                           float heightRule, uint32_t pickMask) {
  if (curves.empty()) return;
  for (Curve* curve : curves.curves) {
    curve->ApplyHeights(matrix, heightMode, baseHeight, heightSlot, heightsAreDepths, heightRule,
                        pickMask);
  }
  // Has to come before the copying below, because the copies take their tangents from here.
  for (Curve* curve : curves.curves) curve->UpdateAutoTangents();
  CurveList placed;
  CopyCurves(placed, curves);
  for (Curve* copy : placed.curves) copy->Transform(matrix);
  // The negated kNoValue is the marker for skipping this second height pass.
  if (heightRule != -Curve::kNoValue) {
    for (Curve* copy : placed.curves) {
      // The copies are already placed, hence the identity matrix. With controlPointsOnly the
      // height mode acts on the points here and Tessellate gets 0; otherwise it is the other way
      // round.
      copy->ApplyHeights(Matrix::Identity, controlPointsOnly ? heightMode : 0, baseHeight,
                         heightSlot, heightsAreDepths, heightRule, pickMask);
    }
  }
  for (size_t i = 0; i < placed.size(); ++i) AssignSubObjectIds(*placed[i], static_cast<int>(i));
  std::vector<std::unique_ptr<Polyline>> holes;
  // The first curve fills the outline itself, the others become holes. Each hole is a separate
  // heap object, so target stays valid when the vector grows.
  for (size_t i = 0; i < placed.size(); ++i) {
    Polyline* target = &outline;
    if (i > 0) {
      holes.push_back(std::make_unique<Polyline>());
      target = holes.back().get();
    }
    target->Clear();
    target->closed = placed[i]->closed;
    placed[i]->Tessellate(target->points, true, &target->vertexInfo, maxChord,
                          controlPointsOnly ? 0 : heightMode, 0, Curve::kNoValue, heightRule,
                          pickMask);
  }
  // Without allowHoles the further curves leave no trace in the outline.
  if (allowHoles && !holes.empty()) {
    std::vector<Polyline*> list;
    for (auto& hole : holes) list.push_back(hole.get());
    outline.MergeHoles(list);
  }
}

// Makes each stretch of the first curve level: a running height is carried from point to point and
// changes where the height slot does. The work is done on a placed copy, since points may be
// inserted.
void Shape::UpdateFirstCurveHeights(float baseHeight, bool stepped, float maxChord,
                                    float minHeight) {
  if (curves.empty() || heightSlot < 0) return;
  const int h = heightSlot;
  Curve& first = *curves[0];
  first.UpdateAutoTangents();
  Curve copy = first;
  copy.Transform(matrix);
  copy.ApplyHeights(Matrix::Identity, 0, baseHeight, h, heightsAreDepths, minHeight, 0);
  first.ApplyHeights(matrix, 0, baseHeight, h, heightsAreDepths, minHeight, 0);
  // Ids are given before any insertion, so they keep naming positions in the stored curve.
  for (size_t i = 0; i < copy.points.size(); ++i) {
    copy.points[i].id = SubObjectId::Make(static_cast<int>(i), 0, shapeIndex);
  }
  CurvePointList& points = copy.points;
  if (points.empty()) {
    outline.Clear();
    return;
  }
  float level = points[0].position.y;
  float value = points[0].data[h];
  for (size_t i = 0; i < points.size(); ++i) {
    CurvePoint& p = points[i];
    // Handles take the level too, otherwise the segment would rise or dip between two level
    // points.
    p.position.y = p.handleIn.y = p.handleOut.y = level;
    p.data[h] = value;
    // Whether the next point starts a segment too (not the end of an open curve).
    const bool followed = copy.closed ? i + 1 < points.size() : i + 2 < points.size();
    if (!followed) continue;
    // Taken by value, because the insertion below can move the list's storage.
    const CurvePoint next = points[i + 1];
    // Small differences leave the running value alone, and the comparison stays with that value:
    // with 3.00, 3.04, 3.08 the second point is ignored and the third, 0.08 away, starts a new
    // level.
    if (std::fabs(next.data[h] - value) < 0.05f) continue;
    // The inserted point stands where the next one does but at the old level, so the height
    // changes in a vertical step instead of a slope. Its id of -1 says that it has no stored
    // point.
    if (stepped) {
      CurvePoint step = next;
      step.position.y = step.handleIn.y = step.handleOut.y = level;
      step.data[h] = value;
      step.type = CurvePoint::kFreeCubic;
      step.id = -1;
      points.Insert(i + 1, step);
      // Together with the loop's own increment this lands on the original next point, which then
      // takes the new level.
      ++i;
    }
    level = next.position.y;
    value = next.data[h];
  }
  // The closing segment needs an end at its own level, which may differ from that of the first
  // point. A second copy of the first point supplies it, and the curve is then treated as open.
  if (stepped && copy.closed) {
    CurvePoint closing = points[0];
    closing.position.y = closing.handleIn.y = closing.handleOut.y = level;
    closing.data[h] = value;
    points.push_back(closing);
    copy.closed = false;
  }
  outline.BuildFromCurve(copy, 0, true, maxChord, 0, minHeight, true, 0);
}

void Shape::BuildDrapedOutline(std::vector<Point3>& alongEdge, std::vector<Point3>& againstEdge,
                               std::vector<std::vector<Point3>>& bands, float baseHeight,
                               float width, float maxChord, const SurfaceHeightSource* surface) {
  // The terrain and the objects standing on it, as height mode 2 picks them.
  constexpr int kDrapeMode = 2;
  for (Curve* curve : curves.curves) curve->UpdateAutoTangents();
  // The results are cleared before the early return, so a shape without curves hands back empty
  // lists.
  alongEdge.clear();
  againstEdge.clear();
  bands.clear();
  if (curves.empty()) return;
  Curve& first = *curves[0];
  Curve copy = first;
  copy.Transform(matrix);
  copy.ApplyHeights(Matrix::Identity, 0, baseHeight, heightSlot, false, Curve::kNoValue, 0,
                    surface);
  first.ApplyHeights(matrix, kDrapeMode, baseHeight, heightSlot, false, Curve::kNoValue, 0,
                     surface);
  for (size_t i = 0; i < copy.points.size(); ++i) {
    copy.points[i].id = SubObjectId::Make(static_cast<int>(i), 0, shapeIndex);
  }
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> infos;
  copy.Tessellate(points, true, &infos, maxChord, kDrapeMode, 0, Curve::kNoValue, Curve::kNoValue,
                  0, surface);
  // A vertex keeps a sharp (mitred) corner where its segment starts at a corner point.
  std::vector<uint8_t> corners(points.size(), 0);
  // Ids set on the copy come back as sourceId, which leads from a vertex to the point it was made
  // from; -1 means there is none.
  for (size_t i = 0; i < points.size() && i < infos.size(); ++i) {
    const int32_t source = infos[i].sourceId;
    if (source == -1) continue;
    const size_t k = static_cast<size_t>(SubObjectId::PointIndex(source));
    if (k < copy.points.size() && copy.points[k].IsCorner()) corners[i] = 1;
  }
  BuildWideOutline(points, width, corners, bands, alongEdge, againstEdge, copy.closed);
  // Band vertices lie off the centre line, so each one asks for the surface height at its own
  // place.
  for (std::vector<Point3>& band : bands) {
    for (Point3& p : band) p.y = SurfaceHeightAt(surface, kDrapeMode, p.x, p.z, 0);
  }
  outline.Clear();
  outline.closed = copy.closed;
  // The points are moved out last, after the wide outline has been built from them.
  outline.points = std::move(points);
  // Vertex info is kept just when there is one entry per vertex, since the two lists are read side
  // by side.
  if (infos.size() == outline.points.size()) outline.vertexInfo = std::move(infos);
}

// --- Point data ----------------------------------------------------------------------------

float Shape::GetCommonPointData(int n) const {
  if (!ValidSlot(n)) return kNoPointValue;
  Common<float> common;
  auto take = [&](float v) { common.Take(v, std::fabs(v - common.value) < kSameValue); };
  if (!InPointEditMode()) {
    for (const Curve* curve : curves.curves) {
      for (const CurvePoint& p : curve->points) take(p.data[n]);
    }
  } else {
    for (int32_t id : selection) {
      const CurvePoint* p = PointOf(id);
      // A selected id that leads to no point makes the answer mixed at once.
      if (!p) return kMixedValue;
      take(p->data[n]);
    }
  }
  if (!common.any) return kNoPointValue;
  return common.mixed ? kMixedValue : common.value;
}

bool Shape::SetPointData(int n, float value, bool all) {
  if (!ValidSlot(n)) return false;
  if (!InPointEditMode() || all) {
    // The two slots after the height slot hold the handles' heights relative to the point, as
    // SetPointTypeOne fills them. Zeroing them puts the handles level with the point.
    const bool height = n == heightSlot && n + 2 < CurvePoint::kDataCount;
    for (Curve* curve : curves.curves) {
      for (CurvePoint& p : curve->points) {
        p.data[n] = value;
        if (height) p.data[n + 1] = p.data[n + 2] = 0.0f;
      }
    }
    return true;
  }
  bool changed = false;
  for (int32_t id : selection) {
    if (!CurveOf(id)) return false;
    CurvePoint* p = PointOf(id);
    if (!p) continue;
    // A segment's value goes only to segments whose both ends are selected.
    if (segmentData && n == 0) {
      // With points 1, 2 and 3 of an open five-point curve selected, points 1 and 2 take the
      // value; point 3 does not, because its segment ends at the unselected point 4.
      const int32_t next = GetNextPointId(id);
      if (next == -1 || !IsSelected(next)) continue;
    }
    if (std::fabs(p->data[n] - value) >= kSameValue) {
      p->data[n] = value;
      changed = true;
    }
  }
  return changed;
}

// One common value goes out as text. Mixed values go out as empty text plus a list of floats
// covering the points of all curves, selected or not, in curve order.
void Shape::GetPointDataText(int n, std::string& text, PropExtra& extra) const {
  const float common = GetCommonPointData(n);
  if (common != kMixedValue || !ValidSlot(n)) {
    text = FixedText(common);
    return;
  }
  text.clear();
  if (extra.buffers.empty()) extra.buffers.resize(1);
  std::vector<uint8_t>& list = extra.buffers[0];
  list.clear();
  for (const Curve* curve : curves.curves) {
    for (const CurvePoint& p : curve->points) AppendBytes(list, &p.data[n], sizeof(float));
  }
}

// The counterpart of GetPointDataText: a non-empty list wins over the text and is dealt out in the
// same curve and point order, regardless of the selection.
bool Shape::SetPointDataFromText(int n, const std::string& text, const PropExtra* extra) {
  if (!ValidSlot(n)) return false;
  if (!extra || extra->buffers.empty() || extra->buffers[0].empty()) {
    return SetPointData(n, ParseFloat(text), false);
  }
  const std::vector<uint8_t>& list = extra->buffers[0];
  const size_t count = list.size() / sizeof(float);
  size_t next = 0;
  for (Curve* curve : curves.curves) {
    for (CurvePoint& p : curve->points) {
      // A list shorter than the shape leaves the remaining points as they are.
      if (next == count) return true;
      // Copied bytewise, because a byte buffer promises no alignment for float.
      std::memcpy(&p.data[n], list.data() + next * sizeof(float), sizeof(float));
      ++next;
    }
  }
  return true;
}

void Shape::SetFirstCurveDataSlot(int n, const std::vector<float>& values) {
  if (!ValidSlot(n) || curves.empty()) return;
  CurvePointList& points = curves[0]->points;
  // All or nothing: a list that does not match the point count changes no point.
  if (values.empty() || values.size() != points.size()) return;
  for (size_t i = 0; i < points.size(); ++i) points[i].data[n] = values[i];
}

void Shape::StepPointData(int n, int32_t id, int low, int high) {
  CurvePoint* p = PointOf(id);
  if (!p || !ValidSlot(n) || !std::isfinite(p->data[n])) return;
  // Cycles through low to high: with 0 to 3, a stored 2.6 rounds to 3, steps to 4 and wraps to 0.
  // The finite check above matters because lround has no defined result for infinity or NaN.
  const long v = std::lround(p->data[n]) + 1;
  p->data[n] = static_cast<float>(v >= low && v <= high ? v : low);
}

// --- Point types ---------------------------------------------------------------------------

int32_t Shape::GetCommonPointType() const {
  Common<int32_t> common;
  auto take = [&](int32_t t) { common.Take(t, t == common.value); };
  if (!InPointEditMode()) {
    for (const Curve* curve : curves.curves) {
      for (const CurvePoint& p : curve->points) take(p.type);
    }
  } else {
    for (int32_t id : selection) {
      const CurvePoint* p = PointOf(id);
      if (!p) return kMixedType;
      take(p->type);
    }
  }
  if (!common.any) return kNoPointType;
  return common.mixed ? kMixedType : common.value;
}

bool Shape::SetPointType(int32_t type, bool all) {
  if (type < CurvePoint::kCorner || type > CurvePoint::kArc) return false;
  if (!InPointEditMode() || all) {
    for (Curve* curve : curves.curves) {
      for (CurvePoint& p : curve->points) SetPointTypeOne(type, p);
    }
    return true;
  }
  bool changed = false;
  for (int32_t id : selection) {
    CurvePoint* p = PointOf(id);
    // Points that already have the type are passed over, so their handles stay as they are and
    // they do not count as a change.
    if (!p || p->type == type) continue;
    SetPointTypeOne(type, *p);
    changed = true;
  }
  return changed;
}

void Shape::SetPointTypeOne(int32_t type, CurvePoint& p) const {
  // Must look at the old type, so it precedes the assignment below.
  if (p.type == CurvePoint::kCorner || p.type == CurvePoint::kAutoSmooth) {
    p.handleIn.y = p.handleOut.y = p.position.y;
  }
  p.type = type;
  if (type == CurvePoint::kSmoothCubic) {
    const Point3 a = p.handleIn - p.position;
    const Point3 b = p.handleOut - p.position;
    const float la = std::sqrt(Dot(a, a));
    const float lb = std::sqrt(Dot(b, b));
    // A handle on its point has no direction: the other alone gives it.
    Point3 d{};
    // Subtracting the unit incoming direction and adding the outgoing one gives the bisecting
    // tangent. Handle offsets (-3, 0, 0) and (0, 0, 1) give a direction of about (0.71, 0, 0.71)
    // and the mean length 2.
    if (la > 0.0f) d = d - a * (1.0f / la);
    if (lb > 0.0f) d = d + b * (1.0f / lb);
    const float ld = std::sqrt(Dot(d, d));
    // Handles pointing the same way cancel out, and two handles on the point give nothing; both
    // cases keep the handles unchanged.
    if (ld > 1e-6f) {
      d = d * (1.0f / ld);
      const float m = (la + lb) * 0.5f;
      p.handleOut = p.position + d * m;
      p.handleIn = p.position - d * m;
    }
  }
  if (heightSlot < 0) {
    p.handleIn.y = p.handleOut.y = p.position.y;
  } else if (heightSlot + 2 < CurvePoint::kDataCount) {
    // The handle heights are stored relative to the point's own height.
    const float base = WorldHeight(p.position);
    p.data[heightSlot + 1] = WorldHeight(p.handleIn) - base;
    p.data[heightSlot + 2] = WorldHeight(p.handleOut) - base;
  }
}

// Unlike the data text, the list is filled even when all types agree. Each record is the shape
// index followed by the raw bytes of the point, the layout SetPointTypeFromText reads back.
void Shape::GetPointTypeText(std::string& text, PropExtra& extra) const {
  const int32_t common = GetCommonPointType();
  text = common == kMixedType ? std::string() : std::to_string(common);
  if (extra.buffers.empty()) extra.buffers.resize(1);
  std::vector<uint8_t>& list = extra.buffers[0];
  list.clear();
  for (const Curve* curve : curves.curves) {
    for (const CurvePoint& p : curve->points) {
      AppendBytes(list, &shapeIndex, sizeof(int32_t));
      AppendBytes(list, &p, sizeof(CurvePoint));
    }
  }
}

bool Shape::SetPointTypeFromText(const std::string& text, const PropExtra* extra) {
  const bool withList = extra && !extra->buffers.empty() && !extra->buffers[0].empty();
  if (withList) {
    // Whole records only; the first must name this shape's slot.
    const std::vector<uint8_t>& list = extra->buffers[0];
    const size_t records = list.size() / kTypeRecordSize;
    if (records == 0) return false;
    int32_t slot = 0;
    std::memcpy(&slot, list.data(), sizeof(int32_t));
    if (slot != shapeIndex) return false;
    for (Curve* curve : curves.curves) curve->UpdateAutoTangents();
    size_t next = 0;
    for (Curve* curve : curves.curves) {
      for (CurvePoint& p : curve->points) {
        if (next == records) return true;
        // Restores the whole point, handles and id included, not just its type.
        std::memcpy(&p, list.data() + next * kTypeRecordSize + sizeof(int32_t), sizeof(CurvePoint));
        ++next;
      }
    }
    return true;
  }
  // Tangents are brought up to date first, because SetPointTypeOne builds the new handles from the
  // current ones; afterwards they are refreshed for points whose neighbours changed.
  for (Curve* curve : curves.curves) curve->UpdateAutoTangents();
  const bool changed = SetPointType(ParseInt(text), false);
  if (changed) {
    for (Curve* curve : curves.curves) curve->UpdateAutoTangents();
  }
  return changed;
}

}  // namespace caldrix
