#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/curves/curvelist.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polyline.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

class Object;
class PersistStream;
struct ArcRecord;
class PickRecord;
class PropExtra;
class ShapeCanvas;
class ShapeSubObjectInfo;
struct ScreenView;
struct SegmentLengthLabel;

// The editable outline that most design objects embed: one or more curves in the shape's own
// frame, the matrix that places that frame in the world, the points selected during point
// editing, the cached tessellation of the placed curves, and the owner's settings for heights,
// data values and point editing. The first curve is the outline; further curves are holes
// when the owner allows them.
//
// An object holds up to four shapes, numbered by `shapeIndex`; the number travels in every
// SubObjectId so that one id names a point of one shape. A plain record embedded by value in
// its owner, used on the user-interface thread. The owner sets the settings right after
// construction; the shape changes them only in CopyFrom. Operations here never rebuild
// `outline`: the owner does that after it changed points, matrix or heights.
//
// Operations that take outside input (files, point lists, other shapes) refuse what they
// cannot hold with one log line and leave the shape as it was.
class Shape {
 public:
  // The file form's version ("ShapeVersion").
  static constexpr int32_t kVersion = 100;
  // Ids given to the points of a shape built from a point list or a single curve.
  static constexpr int32_t kFirstBuiltId = 500;
  // Two joined ends closer than this in the ground plane become one point.
  static constexpr float kJoinDistance = 3.0f;

  // The curves; the list owns them.
  CurveList curves;
  // Tessellation of the placed curves (holes merged in when allowHoles), rebuilt by the owner.
  Polyline outline;
  // Places the curves in the world (row vectors, translation in row 3).
  Matrix matrix;
  // Selected point ids (SubObjectId of this shape's slot), ascending as signed values, unique.
  std::vector<int32_t> selection;
  // Segment lengths are drawn also outside point-edit mode.
  bool alwaysShowLengths = false;
  // A point's data values describe the segment that starts at it (they move with the segment
  // when a curve is reversed).
  bool segmentData = false;
  // This shape's number in its owner, 0..3.
  int32_t shapeIndex = 0;
  // Data slot holding the point's height (the two after it: the handles' height offsets);
  // -1 when the shape carries no heights.
  int32_t heightSlot = -1;
  // The height slot is measured downward from the base height.
  bool heightsAreDepths = false;
  // Clamps of a height set by a vertical drag; handle offsets stay within ±maxHeight.
  float minHeight = 0.0f;
  float maxHeight = 0.0f;
  // Curves after the first are holes; without it only the first curve is kept.
  bool allowHoles = false;
  // A closed first curve is kept with its plane normal up (+y), every hole with it down.
  bool autoOrient = true;
  // A curve of this many points or fewer is deleted whole when one of its points is; also the
  // fewest points that deleting points leaves.
  int32_t minPoints = 2;
  // Data slot whose value above 1e-5 locks a point (never deleted); -1 for none.
  int32_t lockedSlot = -1;
  // Per data slot, how a point inserted into a segment gets its value (see Curve::SplitSegment).
  int32_t dataModes[16] = {};

  // Markers of the common-value queries.
  static constexpr float kMixedValue = 9999999.0f;
  static constexpr float kNoPointValue = -9999999.0f;
  static constexpr int32_t kMixedType = -2;
  static constexpr int32_t kNoPointType = -1;
  // Sizes of the side-list entries and undo records (little-endian, points as their 108 bytes).
  static constexpr size_t kTypeRecordSize = 112;
  static constexpr size_t kInsertRecordSize = 220;
  static constexpr size_t kDeleteRecordSize = 232;

  explicit Shape(int32_t shapeIndex = 0);
  ~Shape();
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  // --- Construction and copying --------------------------------------------------------------

  // Becomes a deep copy of `other` (curves, outline, matrix, selection and every setting) in
  // slot `newShapeIndex`; the selection's ids are moved to that slot. ownsCurves stays.
  void CopyFrom(const Shape& other, int32_t newShapeIndex);

  // Replaces everything by one curve through `points`: both handles on each point, the type at
  // the same index of `types`, data 0, ids from 500; closed as asked and, when closed, oriented
  // up. `matrix` becomes m; selection and outline are emptied. Refused (false, one log line,
  // nothing changed) for a type list shorter than the points, an unknown type, a position that
  // is not finite or more points than a SubObjectId can name.
  bool SetFromPoints(const Matrix& m, const std::vector<Point3>& points,
                     const std::vector<int32_t>& types, bool closed);

  // As SetFromPoints, but the points are copies of c's (types, handles and data kept) renumbered
  // from 500, and the curve is oriented by `orientation`: 1 up, 0 down, -1 unchanged.
  bool SetFromCurve(const Matrix& m, const Curve& c, bool closed, int orientation);

  // Takes over every curve of `source` in order (source left empty, nothing deleted there),
  // keeps only the first unless allowHoles and empties the selection. More curves than a
  // SubObjectId can name are refused: false, one log line, both lists unchanged.
  bool TakeCurves(CurveList& source);

  // Deletes every curve after the first and drops their ids from the selection.
  void RemoveHoles();

  // Opens or closes the first curve (a "Closed" row). Opening also deletes the holes; closing
  // drops a last point lying on the first (within 0.001), which would close the loop twice.
  // False, nothing changed, when there is no curve.
  bool SetFirstCurveClosed(bool closed);

  // --- Whole-outline edits -------------------------------------------------------------------

  // Moves the placement into the points: every curve is transformed by `matrix`, which becomes
  // the identity.
  void BakeMatrix();

  // Transforms the points' world positions by m while `matrix` stays. With autoOrient and a
  // closed first curve, closed curves that the transform turned over (a mirror) are reversed
  // so that the outline faces up and the holes down again; data move with the segments when
  // segmentData.
  void Transform(const Matrix& m);

  // Moves every curve sideways by `distance` in the world's ground plane (Curve::Offset with
  // keepArcs; positive grows a closed outline facing up and shrinks its holes) and empties the
  // selection. A curve whose offset fails stays as it was.
  void Offset(float distance, bool keepArcs);

  // Joins the first curve of `other` to this shape's first curve (both open). endA names the
  // first or last point of this curve, endB the first or last point of the other's; the other
  // curve is brought into this frame, reversed where the ends require it, and put after (endA
  // last) or before (endA first) this curve. The two meeting points become their average when
  // they are less than kJoinDistance apart in the ground plane. The points that come from the
  // other curve get new ids of this curve; the selection is emptied. `other` is not changed.
  // Refused (false, one log line) when a curve is missing or closed, an id names no end, or the
  // joined curve would hold more points than a SubObjectId can name.
  bool JoinCurve(int32_t endA, const Shape& other, int32_t endB);

  // The first curve's positions placed by `matrix` (empty without curves).
  void GetTransformedPoints(std::vector<Point3>& out) const;

  // Appends to `out` new open curves made from the selected points: per curve, a full copy
  // when all its points are selected, else the selected points when they form one run (a run
  // may wrap past the end of a closed curve), with its free ends made cubic with the handle
  // on the point. Curves with fewer than two selected points, or with gaps, give nothing.
  void CollectSelectedCurves(CurveList& out) const;

  // --- Outline building ----------------------------------------------------------------------

  // Rebuilds `outline` from the curves: heights applied to the curves themselves (heightMode
  // and baseHeight as Curve::ApplyHeights, heightRule as its minimum height), automatic
  // tangents updated, then copies placed by `matrix` are tessellated with SubObjectIds as
  // source ids, so every outline vertex names the control point its segment starts from.
  // With controlPointsOnly the surface is sampled at the control points only; a heightRule of
  // -kNoValue leaves the placed copies' heights alone. Holes are merged in when allowHoles.
  // Without curves the outline keeps what it had.
  void UpdatePolyline(int heightMode, float baseHeight, float maxChord = Curve::kNoValue,
                      bool controlPointsOnly = false, float heightRule = Curve::kNoValue,
                      uint32_t pickMask = 0);

  // Gives each point of `curve` the id point index | curveIndex << 16 | shapeIndex << 27.
  void AssignSubObjectIds(Curve& curve, int curveIndex) const;

  // The outline of a retaining wall: every segment at the height of the point it starts from
  // (the value in heightSlot, needed), flattened where neighbours differ by less than 0.05;
  // with `stepped` a vertical step joins levels, and a closed curve is drawn open back to its
  // start. Heights are also applied to the first curve itself.
  void UpdateFirstCurveHeights(float baseHeight, bool stepped, float maxChord, float minHeight);

  // The outline of a hedge: the first curve placed by `matrix` at baseHeight above the terrain
  // and the objects on it (heightSlot added), tessellated into `outline`, then widened in the
  // ground plane to the full `width` (BuildWideOutline; corners of the curve stay sharp, the
  // others round). `alongEdge` and `againstEdge` receive the band's two sides, `bands` its
  // contours with every point draped onto whatever `surface` hits below it (height 0 on a
  // miss). The first curve's own heights are set on the surface too. Without curves the three
  // outputs are empty and the outline keeps what it had.
  void BuildDrapedOutline(std::vector<Point3>& alongEdge, std::vector<Point3>& againstEdge,
                          std::vector<std::vector<Point3>>& bands, float baseHeight, float width,
                          float maxChord,
                          const SurfaceHeightSource* surface = GetSurfaceHeightSource());

  // --- Point data and point types ------------------------------------------------------------
  // Outside point-edit mode these act on every point, inside it on the selected points.
  // Side lists travel in the PropExtra's first buffer: a data list holds one float per point,
  // a type list one 112-byte record (int32 shapeIndex, then the point) per point, both in
  // curve and point order.

  // The value of slot n (0..15) that all points concerned share (within 1e-5); kMixedValue
  // when they differ, kNoPointValue without points.
  float GetCommonPointData(int n) const;
  // Sets slot n. Outside point-edit mode (or with `all`) on every point, and when n is the
  // height slot the handle height offsets of every point become 0; returns true. Inside it on
  // each selected point whose value differs (with segmentData, slot 0 only where the segment's
  // end point is selected too); returns whether a point changed.
  bool SetPointData(int n, float value, bool all);
  // The property text of slot n ("%f" of the common value) or, when mixed, the empty text and
  // the data list in `extra`.
  void GetPointDataText(int n, std::string& text, PropExtra& extra) const;
  // Without a list, SetPointData with the text as a number; with one, its values in order
  // (the points beyond the list keep theirs; a list that is not whole floats counts whole
  // values only). False for a slot out of range.
  bool SetPointDataFromText(int n, const std::string& text, const PropExtra* extra);
  // Slot n of each point of the first curve from `values`, when there is one value per point.
  void SetFirstCurveDataSlot(int n, const std::vector<float>& values);
  // Rounds point id's slot n to a whole number and adds 1; outside low..high it becomes low.
  void StepPointData(int n, int32_t id, int low, int high);

  // The point type all points concerned share; kMixedType, or kNoPointType without points.
  int32_t GetCommonPointType() const;
  // Sets the type (see SetPointTypeOne) outside point-edit mode or with `all` on every point
  // (true), inside it on each selected point of another type (whether any changed).
  bool SetPointType(int32_t type, bool all);
  // Gives `point` the type; a smooth point gets opposite handles of their mean length, and the
  // handles' heights follow the point (or go to the handle height slots).
  void SetPointTypeOne(int32_t type, CurvePoint& point) const;
  // "%d" of the common type (empty when mixed) and always the type list.
  void GetPointTypeText(std::string& text, PropExtra& extra) const;
  // Without a list, SetPointType with the text as a whole number; with one, the recorded
  // points written back in order. A list of another shape slot, or not of whole records,
  // changes nothing and gives false.
  bool SetPointTypeFromText(const std::string& text, const PropExtra* extra);

  // --- Point editing -------------------------------------------------------------------------
  // Ids name points of this shape (bits 27-28 = shapeIndex); an id of another shape or of a
  // curve that does not exist makes an operation do nothing (-1, false, null or empty).

  // A new snapshot of the point named by id (part bits kept), or null. The caller owns it.
  ShapeSubObjectInfo* NewSubObjectInfo(int32_t id) const;
  // Writes the snapshot's point back; true when position, handles, id, type or the first
  // data value changed.
  bool RestoreSubObject(const ShapeSubObjectInfo& info);
  // Adds id to the selection (kept ascending as signed values, unique) or removes it. Handle
  // ids are ignored.
  void SelectPoint(int32_t id, bool select);
  // Total points of all curves.
  int32_t GetPointCount() const;
  // id when it names an existing point of this shape, else -1.
  int32_t FindPointById(int32_t id) const;
  // The next (previous) point's id on the curve, wrapping on a closed curve; -1 past an end.
  int32_t GetNextPointId(int32_t id) const;
  int32_t GetPrevPointId(int32_t id) const;
  // The world position of the point, or of its handleIn (part 6) or handleOut (part 4); with
  // `placed`, the whole point placed in the world (an arc point between two neighbours
  // reports those neighbours as its handles). Unknown ids give (0, 0, 0) and false.
  bool GetSubObjectPosition(int32_t id, Point3& out, CurvePoint* placed = nullptr) const;
  // The screen rectangle of the point; empty for unknown ids.
  Box2 GetSubObjectScreenRect(const ScreenView& view, int32_t id) const;
  // The world point halfway along the segment between neighbours a and b of one curve.
  bool GetSegmentMidpoint(int32_t a, int32_t b, Point3& out) const;

  // Inserts a control point into the segment the outline passes nearest to `position`
  // (world), keeping the curve's shape; the new point is selected. `undo` gets the 220-byte
  // insert record in its first buffer. Returns the segment's start point id, or -1.
  int32_t InsertPoint(const Point3& position, int32_t id, PropExtra& undo);
  // Undoes InsertPoint from its record; records of another size or curve are ignored.
  void UndoInsertPoint(const PropExtra& undo);
  // Deletes a point; a curve of minPoints points or fewer goes whole. `undo` (when given)
  // receives the 232-byte delete record in its first buffer and, for a whole curve, all its
  // points (108 bytes each) in the second. Returns true when the whole curve went.
  bool DeleteCurvePoint(int32_t id, PropExtra* undo);
  // Deletes the ids (descending, as the delete command passes them) with one undo list per
  // id; ids after a curve that went whole are skipped.
  void DeletePoints(const std::vector<int32_t>& ids, std::vector<PropExtra>* undo);
  // Undoes DeletePoints from its lists in ascending id order; lists that hold no delete
  // record of this shape are ignored.
  void UndoDeletePoints(const std::vector<PropExtra>& undo);

  // Drags the point (or handle) of `start` by the world transform `move` from its state in
  // `start`; a purely vertical move of a shape with heights changes height values only.
  // `result` receives the id and the new point.
  void MoveSubObject(const Matrix& move, const ShapeSubObjectInfo& start,
                     ShapeSubObjectInfo& result, bool rotateHandles);

  // The ids after and before id's point on its curve (ascending); both empty when the first
  // curve is closed.
  void GetSplitIds(int32_t id, std::vector<int32_t>& after, std::vector<int32_t>& before) const;

  // Drops point (curveIndex, pointIndex) from the selection and moves the selected ids after
  // it on that curve down by one.
  void OnPointRemoved(int curveIndex, int pointIndex);
  // OnPointRemoved for each of `pointIndices` in turn (each as it was at its removal), in one
  // pass over the selection when they never decrease, as Curve::MergeClosePoints lists them.
  void OnPointsRemoved(int curveIndex, const std::vector<int>& pointIndices);

  // --- Picking -------------------------------------------------------------------------------
  // `view` is the active viewport's; tolerances come from GetShapeEditSettings. Hits are
  // offered for `owner` with the normal (0, 1, 0).

  // Offers the nearest outline vertex (id shapeIndex << 27 | vertex index).
  void PickOutline(PickRecord& pick, const ScreenView& view, Object* owner) const;
  // Offers the control point that starts the picked segment (and, just behind it, its end).
  void PickSegments(PickRecord& pick, const ScreenView& view, Object* owner) const;
  // Offers the edge of the placed outline that passes within kEdgePickTolerance of the pick
  // ray, as the id of the control point that starts it, at its distance along the ray. The
  // edge toggle tools ask with a short vertical ray through a point of the outline.
  void PickEdge(PickRecord& pick, Object* owner) const;
  static constexpr float kEdgePickTolerance = 0.5f;
  // Offers the point or shown tangent handle nearest to the pick ray, at its distance along
  // the ray.
  void PickPointsAndHandles(PickRecord& pick, const ScreenView& view, Object* owner) const;

  // Whether the handleIn (side -1) or handleOut (+1) of point k of `curve` has a marker: not
  // outward at the ends of an open curve, never on an arc point between two neighbours nor
  // towards one.
  static bool HandleShown(const Curve& curve, int k, int side);

  // Where a tangent handle's marker goes: false when the handle is behind the eye. A handle
  // lying on its point is moved on screen by side × 2 × the marker half size (side -1 for
  // handleIn, +1 for handleOut) and `handle` becomes the point of the pick ray there nearest
  // to it, so that it can be seen and grabbed.
  static bool PlaceHandleMarker(const ScreenView& view, const Point3& point, Point3& handle,
                                int side, Point2& screen);

  // --- Corner rounding and arcs --------------------------------------------------------------

  // Rounds the selected corners of every curve in the ground plane (the outline is flattened
  // to y = 0 first) with radius `value`; with `relative`, a corner that is already a fillet gets
  // its radius plus value (at least 0). With `setback` the value is a distance cut back along
  // both edges, fillets are not undone first and the new points are corners. Radii shrink so
  // that roundings fit their edges and share the edges between them; a circle is rebuilt as a
  // circle. The new points are selected.
  void RoundCorners(float value, bool relative, bool setback);
  // Whether a, b, c are exactly the three points of a ground-plane arc that BuildArcCurve makes
  // (a fillet); its centre, the meeting point of its end tangents, radius and angles.
  static bool IsFilletCorner(const CurvePoint& a, const CurvePoint& b, const CurvePoint& c,
                             Point3& centre, Point3& corner, float& radius, float& start,
                             float& end);
  // Appends the circles (one record each) and fillets (one per middle point) of the placed
  // curves, and with threePointArcs the arc points, for `owner`.
  void CollectArcs(Object* owner, std::vector<ArcRecord>& out, bool threePointArcs) const;

  // --- Drawing -------------------------------------------------------------------------------
  // Marker textures (data-library paths).
  static constexpr std::string_view kPointTexture = "data\\ui\\ctrlpoint.dds";
  static constexpr std::string_view kSelectedPointTexture = "data\\ui\\SelCtrlPoint.dds";
  static constexpr std::string_view kLockedPointTexture = "data\\ui\\lockedctrlpoint.dds";
  static constexpr std::string_view kSelectedLockedPointTexture =
      "data\\ui\\sellockedctrlpoint.dds";
  static constexpr std::string_view kHandleTexture = "data\\ui\\tanpoint.dds";
  static constexpr std::string_view kHandleLineTexture = "data\\ui\\selline.dds";
  static constexpr std::string_view kGrayPointTexture = "data\\ui\\grayctrlpoint.dds";
  // Packed colours: markers white, handle lines pale yellow.
  static constexpr uint32_t kMarkerColor = 0xFFFFFFFFu;
  static constexpr uint32_t kHandleLineColor = 0xFFFFFBA7u;

  // Draws the outline line; with `points` the edit markers; with `lengths` the segment
  // lengths when the design shows them and either alwaysShowLengths or point-edit mode, offset
  // sideways by `labelOffset` (the object's plan look).
  void Draw(ShapeCanvas& canvas, bool points, bool lengths, bool highlighted, uint32_t color,
            float labelOffset) const;
  // Markers at every point (locked and selected ones their own), and the tangent handles of
  // the selected points.
  void DrawEditPoints(ShapeCanvas& canvas) const;
  // The gray marker at every point in view: the points of an outline shown but not edited.
  void DrawGrayPoints(ShapeCanvas& canvas) const;
  // The length labels of the outline's segments (see CollectSegmentLengthLabels).
  void DrawSegmentLengths(ShapeCanvas& canvas, float labelOffset, bool bearings, float compassAngle,
                          int style, int color) const;
  // One label per segment run of the outline longer than 0.1; with bearings, straight runs
  // also get their bearing against north turned by -compassAngle degrees about y.
  void CollectSegmentLengthLabels(bool bearings, float compassAngle,
                                  std::vector<SegmentLengthLabel>& out) const;

  // --- Persistence ---------------------------------------------------------------------------
  // The keys, in order: "ShapeVersion" (100), "ClassID" (unsigned), "Xform", "NumCurves", then
  // each curve's keys. Objects store only the part from "Xform" on (SaveCurves/LoadCurves)
  // inside their own blocks; outline files ".shp" and the clipboard hold the whole form.

  // Writes the whole form; with selectedOnly only the curves that CollectSelectedCurves gives.
  // False when the stream failed (a line too long, bytes refused).
  bool Save(PersistStream& out, int32_t classId, bool selectedOnly) const;

  // Reads the whole form. False, with the shape and classId unchanged, when "ShapeVersion" is
  // missing or not 100, when the text is refused (see LoadCurves), or when it holds no curve.
  // Otherwise classId (when given) receives "ClassID" (0 when missing or not a type id), the
  // curves are taken and their point ids renumbered so that they are unique in the shape: the
  // first curve's from 1000, each further curve after the largest id of the one before.
  bool Load(PersistStream& in, int32_t* classId);

  // "Xform", "NumCurves" and the curves.
  void SaveCurves(PersistStream& out) const;

  // Reads what SaveCurves writes: the matrix and the curves, each closed curve oriented (with
  // autoOrient) so that the first faces up and the others down; the selection is emptied.
  // Lenient like Curve::Load: a missing or short "Xform" gives the identity, a missing
  // "NumCurves" or one that is no number no curves, and missing curve values their defaults,
  // the first of them noted in the log once per stream. Refused as a whole (false, one log
  // line, the shape unchanged): a matrix value that is not finite or beyond the float range,
  // a curve count that is negative or beyond what a SubObjectId can name, or a curve that
  // Curve::Load refuses.
  bool LoadCurves(PersistStream& in);

  // Writes the whole form to the outline file at data path `path` (UTF-16LE with the mark
  // FF FE), creating missing folders. The file is replaced only once everything was written,
  // so a failure never leaves it half written. False (with a log line) when it could not be.
  bool SaveFile(std::string_view path, int32_t classId, bool selectedOnly) const;

  // Reads an outline file at data path `path` with Load. False when it is not found (classId
  // unchanged) or when Load refuses it.
  bool LoadFile(std::string_view path, int32_t* classId);

 private:
  // Deletes every curve (whatever ownsCurves) and empties the list.
  void DeleteCurves();
  // The curve named by id when the id is of this shape and the curve exists; else null.
  Curve* CurveOf(int32_t id) const;
  // The point named by id, or null.
  CurvePoint* PointOf(int32_t id) const;
  // Whether the selection holds id (part bits removed).
  bool IsSelected(int32_t id) const;
  // A shape-frame point placed by `matrix`.
  Point3 ToWorld(Point3 p) const;
  // The world height of a shape-frame point.
  float WorldHeight(const Point3& p) const;
};

}  // namespace caldrix
