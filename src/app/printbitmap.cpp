/*
 * Places one picture on one printed page and sizes the picture taken of the view. PrintBitmap
 * reads and decodes the file before it begins the job, so an unreadable picture never opens a
 * document, then draws at the rectangle from FitPictureToPage.
 */
#include "app/printbitmap.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "app/printlayout.h"
#include "foundation/log.h"
#include "persist/nativepath.h"
#include "platform/files.h"
#include "platform/image.h"

namespace caldrix {

namespace {

constexpr float kPrintPictureSide = 4096.0f;

}  // namespace

platform::Rect FitPictureToPage(int imageWidth, int imageHeight, int pageWidth, int pageHeight) {
  // A height of 0 counts as 1 to avoid dividing by zero; a width of 0 gives aspect 0, and the page
  // height is used.
  const double aspect = static_cast<double>(imageWidth) / std::max(imageHeight, 1);
  int width = pageWidth;
  int height = aspect > 0.0 ? RoundDots(pageWidth / aspect) : pageHeight;
  // Too high at full width, so the height decides: 400 x 300 on a 1000 x 600 page would need 750,
  // so it becomes 800 x 600 at left 100.
  if (pageHeight < height) {
    width = RoundDots(pageHeight * aspect);
    height = pageHeight;
  }
  const int left = pageWidth / 2 - width / 2;
  const int top = pageHeight / 2 - height / 2;
  // Halving and doubling makes both sides even, so the picture lies evenly about the centre; 801
  // becomes 800.
  return platform::Rect::FromSize(left, top, 2 * (width / 2), 2 * (height / 2));
}

platform::PrintJob::Status PrintBitmap(platform::PrintJob& job, const std::string& imageFile,
                                       const std::string& documentName,
                                       platform::FileStatus* fileStatus) {
  using Status = platform::PrintJob::Status;
  platform::Image picture;
  if (const std::optional<std::filesystem::path> native = NativeFromPortable(imageFile)) {
    std::string bytes;
    if (platform::ReadWholeFile(*native, bytes).ok())
      picture = platform::Image::Decode(bytes.data(), bytes.size());
  }
  if (picture.IsEmpty()) {
    LogWarning("Print %s: the picture could not be read", imageFile.c_str());
    return Status::kRefused;
  }
  if (!job.Begin(documentName)) {
    LogWarning("Print %s: the printer refused the document", imageFile.c_str());
    return Status::kRefused;
  }
  job.DrawImage(picture, FitPictureToPage(picture.width(), picture.height(), job.PageWidth(),
                                          job.PageHeight()));
  const Status status = job.End(fileStatus);
  if (status != Status::kOk) LogWarning("Print %s: the page was not printed", imageFile.c_str());
  return status;
}

platform::Size PrintViewPictureSize(float aspect) {
  // Written as a negation so that NaN also falls back to a square.
  if (!(aspect > 0.0f)) aspect = 1.0f;
  if (aspect <= 1.0f)
    return {RoundDots(static_cast<double>(aspect) * kPrintPictureSide),
            static_cast<int>(kPrintPictureSide)};
  return {static_cast<int>(kPrintPictureSide),
          RoundDots(static_cast<double>(kPrintPictureSide) / aspect)};
}

}  // namespace caldrix
