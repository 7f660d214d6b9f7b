#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/curvelist.h"
#include "foundation/matrix.h"
#include "foundation/point3.h"
#include "foundation/polyline.h"

namespace caldrix {

class PersistStream;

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
};

}  // namespace caldrix
