#include "lights/iesprofile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace caldrix {
namespace {

// Two vertical angles (down, level) by three turns (0, 90, 180: two mirror halves).
constexpr const char* kHalves =
    "IESNA:LM-63-2002\r\n[TEST] halves\r\nTILT=NONE\r\n"
    "1 1000 2 2 3 1 2 0 0 0\r\n1 1 10\r\n"
    "0 90\r\n0 90 180\r\n"
    "100 0\r\n50 0\r\n10 0\r\n";

TEST(IesProfileTest, ReadsAndSamplesWithSymmetry) {
  IesProfile profile;
  ASSERT_EQ(ReadIesProfile(kHalves, profile), IesStatus::kOk);
  EXPECT_EQ(profile.vertical.size(), 2u);
  EXPECT_EQ(profile.horizontal.size(), 3u);
  EXPECT_FLOAT_EQ(profile.maxCandela, 200.0f);  // the multiplier applies
  EXPECT_FLOAT_EQ(profile.Sample(0, 0), 200.0f);
  EXPECT_FLOAT_EQ(profile.Sample(45, 0), 100.0f);   // halfway to level
  EXPECT_FLOAT_EQ(profile.Sample(0, 45), 150.0f);   // between the first two turns
  EXPECT_FLOAT_EQ(profile.Sample(0, 270), 100.0f);  // mirrored onto 90
  EXPECT_FLOAT_EQ(profile.Sample(0, -90), 100.0f);
  EXPECT_FLOAT_EQ(profile.Sample(120, 0), 0.0f);  // beyond the measured angles
  // One turn only: alike all round.
  IesProfile round;
  ASSERT_EQ(ReadIesProfile("TILT=NONE\n1 1 1 2 1 1 2 0 0 0 1 1 1\n0 90\n0\n80 40\n", round),
            IesStatus::kOk);
  EXPECT_FLOAT_EQ(round.Sample(45, 200), 60.0f);
  // Tilt data is read past; numbers may be split by commas and line breaks anywhere.
  IesProfile tilted;
  ASSERT_EQ(ReadIesProfile("TILT=INCLUDE\n1\n2\n0 90\n1 1\n1,1,1,2,1\n1,2,0,0,0,1,1,1\n0\n90\n"
                           "0\n5 6\n",
                           tilted),
            IesStatus::kOk);
  EXPECT_FLOAT_EQ(tilted.Sample(0, 0), 5.0f);
}

TEST(IesProfileTest, BrokenFilesAreRefused) {
  struct Case {
    const char* text;
    IesStatus status;
  };
  const Case cases[] = {
      {"", IesStatus::kNoHeader},
      {"IESNA:LM-63-2002\n1 1 1 2 1 1 2 0 0 0 1 1 1\n", IesStatus::kNoHeader},
      {"TILT=NONE\n1 1 1 2 1 1 2 0 0 0 1 1 1\n0 90\n0\n80\n", IesStatus::kBadNumbers},
      {"TILT=NONE\n1 1 1 0 1 1 2 0 0 0 1 1 1\n", IesStatus::kBadAngles},
      {"TILT=NONE\n1 1 1 2 1 1 2 0 0 0 1 1 1\n90 0\n0\n80 40\n", IesStatus::kBadAngles},
      {"TILT=NONE\n1 1 1 2 1 1 2 0 0 0 1 1 1\n0 190\n0\n80 40\n", IesStatus::kBadAngles},
      {"TILT=NONE\n1 1 1 99999999 1 1 2 0 0 0 1 1 1\n", IesStatus::kTooLarge},
      {"TILT=NONE\n1 1 1 1e300 1 1 2 0 0 0 1 1 1\n", IesStatus::kBadNumbers},
      {"TILT=NONE\n1 1 1 2.5 1 1 2 0 0 0 1 1 1\n", IesStatus::kBadNumbers},
      {"TILT=NONE\n1 1 1 2 1 1 2 0 0 0 1 1 1\n0 nan\n0\n80 40\n", IesStatus::kBadNumbers},
      {"TILT=NONE\n1 1 1 2 1 1 x 0 0 0 1 1 1\n", IesStatus::kBadNumbers},
      // A candela beyond what a float holds (itself, or by the multiplier).
      {"TILT=NONE\n1 1 1 2 1 1 2 0 0 0 1 1 1\n0 90\n0\n80 4e300\n", IesStatus::kBadNumbers},
      {"TILT=NONE\n1 1 1e30 2 1 1 2 0 0 0 1 1 1\n0 90\n0\n80 4e30\n", IesStatus::kBadNumbers},
  };
  for (const Case& c : cases) {
    IesProfile profile;
    EXPECT_EQ(ReadIesProfile(c.text, profile), c.status) << c.text;
  }
}

// The starter profile that ships with the program reads, brightest off the nadir.
TEST(IesProfileTest, StarterProfileReads) {
  std::ifstream in(
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "light" / "profile" / "Wall Wash1.ies",
      std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  IesProfile profile;
  ASSERT_EQ(ReadIesProfile(text, profile), IesStatus::kOk);
  EXPECT_GT(profile.Sample(30, 0), profile.Sample(0, 0));
  EXPECT_GT(profile.Sample(30, 0), profile.Sample(30, 180));
  EXPECT_FLOAT_EQ(profile.Sample(90, 0), 0.0f);
  // The lights' default profile is the same beam as a picture.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "light" /
                                      "profile" / "Light Profile14.dds"));
}

}  // namespace
}  // namespace caldrix
