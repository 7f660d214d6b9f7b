#pragma once

#include <cstdint>

#include "foundation/polylines/polyline.h"
#include "platform/wnd.h"

namespace caldrix {

class Range;
class RangeDlg;

// The curve editor of the range dialog: the curve over its plot area, its points as markers.
// A point is dragged by the mouse (the first and last only up and down); a press on the curve
// between points inserts one there, which the same press drags once 100 ms have passed.
// While the dialog is locked it shows a flat line and ignores the mouse.
class RangeDlgWin : public platform::Wnd {
 public:
  static constexpr int kHoverTimer = 100;
  static constexpr int kHoverPeriodMs = 50;
  // How near (pixels) the mouse must be to a point or to the curve.
  static constexpr float kHitDistance = 12.0f;
  // How long a new point stays put before the press that made it drags it.
  static constexpr int kInsertHoldOffMs = 100;

  RangeDlgWin(RangeDlg& dialog, Range& range);
  ~RangeDlgWin() override;

  bool Create(platform::Wnd* parent, const platform::Rect& rect);

  // The index of the curve point nearest to `point` closer than kHitDistance; -1 for none.
  int HitPoint(platform::Point point) const;
  // The sampled curve in pixels; each vertex keeps its curve segment and parameter.
  Polyline BuildScreenPolyline() const;
  // Inserts a point on the curve where the insertion point is and starts dragging it.
  void InsertPoint();
  // Where curve point (t, value) lies in pixels.
  platform::PointF ToScreen(float t, float value) const;

  bool dragging = false;
  int selected = -1;
  platform::Point insertion{-1, -1};
  int64_t holdOff = 0;

  // The marker size of the points (pixels).
  platform::Size markerSize() const { return marker_; }

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
  bool OnSetCursor() override;
  void OnTimer(int id) override;
  void OnSize(int width, int height) override;

 private:
  void UpdateInsertion(platform::Point mouse);
  void DragTo(platform::Point mouse);
  bool HasInsertion() const { return insertion.x >= 0 || insertion.y >= 0; }

  RangeDlg& dialog_;
  Range& range_;
  platform::Size marker_;
  float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  float width_ = 1, scale_ = 1;
};

}  // namespace caldrix
