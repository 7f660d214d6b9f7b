#pragma once

#include <cstdint>
#include <vector>

#include "annotation/pointdimtool.h"
#include "foundation/math/point3.h"
#include "outline/arcrecord.h"

namespace caldrix {

// Places a radial dimension with three clicks: a point on the circle, the centre and the end
// of the leader where the text stands. A first click on an arc or circle of another object
// (the first point snaps onto them even with snapping off) takes that arc's centre at once,
// so two clicks do. Shift keeps the centre on a 45-degree direction from the circle point,
// Backspace takes the last point back, Enter types the next point, a right click places a
// point like a left one. One undoable step; with Ctrl held the tool stays. UI thread only.
class AddCadRadialDimTool : public AddPointDimTool {
 public:
  static constexpr int kToolIndex = 125;
  static constexpr int kCommandId = 1661;
  static constexpr int kCursorEntry = 66;
  static constexpr int kLeastClickDistance = 7;

  explicit AddCadRadialDimTool(int toolIndex = kToolIndex) : AddPointDimTool(toolIndex) {}
  ~AddCadRadialDimTool() override;

  // Places `cursor` as the next point; an arc snap on the first point adds its centre too.
  // The third point commits the dimension.
  void AddPoint(const Point3& cursor) override;
  // The arcs and circles of the design's shown outlines, offered to the first point's snap.
  void CollectArcs();

  bool arcTaken() const { return arcTaken_; }

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }
  void SetCursor() override;
  void OnTick() override;
  void Render() override;
  void AddSnapCandidates(SnapEngine& snap) override;
  bool OnKeyDown(int virtualKey) override;

 protected:
  // The first point snaps onto arcs even with snapping off; Shift keeps the centre on a
  // 45-degree direction from the circle point.
  void TrackCursor() override;
  void UpdatePreview() override;
  // Also forgets the arcs and the one taken.
  void ResetPoints() override;

 private:
  void ShowPreview();

  std::vector<ArcRecord> arcs_;
  bool arcsCollected_ = false;
  bool arcTaken_ = false;
  Point3 arcCentre_;
  float arcRadius_ = 0.0f;
};

}  // namespace caldrix
