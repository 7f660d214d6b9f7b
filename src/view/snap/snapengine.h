#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"
#include "persist/objectref.h"

namespace caldrix {

class Object;
class Polyline;
class Shape;
class SnapCanvas;

// The snap kinds. A kind's bit value is also its rank: a candidate of a higher kind beats one
// of a lower kind whatever their distances. Query masks use the same bits.
enum SnapKind : int {
  kSnapNone = 0,
  kSnapGrid = 1,
  kSnapEdge = 2,
  kSnapTangent = 4,
  kSnapExtension = 8,
  kSnapPerpendicular = 16,
  kSnapMidpoint = 32,
  kSnapPoint = 64,
  kSnapCenter = 128,
  kSnapArc = 256,
};

// Subkinds rank candidates of one kind (higher wins).
enum SnapSubkind : int {
  kSubCenter = 0,      // Center: area centre; Tangent and Extension: a point on a line
  kSubGridLine = 1,    // one coordinate on the grid
  kSubGridPoint = 2,   // both coordinates on the grid
  kSubEdge = 3,        // nearest point of an outline
  kSubMidpoint = 4,    // middle of an outline segment
  kSubPerpAnchor = 5,  // perpendicular through an anchor on an outline
  kSubPerpOrigin = 6,  // perpendicular whose origin a tool supplies
  kSubPoint = 7,       // control point
  kSubArc = 8,         // tangent arc, or a tool's arc
};

// Restricts where candidates may lie relative to the cursor: kSnapLockX lets them differ
// from the cursor only in x, kSnapLockZ only in z; every other value restricts nothing.
enum SnapAxisLock : int {
  kSnapLockNone = -1,
  kSnapLockX = 0,
  kSnapLockZ = 2,
};

// Turns a cursor position on the ground into a snapped design point. One query collects
// candidates from the grid, from the outline of every visible scene object and from the
// current tool, and keeps the candidate of highest rank that lies within the pixel tolerance
// of the cursor on the screen; of equal rank the one offered last wins. Everything is judged
// in the ground plane: outline candidates take the cursor's height, nearness is measured on
// the screen in squared pixels.
//
// The engine remembers what it snapped to until the next new query, so that its owner can
// draw the tip and the aids (Render) and so that a second alignment line can be intersected
// with the first. It owns nothing: the outline it snapped to is remembered by its object's
// handle and shape slot, so an object deleted meanwhile simply draws no highlight. It reads
// the program's settings, view, scene and current tool through the installed
// SnapEnvironment. UI thread only; a query allocates nothing on the object pass.
class SnapEngine {
 public:
  // Fills the tip names on first use (a string table without nine of them is fatal).
  SnapEngine();

  // ---- Queries ----------------------------------------------------------------------------
  // Snaps `cursor` from `anchor`. `axisLock` is a SnapAxisLock, `typeMask` the kinds allowed
  // (-1: the setting "SnapTypes"). With `newQuery` false the call continues the previous
  // query from another anchor: nothing is cleared, only lines through the new anchor are
  // added, and the anchor goes back to the old one when nothing was accepted. With snapping
  // off the cursor comes back unchanged and the last outcome stays.
  const DPoint3& SnapPoint(const DPoint3& anchor, const DPoint3& cursor, int axisLock, int typeMask,
                           bool newQuery);
  // A new query with anchor and cursor both `point`.
  Point3 SnapFloatPoint(const Point3& point, int axisLock, int typeMask);
  // Starts a new query without collecting anything: callers may offer candidates themselves.
  void Begin(const DPoint3& anchor, const DPoint3& cursor, int axisLock, int typeMask);
  // Offers the grid point, or else the nearer grid line, of the current query.
  void SnapToGrid();
  // The rank and axis-lock test every candidate passes besides the screen test.
  bool Accepts(const DPoint3& point, int kind, int subkind) const;

  // ---- Candidates ------------------------------------------------------------------------
  // One outline's candidates: its points, midpoints, nearest edge point and centre when the
  // cursor is near its box and it is not `own` (the caller's own selected outline), lines
  // through the anchor when the anchor lies on it, and tangent arcs for `draggedId` (-1: none).
  void AddShapeCandidates(Shape& shape, bool own, int32_t draggedId);
  // One point of kind Point; `source` is the outline it belongs to (null: none).
  void AddPointCandidate(const DPoint3& point, const Shape* source);
  // The nearest point of an arc (radians, counter-clockwise from +x seen from above).
  void AddCandidate(const Point3& centre, float radius, float startAngle, float endAngle);
  // The cursor's projection on the ray from `origin` along `direction`; `extra` is the edge
  // direction of a perpendicular.
  void AddLineCandidate(const DPoint3& origin, const DPoint3& direction, int kind, int subkind,
                        const DPoint3& extra);
  // Lines through the anchor when it lies on the outline.
  void AddAnchorLines(const Shape& shape, bool own);
  // Moves an accepted line point onto the nearest crossing with a grid line.
  void RefineLineOnGrid();
  // Positions that make the dragged three-point-arc point's arc tangent to a straight neighbour.
  void AddArcTangentCandidates(const Shape& shape, int32_t draggedId);
  // The point nearest the cursor on the circle touching the line of unit `tangent` at `a` and
  // passing through `b`.
  void AddTangentArcPoint(const DPoint3& a, const DPoint3& b, const DPoint3& tangent);

  // ---- Drawing ---------------------------------------------------------------------------
  // Draws the tip and the aids of the last outcome next to the cursor (viewport pixels) in
  // the current render pass; only in the ordinary view pass.
  void Render(int x, int y);
  void Render(SnapCanvas& canvas, int x, int y);
  // The aids, each reading the outcome. The right-angle mark at `origin` along `direction`
  // and `extra`.
  void DrawPerpendicularAid(SnapCanvas& canvas, const DPoint3& origin, const DPoint3& direction,
                            const DPoint3& extra);
  void DrawOutsidePerpendicularAid(SnapCanvas& canvas);
  void DrawExtensionAid(SnapCanvas& canvas);
  void DrawTangentAid(SnapCanvas& canvas);
  void DrawCenterAid(SnapCanvas& canvas);
  void DrawMidpointAid(SnapCanvas& canvas);

  // ---- Outcome ---------------------------------------------------------------------------
  // Clears the outcome so that no stale marker is drawn and reloads the mask from the
  // settings (tools call it when they activate and deactivate).
  void Reset();
  int bestKind() const { return bestKind_; }
  int bestSubkind() const { return bestSubkind_; }
  const DPoint3& result() const { return result_; }
  const DPoint3& anchor() const { return anchor_; }
  const DPoint3& cursor() const { return cursor_; }
  const DPoint3& lineDirection() const { return lineDirection_; }
  const DPoint3& lineExtra() const { return lineExtra_; }
  const DPoint3& lineOrigin() const { return lineOrigin_; }
  const DPoint3& tangencyPoint() const { return tangencyPoint_; }
  const DPoint3& segmentStart() const { return segmentStart_; }
  const DPoint3& segmentEnd() const { return segmentEnd_; }
  const DPoint3& arcCentre() const { return arcCentre_; }
  double arcRadius() const { return arcRadius_; }
  double anchorHeight() const { return anchorHeight_; }
  int acceptedCount() const { return acceptedCount_; }
  int typeMask() const { return typeMask_; }
  int axisLock() const { return axisLock_; }
  // The outline the outcome came from, or null (none, or its object is gone).
  const Shape* source() const;

  // Selected objects offer their own candidates like any other (the mirror tool).
  bool includeSelected = false;
  // The grown-box test that keeps point, midpoint, edge and centre work to outlines near the
  // cursor. Off only to compare against a full scan.
  bool boxCulling = true;

 private:
  // The squared screen distance of `point` from the cursor; false when it cannot be projected
  // or is not finite.
  bool ScreenDistance2(const DPoint3& point, double& distance2) const;
  bool PassesScreen(const DPoint3& point) const;
  void Take(const DPoint3& point, int kind, int subkind);
  void SetSource(const Shape* shape);
  void ClearSource();
  void AddPointCandidates(const Shape& shape);
  void AddMidpointCandidates(const Shape& shape);
  void AddEdgeCandidate(const Shape& shape);
  void AddCenterCandidate(const Shape& shape);
  void OfferObjects();
  double GridSize() const;

  int bestKind_ = 0;
  int bestSubkind_ = 0;
  int typeMask_ = 0;
  DPoint3 anchor_;
  DPoint3 cursor_;
  double anchorHeight_ = 0.0;
  DPoint3 result_;
  bool queryActive_ = false;
  double cursorScreenX_ = 0.0;
  double cursorScreenY_ = 0.0;
  double tolerance2_ = 0.0;
  DPoint3 lineDirection_;
  DPoint3 lineExtra_;
  DPoint3 lineOrigin_;
  DPoint3 tangencyPoint_;
  DPoint3 segmentStart_;
  DPoint3 segmentEnd_;
  DPoint3 arcCentre_;
  double arcRadius_ = 0.0;
  int acceptedCount_ = 0;
  int axisLock_ = kSnapLockNone;
  // The source: an object's shape by handle and slot, or a tool's own outline (tools live as
  // long as the program).
  ObjectRef sourceObject_;
  int32_t sourceSlot_ = -1;
  const Shape* toolSource_ = nullptr;
  // The object whose candidates are being offered, while the object pass runs.
  Object* offering_ = nullptr;
};

// The nine tip names in the order of string 10231 (Edge, Grid, Point, Midpoint,
// Perpendicular, Tangent, Center, Arc, Extension); filled by the first engine.
const std::vector<std::string>& SnapTipNames();
// The tip name's index of a kind; -1 for values that are not a kind.
int SnapTipIndex(int kind);
// The index of the tip font in the program's font list.
int SnapTipFont();
// Splits a tip-name text: true when it holds exactly nine names.
bool ParseSnapTipNames(const std::string& text, std::vector<std::string>& names);

// `p` on the grid of `size` inches: turned by -`angle` about (0, depth) in the ground plane,
// x and z rounded half away from zero to whole steps, turned back. Positions more than 2^31
// steps from the grid's origin, a size that is not positive and finite, and points that are
// not finite give false and leave `out` unchanged.
bool RoundToGrid(const DPoint3& p, double size, float angle, double depth, DPoint3& out);

}  // namespace caldrix
