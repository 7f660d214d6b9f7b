#include "platform/testing/testkit.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/keymap.h"
#include "platform/qtbridge.h"
#include "platform/screen.h"
#include "platform/toolkitstate.h"
#include "platform/wnd.h"

namespace caldrix::platform::testkit {

namespace {

constexpr int kWaitMs = 5000;

// The toolkit window that holds the window's widget, and the point in its coordinates.
QWindow* WindowAt(Wnd& wnd, Point point, QPoint* local) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget || !widget->isVisible()) {
    ADD_FAILURE() << "Input for window " << wnd.id() << ", which is not shown";
    return nullptr;
  }
  QWindow* window = widget->window()->windowHandle();
  if (!window) {
    ADD_FAILURE() << "Window " << wnd.id() << " has no window-system window";
    return nullptr;
  }
  *local = window->mapFromGlobal(widget->mapToGlobal(ToQPoint(point)));
  return window;
}

// Mouse input through the toolkit's own input path, as the window system would send it.
void Mouse(QTest::MouseAction action, Wnd& wnd, Point point, MouseButton button,
           unsigned modifiers) {
  QPoint local;
  if (QWindow* window = WindowAt(wnd, point, &local))
    QTest::mouseEvent(action, window, ToQtButton(button), ToQtModifiers(modifiers), local);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

Application& App() {
  // Kept for the whole process: the toolkit is made once per test program.
  static Application* app = new Application();
  return *app;
}

void Pump() { App().PumpMessages(50); }

bool ShowActive(Wnd& wnd) {
  QWidget* widget = WidgetOf(&wnd);
  if (!widget) {
    ADD_FAILURE() << "Window " << wnd.id() << " does not exist";
    return false;
  }
  QWidget* top = widget->window();
  top->show();
  widget->show();
  top->activateWindow();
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

void DoubleClick(Wnd& wnd, Point point, MouseButton button, unsigned modifiers) {
  Mouse(QTest::MouseDClick, wnd, point, button, modifiers);
}

void MoveTo(Wnd& wnd, Point point) { Mouse(QTest::MouseMove, wnd, point, MouseButton::kNone, 0); }

void Wheel(Wnd& wnd, Point point, int delta) {
  InputEvent event;
  event.kind = InputEvent::Kind::kWheel;
  event.screenPoint = wnd.ClientToScreen(point);
  event.wheelDelta = delta;
  if (!App().InjectInput(event)) ADD_FAILURE() << "No window took the wheel";
  Pump();
}

void Key(int vk, unsigned modifiers) {
  InputEvent event;
  event.vk = vk;
  event.modifiers = modifiers;
  for (InputEvent::Kind kind : {InputEvent::Kind::kKeyDown, InputEvent::Kind::kKeyUp}) {
    event.kind = kind;
    if (!App().InjectInput(event)) {
      ADD_FAILURE() << "Key " << vk << " found no window with the focus";
      return;
    }
  }
  QCoreApplication::processEvents();
}

void Type(std::string_view text) {
  QWindow* window = QGuiApplication::focusWindow();
  if (!window) {
    ADD_FAILURE() << "Typing, but no window has the focus";
    return;
  }
  for (char32_t c : ToQString(text).toUcs4()) {
    // As a keyboard sends it: the key of the character's capital, and the character.
    QString typed = c == U'\n' ? QStringLiteral("\r") : QString::fromUcs4(&c, 1);
    const int key = c == U'\n' ? int(Qt::Key_Return) : int(typed.toUpper().toUcs4().value(0));
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, typed, false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, typed, false, 1);
  }
  QCoreApplication::processEvents();
}

ForeignWindow::ForeignWindow(Kind kind) {
  App();
  auto* widget = new QWidget(nullptr, kind == Kind::kPopup ? Qt::Popup : Qt::Window);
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
  return ImageAccess::Make(widget->grab().toImage());
}

bool ExpectGolden(const Image& image, const std::filesystem::path& golden, int channelTolerance,
                  double pixelFraction) {
  const char* update = std::getenv("CALDRIX_UPDATE_GOLDENS");
  const bool mayWrite = update && std::string(update) == "1";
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
      const uint8_t* a = image.bits() + static_cast<ptrdiff_t>(y) * image.stride();
      const uint8_t* b = expected.bits() + static_cast<ptrdiff_t>(y) * expected.stride();
      for (int x = 0; x < image.width() * 4; x += 4) {
        for (int c = 0; c < 4; ++c) {
          if (std::abs(int(a[x + c]) - int(b[x + c])) > channelTolerance) {
            ++differing;
            break;
          }
        }
      }
    }
    const double allowed = pixelFraction * image.width() * image.height();
    if (static_cast<double>(differing) <= allowed) return true;
    problem = std::to_string(differing) + " pixels differ by more than " +
              std::to_string(channelTolerance) + " (" +
              std::to_string(static_cast<long long>(allowed)) + " allowed)";
  }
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
  const bool grabbed = !reply || reply->status != XCB_GRAB_STATUS_SUCCESS;
  free(reply);
  if (!grabbed) xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  xcb_disconnect(connection);
  return grabbed;
}

void SetDpi(int dpi) { detail::OverrideScreenDpi(dpi); }

TestClock::TestClock() {
  App();
  Toolkit()->timers->UseTestClock(true);
}

TestClock::~TestClock() {
  if (Application::Impl* s = Toolkit()) s->timers->UseTestClock(false);
}

void AdvanceClock(int ms) {
  Application::Impl* s = Toolkit();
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
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
