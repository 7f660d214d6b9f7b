#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/geometry.h"

namespace caldrix::platform {

class Image;

// A PDF document built in memory and written out whole: pages sized in points (1/72 inch,
// the writer's resolution is 72), images placed in points and stored losslessly (deflate,
// never JPEG), so a picture put into a PDF keeps every pixel. Pages may differ in size. A
// writer that was never given a page writes nothing. UI thread.
class PdfWriter {
 public:
  PdfWriter();
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Document information; set before the first page.
  void SetTitle(const std::string& title);
  void SetCreator(const std::string& creator);
  const std::string& Title() const;
  const std::string& Creator() const;

  // Starts a page of `width` x `height` points (finishing the page before); false for a size
  // that is not positive and finite or that the writer refuses, leaving the document as it was.
  bool AddPage(double width, double height);
  int PageCount() const;

  // Draws `image` on the current page into the box `width` x `height` points whose left edge
  // lies `x` points right of the page's left edge and whose top edge lies `y` points above the
  // page's bottom edge. An image without transparency is stored without an alpha mask. False
  // without a page, for an empty image or an empty box.
  bool PlaceImage(const Image& image, double x, double y, double width, double height);
  // The same for the part `source` (pixels, cut to the image) of the image.
  bool PlaceImagePart(const Image& image, const Rect& source, double x, double y, double width,
                      double height);

  // Makes the document go straight into a temporary file beside `file` as it is drawn, so that
  // a large document holds no copy of itself in memory; before the first page only (false
  // after it, with the status of a temporary file that cannot be made). Write then puts it in
  // place as `file`, and a document never written leaves no file.
  FileStatus StreamTo(const std::filesystem::path& file);

  // Finishes the document and writes it to `file` (a temporary file beside it renamed into
  // place, so a failed write leaves an old file untouched). The document is finished either
  // way: no pages can follow. kInvalidPath, writing nothing, without pages, or for a file
  // other than the one a streamed document was started for.
  FileStatus Write(const std::filesystem::path& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
