#include "platform/pdfwriter.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <string_view>

#include "platform/image.h"
#include "platform/qtbridge.h"

namespace caldrix::platform {

namespace {

// Points are the writer's device units, so every coordinate passed in stays as it is.
constexpr int kPointsPerInch = 72;

QPageLayout LayoutOf(double width, double height) {
  const QPageSize size(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The toolkit writes an alpha mask beside every image of a format with alpha, even when
// every pixel is opaque; such an image goes in without one.
QImage WithoutNeedlessAlpha(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 255) return image;
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

struct PdfWriter::Impl {
  QByteArray bytes;
  QBuffer buffer{&bytes};
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  std::string title;
  std::string creator;
  int pages = 0;
  double pageHeight = 0.0;
  bool finished = false;
};

PdfWriter::PdfWriter() : impl_(std::make_unique<Impl>()) {
  impl_->buffer.open(QIODevice::WriteOnly);
  impl_->writer = std::make_unique<QPdfWriter>(&impl_->buffer);
  impl_->writer->setResolution(kPointsPerInch);
}

PdfWriter::~PdfWriter() {
  if (impl_->painter.isActive()) impl_->painter.end();
}

void PdfWriter::SetTitle(const std::string& title) {
  impl_->title = title;
  impl_->writer->setTitle(ToQString(title));
}

void PdfWriter::SetCreator(const std::string& creator) {
  impl_->creator = creator;
  impl_->writer->setCreator(ToQString(creator));
}

const std::string& PdfWriter::Title() const { return impl_->title; }
const std::string& PdfWriter::Creator() const { return impl_->creator; }

bool PdfWriter::AddPage(double width, double height) {
  if (impl_->finished || !std::isfinite(width) || !std::isfinite(height) || width <= 0.0 ||
      height <= 0.0)
    return false;
  if (!impl_->writer->setPageLayout(LayoutOf(width, height))) return false;
  if (impl_->pages == 0) {
    if (!impl_->painter.begin(impl_->writer.get())) return false;
    impl_->painter.setRenderHint(QPainter::LosslessImageRendering);
    impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform);
  } else if (!impl_->writer->newPage()) {
    return false;
  }
  ++impl_->pages;
  impl_->pageHeight = height;
  return true;
}

int PdfWriter::PageCount() const { return impl_->pages; }

bool PdfWriter::PlaceImage(const Image& image, double x, double y, double width, double height) {
  return PlaceImagePart(image, {0, 0, image.width(), image.height()}, x, y, width, height);
}

bool PdfWriter::PlaceImagePart(const Image& image, const Rect& source, double x, double y,
                               double width, double height) {
  if (impl_->pages == 0 || impl_->finished || image.IsEmpty() || !(width > 0.0) || !(height > 0.0))
    return false;
  const QImage& whole = ImageAccess::Get(image);
  const QRect part =
      QRect(source.left, source.top, source.Width(), source.Height()).intersected(whole.rect());
  if (part.isEmpty()) return false;
  impl_->painter.drawImage(QRectF(x, impl_->pageHeight - y, width, height),
                           WithoutNeedlessAlpha(part == whole.rect() ? whole : whole.copy(part)));
  return true;
}

FileStatus PdfWriter::Write(const std::filesystem::path& file) {
  if (impl_->pages == 0 || impl_->finished) {
    impl_->finished = true;
    return {FileError::kInvalidPath, 0, "no PDF pages to write to " + file.string()};
  }
  impl_->finished = true;
  impl_->painter.end();
  impl_->buffer.close();
  return WriteFileAtomic(
      file, std::string_view(impl_->bytes.constData(), static_cast<size_t>(impl_->bytes.size())));
}

}  // namespace caldrix::platform
