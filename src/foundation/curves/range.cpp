/*
 * Holds a number that varies along t from 0 to 1, stored as a curve whose x is t and whose z is
 * the value. Changes to the curve only set dirty_; the next read that needs samples rebuilds the
 * polyline through Resample, so even const reads can write to the object. Evaluate interpolates in
 * those samples and may add a random variance. Two stored forms, one text line and a series of
 * keys, keep point positions but no handles.
 */
#include "foundation/curves/range.h"

#include <cmath>

#include "foundation/keyvalue.h"
#include "foundation/log.h"
#include "foundation/math/random.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"

namespace caldrix {

namespace {

constexpr float kEndTolerance = 1e-5f;
constexpr int kStepsPerSegment = 80;
constexpr int kBlendPoints = 100;

// Clamps without requiring lo <= hi (an owner may set the bounds in either order): the upper
// bound wins, as the program always clamped.
float ClampInto(float v, float lo, float hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

// "x,z" as the key form stores a point; an unreadable part is 0.
Point3 ReadPointValue(std::string_view text) {
  size_t used = 0;
  Point3 point;
  point.x = static_cast<float>(ParseCDouble(text, &used));
  // The second number is read only if the comma directly follows the first: in "0.5,2" used is 3,
  // text[3] is the comma and z becomes 2.
  if (used > 0 && used < text.size() && text[used] == ',')
    point.z = static_cast<float>(ParseCDouble(text.substr(used + 1)));
  return point;
}

std::string PointKey(size_t index) { return "P" + std::to_string(index); }

}  // namespace

Range::Range() { SetValue(0.0f); }

// The positions are not clamped here. Resample clamps the samples, but Evaluate reads the two ends
// from the control points themselves, so an end value outside the bounds shows unless the caller
// asks for clamping.
void Range::SetCurvePoints(const std::vector<Point3>& positions) {
  curve.SetPoints(positions, nullptr, false);
  dirty_ = true;
}

void Range::SetValue(float v) {
  v = ClampInto(v, minimum, maximum);
  curve.SetFromPolyline({{0.0f, 0.0f, v}, {1.0f, 0.0f, v}});
  dirty_ = true;
}

void Range::SetEndPointValue(bool last, float v) {
  v = ClampInto(v, minimum, maximum);
  if (curve.points.empty()) return SetValue(v);
  CurvePoint& point = last ? curve.points.back() : curve.points.front();
  // The handles take the same height but keep their x, so they lie level with the moved point.
  point.position.z = point.handleIn.z = point.handleOut.z = v;
  dirty_ = true;
}

void Range::SetStartValue(float v) { SetEndPointValue(false, v); }

void Range::SetEndValue(float v) { SetEndPointValue(true, v); }

// Mirrors the values about the middle of the bounds: with 0 to 10, 3 becomes 7, and an outlying 12
// becomes -2 and is clamped to 0. The handles collapse onto their points.
void Range::Invert() {
  for (CurvePoint& point : curve.points) {
    point.position.z = ClampInto(minimum + maximum - point.position.z, minimum, maximum);
    point.handleIn = point.handleOut = point.position;
  }
  dirty_ = true;
}

// Only a two-point curve counts as flat; three points of equal value do not.
bool Range::IsFlat() const {
  return curve.points.size() == 2 &&
         std::fabs(curve.points[0].position.z - curve.points[1].position.z) < kEndTolerance;
}

void Range::Resample() const {
  if (!dirty_) return;
  // The automatic handles are derived from the points; the range's own curve gets them
  // fresh, so that what its editors show and the samples agree.
  curve.UpdateAutoTangents();
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> info;
  curve.Tessellate(points, false, &info, Curve::kNoValue, 0, kStepsPerSegment);
  // The curve can swing past its control points between them, so the samples need their own clamp.
  for (Point3& point : points) point.z = ClampInto(point.z, minimum, maximum);
  samples_.Clear();
  samples_.closed = false;
  // The vertex info is kept only if it matches the points one to one. The sizes have to be
  // compared before the points are moved away below.
  if (info.size() == points.size()) samples_.vertexInfo = std::move(info);
  samples_.points = std::move(points);
  dirty_ = false;
}

const Polyline& Range::GetSamples() const {
  Resample();
  return samples_;
}

float Range::Evaluate(float t, bool withVariance, bool clampToRange) const {
  Resample();
  t = ClampInto(t, 0.0f, 1.0f);
  float result = 0.0f;
  const std::vector<Point3>& samples = samples_.points;
  if (curve.points.empty()) {
    result = 0.0f;
  } else if (std::fabs(t) < kEndTolerance) {
    result = curve.points.front().position.z;
  } else if (std::fabs(t - 1.0f) < kEndTolerance) {
    result = curve.points.back().position.z;
  } else if (samples.empty()) {
    // A single-point curve has no samples: its one value holds everywhere.
    result = curve.points.back().position.z;
  } else {
    // Finds the first sample beyond t. The one before it is then at or below t, so b.x - a.x
    // cannot be zero. With samples (0.25, 2) and (0.5, 4), t = 0.3 gives 2 + 2 * 0.05 / 0.25 =
    // 2.4.
    size_t next = 0;
    while (next < samples.size() && !(samples[next].x > t)) ++next;
    if (next == samples.size()) {
      result = samples.back().z;
    } else if (next == 0) {
      result = samples[0].z;
    } else {
      const Point3& a = samples[next - 1];
      const Point3& b = samples[next];
      result = a.z + (b.z - a.z) * (t - a.x) / (b.x - a.x);
    }
  }
  // One draw on every call keeps the program's random sequence independent of the flags.
  const float r = RandomUnit();
  // A draw of 0.75 with variance 4 adds 2. The clamp follows, so variance cannot carry a clamped
  // result past the bounds.
  if (withVariance && variance > 0.0f) result += (2.0f * r - 1.0f) * variance;
  if (clampToRange) result = ClampInto(result, minimum, maximum);
  return result;
}

// Works on magnitudes, so a sample of -5 counts as 5 before the variance is added and the sum is
// clamped.
float Range::GetMaxValue() const {
  Resample();
  float largest = 0.0f;
  for (const Point3& sample : samples_.points) largest = std::max(largest, std::fabs(sample.z));
  return ClampInto(largest + variance, minimum, maximum);
}

// Blends two flat ranges by their single values (2 and 6 at f = 0.25 give 3) and others point by
// point. Values are read from a and b before this range's curve and variance are written, so
// either may be this range. Each Evaluate call draws a random number, so changing kBlendPoints
// also shifts the random sequence.
float Range::Interpolate(const Range& a, const Range& b, float f) {
  const float newVariance = a.variance + (b.variance - a.variance) * f;
  if (a.IsFlat() && b.IsFlat()) {
    const float va = a.Evaluate(0.0f, false, true);
    const float vb = b.Evaluate(0.0f, false, true);
    SetValue(va + (vb - va) * f);
  } else {
    std::vector<Point3> points;
    points.reserve(kBlendPoints);
    float x = 0.0f;
    // The points lie 0.01 apart, so the last is at about 0.99; beyond it Evaluate holds the last
    // value.
    for (int i = 0; i < kBlendPoints; ++i) {
      const float za = a.Evaluate(x, false, true);
      const float zb = b.Evaluate(x, false, true);
      points.push_back({x, 0.0f, ClampInto(za + (zb - za) * f, minimum, maximum)});
      x += 0.01f;
    }
    SetCurvePoints(points);
  }
  variance = newVariance;
  dirty_ = true;
  return newVariance;
}

std::string Range::ToString() const {
  std::string text = FormatFixed(value, 6) + "," + FormatFixed(minimum, 6) + "," +
                     FormatFixed(maximum, 6) + "," + FormatFixed(variance, 6) + "," +
                     std::to_string(curve.points.size());
  for (const CurvePoint& point : curve.points)
    text += "," + FormatFixed(point.position.x, 6) + "," + FormatFixed(point.position.z, 6);
  return text;
}

bool Range::FromString(std::string_view text) {
  std::vector<std::string> fields;
  SplitString(text, fields, ',');
  // Up to five fields leave no room for a point, so the leading number alone becomes a flat curve
  // within the present bounds.
  if (fields.size() <= 5) {
    SetValue(static_cast<float>(ParseCDouble(text)));
    variance = 0.0f;
    dirty_ = true;
    return true;
  }
  auto number = [&](size_t index) { return static_cast<float>(ParseCDouble(fields[index])); };
  const int64_t count = ParseCInteger(fields[4]);
  // Five leading fields come before the x,z pairs, so 9 fields hold 2 points. The count is checked
  // before any member is written, which leaves the range unchanged when the text is refused.
  const int64_t pairs = static_cast<int64_t>(fields.size() - 5) / 2;
  if (count < 0 || count > Curve::kMaxPoints || count > pairs) {
    LogWarning("Range text with point count %lld but %lld points is ignored",
               static_cast<long long>(count), static_cast<long long>(pairs));
    return false;
  }
  value = number(0);
  minimum = number(1);
  maximum = number(2);
  // Limits the variance to the width of the new bounds, which must therefore be set first: bounds
  // 2 to 10 turn 20 into 8.
  variance = std::max(std::min(number(3), std::fabs(maximum - minimum)), 0.0f);
  if (count > 0) {
    std::vector<Point3> points;
    points.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
      points.push_back({number(5 + 2 * i), 0.0f, number(6 + 2 * i)});
    SetCurvePoints(points);
  }
  dirty_ = true;
  return true;
}

// Load reads the keys in this same order: variance, count, then P0, P1 and so on. The bounds are
// not written and stay as the loading range has them.
void Range::Save(KeyValueWriter& writer, std::string_view name) const {
  writer.Write("Var", FormatFloatShort(variance));
  writer.Write(name, std::to_string(curve.points.size()));
  for (size_t i = 0; i < curve.points.size(); ++i) {
    const Point3& p = curve.points[i].position;
    writer.Write(PointKey(i), FormatFloatShort(p.x, ',') + FormatFloatShort(p.z));
  }
}

bool Range::Load(KeyValueReader& reader, std::string_view name) {
  std::string text;
  const float newVariance =
      reader.Read("Var", text) ? static_cast<float>(ParseCDouble(text)) : 0.0f;
  const int64_t count = reader.Read(name, text) ? ParseCInteger(text) : 0;
  const bool countValid = count >= 0 && count <= Curve::kMaxPoints;
  // The point keys are consumed even when the count is refused, so the owner's later keys
  // still read in order.
  std::vector<Point3> points;
  for (int64_t i = 0; !countValid || i < count; ++i) {
    if (!reader.Read(PointKey(static_cast<size_t>(i)), text)) break;
    if (countValid) points.push_back(ReadPointValue(text));
  }
  if (!countValid || static_cast<int64_t>(points.size()) < count) {
    LogWarning("Range \"%.*s\" with point count %lld but %zu point keys is ignored",
               static_cast<int>(name.size()), name.data(), static_cast<long long>(count),
               points.size());
    return false;
  }
  // Members change only from here on, so a refused load keeps the old range. A count of 0 takes
  // the new variance but leaves the curve alone.
  variance = newVariance;
  if (count > 0) {
    for (Point3& point : points) point = {point.x, 0.0f, point.z};
    SetCurvePoints(points);
  }
  dirty_ = true;
  return true;
}

// Maps t from left to right and v from the bottom up; the lower limits on size and span prevent a
// division by zero. In a rectangle 50 high from top 0, with bounds 0 to 10, v = 5 lands at y = 25,
// and v = 0 gives 50, which is clamped to 49 because the bottom edge is exclusive.
Point2 Range::MapToRect(float t, float v, const Rect& rect) const {
  const float width = static_cast<float>(std::max(rect.right - rect.left, 1));
  const float height = static_cast<float>(std::max(rect.bottom - rect.top, 1));
  const float span = std::max(maximum - minimum, 0.01f);
  const float x = static_cast<float>(rect.left) + t * width;
  const float y = static_cast<float>(rect.top) + height - (v - minimum) * height / span;
  return {ClampInto(x, static_cast<float>(rect.left), static_cast<float>(rect.right - 1)),
          ClampInto(y, static_cast<float>(rect.top), static_cast<float>(rect.bottom - 1))};
}

void Range::Draw(RangeDrawTarget& target, const Rect& rect, uint32_t colorRef,
                 std::optional<HandleSize> handleSize, int selectedIndex, bool drawFlat) const {
  std::vector<Point2> line;
  // With drawFlat, a varying curve is also drawn as a level line at its start value.
  if (IsFlat() || drawFlat) {
    const float v = Evaluate(0.0f, false, true);
    line = {MapToRect(0.0f, v, rect), MapToRect(1.0f, v, rect)};
  } else {
    for (const Point3& sample : GetSamples().points)
      line.push_back(MapToRect(sample.x, sample.z, rect));
  }
  target.DrawLine(line, colorRef & 0x00FFFFFFu);
  if (!handleSize) return;
  // Icons mark the control points, not the samples, each centred on its point; a selectedIndex
  // that matches no point leaves them all unselected.
  for (size_t i = 0; i < curve.points.size(); ++i) {
    const Point3& p = curve.points[i].position;
    const Point2 at = MapToRect(p.x, p.z, rect);
    Rect icon;
    icon.left = static_cast<int>(std::round(at.x - handleSize->width / 2.0f));
    icon.top = static_cast<int>(std::round(at.y - handleSize->height / 2.0f));
    icon.right = icon.left + handleSize->width;
    icon.bottom = icon.top + handleSize->height;
    target.DrawStripIcon(icon,
                         static_cast<int>(i) == selectedIndex ? kSelectedPointIcon : kPointIcon);
  }
}

}  // namespace caldrix
