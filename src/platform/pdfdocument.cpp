/*
 * Opens PDFs with Poppler and draws parts of their pages into images. Both ways of opening pass
 * the loaded document through one check, so an object exists only for an unlocked document with at
 * least one page, and its methods use the document without a null test. Pages count from 0 and are
 * fetched anew for each call.
 */
#include "platform/pdfdocument.h"

#include <poppler-qt6.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/qtbridge.h"

namespace caldrix::platform {

struct PdfDocument::Impl {
  std::unique_ptr<Poppler::Document> document;
};

namespace {

// The null test comes first because the others use the document. A caller that does not need the
// reason may pass a null status.
std::unique_ptr<Poppler::Document> Checked(std::unique_ptr<Poppler::Document> document,
                                           PdfStatus* status) {
  PdfStatus result = PdfStatus::kOk;
  if (!document) {
    result = PdfStatus::kUnreadable;
  } else if (document->isLocked()) {
    result = PdfStatus::kLocked;
  } else if (document->numPages() < 1) {
    result = PdfStatus::kNoPages;
  }
  if (status) *status = result;
  if (result != PdfStatus::kOk) return nullptr;
  // Set once on the document, the hints hold for the pages later drawn from it.
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  return document;
}

}  // namespace

PdfDocument::PdfDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::Open(const std::string& nativePath, PdfStatus* status) {
  auto impl = std::make_unique<Impl>();
  impl->document = Checked(Poppler::Document::load(QString::fromStdString(nativePath)), status);
  if (!impl->document) return nullptr;
  return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(impl)));
}

std::unique_ptr<PdfDocument> PdfDocument::FromBytes(std::span<const uint8_t> bytes,
                                                    PdfStatus* status) {
  auto impl = std::make_unique<Impl>();
  // This constructor copies the bytes, so the caller's buffer need not outlive the call.
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
  impl->document = Checked(Poppler::Document::loadFromData(data), status);
  if (!impl->document) return nullptr;
  return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(impl)));
}

int PdfDocument::PageCount() const { return impl_->document->numPages(); }

double PdfDocument::PageWidth(int page) const {
  if (page < 0 || page >= PageCount()) return 0.0;
  const std::unique_ptr<Poppler::Page> p = impl_->document->page(page);
  return p ? p->pageSizeF().width() : 0.0;
}

double PdfDocument::PageHeight(int page) const {
  if (page < 0 || page >= PageCount()) return 0.0;
  const std::unique_ptr<Poppler::Page> p = impl_->document->page(page);
  return p ? p->pageSizeF().height() : 0.0;
}

Image PdfDocument::Render(int page, double dpiX, double dpiY, int x, int y, int width,
                          int height) const {
  // Poppler takes a width or height of -1 as the whole page, so sizes that are not positive are
  // stopped here.
  if (page < 0 || page >= PageCount() || width <= 0 || height <= 0) return Image();
  const std::unique_ptr<Poppler::Page> p = impl_->document->page(page);
  if (!p) return Image();
  // At 144 dpi a page 595 points wide spans 1190 pixels, and x and y count in those pixels.
  QImage image = p->renderToImage(dpiX, dpiY, x, y, width, height);
  if (image.isNull()) return Image();
  return ImageAccess::Make(std::move(image));
}

}  // namespace caldrix::platform
