#include "platform/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSurfaceFormat>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/glcontext.h"
#include "platform/inputrecord.h"
#include "platform/keymap.h"
#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/screen.h"
#include "platform/toolkitstate.h"

// The toolkit's own entry points for input that comes from outside the window system (its
// test library plays input back through them). Exported by QtGui.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers mods, const QString& text, bool autorep,
                                    ushort count);

namespace caldrix::platform {

namespace {

Application* instance = nullptr;
Application::Impl* state = nullptr;

// Counts the handlers and posted calls on the stack: windows destroyed meanwhile may still
// be in use by the toolkit's event delivery, so they are deleted only when this is 0.
int busyDepth = 0;

struct BusyScope {
  BusyScope() { ++busyDepth; }
  ~BusyScope() { --busyDepth; }
};

// The focused control may be a toolkit widget inside one of our windows (a button, a list):
// the keys it gets still belong to that window.
Wnd* NearestWnd(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (Wnd* wnd = WndOf(widget)) return wnd;
  return nullptr;
}

bool TakesTypedText(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
    return !plain->isReadOnly();
  return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

bool IsMouseButtonEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick;
}

// What a user does with mouse, keys, wheel or touch (painting, timers and posted calls are not).
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

InputEvent::Kind MouseKind(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
      return InputEvent::Kind::kMouseDown;
    case QEvent::MouseButtonRelease:
      return InputEvent::Kind::kMouseUp;
    case QEvent::MouseButtonDblClick:
      return InputEvent::Kind::kMouseDoubleClick;
    default:
      return InputEvent::Kind::kMouseMove;
  }
}

int KeyVk(const QKeyEvent& key) {
  return VkFromQtKey(key.key(), key.modifiers(), key.nativeScanCode());
}

void LoseCapture() {
  if (!state || !state->capture) return;
  Wnd* lost = state->capture;
  state->capture = nullptr;
  WndDispatch::CaptureLost(*lost, nullptr);
}

// The QApplication of the program: every event passes here first, where the toolkit keeps
// the capture, the key states, the input observer and the key pre-translator.
class ToolkitApplication : public QApplication {
 public:
  ToolkitApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override {
    const bool handled = Dispatch(receiver, event);
    // The toolkit makes its own contexts current to paint and compose its windows, also in
    // the middle of the program's handlers and in modal loops. Whatever the program draws
    // after an event must go to its own context: drawn into the toolkit's, it would leave
    // that context's state (clip control, bindings) broken and the window black for good.
    detail::RestoreProgramContext();
    return handled;
  }

 private:
  bool Dispatch(QObject* receiver, QEvent* event) {
    BusyScope busy;
    if (state && receiver->isWidgetType()) {
      if (Filter(static_cast<QWidget*>(receiver), event)) return true;
    } else if (state && receiver == this && event->type() == QEvent::ApplicationStateChange) {
      const bool active = applicationState() == Qt::ApplicationActive;
      if (!active) {
        state->keysDown.fill(false);
        LoseCapture();
      }
      if (active != state->active) {
        state->active = active;
        TellFramesOfActivation(active);
      }
    }
    return QApplication::notify(receiver, event);
  }

  // True when the event was taken here and must not reach the widget.
  bool Filter(QWidget* widget, QEvent* event) {
    const QEvent::Type type = event->type();
    if (state->inputOnly && IsUserInput(type)) {
      const QWidget* allowed = WidgetOf(state->inputOnly);
      if (!allowed || (widget != allowed && !allowed->isAncestorOf(widget))) {
        // The key is dropped, but what the keyboard holds stays known: a key let go meanwhile
        // must not read as held once the pump is over.
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) NoteKey(*event);
        return true;
      }
    }
    if (IsMouseButtonEvent(type) || type == QEvent::MouseMove) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      state->inputSeen = true;
      if (type == QEvent::MouseMove) state->pointerWidget = widget;
      InputEvent seen;
      seen.kind = MouseKind(type);
      seen.screenPoint = FromQPoint(mouse->globalPosition().toPoint());
      seen.button = ButtonOf(mouse->button());
      seen.modifiers = ModifierBits(mouse->modifiers());
      Observe(seen);
      Wnd* capture = state->capture;
      if (capture && WndOf(widget) != capture && WidgetOf(capture)) {
        QWidget* target = WidgetOf(capture);
        MouseEvent routed;
        switch (type) {
          case QEvent::MouseButtonPress:
            routed.action = MouseAction::kDown;
            break;
          case QEvent::MouseButtonDblClick:
            routed.action = (capture->flags() & Wnd::kDoubleClicks) ? MouseAction::kDoubleClick
                                                                    : MouseAction::kDown;
            break;
          case QEvent::MouseButtonRelease:
            routed.action = MouseAction::kUp;
            break;
          default:
            routed.action = MouseAction::kMove;
        }
        routed.button = ButtonOf(mouse->button());
        routed.point = FromQPoint(target->mapFromGlobal(mouse->globalPosition().toPoint()));
        routed.buttons = ButtonBits(mouse->buttons());
        routed.modifiers = ModifierBits(mouse->modifiers());
        if (target->isEnabled()) WndDispatch::Mouse(*capture, routed);
        return true;
      }
      return false;
    }
    if (type == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      state->inputSeen = true;
      InputEvent seen;
      seen.kind = InputEvent::Kind::kWheel;
      seen.screenPoint = FromQPoint(wheel->globalPosition().toPoint());
      seen.wheelDelta = wheel->angleDelta().y();
      seen.modifiers = ModifierBits(wheel->modifiers());
      Observe(seen);
      QWidget* target = state->capture ? WidgetOf(state->capture) : nullptr;
      if (target && target != widget) {
        QWheelEvent routed(target->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted());
        QApplication::notify(target, &routed);
        return true;
      }
      return false;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      const int vk = KeyVk(*key);
      const bool press = type == QEvent::KeyPress;
      state->inputSeen = true;
      NoteKey(*event);
      InputEvent seen;
      seen.kind = press ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp;
      seen.vk = vk;
      seen.modifiers = ModifierBits(key->modifiers());
      Observe(seen);
      if (!press) return false;
      KeyEvent translated{vk, key->isAutoRepeat(), ModifierBits(key->modifiers())};
      const QList<uint> typed = key->text().toUcs4();
      if (!typed.isEmpty() && typed.front() != 0 && typed.front() != 0x7F)
        translated.character = typed.front();
      translated.intoText = TakesTypedText(widget);
      if ((vk != 0 || translated.character != 0) && state->preTranslator) {
        Application::KeyPreTranslator translator = state->preTranslator;
        if (translator(NearestWnd(widget), translated)) return true;
      }
      return vk != 0 && TranslateDialogKey(widget, translated);
    }
    if (type == QEvent::Show && widget->isWindow() &&
        (widget->windowType() == Qt::Popup || widget->isModal())) {
      LoseCapture();
      return false;
    }
    if (type == QEvent::Leave && state->capture) {
      // The pointer left the program's windows while a window holds the capture: tell it
      // where the pointer went, as a captured window expects to see it leave.
      QWidget* target = WidgetOf(state->capture);
      const QPoint global = QCursor::pos();
      if (target && !QApplication::widgetAt(global) && target->isEnabled()) {
        MouseEvent moved;
        moved.point = FromQPoint(target->mapFromGlobal(global));
        moved.buttons = ButtonBits(QGuiApplication::mouseButtons());
        moved.modifiers = ModifierBits(QGuiApplication::keyboardModifiers());
        WndDispatch::Mouse(*state->capture, moved);
      }
      return false;
    }
    return false;
  }

  // Keeps the held keys up to date with a key press or release.
  void NoteKey(const QEvent& event) {
    const auto& key = static_cast<const QKeyEvent&>(event);
    const int vk = KeyVk(key);
    if (vk > 0 && vk < 256 && !key.isAutoRepeat())
      state->keysDown[static_cast<size_t>(vk)] = event.type() == QEvent::KeyPress;
  }

  void Observe(const InputEvent& event) {
    if (state->observer) {
      Application::InputObserver observer = state->observer;
      observer(event);
    }
    if (state && state->recordObserver) {
      Application::InputRecordObserver observer = state->recordObserver;
      for (const InputRecord& record : InputRecordsOf(event, PrimaryScreenRect())) observer(record);
    }
  }
};

// Runs posted calls while a nested loop of the toolkit's holds the pump back: one batch per
// event, so a call that posts itself again lets the loop breathe in between.
class PostedRunner : public QObject {
 public:
  static constexpr QEvent::Type kRun = QEvent::User;

  bool event(QEvent* event) override {
    if (event->type() != kRun) return QObject::event(event);
    // The loop may have ended since; the program's pump takes over then.
    if (!state || state->modalDepth.load() == 0) return true;
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(state->postedMutex);
      batch.swap(state->posted);
    }
    for (std::function<void()>& call : batch) {
      BusyScope scope;
      call();
    }
    Schedule();
    return true;
  }

  // Asks for a run when calls are waiting.
  void Schedule() {
    if (!state) return;
    {
      std::lock_guard lock(state->postedMutex);
      if (state->posted.empty()) return;
    }
    QCoreApplication::postEvent(this, new QEvent(kRun));
  }
};

}  // namespace

Application::Impl* Toolkit() { return state; }

ModalScope::ModalScope() {
  if (!state) return;
  ++state->modalDepth;
  static_cast<PostedRunner*>(state->postedRunner.get())->Schedule();
}

ModalScope::~ModalScope() {
  if (state) --state->modalDepth;
}

unsigned ButtonBits(Qt::MouseButtons buttons) {
  unsigned bits = 0;
  if (buttons & Qt::LeftButton) bits |= kLeftHeld;
  if (buttons & Qt::RightButton) bits |= kRightHeld;
  if (buttons & Qt::MiddleButton) bits |= kMiddleHeld;
  return bits;
}

unsigned ModifierBits(Qt::KeyboardModifiers modifiers) {
  unsigned bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= kShiftDown;
  if (modifiers & Qt::ControlModifier) bits |= kControlDown;
  if (modifiers & Qt::AltModifier) bits |= kAltDown;
  return bits;
}

Qt::KeyboardModifiers ToQtModifiers(unsigned modifiers) {
  Qt::KeyboardModifiers result;
  if (modifiers & kShiftDown) result |= Qt::ShiftModifier;
  if (modifiers & kControlDown) result |= Qt::ControlModifier;
  if (modifiers & kAltDown) result |= Qt::AltModifier;
  return result;
}

Qt::MouseButton ToQtButton(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return Qt::LeftButton;
    case MouseButton::kRight:
      return Qt::RightButton;
    case MouseButton::kMiddle:
      return Qt::MiddleButton;
    default:
      return Qt::NoButton;
  }
}

MouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::kLeft;
    case Qt::RightButton:
      return MouseButton::kRight;
    case Qt::MiddleButton:
      return MouseButton::kMiddle;
    default:
      return MouseButton::kNone;
  }
}

void Application::Impl::DeleteDestroyedWindows() {
  std::vector<QPointer<QWidget>> doomed;
  doomed.swap(pendingDeletes);
  for (QPointer<QWidget>& widget : doomed) delete widget.data();
}

Application::Application() : impl_(std::make_unique<Impl>()) {
  if (instance) {
    std::fprintf(stderr, "caldrix: a second Application was made\n");
    std::abort();
  }
  // The program sizes everything in device pixels from the screen's DPI itself.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Every context of the family, the program's own included, is 4.5 core: contexts of
  // different profiles need not share.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QSurfaceFormat::setDefaultFormat(format);
  // On a desktop that offers both, X11 gives the program what it relies on: moving the
  // cursor, reading screen pixels, grabbing the pointer.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  static int argc = 1;
  static char name[] = "caldrix";
  static char* argv[] = {name, nullptr};
  impl_->app = std::make_unique<ToolkitApplication>(argc, argv);
  QGuiApplication::setQuitOnLastWindowClosed(false);
  impl_->timers = std::make_unique<TimerService>();
  impl_->postedRunner = std::make_unique<PostedRunner>();
  instance = this;
  state = impl_.get();
}

Application::~Application() {
  // Windows still open end here; their objects stay, without windows.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (Wnd* wnd = WndOf(widget)) wnd->Destroy();
    if (Wnd* frame = FramedWnd(widget)) frame->Destroy();
  }
  impl_->DeleteDestroyedWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (impl_->overrideApplied) QGuiApplication::restoreOverrideCursor();
  impl_->timers.reset();
  impl_->postedRunner.reset();
  state = nullptr;
  instance = nullptr;
  impl_->app.reset();
}

Application* Application::Instance() { return instance; }

Application::PumpResult Application::PumpMessagesFor(const Wnd& window, int budgetMs) {
  Impl& s = *impl_;
  const Wnd* previous = s.inputOnly;
  s.inputOnly = &window;
  const PumpResult result = PumpMessages(budgetMs);
  s.inputOnly = previous;
  return result;
}

Application::PumpResult Application::PumpMessages(int budgetMs, PumpMode mode) {
  Impl& s = *impl_;
  QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(s.app->thread());
  if (mode == PumpMode::kNoInput) {
    flags |= QEventLoop::ExcludeUserInputEvents;
  } else {
    // The display's events are read on a thread of the toolkit's, which then wakes this loop;
    // that wake can be used up by the toolkit's posted events before the display's events
    // are looked at, and input a pump without input held back waits for a wake as well.
    // Either way an event (the close box pressed, a click) would wait until something else
    // came from the display, which may be never: every full pump looks at them.
    dispatcher->wakeUp();
  }
  const int64_t start = TimeMicroseconds();
  const int64_t budgetUs = static_cast<int64_t>(std::max(budgetMs, 0)) * 1000;
  for (;;) {
    bool busy = dispatcher->processEvents(flags);
    // One batch of posted calls: what was posted before it started.
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(s.postedMutex);
      batch.swap(s.posted);
    }
    for (std::function<void()>& call : batch) {
      BusyScope scope;
      call();
    }
    busy = busy || !batch.empty();
    if (s.quitPosted || !busy || TimeMicroseconds() - start >= budgetUs) break;
  }
  if (busyDepth == 0) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.DeleteDestroyedWindows();
  }
  // Windows that painted with their own contexts leave the program's to be made current.
  detail::RestoreProgramContext();
  PumpResult result;
  result.inputSeen = s.inputSeen;
  s.inputSeen = false;
  if (s.quitPosted) {
    result.quit = true;
    result.code = s.quitCode;
    s.quitPosted = false;
  }
  return result;
}

void Application::Post(std::function<void()> call) {
  if (!call) return;
  bool wasEmpty;
  {
    std::lock_guard lock(impl_->postedMutex);
    wasEmpty = impl_->posted.empty();
    impl_->posted.push_back(std::move(call));
  }
  // One wake-up for a batch: a queue that was not empty has woken the pump already.
  if (wasEmpty) {
    if (QAbstractEventDispatcher* dispatcher =
            QAbstractEventDispatcher::instance(impl_->app->thread()))
      dispatcher->wakeUp();
    // Inside a nested loop of the toolkit's the program's pump does not run.
    if (impl_->modalDepth.load() > 0)
      QCoreApplication::postEvent(impl_->postedRunner.get(), new QEvent(PostedRunner::kRun));
  }
}

void Application::PostQuit(int code) {
  impl_->quitPosted = true;
  impl_->quitCode = code;
}

void Application::WaitForMessages(int timeoutMs) {
  {
    std::lock_guard lock(impl_->postedMutex);
    if (!impl_->posted.empty() || impl_->quitPosted) return;
  }
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(std::max(timeoutMs, 0));
  QAbstractEventDispatcher::instance(impl_->app->thread())
      ->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool Application::IsActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void Application::SetInputObserver(InputObserver observer) {
  impl_->observer = std::move(observer);
}

void Application::SetInputRecordObserver(InputRecordObserver observer) {
  impl_->recordObserver = std::move(observer);
}

void Application::SetKeyPreTranslator(KeyPreTranslator translator) {
  impl_->preTranslator = std::move(translator);
}

bool Application::InjectInput(const InputEvent& event) {
  Impl& s = *impl_;
  const int64_t ms = event.timeMs != 0 ? event.timeMs : TimeMicroseconds() / 1000;
  const int timestamp = static_cast<int>(ms & 0x7FFFFFFF);
  const Qt::KeyboardModifiers modifiers = ToQtModifiers(event.modifiers);
  const QPoint global = ToQPoint(event.screenPoint);
  switch (event.kind) {
    case InputEvent::Kind::kMouseMove:
    case InputEvent::Kind::kMouseDown:
    case InputEvent::Kind::kMouseUp:
    case InputEvent::Kind::kMouseDoubleClick: {
      QWidget* target = s.capture ? WidgetOf(s.capture) : QApplication::widgetAt(global);
      QWindow* window = target ? target->window()->windowHandle() : nullptr;
      if (!window) return false;
      QEvent::Type type = QEvent::MouseMove;
      const Qt::MouseButton button =
          event.kind == InputEvent::Kind::kMouseMove ? Qt::NoButton : ToQtButton(event.button);
      if (event.kind == InputEvent::Kind::kMouseUp) {
        type = QEvent::MouseButtonRelease;
        s.injectedButtons.setFlag(button, false);
      } else if (event.kind != InputEvent::Kind::kMouseMove) {
        // A double click is made by the toolkit from two presses close in time.
        type = QEvent::MouseButtonPress;
        s.injectedButtons.setFlag(button, true);
      }
      qt_handleMouseEvent(window, window->mapFromGlobal(QPointF(global)), QPointF(global),
                          s.injectedButtons, button, type, modifiers, timestamp);
      return true;
    }
    case InputEvent::Kind::kWheel: {
      QWidget* target = s.capture ? WidgetOf(s.capture) : QApplication::widgetAt(global);
      if (!target) return false;
      QWheelEvent wheel(QPointF(target->mapFromGlobal(global)), QPointF(global), QPoint(),
                        QPoint(0, event.wheelDelta), s.injectedButtons, modifiers,
                        Qt::NoScrollPhase, false);
      wheel.setTimestamp(static_cast<quint64>(timestamp));
      QApplication::sendEvent(target, &wheel);
      return true;
    }
    case InputEvent::Kind::kKeyDown:
    case InputEvent::Kind::kKeyUp: {
      // An open pop-up (a menu, a drop-down list) takes the keys, as it would the user's.
      QWidget* popup = QApplication::activePopupWidget();
      QWindow* window = popup ? popup->windowHandle() : QGuiApplication::focusWindow();
      const QtKeyStroke stroke = QtKeyFromVk(event.vk);
      if (!window || stroke.key == 0) return false;
      const QString text =
          TextOfVk(event.vk, event.modifiers & kShiftDown, event.modifiers & kControlDown);
      qt_handleKeyEvent(
          window, event.kind == InputEvent::Kind::kKeyDown ? QEvent::KeyPress : QEvent::KeyRelease,
          stroke.key, modifiers | stroke.extraModifiers, text, false, 1);
      return true;
    }
  }
  return false;
}

bool Application::InjectInput(const InputRecord& record) {
  // The modifier keys as the records played so far left them, not as the desktop's
  // keyboard is: the records carry no modifiers of their own.
  unsigned modifiers = 0;
  if (impl_->keysDown[Vk::kShift]) modifiers |= kShiftDown;
  if (impl_->keysDown[Vk::kControl]) modifiers |= kControlDown;
  if (impl_->keysDown[Vk::kMenu]) modifiers |= kAltDown;
  bool taken = false;
  for (const InputEvent& event : InputEventsOf(record, PrimaryScreenRect(), modifiers))
    taken = InjectInput(event) || taken;
  return taken;
}

bool IsKeyDown(int vk) {
  if (!state) return false;
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (vk) {
    case Vk::kLButton:
      return buttons & Qt::LeftButton;
    case Vk::kRButton:
      return buttons & Qt::RightButton;
    case Vk::kMButton:
      return buttons & Qt::MiddleButton;
    // The desktop's modifier state, or the key as its own presses and releases left it: an X
    // server whose keymap names no Alt modifier (Xvfb's) reports Alt as never held.
    case Vk::kShift:
      return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) ||
             state->keysDown[Vk::kShift];
    case Vk::kControl:
      return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) ||
             state->keysDown[Vk::kControl];
    case Vk::kMenu:
      return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) ||
             state->keysDown[Vk::kMenu];
    default:
      return vk > 0 && vk < 256 && state->keysDown[static_cast<size_t>(vk)];
  }
}

void SetToolkitColors(const ToolkitColors& colors) {
  if (!qApp) return;
  const auto qt = [](Color c) { return QColor(c.r, c.g, c.b, c.a); };
  QPalette palette = QApplication::palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    palette.setColor(group, QPalette::Window, qt(colors.back));
    palette.setColor(group, QPalette::Base, qt(colors.back));
    palette.setColor(group, QPalette::AlternateBase, qt(colors.back));
    palette.setColor(group, QPalette::Button, qt(colors.button));
    palette.setColor(group, QPalette::Mid, qt(colors.button));
    palette.setColor(group, QPalette::Highlight, qt(colors.highlight));
    palette.setColor(group, QPalette::HighlightedText, qt(colors.highlightText));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, qt(disabled ? colors.disabledText : colors.text));
  }
  // Widgets of these kinds that exist already are told at once.
  for (const char* kind : {"QMenuBar", "QMenu", "QScrollBar"})
    QApplication::setPalette(palette, kind);
}

bool DisplayNamed() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace caldrix::platform
