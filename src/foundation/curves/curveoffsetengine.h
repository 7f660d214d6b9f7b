#pragma once

#include <cstdint>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/curves/curvepoint.h"
#include "foundation/curves/outlineboundaries.h"

namespace caldrix {

// One source edge of a closed outline with its offset copy: the ends moved by the width along
// the edge's left normal (-dz, dx) / |d|. The copies keep the sourceIndex of their ends.
struct OffsetEdge {
  OffsetRecord start;
  OffsetRecord end;
  OffsetRecord offsetStart;
  OffsetRecord offsetEnd;
};

// Offsets a curve sideways in the ground plane and turns the result back into an editable
// curve (Curve::Offset runs one on its stack). The tessellated source is offset (open curves by
// the PolylineOffset wavefront, closed ones edge by edge with mitre, round and bevel joins),
// self-intersections are removed, runs of offset points that come from one source segment are
// refitted as cubic Bezier points, and with keepArcs the offsets of arc segments become arc
// points again.
//
// Inside the engine the source is mapped so that the larger extent of its box is 500 units, so
// every threshold below scales with the outline.
class CurveOffsetEngine {
 public:
  // The offset curve, at height 0, in the source's direction.
  CurvePointList result;
  // Set when a closed source had to be turned round to face up.
  bool reversed = false;
  bool closed = false;
  // The offset distance; negated with a reversed source and scaled while the engine works.
  double width = 0.0;
  // The normalised frame: (x - originX) * scale.
  double originX = 0.0;
  double originZ = 0.0;
  double scale = 1.0;
  // Source indices of the arc points the arc recognition has looked at.
  std::vector<int32_t> processedArcs;
  std::vector<OffsetEdge> edges;

  // Offsets `source` by `offsetWidth` (positive: to the left of the direction of travel, which
  // is outward for a closed curve facing up). True when `result` holds more than one point.
  // Fails for a width below 0.01 in magnitude, for an outline the tessellator cannot trace
  // (logged) and when nothing is left of the outline.
  bool Offset(const Curve& source, float offsetWidth, bool keepArcs);

  // The prepared, normalised copy of the source that the records' indices refer to.
  const CurvePointList& sourcePoints() const { return source_.points; }

 private:
  // A run of records that becomes curve points: an arc (its three points) or a polyline.
  struct Run {
    bool arc = false;
    std::vector<OffsetRecord> records;
  };

  void Normalize();
  void CleanRecords(std::vector<OffsetRecord>& records, bool isClosed) const;
  void JoinEdges(const OffsetEdge& a, const OffsetEdge& b, std::vector<OffsetRecord>& out) const;
  // False on a tessellator error, with the records unchanged.
  bool KeepOuterContour(std::vector<OffsetRecord>& records) const;
  // One pass; true when it cut a loop.
  bool CutLoops(std::vector<OffsetRecord>& records) const;
  void RotateToFirstSource(std::vector<OffsetRecord>& records) const;
  // One pass; true when it changed something or wants another pass.
  bool RecognizeArc(std::vector<OffsetRecord>& records);
  void SplitRuns(const std::vector<OffsetRecord>& records, std::vector<Run>& runs) const;
  void EmitArcRun(const Run& run);
  void EmitFittedRun(const Run& run);
  void AppendPoint(const CurvePoint& point);
  // A point at (x, 0, z) with its handles on it, taking id and data of source point `index`.
  CurvePoint PointFromSource(const OffsetRecord& record, int32_t type) const;

  Curve source_;
};

}  // namespace caldrix
