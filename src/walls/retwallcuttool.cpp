/*
 * Lets the user turn the terrain cut at either end of the selected walls by dragging a handle.
 * Activate collects the walls, Render draws their handles and records the view, and HoverTest uses
 * that view to find the handle under the pointer. A press starts a drag only on a handle that the
 * last hover found. Moves then change the wall directly as a preview, and the release puts the old
 * direction back and runs one undoable command. Walls are held as references and looked up on each
 * use, so one that no longer resolves is skipped.
 */
#include "walls/retwallcuttool.h"

#include <cmath>
#include <memory>

#include "foundation/math/projection.h"
#include "objects/objecttable.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "view/snap/snappasscanvas.h"
#include "view/view.h"
#include "walls/retwall.h"

namespace caldrix {

namespace {

constexpr uint32_t kHandleLineColour = 0xFFFFFBA7u;
constexpr float kHandleHalfSize = 7.0f;
// Pixels at 100 % scaling, adjusted for DPI before use: where DpiScale(100) gives 150, the reach
// becomes 17.5 * 150 / 100 = 26.25.
constexpr float kGrabReach = 17.5f;
// In world units. Closer to the pivot than this, a tiny pointer movement would swing the direction
// wildly.
constexpr float kMinDrag = 0.1f;

// Null when there is no object table, the reference does not resolve or the object is not a
// retaining wall, so callers must test the result.
RetWall* WallOf(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<RetWall*>(table->ResolveObject(ref)) : nullptr;
}

// Where the ray from o to f meets the height y; false when it does not within the segment.
bool RayAtHeight(const Point3& o, const Point3& f, float y, Point3& out) {
  // A ray that is almost level would divide by nearly zero below.
  if (std::fabs(f.y - o.y) < 1e-9f) return false;
  // The fraction of the way from o to f: from height 100 down to -100, height 50 gives (50 - 100)
  // / (-200) = 0.25.
  const float s = (y - o.y) / (f.y - o.y);
  if (s < 0.0f || s > 1.0f) return false;
  out = o + (f - o) * s;
  return true;
}

// Calls `visit(wall, ref, end, pivot, handle)` for both ends of every wall of `walls` still
// in the design.
template <typename Visit>
void ForEachCutHandle(const std::vector<ObjectRef>& walls, Visit&& visit) {
  for (const ObjectRef& ref : walls) {
    const RetWall* wall = WallOf(ref);
    if (!wall) continue;
    for (int e = 0; e < 2; ++e) {
      Point3 p;
      const Point3 handle = RetWallCutTool::HandleOf(*wall, e, &p);
      visit(*wall, ref, e, p, handle);
    }
  }
}

}  // namespace

// Keeps the wall's handle rather than its address, so Do and Undo look the wall up afresh and
// leave the design alone when it is gone.
SetRetWallCutCmd::SetRetWallCutCmd(RetWall& wall, int end, const Point3& oldDirection,
                                   const Point3& newDirection)
    : Cmd(kCommandText, kMergeNone),
      wall_(wall.handle),
      end_(end),
      old_(oldDirection),
      new_(newDirection) {}

void SetRetWallCutCmd::Do() {
  NoteDo();
  if (RetWall* wall = WallOf(wall_)) wall->SetCutAngle(end_, new_, true);
}

void SetRetWallCutCmd::Undo() {
  NoteUndo();
  if (RetWall* wall = WallOf(wall_)) wall->SetCutAngle(end_, old_, true);
}

// `pivot` may be null when only the handle is wanted. With the pivot at x = 100 and a unit
// direction along x, the handle sits at x = 160.
Point3 RetWallCutTool::HandleOf(const RetWall& wall, int end, Point3* pivot) {
  Point3 p{0, 0, 0};
  const Point3 dir = wall.GetCutRayDir(end, &p);
  if (pivot) *pivot = p;
  return p + dir * kHandleReach;
}

RetWall* RetWallCutTool::Grabbed() const { return WallOf(grabbed); }

// Takes a snapshot of the selection as it is now; later selection changes do not reach `walls`
// until the tool is activated again. Clearing `end` and `dragging_` keeps a press from acting on a
// handle of the previous session.
bool RetWallCutTool::Activate() {
  Tool::Activate();
  walls.clear();
  grabbed = ObjectRef{};
  end = -1;
  dragging_ = false;
  if (Scene* design = scene()) {
    std::vector<Object*> selected;
    design->GetSelectedObjects(selected, false);
    for (Object* object : selected)
      if (object && object->IsKindOf(RetWall::TypeId)) walls.push_back(object->handle);
  }
  return true;
}

void RetWallCutTool::Render() {
  Tool::Render();
  SnapPassCanvas canvas;
  // Kept for OnMouseMove, which measures the hover distance in the same view the handles were
  // drawn in.
  lastView_ = canvas.GetView();
  hasView_ = true;
  const float half = kHandleHalfSize * static_cast<float>(DpiScale(100)) / 100.0f;
  ForEachCutHandle(
      walls, [&](const RetWall&, const ObjectRef&, int, const Point3& p, const Point3& handle) {
        canvas.DrawPolyline({p, handle}, false, kHandleLineColour);
        Point2 screen;
        // A result other than 0 means there is no usable screen position, so the sprite is left
        // out.
        if (ProjectToScreen(p, screen, lastView_.viewRect, lastView_.viewProjection) == 0)
          canvas.DrawSprite("data\\ui\\grayctrlpoint.dds", screen, half, 0xFFFFFFFFu, 0.0f);
        if (ProjectToScreen(handle, screen, lastView_.viewRect, lastView_.viewProjection) == 0)
          canvas.DrawSprite("data\\ui\\tanpoint.dds", screen, half, 0xFFFFFFFFu, 0.0f);
      });
}

bool RetWallCutTool::HoverTest(const Point3& o, const Point3& f, const ScreenView* screenView,
                               float reach) {
  // Distances are compared squared, which avoids a square root. Starting from the reach itself
  // means a handle must be strictly nearer than that to be taken.
  float best = reach * reach;
  grabbed = ObjectRef{};
  end = -1;
  ForEachCutHandle(walls, [&](const RetWall& wall, const ObjectRef& ref, int e, const Point3& p,
                              const Point3& handle) {
    Point3 q;
    // Each handle is tested at its own height, because walls can stand at different levels.
    if (!RayAtHeight(o, f, handle.y, q)) return;
    float d = 0.0f;
    if (screenView) {
      Point2 a;
      Point2 b;
      ProjectToScreen(q, a, screenView->viewRect, screenView->viewProjection);
      ProjectToScreen(handle, b, screenView->viewRect, screenView->viewProjection);
      d = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    } else {
      d = (q.x - handle.x) * (q.x - handle.x) + (q.z - handle.z) * (q.z - handle.z);
    }
    if (d < best) {
      best = d;
      grabbed = ref;
      end = e;
      pivot = p;
      // Both start equal, so a press and release without movement commits the direction the wall
      // already had.
      direction = savedDirection = wall.GetCutRayDir(e, nullptr);
    }
  });
  return end >= 0;
}

// Works in the horizontal plane through the pivot, so the direction has no vertical part. It is
// not normalised: a pivot at (10, 10) and a hit at (13, 14) in x and z give (3, 0, 4). A false
// result leaves the wall and `direction` as they were.
bool RetWallCutTool::DragTo(const Point3& o, const Point3& f) {
  RetWall* wall = Grabbed();
  Point3 q;
  if (!wall || !RayAtHeight(o, f, pivot.y, q)) return false;
  const Point3 v{q.x - pivot.x, 0.0f, q.z - pivot.z};
  if (std::sqrt(v.x * v.x + v.z * v.z) <= kMinDrag) return false;
  direction = v;
  wall->SetCutAngle(end, v, false);
  return true;
}

void RetWallCutTool::CommitDrag() {
  dragging_ = false;
  RetWall* wall = Grabbed();
  if (!wall || end < 0) return;
  // The preview has already changed the wall, so it is put back first; the command then starts
  // from the same state its Undo returns to.
  wall->SetCutAngle(end, savedDirection, false);
  ExecuteCommand(std::make_unique<SetRetWallCutCmd>(*wall, end, savedDirection, direction));
  // Without this, a Cancel after the drag would put the wall back to the direction from before the
  // command.
  savedDirection = direction;
}

bool RetWallCutTool::OnMouseMove(WindowPoint point) {
  if (Tool::OnMouseMove(point)) return true;
  View* v = view();
  if (!v) return false;
  Point3 o;
  Point3 f;
  v->GetPickRay(point, o, f);
  // No hover test during a drag: it clears `grabbed` and `end` first and could switch to another
  // handle halfway.
  if (dragging_) {
    DragTo(o, f);
    return true;
  }
  const float reach = kGrabReach * static_cast<float>(DpiScale(100)) / 100.0f;
  // Until the first Render there is no view to project with, so the reach falls back to 12 world
  // units.
  const bool over = HoverTest(o, f, hasView_ ? &lastView_ : nullptr, hasView_ ? reach : 12.0f);
  SetCursorEntry(over ? kHandleCursor : kIdleCursor);
  return true;
}

bool RetWallCutTool::OnLButtonDown(WindowPoint point) {
  if (Tool::OnLButtonDown(point)) return true;
  if (dragging_ || end < 0 || !Grabbed()) return false;
  BeginCapture();
  dragging_ = true;
  return true;
}

bool RetWallCutTool::OnLButtonUp(WindowPoint point) {
  if (Tool::OnLButtonUp(point)) return true;
  if (!dragging_) return false;
  EndCapture();
  CommitDrag();
  return true;
}

// Drops a running preview by restoring the direction saved at hover time or by the last commit.
// `dragging_` is cleared only afterwards, because its value still decides the last argument of
// SetCutAngle.
void RetWallCutTool::Cancel() {
  if (RetWall* wall = Grabbed(); wall && end >= 0)
    wall->SetCutAngle(end, savedDirection, !dragging_);
  dragging_ = false;
  Tool::Cancel();
}

}  // namespace caldrix
