#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "platform/geometry.h"

namespace caldrix {

namespace platform {
class Wnd;
}
class Control;
class NavWheel;
struct Prop;
class Scene;
class Settings;

// What the view and its viewport ask of the application: the control list that input is
// offered to, the key dispatch, the frame clock, the input state the main loop shares with
// the viewport, and the frame's services (close, view tab bar, refresh, opening a document).
// The application implements it; every operation has a neutral default so that the view runs
// without a frame (tests, the headless program). UI thread only.
class ViewHost {
 public:
  virtual ~ViewHost() = default;

  // ---- Control list -------------------------------------------------------------------
  // The application's controls in order (the tool manager, then the scene); entries may be
  // null. Read again at every step of an offer, so a control that changes the list takes
  // effect at once.
  virtual size_t ControlCount() { return 0; }
  virtual Control* ControlAt(size_t /*index*/) { return nullptr; }
  // The application's key dispatch; the default offers the key to the controls in order.
  virtual bool OnKeyDown(uint32_t virtualKey);

  // ---- Clock --------------------------------------------------------------------------
  // Seconds since start, and the frame time step (0.001 .. 0.1 s).
  virtual float Clock() { return 0.0f; }
  virtual float FrameTimeStep() { return 0.02f; }
  virtual uint32_t FrameNumber() { return 0; }
  // The view's picture is out of date (its camera, kind or size changed): the main loop draws
  // it at its next frame. Frames are drawn only when something asks for one.
  virtual void RequestRedraw() {}

  // ---- Input state shared with the main loop -------------------------------------------
  // The last mouse point (screen coordinates).
  virtual platform::Point LastMousePoint() { return lastMousePoint_; }
  virtual void SetLastMousePoint(platform::Point point) { lastMousePoint_ = point; }
  // Raised by the cursor wrap; the main loop places the cursor after its pump and lowers it.
  // Mouse moves are ignored while it is raised.
  virtual bool CursorWarp() { return cursorWarp_; }
  virtual void SetCursorWarp(bool raised) { cursorWarp_ = raised; }
  // The program is the desktop's active one.
  virtual bool IsActive() { return true; }
  virtual bool IsShuttingDown() { return false; }
  // The render device is being made again after a loss.
  virtual bool IsDeviceResetting() { return false; }
  // The nesting of the wait cursor; above 0 the viewport keeps showing it.
  virtual int WaitCursorCount() { return waitCursors_; }
  // A long operation on the UI thread: the wait cursor shows over every window from Begin
  // to the matching End, and the nesting counts.
  void BeginWaitCursor();
  void EndWaitCursor();
  // The UI-test player replays input: the cursor is neither asked for nor moved.
  virtual bool IsUITestPlaying() { return false; }
  // Stops the UI-test recorder or player; false when neither runs.
  virtual bool StopUITest() { return false; }
  // The developer test menu is on: the tools take their developer hot keys.
  virtual bool TestMenuOn() { return false; }

  // ---- Frame --------------------------------------------------------------------------
  // The viewport was asked to close: the main frame closes instead (posted).
  virtual void RequestClose() {}
  // The view tab bar selects the tab with `id` (5100 plan, 5102 perspective).
  virtual void SelectViewTab(int /*id*/) {}
  // Title, menus, tool buttons and panels after a change.
  virtual void UpdateUI() {}
  // Opens a design file (dropped on the view) as the document.
  virtual void OpenDocument(const std::string& /*path*/) {}
  // Tracks a context menu of the main frame at a screen point (5000 the edit menu's first
  // submenu, 8310 the point-editing menu); its commands go to the main frame.
  virtual void ShowContextMenu(int /*menuId*/, platform::Point /*screenPoint*/) {}
  // The main frame's navigation wheel over the perspective view; null without one.
  virtual NavWheel* GetNavWheel() { return nullptr; }
  // A creation tool became current: the property panel shows `props`, the settings the next
  // object of kind `typeId` gets, and edits them in place (they outlive the panel).
  virtual void ShowCreationProps(std::vector<Prop>& /*props*/, int32_t /*typeId*/) {}
  // The help bar shows `text` (with its tokens), or the current tool's own help.
  virtual void SetHelpBarText(const std::string& /*text*/) {}
  virtual void ShowToolHelp() {}
  // Ends the real-time walkthrough (its tool asks on Esc); nothing while none runs.
  virtual void StopWalkthrough() {}
  // The application's animation pause on or off (the walkthrough's Pause key).
  virtual void ToggleAnimationPause() {}
  // The walkthrough's function keys that reach past the view: the environment settings
  // (F3) and saving the view as a picture (F5), each modal over `parent`.
  virtual void ShowEnvironmentSettings(platform::Wnd* /*parent*/) {}
  virtual void SaveViewImage(platform::Wnd* /*parent*/) {}
  // The walkthrough's camera moved: the 3D sound listener stands at `position`, facing
  // `front` (unit length) with `top` up. Nothing while there is no sound output.
  virtual void PlaceSoundListener(const Point3& /*position*/, const Point3& /*front*/,
                                  const Point3& /*top*/) {}

  // ---- Design -------------------------------------------------------------------------
  // The open design and the settings; null when they do not exist (start-up, shut-down).
  virtual Scene* GetScene() { return nullptr; }
  virtual Settings* GetSettings();

 private:
  platform::Point lastMousePoint_;
  bool cursorWarp_ = false;
  int waitCursors_ = 0;
};

// Offers an event to every control of the host's list in order until one consumes it; the
// list is read again at every step. True when one did.
template <typename Call>
bool OfferToControls(ViewHost& host, Call&& call) {
  for (size_t i = 0; i < host.ControlCount(); ++i) {
    Control* control = host.ControlAt(i);
    if (control && call(*control)) return true;
  }
  return false;
}

}  // namespace caldrix
