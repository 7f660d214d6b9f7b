#pragma once

// The test kit of the window toolkit: the one way tests touch windows. Input goes through
// the toolkit's own input path, as the user's would; pictures are compared with golden
// files; timers run on a test clock. Test code only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filedialog.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/modalscript.h"

namespace caldrix::platform {
class Application;
class Dialog;
class Wnd;
}  // namespace caldrix::platform

namespace caldrix::platform::testkit {

// The application every test of the process shares, made on first use.
Application& App();
// Handles everything that is waiting, deleted windows included.
void Pump();
// Shows the window's top-level window and waits until it is exposed and active. False
// (and a test failure) when that does not happen.
bool ShowActive(Wnd& wnd);

// The middle of a rectangle, where tests click a control.
inline Point Centre(const Rect& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Mouse input at a point in the window's client coordinates. The window must be shown.
void Press(Wnd& wnd, Point point, MouseButton button = MouseButton::kLeft, unsigned modifiers = 0);
void Release(Wnd& wnd, Point point, MouseButton button = MouseButton::kLeft,
             unsigned modifiers = 0);
void Click(Wnd& wnd, Point point, MouseButton button = MouseButton::kLeft, unsigned modifiers = 0);
void DoubleClick(Wnd& wnd, Point point, MouseButton button = MouseButton::kLeft,
                 unsigned modifiers = 0);
// Waits until the double-click time has passed since the last press, so that an injected
// press that follows is a click of its own and no double click. (The presses above always
// are.)
void WaitOutDoubleClick();
// Moves the pointer there (with the buttons that Press left held).
void MoveTo(Wnd& wnd, Point point);
// Raw wheel units (120 a notch) over the point.
void Wheel(Wnd& wnd, Point point, int delta);

// The close box of the window's top-level window, as the window system reports a click on
// it. The window must be shown.
void PressCloseBox(Wnd& wnd);

// The window system says that the program as a whole became active or inactive (another
// program's window took the activation), without any window of ours changing.
void SetProgramActive(bool active);

// Drops `urls` (file:// or any other scheme) on the window at a point in its client
// coordinates, as a drag from the desktop ends. True when the window accepted the drop.
bool DropUrls(Wnd& wnd, Point point, const std::vector<std::string>& urls);

// Keys go to the window with the focus: a press and a release of a Vk key, and a text
// typed key by key.
void Key(int vk, unsigned modifiers = 0);
void Type(std::string_view text);

// A window of the toolkit's own that is none of the program's windows, shown while the
// object lives: an application-modal window, or a pop-up as menus and drop-down lists are.
class ForeignWindow {
 public:
  enum class Kind { kModal, kPopup };
  explicit ForeignWindow(Kind kind);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

 private:
  void* widget_;
};

// The window's client area as its OnPaint draws it.
Image Grab(Wnd& wnd);
// The menu bar of the window's top-level window as the toolkit draws it; empty (and a test
// failure) when it has none.
Image GrabMenuBar(Wnd& wnd);

// Compares the image with a golden PNG file: it matches when no more than `pixelFraction`
// of the pixels differ by more than `channelTolerance` in some channel. A mismatch is a
// test failure (the image is written into the system's temporary folder to look at). With
// CALDRIX_UPDATE_GOLDENS=1 a missing or different golden is written instead.
bool ExpectGolden(const Image& image, const std::filesystem::path& golden, int channelTolerance = 2,
                  double pixelFraction = 0.005);

// Under X only: true while some client holds the pointer grabbed (another X client's grab
// attempt fails). False without an X display.
bool PointerGrabbed();
// Under X only: a click made by the X server itself, as the user's mouse makes one (the
// pointer moves to the point of the shown window's client area, the button goes down and
// up), after the double-click time since the last press. Returns once the toolkit has
// handled the release; false (and a test failure) when no X server takes the input.
bool ServerClick(Wnd& wnd, Point point, MouseButton button = MouseButton::kLeft);
// Under X only: the same click, sent through the X server and left to the program's own loop:
// it returns once the server has taken the input, before anything is pumped. False (and a
// test failure) without an X server or a shown window.
bool SendServerClick(Wnd& wnd, Point point, MouseButton button = MouseButton::kLeft);

// Every text that `root` and the windows inside it show, hidden ones included: window texts
// (captions, labels, buttons), the contents of edits, lists (with their headers) and
// drop-down lists. Empty texts are left out.
std::vector<std::string> WindowTexts(Wnd& root);
// The same for the toolkit's own modal window (a message box, a file dialog) once it is on the
// screen: its title, labels, buttons and fields. Called like KeyToModal, from a call posted
// before the window opened; nothing (and a test failure) when no such window comes.
std::vector<std::string> ModalTexts();
// Under X only: asks the window's top-level window to close through the X server, as a window
// manager's close box does (WM_DELETE_WINDOW from another client), and returns once the
// server has sent it on; nothing is pumped. False without an X display or a shown window.
bool RequestCloseThroughDisplay(Wnd& wnd);

// The text of the tool tip the toolkit shows (an edit box's balloon tip), hiding it; empty
// when none is shown.
std::string TakeToolTipText();

// The DPI that ScreenDpi answers from now on.
void SetDpi(int dpi);

// While one lives, window timers run on a test clock that only AdvanceClock moves.
class TestClock {
 public:
  TestClock();
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
};
// Answers the message boxes, the colour dialog and the file and folder dialogs while it
// lives, each kind from its own queue of answers given in advance, and writes down what
// was asked. A box or dialog with no answer left fails the test (and is answered as
// cancelled); answers still queued when the script ends fail it too. Outside a script
// every such dialog fails the test that opens it: none ever waits for a user. One script
// at a time.
class Script {
 public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // The button (kIdOk, kIdCancel, kIdYes, kIdNo) of the next message box.
  Script& Message(int button);
  // The next colour dialog's answer; nothing for Cancel.
  Script& Color(std::optional<platform::Color> chosen);
  // The next file or folder dialog's answer.
  Script& File(FileDialogAnswer answer);

  // What was asked, in order.
  const std::vector<MessageBoxRequest>& messages() const;
  const std::vector<ColorRequest>& colors() const;
  const std::vector<FileDialogRequest>& files() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The next modal dialog is handed to `drive` once it is on the screen, active and in its
// loop: `drive` plays input into it (or calls it) and must end it. A dialog still open
// after `drive` returned fails the test and is cancelled, and so is a modal dialog that
// nothing was waiting for. Queued in order; a test's leftovers are dropped when the next
// test starts.
void OnNextModal(std::function<void(Dialog& dialog)> drive);
// The same for the next pop-up menu: `drive` chooses an item (ChooseMenuItem) or closes
// the menu (Escape).
void OnNextMenu(std::function<void()> drive);
// In the open pop-up menu: moves the pointer onto the item with the command and clicks it.
// False (and a test failure) when no menu is open or it has no such item.
bool ChooseMenuItem(int id);

// What the open pop-up menu shows: its place on the screen and its entries in order (a
// separator has command 0 and no text).
struct OpenMenuItem {
  int id = 0;
  std::string text;
  bool enabled = false;
};
struct OpenMenu {
  Rect screenRect;
  std::vector<OpenMenuItem> items;
};
// Read from a menu's `drive`; nothing (and a test failure) when no menu is open.
std::optional<OpenMenu> ReadOpenMenu();

// How the toolkit's own modal window (a message box) stands once it is open: shown on the
// screen, the active window without anyone activating it, and whether the window it is kept
// over (none for a box of its own) is on the screen too. Called like KeyToModal; nothing (and
// a test failure) when no such window comes. The window stays open.
struct ModalPlacement {
  bool shown = false;
  bool active = false;
  bool hasOwner = false;
  bool ownerShown = false;
};
std::optional<ModalPlacement> ReadModalPlacement();

// A key for the toolkit's own modal window (a message box, the colour dialog) once it is on
// the screen and active; called from a call posted before the window opened, which runs
// inside its loop. False (and a test failure) when no such window comes.
bool KeyToModal(int vk, unsigned modifiers = 0);

// True while the program's wait cursor shows over every window.
bool WaitCursorShown();

// Moves the test clock on by `ms`, firing every timer that falls due, in time order,
// without sleeping.
void AdvanceClock(int ms);

}  // namespace caldrix::platform::testkit
