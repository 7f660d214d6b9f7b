#pragma once

#include <memory>
#include <string_view>

#include "platform/pdfwriter.h"

// The program's PDF documents: every PDF it writes is made here, so each carries the same
// document information (the design's name as its title, the program's names as its creator)
// and keeps its pictures lossless. Paths are portable (persist/datapaths.h). UI thread.

namespace caldrix {

using PdfDocumentHandle = std::unique_ptr<platform::PdfWriter>;

// A new empty document in `document`, titled with the file name of `designPath` without its
// folder and extension (empty for none). False, with message 9638 shown, when no document
// could be made.
bool NewPdfDocument(PdfDocumentHandle* document, std::string_view designPath);

// Writes `pdfPath`: one page of `width` / 96 x 72 by `height` / 96 x 72 points (each clamped
// to 10 .. 14400) that the picture file `imagePath` fills, titled after the PDF's own name.
// False with a log line when the page or the picture cannot be added, and with message 6172
// naming the PDF when the file cannot be written (an old file there is left as it was).
bool CreatePdfFromImage(std::string_view imagePath, std::string_view pdfPath, int width,
                        int height);

// Releases the document when one is held; harmless on an empty handle.
void ReleasePdfDocument(PdfDocumentHandle* document);

}  // namespace caldrix
