#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinevertexinfo.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

class Curve;

// A cached drawing of a polyline kept by the polyline that owns it (the renderer's wide line).
// This library only owns and destroys it; the drawing code creates and uses it.
class PolylineDrawing {
 public:
  virtual ~PolylineDrawing() = default;
};

// The tessellated form of one or more curves: points with a closed flag, one vertex-info
// record per point naming the control point each came from, and caches of its lengths and
// bounds. A plain value-like record: owners embed it and often write the lists directly.
//
// A "counted segment" below runs from point j to point j+1 (and, when closed, from the last
// point to point 0) and is taken only when vertexInfo is empty or point j's sourceId is not
// -1: segments starting at -1 vertices are the invisible bridges that join holes to their
// outline. Not synchronised: the getters write caches.
class Polyline {
 public:
  static constexpr float kNoValue = 9999999.0f;
  // Start value of running minimum squared distances (9999999 squared as a float).
  static constexpr float kFarDistance2 = 9.999998e13f;

  std::vector<Point3> points;
  bool closed = false;
  std::vector<PolylineVertexInfo> vertexInfo;
  // Owned; destroyed by the destructor, Clear and Assign only.
  std::unique_ptr<PolylineDrawing> wideLine;
  // Cached lengths; -1 is stale. Whoever changes points directly resets them.
  float length = -1.0f;
  float planLength = -1.0f;
  // Cached bounds grown to at least 1 on every axis, and the tight box; empty is stale.
  Box3 bounds;
  Box3 exactBounds;
  // Screen rectangle cache for the render pass numbered screenStamp.
  Box2 screenRect;
  int32_t screenStamp = 0;

  Polyline() = default;
  ~Polyline() = default;
  // Copies behave as Assign: the drawing is never shared.
  Polyline(const Polyline& other);
  Polyline& operator=(const Polyline& other);
  Polyline(Polyline&&) noexcept = default;
  Polyline& operator=(Polyline&&) noexcept = default;

  // --- Building ------------------------------------------------------------------------------

  // Empties points and vertex info (capacity kept), clears closed, marks lengths and boxes
  // stale, drops the drawing and resets the screen stamp.
  void Clear();

  // Copies points, closed flag, vertex info and every cache except the drawing (own drawing
  // dropped, the other's not shared).
  void Assign(const Polyline& other);

  // Clear, take the curve's closed flag and tessellate it (adaptive, default tolerance) with
  // the given settings (see Curve::Tessellate). With carryHeights the heights become piecewise
  // constant: each vertex takes the height of the latest vertex lying on a control point.
  void BuildFromCurve(const Curve& curve, int heightMode = 0, bool useIds = false,
                      float maxChord = kNoValue, int fixedSteps = 0, float heightRule = kNoValue,
                      bool carryHeights = false, uint32_t pickMask = 0,
                      const SurfaceHeightSource* surface = GetSurfaceHeightSource());

  // Tessellates a temporary curve made by Curve::SetPoints from the points, optional point
  // types (automatic smooth without) and closed flag; source ids are point indices.
  void BuildFromPoints(const std::vector<Point3>& positions, const std::vector<int32_t>* pointTypes,
                       bool closed, int heightMode = 0,
                       const SurfaceHeightSource* surface = GetSurfaceHeightSource());

  // --- Measures ------------------------------------------------------------------------------

  // The bounding box grown so that no side is thinner than 1 (exactBounds keeps the tight
  // one); the empty box without points.
  const Box3& GetBounds();

  // 3D length of every segment (bridges included, the closing one when closed).
  float GetLength();

  // Ground-plane (x, z) length of the counted segments.
  float GetPlanLength();

  // The point at 3D arc length s along the counted segments (zero-length ones passed over);
  // s below 0 extrapolates back along the first; beyond the end the last point of the list
  // (also when closed); the origin without points.
  Point3 GetPointAtDistance(float s) const;

  // --- Searches ------------------------------------------------------------------------------
  // Over the counted segments in order; the first of equal candidates wins. A segment index
  // reported is the segment's start, or its end point's index when the nearest point is that
  // end point (within 1e-5 per axis). Out pointers may be null.

  // Nearest point to p in 3D; t is the unclamped parameter of p on the winning segment.
  // Returns the distance; without counted segments nearest (0, 0, 0), segment -1, t 0 and the
  // root of kFarDistance2.
  float FindNearestPoint(const Point3& p, Point3* nearest, int* segment, float* t) const;

  // The same in the ground plane in double precision; p and nearest hold (x, z).
  double FindNearestPoint2D(const DPoint2& p, DPoint2* nearest, int* segment) const;

  // The same with a float query and result, projected in double precision.
  float FindNearestPoint2DFloat(const Point2& p, Point2* nearest, int* segment) const;

  // Closest approach of the segment a-b to the polyline: `first` on a-b and `second` on the
  // polyline (for a degenerate polyline segment, its start point first and the point of a-b
  // second). Returns the distance, or kNoValue with outputs untouched.
  float FindNearestToSegment(const Point3& a, const Point3& b, Point3* first, Point3* second,
                             int* segment) const;

  // FindNearestToSegment with a pick ray. With pixelTolerance not -1 and a view given, both
  // closest points must also lie closer than pixelTolerance squared pixels on its screen.
  // A hit writes the polyline point to `hit` and returns the 3D distance; a miss returns
  // kNoValue and leaves `hit` alone.
  float PickNearest(const Point3& rayStart, const Point3& rayEnd, Point3* hit, int* segment,
                    int pixelTolerance, const ScreenView* view) const;

  // --- Screen --------------------------------------------------------------------------------

  // The screen rectangle of the points in the view of render pass `passNumber`, cached until a
  // pass of another number asks; empty without points or when all lie behind the eye.
  Box2 GetScreenRect(int32_t passNumber, const ScreenView& view);

  // --- Drawing runs --------------------------------------------------------------------------
  // What the drawing code draws, so that no segment starting at a vertex with source id -1
  // (a hole bridge) is ever drawn and no batch needs a large buffer.

  // Replaces `runs` by the open runs of at most `maxBatch` points (at least 2): a full batch is
  // drawn and the next starts with its last point; a -1 vertex ends its run. With closeLast
  // on a closed polyline whose last vertex has a source, point 0 ends the last run.
  void GetDrawRuns(std::vector<std::vector<Point3>>& runs, bool closeLast,
                   size_t maxBatch = 500) const;

  // Replaces `out` by the runs of the part tessellated from the segment of `sourceId`: its
  // vertices, each run followed by the first vertex after it (point 0 after the last vertex
  // of a closed polyline). Nothing for id -1, records not matching the points, or a run of
  // fewer than 2 points.
  void GetSegmentRuns(int32_t sourceId, std::vector<std::vector<Point3>>& out) const;

  // --- Splitting and editing -----------------------------------------------------------------

  // Closed with vertex info: the vertices of each curve (sourceId bits 16-26) in out[curve],
  // bridge vertices dropped; otherwise one list of all points (none without points).
  void SplitByCurve(std::vector<std::vector<Point3>>& out) const;

  // The polyline as separate point lists: closed, SplitByCurve with each list explicitly
  // closed; open, lists ended after each -1 vertex.
  void GetCurvePointLists(std::vector<std::vector<Point3>>& out) const;

  // Sets every point's height; boxes and the 3D length become stale (plan length kept).
  void SetHeight(float y);

  // Joins each hole into this outer outline by two invisible bridge segments, in list order.
  void MergeHoles(const std::vector<Polyline*>& holes);

  // One step of MergeHoles: `outlines` are this outline followed by all holes, `bridges` the
  // bridges made so far (two points each), appended to.
  void MergeHole(const Polyline& hole, const std::vector<Polyline*>& outlines,
                 std::vector<Point3>& bridges);

 private:
  bool IsCounted(size_t j) const;
};

}  // namespace caldrix
