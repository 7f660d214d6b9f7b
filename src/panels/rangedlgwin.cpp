/*
 * Shows a range's curve as an editable plot and turns mouse input into changes of its points.
 * OnSize fixes the mapping between curve space (t from 0 to 1, and value) and pixels; ToScreen
 * applies it and DragTo inverts it. Mouse moves and a hover timer keep the insertion point
 * current, a press picks up a point or inserts one, and later moves drag it until the button is
 * released or the capture is lost. The range belongs to the dialog, so an edit marks it dirty and
 * calls the dialog's UpdateData(false), which also repaints this window.
 */
#include "panels/rangedlgwin.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/range.h"
#include "panels/canvasrangetarget.h"
#include "panels/rangedlg.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "ui/cursortable.h"
#include "ui/icontables.h"
#include "ui/stripicons.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditorBackground = 0xD7D3D1;  // RGB(209, 211, 215)
constexpr uint32_t kEditorShadow = 0x928E8C;      // RGB(140, 142, 146)
constexpr uint32_t kEditorWhite = 0xFFFFFF;
constexpr uint32_t kCurveColour = 0x646464;
// Cursor-table entries: dragging, over a point, over the curve, elsewhere.
constexpr int kDragCursor = 0;
constexpr int kPointCursor = 3;
constexpr int kInsertCursor = 14;
constexpr int kPlainCursor = 13;

// A slot without a size takes the default, and one without a width is square: size 16 and width 0
// give 16 by 16.
platform::Size PointMarkerSize() {
  const SmallIconSlot& slot = SmallIconTable()[Range::kPointIcon];
  const int size = slot.size > 0 ? slot.size : kSmallIconDefaultSize;
  return {slot.width > 0 ? slot.width : size, size};
}

void ShowCursor(int entry) {
  if (const CursorTable* table = GetCursorTable()) platform::SetCursor(table->Get(entry));
}

}  // namespace

RangeDlgWin::RangeDlgWin(RangeDlg& dialog, Range& range)
    : dialog_(dialog), range_(range), marker_(PointMarkerSize()) {}

RangeDlgWin::~RangeDlgWin() {
  KillTimer(kHoverTimer);
  Destroy();
}

bool RangeDlgWin::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!platform::Wnd::Create(parent, rect, 0, RangeDlg::kCurveId)) return false;
  // The mapping is set by hand here so that it is valid before the timer and the first paint use
  // it.
  OnSize(rect.Width(), rect.Height());
  SetTimer(kHoverTimer, kHoverPeriodMs);
  Show(true);
  return true;
}

void RangeDlgWin::OnSize(int width, int height) {
  // The plot is inset by half a marker so that markers at the ends fit in the window: 200 pixels
  // with a 16 pixel marker give 8 to 192, a width of 184.
  left_ = marker_.width / 2.0f;
  right_ = width - marker_.width / 2.0f;
  top_ = marker_.height / 2.0f;
  bottom_ = height - marker_.height / 2.0f;
  // DragTo divides by the width, so it is kept at 1 or more.
  width_ = std::max(right_ - left_, 1.0f);
  // Pixels per unit of value: 100 pixels for a span of 200 give 0.5. The floor of 0.01 avoids
  // dividing by zero when the limits are equal.
  scale_ = (bottom_ - top_) / std::max(range_.maximum - range_.minimum, 0.01f);
  // A window lower than its marker would give a zero or negative scale, which DragTo could not
  // divide by sensibly.
  if (scale_ <= 0) scale_ = 1.0f;
  Invalidate();
}

platform::PointF RangeDlgWin::ToScreen(float t, float value) const {
  // Pixels grow downwards and values upwards, hence the subtraction: with bottom 108, minimum 0
  // and scale 0.5, value 50 lies at y 83.
  return {left_ + t * width_, bottom_ - (value - range_.minimum) * scale_};
}

int RangeDlgWin::HitPoint(platform::Point point) const {
  int best = -1;
  // The search starts at the limit and compares strictly, so a point exactly 12 pixels away is
  // missed and the lower index wins a tie.
  double bestDistance = kHitDistance;
  for (size_t i = 0; i < range_.curve.points.size(); ++i) {
    const Point3& p = range_.curve.points[i].position;
    const platform::PointF at = ToScreen(p.x, p.z);
    const double distance = std::hypot(at.x - point.x, at.y - point.y);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Polyline RangeDlgWin::BuildScreenPolyline() const {
  const Polyline& samples = range_.GetSamples();
  Polyline screen;
  screen.closed = false;
  for (const Point3& sample : samples.points) {
    const platform::PointF at = ToScreen(sample.x, sample.z);
    // The plane of the polyline's 2D searches is (x, z).
    screen.points.push_back({static_cast<float>(at.x), 0.0f, static_cast<float>(at.y)});
  }
  // Copied index for index, so InsertPoint can turn a place on the screen line back into a curve
  // segment and parameter.
  screen.vertexInfo = samples.vertexInfo;
  return screen;
}

void RangeDlgWin::InsertPoint() {
  const Polyline screen = BuildScreenPolyline();
  const size_t count = screen.points.size();
  // Without a segment to split, or with vertices lacking their curve data, nothing can be
  // inserted.
  if (count < 2 || screen.vertexInfo.size() != count) return;
  DPoint2 nearest;
  int j = -1;
  screen.FindNearestPoint2D({static_cast<double>(insertion.x), static_cast<double>(insertion.y)},
                            &nearest, &j);
  if (j < 0) return;
  // The nearest place may be the last vertex itself: the end of the last segment.
  j = std::min(j, static_cast<int>(count) - 2);
  const PolylineVertexInfo& from = screen.vertexInfo[j];
  const PolylineVertexInfo& to = screen.vertexInfo[j + 1];
  const float a = from.t;
  // A next vertex on another segment counts its t along that segment, so this stretch ends at 1.
  // From t 0.75, a place halfway along gives 0.875.
  const float b = to.sourceId == from.sourceId ? to.t : 1.0f;
  const Point3& p = screen.points[j];
  const Point3& q = screen.points[j + 1];
  double length = std::hypot(q.x - p.x, q.z - p.z);
  // Two vertices on the same pixel would divide by zero below; with length 1 the fraction comes
  // out near 0.
  if (length < 1e-5) length = 1.0;
  const float f = static_cast<float>(std::hypot(nearest.x - p.x, nearest.y - p.z) / length);
  const int segment = from.sourceId;
  const int made = range_.curve.SplitSegment(segment, a + (b - a) * f, -1, false, nullptr, nullptr);
  if (made < 0) return;
  range_.MarkDirty();
  insertion = {-1, -1};
  dialog_.UpdateData(false);
  Invalidate();
  ShowCursor(kPointCursor);
  // The inserting press goes on as a drag, and the capture keeps the moves coming when the pointer
  // leaves the window.
  SetCapture();
  dragging = true;
  holdOff = platform::TimerClockMilliseconds() + kInsertHoldOffMs;
  selected = made;
}

void RangeDlgWin::DragTo(platform::Point mouse) {
  if (selected < 0 || selected >= static_cast<int>(range_.curve.points.size())) return;
  // Moves during the hold-off are dropped, so a slight shake of the hand while clicking does not
  // shift the new point. Zero means no wait.
  if (holdOff != 0 && platform::TimerClockMilliseconds() < holdOff) return;
  holdOff = 0;
  // The mouse is held to the plot, so dragging above it gives the value at its top edge.
  const float y = std::clamp(static_cast<float>(mouse.y), top_, bottom_);
  const float x = std::clamp(static_cast<float>(mouse.x), left_, right_);
  CurvePoint& point = range_.curve.points[selected];
  const Point3 before = point.position;
  // The inverse of ToScreen: y 83 with bottom 108, scale 0.5 and minimum 0 gives 50 again.
  point.position.z = range_.minimum + (bottom_ - y) / scale_;
  const bool end = selected == 0 || selected == static_cast<int>(range_.curve.points.size()) - 1;
  // An inner point is not held between its neighbours.
  if (!end) point.position.x = (x - left_) / width_;
  // The handles are stored as positions, not offsets, so they move by the same amount to keep
  // their place relative to the point.
  const Point3 delta = point.position - before;
  point.handleIn = point.handleIn + delta;
  point.handleOut = point.handleOut + delta;
  range_.MarkDirty();
  dialog_.UpdateData(false);
}

void RangeDlgWin::UpdateInsertion(platform::Point mouse) {
  // Stays {-1, -1} near an existing point, where a press should pick that point up, and away from
  // the curve.
  platform::Point found{-1, -1};
  if (HitPoint(mouse) < 0) {
    DPoint2 nearest;
    const double distance = BuildScreenPolyline().FindNearestPoint2D(
        {static_cast<double>(mouse.x), static_cast<double>(mouse.y)}, &nearest, nullptr);
    if (distance < kHitDistance)
      found = {static_cast<int>(std::lround(nearest.x)), static_cast<int>(std::lround(nearest.y))};
  }
  // The timer calls this many times a second, so an unchanged place must not cause a repaint.
  if (found == insertion) return;
  insertion = found;
  Invalidate();
}

void RangeDlgWin::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, platform::Color::FromColorRef(kEditorBackground));
  // A sunken frame.
  canvas.SetPen(platform::Color::FromColorRef(kEditorShadow), 1);
  canvas.Line({client.left, client.bottom - 1}, {client.left, client.top});
  canvas.Line({client.left, client.top}, {client.right, client.top});
  canvas.SetPen(platform::Color::FromColorRef(kEditorWhite), 1);
  canvas.Line({client.left, client.bottom - 1}, {client.right - 1, client.bottom - 1});
  canvas.Line({client.right - 1, client.bottom - 1}, {client.right - 1, client.top});
  CanvasRangeTarget target(canvas);
  const Range::Rect plot{static_cast<int>(left_), static_cast<int>(top_), static_cast<int>(right_),
                         static_cast<int>(bottom_)};
  std::optional<Range::HandleSize> handles;
  if (!dialog_.locked) handles = Range::HandleSize{marker_.width, marker_.height};
  range_.Draw(target, plot, kCurveColour, handles, selected, dialog_.locked);
  if (HasInsertion()) {
    DrawStripIcon(
        canvas,
        platform::Rect::FromSize(insertion.x - marker_.width / 2, insertion.y - marker_.height / 2,
                                 marker_.width, marker_.height),
        Range::kPointIcon, false);
  }
}

void RangeDlgWin::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  if (dialog_.locked) return;
  switch (event.action) {
    // A quick second press arrives as a double click and must pick up a point just as a single one
    // does.
    case MouseAction::kDown:
    case MouseAction::kDoubleClick: {
      if (event.button != platform::MouseButton::kLeft) return;
      const int hit = HitPoint(event.point);
      if (hit >= 0) {
        SetCapture();
        dragging = true;
        selected = hit;
        // Runs after `selected` is set, because Refresh enables the Delete button from it.
        dialog_.UpdateData(false);
      } else if (HasInsertion()) {
        InsertPoint();
      }
      return;
    }
    case MouseAction::kMove:
      if (dragging)
        DragTo(event.point);
      else
        UpdateInsertion(event.point);
      return;
    case MouseAction::kUp:
      if (!dragging || event.button != platform::MouseButton::kLeft) return;
      dragging = false;
      ReleaseCapture();
      // A click shorter than the hold-off leaves it pending; clearing it keeps the next drag from
      // starting late.
      holdOff = 0;
      dialog_.UpdateData(false);
      Invalidate();
      return;
  }
}

// Another window can take the capture before the release arrives here; without this, later moves
// would go on dragging the point.
void RangeDlgWin::OnCaptureLost(platform::Wnd* /*newOwner*/) { dragging = false; }

bool RangeDlgWin::OnSetCursor() {
  int entry = kPlainCursor;
  if (dragging) {
    entry = kDragCursor;
  } else if (!dialog_.locked) {
    const platform::Point mouse = ScreenToClient(platform::CursorPos());
    if (HitPoint(mouse) >= 0)
      entry = kPointCursor;
    else if (HasInsertion())
      entry = kInsertCursor;
  }
  ShowCursor(entry);
  return true;
}

void RangeDlgWin::OnTimer(int id) {
  // The timer notices a pointer that has left the window, from which no more moves come, and so
  // removes the insertion marker.
  if (id != kHoverTimer || dragging || dialog_.locked) return;
  UpdateInsertion(ScreenToClient(platform::CursorPos()));
}

}  // namespace caldrix
