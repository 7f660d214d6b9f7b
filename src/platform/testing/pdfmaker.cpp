#include "platform/testing/pdfmaker.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "platform/testing/testkit.h"

namespace caldrix::platform::testkit {

bool WriteTextPdf(const std::filesystem::path& path, std::string_view text) {
  App();  // fonts need the toolkit
  QPdfWriter writer(QString::fromStdString(path.string()));
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QSizeF(4.0, 3.0), QPageSize::Inch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  QFont font("Liberation Sans");
  font.setPixelSize(48);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(0, 0, 288, 216), Qt::AlignCenter,
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return painter.end();
}

}  // namespace caldrix::platform::testkit
