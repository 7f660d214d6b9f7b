/*
 * Exercises the recent file list against a real profile file: adding paths, the limit of eight,
 * reading back and gaps in the stored values. The list finds its profile through the global set by
 * SetAppProfile, so the fixture installs one before each test and takes it away afterwards.
 */
#include "persist/recentfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/appservices.h"
#include "platform/profile.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAppProfile(&profile_); }
  // The global must not outlive profile_, which is destroyed with the fixture.
  void TearDown() override { SetAppProfile(nullptr); }
  std::vector<std::string> Entries(const RecentFileList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.size(); ++i) entries.push_back(list.GetRecentFileName(i));
    return entries;
  }

  // Declared before profile_, whose path is built from it.
  test::TempDir dir_;
  platform::Profile profile_{dir_.path() / "profile.ini"};
};

TEST_F(RecentFilesTest, NewestFirstEachPathOnceAtMostEight) {
  RecentFileList list;
  list.Load();
  EXPECT_EQ(list.size(), 0);
  // Ten paths go in and designs 1 and 2 drop off. Adding design8 again in capitals then moves it
  // to the front under its new spelling, so the count stays eight.
  for (int i = 1; i <= 10; ++i) list.Add("\\d\\design" + std::to_string(i) + ".oyp");
  list.Add("\\D\\DESIGN8.OYP");
  EXPECT_EQ(Entries(list),
            (std::vector<std::string>{"\\D\\DESIGN8.OYP", "\\d\\design10.oyp", "\\d\\design9.oyp",
                                      "\\d\\design7.oyp", "\\d\\design6.oyp", "\\d\\design5.oyp",
                                      "\\d\\design4.oyp", "\\d\\design3.oyp"}));
  for (int index : {-1, 8, 100}) EXPECT_EQ(list.GetRecentFileName(index), "") << index;
  // Kept in the profile as "File1" to "File8" of "Recent File List".
  EXPECT_EQ(profile_.GetString("Recent File List", "File1", ""), "\\D\\DESIGN8.OYP");
  EXPECT_EQ(profile_.GetString("Recent File List", "File8", ""), "\\d\\design3.oyp");
  RecentFileList again;
  again.Load();
  EXPECT_EQ(Entries(again), Entries(list));
}

TEST_F(RecentFilesTest, EmptyProfileValuesAreSkipped) {
  profile_.WriteString("Recent File List", "File1", "");
  profile_.WriteString("Recent File List", "File3", "\\d\\only.oyp");
  RecentFileList list;
  list.Load();
  // File1 is empty and File2 is absent, yet loading goes on to File3 and its path becomes entry 0.
  EXPECT_EQ(Entries(list), std::vector<std::string>{"\\d\\only.oyp"});
  SetAppProfile(nullptr);
  // Loading without a profile empties the list instead of keeping the old entries.
  list.Load();
  EXPECT_EQ(list.size(), 0);
}

}  // namespace
}  // namespace caldrix
