#include "app/printbitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persist/nativepath.h"
#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Status = platform::PrintJob::Status;

TEST(PrintBitmapTest, APictureFillsThePageAcrossOrDownKeepingItsShape) {
  struct Case {
    int imageWidth, imageHeight, pageWidth, pageHeight;
    platform::Rect expected;
  };
  const Case cases[] = {
      // Wide: the page's width, centred down the page.
      {1000, 500, 4800, 6300, {0, 1950, 4800, 4350}},
      // Tall: too high at the page's width, so the page's height, centred across.
      {500, 1000, 4800, 6300, {825, 0, 3975, 6300}},
      // Odd sizes are kept even and centred.
      {1001, 1000, 101, 100, {0, 0, 100, 100}},
      // A picture without rows is taken as one row high.
      {10, 0, 100, 100, {0, 45, 100, 55}},
  };
  for (const Case& c : cases) {
    const platform::Rect r =
        FitPictureToPage(c.imageWidth, c.imageHeight, c.pageWidth, c.pageHeight);
    EXPECT_EQ(r.left, c.expected.left) << c.imageWidth << " x " << c.imageHeight;
    EXPECT_EQ(r.top, c.expected.top) << c.imageWidth << " x " << c.imageHeight;
    EXPECT_EQ(r.right, c.expected.right) << c.imageWidth << " x " << c.imageHeight;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.imageWidth << " x " << c.imageHeight;
  }
}

TEST(PrintBitmapTest, TheViewIsRendered4096OnItsLongerSide) {
  const struct {
    float aspect;
    platform::Size size;
  } cases[] = {{2.0f, {4096, 2048}},
               {0.75f, {3072, 4096}},
               {1.0f, {4096, 4096}},
               {16.0f / 9.0f, {4096, 2304}},
               {0.0f, {4096, 4096}}};
  for (const auto& c : cases) EXPECT_EQ(PrintViewPictureSize(c.aspect), c.size) << c.aspect;
}

class PrintBitmapPdfTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit::App(); }

  // A picture 400 x 200: red on the left half, blue on the right, written as a BMP.
  std::string WritePicture() {
    platform::Image picture(400, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x)
        picture.SetPixel(
            x, y, x < 200 ? platform::Color{220, 0, 0, 255} : platform::Color{0, 0, 220, 255});
    const std::vector<uint8_t> bytes = picture.Encode("BMP");
    const std::filesystem::path file =
        dir.Write("view.bmp", std::string(bytes.begin(), bytes.end()));
    return PortableFromNative(file);
  }

  test::TempDir dir;
};

// The printed page, read back from the PDF document, holds the picture across the page,
// centred down it, on white.
TEST_F(PrintBitmapPdfTest, ThePrintedPageHoldsThePicture) {
  const std::string picture = WritePicture();
  const std::filesystem::path pdf = dir.path() / "page.pdf";
  std::unique_ptr<platform::PrintJob> job = platform::PrintJob::ToPdfFile(pdf, false, 72);
  ASSERT_TRUE(job);
  // A4 at 72 dots to the inch.
  EXPECT_NEAR(job->PageWidth(), 595, 1);
  EXPECT_NEAR(job->PageHeight(), 842, 1);
  ASSERT_EQ(PrintBitmap(*job, picture, "Tisk ..."), Status::kOk);

  platform::PdfStatus status = platform::PdfStatus::kOk;
  const std::unique_ptr<platform::PdfDocument> document =
      platform::PdfDocument::Open(pdf.string(), &status);
  ASSERT_TRUE(document);
  ASSERT_EQ(document->PageCount(), 1);
  const platform::Image page = document->Render(0, 72, 72, 0, 0, 595, 842);
  ASSERT_FALSE(page.IsEmpty());
  // The picture spans the width and about 298 rows around the middle (rows 272 .. 570).
  auto near = [&](int x, int y, int r, int b) {
    const platform::Color c = page.Pixel(x, y);
    return std::abs(c.r - r) < 40 && std::abs(c.b - b) < 40 && c.g < 40;
  };
  for (int y : {280, 421, 560}) {
    EXPECT_TRUE(near(20, y, 220, 0)) << y;
    EXPECT_TRUE(near(280, y, 220, 0)) << y;
    EXPECT_TRUE(near(320, y, 0, 220)) << y;
    EXPECT_TRUE(near(575, y, 0, 220)) << y;
  }
  for (int y : {100, 260, 585, 800}) {
    const platform::Color c = page.Pixel(300, y);
    EXPECT_GT(c.r, 240) << y;
    EXPECT_GT(c.g, 240) << y;
    EXPECT_GT(c.b, 240) << y;
  }
}

// A picture that cannot be read, or a document that cannot be written, leaves no file.
TEST_F(PrintBitmapPdfTest, NothingIsWrittenHalfway) {
  const std::string picture = WritePicture();
  {
    const std::filesystem::path pdf = dir.path() / "unread.pdf";
    std::unique_ptr<platform::PrintJob> job = platform::PrintJob::ToPdfFile(pdf, false, 72);
    EXPECT_EQ(PrintBitmap(*job, PortableFromNative(dir.path() / "missing.bmp"), "x"),
              Status::kRefused);
    job.reset();
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
  {
    const std::filesystem::path pdf = dir.path() / "no such folder" / "page.pdf";
    std::unique_ptr<platform::PrintJob> job = platform::PrintJob::ToPdfFile(pdf, true, 72);
    // Landscape pages.
    EXPECT_GT(job->PageWidth(), job->PageHeight());
    platform::FileStatus fileStatus;
    EXPECT_EQ(PrintBitmap(*job, picture, "x", &fileStatus), Status::kWriteFailed);
    EXPECT_FALSE(fileStatus.ok());
    EXPECT_FALSE(std::filesystem::exists(pdf.parent_path()));
  }
}

}  // namespace
}  // namespace caldrix
