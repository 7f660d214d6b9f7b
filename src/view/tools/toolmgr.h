#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/control.h"
#include "view/tools/tool.h"

namespace caldrix {

class ControlCreator;
class ViewHost;

// Makes the tool of one table slot; the slot's index is passed on.
using ToolFactory = std::unique_ptr<Tool> (*)(int toolIndex);

// One slot of the tool table: the tool's class name and the command whose text it shows (0
// when it has none).
struct ToolSlot {
  const char* className;
  int commandId;
};

// Owns every interactive tool, one per slot of the tool table, and keeps one of them
// current: it hands the current tool every tick, render and input event that reaches it (it
// is the first control of the application's list, so the tool sees input before the scene).
// SetTool is the only way to change the current tool. UI thread only.
class ToolMgr : public Control {
 public:
  static constexpr int32_t TypeId = kToolMgrTypeId;
  static constexpr int kToolCount = 149;
  // The slot that holds no tool.
  static constexpr int kEmptySlot = 107;
  // Select and move: where Esc, refused activations and unsupported views lead.
  static constexpr int kDefaultTool = 5;
  // The move variants that selected accessories and wall children redirect move to.
  static constexpr int kMoveAccessoryTool = 15;
  static constexpr int kMoveBuildingChildTool = 16;

  // Creates a tool for every slot: the attached factory's, or a placeholder that refuses
  // activation. Selects none.
  explicit ToolMgr(const ObjectRef& handle);
  ~ToolMgr() override;

  // Makes the tool at `index` current; `arg` 1 asks for the sub-object variant of the move,
  // rotate and scale tools in sub-object editing mode. -1 is ignored; other indices outside
  // the table, and the empty slot, are ignored with a log line.
  void SetTool(int index, int arg);

  int currentIndex() const { return currentIndex_; }
  Tool* currentTool() const { return currentTool_; }
  // The tool of a slot; null for the empty slot and outside the table.
  Tool* tool(int index) const;

  // ---- Control --------------------------------------------------------------------------
  void Tick() override;
  // Only in the ordinary view pass (render-mode mask exactly 1).
  void Draw() override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool OnMButtonDown(WindowPoint point) override;
  bool OnMButtonUp(WindowPoint point) override;
  bool OnRButtonDown(WindowPoint point) override;
  bool OnRButtonUp(WindowPoint point) override;
  bool OnMouseWheel(WindowPoint point, int8_t direction) override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnKeyDown(uint32_t virtualKey) override;
  bool OnKeyUp(uint32_t virtualKey) override;
  // Code 1 (the view kind changed): a tool that does not support the new kind gives way to
  // tool 5.
  void OnNotify(uint32_t code) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "ToolMgr"; }

 private:
  void Activate(int index);

  int currentIndex_ = -1;
  Tool* currentTool_ = nullptr;
  std::array<std::unique_ptr<Tool>, kToolCount> tools_;
  int nesting_ = 0;
};

// The tool table, in index order.
const ToolSlot& GetToolSlot(int index);
// The order in which the manager makes the tools: every slot but the empty one once, in
// index order except that 111 follows 66 and 51 follows 78.
std::vector<int> ToolCreationOrder();

// Attaches the factory of a slot's tool; the libraries that build tools attach theirs before
// the tool manager is created. False (and nothing attached) outside the table or for the
// empty slot.
bool AttachToolFactory(int index, ToolFactory factory);
// True when a library attached the tool of slot `index`; false for the empty slot and outside
// the table.
bool HasToolFactory(int index);
// Removes every attached factory (tests).
void ResetToolFactories();
// The view library's own tools: the movie tool, the navigation tools (0 to 4), select and
// move (5), rotate (6), scale (7), the point move, rotate and scale tools (8 to 10), corner
// rounding and bevelling (11, 12), offset (13), mirror (14), the walkthrough (17), coping (74)
// the view editing tool (88) and the ruler origin tool (89). The tools read their texts when made: load the string table
// first.
void AttachViewTools();

// The tool manager's factory ("ToolMgr").
ControlCreator& GetCreatorToolMgr();

// The tool manager among the host's controls, or null.
ToolMgr* FindToolMgr(ViewHost& host);
// The tool manager of the program's view (`View::Global`), or null without either: what a
// page's buttons switch tools with.
ToolMgr* FindViewToolMgr();
// Makes the tool at `index` current in the program's view (`ToolMgr::SetTool` with `arg`);
// nothing without a view or its manager.
void SetViewTool(int index, int arg = 0);

}  // namespace caldrix
