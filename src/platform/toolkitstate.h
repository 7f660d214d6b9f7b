#pragma once

// The window toolkit's shared state, owned by the Application. Qt types: for the platform
// layer's sources and its test kit only.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/wnd.h"

class QApplication;
class QEvent;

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

 private:
  struct Entry {
    Wnd* wnd;
    int id;
    int64_t periodUs;
    int64_t dueUs;
    uint64_t serial;
  };
  int64_t Now() const;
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
  KeyPreTranslator preTranslator;

  Wnd* capture = nullptr;
  std::array<bool, 256> keysDown{};
  Qt::MouseButtons injectedButtons;

  std::unique_ptr<TimerService> timers;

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
};

// Mouse buttons and modifiers of a toolkit event in the program's terms, and back.
unsigned ButtonBits(Qt::MouseButtons buttons);
unsigned ModifierBits(Qt::KeyboardModifiers modifiers);
MouseButton ButtonOf(Qt::MouseButton button);
Qt::MouseButton ToQtButton(MouseButton button);
Qt::KeyboardModifiers ToQtModifiers(unsigned modifiers);

}  // namespace caldrix::platform
