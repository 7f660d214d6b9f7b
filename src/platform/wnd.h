#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"

namespace caldrix::platform {

class Canvas;
class Wnd;

// A command from a control to its parent (a click, a menu choice) or from the program.
struct CommandEvent {
  int id = 0;             // command or control id
  int code = 0;           // notification code; 0 for clicks and menu choices
  Wnd* source = nullptr;  // the control that sent it, if any
};

// A notification that carries a record of its own kind (`code` says which; `data` points to
// it and is valid only during the call).
struct NotifyEvent {
  int id = 0;
  int code = 0;
  Wnd* source = nullptr;
  void* data = nullptr;
};

// A scroll bar or slider telling its parent where it is.
struct ScrollEvent {
  bool vertical = false;
  int code = 0;  // what happened (thumb track, line step ...), as the sender defines it
  int position = 0;
  Wnd* source = nullptr;
};

// A menu item highlighted by the pointer or the keyboard, or the end of the menu.
struct MenuSelectEvent {
  int id = 0;           // the item's command id; 0 for an item that opens a submenu
  bool popup = false;   // the item opens a submenu
  bool closed = false;  // the menu closed: nothing is highlighted any more
};

// Every window of the program: top-level windows, child windows and the program's own
// controls. The object lives as its owner decides; its window exists between Create and
// Destroy (or the object's end), and handlers are called only while it does. Messages
// become the virtual handlers below; a handler may destroy its own window or delete its own
// object (the toolkit's window is deleted at the next pump). UI thread only.
class Wnd {
 public:
  // Creation flags.
  enum Flag : unsigned {
    kDoubleClicks = 1u << 0,      // double clicks arrive as kDoubleClick; otherwise down, up,
                                  // down, up
    kTabStop = 1u << 1,           // Tab moves the focus here
    kWantTabEnter = 1u << 2,      // Tab and Enter come to this window instead of moving the
                                  // focus or going to the parent; in a dialog Escape too,
                                  // instead of cancelling it
    kWantArrows = 1u << 3,        // the arrow keys come to this window, not to the parent
    kMouseTransparent = 1u << 4,  // the mouse goes to what lies under the window
    kAcceptDrops = 1u << 5,       // files dropped from the desktop arrive in OnDropFiles
  };

  Wnd();
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  // Makes the window, hidden: a child of `parent` at `rect` in the parent's client
  // coordinates, or a top-level window at `rect` in screen coordinates when `parent` is
  // null. False, with one log line, when the window exists already, the parent has no
  // window or the size is negative.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = 0, int id = 0);
  // Ends the window now: it and its children disappear at once, get no more handler
  // calls, timers or posted calls, and give up the capture and the focus; the toolkit's
  // window is deleted at the next pump. Safe inside the window's own handlers; nothing
  // happens when there is no window.
  void Destroy();
  bool IsWindow() const;

  int id() const { return id_; }
  unsigned flags() const { return flags_; }
  // Which of Tab and Enter (kWantTabEnter) and the arrows (kWantArrows) the window takes
  // itself from now on; its other flags stay as they were made.
  void SetWantedKeys(unsigned keyFlags) {
    flags_ = (flags_ & ~(kWantTabEnter | kWantArrows)) | (keyFlags & (kWantTabEnter | kWantArrows));
  }
  Wnd* Parent() const;

  // Geometry. Move takes parent client coordinates (screen ones for a top-level window);
  // negative sizes are refused with a log line.
  bool Move(const Rect& rect);
  Rect ClientRect() const;  // {0, 0, width, height}
  Rect ScreenRect() const;  // the client area on the screen
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;

  void Show(bool show);
  bool IsVisible() const;  // shown, and every parent too
  // Takes a child window out of its parent as a borderless top-level window over
  // `screenRect` (screen coordinates), titled `title`, shown and active; ReturnToParent makes
  // it a child of `parent` at `rect` (the parent's client coordinates) again, shown. Both are
  // false without a window (or for a window with its own frame), the second also without a
  // parent window.
  bool ShowAsBorderless(const Rect& screenRect, std::string_view title);
  bool ReturnToParent(Wnd* parent, const Rect& rect);
  // Puts the window below its sibling windows, so that they paint over it and get the mouse
  // where they overlap it (a frame drawn around other controls).
  void SendToBack();
  // The window's own enabled state. A disabled window gets no mouse or key input; its
  // children keep their own state (the toolkit's greying of children is not followed).
  void Enable(bool enable);
  bool IsEnabled() const;
  void SetText(std::string_view text);
  std::string Text() const;

  // Painting happens in OnPaint only: Invalidate asks for it, Update does it now when
  // something is invalid.
  void Invalidate();
  void Invalidate(const Rect& rect);
  // The window and every window inside it, however deep (a new colour theme).
  void InvalidateTree();
  void Update();

  void SetFocus();
  bool HasFocus() const;
  // The window's top-level window is the active window and no pop-up (a menu, an open list)
  // is over it: the user works in this window.
  bool IsInActiveWindow() const;

  // The capture: every mouse event of the program's windows comes to this window (points
  // in its client coordinates) until it is released. Losing it (to another window, to a
  // release, to a pop-up menu or modal window, or because the program was deactivated)
  // calls OnCaptureLost. It does not grab the pointer outside the program.
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const;
  // A real pointer grab, for the few tools that must see clicks anywhere on the screen
  // (the eyedropper, the walkthrough). Released by ReleasePointer, Destroy or the end of
  // the object. False when the window system refuses it.
  bool GrabPointer();
  void ReleasePointer();

  // Timer `id` calls OnTimer(id) every `ms` milliseconds until killed; setting an id again
  // restarts it with the new period. False for a period below 1 ms or without a window.
  bool SetTimer(int id, int ms);
  bool KillTimer(int id);

  // Posted messages run after the current handler has returned, never after the window
  // is gone; sent ones are direct calls.
  void PostCommand(int id, int code = 0, Wnd* source = nullptr);
  void SendCommand(int id, int code = 0, Wnd* source = nullptr);
  void SendNotify(const NotifyEvent& event);
  void SendScroll(const ScrollEvent& event);
  void Post(std::function<void()> call);
  // Asks the window to close as if the user had closed it (OnClose decides).
  void PostClose();

 protected:
  // Paints the whole client area; nothing is erased before. The default fills it white.
  virtual void OnPaint(Canvas& canvas);
  virtual void OnMouse(const MouseEvent& event);
  // True when handled; otherwise the parent is offered the turn.
  virtual bool OnWheel(const WheelEvent& event);
  virtual void OnKeyDown(const KeyEvent& event);
  virtual void OnKeyUp(const KeyEvent& event);
  virtual void OnChar(char32_t character);
  virtual void OnSetFocus();
  virtual void OnKillFocus();
  // `newOwner` is the window that took the capture, or null.
  virtual void OnCaptureLost(Wnd* newOwner);
  // The pointer moved over the window (no capture held): set the cursor and return true,
  // or return false to leave it to the parent (and in the end to the arrow).
  virtual bool OnSetCursor();
  virtual void OnTimer(int id);
  virtual void OnSize(int width, int height);
  // The user (or PostClose) asks the window to close: true destroys it, false keeps it.
  virtual bool OnClose();
  virtual void OnCommand(const CommandEvent& event);
  virtual void OnNotify(const NotifyEvent& event);
  virtual void OnScroll(const ScrollEvent& event);
  // An item of a menu this window owns was highlighted, or the menu closed.
  virtual void OnMenuSelect(const MenuSelectEvent& event);
  // F1 was pressed in the window with the focus (after its OnKeyDown): true when help was
  // shown; otherwise the parent is asked.
  virtual bool OnHelp();
  // Files (absolute paths, UTF-8) dropped at `point` (client coordinates); only for
  // windows created with kAcceptDrops.
  virtual void OnDropFiles(const std::vector<std::string>& files, Point point);

  // kDialog: a top-level window with a title bar, owned by `parent` (it stays above it and
  // ends with it), at `rect` in screen coordinates.
  enum class Kind { kPlain, kPopup, kDialog };
  bool CreateAs(Kind kind, Wnd* parent, const Rect& rect, unsigned flags, int id);

 private:
  friend struct WndDispatch;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int id_ = 0;
  unsigned flags_ = 0;
};

// The window that holds the capture, the one with the keyboard focus (among the program's
// windows), or null.
Wnd* CaptureWnd();
Wnd* FocusWnd();
// True while a pop-up (menu, drop-down list, pop-up window) or a modal window is shown.
bool PopupOrModalOpen();

}  // namespace caldrix::platform
