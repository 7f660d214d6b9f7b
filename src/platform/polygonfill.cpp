/*
 * Rasterises a polygon with QPainter into a scratch image, then copies the touched pixels into the
 * caller's bytes, so successive calls can gather several shapes in one buffer.
 */
#include "platform/polygonfill.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace caldrix::platform {

void FillPolygonCoverage(uint8_t* coverage, int width, int height,
                         const std::vector<FillPoint>& polygon, float penWidth) {
  if (coverage == nullptr || width <= 0 || height <= 0 || polygon.empty()) return;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return;
  // A new QImage holds uninitialised memory, which the copy loop would otherwise take for
  // coverage.
  image.fill(0);
  QPolygon points;
  points.reserve(static_cast<qsizetype>(polygon.size()));
  for (const FillPoint& p : polygon) points.append(QPoint(p.x, p.y));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(points, Qt::WindingFill);
    // Half the pen lies outside the edge: a width of 2 grows the shape by 1 pixel.
    if (penWidth > 0.0f) {
      QPen pen(QColor(Qt::white), penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
      pen.setMiterLimit(10.0);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawPolygon(points, Qt::WindingFill);
    }
  }
  // White on black, premultiplied: the blue byte carries the coverage.
  for (int row = 0; row < height; ++row) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(image.constScanLine(row));
    uint8_t* out = coverage + static_cast<size_t>(row) * width;
    for (int column = 0; column < width; ++column) {
      // Half-covered white is 0x80808080, so 0x80 is stored; a zero pixel keeps the byte from
      // before.
      if (pixels[column] != 0) out[column] = static_cast<uint8_t>(pixels[column] & 0xFFu);
    }
  }
}

}  // namespace caldrix::platform
