#include "output/createmoviedlg.h"

#include <gtest/gtest.h>

#include "output/moviedonedlg.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class MovieDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::App(); }

  test::ProgramData data_;
  test::FakeUiHost app_;
  Settings settings_;
};

// A stored bitrate below 5 Mbps opens as 50; the typed rates, fades and bitrates are kept in
// their ranges.
TEST_F(MovieDialogsTest, ValuesAreKeptInTheirRanges) {
  settings_.MovieBitrate = 3000;
  EXPECT_EQ(CreateMovieDlg(settings_).bitrate, 50000);
  settings_.MovieBitrate = 20000;
  EXPECT_EQ(CreateMovieDlg(settings_).bitrate, 20000);
  const struct {
    std::string (*correct)(const std::string&);
    const char* typed;
    const char* shown;
  } cases[] = {{CorrectMovieFps, "5", "10"},        {CorrectMovieFps, "120", "60"},
               {CorrectMovieFps, "29.97", "29.97"}, {CorrectMovieBitrate, "2", "5"},
               {CorrectMovieBitrate, "400", "300"}, {CorrectMovieBitrate, "12.5", "12.5"}};
  for (const auto& c : cases) EXPECT_EQ(c.correct(c.typed), c.shown) << c.typed;
  EXPECT_NE(CorrectMovieFade("90").find("60"), std::string::npos);
}

// The custom size: a panorama is half as high as wide, sides within 240 .. 4096, and the
// dialog's own answer rounds nothing (the caller makes the sides even).
TEST_F(MovieDialogsTest, CustomSizesFollowTheKind) {
  const struct {
    int kind;
    const char* width;
    const char* height;
    const char* wantWidth;
    const char* wantHeight;
  } cases[] = {{1, "5000", "100", "4096", "2048"},
               {1, "1001", "100", "1001", "500"},
               {0, "100", "9000", "240", "4096"}};
  for (const auto& c : cases) {
    CustomMovieResDlg dialog(c.kind, 1920, 1080);
    kit::OnNextModal([&](platform::Dialog& d) {
      d.Item<platform::EditBox>(CustomMovieResDlg::kWidthId)->SetText(c.width);
      d.Item<platform::EditBox>(CustomMovieResDlg::kHeightId)->SetText(c.height);
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(dialog.widthText, c.wantWidth) << c.width;
    EXPECT_EQ(dialog.heightText, c.wantHeight) << c.width;
  }
}

TEST_F(MovieDialogsTest, FileSizesInKilobytesUpToOneMegabyte) {
  EXPECT_EQ(MovieFileSizeText(1048576), "1024 KB");
  EXPECT_EQ(MovieFileSizeText(1048577), "1 MB");
  EXPECT_EQ(MovieFileSizeText(4089446), "3 MB");
}

}  // namespace
}  // namespace caldrix
