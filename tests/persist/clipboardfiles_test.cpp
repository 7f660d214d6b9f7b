#include "persist/clipboardfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "persistfolders.h"
#include "platform/clipboard.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class ClipboardFilesTest : public test::PersistFolders {
 protected:
  void SetUp() override {
    platform::testkit::App();
    test::PersistFolders::SetUp();
  }
  fs::path Data(const std::string& name) { return programNative() / "data" / name; }
  void Put(const std::string& name, const std::string& bytes) {
    std::FILE* file = std::fopen(Data(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
};

TEST_F(ClipboardFilesTest, AFileTravelsWholeThroughTheClipboard) {
  std::string bytes("style\0with zero\xff", 17);
  Put("a.sty", bytes);
  ASSERT_TRUE(CopyFileToClipboard("data\\a.sty", "LineStyle"));
  EXPECT_TRUE(platform::Clipboard::Has("LineStyle"));
  ASSERT_TRUE(PasteClipboardToFile("data\\b.sty", "LineStyle"));
  EXPECT_EQ(test::TempDir::Read(Data("b.sty")), bytes);
  // The same format the second time replaces the file whole.
  Put("c.sty", "x");
  ASSERT_TRUE(CopyFileToClipboard("data\\c.sty", "LineStyle"));
  ASSERT_TRUE(PasteClipboardToFile("data\\b.sty", "LineStyle"));
  EXPECT_EQ(test::TempDir::Read(Data("b.sty")), "x");
}

TEST_F(ClipboardFilesTest, FailuresLeaveTheFilesAsTheyWere) {
  Put("keep.sty", "kept");
  // Another program's data, or none of our format: the file stays.
  ASSERT_TRUE(platform::Clipboard::SetText("plain text"));
  EXPECT_FALSE(PasteClipboardToFile("data\\keep.sty", "LineStyle"));
  EXPECT_EQ(test::TempDir::Read(Data("keep.sty")), "kept");
  // A missing file, a folder or a refused path cannot be copied; the clipboard keeps its text.
  EXPECT_FALSE(CopyFileToClipboard("data\\missing.sty", "LineStyle"));
  EXPECT_FALSE(CopyFileToClipboard("data", "LineStyle"));
  EXPECT_FALSE(CopyFileToClipboard("C:\\x.sty", "LineStyle"));
  std::string text;
  EXPECT_TRUE(platform::Clipboard::GetText(&text));
  EXPECT_EQ(text, "plain text");
  // A block cannot be written into a folder.
  ASSERT_TRUE(CopyFileToClipboard("data\\keep.sty", "LineStyle"));
  EXPECT_FALSE(PasteClipboardToFile("data", "LineStyle"));
}

}  // namespace
}  // namespace caldrix
