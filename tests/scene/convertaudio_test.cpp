/*
 * Checks ConvertAudioFile on real files: a stereo tone at 48000 samples per second has to come out
 * as a two-channel file at 44100 without a message, and a text file named like an MP3 has to be
 * refused. The fixture routes the message presenter into a vector, so each test can count and read
 * what the user would be told.
 */
#include "scene/convertaudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "platform/audio.h"
#include "support/tempdir.h"
#include "wavefixture.h"

namespace caldrix::test {
namespace {

class ConvertAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The initialiser of a function-local static runs once per process, so later tests reuse the
    // loaded table and only repeat the assertion.
    static const bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(stringsLoaded);
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return 0;
    });
  }
  // The presenter holds a pointer to this fixture, so it is replaced before the fixture goes away
  // and no message can reach a dead vector.
  void TearDown() override { SetMessagePresenter({}); }

  TempDir temp;
  std::vector<std::string> messages;
};

TEST_F(ConvertAudioTest, StereoFortyEightKilohertzBecomesPcmAtFortyFourOne) {
  const std::vector<int16_t> tone = MakeTone(48000, 440.0f, 1.5f, 2);
  // MP3 where this libsndfile writes it, else FLAC: both go through the decoder.
  std::filesystem::path source;
  for (const char* name : {"tone.mp3", "tone.flac"}) {
    const std::filesystem::path file = temp.path() / name;
    if (platform::WriteWaveFile(file.string(), tone, 2, 48000)) {
      source = file;
      break;
    }
  }
  ASSERT_FALSE(source.empty());
  RecordProperty("source", source.filename().string());
  const std::filesystem::path target = temp.path() / "out.wav";
  ASSERT_TRUE(ConvertAudioFile(PortableFromNative(target), PortableFromNative(source)));
  platform::AudioFileInfo info;
  ASSERT_TRUE(platform::ReadAudioFileInfo(target.string(), info));
  EXPECT_EQ(info.rate, 44100);
  EXPECT_EQ(info.channels, 2);
  // The same duration within a frame (lossy coders may pad their last block).
  EXPECT_NEAR(double(info.frames) / info.rate, 1.5, 0.05);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ConvertAudioTest, UnreadableFilesAreReportedAndWriteNothing) {
  LogCapture log;
  const std::filesystem::path source = temp.Write("notes.mp3", "these are not sound samples");
  const std::filesystem::path target = temp.path() / "out.wav";
  EXPECT_FALSE(ConvertAudioFile(PortableFromNative(target), PortableFromNative(source)));
  EXPECT_FALSE(std::filesystem::exists(target));
  // A refusal may leave neither the target nor a partial file beside it, out.wav.part here.
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("MP3, WAV nebo WMA"), std::string::npos);
  EXPECT_TRUE(log.Contains("source="));
}

}  // namespace
}  // namespace caldrix::test
