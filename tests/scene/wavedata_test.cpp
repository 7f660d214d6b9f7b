/*
 * Feeds wave files built in memory, sound and broken, to the loader and to the usability check, by
 * way of a temporary file. The two answers are tested apart because they can differ.
 */
#include "scene/wavedata.h"

#include <gtest/gtest.h>

#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "support/tempdir.h"
#include "wavefixture.h"

namespace caldrix::test {
namespace {

struct WaveCase {
  const char* what;
  std::string bytes;
  // What the caller asks of the loader; the two flags below are the expected answers of the loader
  // and of the usability check.
  bool mono;
  bool loads;
  bool usable;
};

TEST(WaveData, LoadsOnlyWholePcmWavesAndJudgesUsability) {
  const std::vector<int16_t> tone = MakeTone(44100, 1000.0f, 0.5f);
  // Stereo data is usable yet fails to load when mono is asked for, while the 8 kHz file loads but
  // is not usable.
  const std::vector<WaveCase> cases = {
      {"mono 44.1 kHz", MakeWaveBytes(1, 1, 44100, tone), true, true, true},
      {"18-byte format block", MakeWaveBytes(1, 1, 44100, tone, 18), true, true, true},
      {"stereo asked as 3D", MakeWaveBytes(1, 2, 44100, tone), true, false, true},
      {"stereo asked plain", MakeWaveBytes(1, 2, 44100, tone), false, true, true},
      {"not PCM", MakeWaveBytes(3, 1, 44100, tone), false, false, false},
      {"8 kHz", MakeWaveBytes(1, 1, 8000, tone), true, true, false},
      {"not RIFF", "this is not a wave file at all", false, false, false},
      {"format block too short", MakeWaveBytes(1, 1, 44100, tone, 14), false, false, false},
      {"truncated data chunk", MakeWaveBytes(1, 1, 44100, tone, 16, 1000000), false, false, false},
  };
  TempDir temp;
  SuperFileMgr files;
  for (const WaveCase& c : cases) {
    const std::string path = PortableFromNative(temp.Write("case.wav", c.bytes));
    WaveFormat format;
    // Starts at -1, so that the 0 expected after a failed load proves that the loader wrote it.
    float duration = -1.0f;
    const auto data = LoadWaveData(path, format, c.mono, &duration, &files);
    EXPECT_EQ(data.has_value(), c.loads) << c.what;
    EXPECT_EQ(IsWaveFileUsable(path, &files), c.usable) << c.what;
    if (data && format.channels == 1) {
      // The size is in bytes, two for a 16-bit sample. Stereo is left out, as its samples are
      // shared between two channels.
      EXPECT_EQ(data->size(), tone.size() * 2) << c.what;
      EXPECT_NEAR(duration, tone.size() / double(format.samplesPerSec), 1e-4) << c.what;
    }
    if (!data) {
      EXPECT_EQ(duration, 0.0f) << c.what;
    }
  }
}

TEST(WaveData, MissingFileGivesNothing) {
  SuperFileMgr files;
  WaveFormat format;
  EXPECT_FALSE(LoadWaveData("c:\\no\\such\\file.wav", format, false, nullptr, &files));
  EXPECT_FALSE(IsWaveFileUsable("c:\\no\\such\\file.wav", &files));
}

}  // namespace
}  // namespace caldrix::test
