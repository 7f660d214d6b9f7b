/*
 * Turns a picture file into a one-page PDF and gives each new document its title and creator
 * fields. CreatePdfFromImage runs its steps in a fixed order: start a document, add the page,
 * decode the picture, place it, write the file. The first step to fail ends the chain, so no PDF
 * is written unless the earlier steps succeeded. Once the document exists, success and failure
 * both pass through its release before the return.
 */
#include "render/textures/pdfcreator.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/waitcursor.h"
#include "platform/files.h"
#include "platform/image.h"

namespace caldrix {

namespace {

constexpr uint32_t kPdfInitFailed = 9638;
constexpr uint32_t kPdfWriteFailed = 6172;

// Points of a side of `pixels` screen pixels (96 to the inch), kept inside what PDF viewers
// take: at least 10 points, at most 200 inches.
double PagePoints(int pixels) { return std::clamp(pixels / 96.0 * 72.0, 10.0, 14400.0); }

// A path that does not resolve and a failed read both give an empty image, which the caller tests
// with IsEmpty.
platform::Image ReadPicture(std::string_view path) {
  const std::optional<std::filesystem::path> native = NativeFromPortable(GetFullDataPath(path));
  std::string bytes;
  if (!native || !platform::ReadWholeFile(*native, bytes).ok()) return {};
  return platform::Image::Decode(bytes.data(), bytes.size());
}

}  // namespace

bool NewPdfDocument(PdfDocumentHandle* document, std::string_view designPath) {
  *document = std::make_unique<platform::PdfWriter>();
  if (!*document) {
    ShowErrorById(kPdfInitFailed);
    return false;
  }
  const std::string title = designPath.empty() ? std::string() : SplitPath(designPath).name;
  (*document)->SetTitle(title);
  // The window title and the full name are one name here: the frame shows PhotoAppFull.
  (*document)->SetCreator(GetInstallation().PhotoAppFull);
  return true;
}

bool CreatePdfFromImage(std::string_view imagePath, std::string_view pdfPath, int width,
                        int height) {
  WaitCursor wait;
  PdfDocumentHandle document;
  if (!NewPdfDocument(&document, pdfPath)) return false;
  // The sides are clamped separately, so a very thin picture is stretched: 1920 x 8 pixels would
  // be 1440 x 6 points and gets 1440 x 10.
  const double pageWidth = PagePoints(width), pageHeight = PagePoints(height);
  bool ok = false;
  if (!document->AddPage(pageWidth, pageHeight)) {
    LogMessage("Error adding PDF page.");
  } else if (const platform::Image picture = ReadPicture(imagePath); picture.IsEmpty()) {
    LogMessage("Error adding %s to PDF", std::string(imagePath).c_str());
  } else if (!document->PlaceImage(picture, 0.0, pageHeight, pageWidth, pageHeight)) {
    LogMessage("Error placing image to PDF");
  } else {
    const std::optional<std::filesystem::path> native =
        NativeFromPortable(GetFullDataPath(pdfPath));
    // A path that does not resolve counts as a write failure and shows the same message.
    ok = native && document->Write(*native).ok();
    if (!ok) ShowErrorById(kPdfWriteFailed, pdfPath);
  }
  ReleasePdfDocument(&document);
  return ok;
}

void ReleasePdfDocument(PdfDocumentHandle* document) {
  if (document && *document) document->reset();
}

}  // namespace caldrix
