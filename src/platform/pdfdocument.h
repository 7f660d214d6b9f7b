#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/image.h"

namespace caldrix::platform {

// Why a PDF could not be opened.
enum class PdfStatus { kOk, kUnreadable, kLocked, kNoPages };

// A PDF document whose pages are drawn into images (Poppler). UI thread.
class PdfDocument {
 public:
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The document of a file or of bytes in memory; none with the reason in `status` for a
  // damaged file, one that asks for a password, or one without pages.
  static std::unique_ptr<PdfDocument> Open(const std::string& nativePath, PdfStatus* status);
  static std::unique_ptr<PdfDocument> FromBytes(std::span<const uint8_t> bytes, PdfStatus* status);

  int PageCount() const;
  // The page's size in points (1/72 inch); 0 x 0 for a page that does not exist.
  double PageWidth(int page) const;
  double PageHeight(int page) const;
  // The part {x, y, width, height} (pixels at `dpi`, from the page's top left) of the page
  // drawn over white, antialiased; an empty image for a page that does not exist or an empty
  // part.
  Image Render(int page, double dpiX, double dpiY, int x, int y, int width, int height) const;

 private:
  struct Impl;
  explicit PdfDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
