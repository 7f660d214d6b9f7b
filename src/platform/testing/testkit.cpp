/*
 * Drives the program's windows from tests and answers the modal windows and menus that the program
 * opens. App makes the application once and installs a modal script, whose callbacks take answers
 * and drivers queued beforehand through Script, OnNextModal and OnNextMenu, or record a test
 * failure when none is queued. The queues of drivers and the pointer to the live Script sit in one
 * process-wide Pending record, so a test has to queue before the action that opens the window.
 * Input goes in through the toolkit's test library, the program's InjectInput or a separate X
 * server connection, and other helpers read back texts, placements and images.
 */
#include "platform/testing/testkit.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/glcontext.h"
#include "platform/keymap.h"
#include "platform/qtbridge.h"
#include "platform/screen.h"
#include "platform/toolkitstate.h"
#include "platform/wnd.h"

// The window-system interface's entry for the program's activation, which the offscreen
// platform never reports by itself. Exported by QtGui; its header is not installed.
class Q_GUI_EXPORT QWindowSystemInterface {
 public:
  // An incomplete type is enough: it serves to name the template instance that the linker takes
  // from QtGui.
  class SynchronousDelivery;
  template <typename Delivery>
  static void handleApplicationStateChanged(Qt::ApplicationState state, bool forcePropagate);
};

namespace caldrix::platform::testkit {

namespace {

// The longest that one wait lasts, in milliseconds. The waits end as soon as their condition
// holds, so the full time is spent when something fails to happen. The loops that look for a modal
// window step by 10, which makes at most 500 rounds.
constexpr int kWaitMs = 5000;

// The texts one widget shows, by what it is: the toolkit's labels, buttons, fields, lists and
// drop-down lists, and the program's own windows (their window text).
void AddWidgetTexts(QWidget& widget, std::vector<std::string>& out) {
  // Empty texts are dropped, so a text's place in the list does not tell which widget it came
  // from.
  const auto add = [&out](const QString& text) {
    if (!text.isEmpty()) out.push_back(FromQString(text));
  };
  if (widget.isWindow()) add(widget.windowTitle());
  // The tests here are independent of each other, so one widget can add a text twice, for instance
  // when its window title and its Wnd text are the same.
  if (const Wnd* wnd = WndOf(&widget)) {
    const std::string text = wnd->Text();
    if (!text.empty()) out.push_back(text);
  }
  if (auto* label = qobject_cast<QLabel*>(&widget)) add(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) add(button->text());
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
    add(edit->text());
    // The placeholder is listed even while the field holds text that covers it.
    add(edit->placeholderText());
  }
  if (auto* text = qobject_cast<QTextEdit*>(&widget)) add(text->toPlainText());
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    // All items are listed, not just the chosen one, so finding a text here does not mean that it
    // is selected.
    for (int i = 0; i < combo->count(); ++i) add(combo->itemText(i));
  }
  if (auto* view = qobject_cast<QAbstractItemView*>(&widget)) {
    if (const QAbstractItemModel* model = view->model()) {
      // Headings come first, then the cells row by row. The model is asked without a parent index,
      // so child rows of a tree are not listed.
      for (int column = 0; column < model->columnCount(); ++column)
        add(model->headerData(column, Qt::Horizontal).toString());
      for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
          add(model->data(model->index(row, column)).toString());
      }
    }
  }
}

std::vector<std::string> WidgetTreeTexts(QWidget& root) {
  std::vector<std::string> out;
  AddWidgetTexts(root, out);
  // The search goes through all levels and does not ask whether a child is visible: a text in the
  // result may belong to a hidden widget.
  for (QWidget* child : root.findChildren<QWidget*>()) {
    // A list's header is part of its list.
    if (qobject_cast<QHeaderView*>(child)) continue;
    AddWidgetTexts(*child, out);
  }
  return out;
}

// The toolkit window that holds the window's widget, and the point in its coordinates.
QWindow* WindowAt(Wnd& wnd, Point point, QPoint* local) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget || !widget->isVisible()) {
    ADD_FAILURE() << "Input for window " << wnd.id() << ", which is not shown";
    return nullptr;
  }
  // Events are given to the top-level window's handle, not to a child widget, so the point is
  // taken from the widget's coordinates to the screen's and from there to the window's.
  QWindow* window = widget->window()->windowHandle();
  if (!window) {
    ADD_FAILURE() << "Window " << wnd.id() << " has no window-system window";
    return nullptr;
  }
  *local = window->mapFromGlobal(widget->mapToGlobal(ToQPoint(point)));
  return window;
}

// Milliseconds on the program clock, as InjectInput stamps its events.
int ProgramMs() { return static_cast<int>((TimeMicroseconds() / 1000) & 0x7FFFFFFF); }

// The time of the last press the toolkit saw, made here or injected, and the releases it
// handled.
class LastPress : public QObject {
 public:
  // Half the lowest int stands for "no press yet". Adding the double-click time to it stays far
  // below zero, so the first press is stamped with the program clock, and arithmetic on it does
  // not overflow.
  int ms = std::numeric_limits<int>::min() / 2;
  int releases = 0;

  bool eventFilter(QObject* target, QEvent* event) override {
    const QEvent::Type type = event->type();
    // The toolkit reports the second press of a double click as MouseButtonDblClick, so both types
    // count as presses. The maximum keeps an event with an older stamp from moving the time back.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
      ms = std::max(ms, static_cast<int>(static_cast<QMouseEvent*>(event)->timestamp()));
    // A release reaches its window first, which hands it to the widget before returning;
    // counted there, once.
    if (type == QEvent::MouseButtonRelease && target->isWindowType()) ++releases;
    // The filter sits on the whole application and just watches; returning true would swallow the
    // event.
    return false;
  }
};

// The filter is made on the first call and stays installed for the life of the process. An
// application object must exist by then; App sees to that by calling this right after it has made
// one.
LastPress& LastPressSeen() {
  static LastPress* seen = [] {
    auto* made = new LastPress;
    QCoreApplication::instance()->installEventFilter(made);
    return made;
  }();
  return *seen;
}

// Mouse input through the toolkit's own input path, as the window system would send it.
// The toolkit makes a double click of two presses close in time, whoever made them, so
// these are stamped on the program clock that injected input is stamped on, and a press
// made here comes the double-click time after the last press of any kind: it is a click
// of its own, never the second half of a double click with what came before.
void Mouse(QTest::MouseAction action, Wnd& wnd, Point point, MouseButton button,
           unsigned modifiers) {
  QPoint local;
  QWindow* window = WindowAt(wnd, point, &local);
  if (!window) return;
  // With the last press at 10000 and a double-click time of 400, a press made at program time
  // 10050 gets 10399 here and, after a delay of 1, the stamp 10400. Stamps can therefore run ahead
  // of the clock, which WaitOutDoubleClick allows for.
  const int fresh = LastPressSeen().ms + QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // The test library adds its mouse delay (1 ms at least) before it stamps the event.
  QTest::lastMouseTimestamp = std::max(ProgramMs(), fresh) - 1;
  QTest::mouseEvent(action, window, ToQtButton(button), ToQtModifiers(modifiers), local);
}

// A missing file and an empty one both give an empty list, and ExpectGolden treats both as a
// golden that is not there.
std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // An error in making the folders is not looked at here: opening the file then fails, and the
  // stream's state reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// What the tests wait for: modal dialogs and menus to drive, and the live script.
struct Pending {
  // Drivers are used from the front, in the order they were queued, each for one dialog or menu.
  std::deque<std::function<void(Dialog&)>> modals;
  std::deque<std::function<void()>> menus;
  // Not owned: it points into the Script object that the test holds, and is null while there is
  // none.
  Script::Impl* script = nullptr;
};

Pending& Waiting() {
  static Pending pending;
  return pending;
}

// Each test starts with nothing to drive.
class DropLeftovers : public testing::EmptyTestEventListener {
  // The script pointer is left alone, because a Script takes itself out in its destructor.
  void OnTestStart(const testing::TestInfo&) override {
    Waiting().modals.clear();
    Waiting().menus.clear();
  }
};

void CloseMenus() {
  // Closing a submenu makes the menu that opened it the active pop-up, so one close may not be
  // enough. The limit of 16 ends the loop if a pop-up refuses to close.
  for (int i = 0; i < 16; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    popup->close();
  }
}

bool MenuOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }

// Runs the next queued driver on a dialog that has opened. However that goes, the dialog is ended
// before this returns if it is still showing, so that a mistake in a test gives a failure and not
// a dialog that waits for ever.
void DriveModal(Dialog& dialog) {
  Pending& waiting = Waiting();
  if (waiting.modals.empty()) {
    ADD_FAILURE() << "Modal dialog " << dialog.dialogTemplate().id
                  << " opened, but no test was waiting for it";
    dialog.EndDialog(kIdCancel);
    return;
  }
  std::function<void(Dialog&)> drive = std::move(waiting.modals.front());
  // The driver leaves the queue before it runs. It may itself open a second dialog, and the nested
  // call must then find the next driver at the front, not this one again.
  waiting.modals.pop_front();
  QWidget* top = WidgetOf(&dialog)->window();
  // A dialog that never became active is reported, but the driver still runs, since it is what
  // normally closes the dialog.
  if (!QTest::qWaitForWindowActive(top, kWaitMs))
    ADD_FAILURE() << "Modal dialog " << dialog.dialogTemplate().id << " never became active";
  drive(dialog);
  // What the drive set going (posted calls included) runs in the dialog's own loop.
  for (int i = 0; i < 20 && dialog.IsWindow() && dialog.IsVisible(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // By now the dialog has had up to 20 rounds of about 10 ms each to close.
  if (dialog.IsWindow() && dialog.IsVisible()) {
    ADD_FAILURE() << "Modal dialog " << dialog.dialogTemplate().id << " was left open";
    dialog.EndDialog(kIdCancel);
  }
}

void DriveMenu() {
  Pending& waiting = Waiting();
  if (waiting.menus.empty()) {
    ADD_FAILURE() << "A pop-up menu opened, but no test was waiting for it";
    CloseMenus();
    return;
  }
  std::function<void()> drive = std::move(waiting.menus.front());
  // Taken out before the call for the same reason as in DriveModal: what the driver does may open
  // another menu.
  waiting.menus.pop_front();
  drive();
  // Lets events that the driver left in the queue run before the menu is judged to be still open.
  QCoreApplication::processEvents();
  if (MenuOpen()) {
    ADD_FAILURE() << "A pop-up menu was left open";
    CloseMenus();
  }
}

void InstallScript();

}  // namespace

// Each kind of window has its own queue, so the order between, say, a message box and a file
// dialog is not checked. The request lists also keep the requests that found no answer.
struct Script::Impl {
  std::deque<int> messageAnswers;
  std::deque<std::optional<platform::Color>> colorAnswers;
  std::deque<FileDialogAnswer> fileAnswers;
  std::vector<MessageBoxRequest> messages;
  std::vector<ColorRequest> colors;
  std::vector<FileDialogRequest> files;
};

namespace {

// Every modal window of the toolkit is answered here, by the live script, the modal and
// menu drivers, or with a test failure.
void InstallScript() {
  ModalScript script;
  script.message = [](const MessageBoxRequest& request) {
    Script::Impl* live = Waiting().script;
    // Recorded before the check for an answer, so that messages() shows an unexpected box as well.
    if (live) live->messages.push_back(request);
    if (!live || live->messageAnswers.empty()) {
      ADD_FAILURE() << "An unexpected message box: \"" << request.text << "\"";
      // Cancel lets the program go on after the failure. Both returns have to be int for the
      // lambda's return type to be deduced.
      return int(kIdCancel);
    }
    const int answer = live->messageAnswers.front();
    live->messageAnswers.pop_front();
    return answer;
  };
  script.color = [](const ColorRequest& request) -> std::optional<platform::Color> {
    Script::Impl* live = Waiting().script;
    if (live) live->colors.push_back(request);
    if (!live || live->colorAnswers.empty()) {
      ADD_FAILURE() << "An unexpected colour dialog";
      return std::nullopt;
    }
    // An empty optional may itself be a queued answer. That differs from an empty queue, which is
    // a failure.
    const std::optional<platform::Color> answer = live->colorAnswers.front();
    live->colorAnswers.pop_front();
    return answer;
  };
  script.file = [](const FileDialogRequest& request) {
    Script::Impl* live = Waiting().script;
    if (live) live->files.push_back(request);
    if (!live || live->fileAnswers.empty()) {
      ADD_FAILURE() << "An unexpected file or folder dialog \"" << request.title << "\"";
      // With no answer queued the program gets a default-made one.
      return FileDialogAnswer{};
    }
    const FileDialogAnswer answer = live->fileAnswers.front();
    live->fileAnswers.pop_front();
    return answer;
  };
  script.modal = DriveModal;
  script.menu = DriveMenu;
  SetModalScript(std::move(script));
  // The listener list takes ownership of the object. If App is first called inside a test, that
  // test's start has already passed, and the clearing begins with the next one.
  testing::UnitTest::GetInstance()->listeners().Append(new DropLeftovers);
}

}  // namespace

Application& App() {
  // Kept for the whole process: the toolkit is made once per test program.
  static Application* app = [] {
    auto* made = new Application();
    // Installed before App returns, so no caller can open a modal window that the script does not
    // see.
    InstallScript();
    LastPressSeen();
    return made;
  }();
  return *app;
}

Script::Script() : impl_(std::make_unique<Impl>()) {
  App();
  // A second script is reported but still takes over: from here on the requests go to it.
  if (Waiting().script) ADD_FAILURE() << "Two scripts at once";
  Waiting().script = impl_.get();
}

Script::~Script() {
  // Cleared only when this script is still the live one, so that ending an earlier script does not
  // unhook a later one.
  if (Waiting().script == impl_.get()) Waiting().script = nullptr;
  // An answer left over means that the program asked fewer times than the test expected, which is
  // a failure too.
  if (!impl_->messageAnswers.empty())
    ADD_FAILURE() << impl_->messageAnswers.size() << " message box answers were never asked for";
  if (!impl_->colorAnswers.empty())
    ADD_FAILURE() << impl_->colorAnswers.size() << " colour answers were never asked for";
  if (!impl_->fileAnswers.empty())
    ADD_FAILURE() << impl_->fileAnswers.size() << " file answers were never asked for";
}

Script& Script::Message(int button) {
  impl_->messageAnswers.push_back(button);
  return *this;
}

Script& Script::Color(std::optional<platform::Color> chosen) {
  impl_->colorAnswers.push_back(chosen);
  return *this;
}

Script& Script::File(FileDialogAnswer answer) {
  impl_->fileAnswers.push_back(std::move(answer));
  return *this;
}

// These refer to lists inside the script, so they are valid for as long as it lives.
const std::vector<MessageBoxRequest>& Script::messages() const { return impl_->messages; }
const std::vector<ColorRequest>& Script::colors() const { return impl_->colors; }
const std::vector<FileDialogRequest>& Script::files() const { return impl_->files; }

// Queue the driver before the action that opens the dialog. A driver that is never used is dropped
// without a failure when the next test starts.
void OnNextModal(std::function<void(Dialog&)> drive) {
  App();
  Waiting().modals.push_back(std::move(drive));
}

void OnNextMenu(std::function<void()> drive) {
  App();
  Waiting().menus.push_back(std::move(drive));
}

// Sends one key to whichever modal window is active, the toolkit's own included. It runs the event
// loop while it waits for the window to come and to get the focus, because Key goes to the window
// with the focus and would otherwise reach the one behind.
bool KeyToModal(int vk, unsigned modifiers) {
  QWidget* modal = nullptr;
  for (int waited = 0; waited < kWaitMs && !modal; waited += 10) {
    modal = QApplication::activeModalWidget();
    if (!modal) QTest::qWait(10);
  }
  // Without a window manager nothing activates a new window by itself.
  if (modal) modal->activateWindow();
  if (!modal ||
      !QTest::qWaitFor([modal] { return QGuiApplication::focusWindow() == modal->windowHandle(); },
                       kWaitMs)) {
    ADD_FAILURE() << "No modal window became active for key " << vk;
    // Closing the window ends its modal loop, so the code that opened it can go on.
    if (modal) modal->close();
    return false;
  }
  Key(vk, modifiers);
  return true;
}

std::optional<ModalPlacement> ReadModalPlacement() {
  QWidget* modal = nullptr;
  for (int waited = 0; waited < kWaitMs && !modal; waited += 10) {
    modal = QApplication::activeModalWidget();
    if (!modal) QTest::qWait(10);
  }
  if (!modal || !modal->windowHandle()) {
    ADD_FAILURE() << "No modal window came";
    return std::nullopt;
  }
  QWindow* window = modal->windowHandle();
  // Whatever the wait ends with is read below.
  (void)QTest::qWaitFor(
      [window] { return window->isExposed() && QGuiApplication::focusWindow() == window; },
      kWaitMs);
  ModalPlacement placement;
  // isVisible tells what the toolkit was asked to show, isExposed what the window system has on
  // the screen; a window counts as shown when both hold.
  placement.shown = modal->isVisible() && window->isExposed();
  placement.active = QGuiApplication::focusWindow() == window;
  const QWindow* owner = window->transientParent();
  placement.hasOwner = owner != nullptr;
  // False both for an owner that is hidden and for a window without an owner; hasOwner tells the
  // two apart.
  placement.ownerShown = owner && owner->isVisible() && owner->isExposed();
  return placement;
}

// A window without a widget gives an empty list and no failure, unlike ModalTexts, which reports a
// modal window that did not come.
std::vector<std::string> WindowTexts(Wnd& root) {
  QWidget* widget = WidgetOf(&root);
  return widget ? WidgetTreeTexts(*widget) : std::vector<std::string>();
}

std::vector<std::string> ModalTexts() {
  QWidget* modal = nullptr;
  for (int waited = 0; waited < kWaitMs && !modal; waited += 10) {
    modal = QApplication::activeModalWidget();
    if (!modal) QTest::qWait(10);
  }
  if (!modal) {
    ADD_FAILURE() << "No modal window came to read its texts";
    return {};
  }
  return WidgetTreeTexts(*modal);
}

bool ChooseMenuItem(int id) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu || !menu->windowHandle()) {
    ADD_FAILURE() << "No menu is open to choose " << id << " from";
    return false;
  }
  for (QAction* action : menu->actions()) {
    // Separators and submenu entries are passed over because they are no commands. An action
    // without data reads as 0, so without this a search for id 0 could stop at a separator.
    if (action->isSeparator() || action->menu() || action->data().toInt() != id) continue;
    const QPoint centre = menu->actionGeometry(action).center();
    // The pointer moves onto the item first and then clicks its centre, so the menu handles the
    // choice as it would a user's. The result says that the item was found and clicked: a disabled
    // item gives true as well.
    QTest::mouseMove(menu->windowHandle(), centre);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    QCoreApplication::processEvents();
    return true;
  }
  ADD_FAILURE() << "The open menu has no item " << id;
  return false;
}

std::optional<OpenMenu> ReadOpenMenu() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) {
    ADD_FAILURE() << "No menu is open to read";
    return std::nullopt;
  }
  OpenMenu open;
  const QRect rect = menu->geometry();
  open.screenRect = Rect::FromSize(rect.x(), rect.y(), rect.width(), rect.height());
  for (QAction* action : menu->actions()) {
    OpenMenuItem item;
    if (!action->isSeparator()) {
      // An entry that opens a submenu gets -1 in place of an id. A separator keeps the item's
      // default id and text but stays in the list, so positions match the menu on the screen.
      item.id = action->menu() ? -1 : action->data().toInt();
      item.text = action->text().toStdString();
    }
    item.enabled = action->isEnabled();
    open.items.push_back(std::move(item));
  }
  return open;
}

void Pump() { App().PumpMessages(50); }

bool ShowActive(Wnd& wnd) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget) {
    ADD_FAILURE() << "Window " << wnd.id() << " does not exist";
    return false;
  }
  QWidget* top = widget->window();
  // The widget may be a child of its window and hidden in its own right, so both are shown.
  top->show();
  widget->show();
  top->activateWindow();
  // The wait for exposure comes first, since a window that is not on the screen yet cannot take
  // the focus.
  if (!QTest::qWaitForWindowExposed(top, kWaitMs) || !QTest::qWaitForWindowActive(top, kWaitMs)) {
    ADD_FAILURE() << "Window " << wnd.id() << " never became active";
    return false;
  }
  Pump();
  return true;
}

void Press(Wnd& wnd, Point point, MouseButton button, unsigned modifiers) {
  Mouse(QTest::MousePress, wnd, point, button, modifiers);
}

void Release(Wnd& wnd, Point point, MouseButton button, unsigned modifiers) {
  Mouse(QTest::MouseRelease, wnd, point, button, modifiers);
}

void Click(Wnd& wnd, Point point, MouseButton button, unsigned modifiers) {
  Mouse(QTest::MouseClick, wnd, point, button, modifiers);
}

// The test library makes both presses within this one call, so they lie close enough to pair. Two
// calls of Click do not give a double click, because Mouse holds each call apart from the last
// press.
void DoubleClick(Wnd& wnd, Point point, MouseButton button, unsigned modifiers) {
  Mouse(QTest::MouseDClick, wnd, point, button, modifiers);
}

void WaitOutDoubleClick() {
  // The last press may carry a stamp ahead of the clock. With a stamp of 10400, a double-click
  // time of 400 and the clock at 10050, `until` is 10800 and the first wait is 751 ms.
  const int until = LastPressSeen().ms + QGuiApplication::styleHints()->mouseDoubleClickInterval();
  while (ProgramMs() <= until) QTest::qWait(until - ProgramMs() + 1);
}

void MoveTo(Wnd& wnd, Point point) { Mouse(QTest::MouseMove, wnd, point, MouseButton::kNone, 0); }

void Wheel(Wnd& wnd, Point point, int delta) {
  InputEvent event;
  event.kind = InputEvent::Kind::kWheel;
  // Injected input carries screen coordinates, whereas Mouse maps its point into the toolkit's
  // window.
  event.screenPoint = wnd.ClientToScreen(point);
  event.wheelDelta = delta;
  if (!App().InjectInput(event)) ADD_FAILURE() << "No window took the wheel";
  Pump();
}

// Whether the window is gone afterwards is not checked, since a program may refuse to close.
void PressCloseBox(Wnd& wnd) {
  QWidget* widget = WidgetOf(&wnd);
  QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
  if (!window || !widget->isVisible()) {
    ADD_FAILURE() << "The close box of window " << wnd.id() << ", which is not shown";
    return;
  }
  // The window-system window's close is what the window manager's close request becomes.
  window->close();
  Pump();
}

// Synchronous delivery means that the toolkit has handled the change when the call returns; Pump
// then runs what the change has posted. The false asks for no forced report, so setting the state
// that already holds changes nothing.
void SetProgramActive(bool active) {
  QWindowSystemInterface::handleApplicationStateChanged<
      QWindowSystemInterface::SynchronousDelivery>(
      active ? Qt::ApplicationActive : Qt::ApplicationInactive, false);
  Pump();
}

bool DropUrls(Wnd& wnd, Point point, const std::vector<std::string>& urls) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget) {
    ADD_FAILURE() << "A drop on window " << wnd.id() << ", which does not exist";
    return false;
  }
  // Both events keep a pointer to this local object. That works because sendEvent delivers each
  // one before it returns.
  QMimeData data;
  QList<QUrl> list;
  for (const std::string& url : urls) list.push_back(QUrl(QString::fromStdString(url)));
  data.setUrls(list);
  // The drag enters first, as it does on the screen: the toolkit delivers a drop only to
  // the window that took the drag.
  QDragEnterEvent enter(ToQPoint(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  QDropEvent drop(QPointF(ToQPoint(point)), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  Pump();
  // The result is the receiver's answer to the drop. A refused drop gives false without a test
  // failure, so a test can check for refusal.
  return drop.isAccepted();
}

void Key(int vk, unsigned modifiers) {
  InputEvent event;
  event.vk = vk;
  event.modifiers = modifiers;
  event.kind = InputEvent::Kind::kKeyDown;
  if (!App().InjectInput(event)) {
    ADD_FAILURE() << "Key " << vk << " found no window with the focus";
    return;
  }
  // The press may have closed the window that had the focus (Escape in a menu): the
  // release then goes nowhere.
  event.kind = InputEvent::Kind::kKeyUp;
  App().InjectInput(event);
  QCoreApplication::processEvents();
}

void Type(std::string_view text) {
  // Asked once: if a character moves the focus, the rest still goes to the window that had it at
  // the start.
  QWindow* window = QGuiApplication::focusWindow();
  if (!window) {
    ADD_FAILURE() << "Typing, but no window has the focus";
    return;
  }
  // Going by whole code points makes a character outside the basic plane one key press, not two
  // halves.
  for (char32_t c : ToQString(text).toUcs4()) {
    // As a keyboard sends it: the key of the character's capital, and the character.
    QString typed = c == U'\n' ? QStringLiteral("\r") : QString::fromUcs4(&c, 1);
    // For "a" the key is that of "A" and the text stays "a". A capital that is longer than one
    // character gives its first: "ß" becomes "SS" and so the key of "S". No shift modifier is sent
    // for capitals.
    const int key = c == U'\n' ? int(Qt::Key_Return) : int(typed.toUpper().toUcs4().value(0));
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, typed, false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, typed, false, 1);
  }
  QCoreApplication::processEvents();
}

ForeignWindow::ForeignWindow(Kind kind) {
  App();
  // A bare toolkit widget with no Wnd behind it. The destructor deletes it, so it lasts as long as
  // this object.
  auto* widget = new QWidget(nullptr, kind == Kind::kPopup ? Qt::Popup : Qt::Window);
  // Set before the window is shown, because a change of modality does not take effect on a visible
  // window.
  if (kind == Kind::kModal) widget->setWindowModality(Qt::ApplicationModal);
  widget->setGeometry(20, 20, 60, 40);
  widget->show();
  QCoreApplication::processEvents();
  widget_ = widget;
}

ForeignWindow::~ForeignWindow() {
  delete static_cast<QWidget*>(widget_);
  QCoreApplication::processEvents();
}

Image Grab(Wnd& wnd) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget) {
    ADD_FAILURE() << "Grab of window " << wnd.id() << ", which does not exist";
    return {};
  }
  // The toolkit draws the widget into a picture of its own, so other windows lying over it do not
  // appear.
  const Image grabbed = ImageAccess::Make(widget->grab().toImage());
  // A GL window grabs through its own context; the program's is current again after.
  detail::RestoreProgramContext();
  return grabbed;
}

Image GrabMenuBar(Wnd& wnd) {
  QWidget* widget = WidgetOf(&wnd);
  QMenuBar* bar = widget ? widget->window()->findChild<QMenuBar*>() : nullptr;
  if (!bar) {
    ADD_FAILURE() << "Window " << wnd.id() << " has no menu bar";
    return {};
  }
  return ImageAccess::Make(bar->grab().toImage());
}

// Compares the image with the golden file pixel by pixel. When they differ, or the file cannot be
// read, it either writes a new golden, if the environment variable allows that, or saves the image
// to the temporary folder and records a failure.
bool ExpectGolden(const Image& image, const std::filesystem::path& golden, int channelTolerance,
                  double pixelFraction) {
  const char* update = std::getenv("CALDRIX_UPDATE_GOLDENS");
  const bool mayWrite = update && std::string(update) == "1";
  // Checked before anything can be written, so an empty image never becomes a golden.
  if (image.IsEmpty()) {
    ADD_FAILURE() << "An empty image to compare with " << golden;
    return false;
  }
  const std::vector<uint8_t> bytes = ReadFile(golden);
  const Image expected = bytes.empty() ? Image() : Image::Decode(bytes.data(), bytes.size());
  std::string problem;
  if (expected.IsEmpty()) {
    problem = "the golden file is missing or unreadable";
  } else if (expected.size() != image.size()) {
    problem = "the golden is " + std::to_string(expected.width()) + " x " +
              std::to_string(expected.height()) + " pixels, the image " +
              std::to_string(image.width()) + " x " + std::to_string(image.height());
  } else {
    long long differing = 0;
    for (int y = 0; y < image.height(); ++y) {
      // Rows are found by each image's own stride, which may be longer than four bytes per pixel
      // times the width and need not be the same in both.
      const uint8_t* a = image.bits() + static_cast<ptrdiff_t>(y) * image.stride();
      const uint8_t* b = expected.bits() + static_cast<ptrdiff_t>(y) * expected.stride();
      for (int x = 0; x < image.width() * 4; x += 4) {
        for (int c = 0; c < 4; ++c) {
          // A difference equal to the tolerance passes: with a tolerance of 2, values 10 and 12
          // match while 10 and 13 do not. The break counts a pixel once, however many of its
          // channels are off.
          if (std::abs(int(a[x + c]) - int(b[x + c])) > channelTolerance) {
            ++differing;
            break;
          }
        }
      }
    }
    // For a 10 x 10 image and a fraction of 0.125 this is 12.5: 12 differing pixels pass and 13
    // fail.
    const double allowed = pixelFraction * image.width() * image.height();
    if (static_cast<double>(differing) <= allowed) return true;
    problem = std::to_string(differing) + " pixels differ by more than " +
              std::to_string(channelTolerance) + " (" +
              std::to_string(static_cast<long long>(allowed)) + " allowed)";
  }
  // A matching image has returned already, so an update run leaves goldens that are still within
  // the tolerance as they are.
  if (mayWrite) {
    if (!WriteFile(golden, image.Encode("png"))) {
      ADD_FAILURE() << "Cannot write the golden " << golden;
      return false;
    }
    std::printf("Wrote the golden %s (%s)\n", golden.c_str(), problem.c_str());
    return true;
  }
  const std::filesystem::path actual =
      std::filesystem::temp_directory_path() / (golden.stem().string() + ".actual.png");
  WriteFile(actual, image.Encode("png"));
  ADD_FAILURE() << "Image differs from the golden " << golden << ": " << problem
                << "; the image is in " << actual
                << " (CALDRIX_UPDATE_GOLDENS=1 writes a new golden)";
  return false;
}

// Finds out by trying to grab the pointer itself, which the X server refuses while another client
// holds it. Without an X server the answer is false.
bool PointerGrabbed() {
  // A connection of its own is another client of the X server.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
      connection,
      xcb_grab_pointer(connection, 0, screen->root, XCB_EVENT_MASK_BUTTON_PRESS,
                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                       XCB_CURRENT_TIME),
      nullptr);
  // A missing reply counts as grabbed, and so does every status other than success.
  const bool grabbed = !reply || reply->status != XCB_GRAB_STATUS_SUCCESS;
  free(reply);
  // The attempt worked, so this connection now holds the pointer and has to give it back.
  if (!grabbed) xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  xcb_disconnect(connection);
  return grabbed;
}

// Sends the message by which a window manager asks a window to close. True means that the server
// has taken the message; the program acts on it when it next handles its events, so the caller
// still has to let it run.
bool RequestCloseThroughDisplay(Wnd& wnd) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget || !widget->isVisible() || !widget->window()->windowHandle()) return false;
  const auto window = static_cast<xcb_window_t>(widget->window()->winId());
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  auto atom = [connection](const char* name) {
    // The 0 asks the server to create the name if it does not know it yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return value;
  };
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  // Format 32 tells the server that the data is made of 32-bit words, so it can swap their bytes
  // for a client of the other byte order.
  message.format = 32;
  message.window = window;
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server sends the event to the client that created the window,
  // here the program itself.
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  // A round trip: the server has handled the request once it answers the next one.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  xcb_disconnect(connection);
  return true;
}

bool SendServerClick(Wnd& wnd, Point point, MouseButton button) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget || !widget->isVisible()) {
    ADD_FAILURE() << "A click on window " << wnd.id() << ", which is not shown";
    return false;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    ADD_FAILURE() << "No X server for a click";
    return false;
  }
  // The server knows nothing of the intended window: the click lands on whatever lies topmost at
  // this point of the screen.
  const Point screen = wnd.ClientToScreen(point);
  xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // X numbers the buttons 1 left, 2 middle and 3 right; any button other than right and middle is
  // sent as left.
  const uint8_t x11Button = button == MouseButton::kRight    ? 3
                            : button == MouseButton::kMiddle ? 2
                                                             : 1;
  // The motion has to come first, because the press and release take effect wherever the pointer
  // is and carry no position of their own.
  xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root->root,
                      static_cast<int16_t>(screen.x), static_cast<int16_t>(screen.y), 0);
  xcb_test_fake_input(connection, XCB_BUTTON_PRESS, x11Button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, x11Button, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                      0);
  // A round trip: the server has taken all three before the caller goes on.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  xcb_disconnect(connection);
  return true;
}

bool ServerClick(Wnd& wnd, Point point, MouseButton button) {
  // The server stamps its own times: waiting out the double-click time in real time keeps
  // this press from pairing with the last one.
  LastPress& seen = LastPressSeen();
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
  // Read after the wait, which may itself have handled earlier releases, and before the click is
  // sent, so that the click's own release is the one that raises the count.
  const int releases = seen.releases;
  if (!SendServerClick(wnd, point, button)) return false;
  // The release ends the click, so once it is counted the press has been handled too. The count
  // covers all of the toolkit's windows and does not tell which one got the click.
  const bool handled = QTest::qWaitFor([&] { return seen.releases > releases; }, kWaitMs);
  if (!handled) ADD_FAILURE() << "The X server's click never reached window " << wnd.id();
  Pump();
  return handled;
}

// Reading a tip uses it up: a second call gives an empty string until another tip is shown.
std::string TakeToolTipText() {
  if (!QToolTip::isVisible()) return {};
  std::string text = FromQString(QToolTip::text());
  // hideText hides only after a delay; the next tip must start from nothing.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("qtooltip_label")) widget->hide();
  }
  return text;
}

void SetDpi(int dpi) { detail::OverrideScreenDpi(dpi); }

TestClock::TestClock() {
  App();
  Toolkit()->timers->UseTestClock(true);
}

TestClock::~TestClock() {
  // The toolkit may be gone by the time a clock ends, so it is asked for again and may be null.
  if (Application::Impl* s = Toolkit()) s->timers->UseTestClock(false);
}

bool WaitCursorShown() {
  // This is the override cursor for the whole application; a wait cursor set on a single widget is
  // not seen here.
  const QCursor* shown = QGuiApplication::overrideCursor();
  return shown && shown->shape() == Qt::WaitCursor;
}

void AdvanceClock(int ms) {
  Application::Impl* s = Toolkit();
  // Needs a live TestClock: without one the timers follow real time, and the call fails without
  // moving anything.
  if (!s || !s->timers->UsesTestClock()) {
    ADD_FAILURE() << "AdvanceClock without a TestClock";
    return;
  }
  s->timers->Advance(ms);
}

}  // namespace caldrix::platform::testkit

// The system's font and message-bus libraries keep caches for the life of the process,
// which the leak checker of sanitized test runs would report at exit.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker finds this function by its name, which is why it has C linkage and no caller
  // here. Each line is one rule and drops the leaks whose call stack passes through the named
  // library.
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
