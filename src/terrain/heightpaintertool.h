#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/math/point3.h"
#include "persist/objectref.h"
#include "view/tools/tool.h"

namespace caldrix {

class HeightPainter;
class HeightPainterRegion;
struct HeightPainterBrush;

// Paints the selected height painter: while the left button is held the brush is stamped
// along the mouse path into an overlay; on release the painter works out the stroke and it is
// done as one undoable step. Starts only with exactly one painter selected whose brush mode is
// set. UI thread only.
class HeightPainterTool : public Tool {
 public:
  static constexpr int kToolIndex = 84;
  static constexpr uint32_t kGroundPick = 0x10000;
  static constexpr int32_t kPaintName = 10017;
  static constexpr int32_t kEraseName = 10018;

  explicit HeightPainterTool(int toolIndex = kToolIndex);
  ~HeightPainterTool() override;

  bool Activate() override;
  void Deactivate() override;
  int GetCommandId() override { return 0; }
  std::string GetHelpText() override;
  void OnSceneChanged() override;
  void OnTick() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  // Draws the brush outline at the cursor while the mouse is over the view.
  void Render() override;

  // Stamps from the last stamp towards the cursor, a brush spacing apart; a move shorter than
  // the spacing stamps nothing and keeps the last stamp.
  void StampAlongStroke();
  // The painter being painted, or null.
  HeightPainter* Painter() const;
  HeightPainterRegion* overlay() const { return overlay_; }
  const int32_t* dirtyRect() const { return dirty_; }
  Point3 lastStamp() const { return lastStamp_; }
  void SetCursorPoint(const Point3& point) { cursor_ = point; }
  // Takes `picked` as the cursor; during a stroke with Shift held it is bent onto the x axis,
  // the z axis or a diagonal through the stroke's start, the choice made once the stroke has
  // moved far enough and kept until the button is released.
  void MoveCursor(const Point3& picked, bool shiftHeld);
  Point3 cursor() const { return cursor_; }
  const HeightPainterBrush* brush() const { return brush_.get(); }

 private:
  void UpdateCursor(WindowPoint point);
  void RemoveOverlay();
  // Rebuilds the brush from the painter; a shape file that cannot be read is reported once
  // per file and the round brush used.
  void RebuildBrush(const HeightPainter& painter);

  ObjectRef painterRef_{-1, 0};
  int32_t gridSize_[2] = {0, 0};
  std::unique_ptr<HeightPainterBrush> brush_;
  HeightPainterRegion* overlay_ = nullptr;
  Point3 cursor_;
  Point3 lastStamp_;
  Point3 shiftAnchor_;
  int shiftMode_ = -1;
  std::string refusedShape_;
  int32_t dirty_[4] = {0, 0, 0, 0};
  int32_t lastMode_ = -1;
  bool stroking_ = false;
};

}  // namespace caldrix
