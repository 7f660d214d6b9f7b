#include "platform/framewnd.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/image.h"
#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

// The frame windows that exist, in the order they were made: each hears of activation.
std::vector<FrameWnd*>& LiveFrames() {
  static std::vector<FrameWnd*> frames;
  return frames;
}

void Forget(FrameWnd* frame) { std::erase(LiveFrames(), frame); }

bool IsLive(const FrameWnd* frame) {
  return std::find(LiveFrames().begin(), LiveFrames().end(), frame) != LiveFrames().end();
}

}  // namespace

namespace detail {

// The top-level widget of a frame window: the menu bar across its top and the window's own
// widget (the client area) below it.
class FrameContainer final : public QWidget {
 public:
  FrameContainer() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
  }

  FrameWnd* frame = nullptr;  // null once the window has ended
  QPointer<QWidget> client;
  QPointer<QMenuBar> menuBar;

  void Arrange() {
    int barHeight = 0;
    if (menuBar) {
      barHeight = menuBar->heightForWidth(width());
      if (barHeight < 0) barHeight = menuBar->sizeHint().height();
      menuBar->setGeometry(0, 0, width(), barHeight);
    }
    if (!client) return;
    const QSize oldSize = client->size();
    client->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
    SendPendingResize(client, oldSize);
  }

 protected:
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::LayoutRequest:  // the menu bar wants another height
        QWidget::event(event);
        Arrange();
        return true;
      case QEvent::Close:
        event->ignore();
        if (frame) WndDispatch::Event(*frame, *this, event);
        return true;
      default:
        return QWidget::event(event);
    }
  }

  // Watches the menu bar's menu: entries added or removed show on the bar at once.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
      if (onMenuChange) onMenuChange();
    return QWidget::eventFilter(watched, event);
  }

 public:
  std::function<void()> onMenuChange;
};

}  // namespace detail

using detail::FrameContainer;

struct FrameWnd::Impl {
  QPointer<FrameContainer> container;
  std::optional<Menu> menu;
  std::vector<QMetaObject::Connection> popupConnections;
  // Kept as given: the window system does not report them.
  int32_t placementFlags = 0;
  Point minPosition{-1, -1};
  Point maxPosition{-1, -1};
};

// The toolkit's calls into a frame window.
struct FrameAccess {
  static void ActivateApp(FrameWnd& frame, bool active) { frame.OnActivateApp(active); }

  // The menu bar's entries follow the menu's; every popup's closing may end the menu.
  static void SyncMenuBar(FrameWnd& frame) {
    FrameWnd::Impl& impl = *frame.frameImpl_;
    FrameContainer* container = impl.container;
    QMenu* menu = impl.menu ? MenuAccess::QtMenu(*impl.menu) : nullptr;
    if (!container || !container->menuBar || !menu) return;
    QMenuBar* bar = container->menuBar;
    bar->clear();
    bar->addActions(menu->actions());
    for (QMetaObject::Connection& connection : impl.popupConnections)
      QObject::disconnect(connection);
    impl.popupConnections.clear();
    for (QAction* action : menu->actions()) {
      QMenu* popup = action->menu();
      if (!popup) continue;
      impl.popupConnections.push_back(
          QObject::connect(popup, &QMenu::aboutToHide, bar, [bar, &frame] {
            // Moving to the next popup of the bar hides this one first: the menu has ended
            // only when no popup is left open.
            QTimer::singleShot(0, bar, [&frame] {
              if (QApplication::activePopupWidget() || !IsLive(&frame)) return;
              WndDispatch::MenuSelect(frame, {0, false, true});
            });
          }));
    }
    container->Arrange();
  }
};

void TellFramesOfActivation(bool active) {
  const std::vector<FrameWnd*> frames = LiveFrames();
  for (FrameWnd* frame : frames) {
    if (!IsLive(frame)) continue;  // a handler ended it
    FrameAccess::ActivateApp(*frame, active);
  }
}

Wnd* FramedWnd(QWidget* top) {
  auto* container = dynamic_cast<FrameContainer*>(top);
  return container ? container->frame : nullptr;
}

FrameWnd::FrameWnd() : frameImpl_(std::make_unique<Impl>()) {}

FrameWnd::~FrameWnd() {
  // The end hook below must run while this object is whole.
  Destroy();
  Forget(this);
}

bool FrameWnd::Create(const Rect& screenRect, unsigned flags, int id) {
  if (!CreateAs(Kind::kPlain, nullptr, screenRect, flags, id)) return false;
  QWidget* client = WidgetOf(this);
  auto* container = new FrameContainer();
  container->frame = this;
  container->client = client;
  client->setParent(container);  // a child now, no longer a window of its own
  client->show();                // shown whenever the frame is
  frameImpl_->container = container;
  WndDispatch::SetFrame(*this, container);
  WndDispatch::SetEndHook(*this, [this] {
    if (FrameContainer* ended = frameImpl_->container) ended->frame = nullptr;
    frameImpl_->container = nullptr;
    Forget(this);
  });
  LiveFrames().push_back(this);
  Move(screenRect);
  if (frameImpl_->menu) SetMenuBar(*frameImpl_->menu);
  return true;
}

void FrameWnd::SetMenuBar(const Menu& menu) {
  Impl& impl = *frameImpl_;
  if (impl.menu) {
    if (QMenu* old = MenuAccess::QtMenu(*impl.menu); old && impl.container)
      old->removeEventFilter(impl.container);
    MenuAccess::SetOwner(*impl.menu, nullptr);
  }
  impl.menu.reset();
  if (!menu.IsNull()) impl.menu = menu;
  FrameContainer* container = impl.container;
  if (!container) return;
  for (QMetaObject::Connection& connection : impl.popupConnections) QObject::disconnect(connection);
  impl.popupConnections.clear();
  delete container->menuBar.data();
  QMenu* qtMenu = MenuAccess::QtMenu(menu);
  if (!qtMenu) {
    container->Arrange();
    return;
  }
  auto* bar = new QMenuBar(container);
  bar->setNativeMenuBar(false);  // drawn in the window, as the program lays it out
  container->menuBar = bar;
  MenuAccess::SetOwner(menu, this);
  QObject::connect(bar, &QMenuBar::hovered, bar, [this, qtMenu](QAction* action) {
    if (!action || action->parent() != qtMenu) return;
    MenuSelectEvent event;
    if (action->menu())
      event.popup = true;
    else
      event.id = action->data().toInt();
    WndDispatch::MenuSelect(*this, event);
  });
  QObject::connect(bar, &QMenuBar::triggered, bar, [this, menu](QAction* action) {
    const int command = MenuAccess::Chosen(menu, action);
    if (command >= 0) PostCommand(command);
  });
  container->onMenuChange = [this] { FrameAccess::SyncMenuBar(*this); };
  qtMenu->installEventFilter(container);
  bar->show();
  FrameAccess::SyncMenuBar(*this);
}

void FrameWnd::SetIcon(const Image& icon) {
  if (FrameContainer* container = frameImpl_->container)
    container->setWindowIcon(QIcon(QPixmap::fromImage(ImageAccess::Get(icon))));
}

void FrameWnd::SetMinTrackSize(Size size) {
  if (FrameContainer* container = frameImpl_->container)
    container->setMinimumSize(std::max(size.width, 0), std::max(size.height, 0));
}

void FrameWnd::SetMaxTrackSize(Size size) {
  FrameContainer* container = frameImpl_->container;
  if (!container) return;
  if (size.width <= 0 || size.height <= 0)
    container->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  else
    container->setMaximumSize(size.width, size.height);
}

void FrameWnd::ShowAs(ShowCommand command) {
  FrameContainer* container = frameImpl_->container;
  if (!container) return;
  switch (command) {
    case ShowCommand::kHide:
      container->hide();
      return;
    case ShowCommand::kMinimized:
      container->showMinimized();
      return;
    case ShowCommand::kMaximized:
      // A frame with a largest tracking size keeps within it, as a maximised window does on
      // the systems that honour that size; some of Qt's platforms would give it the whole
      // screen. It shows at that size instead.
      if (container->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        container->showNormal();
        container->resize(container->maximumSize());
      } else {
        container->showMaximized();
      }
      break;
    default:
      container->showNormal();
      break;
  }
  container->activateWindow();
}

ShowCommand FrameWnd::ShowState() const {
  FrameContainer* container = frameImpl_->container;
  if (!container || !container->isVisible()) return ShowCommand::kHide;
  if (container->isMinimized()) return ShowCommand::kMinimized;
  if (container->isMaximized()) return ShowCommand::kMaximized;
  return ShowCommand::kNormal;
}

WindowPlacement FrameWnd::Placement() const {
  WindowPlacement placement;
  FrameContainer* container = frameImpl_->container;
  if (!container) return placement;
  placement.flags = frameImpl_->placementFlags;
  placement.minPosition = frameImpl_->minPosition;
  placement.maxPosition = frameImpl_->maxPosition;
  if (container->isMinimized())
    placement.showCommand = ShowCommand::kMinimized;
  else if (container->isMaximized())
    placement.showCommand = ShowCommand::kMaximized;
  else
    placement.showCommand = ShowCommand::kNormal;
  const QRect normal = container->normalGeometry();
  placement.normalRect = FromQRect(normal.isValid() ? normal : container->geometry());
  return placement;
}

bool FrameWnd::SetPlacement(const WindowPlacement& placement) {
  FrameContainer* container = frameImpl_->container;
  if (!container) return false;
  const Rect& rect = placement.normalRect;
  if (rect.IsEmpty()) {
    PlatformLog("Window %d: a placement of %d x %d pixels is refused", id(), rect.Width(),
                rect.Height());
    return false;
  }
  frameImpl_->placementFlags = placement.flags;
  frameImpl_->minPosition = placement.minPosition;
  frameImpl_->maxPosition = placement.maxPosition;
  // The normal rectangle is the one a maximised or minimised window returns to.
  if (container->isMaximized() || container->isMinimized())
    container->setWindowState(Qt::WindowNoState);
  if (WaylandLimits()) {
    const QSize oldSize = container->size();
    container->resize(rect.Width(), rect.Height());
    SendPendingResize(container, oldSize);
  } else {
    Move(rect);
  }
  ShowAs(placement.showCommand);
  return true;
}

bool FrameWnd::OnClose() { return false; }

void FrameWnd::OnActivateApp(bool) {}

}  // namespace caldrix::platform
