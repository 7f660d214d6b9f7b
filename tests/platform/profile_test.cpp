#include "platform/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "support/deadline.h"
#include "support/tempdir.h"

namespace caldrix::platform {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public testing::Test {
 protected:
  fs::path File() const { return dir.path() / "config/Caldrix/Caldrix/Photo.ini"; }
  test::TempDir dir;
};

TEST_F(ProfileTest, MissingFileGivesDefaultsAndIsCreatedByTheFirstWrite) {
  Profile profile(File());
  EXPECT_EQ(profile.status(), ProfileStatus::kMissing);
  EXPECT_NE(profile.problem().find(File().string()), std::string::npos) << profile.problem();
  EXPECT_EQ(profile.GetInt("Settings", "Metric", 7), 7);
  EXPECT_EQ(profile.GetString("Settings", "DeviceType", "11"), "11");
  EXPECT_EQ(profile.GetBinary("Settings", "CustomColors"), std::nullopt);

  ASSERT_TRUE(profile.WriteInt("Settings", "Metric", 0));
  EXPECT_TRUE(fs::is_regular_file(File()));
  EXPECT_EQ(profile.GetInt("Settings", "Metric", 7), 0);

  Profile reopened(File());
  EXPECT_EQ(reopened.status(), ProfileStatus::kLoaded);
  EXPECT_EQ(reopened.problem(), "");
  EXPECT_EQ(reopened.GetInt("Settings", "Metric", 7), 0);
}

TEST_F(ProfileTest, ValuesOfEveryKindReadBackAfterReopening) {
  const std::vector<std::string> texts = {
      "",
      "plain",
      "a, b, c",
      "\"quoted\"",
      "@ByteArray(not binary)",
      "key=value; # not a comment",
      "line one\nline two\ttab",
      "C:\\Users\\Me\\Documents\\",
      "Zahrada \xC5\x99\xC3\xAD\xC5\xA1 \xF0\x9F\x8C\xB3",
      "  padded  ",
  };
  const std::vector<int> numbers = {0, 1, -1, INT_MAX, INT_MIN, static_cast<int>(0x80FEDBB8u)};
  std::vector<uint8_t> allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<uint8_t>(b));
  {
    Profile profile(File());
    for (size_t i = 0; i < texts.size(); ++i)
      ASSERT_TRUE(profile.WriteString("Settings", "Text" + std::to_string(i), texts[i]));
    for (size_t i = 0; i < numbers.size(); ++i)
      ASSERT_TRUE(profile.WriteInt("Recent File List", "File" + std::to_string(i), numbers[i]));
    ASSERT_TRUE(profile.WriteBinary("Settings", "CustomColors", allBytes.data(), allBytes.size()));
    ASSERT_TRUE(profile.WriteBinary("General", "Empty", nullptr, 0));
  }
  Profile profile(File());
  ASSERT_EQ(profile.status(), ProfileStatus::kLoaded);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(profile.GetString("Settings", "Text" + std::to_string(i), "default"), texts[i]);
  for (size_t i = 0; i < numbers.size(); ++i)
    EXPECT_EQ(profile.GetInt("Recent File List", "File" + std::to_string(i), 5), numbers[i]);
  EXPECT_EQ(profile.GetBinary("Settings", "CustomColors"), allBytes);
  EXPECT_EQ(profile.GetBinary("General", "Empty"), std::vector<uint8_t>());
}

TEST_F(ProfileTest, ValuesOfAnotherKindGiveTheDefault) {
  dir.Write("config/Caldrix/Caldrix/Photo.ini",
            "[Settings]\n"
            "Word=abc\n"
            "Fraction=1.5\n"
            "Empty=\n"
            "Huge=99999999999\n"
            "Unsigned=4294967295\n"
            "Spaced= 42 \n"
            "Listed=a,b\n"
            "Blob=@ByteArray(xyz)\n");
  Profile profile(File());
  ASSERT_EQ(profile.status(), ProfileStatus::kLoaded);
  for (const char* name : {"Word", "Fraction", "Empty", "Huge", "Blob", "Missing"})
    EXPECT_EQ(profile.GetInt("Settings", name, 9), 9) << name;
  EXPECT_EQ(profile.GetInt("Settings", "Unsigned", 9), -1);
  EXPECT_EQ(profile.GetInt("Settings", "Spaced", 9), 42);
  EXPECT_EQ(profile.GetString("Settings", "Blob", "default"), "default");
  EXPECT_EQ(profile.GetString("Settings", "Listed", "default"), "a,b");
  EXPECT_EQ(profile.GetBinary("Settings", "Word"), std::nullopt);
  EXPECT_EQ(profile.GetBinary("Settings", "Blob"), (std::vector<uint8_t>{'x', 'y', 'z'}));
}

TEST_F(ProfileTest, NamesCompareWithoutCaseAndKeepTheirSpelling) {
  dir.Write("config/Caldrix/Caldrix/Photo.ini", "[settings]\nmetric=0\n");
  Profile profile(File());
  EXPECT_EQ(profile.GetInt("Settings", "Metric", 1), 0);
  EXPECT_EQ(profile.GetInt("SETTINGS", "METRIC", 1), 0);
  ASSERT_TRUE(profile.WriteInt("Settings", "METRIC", 1));
  EXPECT_EQ(profile.GetInt("settings", "metric", 5), 1);
  std::string text = test::TempDir::Read(File());
  EXPECT_NE(text.find("[settings]"), std::string::npos) << text;
  EXPECT_NE(text.find("metric=1"), std::string::npos) << text;
  EXPECT_EQ(text.find("METRIC"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Settings]"), std::string::npos) << text;
}

TEST_F(ProfileTest, RefusesNamesWithSeparators) {
  Profile profile(File());
  EXPECT_FALSE(profile.WriteInt("Settings", "a/b", 1));
  EXPECT_FALSE(profile.WriteInt("Set\\tings", "a", 1));
  EXPECT_FALSE(profile.WriteString("", "a", "x"));
  EXPECT_EQ(profile.GetInt("Settings", "a/b", 3), 3);
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(ProfileTest, UnreadableFileGivesDefaultsAndIsNeverOverwritten) {
  fs::create_directories(File());  // a folder where the file should be
  Profile profile(File());
  EXPECT_EQ(profile.status(), ProfileStatus::kUnreadable);
  EXPECT_NE(profile.problem().find("cannot be read"), std::string::npos) << profile.problem();
  EXPECT_EQ(profile.GetInt("Settings", "Metric", 4), 4);
  EXPECT_FALSE(profile.WriteInt("Settings", "Metric", 1));
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(ProfileTest, APipeInPlaceOfTheFileIsNotWaitedFor) {
  fs::create_directories(File().parent_path());
  ASSERT_TRUE(test::MakePipe(File()));
  test::FinishWithin(20, "reading a pipe as the profile", [&] {
    Profile profile(File());
    EXPECT_EQ(profile.status(), ProfileStatus::kUnreadable);
    EXPECT_NE(profile.problem().find("not a file"), std::string::npos) << profile.problem();
    EXPECT_EQ(profile.GetInt("Settings", "Metric", 4), 4);
  });
}

TEST_F(ProfileTest, DamagedFileGivesDefaultsAndIsNeverOverwritten) {
  const std::string damaged = "[Settings\nMetric=0\n";
  dir.Write("config/Caldrix/Caldrix/Photo.ini", damaged);
  Profile profile(File());
  EXPECT_EQ(profile.status(), ProfileStatus::kUnreadable);
  EXPECT_NE(profile.problem().find("damaged"), std::string::npos) << profile.problem();
  EXPECT_EQ(profile.GetInt("Settings", "Metric", 4), 4);
  EXPECT_FALSE(profile.WriteInt("Settings", "Metric", 1));
  EXPECT_EQ(test::TempDir::Read(File()), damaged);
}

TEST_F(ProfileTest, FailedWriteIsReportedAndForgotten) {
  // The file's folder cannot be made: a file stands in its place.
  dir.Write("config/Caldrix/Caldrix", "in the way");
  Profile profile(File());
  EXPECT_FALSE(profile.WriteString("Settings", "DeviceType", "10"));
  EXPECT_EQ(profile.GetString("Settings", "DeviceType", "11"), "11");

  fs::remove(dir.path() / "config/Caldrix/Caldrix");
  EXPECT_TRUE(profile.WriteString("Settings", "AutoDimFontName", "Liberation Sans"));
  Profile reopened(File());
  EXPECT_EQ(reopened.GetString("Settings", "AutoDimFontName", ""), "Liberation Sans");
  EXPECT_EQ(reopened.GetString("Settings", "DeviceType", "11"), "11");
}

}  // namespace
}  // namespace caldrix::platform
