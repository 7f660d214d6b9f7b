#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/point2.h"
#include "foundation/polylines/polyline.h"

namespace caldrix {

class KeyValueReader;
class KeyValueWriter;

// Where a Range draws its curve: the range editor's canvas implements it.
class RangeDrawTarget {
 public:
  struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  struct HandleSize {
    int width = 0;
    int height = 0;
  };

  virtual ~RangeDrawTarget() = default;
  // One connected anti-aliased line of width 1 through `points`, in the opaque colour of
  // `colorRef` (0x00BBGGRR).
  virtual void DrawLine(const std::vector<Point2>& points, uint32_t colorRef) = 0;
  // Icon `icon` of the main frame's small icon strip, centred in `rect`.
  virtual void DrawStripIcon(const Rect& rect, int icon) = 0;
};

// One shaping parameter of the procedural trees and the plant editors: a value along t from 0
// to 1 given by a response curve in the XZ plane (x = t, z = value), with a random variance
// added on demand, bounded by minimum and maximum. A value embedded in its owner, which sets
// minimum and maximum after construction. Not for use from two threads at once: evaluation
// rebuilds the cached samples and draws from the program-wide random generator.
class Range {
 public:
  using Rect = RangeDrawTarget::Rect;
  using HandleSize = RangeDrawTarget::HandleSize;

  // Icons of the curve points in the small icon strip.
  static constexpr int kPointIcon = 45;
  static constexpr int kSelectedPointIcon = 46;

  float minimum = -600.0f;
  float maximum = 600.0f;
  // A number carried by the text form; nothing here computes with it.
  float value = 0.0f;
  // Half-width of the random offset of Evaluate. Call MarkDirty after changing it directly.
  float variance = 0.0f;
  // The response curve, open, points ordered by x. Call MarkDirty after changing it directly.
  // Resampling (also of a const range) recomputes its automatic tangent handles, which are
  // derived from the points.
  mutable Curve curve;

  // The flat curve at 0.
  Range();

  // The flat curve at v, clamped into [minimum, maximum]; the variance stays.
  void SetValue(float v);
  // The z of the first (last) point and of both its handles become v, clamped; x and y stay.
  // Without points, SetValue.
  void SetStartValue(float v);
  void SetEndValue(float v);
  // Mirrors every point's z within [minimum, maximum] and puts its handles on the point.
  void Invert();
  // Exactly two points whose values differ by less than 1e-5.
  bool IsFlat() const;

  // The curve's value at t (clamped into 0..1; the end points' own values within 1e-5 of the
  // ends, else interpolated along the samples). Draws one number from the program-wide
  // random generator on every call, whatever the flags, so the sequence of later draws does
  // not depend on them; with `withVariance` the draw offsets the value by up to ±variance.
  float Evaluate(float t, bool withVariance, bool clampToRange) const;
  // The largest absolute sample value plus the variance, clamped into [minimum, maximum].
  float GetMaxValue() const;
  // Rebuilds the samples when the curve or variance changed, first recomputing the curve's
  // automatic tangent handles; nothing otherwise.
  void Resample() const;
  void MarkDirty() { dirty_ = true; }
  bool IsDirty() const { return dirty_; }
  // The tessellated curve (80 steps per segment), values clamped into [minimum, maximum].
  const Polyline& GetSamples() const;

  // Makes this range the blend of a and b at fraction f and returns the new variance. a or b
  // may be this range itself.
  float Interpolate(const Range& a, const Range& b, float f);

  // The text form of property values: "value,minimum,maximum,variance,count" and ",x,z" per
  // point, every number with six decimals.
  std::string ToString() const;
  // Reads the text form. Up to five fields: the text's leading number becomes the flat value
  // and the variance 0. With six or more, a point count that is negative, above
  // Curve::kMaxPoints or beyond the fields present rejects the whole text: nothing changes,
  // one log line, and the answer is false.
  bool FromString(std::string_view text);

  // The key form of tree style files: "Var", `name` = the point count, "P0", "P1", ... as
  // "x,z". Minimum, maximum and value are the owner's.
  void Save(KeyValueWriter& writer, std::string_view name) const;
  // Reads the key form. A missing count keeps the curve (the variance is still read). A count
  // that is negative, above Curve::kMaxPoints or larger than the point keys present rejects
  // the whole range: its point keys are still consumed, nothing changes, one log line, false.
  bool Load(KeyValueReader& reader, std::string_view name);

  // Where the curve point (t, value) lies in `rect`: maximum at the top, minimum at the bottom.
  Point2 MapToRect(float t, float v, const Rect& rect) const;
  // Draws the curve (a flat line when flat or `drawFlat`) and, when a handle size is given,
  // an icon at every curve point, the selected one marked.
  void Draw(RangeDrawTarget& target, const Rect& rect, uint32_t colorRef,
            std::optional<HandleSize> handleSize, int selectedIndex, bool drawFlat) const;

 private:
  void SetCurvePoints(const std::vector<Point3>& positions);
  void SetEndPointValue(bool last, float v);

  mutable bool dirty_ = true;
  mutable Polyline samples_;
};

}  // namespace caldrix
