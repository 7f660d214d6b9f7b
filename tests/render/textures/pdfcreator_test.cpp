#include "render/textures/pdfcreator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

class PdfCreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      shown.push_back(text);
      return kAnswerOk;
    });
  }
  void TearDown() override { SetMessagePresenter(nullptr); }

  // A PNG picture of `width` x `height` in the temporary folder, as a portable path.
  std::string Picture(int width, int height) {
    platform::Image image(width, height);
    image.Fill({10, 200, 30, 255});
    const std::vector<uint8_t> bytes = image.Encode("png");
    return PortableFromNative(dir.Write("picture.png", std::string(bytes.begin(), bytes.end())));
  }
  std::string Target(const std::string& name) const {
    return PortableFromNative(dir.path() / name);
  }

  test::TempDir dir;
  std::vector<std::string> shown;
};

// Screen pixels become points at 96 to the inch; the page never falls below 10 points.
TEST_F(PdfCreatorTest, OnePageSizedFromThePixels) {
  struct Case {
    int width, height;
    double pageWidth, pageHeight;
  };
  const Case cases[] = {{960, 480, 720, 360}, {4, 4, 10, 10}, {816, 1056, 612, 792}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string pdf = Target("out.pdf");
    ASSERT_TRUE(CreatePdfFromImage(Picture(c.width, c.height), pdf, c.width, c.height));
    platform::PdfStatus status;
    std::unique_ptr<platform::PdfDocument> doc =
        platform::PdfDocument::Open((dir.path() / "out.pdf").string(), &status);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->PageCount(), 1);
    EXPECT_DOUBLE_EQ(doc->PageWidth(0), c.pageWidth);
    EXPECT_DOUBLE_EQ(doc->PageHeight(0), c.pageHeight);
    // The picture fills the page.
    const platform::Image page = doc->Render(0, 72, 72, 0, 0, 10, 10);
    EXPECT_EQ(page.Pixel(5, 5).g, 200);
  }
  const std::string bytes = test::TempDir::Read(dir.path() / "out.pdf");
  EXPECT_NE(bytes.find("/Title"), std::string::npos);
  EXPECT_EQ(bytes.find("/DCTDecode"), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

TEST_F(PdfCreatorTest, FailuresAreLoggedOrShownAndWriteNothing) {
  {
    LogCapture log;
    const std::string missing = Target("none.png");
    EXPECT_FALSE(CreatePdfFromImage(missing, Target("a.pdf"), 100, 100));
    EXPECT_TRUE(log.Contains("Error adding " + missing + " to PDF"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.pdf"));
  }
  {
    const std::string corrupt = PortableFromNative(dir.Write("bad.png", "not a picture"));
    LogCapture log;
    EXPECT_FALSE(CreatePdfFromImage(corrupt, Target("b.pdf"), 100, 100));
    EXPECT_TRUE(log.Contains("to PDF"));
  }
  EXPECT_TRUE(shown.empty()) << "picture failures go to the log only";
  const std::string unwritable = Target("no/folder/c.pdf");
  EXPECT_FALSE(CreatePdfFromImage(Picture(8, 8), unwritable, 8, 8));
  EXPECT_EQ(shown.size(), 1u) << "message 6172";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

TEST_F(PdfCreatorTest, DocumentsCarryTheDesignName) {
  PdfDocumentHandle document;
  ASSERT_TRUE(NewPdfDocument(&document, "\\home\\u\\Zahrada u lesa.cxd"));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->Title(), "Zahrada u lesa");
  EXPECT_EQ(document->Creator(), GetInstallation().PhotoAppFull);
  ReleasePdfDocument(&document);
  EXPECT_EQ(document, nullptr);
  ReleasePdfDocument(&document);
  ASSERT_TRUE(NewPdfDocument(&document, ""));
  EXPECT_EQ(document->Title(), "");
}

}  // namespace
}  // namespace caldrix
