/*
 * Draws shapes, images and text through a QPainter that a Canvas either owns (when made on an
 * Image) or borrows (through CanvasAccess). Without a painter the drawing calls return at once.
 * Pen, brush and excluded area are kept in Impl, and methods that alter painter settings for one
 * shape wrap this in save and restore, so nothing leaks into the next call. SetTransform and
 * ExcludeClip are the exceptions: they change the painter itself and last beyond the call.
 * Rectangles and frames are built from FillRect, while polygons, polylines and ellipses use
 * antialiased painter calls.
 */
#include "platform/canvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/qtbridge.h"
#include "platform/textlayout.h"

namespace caldrix::platform {

namespace {

// The part of `source` inside the image, and `at` moved by what was cut off its top left.
bool ClipSource(const QImage& image, Rect& source, Point& at) {
  // With source.left at -5 and at.x at 10, the clipped left is 0 and at.x becomes 15, so the
  // visible pixels stay where they would have been. When nothing is left, both arguments keep
  // their values.
  const Rect bounds{0, 0, image.width(), image.height()};
  const Rect clipped = source.Intersect(bounds);
  if (clipped.IsEmpty()) return false;
  at.x += clipped.left - source.left;
  at.y += clipped.top - source.top;
  source = clipped;
  return true;
}

}  // namespace

// State behind a Canvas. A null painter marks a canvas that draws nothing; if owned is set,
// painter points to the same object. A new canvas starts with a black one-pixel pen and a white
// brush. The clip region has meaning only once clipped is true.
struct Canvas::Impl {
  std::unique_ptr<QPainter> owned;  // when drawing into an Image
  QPainter* painter = nullptr;
  Size size;
  QColor penColor = Qt::black;
  int penWidth = 1;
  bool hasPen = true;
  QColor brushColor = Qt::white;
  bool hasBrush = true;
  QRegion clip;
  bool clipped = false;
};

Canvas::Canvas() : impl_(std::make_unique<Impl>()) {}

Canvas::Canvas(Image& target) : Canvas() {
  QImage& image = ImageAccess::Get(target);
  if (image.isNull()) return;
  impl_->owned = std::make_unique<QPainter>(&image);
  impl_->painter = impl_->owned.get();
  impl_->size = {image.width(), image.height()};
}

// The QPainter lives on the heap, so the raw painter pointer stays valid after the move. The
// source gets a fresh Impl because the methods use impl_ without a null check; it then draws
// nothing.
Canvas::Canvas(Canvas&& other) noexcept : impl_(std::move(other.impl_)) {
  other.impl_ = std::make_unique<Impl>();
}

Canvas::~Canvas() = default;

// The painter is only borrowed and must outlive the canvas.
Canvas CanvasAccess::Over(QPainter& painter, Size size) {
  Canvas canvas;
  canvas.impl_->painter = &painter;
  canvas.impl_->size = size;
  return canvas;
}

void CanvasAccess::OverRect(QPainter& painter, const QRect& rect,
                            const std::function<void(Canvas&)>& paint) {
  // Moves the origin to the rectangle's corner, so that paint works from (0, 0), and narrows the
  // clip already in force. The restore after paint undoes both, along with any transform or clip
  // that paint set on the canvas.
  painter.save();
  painter.translate(rect.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), rect.size()), Qt::IntersectClip);
  Canvas canvas = Over(painter, {rect.width(), rect.height()});
  paint(canvas);
  painter.restore();
}

Size Canvas::size() const { return impl_->size; }

void Canvas::FillRect(const Rect& rect, Color color) {
  if (!impl_->painter || rect.IsEmpty()) return;
  impl_->painter->fillRect(ToQRect(rect), ToQColor(color));
}

void Canvas::FrameRect(const Rect& rect, Color color, int width) {
  if (!impl_->painter || rect.IsEmpty() || width <= 0) return;
  // Caps the width at just over half the shorter side. A 10 by 4 rectangle with width 5 gets w =
  // 3: the top strip takes rows 0 to 2, the bottom strip is pushed down to row 3, and the side
  // strips come out empty.
  const int w = std::min(width, std::min(rect.Width(), rect.Height()) / 2 + 1);
  // Four strips that never overlap, so a translucent colour is even all round.
  FillRect({rect.left, rect.top, rect.right, std::min(rect.top + w, rect.bottom)}, color);
  if (rect.Height() > w) {
    FillRect({rect.left, std::max(rect.bottom - w, rect.top + w), rect.right, rect.bottom}, color);
  }
  // The sides run only between the top and bottom strips. If those meet, innerBottom equals
  // innerTop and FillRect ignores the empty rectangles.
  const int innerTop = rect.top + w;
  const int innerBottom = std::max(rect.bottom - w, innerTop);
  FillRect({rect.left, innerTop, std::min(rect.left + w, rect.right), innerBottom}, color);
  if (rect.Width() > w)
    FillRect({std::max(rect.right - w, rect.left + w), innerTop, rect.right, innerBottom}, color);
}

void Canvas::Line(Point from, Point to) {
  // Equal points must leave here, since steps would be 0 and is divided by below.
  if (!impl_->painter || !impl_->hasPen || from == to) return;
  // The end pixel is left out: lines drawn end to end touch without overlapping.
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  // Pulls the end back by one step along the longer axis: from (0, 0) to (10, 5) there are 10
  // steps, the end is (9, 4.5), and it rounds to (9, 5).
  const int steps = std::max(std::abs(dx), std::abs(dy));
  const QPointF end(from.x + dx * double(steps - 1) / steps,
                    from.y + dy * double(steps - 1) / steps);
  QPainter& p = *impl_->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(impl_->penColor, impl_->penWidth);
  // A square cap covers the end point, so a line of one step, whose end falls back onto its start,
  // still leaves a mark.
  pen.setCapStyle(Qt::SquareCap);
  p.setPen(pen);
  p.drawLine(QPointF(from.x, from.y), QPointF(std::round(end.x()), std::round(end.y())));
  p.restore();
}

void Canvas::Rectangle(const Rect& rect) {
  if (!impl_->painter || rect.IsEmpty()) return;
  // The fill covers the whole rectangle and the frame goes on top, so a translucent pen lets the
  // brush colour show through.
  if (impl_->hasBrush) FillRect(rect, FromQColor(impl_->brushColor));
  if (impl_->hasPen) FrameRect(rect, FromQColor(impl_->penColor), impl_->penWidth);
}

void Canvas::Polygon(std::span<const PointF> points) {
  if (!impl_->painter || points.size() < 3) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const PointF& p : points) polygon << QPointF(p.x, p.y);
  QPainter& p = *impl_->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(impl_->hasPen ? QPen(impl_->penColor, impl_->penWidth) : QPen(Qt::NoPen));
  p.setBrush(impl_->hasBrush ? QBrush(impl_->brushColor) : QBrush(Qt::NoBrush));
  // Closes the outline by itself and fills by Qt's default odd-even rule, so areas that a
  // self-crossing outline encloses twice stay unfilled.
  p.drawPolygon(polygon);
  p.restore();
}

void Canvas::Polyline(std::span<const PointF> points) {
  if (!impl_->painter || !impl_->hasPen || points.size() < 2) return;
  QPolygonF line;
  line.reserve(static_cast<qsizetype>(points.size()));
  for (const PointF& p : points) line << QPointF(p.x, p.y);
  QPainter& p = *impl_->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(impl_->penColor, impl_->penWidth));
  p.setBrush(Qt::NoBrush);
  // Unlike Polygon, this does not join the last point to the first.
  p.drawPolyline(line);
  p.restore();
}

void Canvas::Ellipse(const Rect& bounds) {
  if (!impl_->painter || bounds.IsEmpty()) return;
  QPainter& p = *impl_->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (impl_->hasBrush) {
    p.setPen(Qt::NoPen);
    p.setBrush(impl_->brushColor);
    p.drawEllipse(QRectF(ToQRect(bounds)));
  }
  if (impl_->hasPen) {
    // The outline lies inside the bounds, as a rectangle's does.
    const double w = impl_->penWidth;
    p.setPen(QPen(impl_->penColor, w));
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the path is inset by half the pen. Bounds from 0 to 10
    // with width 2 give a path from 1 to 9, whose stroke reaches exactly from 0 to 10.
    p.drawEllipse(
        QRectF(bounds.left + w / 2, bounds.top + w / 2, bounds.Width() - w, bounds.Height() - w));
  }
  p.restore();
}

void Canvas::GradientFill(const Rect& rect, Color top, Color middle, Color bottom) {
  if (!impl_->painter || rect.IsEmpty()) return;
  // The colours are anchored to the rectangle's own edges: from top 20 to bottom 60, the middle
  // colour falls at y = 40.
  QLinearGradient gradient(0, rect.top, 0, rect.bottom);
  gradient.setColorAt(0, ToQColor(top));
  gradient.setColorAt(0.5, ToQColor(middle));
  gradient.setColorAt(1, ToQColor(bottom));
  impl_->painter->fillRect(ToQRect(rect), gradient);
}

void Canvas::SetPen(Color color, int width) {
  impl_->penColor = ToQColor(color);
  // At least 1, because Qt treats width 0 as a cosmetic pen that ignores the transform's scale.
  impl_->penWidth = std::max(width, 1);
  impl_->hasPen = true;
}

void Canvas::ClearPen() { impl_->hasPen = false; }

void Canvas::SetBrush(Color color) {
  impl_->brushColor = ToQColor(color);
  impl_->hasBrush = true;
}

void Canvas::ClearBrush() { impl_->hasBrush = false; }

void Canvas::DrawImage(const Image& image, const Rect& dest, const Rect& source, ImageFilter filter,
                       double opacity) {
  if (!impl_->painter || image.IsEmpty() || dest.IsEmpty() || source.IsEmpty()) return;
  QPainter& p = *impl_->painter;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, filter == ImageFilter::kSmooth);
  p.setOpacity(std::clamp(opacity, 0.0, 1.0));
  p.drawImage(ToQRect(dest), ImageAccess::Get(image), ToQRect(source));
  p.restore();
}

void Canvas::DrawImage(const Image& image, Point at) {
  if (!impl_->painter || image.IsEmpty()) return;
  impl_->painter->drawImage(ToQPoint(at), ImageAccess::Get(image));
}

void Canvas::DrawImageKeyed(const Image& image, Point at, const Rect& source) {
  if (!impl_->painter || image.IsEmpty()) return;
  const QImage& from = ImageAccess::Get(image);
  Rect part = source;
  if (!ClipSource(from, part, at)) return;
  // Works on a copy, so the source image keeps its pixels. Reading rows as QRgb needs a 32-bit
  // format, and one with alpha for the zero written below to be see-through.
  QImage keyed = from.copy(ToQRect(part));
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    // The key test ignores alpha: 0x80FF00FF becomes 0, while 0x00102030 becomes the opaque
    // 0xFF102030.
    for (int x = 0; x < keyed.width(); ++x)
      row[x] = (row[x] & 0x00FFFFFF) == 0x00FF00FF ? 0 : (row[x] | 0xFF000000);
  }
  impl_->painter->drawImage(ToQPoint(at), keyed);
}

void Canvas::DrawImageMasked(const Image& image, const Image& mask, Point at, const Rect& source) {
  if (!impl_->painter || image.IsEmpty() || mask.IsEmpty()) return;
  const QImage& from = ImageAccess::Get(image);
  const QImage& coverage = ImageAccess::Get(mask);
  Rect part = source;
  if (!ClipSource(from, part, at)) return;
  // Alpha is not premultiplied in this format, so mask values can be put in without scaling the
  // colours.
  QImage blended(part.Width(), part.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < blended.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(part.top + y)) + part.left;
    auto* out = reinterpret_cast<QRgb*>(blended.scanLine(y));
    const int maskY = part.top + y;
    // The mask is read at image coordinates, not canvas ones. Where it is smaller than the image,
    // the coverage is 0 and the canvas shows unchanged.
    const uchar* maskRow = maskY < coverage.height() ? coverage.constScanLine(maskY) : nullptr;
    for (int x = 0; x < blended.width(); ++x) {
      const int maskX = part.left + x;
      // The factor 4 requires a mask with four bytes per pixel.
      const uint alpha = maskRow && maskX < coverage.width() ? maskRow[maskX * 4] : 0;
      // A pixel 0xFF336699 under mask value 0x80 becomes 0x80336699.
      out[x] = (in[x] & 0x00FFFFFF) | (alpha << 24);
    }
  }
  impl_->painter->drawImage(ToQPoint(at), blended);
}

void Canvas::ExcludeClip(const Rect& rect) {
  if (!impl_->painter) return;
  if (!impl_->clipped) {
    // The first exclusion starts from the full canvas area and later ones cut further into the
    // same region, so they add up. No method of this class gives an area back.
    impl_->clip = QRegion(0, 0, impl_->size.width, impl_->size.height);
    impl_->clipped = true;
  }
  impl_->clip -= QRegion(ToQRect(rect));
  impl_->painter->setClipRegion(impl_->clip);
}

void Canvas::SetTransform(double m11, double m12, double m21, double m22, double dx, double dy) {
  if (!impl_->painter) return;
  // Replaces the earlier mapping, so calls do not accumulate. With (2, 0, 0, 2, 5, 0), the point
  // (10, 4) lands on (25, 8).
  impl_->painter->setWorldTransform(QTransform(m11, m12, m21, m22, dx, dy));
}

void Canvas::DrawText(std::string_view text, const Rect& rect, const Font& font, Color color,
                      unsigned flags) {
  if (!impl_->painter || text.empty() || rect.IsEmpty()) return;
  const QFont& qfont = ToQFont(font);
  const LaidText laid = LayoutText(ToQString(text), qfont, ToQRect(rect), flags);
  QPainter& p = *impl_->painter;
  p.save();
  // Once something has been excluded, intersecting keeps the text out of those areas too.
  p.setClipRect(ToQRect(rect), impl_->clipped ? Qt::IntersectClip : Qt::ReplaceClip);
  p.setFont(qfont);
  p.setPen(ToQColor(color));
  // drawText expects the baseline, not the top: a line at top 10 with ascent 12 is drawn at y =
  // 22.
  for (const LaidLine& line : laid.lines)
    if (!line.text.isEmpty()) p.drawText(QPoint(line.x, line.top + laid.ascent), line.text);
  p.restore();
}

}  // namespace caldrix::platform
