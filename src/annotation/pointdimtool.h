#pragma once

#include <vector>

#include "foundation/math/point3.h"
#include "view/tools/createtool.h"
#include "view/tools/placementpreview.h"

namespace caldrix {

class Object;

// The base of the dimensions placed by clicking their points one after another (linear,
// radial): the clicked points, the point under the cursor and the preview that follows it. A
// right click places a point like a left one; leaving the tool or giving the selection back
// drops the preview and the points; the finished preview becomes the new dimension as one
// undoable step. The kind tracks the cursor, builds its preview and decides what each point
// does. UI thread only.
class AddPointDimTool : public CreateTool {
 public:
  ~AddPointDimTool() override;

  // Takes `cursor` as the next point; the kind's last point commits the dimension.
  virtual void AddPoint(const Point3& cursor) = 0;

  const std::vector<Point3>& points() const { return points_; }
  Object* preview() const { return preview_.get(); }
  const Point3& cursorPoint() const { return cursor_; }

  // ---- CreateTool ------------------------------------------------------------------------
  void RestoreSelection() override;

  // ---- Tool ------------------------------------------------------------------------------
  void Deactivate() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnRButtonDown(WindowPoint point) override { return OnLButtonDown(point); }

 protected:
  explicit AddPointDimTool(int toolIndex) : CreateTool(toolIndex) {}

  // The cursor point under the mouse, snapped as the kind wants.
  virtual void TrackCursor() = 0;
  // Moves the preview to the points and the cursor.
  virtual void UpdatePreview() = 0;
  // Forgets the points (and what the kind keeps with them).
  virtual void ResetPoints() { points_.clear(); }
  // Enter: the next point typed as a direction and a length from the last one.
  void TypeNextDimPoint();
  // Files the preview as the new dimension and starts the points again; false (nothing
  // filed) when there is no preview.
  bool CommitPreview();

  std::vector<Point3> points_;
  Point3 cursor_;
  PlacementPreview preview_;
};

}  // namespace caldrix
