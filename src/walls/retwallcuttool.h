#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/math/screenrect.h"
#include "objects/cmd.h"
#include "persist/objectref.h"
#include "view/tools/tool.h"

namespace caldrix {

class RetWall;

// Turns the terrain cut line at one end of a retaining wall, as one undo step.
class SetRetWallCutCmd : public Cmd {
 public:
  static constexpr int32_t kCommandText = 9930;

  SetRetWallCutCmd(RetWall& wall, int end, const Point3& oldDirection, const Point3& newDirection);
  void Do() override;
  void Undo() override;

 private:
  ObjectRef wall_;
  int end_;
  Point3 old_;
  Point3 new_;
};

// Drags the handles at the two ends of the selected retaining walls to set the angles of
// their terrain cut: each drag is one SetRetWallCutCmd. Chosen through the walls' property
// page. UI thread only.
class RetWallCutTool : public Tool {
 public:
  static constexpr int kToolIndex = 86;
  static constexpr int kHandleCursor = 15;
  static constexpr int kIdleCursor = 13;
  // How far from its end a handle sits along the cut line.
  static constexpr float kHandleReach = 60.0f;

  explicit RetWallCutTool(int toolIndex = kToolIndex) : Tool(toolIndex) {}

  int GetCommandId() override { return SetRetWallCutCmd::kCommandText; }
  bool Activate() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  void Cancel() override;

  // The handle of `wall` at `end` and its pivot (the outline's end point).
  static Point3 HandleOf(const RetWall& wall, int end, Point3* pivot);
  // Finds the handle the ray from `o` to `f` passes nearest to, within `reach` (pixels in
  // `view`, or world units without one); false when none.
  bool HoverTest(const Point3& o, const Point3& f, const ScreenView* view, float reach);
  // One step of a drag towards the ray; false when the point lies within 0.1 of the pivot.
  bool DragTo(const Point3& o, const Point3& f);
  // Ends the drag: the wall back as it was, then the command.
  void CommitDrag();

  std::vector<ObjectRef> walls;
  ObjectRef grabbed;
  int end = -1;
  Point3 pivot{0, 0, 0};
  Point3 direction{0, 0, 0};
  Point3 savedDirection{1, 0, 0};

 private:
  RetWall* Grabbed() const;
  bool dragging_ = false;
  bool hasView_ = false;
  ScreenView lastView_;
};

}  // namespace caldrix
