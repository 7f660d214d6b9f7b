#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/control.h"
#include "objects/object.h"

namespace caldrix {

class Cmd;
class Scene;

// One selection change as an undo step: Do selects `after`, Undo selects `before`. Neither
// marks the design modified, and steps never merge.
struct SelectionStep {
  std::vector<Object*> before;
  std::vector<Object*> after;
};

// The same for the selected outline points.
struct SubSelectionStep {
  std::vector<SubObjectEntry> before;
  std::vector<SubObjectEntry> after;
};

// What the scene asks of the application above it: the frame clock, the wait cursor, the
// property panel and the tool, the undo list (selection steps and deletions become commands
// there) and the per-frame follow-ups of a change. Every operation has a neutral default, so
// that the scene runs without an application (tests, tools); the default undo operations
// apply the change at once without recording it. UI thread only.
class SceneHost {
 public:
  virtual ~SceneHost() = default;

  // ---- Clock ----------------------------------------------------------------------------
  // The application's frame counter and time since start in seconds.
  virtual uint32_t FrameNumber() { return 1; }
  virtual float FrameClock() { return 0.0f; }
  // A drag under way in a view (the mouse is captured).
  virtual bool IsMouseCaptured() { return false; }
  // Developer machines keep their debug lines across selection changes.
  virtual bool IsDeveloperMachine() { return false; }
  // The sample export rebuilds with a fixed random seed.
  virtual bool IsSampleExport() { return false; }
  // While the program's UI input recorder plays back (1) or records (2) the main view says
  // so; 0 otherwise.
  virtual int UITestRecorderState() { return 0; }

  // ---- Update pass follow-ups -------------------------------------------------------------
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // One object rebuilt while the wait lasts: the host may show the user that work goes on.
  virtual void StepWork() {}
  // Brings the next resource-cache purge forward to no later than `time` (frame clock).
  virtual void BringCachePurgeForward(float /*time*/) {}
  // A change was reported: grass and snow maps, reflection probes and the real-time global
  // illumination start again.
  virtual void InvalidateViewCaches() {}
  virtual void InvalidateGrassMap() {}
  // Disabled effects go to deferred deletion.
  virtual void QueueInactiveEffects() {}
  // Bird flocks and the automatic backup, at the end of every pass.
  virtual void AfterUpdatePass() {}
  virtual void RequestRedraw() {}
  // The view kind of the active viewport (0 plan, 2 perspective).
  virtual int32_t ActiveViewKind() { return 0; }
  // The owner of a live effect (effects belong to the application's effect lists).
  virtual ObjectRef GetEffectOwner(const Control& /*effect*/) { return {}; }

  // ---- Property panel and tool ------------------------------------------------------------
  // Whether the current tool lets the selection drive the property panel.
  virtual bool SelectionDrivesPanel() { return false; }
  // The panel shows `selection` (top-level selected objects of one kind): a new panel when it
  // shows another kind, else the existing one takes the list.
  virtual void ShowPropertiesOf(const std::vector<Object*>& /*selection*/) {}
  // The panel's empty or mixed state for the current selection.
  virtual void ResetPropertyPanel() {}
  // The existing panel re-reads its objects' properties and repaints.
  virtual void RefreshPropertyPanel() {}
  // The view kind changed (0 plan, 2 perspective): pages whose rows depend on it follow.
  virtual void PropertyPanelViewChanged(int32_t /*viewKind*/) {}
  virtual bool PropertyPanelWheel(WindowPoint /*point*/, int8_t /*direction*/) { return false; }
  // Current tool: whether it edits sub-objects, and setting a tool (index 5: select and move).
  virtual bool CurrentToolIsSubObjectTool() { return false; }
  virtual int32_t CurrentToolIndex() { return 5; }
  virtual void SetTool(int32_t /*index*/, bool /*flag*/) {}
  virtual void UpdateUI() {}
  // Presses the first button of the property panel whose caption equals `caption` (case
  // ignored); false when the panel has none.
  virtual bool PressPanelButton(const std::string& /*caption*/) { return false; }
  // Help ids of the current tool and of the property panel (0 when it has no controls), and
  // the application's help for a topic.
  virtual int32_t ToolHelpId() { return 0; }
  virtual int32_t PanelHelpId() { return 0; }
  virtual void OpenHelp(int32_t /*topic*/) {}
  // The render device draws its reflection probes again.
  virtual void ResetProbePosition() {}

  // ---- Undo list --------------------------------------------------------------------------
  // Executes the step as a command whose Do applies `after` and Undo `before` (through
  // Scene::ApplySelectionStep); the default applies `after` at once.
  virtual void ExecuteSelectionStep(const SelectionStep& step);
  virtual void ExecuteSubSelectionStep(const SubSelectionStep& step);
  // Executes the deletion of `objects` as a command that marks the design modified and keeps
  // the objects alive while it can be undone (Scene::RemoveObjects / Scene::AddObjects); the
  // default removes them and hands them to the object table's deferred deletion.
  virtual void ExecuteDeleteObjects(const std::vector<Object*>& objects);
  // Deletion of selected outline points; the default deletes nothing.
  virtual void ExecuteDeleteSubObjects(const std::vector<SubObjectEntry>& /*entries*/) {}
  // ExecuteCommand: files `command` in the undo list and performs it; the default performs
  // it and destroys it at once (a done command keeps nothing it would hand over). Null does
  // nothing.
  virtual void ExecuteCommand(std::unique_ptr<Cmd> command);
  // Deletes every command of the undo list (an operation that cannot be undone).
  virtual void ClearUndoList() {}

  // Set by the scene that uses this host.
  Scene* scene = nullptr;
};

}  // namespace caldrix
