#pragma once

// The window toolkit's shared state, owned by the Application. Qt types: for the platform
// layer's sources and its test kit only.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/wnd.h"

class QApplication;
class QEvent;
class QMenu;
class QAction;

namespace caldrix::platform {

// The windows' timers, on one precise toolkit timer armed for the earliest one. Under the
// test clock nothing fires by itself: AdvanceTo moves the clock and fires what falls due.
class TimerService {
 public:
  TimerService();
  void Set(Wnd* wnd, int id, int periodMs);
  bool Kill(Wnd* wnd, int id);
  void KillAll(Wnd* wnd);
  void UseTestClock(bool on);
  bool UsesTestClock() const { return testClock_; }
  // Test clock only: fires every timer that falls due up to `ms` from now, in time order.
  void Advance(int ms);
  // Microseconds on the timers' clock (the test clock while it is used).
  int64_t Now() const;

 private:
  struct Entry {
    Wnd* wnd;
    int id;
    int64_t periodUs;
    int64_t dueUs;
    uint64_t serial;
  };
  void FireDue(int64_t now);
  void Rearm();

  std::vector<Entry> entries_;
  QTimer timer_;
  bool testClock_ = false;
  int64_t testNowUs_ = 0;
  uint64_t nextSerial_ = 1;
};

struct Application::Impl {
  std::unique_ptr<QApplication> app;

  std::mutex postedMutex;
  std::deque<std::function<void()>> posted;
  bool quitPosted = false;
  int quitCode = 0;
  bool inputSeen = false;
  std::vector<QPointer<QWidget>> pendingDeletes;

  InputObserver observer;
  InputRecordObserver recordObserver;
  KeyPreTranslator preTranslator;
  bool active = false;  // as the frame windows were last told

  Wnd* capture = nullptr;
  // While set (PumpMessagesFor), user input reaches only this window and its children.
  const Wnd* inputOnly = nullptr;
  std::array<bool, 256> keysDown{};
  Qt::MouseButtons injectedButtons;

  std::unique_ptr<TimerService> timers;

  // Nested loops of the toolkit's own (modal dialogs, menus, system dialogs) that are
  // running, and the object whose events run posted calls inside them.
  std::atomic<int> modalDepth{0};
  std::unique_ptr<QObject> postedRunner;

  // Cursors: the counted hiding, the override stack, and the widget under the pointer
  // (where SetCursor shows its cursor).
  int cursorShowCount = 0;
  std::vector<Cursor> overrideCursors;
  bool overrideApplied = false;
  QPointer<QWidget> pointerWidget;

  void DeleteDestroyedWindows();
};

// The living application's state, or null.
Application::Impl* Toolkit();

namespace detail {

// What every toolkit widget behind a window carries: the window it serves (null once the
// window has ended). The plain window's widget and the native controls' widgets derive
// from their Qt widget class and from this.
class WndHost {
 public:
  explicit WndHost(Wnd* owner) : owner(owner) {}
  // A widget deleted without Destroy (its Qt parent went) tells its window.
  virtual ~WndHost();
  WndHost(const WndHost&) = delete;
  WndHost& operator=(const WndHost&) = delete;

  // Native controls keep the window's text in their widget: true when this one does.
  virtual bool SetHostText(const QString& text) {
    (void)text;
    return false;
  }
  virtual std::optional<QString> HostText() const { return std::nullopt; }

  Wnd* owner;
};

}  // namespace detail

// Calls into a window's handlers and internals for the toolkit's own code.
struct WndDispatch {
  // Handles the events of the window's families; false lets the widget's own handling
  // run.
  static bool Event(Wnd& wnd, QWidget& widget, QEvent* event);
  static QWidget* Widget(const Wnd* wnd);
  static void Mouse(Wnd& wnd, const MouseEvent& event);
  static void Timer(Wnd& wnd, int id);
  static void CaptureLost(Wnd& wnd, Wnd* newOwner);
  // The widget is going away without Destroy (its Qt parent deleted it).
  static void WidgetGone(Wnd& wnd);
  // The window's widget now lies in `frame`, a top-level widget that carries the window's
  // decorations (a menu bar): showing, moving, enabling, titling and ending the window act
  // on `frame`, which ends with the window.
  static void SetFrame(Wnd& wnd, QWidget* frame);

  // Makes `widget` (a NativeWidget made for this window, not parented yet) the window's
  // widget: a child of `parent` at `rect`, hidden. The window takes the widget; on failure
  // (as for Wnd::Create, with one log line) it is deleted.
  static bool CreateNative(Wnd& wnd, QWidget* widget, Wnd* parent, const Rect& rect, unsigned flags,
                           int id);
  // The events of a native control that its window hears of before the control's own
  // handling: mouse and keys (observed), focus, size, F1 (help) and, with kWantTabEnter,
  // Tab, Enter and Escape (taken). True when the control must not see the event.
  static bool NativeEvent(Wnd& wnd, QWidget& widget, QEvent* event);
  static void MenuSelect(Wnd& wnd, const MenuSelectEvent& event);
  static void Command(Wnd& wnd, const CommandEvent& event);
  // Called once when the window ends, by Destroy or by the loss of its widget.
  static void SetEndHook(Wnd& wnd, std::function<void()> hook);
};

namespace detail {

// A native control's widget: a Qt widget class serving a window. Its events pass through
// WndDispatch::NativeEvent, then to the Qt widget's own handling.
template <typename Base>
class NativeWidget : public Base, public WndHost {
 public:
  explicit NativeWidget(Wnd* owner) : Base(nullptr), WndHost(owner) {}

 protected:
  bool event(QEvent* event) override {
    if (owner && WndDispatch::NativeEvent(*owner, *this, event)) return true;
    return Base::event(event);
  }
};

}  // namespace detail

// Held while the toolkit runs a nested loop of its own (a modal dialog, a menu, a system
// dialog): posted calls keep running inside it, as they do in the program's own pump.
class ModalScope {
 public:
  ModalScope();
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

// A menu's toolkit side, for the windows that show menus in their own way (a menu bar).
struct MenuAccess {
  static QMenu* QtMenu(const Menu& menu);
  // OnMenuSelect of the menu and its popups goes to `owner` (null: to nobody).
  static void SetOwner(const Menu& menu, Wnd* owner);
  // The command of an action the user chose from the menu or its popups, with the action's
  // check mark put back as the program set it; -1 for an action of no item.
  static int Chosen(const Menu& menu, QAction* action);
};

// Frame windows: every one hears that the program became active or inactive; the frame
// window whose top-level widget `top` is (null for any other widget).
void TellFramesOfActivation(bool active);
Wnd* FramedWnd(QWidget* top);

// True on Wayland, where the program may not move the pointer, read the screen's pixels or
// place its windows; the first call says so in the log.
bool WaylandLimits();

// Qt delivers the resize of a hidden widget when it is shown; the program's windows lay out
// their children on every size change at once, shown or not: this sends it now.
void SendPendingResize(QWidget* widget, QSize oldSize);

// Dialog navigation: Enter, Escape as a dialog takes them from the window with the focus
// (`widget`, inside the dialog's window). True when the key was used.
bool TranslateDialogKey(QWidget* widget, const KeyEvent& key);

// Mouse buttons and modifiers of a toolkit event in the program's terms, and back.
unsigned ButtonBits(Qt::MouseButtons buttons);
unsigned ModifierBits(Qt::KeyboardModifiers modifiers);
MouseButton ButtonOf(Qt::MouseButton button);
Qt::MouseButton ToQtButton(MouseButton button);
Qt::KeyboardModifiers ToQtModifiers(unsigned modifiers);

}  // namespace caldrix::platform
