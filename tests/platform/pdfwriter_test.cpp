/*
 * Writes PDF files into temporary folders and checks them in two ways: by searching the raw bytes,
 * and by opening the file with PdfDocument and reading page sizes or rendered pixels. A writer is
 * used in a fixed order: pages are added, images go onto the current page, and Write ends the
 * document. With StreamTo, called before the first page, the content goes to a temporary file as
 * it is made, and Write then puts that in place. Positions are in points, with y measured from the
 * bottom of the page to the top edge of the box.
 */
#include "platform/pdfwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"

namespace caldrix::platform {
namespace {

// Blocks of 8 x 8 pixels in colours no JPEG round trip keeps exactly.
Image BlockImage(int width, int height, bool translucent) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // One number per block, which the casts below wrap to a byte: the second block of the top
      // row has 37 and so red 111, green 259 - 256 = 3 and blue 407 - 256 = 151. If asked for, the
      // left half of the image gets alpha 0.
      const int b = (x / 8) * 37 + (y / 8) * 91;
      image.SetPixel(x, y,
                     Color{static_cast<uint8_t>(b * 3), static_cast<uint8_t>(b * 7),
                           static_cast<uint8_t>(b * 11),
                           static_cast<uint8_t>(translucent && x < width / 2 ? 0 : 255)});
    }
  return image;
}

// The image objects of a PDF the writer made (its objects are not compressed).
int ImageObjects(const std::string& bytes) {
  // A transparency mask is an image object of its own, so an image with a mask counts as two.
  int count = 0;
  for (size_t at = bytes.find("/Subtype /Image"); at != std::string::npos;
       at = bytes.find("/Subtype /Image", at + 1))
    ++count;
  return count;
}

// The status is dropped; a caller sees a failure as null.
std::unique_ptr<PdfDocument> Reopen(const std::filesystem::path& file) {
  PdfStatus status = PdfStatus::kUnreadable;
  return PdfDocument::Open(file.string(), &status);
}

TEST(PdfWriterTest, PagesKeepTheirSizesInPoints) {
  struct Case {
    double width, height;
  };
  const Case cases[] = {{720, 360}, {612, 792}, {10, 10}, {14400, 14400}, {595.5, 842}};
  test::TempDir dir;
  PdfWriter writer;
  for (const Case& c : cases) ASSERT_TRUE(writer.AddPage(c.width, c.height));
  EXPECT_EQ(writer.PageCount(), 5);
  const auto file = dir.path() / "pages.pdf";
  ASSERT_TRUE(writer.Write(file).ok());
  std::unique_ptr<PdfDocument> doc = Reopen(file);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->PageCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Whole points: the toolkit keeps page sizes to the point.
    EXPECT_NEAR(doc->PageWidth(i), cases[i].width, 0.51);
    // The tolerance lets 595.5 come back as either 595 or 596.
    EXPECT_NEAR(doc->PageHeight(i), cases[i].height, 0.51);
  }
  // A point is 1/72 inch, so 612 x 792 is 8.5 x 11 inches. These are compared exactly, since whole
  // points must not drift.
  EXPECT_DOUBLE_EQ(doc->PageWidth(1) / 72.0, 8.5);
  EXPECT_DOUBLE_EQ(doc->PageHeight(1) / 72.0, 11.0);
}

TEST(PdfWriterTest, ImagesAreStoredLosslesslyAtTheirPlace) {
  test::TempDir dir;
  const Image image = BlockImage(96, 48, false);
  PdfWriter writer;
  ASSERT_TRUE(writer.AddPage(144, 144));
  // The box's top edge 108 points above the bottom: 36 points from the top.
  ASSERT_TRUE(writer.PlaceImage(image, 0, 108, 72, 36));
  const auto file = dir.path() / "image.pdf";
  ASSERT_TRUE(writer.Write(file).ok());
  const std::string bytes = test::TempDir::Read(file);
  // DCTDecode is PDF's name for JPEG data, which would change the colours.
  EXPECT_EQ(bytes.find("/DCTDecode"), std::string::npos);
  EXPECT_EQ(ImageObjects(bytes), 1) << "an opaque image needs no mask";
  std::unique_ptr<PdfDocument> doc = Reopen(file);
  ASSERT_NE(doc, nullptr);
  // At 96 dpi the box is 96 x 48 pixels from (0, 48): one page pixel for each image pixel.
  const Image page = doc->Render(0, 96, 96, 0, 0, 192, 192);
  ASSERT_EQ(page.width(), 192);
  // Starts at 4 and steps by 8 to read the middle of each block, away from edges where neighbours
  // could blend.
  for (int y = 4; y < 48; y += 8)
    for (int x = 4; x < 96; x += 8) {
      const Color want = image.Pixel(x, y), got = page.Pixel(x, 48 + y);
      ASSERT_EQ(got.r, want.r) << x << "," << y;
      ASSERT_EQ(got.g, want.g) << x << "," << y;
      ASSERT_EQ(got.b, want.b) << x << "," << y;
    }
  // The box covers page rows 48 to 95, so rows 20 and 120 are bare paper and must be white.
  const Color above = page.Pixel(50, 20), below = page.Pixel(50, 120);
  EXPECT_EQ(above.r + above.g + above.b, 3 * 255);
  EXPECT_EQ(below.r + below.g + below.b, 3 * 255);
}

// A part of an image fills the box; a part beyond the image is cut to it.
TEST(PdfWriterTest, PartsOfImagesArePlaced) {
  test::TempDir dir;
  Image image(20, 10);
  image.Fill({0, 0, 255, 255});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) image.SetPixel(x, y, {255, 0, 0, 255});
  PdfWriter writer;
  ASSERT_TRUE(writer.AddPage(72, 72));
  ASSERT_TRUE(writer.PlaceImagePart(image, {0, 0, 10, 10}, 0, 72, 36, 72));
  // Columns 10 to 40 are asked for but the image ends at 20, so the blue half is used. It is
  // stretched over the whole box: scaled as if all 30 columns were there, it would end at x 48 and
  // leave the pixel read at x 60 white.
  ASSERT_TRUE(writer.PlaceImagePart(image, {10, 0, 40, 10}, 36, 72, 36, 72));
  // Starts beyond the image's right edge, so nothing is left after the cut and the call is
  // refused.
  EXPECT_FALSE(writer.PlaceImagePart(image, {30, 0, 40, 10}, 0, 72, 10, 10));
  const auto file = dir.path() / "parts.pdf";
  ASSERT_TRUE(writer.Write(file).ok());
  std::unique_ptr<PdfDocument> doc = Reopen(file);
  ASSERT_NE(doc, nullptr);
  const Image page = doc->Render(0, 72, 72, 0, 0, 72, 72);
  EXPECT_EQ(page.Pixel(10, 36), (Color{255, 0, 0, 255}));
  EXPECT_EQ(page.Pixel(60, 36), (Color{0, 0, 255, 255}));
}

TEST(PdfWriterTest, TransparentImagesKeepTheirMask) {
  test::TempDir dir;
  PdfWriter writer;
  ASSERT_TRUE(writer.AddPage(100, 100));
  // The left half is fully transparent, which is what calls for a mask.
  ASSERT_TRUE(writer.PlaceImage(BlockImage(16, 16, true), 0, 100, 100, 100));
  const auto file = dir.path() / "mask.pdf";
  ASSERT_TRUE(writer.Write(file).ok());
  EXPECT_EQ(ImageObjects(test::TempDir::Read(file)), 2) << "the image and its mask";
}

TEST(PdfWriterTest, RefusesBadPagesImagesAndTargets) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PdfWriter writer;
  EXPECT_FALSE(writer.PlaceImage(BlockImage(8, 8, false), 0, 0, 8, 8)) << "no page yet";
  // Each bad value is tried as width and as height. NaN needs its own case because it compares
  // false with any bound.
  for (double bad : {0.0, -5.0, nan, inf}) {
    EXPECT_FALSE(writer.AddPage(bad, 100));
    EXPECT_FALSE(writer.AddPage(100, bad));
  }
  EXPECT_EQ(writer.PageCount(), 0);
  test::TempDir dir;
  const auto empty = dir.path() / "empty.pdf";
  // A document without pages is refused before a file appears at the target.
  EXPECT_FALSE(writer.Write(empty).ok());
  EXPECT_FALSE(std::filesystem::exists(empty));

  // A second writer with a valid page, so that the refusals below come from the image, the box or
  // the target.
  PdfWriter other;
  ASSERT_TRUE(other.AddPage(100, 100));
  EXPECT_FALSE(other.PlaceImage(Image(), 0, 100, 10, 10));
  EXPECT_FALSE(other.PlaceImage(BlockImage(8, 8, false), 0, 100, 0, 10));
  const FileStatus missing = other.Write(dir.path() / "no" / "such" / "folder.pdf");
  EXPECT_FALSE(missing.ok());
  // The write above failed, yet it still ended the document.
  EXPECT_FALSE(other.AddPage(100, 100)) << "a written document takes no more pages";
}

TEST(PdfWriterTest, FailedWriteLeavesTheOldFileAlone) {
  test::TempDir dir;
  const auto file = dir.Write("old.pdf", "old contents");
  // Only the folder loses its write permission, not the old file: the write has to fail because no
  // new file can be made beside the target.
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  PdfWriter writer;
  ASSERT_TRUE(writer.AddPage(100, 100));
  // Root may write regardless of permission bits, so the write runs without privileges. The code
  // is 1 for a write that succeeded and 0 for the expected failure; 77 means the privileges could
  // not be dropped.
  const int code = test::RunUnprivileged([&] { return writer.Write(file).ok() ? 1 : 0; });
  // Restored before the skip and the checks, so the temporary folder can be removed however the
  // test ends.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  if (code == 77) GTEST_SKIP() << "could not drop privileges";
  EXPECT_EQ(code, 0) << "the write into a read-only folder was reported as done";
  EXPECT_EQ(test::TempDir::Read(file), "old contents");
  // One entry: no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A streamed document grows in its temporary file beside the target while pages are drawn;
// written, it is the same document in place; one never written leaves nothing behind.
TEST(PdfWriterTest, StreamedDocumentsGoStraightToTheirFile) {
  test::TempDir dir;
  const auto file = dir.Write("plan.pdf", "old contents");
  const Image image = BlockImage(64, 32, false);
  {
    // Goes out of scope without a successful Write, which must discard the temporary file.
    PdfWriter writer;
    writer.SetTitle("zahrada");
    ASSERT_TRUE(writer.StreamTo(file).ok());
    ASSERT_TRUE(writer.AddPage(200, 100));
    ASSERT_TRUE(writer.PlaceImage(image, 0, 100, 200, 100));
    // The old file stays until the document is put in place.
    EXPECT_EQ(test::TempDir::Read(file), "old contents");
    // Two entries: the old file and the temporary one that is growing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    EXPECT_FALSE(writer.StreamTo(file).ok()) << "too late once a page is under way";
    // A streamed document can be finished only at the path it was opened for.
    EXPECT_FALSE(writer.Write(dir.path() / "other.pdf").ok());
  }
  EXPECT_EQ(test::TempDir::Read(file), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  {
    PdfWriter writer;
    writer.SetTitle("zahrada");
    ASSERT_TRUE(writer.StreamTo(file).ok());
    ASSERT_TRUE(writer.AddPage(200, 100));
    ASSERT_TRUE(writer.PlaceImage(image, 0, 100, 200, 100));
    // The same path as for StreamTo; this is the step that replaces the old contents.
    ASSERT_TRUE(writer.Write(file).ok());
  }
  // One entry again: the temporary file took the target's place and was not copied beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  const std::string bytes = test::TempDir::Read(file);
  EXPECT_EQ(ImageObjects(bytes), 1);
  std::unique_ptr<PdfDocument> doc = Reopen(file);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->PageCount(), 1);
  EXPECT_NEAR(doc->PageWidth(0), 200, 0.51);
  // A target that cannot be made fails at once.
  PdfWriter nowhere;
  // The folder is missing, and the failure shows here, before any page has been drawn.
  EXPECT_FALSE(nowhere.StreamTo(dir.path() / "no" / "such" / "folder.pdf").ok());
}

}  // namespace
}  // namespace caldrix::platform
