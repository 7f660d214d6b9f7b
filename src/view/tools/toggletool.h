#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/tool.h"

namespace caldrix {

class Object;
class SnapCanvas;

// The base of the tools that switch a property of one outline edge by clicking it (coping,
// railings, borders ...). It works only on the selected objects of the kinds a subclass
// accepts (the targets), finds the edge under the cursor, highlights it and hands a click on
// it to the subclass, which executes one command: each click is one undo step. With no target
// left after a scene change the tool gives way to the move tool.
//
// An edge is named by the id of the outline point that starts it; that point's data values
// describe the edge (a value above 0 is on).
class ToggleTool : public Tool {
 public:
  // The highlight: opaque cyan, 6 pixels wide.
  static constexpr uint32_t kHighlightColour = 0xFFFFFF00u;
  static constexpr float kHighlightWidth = 6.0f;

  explicit ToggleTool(int toolIndex) : Tool(toolIndex) {}

  bool Activate() override;
  void SetCursor() override { SetIdleCursor(); }
  void OnSceneChanged() override;
  void OnTick() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;

  // Whether objects of `typeId` are targets.
  virtual bool AcceptsType(int32_t typeId) = 0;
  // Finds the hovered object and edge at `point` among the targets.
  virtual void UpdateHover(WindowPoint point);
  virtual void SetHoverCursor() = 0;
  virtual void SetIdleCursor() = 0;
  // Executes the command for the hovered edge; `ctrl` asks for every edge of the outline.
  virtual void ToggleEdge(bool ctrl) = 0;

  // The highlight of the hovered edge, or with Ctrl of the whole outline.
  void RenderOn(SnapCanvas& canvas, bool ctrl);

  Object* hoveredObject() const { return hoveredObject_; }
  int32_t hoveredEdge() const { return hoveredEdge_; }
  const std::vector<Object*>& targets() const { return targets_; }

 protected:
  // Whether Ctrl is held in the view.
  static bool CtrlDown();
  // The usual toggle: one undoable command that flips data slot `dataSlot` of the hovered
  // edge, or with `ctrl` gives every edge of the outline the opposite of the hovered edge's
  // value; named by `commandId`. Nothing without a hovered object.
  void ToggleEdgeData(int32_t dataSlot, int commandId, bool ctrl);
  // The base hover; `along` (when not null) receives how far along its outline segment the
  // point under the cursor lies (0 at the start, 1 at the end).
  void HoverEdgeAt(WindowPoint point, float* along);
  void ClearHover();
  void RebuildTargets();

  std::vector<Object*> targets_;
  Object* hoveredObject_ = nullptr;
  int32_t hoveredEdge_ = -1;
};

}  // namespace caldrix
