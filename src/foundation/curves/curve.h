#pragma once

#include <cstdint>
#include <vector>

#include "foundation/curves/curvepoint.h"
#include "foundation/math/box3.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polylinevertexinfo.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

class KeyValueReader;
class KeyValueWriter;
struct Matrix;

// One editable outline or path: an ordered list of control points and a closed flag. Segment i
// runs from point i to point i+1 (in a closed curve the last point connects back to point 0;
// no duplicate closing point is stored). A segment is a cubic Bezier through the points'
// handles, or part of a circular arc when one of its ends is a valid arc point.
//
// Point ids start at 1000 and only grow within a curve; attributes of a segment live on its
// start point. The owner keeps derived state current: after changing positions or types it
// calls UpdateAutoTangents, after building a closed outline SetWinding, then re-tessellates.
class Curve {
 public:
  // The id given to the first point of a new curve.
  static constexpr int32_t kFirstId = 1000;
  // Most points a curve may hold: every point must be nameable by a SubObjectId.
  static constexpr int kMaxPoints = 1 << 16;
  // "No value" for the float parameters below (no chord limit, default tolerance...).
  static constexpr float kNoValue = 9999999.0f;

  CurvePointList points;
  bool closed = false;
  int32_t nextId = kFirstId;

  // --- Filling -------------------------------------------------------------------------------

  // Replaces all points: point i at positions[i] with both handles on it, type types[i] (1,
  // automatic smooth, without a list), data 0 and ids from 1000; then orients the curve up (a
  // closed curve only) and computes the automatic tangents. A type list shorter than the
  // positions, a position that is not finite or more positions than kMaxPoints is refused
  // with a log line and the curve stays as it was; returns whether the points were replaced.
  bool SetPoints(const std::vector<Point3>& positions, const std::vector<int32_t>* types,
                 bool closed);

  // Replaces all points by corner points of an open curve, ids from 1000, handles on the
  // points, data 0; refused like SetPoints.
  bool SetFromPolyline(const std::vector<Point3>& positions);

  // --- Point types ---------------------------------------------------------------------------

  // Recomputes the handles of corner, automatic smooth and arc points from their neighbours;
  // smooth and free cubic points keep theirs.
  void UpdateAutoTangents();

  // CurvePoint::UpdateTypeFromHandles for every point.
  void UpdateTypesFromHandles();

  // Replaces arc points by explicit cubic points on their circles (arcs that cannot be built
  // become corners).
  void ConvertArcsToCubic();

  // ConvertArcsToCubic, then every corner and automatic point becomes a free cubic point with
  // its current handles (corners with both handles on the point).
  void ConvertToCubic();

  // Whether point `index` is an arc point that can be one: type 4, at least 3 points and not
  // an end of an open curve. Invalid arc points behave as corners.
  bool IsValidArcPoint(int index) const;

  // The positions of a valid arc point's previous point, itself and its next point; false
  // (outputs untouched) when `index` is not a valid arc point.
  bool GetArcPoints(int index, Point3* previous, Point3* point, Point3* next) const;

  // --- Orientation, closing, order -----------------------------------------------------------

  // Orients a closed curve so that the Newell normal of its tessellation points up (1) or
  // down (0); -1, an open curve, fewer than 2 points or an outline without area seen from
  // above (its normal level) do nothing. True when it was reversed.
  bool SetWinding(int up);

  // Reverses the direction. Ids (and, with rotateData, the data values) move by one point so
  // that they stay with the segments they describe; positions, handles and types stay with
  // their points.
  void Reverse(bool rotateData);

  // Sets the closed flag. Closing a curve of more than 2 points whose last point repeats the
  // first (within 1e-5) drops that last point; opening with appendClosingPoint appends a copy
  // of the first point (with a new id) when the ends differ, so the open curve still ends
  // where it started.
  void SetClosed(bool closed, bool appendClosingPoint);

  // --- Editing -------------------------------------------------------------------------------

  // Inserts a new point on segment `segment` at parameter t (0..1) without changing the
  // curve's shape. heightSlot (-1 for none, at most 13) names the data slot holding point
  // heights, measured downwards with depthFlag; `matrix` (identity when null) places the curve
  // in the world for those heights; slotModes (16 values, all 0 when null) says how each data
  // value of the new point is made: 0 copy the start point's, 1 linear, 2 angle in degrees
  // the short way round, 3 zero, 4 zero and the new point at height 0. Returns the new point's
  // index, or -1 when nothing was inserted (the end of an open curve, a segment out of range,
  // a parameter that is not within 0..1 or a curve already holding kMaxPoints points, the last
  // two logged).
  int SplitSegment(int segment, float t, int heightSlot, bool depthFlag, const Matrix* matrix,
                   const int* slotModes);

  // Merges every point that lies closer than minDistance (3D) to its following point into
  // that point. The indices erased are appended to `removed` (when given) as they were at
  // that moment.
  void MergeClosePoints(float minDistance, std::vector<int>* removed);

  // Gives the points ids firstId, firstId + 1, ... in order; nextId follows the last.
  void RenumberIds(int32_t firstId);

  // The largest point id, at least 1000.
  int32_t GetMaxPointId() const;

  // --- Geometry ------------------------------------------------------------------------------

  // Multiplies every position and both handles by the matrix (p·M).
  void Transform(const Matrix& matrix);

  // Bounds of the positions (handles excluded); the empty box without points.
  Box3 GetBounds() const;

  // Whether the curve is a circle: closed, 4 or 12 points and no corner, a ground-plane box at
  // least 0.1 wide and deep and square within 10 % of its width, and every vertex of its
  // tessellation (16 steps per segment) as far from the box centre within a tenth of the width.
  // On true: the box centre (y its middle), the first point and the radius.
  bool IsCircle(Point3& centre, Point3& first, float& radius) const;

  // Sets the heights of all points (and their handles) from the surface below them: mode 0
  // at `offset`, modes 1 to 4 on the surface picked through `surface` with the mode's filter
  // bits added to pickMask, mode 5 on height 0; the result is clamped to
  // [minHeight (9999999: -3600), 3600]. With a height slot the point keeps its own height
  // above (depthFlag: below) that surface and free handles their offsets. Only the local
  // heights change; local x and z stay.
  void ApplyHeights(const Matrix& matrix, int mode, float offset, int heightSlot, bool depthFlag,
                    float minHeight, uint32_t pickMask,
                    const SurfaceHeightSource* surface = GetSurfaceHeightSource());

  // Moves the curve sideways in the ground plane by `width` (positive: to the left of its
  // direction of travel, outward for a closed curve facing up) and makes it editable again:
  // runs of offset points become fitted cubic points, corners stay corners and, with keepArcs,
  // offset arcs become arc points. The result lies at height 0 and runs like the curve; the
  // closed flag and nextId stay, fitted points get id 0. False, with the curve unchanged, for a
  // width below 0.01 in magnitude, an outline the tessellator cannot trace (logged), or when
  // no more than one point would be left. See CurveOffsetEngine.
  bool Offset(float width, bool keepArcs);

  // --- Persistence -------------------------------------------------------------------------

  // Writes "Closed", "NumData" (16), "NumPoints", "NumData2" (the count again), then for each
  // point "P<i>" (x,y,z,0,id) followed by its sixteen "D<i>,<k>", then for each point "I<i>"
  // (type, handleIn, handleOut). Floats in the shortest text that keeps six decimals.
  void Save(KeyValueWriter& out) const;

  // Reads what Save writes, and the older forms: without "NumData2" the handles are left on
  // the origin and the type comes from a smoothness value (corner at 0.9 or more, else
  // automatic smooth), so the owner's next UpdateAutoTangents sets the handles. Loading is
  // lenient, so that older and hand-edited files keep their objects: a value that is missing,
  // short or no number takes its default (counts 0; a point at the origin, automatic smooth,
  // id 0, data 0; a missing "I" key a corner with both handles at the origin; fields not
  // reached keep these) and is noted to the reader (KeyValueReader::NoteDefault). Refused
  // (one log line, false, the curve as it was): a point count that is negative, beyond
  // kMaxPoints or more than the reader says the text can hold (KeyValueReader::CanHold), a
  // number that is not finite or out of the float (for ids and types, 32-bit) range, an
  // unknown point type, an id with no successor. nextId follows the largest id.
  bool Load(KeyValueReader& in);

  // --- Tessellation --------------------------------------------------------------------------

  // Replaces `out` by the curve's points sampled segment by segment, without a duplicate
  // closing point (the caller takes the closed flag from the curve). When vertexInfo is given
  // one record per point is appended to it (the caller empties it first).
  //  useIds      the records' sourceId is the start point's id (else its index)
  //  maxChord    kNoValue: none; else every segment gets 200 samples and simplification drops
  //              a point as collinear only below chords of at most this length
  //  heightMode  0 keeps the heights; 1..4 pick the surface below each sample through
  //              `surface`, 5 uses height 0 as the surface
  //  fixedSteps  0 adaptive; else exactly this many points per segment, nothing simplified
  //  tolerance   kNoValue: 0.005 in adaptive mode
  //  heightRule  kNoValue: add the surface height; -kNoValue: at least the surface; else on
  //              the surface but not below this value
  //  pickMask    filter of the vertical picks (the mode's bits are added)
  // The defaults are the settings other code means by tessellating "with default settings".
  void Tessellate(std::vector<Point3>& out, bool useIds = false,
                  std::vector<PolylineVertexInfo>* vertexInfo = nullptr, float maxChord = kNoValue,
                  int heightMode = 0, int fixedSteps = 0, float tolerance = kNoValue,
                  float heightRule = kNoValue, uint32_t pickMask = 0,
                  const SurfaceHeightSource* surface = GetSurfaceHeightSource()) const;

 private:
  // Replaces the points by points on the positions (handles on them, data 0, ids from 1000)
  // of the listed types or `defaultType`; refuses bad lists with a log line.
  bool MakePoints(const std::vector<Point3>& positions, const std::vector<int32_t>* types,
                  int32_t defaultType);
};

// One byte per record: 1 where the vertex lies exactly on a control point (t == 0) of type 0,
// 3 or 4 (a sharp corner or the start of an arc piece), else 0. `flags` is replaced; an empty
// list writes nothing. Builders keep flagged vertices sharp when they smooth or bevel.
void GetCornerFlags(const std::vector<PolylineVertexInfo>& vertexInfo, std::vector<uint8_t>& flags);

// Reverses the order of the lists (the lists themselves are not changed).
void ReversePointLists(std::vector<std::vector<Point3>>& lists);
void ReversePointLists(std::vector<std::vector<DPoint3>>& lists);

}  // namespace caldrix
