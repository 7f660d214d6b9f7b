/*
 * Answers questions about the screens, the pointer and single pixels through Qt, for callers that
 * may run before the application object exists and then get a fallback. Rectangles go through
 * ScreenNearest, so a point between or beyond the screens still finds one; reading a screen pixel
 * and moving the pointer need a screen that really holds the point. The DPI is worked out once and
 * kept in `cachedDpi`, which the test override writes too.
 */
#include "platform/screen.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;

// 0 means not read yet, so the next ScreenDpi call with an application reads it again.
int cachedDpi = 0;

// The DPI CALDRIX_DPI names, or 0 when it is unset or not a DPI in range.
int EnvironmentDpi(bool reportBadValue) {
  const char* text = std::getenv("CALDRIX_DPI");
  if (!text || !*text) return 0;
  int value = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, value);
  // The whole text must be the number: "120" gives 120, while "96dpi" stops at the "d", leaves
  // `ptr` short of `end` and is refused. A number too large for an int fails through `ec`.
  if (ec == std::errc() && ptr == end && value >= kMinDpi && value <= kMaxDpi) return value;
  if (reportBadValue)
    PlatformLog("CALDRIX_DPI='%s' is not a DPI from %d to %d; using the screen's", text, kMinDpi,
                kMaxDpi);
  return 0;
}

int ReadDpi() {
  if (int dpi = EnvironmentDpi(true)) return dpi;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
  return dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : 96;
}

QScreen* ScreenNearest(QPoint point) {
  if (QScreen* screen = QGuiApplication::screenAt(point)) return screen;
  QScreen* best = nullptr;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect r = screen->geometry();
    // QRect's right() and bottom() are the last pixels inside, so a point within the span gives 0.
    // For a screen from 0 to 1919, x = 2000 gives max(-2000, 0, 81) = 81.
    const long long dx = std::max({r.left() - point.x(), 0, point.x() - r.right()});
    const long long dy = std::max({r.top() - point.y(), 0, point.y() - r.bottom()});
    const long long distance = dx * dx + dy * dy;
    // On a tie the screen listed first stays; null comes back only when there are no screens.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = screen;
    }
  }
  return best;
}

// The colour of a grabbed 1x1 picture, fully opaque; none when nothing was grabbed.
std::optional<Color> OpaqueColourOf(const QPixmap& pixel) {
  if (pixel.isNull()) return std::nullopt;
  const QImage image = pixel.toImage();
  if (image.isNull() || image.width() < 1 || image.height() < 1) return std::nullopt;
  QColor color = image.pixelColor(0, 0);
  color.setAlpha(255);
  return FromQColor(color);
}

}  // namespace

int ScreenDpi() {
  if (cachedDpi != 0) return cachedDpi;
  // Before the toolkit exists only the environment can answer; the screen is asked later.
  if (!qGuiApp) {
    // Not cached, so that the screen still gets its say later, and silent about a bad value,
    // because ReadDpi reports it then.
    const int dpi = EnvironmentDpi(false);
    return dpi != 0 ? dpi : 96;
  }
  cachedDpi = ReadDpi();
  return cachedDpi;
}

void detail::OverrideScreenDpi(int dpi) { cachedDpi = dpi; }

bool WaylandLimits() {
  if (!qGuiApp || !QGuiApplication::platformName().startsWith("wayland")) return false;
  // The static's initialiser runs once, so the line is logged at the first call on Wayland,
  // however often callers ask.
  static const bool logged = [] {
    PlatformLog(
        "On Wayland the program cannot move the pointer, read the screen's pixels or place "
        "its windows");
    return true;
  }();
  return logged;
}

Rect PrimaryScreenRect() {
  QScreen* screen = qGuiApp ? ScreenNearest(QPoint(0, 0)) : nullptr;
  return screen ? FromQRect(screen->geometry()) : Rect{};
}

Rect WorkAreaAt(Point screenPoint) {
  if (!qGuiApp) return {};
  QScreen* screen = ScreenNearest(ToQPoint(screenPoint));
  return screen ? FromQRect(screen->availableGeometry()) : Rect{};
}

Rect ScreenRectAt(Point screenPoint) {
  if (!qGuiApp) return {};
  QScreen* screen = ScreenNearest(ToQPoint(screenPoint));
  return screen ? FromQRect(screen->geometry()) : Rect{};
}

std::optional<Color> ReadScreenPixel(Point screenPoint) {
  if (!qGuiApp || WaylandLimits()) return std::nullopt;
  QScreen* screen = QGuiApplication::screenAt(ToQPoint(screenPoint));
  if (!screen) return std::nullopt;
  const QPoint origin = screen->geometry().topLeft();
  // The grab counts from the screen's own corner: on a screen that starts at x = 1920, point 2000
  // is offset 80.
  const QPixmap pixel =
      screen->grabWindow(0, screenPoint.x - origin.x(), screenPoint.y - origin.y(), 1, 1);
  return OpaqueColourOf(pixel);
}

std::optional<Color> ReadProgramPixel(Point screenPoint) {
  if (!qApp) return std::nullopt;
  const QPoint global = ToQPoint(screenPoint);
  QWidget* window = QApplication::topLevelAt(global);
  if (!window) return std::nullopt;
  // The window paints itself into the picture, so this needs no right to read the screen and skips
  // the Wayland check.
  const QPixmap pixel = window->grab(QRect(window->mapFromGlobal(global), QSize(1, 1)));
  return OpaqueColourOf(pixel);
}

Point CursorPos() {
  if (!qGuiApp) return {};
  return FromQPoint(QCursor::pos());
}

bool SetCursorPos(Point screenPoint) {
  if (!qGuiApp || WaylandLimits()) return false;
  QScreen* screen = QGuiApplication::screenAt(ToQPoint(screenPoint));
  if (!screen) {
    PlatformLog("Cannot move the pointer to (%d, %d): outside every screen", screenPoint.x,
                screenPoint.y);
    return false;
  }
  QCursor::setPos(screen, ToQPoint(screenPoint));
  return true;
}

}  // namespace caldrix::platform
