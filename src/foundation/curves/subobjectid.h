#pragma once

#include <cstdint>

// The 32-bit name of one editable part of an outline: which point of which curve of which of
// an object's (up to four) shapes, and whether the point itself or one of its tangent handles
// is meant. Ids are stored as int32 (point ids, vertex source ids, selections), so everything
// here takes and returns int32_t; the bit layout is that of the unsigned value.
//
//   bits  0-15  point index within its curve
//   bits 16-26  curve index within the shape
//   bits 27-28  shape slot within the object (0..3)
//   bits 29-31  part: 0 the point, 4 its handleOut, 6 its handleIn

namespace caldrix {

struct SubObjectId {
  // All bits set: no sub-object.
  static constexpr int32_t kNone = -1;

  static constexpr int kCurveShift = 16;
  static constexpr int kShapeShift = 27;
  static constexpr int kPartShift = 29;
  static constexpr uint32_t kPointMask = 0xFFFFu;
  static constexpr uint32_t kCurveMask = 0x7FFu;
  static constexpr uint32_t kShapeMask = 0x3u;
  static constexpr uint32_t kPartMask = 0x7u;

  // How many points per curve, curves per shape and shapes per object an id can name.
  static constexpr int kMaxPoints = 1 << 16;
  static constexpr int kMaxCurves = 1 << 11;
  static constexpr int kMaxShapes = 4;

  // Part values (bits 29-31).
  static constexpr int kPartPoint = 0;
  static constexpr int kPartHandleOut = 4;  // 0x80000000
  static constexpr int kPartHandleIn = 6;   // 0xC0000000

  // Packs the fields; each must be in range (see Fits), bits beyond a field's width are cut.
  static constexpr int32_t Make(int pointIndex, int curveIndex, int shapeIndex = 0,
                                int part = kPartPoint) {
    return static_cast<int32_t>((static_cast<uint32_t>(pointIndex) & kPointMask) |
                                ((static_cast<uint32_t>(curveIndex) & kCurveMask) << kCurveShift) |
                                ((static_cast<uint32_t>(shapeIndex) & kShapeMask) << kShapeShift) |
                                ((static_cast<uint32_t>(part) & kPartMask) << kPartShift));
  }

  // True when a point index and a curve index can both be named by an id. Loaders and point
  // inserts check this so that two points never share an id.
  static constexpr bool Fits(int64_t pointIndex, int64_t curveIndex) {
    return pointIndex >= 0 && pointIndex < kMaxPoints && curveIndex >= 0 && curveIndex < kMaxCurves;
  }

  static constexpr int PointIndex(int32_t id) {
    return static_cast<int>(static_cast<uint32_t>(id) & kPointMask);
  }
  static constexpr int CurveIndex(int32_t id) {
    return static_cast<int>((static_cast<uint32_t>(id) >> kCurveShift) & kCurveMask);
  }
  static constexpr int ShapeIndex(int32_t id) {
    return static_cast<int>((static_cast<uint32_t>(id) >> kShapeShift) & kShapeMask);
  }
  static constexpr int Part(int32_t id) {
    return static_cast<int>((static_cast<uint32_t>(id) >> kPartShift) & kPartMask);
  }

  // The curve index; the point index goes to `pointIndex` when given.
  static constexpr int Split(int32_t id, int* pointIndex) {
    if (pointIndex) *pointIndex = PointIndex(id);
    return CurveIndex(id);
  }

  // The same id with another part (the shape, curve and point bits kept).
  static constexpr int32_t WithPart(int32_t id, int part) {
    return static_cast<int32_t>((static_cast<uint32_t>(id) & ~(kPartMask << kPartShift)) |
                                ((static_cast<uint32_t>(part) & kPartMask) << kPartShift));
  }

  // Only parts 4 and 6 name a handle; any other part value means the point itself.
  static constexpr bool IsHandleOut(int32_t id) {
    return id != kNone && Part(id) == kPartHandleOut;
  }
  static constexpr bool IsHandleIn(int32_t id) { return id != kNone && Part(id) == kPartHandleIn; }
  static constexpr bool IsHandle(int32_t id) { return IsHandleOut(id) || IsHandleIn(id); }
};

}  // namespace caldrix
