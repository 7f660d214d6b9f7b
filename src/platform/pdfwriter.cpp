/*
 * Writes image pages into a PDF, either in memory or, after StreamTo, straight into a replacement
 * file. The QPdfWriter is made on first need, the painter starts with the first page, and images
 * go to the page added last. StreamTo must come before the first page, and Write ends the document
 * whether it succeeds or not. Ending the painter completes the PDF, so that comes before the bytes
 * are saved or the replacement is committed.
 */
#include "platform/pdfwriter.h"

#include <QBuffer>
#include <QFile>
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

// ExactMatch keeps a size close to a standard one from being snapped to it. Portrait leaves the
// sides as given, so 842 x 595 stays wider than high.
QPageLayout LayoutOf(double width, double height) {
  const QPageSize size(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The toolkit writes an alpha mask beside every image of a format with alpha, even when
// every pixel is opaque; such an image goes in without one.
QImage WithoutNeedlessAlpha(const QImage& image) {
  // Reads each pixel as 32 bits with alpha, so the image must be in such a format. The first pixel
  // that is not opaque ends the scan and keeps the image as it is.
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
  // A streamed document's temporary file, and the toolkit's file over its stream.
  std::unique_ptr<FileReplacement> replacement;
  std::filesystem::path streamTarget;
  QFile streamFile;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  std::string title;
  std::string creator;
  int pages = 0;
  // Kept to turn distances from the page's bottom into the painter's, which run from the top.
  double pageHeight = 0.0;
  bool finished = false;

  QIODevice& Device() {
    if (replacement) return streamFile;
    return buffer;
  }
  // The writer on the document's device, made with the first page or the first setting.
  QPdfWriter& Writer() {
    if (!writer) {
      // StreamTo has already opened the stream's file, so only the memory buffer is ever opened
      // here.
      if (!Device().isOpen()) buffer.open(QIODevice::WriteOnly);
      writer = std::make_unique<QPdfWriter>(&Device());
      writer->setResolution(kPointsPerInch);
      // The stored texts are applied again because StreamTo may have dropped the writer that first
      // received them.
      writer->setTitle(ToQString(title));
      writer->setCreator(ToQString(creator));
    }
    return *writer;
  }
};

PdfWriter::PdfWriter() : impl_(std::make_unique<Impl>()) {}

PdfWriter::~PdfWriter() {
  // The painter must end while its writer lives, and the writer must go while its device is still
  // open.
  if (impl_->painter.isActive()) impl_->painter.end();
  impl_->writer.reset();
  impl_->streamFile.close();
}

void PdfWriter::SetTitle(const std::string& title) {
  impl_->title = title;
  impl_->Writer().setTitle(ToQString(title));
}

void PdfWriter::SetCreator(const std::string& creator) {
  impl_->creator = creator;
  impl_->Writer().setCreator(ToQString(creator));
}

FileStatus PdfWriter::StreamTo(const std::filesystem::path& file) {
  if (impl_->pages > 0 || impl_->finished || impl_->replacement)
    return {FileError::kInvalidPath, 0, "the PDF document is already under way: " + file.string()};
  auto replacement = std::make_unique<FileReplacement>();
  // The writer hands over large blocks of its own: no second buffer.
  FileStatus status = replacement->Create(file, false);
  if (!status.ok()) return status;
  // DontCloseHandle leaves the stream open when the QFile closes, as it belongs to the
  // replacement.
  if (!impl_->streamFile.open(replacement->stream(), QIODevice::WriteOnly,
                              QFileDevice::DontCloseHandle))
    return {FileError::kIo, 0, "Cannot write " + file.string()};
  // Setting a title or creator may have made a writer on the memory buffer. Dropping it makes the
  // next use build one on the stream's file.
  impl_->writer.reset();
  impl_->replacement = std::move(replacement);
  impl_->streamTarget = file;
  return {};
}

const std::string& PdfWriter::Title() const { return impl_->title; }
const std::string& PdfWriter::Creator() const { return impl_->creator; }

bool PdfWriter::AddPage(double width, double height) {
  if (impl_->finished || !std::isfinite(width) || !std::isfinite(height) || width <= 0.0 ||
      height <= 0.0)
    return false;
  QPdfWriter& writer = impl_->Writer();
  // A layout applies from the next page started, so it is set before begin or newPage.
  if (!writer.setPageLayout(LayoutOf(width, height))) return false;
  if (impl_->pages == 0) {
    // Beginning to paint opens the first page by itself; newPage here would leave a blank one
    // before it.
    if (!impl_->painter.begin(&writer)) return false;
    impl_->painter.setRenderHint(QPainter::LosslessImageRendering);
    impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform);
  } else if (!writer.newPage()) {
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
  // Written as !(width > 0.0), the test refuses NaN as well as zero and negative sizes.
  if (impl_->pages == 0 || impl_->finished || image.IsEmpty() || !(width > 0.0) || !(height > 0.0))
    return false;
  const QImage& whole = ImageAccess::Get(image);
  // A source reaching past the image is cut to it, and what remains is stretched over the whole
  // target.
  const QRect part =
      QRect(source.left, source.top, source.Width(), source.Height()).intersected(whole.rect());
  if (part.isEmpty()) return false;
  // y is the image's top edge measured up from the page's bottom: on a page 842 high, y = 800 puts
  // it 42 below the top.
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
  if (impl_->replacement) {
    impl_->writer.reset();
    // Closing flushes what the QFile still holds, so the whole document is in the stream before
    // Commit.
    impl_->streamFile.close();
    // A streamed document can only go to the file given to StreamTo; for another name the
    // temporary file is discarded.
    if (file != impl_->streamTarget) {
      impl_->replacement->Discard();
      return {FileError::kInvalidPath, 0,
              "the PDF document was made for " + impl_->streamTarget.string() + ", not " +
                  file.string()};
    }
    return impl_->replacement->Commit();
  }
  impl_->buffer.close();
  return WriteFileAtomic(
      file, std::string_view(impl_->bytes.constData(), static_cast<size_t>(impl_->bytes.size())));
}

}  // namespace caldrix::platform
