/*
 * Runs the PDF creator on small pictures written to a temporary folder and reads the results back,
 * through the platform's PDF reader, poppler's command-line tools and the raw bytes. The fixture
 * swaps in a message presenter that records texts, so a test can tell a failure shown to the user
 * from one that went to the log. Source and target names reach the creator as portable paths,
 * while the checks on disk use native ones. The last test covers making and releasing a document
 * handle directly.
 */
#include "render/textures/pdfcreator.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/process.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

class PdfCreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      // Answering at once keeps a failing call from waiting on a user; the text stays in `shown`
      // for the test to count.
      shown.push_back(text);
      return kAnswerOk;
    });
  }
  // The presenter holds a pointer to this fixture, so it has to go before the fixture is
  // destroyed.
  void TearDown() override { SetMessagePresenter(nullptr); }

  // A PNG picture of `width` x `height` in the temporary folder, as a portable path.
  std::string Picture(int width, int height) {
    platform::Image image(width, height);
    // Opaque, with a green of 200 that the rendered page is checked for.
    image.Fill({10, 200, 30, 255});
    const std::vector<uint8_t> bytes = image.Encode("png");
    // The file name is fixed, so a second call replaces the picture of the first.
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
  // Points are pixels * 72 / 96: 960 gives 720 and 816 gives 612. A side of 4 gives 3, which is
  // raised to 10.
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
  // DCTDecode is PDF's filter for JPEG data; its absence shows that the picture was not stored
  // lossily. The bytes are those of the last case, as each case writes the same file.
  EXPECT_EQ(bytes.find("/DCTDecode"), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

// Poppler's own tools (poppler-utils) read the page size and the one lossless image.
TEST_F(PdfCreatorTest, PopplerToolsSeeOnePageAndOneImage) {
  const std::filesystem::path pdfinfo = "/usr/bin/pdfinfo", pdfimages = "/usr/bin/pdfimages";
  if (!std::filesystem::exists(pdfinfo) || !std::filesystem::exists(pdfimages))
    GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_TRUE(CreatePdfFromImage(Picture(960, 480), Target("view.pdf"), 960, 480));
  const std::string pdf = (dir.path() / "view.pdf").string();
  // Failures in here use EXPECT because ASSERT returns without a value, which a lambda returning a
  // string cannot do. The single quotes keep spaces in paths together, so an argument must not
  // contain a single quote itself.
  auto run = [&](const std::filesystem::path& tool, std::vector<std::string> arguments) {
    const std::string out = (dir.path() / "out.txt").string();
    // The tools write to standard output: a shell sends it to the file.
    std::string command = tool.string();
    for (const std::string& a : arguments) command += " '" + a + "'";
    platform::Process process;
    EXPECT_TRUE(process.Start("/bin/sh", {"-c", command + " > '" + out + "'"}, {}));
    EXPECT_TRUE(process.Wait());
    EXPECT_EQ(process.exitCode(), 0) << command;
    return test::TempDir::Read(out);
  };
  const std::string info = run(pdfinfo, {pdf});
  EXPECT_NE(info.find("720 x 360 pts"), std::string::npos) << info;
  const std::string images = run(pdfimages, {"-list", pdf});
  // A header of two lines, then one line per image: "page num type width height ... enc".
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < images.size(); at = end + 1) {
    // Without a final newline, find gives npos and the minimum turns it into the text's end:
    // "a\nb" yields "a" from 0 to 1, then "b" from 2 to 3. Empty lines are dropped.
    end = std::min(images.find('\n', at), images.size());
    if (end > at) lines.push_back(images.substr(at, end - at));
  }
  // Two header lines and one image; a separate mask for alpha would be listed as a fourth line.
  ASSERT_EQ(lines.size(), 3u) << images;
  EXPECT_NE(lines[2].find("image     960   480"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[2].find("jpeg"), std::string::npos) << lines[2];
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
  // Checked before the next step, since `shown` gathers messages over the whole test and the count
  // of 1 below must belong to the unwritable target alone.
  EXPECT_TRUE(shown.empty()) << "picture failures go to the log only";
  // The parent folders do not exist, and the creator is expected to fail without making them.
  const std::string unwritable = Target("no/folder/c.pdf");
  EXPECT_FALSE(CreatePdfFromImage(Picture(8, 8), unwritable, 8, 8));
  EXPECT_EQ(shown.size(), 1u) << "message 6172";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

TEST_F(PdfCreatorTest, DocumentsCarryTheDesignName) {
  PdfDocumentHandle document;
  ASSERT_TRUE(NewPdfDocument(&document, "\\home\\u\\Zahrada u lesa.cxd"));
  ASSERT_NE(document, nullptr);
  // The title is the file name without its folders and extension.
  EXPECT_EQ(document->Title(), "Zahrada u lesa");
  EXPECT_EQ(document->Creator(), GetInstallation().PhotoAppFull);
  ReleasePdfDocument(&document);
  EXPECT_EQ(document, nullptr);
  // Releasing a handle that is already null must do nothing, and the handle can then take a new
  // document.
  ReleasePdfDocument(&document);
  ASSERT_TRUE(NewPdfDocument(&document, ""));
  EXPECT_EQ(document->Title(), "");
}

}  // namespace
}  // namespace caldrix
