#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/printer.h"

// Printing one picture on one page, and the picture of the current view that is printed.

namespace caldrix {

// Where a picture of `imageWidth` x `imageHeight` lands on a page whose printable part is
// `pageWidth` x `pageHeight` device pixels: as wide as the page, or as high when it would not
// fit so, centred, its aspect kept.
platform::Rect FitPictureToPage(int imageWidth, int imageHeight, int pageWidth, int pageHeight);

// Prints the picture file `imageFile` (a portable path) on one page of `job`, a document
// called `documentName`. A picture that cannot be read prints nothing (kRefused, the job is
// not begun); a printer that refuses the document or the page leaves nothing printed (the
// job is abandoned). `fileStatus` says why a PDF file was not written.
platform::PrintJob::Status PrintBitmap(platform::PrintJob& job, const std::string& imageFile,
                                       const std::string& documentName,
                                       platform::FileStatus* fileStatus = nullptr);

// The size of the picture of the current view that goes to the printer: 4096 pixels on the
// longer side, the other side by the view's aspect (width / height), rounded.
platform::Size PrintViewPictureSize(float aspect);

}  // namespace caldrix
