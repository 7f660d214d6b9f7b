#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

// One control point of a curve: its position, two tangent handles (absolute positions, not
// offsets), a point id that is stable within its curve, the point type and sixteen data values
// whose meaning the owning object gives (widths, heights, angles...). Copied by value; undo
// records and side lists copy the whole 108 bytes, so the layout is fixed.
struct CurvePoint {
  // Point types; the numbers are stored in files.
  enum Type : int32_t {
    kCorner = 0,       // both handles on the position
    kAutoSmooth = 1,   // handles computed from the neighbours by Curve::UpdateAutoTangents
    kSmoothCubic = 2,  // user handles, collinear and of nearly equal length
    kFreeCubic = 3,    // user handles, independent
    kArc = 4,          // on the circle through the previous point, itself and the next point
  };
  static constexpr int kDataCount = 16;

  Point3 position{};
  Point3 handleIn{};
  Point3 handleOut{};
  // Unique within the curve; -1 marks a point without a source, whose outgoing segment is
  // always straight.
  int32_t id = 0;
  int32_t type = kAutoSmooth;
  float data[kDataCount] = {};

  // Reclassifies a smooth or free cubic point from its handles: coinciding handles on the
  // point make a corner, equally long opposite handles make a free point smooth. Other types
  // are left alone.
  void UpdateTypeFromHandles();

  // Whether the point makes a sharp corner: always for corners, never for automatic, smooth
  // and arc points; a free cubic point when a handle sits on it or the handles are not
  // opposite within about a degree.
  bool IsCorner() const;

  // Same id, same type and every data value closer than `tolerance` (strictly).
  bool SameAttributes(const CurvePoint& other, float tolerance) const;
};

static_assert(sizeof(CurvePoint) == 108, "undo records and side lists copy 108-byte points");
static_assert(std::is_trivially_copyable_v<CurvePoint>);

// The contiguous list of a curve's points. Resizing fills with default points (type automatic
// smooth, id 0, everything else 0).
class CurvePointList : public std::vector<CurvePoint> {
 public:
  using std::vector<CurvePoint>::vector;

  // Inserts a copy before `index`; index == size() appends. An index beyond the end appends.
  void Insert(size_t index, const CurvePoint& point);

  // Reverses the order and swaps every point's handleIn and handleOut, so that the points run
  // the other way along the same shape.
  void Reverse();
};

}  // namespace caldrix
