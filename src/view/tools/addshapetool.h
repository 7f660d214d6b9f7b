#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "view/tools/createtool.h"

namespace caldrix {

class Shape;
class SnapCanvas;

// The creation tool of every object drawn point by point as an outline or a polyline. Each
// left click enters the point under the cursor: picked on the tool's surfaces, snapped,
// dropped onto those surfaces and snapped again; Shift keeps the new segment on an axis or a
// diagonal. A click near the first of three or more points closes the outline, a right
// click ends an open one, Backspace takes the last point back and Enter types the next
// segment as an angle and a distance. A rubber band shows the outline with the point under
// the cursor. Concrete tools decide how the points become their object (Finish) and how the
// preview is built. UI thread only.
class AddShapeTool : public CreateTool {
 public:
  // The current point's x until the first mouse move after activation.
  static constexpr float kUnset = 9999999.0f;
  // The close marker's texture and half size at 96 dpi.
  static constexpr const char* kCloseTexture = "data\\ui\\closectrlpoint.dds";
  static constexpr float kCloseHalfSize = 14.0f;

  explicit AddShapeTool(int toolIndex);

  // ---- Outline creation ------------------------------------------------------------------
  // Makes a whole object of the tool's kind from a loaded or pasted outline, its centre on
  // the ground at a visible place, and commits it.
  virtual void CreateFromOutline(const Shape& outline, int32_t flag);
  // Makes the object from the entered points (a closed outline or an open polyline),
  // commits it (CreateTool::Commit) and empties the lists.
  virtual void Finish(bool closed) = 0;
  // The surfaces points are picked on and dropped onto; 0 picks the ground only.
  virtual uint32_t GetPickMask() = 0;
  virtual void OnPointAdded() {}
  virtual void UpdateRubberBand() {}
  // Fills `shape` with the preview outline through `points` of `types`.
  virtual void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types) = 0;
  // The point markers, the close marker and the segment lengths of the preview `shape`
  // through `points` (the last is the point under the cursor).
  virtual void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                            const std::vector<Point3>& points);
  // Shift keeps segments on axes and diagonals; perpendiculars at the first point snap.
  virtual bool AllowsRightAngles() { return true; }
  // The alignment snaps and the tool's own line candidates are used.
  virtual bool AllowsLineSnaps() { return true; }
  // Lengths along the raw point list rather than along the outline.
  virtual bool DrawsPointLengths() { return false; }
  virtual bool LengthsOnBothSides() { return false; }
  // The point type chosen in the tool's settings (0 a corner).
  virtual int32_t GetPointType() = 0;
  virtual void RemoveLastPoint();
  // Enters the current point; `finish` (a right click) then ends an open polyline.
  void AddPoint(bool finish);

  const std::vector<Point3>& points() const { return points_; }
  const std::vector<int32_t>& pointTypes() const { return pointTypes_; }
  const Point3& currentPoint() const { return current_; }
  // The rubber band, the markers and the snap tip on `canvas`.
  void RenderOn(SnapCanvas& canvas);

  // ---- Tool ------------------------------------------------------------------------------
  bool Activate() override;
  void Deactivate() override;
  void OnTick() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnRButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;
  void AddSnapCandidates(SnapEngine& snap) override;
  bool AcceptsOutline() override { return true; }

 protected:
  // Empties the point lists (after a commit).
  void ClearPoints();

  std::vector<Point3> points_;
  std::vector<int32_t> pointTypes_;
  Point3 current_{kUnset, 0.0f, 0.0f};

 private:
  bool CurrentUnset() const { return current_.x == kUnset; }
};

}  // namespace caldrix
