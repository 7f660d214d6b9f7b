#include "library/skystyle.h"

#include <gtest/gtest.h>

#include "foundation/text/stringtable.h"
#include "library/choosertestdialogs.h"
#include "library/previewtest.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace testkit = platform::testkit;

class SkyStyleTest : public test::PreviewLibrary {
 protected:
  void SetUp() override {
    PreviewLibrary::SetUp();
    static const bool strings = LoadStringTable(CALDRIX_SOURCE_DIR);
    (void)strings;
    SetTextureDialogs(&dialogs_);
  }
  void TearDown() override {
    SetTextureDialogs(nullptr);
    PreviewLibrary::TearDown();
  }
  test::ChooserDialogs dialogs_;
};

// A click opens the browser on the sky styles at the current style; Cancel changes and
// reports nothing; a choice is shown and reported, also one that differs only in letter case
// (which keeps the shown preview).
TEST_F(SkyStyleTest, AClickChoosesAStyle) {
  test::ControlHost host;
  SkyStyle window;
  ASSERT_TRUE(window.Create(&host, {10, 10, 60, 60}, 10021));
  window.SetPath("data\\sky\\style\\Sky8.jpg");
  testkit::Pump();

  testkit::Click(window, {20, 20});
  EXPECT_EQ(dialogs_.asked, 1);
  EXPECT_EQ(dialogs_.askedFolders, "data\\sky\\style\\");
  EXPECT_EQ(dialogs_.askedCurrent, "data\\sky\\style\\Sky8.jpg");
  EXPECT_EQ(dialogs_.askedKinds, (std::vector<int32_t>{kFileKindPicture}));
  EXPECT_TRUE(host.Take().empty());
  EXPECT_EQ(window.path(), "data\\sky\\style\\Sky8.jpg");

  dialogs_.chosen = "data\\sky\\style\\Sky1.jpg";
  testkit::WaitOutDoubleClick();
  testkit::Click(window, {20, 20});
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"cmd 10021"}));
  EXPECT_EQ(window.path(), "data\\sky\\style\\Sky1.jpg");

  const PreviewBitmap* shown = window.preview();
  dialogs_.chosen = "DATA\\SKY\\STYLE\\SKY1.JPG";
  testkit::WaitOutDoubleClick();
  testkit::Click(window, {20, 20});
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"cmd 10021"}));
  EXPECT_EQ(window.preview(), shown);
}

}  // namespace
}  // namespace caldrix
