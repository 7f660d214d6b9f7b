#pragma once

// Conversions between the platform layer's own types and Qt's, for the layer's sources and
// its test kit only: nothing above the platform layer includes this header.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include "platform/geometry.h"

class QPainter;
class QWidget;

namespace caldrix::platform {

class Canvas;
class Font;
class Image;
class Wnd;

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQString(const QString& text) {
  QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
inline QPoint ToQPoint(Point p) { return {p.x, p.y}; }
inline Point FromQPoint(QPoint p) { return {p.x(), p.y()}; }
inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) {
  return Rect::FromSize(r.x(), r.y(), r.width(), r.height());
}
inline QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b, c.a); }
inline Color FromQColor(const QColor& c) {
  return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
          static_cast<uint8_t>(c.blue()), static_cast<uint8_t>(c.alpha())};
}

// The image's pixels as a QImage of Format_ARGB32 sharing them (a write through either
// detaches as Qt's implicit sharing does).
struct ImageAccess {
  static const QImage& Get(const Image& image);
  static QImage& Get(Image& image);
  static Image Make(QImage image);  // converted to Format_ARGB32 when needed
};

// The font as the toolkit draws it (stand-ins and fallbacks applied).
const QFont& ToQFont(const Font& font);

// The widget behind a window; null when the window does not exist.
QWidget* WidgetOf(const Wnd* wnd);
// The window whose widget this is; null for widgets that are not windows of ours.
Wnd* WndOf(const QWidget* widget);

// A canvas over a painter that someone else owns (a window's paint).
struct CanvasAccess {
  static Canvas Over(QPainter& painter, Size size);
  // Runs `paint` with a canvas whose (0, 0) is the top left corner of `rect` in the
  // painter, clipped to it; the painter's state is kept.
  static void OverRect(QPainter& painter, const QRect& rect,
                       const std::function<void(Canvas& canvas)>& paint);
};

}  // namespace caldrix::platform
