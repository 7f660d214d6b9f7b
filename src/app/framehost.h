#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/windowplacement.h"

namespace caldrix {

class AppDevice;
struct Box3;

// The main frame as the application object drives it: the document's window with its view,
// bars and property panel. The frame library implements it; start-up asks the environment's
// factory for one, and without a factory the program runs headless. UI thread only.
class FrameHost {
 public:
  virtual ~FrameHost() = default;

  // Makes the frame, its view and the view's viewports (which make the render device),
  // all hidden. False when the windows cannot be made (start-up then fails).
  virtual bool Create() = 0;
  // The render device the viewports made; null when there is none.
  virtual AppDevice* Device() = 0;
  // Bars, menus and panels, once the theme is loaded.
  virtual void SetUpFrame() = 0;
  // Shows and activates the frame in `show` state, at the stored `placement` when there is
  // one.
  virtual void Show(platform::ShowCommand show,
                    const std::optional<platform::WindowPlacement>& placement) = 0;
  // Where the frame is and how it shows; nothing when the window system cannot say.
  virtual std::optional<platform::WindowPlacement> GetPlacement() = 0;
  virtual bool IsMinimized() = 0;
  // One of the program's windows is the desktop's active window.
  virtual bool IsActive() = 0;
  // The frame is laying its panels out: the loop neither refreshes nor ticks meanwhile.
  virtual bool IsLayingOut() = 0;
  virtual bool HasView() = 0;

  // The view: its kind (-2 none yet, 0 plan, 2 perspective), fitting it to a box, one frame.
  virtual int ViewKind() = 0;
  virtual void SetViewKind(int kind) = 0;
  virtual void ZoomToBox(const Box3& box) = 0;
  virtual void DrawView() = 0;

  // The help bar's text (loading status while a design is read).
  virtual void SetHelpBarText(const std::string& text) = 0;
  // Idle processing: `count` 0 after handled messages (command states), 1 once per pass.
  virtual void Idle(int count) = 0;
  // Runs command `id` after the current handler returns (the welcome dialog, 1024).
  virtual void PostCommand(int32_t id) = 0;
  // The design's selection changed: the panels, menus and tool state follow it.
  virtual void RefreshSelectionUI() = 0;
  // Replaces the property panel with an empty one (before the design is emptied at close).
  virtual void ResetPropertyPanel() = 0;
  // Drops what the frame holds of the resource caches; shut-down calls it before the caches
  // go, whether or not the frame was closed.
  virtual void ReleaseResources() {}
  // Destroys the frame; the message pump then reports quit.
  virtual void Close() = 0;
};

using FrameHostFactory = std::function<std::unique_ptr<FrameHost>()>;

}  // namespace caldrix
