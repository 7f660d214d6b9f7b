#pragma once

#include <cstdint>
#include <optional>

#include "foundation/polylines/linestyle.h"

namespace caldrix {

namespace platform {
class Wnd;
}

class Scene;

// What the property controls need of the layers above the panels: dialogs that other
// subsystems own (the plan drawing's line style dialog, the environment's custom time
// dialog), the design and its point-editing state. The application implements it and
// installs it; without a host, or while a dialog has not been built, the control that would
// open it says so once in the log and stays disabled. UI thread only.
class PanelHost {
 public:
  virtual ~PanelHost() = default;

  // The line style dialog over `style`; fields marked mixed (style, width and width kind
  // -1, colour 0) are shown as such. `noLine` also offers style 0. True on OK, with the
  // chosen style in `style`.
  virtual bool HasLineStyleDialog() const { return false; }
  virtual bool EditLineStyle(platform::Wnd* /*parent*/, LineStyle& /*style*/, bool /*noLine*/) {
    return false;
  }

  // The custom time dialog starting at `hours` (0 to 24); the chosen hours on OK.
  virtual bool HasCustomTimeDialog() const { return false; }
  virtual std::optional<float> AskCustomTime(platform::Wnd* /*parent*/, float /*hours*/) {
    return std::nullopt;
  }

  // The design's point-editing mode and its insert-points mode. Setting the insert mode
  // marks the selection state changed and drops the hover cache of sub-objects.
  virtual bool IsPointEditing() const { return false; }
  virtual bool IsInsertingPoints() const { return false; }
  virtual void SetInsertingPoints(bool /*on*/) {}
  // The index of the current tool (5: select and move).
  virtual int32_t CurrentToolIndex() const { return 5; }

  // The open design, or null: the outline pages switch its point-editing mode, read its
  // selected points and ask it whether an outline can be loaded or saved.
  virtual Scene* GetScene() const { return nullptr; }
};

// The installed host, or null. Not owned; null uninstalls.
PanelHost* GetPanelHost();
void SetPanelHost(PanelHost* host);

}  // namespace caldrix
