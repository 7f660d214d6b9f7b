#pragma once

#include <functional>
#include <memory>

#include "platform/geometry.h"
#include "platform/input.h"

namespace caldrix::platform {

class Wnd;
struct InputRecord;

// The program's one window-system connection (a QApplication) and its message pump. The
// program never hands control to the toolkit's own loop: its main loop calls PumpMessages
// and renders between calls. UI thread only; at most one exists at a time.
class Application {
 public:
  // Sets up the toolkit before it starts: no high-DPI scaling of its own (the program
  // scales by the screen DPI itself), one family of shared GL contexts, and the X11
  // platform when a display is named and the user chose no platform.
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The living application, or null.
  static Application* Instance();

  enum class PumpMode {
    kAll,      // everything that is waiting
    kNoInput,  // nested waits: keep painting, timers and posted calls, hold user input back
  };
  struct PumpResult {
    bool quit = false;       // PostQuit was called (reported once)
    int code = 0;            // its exit code
    bool inputSeen = false;  // a mouse or key event reached a window since the last report
  };
  // Handles what is waiting, in batches, until nothing is left or `budgetMs` milliseconds
  // have passed (checked between batches), then deletes the windows destroyed meanwhile.
  // Calls posted while a batch runs go to the next batch, so a call that posts itself
  // again cannot hold the pump beyond its budget. Never blocks.
  PumpResult PumpMessages(int budgetMs, PumpMode mode = PumpMode::kAll);
  // The same, but user input reaches only `window` and its children (a progress window's
  // Cancel while a long job holds the design): everything else still paints, and input meant
  // for other windows is dropped, not kept for later.
  PumpResult PumpMessagesFor(const Wnd& window, int budgetMs);

  // Runs `call` on the UI thread at the next pump, after the handler that posted it has
  // returned. Safe from any thread.
  void Post(std::function<void()> call);
  // Makes the next PumpMessages report quit with `code`.
  void PostQuit(int code);
  // Blocks until something arrives for the pump (an event, a due timer, a posted call) or
  // `timeoutMs` passes. Returns at once when something is already waiting.
  void WaitForMessages(int timeoutMs);

  // True while one of the program's windows is the active window of the desktop.
  bool IsActive() const;

  // Sees every mouse and key event before the window it is meant for, in screen terms.
  using InputObserver = std::function<void(const InputEvent& event)>;
  void SetInputObserver(InputObserver observer);
  // Sees the same events as the UI recorder stores them (InputRecordsOf over the primary
  // screen): one record per event, two for a double click.
  using InputRecordObserver = std::function<void(const InputRecord& record)>;
  void SetInputRecordObserver(InputRecordObserver observer);

  // Sees every key press before the window with the focus (`target`: that window, or the
  // nearest of ours that holds the focused control; null when none of ours has it);
  // returning true consumes the key (accelerators, dialog navigation).
  using KeyPreTranslator = std::function<bool(Wnd* target, const KeyEvent& key)>;
  void SetKeyPreTranslator(KeyPreTranslator translator);

  // Plays one input event back as if the user made it, through the toolkit's own input
  // path: mouse events go to the window under the screen point (or to the window that
  // holds the capture), keys to the open pop-up or else the window with the focus. False
  // when no window of ours can take it.
  bool InjectInput(const InputEvent& event);
  // Plays one recorded record back the same way, its position taken over the primary
  // screen, its keys with the modifier keys the program's windows have seen held. Only the
  // program's own windows get it: nothing reaches the rest of the desktop. False when a
  // window of ours took none of its events.
  bool InjectInput(const InputRecord& record);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// True when the environment names a window system to connect to (an X display, a Wayland
// display, or a toolkit platform chosen by the user). Asked before the Application exists.
bool DisplayNamed();

// The colours of the parts the toolkit draws for the program: the frame's menu bar, pop-up
// menus and scroll bars. Windows made before and after take them. Needs the Application.
struct ToolkitColors {
  Color back;           // menu bar, menus, scroll-bar troughs
  Color text;           // menu texts
  Color disabledText;   // grayed menu items
  Color highlight;      // the item under the pointer
  Color highlightText;  // its text
  Color button;         // scroll-bar thumbs and arrows
};
void SetToolkitColors(const ToolkitColors& colors);

}  // namespace caldrix::platform
