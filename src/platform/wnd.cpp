/*
 * Backs each window with a Qt widget, carrying events one way and window operations the other. The
 * widget hands its events to WndDispatch::Event, or to NativeEvent for a native control, which
 * translates them and calls the window's handlers. Widget and window point at each other until End
 * or WidgetGone cuts the link, depending on which side goes first. A handler may end its own
 * window, so code that needs the window afterwards first checks a weak reference to Impl::life.
 * Destroy hides the widget at once and leaves its deletion to the application.
 */
#include "platform/wnd.h"

#include <QApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <optional>
#include <utility>

#include "platform/canvas.h"
#include "platform/glcontext.h"
#include "platform/keymap.h"
#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace detail {

// The toolkit widget of every window. It forwards its events to the window's handlers
// while the window exists; after Destroy it is an empty, hidden widget waiting for the
// pump to delete it.
class WndWidget final : public QWidget, public WndHost {
 public:
  WndWidget(Wnd* owner, QWidget* parent, Qt::WindowFlags windowFlags)
      : QWidget(parent, windowFlags), WndHost(owner) {
    // Windows paint every pixel themselves: nothing is erased or filled before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Windows see every pointer move, not only drags.
    setMouseTracking(true);
  }

 protected:
  bool event(QEvent* event) override {
    // `owner` is looked at for every event because the widget of an ended window can still receive
    // some until it is deleted. Event also returns true when a handler ended the window in the
    // cases where Qt's own handling would otherwise follow.
    if (owner && WndDispatch::Event(*owner, *this, event)) return true;
    return QWidget::event(event);
  }
};

// End clears `owner` first, so only a widget that Qt deletes by itself still has a window to tell.
// WndHost comes after the Qt class among the bases and is therefore destroyed before it: the
// window hears of the loss before the child widgets are deleted.
WndHost::~WndHost() {
  if (owner) WndDispatch::WidgetGone(*owner);
}

}  // namespace detail

namespace {

using detail::WndHost;
using detail::WndWidget;

// Qt counts wheel turns in eighths of a degree; a usual notch of 15 degrees is 120.
constexpr int kWheelNotch = 120;
constexpr Color kUnpaintedColor{255, 255, 255, 255};

// WndHost is a second base beside QWidget, so only a dynamic cast can cross over to it. The result
// is null for a null widget and for a Qt widget that serves no window.
WndHost* AsHost(const QWidget* widget) {
  return const_cast<WndHost*>(dynamic_cast<const WndHost*>(widget));
}

// Both dispatch functions keep these events from a disabled window's handlers. Paint, resize,
// focus and close events still reach them.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool IsArrow(int vk) {
  return vk == Vk::kLeft || vk == Vk::kRight || vk == Vk::kUp || vk == Vk::kDown;
}

// Characters that come to OnChar: printable ones and the control characters the keyboard
// types (backspace, tab, return, escape, Ctrl+letter); not DEL, which Delete types here.
bool IsTypedCharacter(char32_t c) { return c != 0x7F && c != 0; }

// Addresses that are not local files are left out, and the callers refuse a drag or drop for which
// nothing remains.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(FromQString(url.toLocalFile()));
  return files;
}

}  // namespace

void SendPendingResize(QWidget* widget, QSize oldSize) {
  if (!widget->testAttribute(Qt::WA_PendingResizeEvent)) return;
  // Cleared before the event is sent, so that Qt does not deliver the same resize again when the
  // widget is shown.
  widget->setAttribute(Qt::WA_PendingResizeEvent, false);
  QResizeEvent resize(widget->size(), oldSize);
  QApplication::sendEvent(widget, &resize);
}

// `widget`, `host` and `life` are set together in Adopt and cleared together in End and
// WidgetGone, so a test of one of them answers for all three.
struct Wnd::Impl {
  QWidget* widget = nullptr;
  WndHost* host = nullptr;
  // The top-level widget that holds `widget` with the window's decorations (a frame
  // window's menu bar), or null: showing, placing, titling and ending act on it.
  QPointer<QWidget> frame;
  std::function<void()> endHook;
  // Posted calls and dispatch hold weak references: expired once the window has ended.
  std::shared_ptr<char> life;
  int wheelRest = 0;  // raw wheel units not yet a whole notch
  // The window's own setting, which IsEnabled reports. Qt's isEnabled is also false when only a
  // parent is disabled.
  bool enabled = true;
  bool grabbing = false;
  // Kept without a widget too, so a text set before creation is applied when the widget is made.
  std::string text;

  // Ends the window without calling any handler. The top of a destroyed tree (`root`) and
  // the pop-ups it owns are hidden (its children go with it); the root's widget, and with
  // it the whole tree's, is deleted at the next pump.
  void End(Wnd& wnd, bool root) {
    QWidget* w = widget;
    if (!w) return;
    // The links are cut before anything else, so events caused by releasing the mouse or hiding
    // the widget below find no owner and call no handler.
    widget = nullptr;
    host->owner = nullptr;
    host = nullptr;
    life.reset();
    if (Application::Impl* s = Toolkit()) {
      s->timers->KillAll(&wnd);
      // The capture is dropped without OnCaptureLost, since no handler may run here.
      if (s->capture == &wnd) s->capture = nullptr;
    }
    if (grabbing) {
      w->releaseMouse();
      grabbing = false;
    }
    QWidget* top = frame ? frame.data() : w;
    frame = nullptr;
    if (root || top->isWindow()) top->hide();
    if (root) {
      // Not deleted here, because Destroy is often called from a handler that runs inside this
      // widget's own event function. Windows lower in the tree are not queued; their widgets go
      // with this one.
      if (Application::Impl* s = Toolkit()) s->pendingDeletes.emplace_back(top);
    }
    RunEndHook();
  }

  // `frame` turns null by itself when Qt deletes the frame, and `widget` then stands for the
  // window again.
  QWidget* Top() const { return frame ? frame.data() : widget; }

  // Makes the new widget the window's, hidden (also when its parent is shown later), at
  // `rect`, with the creation flags that the widget itself carries out.
  void Adopt(QWidget* w, WndHost* h, const Rect& rect, unsigned flags) {
    w->hide();
    if (flags & Wnd::kMouseTransparent) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (flags & Wnd::kAcceptDrops) w->setAcceptDrops(true);
    if (w->isWindow() && !text.empty()) w->setWindowTitle(ToQString(text));
    widget = w;
    host = h;
    // A Wnd can be created again after it has ended. The fresh token keeps calls posted in its
    // earlier life from running in the new one.
    life = std::make_shared<char>(0);
    wheelRest = 0;
    enabled = true;
    const QSize oldSize = w->size();
    w->setGeometry(ToQRect(rect));
    // This calls OnSize for the first time, still inside the creation: the callers set id_ and
    // flags_ only afterwards.
    SendPendingResize(w, oldSize);
  }

  void RunEndHook() {
    // The hook is taken out before it is called, so it runs once even if it leads back here.
    if (std::function<void()> hook = std::exchange(endHook, nullptr)) hook();
  }
};

QWidget* WndDispatch::Widget(const Wnd* wnd) { return wnd ? wnd->impl_->widget : nullptr; }

QWidget* WidgetOf(const Wnd* wnd) { return WndDispatch::Widget(wnd); }

// Null as well for a widget whose window has ended but which is not deleted yet.
Wnd* WndOf(const QWidget* widget) {
  WndHost* host = AsHost(widget);
  return host ? host->owner : nullptr;
}

// --- dispatch ---------------------------------------------------------------------------

void WndDispatch::Mouse(Wnd& wnd, const MouseEvent& event) { wnd.OnMouse(event); }

void WndDispatch::Timer(Wnd& wnd, int id) { wnd.OnTimer(id); }

void WndDispatch::CaptureLost(Wnd& wnd, Wnd* newOwner) { wnd.OnCaptureLost(newOwner); }

void WndDispatch::MenuSelect(Wnd& wnd, const MenuSelectEvent& event) { wnd.OnMenuSelect(event); }

void WndDispatch::Command(Wnd& wnd, const CommandEvent& event) { wnd.OnCommand(event); }

void WndDispatch::SetEndHook(Wnd& wnd, std::function<void()> hook) {
  wnd.impl_->endHook = std::move(hook);
}

void WndDispatch::SetFrame(Wnd& wnd, QWidget* frame) {
  Wnd::Impl& impl = *wnd.impl_;
  impl.frame = frame;
  // A text set before the frame existed becomes its title here; later ones reach it through
  // SetText.
  if (frame && !impl.text.empty()) frame->setWindowTitle(ToQString(impl.text));
}

// The counterpart of End for a widget that is already being destroyed: the state is cleared in the
// same way, but nothing is hidden, released or queued, as those steps would act on the dying
// widget.
void WndDispatch::WidgetGone(Wnd& wnd) {
  Wnd::Impl& impl = *wnd.impl_;
  impl.widget = nullptr;
  impl.host = nullptr;
  impl.frame = nullptr;
  impl.life.reset();
  impl.grabbing = false;
  if (Application::Impl* s = Toolkit()) {
    s->timers->KillAll(&wnd);
    if (s->capture == &wnd) s->capture = nullptr;
  }
  impl.RunEndHook();
}

namespace {

// Walks from a window up through its parents (not past a top-level window), offering each
// the call until one returns true. Safe against handlers that end windows on the way.
template <typename Call>
bool OfferUpwards(QWidget* start, Call call) {
  QPointer<QWidget> current = start;
  while (current) {
    // The parent is read before the call, which may end the window. A QPointer turns null when its
    // widget is deleted, and that ends the walk. Widgets that serve no window are passed over.
    QPointer<QWidget> parent = current->isWindow() ? nullptr : current->parentWidget();
    if (Wnd* wnd = WndOf(current)) {
      if (call(*wnd)) return true;
    }
    current = parent;
  }
  return false;
}

// A mouse event of the toolkit as a window created with `flags` sees it.
MouseEvent MouseEventOf(const QMouseEvent& mouse, unsigned flags) {
  MouseEvent e;
  e.button = ButtonOf(mouse.button());
  e.point = FromQPoint(mouse.position().toPoint());
  e.buttons = ButtonBits(mouse.buttons());
  e.modifiers = ModifierBits(mouse.modifiers());
  switch (mouse.type()) {
    case QEvent::MouseButtonPress:
      e.action = MouseAction::kDown;
      break;
    case QEvent::MouseButtonRelease:
      e.action = MouseAction::kUp;
      break;
    case QEvent::MouseButtonDblClick:
      // The toolkit sends press, release, double click, release: without the flag the
      // double click is the second press.
      e.action = (flags & Wnd::kDoubleClicks) ? MouseAction::kDoubleClick : MouseAction::kDown;
      break;
    // The callers pass only the four mouse event types, so what is left here is a move.
    default:
      e.action = MouseAction::kMove;
  }
  return e;
}

}  // namespace

bool WndDispatch::Event(Wnd& wnd, QWidget& widget, QEvent* event) {
  Wnd::Impl& impl = *wnd.impl_;
  // Taken before any handler runs. Once it has expired, neither `wnd` nor `impl` may be touched,
  // as the handler may have deleted the Wnd itself.
  const std::weak_ptr<char> alive = impl.life;
  // A disabled window (or one under a disabled parent) gets no input: the widget's own
  // handling drops it.
  if (!widget.isEnabled() && IsInput(event->type())) return false;
  switch (event->type()) {
    case QEvent::Paint: {
      // Declared before the canvas so that it outlives it: the canvas draws through this painter.
      QPainter painter(&widget);
      Canvas canvas = CanvasAccess::Over(painter, {widget.width(), widget.height()});
      wnd.OnPaint(canvas);
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      mouse->accept();
      const MouseEvent e = MouseEventOf(*mouse, wnd.flags_);
      if (e.action == MouseAction::kMove) {
        Application::Impl* s = Toolkit();
        // While a window holds the capture, the cursor is left as it is. Otherwise the window
        // under the pointer and then its parents may set one in OnSetCursor, and when none of them
        // does, a default Cursor is set.
        if (s && !s->capture) {
          if (!OfferUpwards(&widget, [](Wnd& w) { return w.OnSetCursor(); })) SetCursor(Cursor());
          if (alive.expired()) return true;
        }
      }
      wnd.OnMouse(e);
      return true;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Accepted in any case, so Qt does not pass the event to the parents as well; OfferUpwards
      // below does that.
      wheel->accept();
      const int delta = wheel->angleDelta().y();
      // A purely sideways turn has no vertical part and is dropped.
      if (delta == 0) return true;
      // A turn the other way starts a new count.
      if ((impl.wheelRest > 0 && delta < 0) || (impl.wheelRest < 0 && delta > 0))
        impl.wheelRest = 0;
      impl.wheelRest += delta;
      // Fine-grained devices send parts of a notch: three turns of 50 add up to 150, which gives
      // one notch and leaves 30. The division rounds towards zero, so the rest keeps its sign, and
      // -150 gives -1 and leaves -30.
      const int notches = impl.wheelRest / kWheelNotch;
      impl.wheelRest -= notches * kWheelNotch;
      if (notches == 0) return true;
      WheelEvent e;
      e.notches = notches;
      e.screenPoint = FromQPoint(wheel->globalPosition().toPoint());
      e.buttons = ButtonBits(wheel->buttons());
      e.modifiers = ModifierBits(wheel->modifiers());
      OfferUpwards(&widget, [&e](Wnd& w) { return w.OnWheel(e); });
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      const int vk = VkFromQtKey(key->key(), key->modifiers(), key->nativeScanCode());
      const bool press = event->type() == QEvent::KeyPress;
      const bool plainTab =
          vk == Vk::kTab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      // The flags say which keys the window with the focus takes itself; what it leaves
      // goes to its parent, which takes it whatever its own flags.
      const bool focused = QApplication::focusWidget() == &widget;
      // With the focus, a window gets Tab and Return only with kWantTabEnter and the arrows only
      // with kWantArrows; other keys are wanted in any case. With kWantArrows alone, Left is
      // handled here and Return goes to the parent. There `focused` is false, which makes the key
      // wanted.
      const bool wanted =
          !focused || (vk != Vk::kTab && vk != Vk::kReturn && !IsArrow(vk)) ||
          ((vk == Vk::kTab || vk == Vk::kReturn) && (wnd.flags_ & Wnd::kWantTabEnter)) ||
          (IsArrow(vk) && (wnd.flags_ & Wnd::kWantArrows));
      // Tab moves the focus between kTabStop windows, as the toolkit does.
      if (press && plainTab && !wanted) return false;
      if (!wanted) {
        // Returning true skips the widget's own handling, while the ignored state makes Qt offer
        // the key to the parent.
        key->ignore();  // on to the parent
        return true;
      }
      key->accept();
      KeyEvent e{vk, key->isAutoRepeat(), ModifierBits(key->modifiers())};
      const QList<uint> typed = key->text().toUcs4();
      // The key event carries just the first character typed; OnChar below receives all of them.
      if (!typed.isEmpty() && IsTypedCharacter(typed.front())) e.character = typed.front();
      if (!press) {
        if (vk != 0) wnd.OnKeyUp(e);
        return true;
      }
      // A key without a code is 0 here. It skips OnKeyDown, but the characters it types still
      // arrive.
      if (vk != 0) {
        wnd.OnKeyDown(e);
        if (alive.expired()) return true;
      }
      // OnChar follows OnKeyDown, with one call for each code point: a character that takes two
      // UTF-16 units arrives whole. An OnKeyDown that ends the window also stops the characters.
      for (char32_t c : key->text().toUcs4()) {
        if (!IsTypedCharacter(c)) continue;
        wnd.OnChar(c);
        if (alive.expired()) return true;
      }
      // Help comes after the ordinary key handlers and is offered to this window first, then to
      // its parents.
      if (vk == Vk::kF1) OfferUpwards(&widget, [](Wnd& w) { return w.OnHelp(); });
      return true;
    }
    case QEvent::FocusIn:
      wnd.OnSetFocus();
      // Normally false, so that Qt's own focus handling runs too; true only when the handler ended
      // the window. The focus loss and resize cases below do the same.
      return alive.expired();
    case QEvent::FocusOut:
      wnd.OnKillFocus();
      return alive.expired();
    case QEvent::Resize: {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      wnd.OnSize(size.width(), size.height());
      return alive.expired();
    }
    case QEvent::Close: {
      event->ignore();  // the window decides, and destroys itself
      const bool close = wnd.OnClose();
      // OnClose may have ended the window itself, so Destroy is called only while the token lives.
      if (close && !alive.expired()) wnd.Destroy();
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Qt derives the enter event from the move event, so one cast serves both.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if ((wnd.flags_ & Wnd::kAcceptDrops) && !LocalFiles(drag->mimeData()).empty())
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      std::vector<std::string> files = LocalFiles(drop->mimeData());
      // The same rule as for the drag above, applied again to what is really dropped.
      if (!(wnd.flags_ & Wnd::kAcceptDrops) || files.empty()) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      wnd.OnDropFiles(files, FromQPoint(drop->position().toPoint()));
      return true;
    }
    default:
      return false;
  }
}

bool WndDispatch::NativeEvent(Wnd& wnd, QWidget& widget, QEvent* event) {
  const std::weak_ptr<char> alive = wnd.impl_->life;
  if (!widget.isEnabled() && IsInput(event->type())) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      wnd.OnMouse(MouseEventOf(*static_cast<QMouseEvent*>(event), wnd.flags_));
      // The handler only observes: the control gets the event as well, unless the handler ended
      // the window.
      return alive.expired();
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const int vk = VkFromQtKey(key->key(), key->modifiers(), key->nativeScanCode());
      KeyEvent e{vk, key->isAutoRepeat(), ModifierBits(key->modifiers())};
      const QList<uint> typed = key->text().toUcs4();
      if (!typed.isEmpty() && IsTypedCharacter(typed.front())) e.character = typed.front();
      if (vk != 0) {
        wnd.OnKeyDown(e);
        if (alive.expired()) return true;
      }
      if (vk == Vk::kF1) {
        // F1 is kept from the control even when no window answers it.
        OfferUpwards(&widget, [](Wnd& w) { return w.OnHelp(); });
        return true;
      }
      const bool navigation = vk == Vk::kTab || vk == Vk::kReturn || vk == Vk::kEscape;
      // The control does not see these keys, so their characters are passed to OnChar here. What
      // other keys type goes to the control, without an OnChar.
      if (navigation && (wnd.flags_ & Wnd::kWantTabEnter)) {
        key->accept();
        for (char32_t c : typed) {
          if (!IsTypedCharacter(c)) continue;
          wnd.OnChar(c);
          if (alive.expired()) return true;
        }
        return true;
      }
      return false;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      const int vk = VkFromQtKey(key->key(), key->modifiers(), key->nativeScanCode());
      if (vk != 0) wnd.OnKeyUp({vk, key->isAutoRepeat(), ModifierBits(key->modifiers())});
      return alive.expired();
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
      // As every window hears of them.
      return Event(wnd, widget, event);
    default:
      return false;
  }
}

// --- Wnd ----------------------------------------------------------------------------------

Wnd::Wnd() : impl_(std::make_unique<Impl>()) {}

// Runs after the derived class's destructor, when handlers overridden there can no longer be
// reached; Destroy calls none of them.
Wnd::~Wnd() { Destroy(); }

bool Wnd::Create(Wnd* parent, const Rect& rect, unsigned flags, int id) {
  return CreateAs(Kind::kPlain, parent, rect, flags, id);
}

namespace {

// The checks every window's creation makes. The parent's widget comes back in
// `parentWidget` (null for a top-level window).
bool CanCreate(bool exists, Wnd* parent, const Rect& rect, int id, QWidget** parentWidget) {
  // Checked first, as Qt cannot make widgets without a QApplication.
  if (!Toolkit()) {
    PlatformLog("Cannot make a window before the application exists");
    return false;
  }
  if (exists) {
    PlatformLog("Cannot make window %d: it exists already", id);
    return false;
  }
  *parentWidget = nullptr;
  if (parent) {
    *parentWidget = WidgetOf(parent);
    // A parent that was not created yet, or has ended, has no widget to put the new one into.
    if (!*parentWidget) {
      PlatformLog("Cannot make window %d: its parent has no window", id);
      return false;
    }
  }
  // Zero sizes are allowed; only negative ones are refused.
  if (rect.Width() < 0 || rect.Height() < 0) {
    PlatformLog("Cannot make window %d of %d x %d pixels", id, rect.Width(), rect.Height());
    return false;
  }
  return true;
}

}  // namespace

bool Wnd::CreateAs(Kind kind, Wnd* parent, const Rect& rect, unsigned flags, int id) {
  QWidget* parentWidget = nullptr;
  if (!CanCreate(impl_->widget != nullptr, parent, rect, id, &parentWidget)) return false;
  // Left empty, the flags make a child inside the parent. Pop-ups and dialogs are top-level
  // windows even with a parent, which then owns them: they stay in its widget tree and end with
  // it.
  Qt::WindowFlags windowFlags;
  if (kind == Kind::kPopup)
    windowFlags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                  Qt::WindowDoesNotAcceptFocus;
  else if (kind == Kind::kDialog)
    windowFlags = Qt::Dialog;
  else if (!parent)
    windowFlags = Qt::Window;
  auto* widget = new WndWidget(this, parentWidget, windowFlags);
  // Showing a pop-up must not take the activation from the window the user works in.
  if (kind == Kind::kPopup) widget->setAttribute(Qt::WA_ShowWithoutActivating);
  // Neither policy gives the focus on a click, unlike that of the native controls below.
  widget->setFocusPolicy((flags & kTabStop) ? Qt::TabFocus : Qt::NoFocus);
  impl_->Adopt(widget, widget, rect, flags);
  id_ = id;
  flags_ = flags;
  return true;
}

bool WndDispatch::CreateNative(Wnd& wnd, QWidget* widget, Wnd* parent, const Rect& rect,
                               unsigned flags, int id) {
  WndHost* host = AsHost(widget);
  QWidget* parentWidget = nullptr;
  if (!host || !CanCreate(wnd.impl_->widget != nullptr, parent, rect, id, &parentWidget)) {
    // Without this, deleting the widget would call WidgetGone on `wnd`. When the refusal came
    // because the window exists already, that would cut it off from its living widget.
    if (host) host->owner = nullptr;
    delete widget;
    return false;
  }
  // The widget was made without a parent; the flags given here turn it into a child, or keep it a
  // top-level window.
  widget->setParent(parentWidget, parentWidget ? Qt::Widget : Qt::Window);
  // Native controls take the focus when clicked, as the system's controls do.
  widget->setFocusPolicy((flags & Wnd::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
  wnd.impl_->Adopt(widget, host, rect, flags);
  wnd.id_ = id;
  wnd.flags_ = flags;
  // Adopt puts an earlier text only into the title of a top-level widget; a control that keeps its
  // own text receives it here.
  if (!wnd.impl_->text.empty()) host->SetHostText(ToQString(wnd.impl_->text));
  return true;
}

void Wnd::Destroy() {
  QWidget* widget = impl_->widget;
  if (!widget) return;
  // The search covers the whole tree, including owned pop-ups and dialogs, so the windows below
  // end while their widgets still exist. The window itself goes last, as the root. A second call
  // finds no widget and does nothing.
  for (QWidget* child : widget->findChildren<QWidget*>())
    if (Wnd* wnd = WndOf(child)) wnd->impl_->End(*wnd, false);
  impl_->End(*this, true);
}

bool Wnd::IsWindow() const { return impl_->widget != nullptr; }

// Null also when the Qt parent is a widget that serves no window.
Wnd* Wnd::Parent() const { return impl_->widget ? WndOf(impl_->widget->parentWidget()) : nullptr; }

bool Wnd::Move(const Rect& rect) {
  // With a frame, `rect` places the frame, not the inner widget that ClientRect and ScreenRect
  // measure.
  QWidget* widget = impl_->Top();
  if (!widget) return false;
  if (rect.Width() < 0 || rect.Height() < 0) {
    PlatformLog("Cannot size window %d to %d x %d pixels", id_, rect.Width(), rect.Height());
    return false;
  }
  const QSize oldSize = widget->size();
  widget->setGeometry(ToQRect(rect));
  SendPendingResize(widget, oldSize);
  return true;
}

bool Wnd::ShowAsBorderless(const Rect& screenRect, std::string_view title) {
  QWidget* widget = impl_->widget;
  // Only a child without a frame can be taken out of its parent; a second call finds no parent and
  // returns false.
  if (!widget || impl_->frame || !widget->parentWidget()) return false;
  const QSize oldSize = widget->size();
  // The old parent is not remembered, so ReturnToParent has to be given one. Until then the window
  // lies outside that parent's tree and does not end with it. Changing the parent hides the
  // widget, hence the show below.
  widget->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
  // Set on the widget only: the text that Text returns stays as it was.
  widget->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  widget->setGeometry(ToQRect(screenRect));
  widget->show();
  widget->raise();
  widget->activateWindow();
  SendPendingResize(widget, oldSize);
  return true;
}

bool Wnd::ReturnToParent(Wnd* parent, const Rect& rect) {
  QWidget* widget = impl_->widget;
  QWidget* host = parent ? parent->impl_->widget : nullptr;
  if (!widget || !host || impl_->frame) return false;
  const QSize oldSize = widget->size();
  // Clears the top-level flags, so `rect` below is in the parent's coordinates again. Here too the
  // change of parent hides the widget.
  widget->setParent(host, Qt::Widget);
  widget->setGeometry(ToQRect(rect));
  widget->show();
  SendPendingResize(widget, oldSize);
  return true;
}

Rect Wnd::ClientRect() const {
  QWidget* widget = impl_->widget;
  return widget ? Rect{0, 0, widget->width(), widget->height()} : Rect{};
}

Rect Wnd::ScreenRect() const {
  QWidget* widget = impl_->widget;
  if (!widget) return {};
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  return Rect::FromSize(origin.x(), origin.y(), widget->width(), widget->height());
}

Point Wnd::ClientToScreen(Point p) const {
  QWidget* widget = impl_->widget;
  // Without a widget the point comes back unchanged, and ScreenToClient does the same.
  return widget ? FromQPoint(widget->mapToGlobal(ToQPoint(p))) : p;
}

Point Wnd::ScreenToClient(Point p) const {
  QWidget* widget = impl_->widget;
  return widget ? FromQPoint(widget->mapFromGlobal(ToQPoint(p))) : p;
}

void Wnd::Show(bool show) {
  if (impl_->widget) impl_->Top()->setVisible(show);
}

// Qt also reports false when the window itself is shown but a parent is hidden.
bool Wnd::IsVisible() const { return impl_->widget && impl_->widget->isVisible(); }

void Wnd::SendToBack() {
  if (impl_->widget) impl_->Top()->lower();
}

void Wnd::Enable(bool enable) {
  // Adopt sets this back to true, so a window can be disabled only after its creation.
  impl_->enabled = enable;
  if (impl_->widget) impl_->Top()->setEnabled(enable);
}

bool Wnd::IsEnabled() const { return impl_->widget && impl_->enabled; }

void Wnd::SetText(std::string_view text) {
  const bool changed = impl_->text != text;
  impl_->text = text;
  // A control that keeps the text itself also shows it, so it needs no title and no repaint from
  // here. The copy in `text` is still updated.
  if (impl_->host && impl_->host->SetHostText(ToQString(impl_->text))) return;
  if (!impl_->widget) return;
  if (impl_->Top()->isWindow()) impl_->Top()->setWindowTitle(ToQString(impl_->text));
  // Windows that paint themselves draw their text: a new text shows at once.
  if (changed) impl_->widget->update();
}

std::string Wnd::Text() const {
  if (impl_->host) {
    // The widget is asked first because the user may have edited its text; impl_->text holds only
    // what SetText last gave.
    if (std::optional<QString> text = impl_->host->HostText()) return FromQString(*text);
  }
  return impl_->text;
}

void Wnd::Invalidate() {
  if (impl_->widget) impl_->widget->update();
}

bool Wnd::IsInActiveWindow() const {
  QWidget* widget = impl_->widget;
  // An open pop-up such as a menu makes this false, although the window below it may still count
  // as active.
  return widget && widget->window()->isActiveWindow() && !QApplication::activePopupWidget();
}

void Wnd::InvalidateTree() {
  QWidget* widget = impl_->widget;
  if (!widget) return;
  widget->update();
  for (QWidget* child : widget->findChildren<QWidget*>()) child->update();
}

void Wnd::Invalidate(const Rect& rect) {
  if (impl_->widget) impl_->widget->update(ToQRect(rect));
}

void Wnd::Update() {
  if (!impl_->widget) return;
  // Paints a visible window before returning, whereas Invalidate leaves the painting to the event
  // loop.
  impl_->widget->repaint();
  // Painting at once composes the window in the toolkit's own context.
  detail::RestoreProgramContext();
}

void Wnd::SetFocus() {
  QWidget* widget = impl_->widget;
  if (!widget) return;
  // Qt gives the keyboard to a widget only in the active window, so that window is activated
  // first. For a hidden widget Qt remembers the request until it is shown.
  if (widget->isVisible() && !widget->isActiveWindow()) widget->window()->activateWindow();
  widget->setFocus(Qt::OtherFocusReason);
}

bool Wnd::HasFocus() const { return impl_->widget && impl_->widget->hasFocus(); }

void Wnd::SetCapture() {
  Application::Impl* s = Toolkit();
  if (!s || !impl_->widget || s->capture == this) return;
  Wnd* previous = s->capture;
  // There is one capture for the whole toolkit. It changes hands before the previous holder is
  // told, so CaptureWnd already names the new one inside that handler.
  s->capture = this;
  if (previous) previous->OnCaptureLost(this);
}

void Wnd::ReleaseCapture() {
  Application::Impl* s = Toolkit();
  if (!s || s->capture != this) return;
  // Cleared before the call, so the handler finds the capture free and may take it again.
  s->capture = nullptr;
  OnCaptureLost(nullptr);
}

bool Wnd::HasCapture() const {
  Application::Impl* s = Toolkit();
  return s && s->capture == this;
}

bool Wnd::GrabPointer() {
  QWidget* widget = impl_->widget;
  if (!widget || !widget->isVisible()) return false;
  if (impl_->grabbing) return true;
  // The grab takes two steps, one inside Qt and one at the window system. If the second fails, the
  // first is undone, and `grabbing` is set only when both hold.
  widget->grabMouse();
  QWindow* window = widget->window()->windowHandle();
  if (!window || !window->setMouseGrabEnabled(true)) {
    widget->releaseMouse();
    PlatformLog("The window system refused to grab the pointer for window %d", id_);
    return false;
  }
  impl_->grabbing = true;
  return true;
}

void Wnd::ReleasePointer() {
  if (!impl_->grabbing) return;
  impl_->grabbing = false;
  if (impl_->widget) impl_->widget->releaseMouse();
}

bool Wnd::SetTimer(int id, int ms) {
  Application::Impl* s = Toolkit();
  if (!s || !impl_->widget) return false;
  // A period of 0 would leave a timer due again at the very moment it fired, and
  // TimerService::Advance would not get past it.
  if (ms < 1) {
    PlatformLog("Timer %d of window %d: a period of %d ms is refused", id, id_, ms);
    return false;
  }
  s->timers->Set(this, id, ms);
  return true;
}

bool Wnd::KillTimer(int id) {
  Application::Impl* s = Toolkit();
  return s && s->timers->Kill(this, id);
}

void Wnd::PostCommand(int id, int code, Wnd* source) {
  // The source may end before the command is delivered. The command still arrives then, but with a
  // null source instead of a dangling pointer.
  const std::weak_ptr<char> sourceAlive = source ? source->impl_->life : nullptr;
  Post([this, id, code, source, sourceAlive] {
    OnCommand({id, code, sourceAlive.expired() ? nullptr : source});
  });
}

void Wnd::SendCommand(int id, int code, Wnd* source) {
  // Runs the handler inside this call, unlike PostCommand, and does nothing once the window has
  // ended.
  if (impl_->widget) OnCommand({id, code, source});
}

void Wnd::SendNotify(const NotifyEvent& event) {
  if (impl_->widget) OnNotify(event);
}

void Wnd::SendScroll(const ScrollEvent& event) {
  if (impl_->widget) OnScroll(event);
}

void Wnd::Post(std::function<void()> call) {
  Application* app = Application::Instance();
  // A window that is not created, or has ended, has no `life`; its calls are dropped at once.
  if (!app || !impl_->life || !call) return;
  // The queue holds only a weak reference and skips the call if the window has ended by then. This
  // is what lets the calls posted above capture `this`.
  app->Post([alive = std::weak_ptr<char>(impl_->life), call = std::move(call)] {
    if (!alive.expired()) call();
  });
}

void Wnd::PostClose() {
  Post([this] {
    // Taken inside the posted call, because OnClose may end the window before Destroy is reached.
    const std::weak_ptr<char> alive = impl_->life;
    if (OnClose() && !alive.expired()) Destroy();
  });
}

void Wnd::OnPaint(Canvas& canvas) {
  // The widget is set up so that Qt clears nothing before a paint; without this fill, a window
  // that does not override OnPaint would show leftover pixels.
  canvas.FillRect({0, 0, canvas.size().width, canvas.size().height}, kUnpaintedColor);
}
void Wnd::OnMouse(const MouseEvent&) {}
// False lets OfferUpwards go on to the parent; OnSetCursor and OnHelp below work the same way.
bool Wnd::OnWheel(const WheelEvent&) { return false; }
void Wnd::OnKeyDown(const KeyEvent&) {}
void Wnd::OnKeyUp(const KeyEvent&) {}
void Wnd::OnChar(char32_t) {}
void Wnd::OnSetFocus() {}
void Wnd::OnKillFocus() {}
void Wnd::OnCaptureLost(Wnd*) {}
bool Wnd::OnSetCursor() { return false; }
void Wnd::OnTimer(int) {}
void Wnd::OnSize(int, int) {}
// True makes the caller destroy the window, so a window that wants to stay open has to override
// this.
bool Wnd::OnClose() { return true; }
void Wnd::OnCommand(const CommandEvent&) {}
void Wnd::OnNotify(const NotifyEvent&) {}
void Wnd::OnScroll(const ScrollEvent&) {}
void Wnd::OnMenuSelect(const MenuSelectEvent&) {}
bool Wnd::OnHelp() { return false; }
void Wnd::OnDropFiles(const std::vector<std::string>&, Point) {}

Wnd* CaptureWnd() {
  Application::Impl* s = Toolkit();
  return s ? s->capture : nullptr;
}

// Null when the focus is on a Qt widget that serves no window itself, such as an inner part of a
// control.
Wnd* FocusWnd() { return qApp ? WndOf(QApplication::focusWidget()) : nullptr; }

bool PopupOrModalOpen() {
  if (!qApp) return false;
  if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return true;
  // Windows of Kind::kPopup have the tool tip type, which Qt does not count as an active pop-up,
  // so the visible top-level widgets are searched for them.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    if (widget->isVisible() && (type == Qt::Popup || type == Qt::ToolTip || widget->isModal()))
      return true;
  }
  return false;
}

}  // namespace caldrix::platform
