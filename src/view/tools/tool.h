#pragma once

#include <cstdint>
#include <string>

#include "foundation/math/point3.h"
#include "objects/control.h"
#include "platform/geometry.h"

namespace caldrix {

class NavWheel;
class Scene;
class SnapEngine;
class ToolMgr;
class View;
class ViewHost;
class ViewportHost;

// The navigation drag a tool runs.
enum ViewDragKind : int {
  kDragNone = 0,
  kDragPan = 1,
  kDragRightArmed = 2,  // right button down, not yet moved
  kDragOrbit = 3,
  kDragZoom = 4,
  kDragHeight = 5,
};

// Arrow and zoom keys held.
enum KeyNavFlags : int {
  kKeyLeft = 1,
  kKeyRight = 2,
  kKeyUp = 4,
  kKeyDown = 8,
  kKeyZoomIn = 16,
  kKeyZoomOut = 32,
};

// The base of every interactive tool. It gives every tool the same navigation: pan with the
// middle button, orbit with a right drag (perspective), zoom with the wheel or both buttons,
// scroll with the arrow keys, zoom with + and -, leave with Esc, and the context menu on a
// right click. Derived tools override the handlers they need and call the base first or
// last; a handler answers true when it consumed the event. Tools reach the view through
// View::Global() and do nothing without one. Owned by the ToolMgr. UI thread only; the tick
// and the mouse handlers allocate nothing.
class Tool {
 public:
  explicit Tool(int toolIndex) : toolIndex_(toolIndex) {}
  virtual ~Tool() = default;
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // Resets the base state and sets the cursor. False refuses the activation.
  virtual bool Activate();
  virtual void Deactivate();
  // The tool's cursor (the base: the arrow).
  virtual void SetCursor();
  virtual void BeginCapture();
  virtual void EndCapture();
  // The command whose string-table text holds the tool's name, tooltip and help-bar text; 0
  // for tools without text.
  virtual int GetCommandId() = 0;
  // No press, drag or capture under way; only then does a right click show the menu.
  virtual bool IsIdle() { return false; }
  virtual int GetHelpTopic() { return 0; }
  // The help bar's text: the third line of the tool's text (or the scene's substitute).
  virtual std::string GetHelpText();
  // The help-bar line of a command text: its third line, or what follows the first line break
  // of a two-line text, or a one-line text whole.
  static std::string HelpLineOf(int textId);
  virtual bool ShowsSelection() { return false; }
  virtual bool IsSubObjectTool() { return false; }
  virtual void OnSceneChanged() {}
  virtual bool AcceptsOutline() { return false; }
  // Offers the tool's own snap candidates (the outline being drawn, a dimension's arc); the
  // snap engine calls it on the current tool after the scene's objects.
  virtual void AddSnapCandidates(SnapEngine& /*snap*/) {}
  // The index this tool really selects when asked for with `index` and `arg`.
  virtual int ResolveToolId(int /*index*/, int /*arg*/) { return toolIndex_; }
  virtual void OnTick();
  // Draws the navigation wheel and, with the test menu on, clears the one-shot display
  // switches; derived tools that draw call it too.
  virtual void Render();
  virtual bool OnMouseMove(WindowPoint point);
  virtual bool OnLButtonDown(WindowPoint point);
  virtual bool OnLButtonUp(WindowPoint point);
  virtual bool OnMButtonDown(WindowPoint point);
  virtual bool OnMButtonUp(WindowPoint point);
  virtual bool OnRButtonDown(WindowPoint point);
  virtual bool OnRButtonUp(WindowPoint point);
  // `screenPoint` in screen coordinates; `delta` +1 or -1 per wheel step.
  virtual bool OnMouseWheel(WindowPoint screenPoint, int delta);
  virtual bool OnKeyUp(int virtualKey);
  virtual bool OnKeyDown(int virtualKey);
  virtual void Cancel();
  virtual void OnNotify(int /*code*/, int /*value1*/, int /*value2*/) {}
  virtual bool CanFinish() { return !captured_; }
  virtual bool SupportsView(int /*viewKind*/) { return true; }
  // Key scrolling and zooming for this frame; true when the view moved.
  virtual bool ScrollByKeys();
  // The developer hot keys, only while the test menu is on; true when consumed. Esc stops a
  // running UI test; Ctrl with 0, 1 or 2 picks one developer display mode or none, Ctrl with
  // H, K, M, Q or W sets or flips a display switch of the settings (emptying the scene's
  // debug lists; Ctrl+J does nothing); Space steps the wind strength.
  virtual bool TestHotKeys(int virtualKey);

  // Begins a navigation drag of `kind`, or with 0 ends the running one.
  bool StartViewDrag(int kind);

  int toolIndex() const { return toolIndex_; }
  int dragKind() const { return dragKind_; }
  bool captured() const { return captured_; }
  int keyFlags() const { return keyFlags_; }
  WindowPoint point() const { return point_; }
  WindowPoint dragOrigin() const { return dragOrigin_; }
  WindowPoint dragAnchor() const { return dragAnchor_; }
  // Set by the tool manager that owns the tool.
  void SetManager(ToolMgr* manager) { manager_ = manager; }
  ToolMgr* manager() const { return manager_; }

 protected:
  // Settings::DisplayFlags: the switches a frame uses up, and the exclusive display modes.
  static constexpr uint32_t kOneShotDisplayFlags = 0x4 | 0x80 | 0x800;
  static constexpr uint32_t kDisplayModeFlags = 0x1000 | 0x2000 | 0x4000;

  // Cursor-table entries of the navigation drags and tools.
  static constexpr int kCursorArrow = 0;
  static constexpr int kCursorHeight = 4;
  static constexpr int kCursorPan = 10;
  static constexpr int kCursorZoom = 11;
  static constexpr int kCursorOrbit = 12;

  // The cursor entry of a drag kind; -1 for kinds that keep the cursor.
  static int CursorEntryOfDrag(int kind);
  // Ends a navigation drag: capture released, kind 0, cursor set again.
  void EndViewDrag();
  // Sets the viewport's tool cursor to a cursor-table entry (the arrow when it lacks one).
  static void SetCursorEntry(int entry);
  // Whether the key is held now, as the program's viewport reads it; false without one.
  static bool KeyHeld(int virtualKey);
  static View* view();
  static Scene* scene();
  // The main frame's navigation wheel, or null.
  static NavWheel* navWheel();
  // Enter in a tool drawing point by point: ends the capture and asks, over the main window,
  // for the direction and length of the next point from `last`. On OK `typed` (the point
  // under the cursor before) becomes the typed point and the answer is true.
  bool TypeNextPoint(const Point3& last, Point3& typed);

  int toolIndex_;
  WindowPoint point_;
  bool captured_ = false;
  WindowPoint dragOrigin_;
  WindowPoint dragAnchor_;
  int dragKind_ = kDragNone;
  Point3 savedEye_;
  Point3 savedTarget_{0.0f, 0.0f, 1.0f};
  int keyFlags_ = 0;
  float scrollRampStart_ = 0.0f;
  float zoomRampStart_ = 0.0f;
  WindowPoint rightPress_;
  uint32_t seenSceneChange_ = 0;
  ToolMgr* manager_ = nullptr;
};

}  // namespace caldrix
