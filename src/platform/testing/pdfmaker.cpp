/*
 * Makes small PDF files for tests in two ways: one draws text through Qt's PDF writer, the other
 * assembles the objects, cross-reference table and trailer by hand and returns the bytes.
 */
#include "platform/testing/pdfmaker.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <string>
#include <vector>

#include "platform/testing/testkit.h"

namespace caldrix::platform::testkit {

bool WriteTextPdf(const std::filesystem::path& path, std::string_view text) {
  App();  // fonts need the toolkit
  QPdfWriter writer(QString::fromStdString(path.string()));
  // At 72 dots per inch a 4 x 3 inch page is 288 x 216 units, the rectangle the text is centred
  // in.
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

std::vector<uint8_t> MinimalPdf(double width, double height, bool encrypt) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
          std::to_string(height) + "] >>",
  };
  if (encrypt) {
    // 64 hex digits make the 32 bytes that /O and /U each hold.
    const std::string key(64, 'A');
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /O <" + key + "> /U <" + key + "> /P -4 >>");
  }
  std::string text = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended: the first object starts at 9, the length of the header
    // line.
    offsets.push_back(text.size());
    text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    const std::string number = std::to_string(offset);
    // Each table entry must be exactly 20 bytes, so offset 9 becomes 0000000009 followed by ten
    // fixed characters.
    text += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R";
  // The encryption dictionary was pushed fourth, hence object 4.
  if (encrypt)
    text +=
        " /Encrypt 4 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
        "<0123456789ABCDEF0123456789ABCDEF>]";
  text += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {text.begin(), text.end()};
}

}  // namespace caldrix::platform::testkit
