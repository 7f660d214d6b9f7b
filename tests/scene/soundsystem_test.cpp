/*
 * Checks volume conversion on its own, then plays generated waves through a sound system that
 * renders into memory and judges them by loudness. The fixture installs the system and file
 * manager as globals and links the mute to the scene's effect list. Each test calls Init itself
 * before it makes effects, because an effect made without a device keeps an unloaded sound. Tests
 * that need rendered output skip when loopback is not available.
 */
#include "scene/soundsystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commandfixture.h"
#include "foundation/log.h"
#include "persist/keyvaluefile.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "scene/sound.h"
#include "scene/soundeffect.h"
#include "support/tempdir.h"
#include "wavefixture.h"

namespace caldrix::test {
namespace {

// The level is 2000 * log10 of the combined fraction: 50 percent gives -602 and 10 percent gives
// -2000. Above 100 percent it is capped at 0. One percent at master 50 would come to about -4602
// by that formula, yet the expected result is full silence at -10000.
TEST(SoundVolume, HundredthsOfADecibelFollowTheMasterVolume) {
  struct Row {
    int percent, master, expected;
  };
  for (const Row& row : std::vector<Row>{{100, 100, 0},
                                         {50, 100, -602},
                                         {1, 50, -10000},
                                         {0, 100, -10000},
                                         {200, 100, 0},
                                         {10, 100, -2000}}) {
    EXPECT_EQ(SoundSystem::VolumeToHundredthsDb(row.percent, row.master), row.expected)
        << row.percent << " at " << row.master;
  }
  EXPECT_FLOAT_EQ(SoundSystem::HundredthsDbToGain(0), 1.0f);
  EXPECT_NEAR(SoundSystem::HundredthsDbToGain(-602), 0.5f, 0.001f);
  // Silence must be exactly zero gain, not merely a very small one, hence no tolerance.
  EXPECT_EQ(SoundSystem::HundredthsDbToGain(SoundSystem::kSilent), 0.0f);
}

// A sound system rendering into memory, its files from a scratch folder, and the scene's
// effect list behind its mute.
class SoundSystemTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(SoundEffect::TypeId, &GetCreatorSoundEffect()));
    SetSuperFileMgr(&files);
    SoundSystem::Install(&system);
    system.SetEffectList([this] { return &scene->effects; });
    // Both waves run at 44100 Hz. The mono tone lasts one second, which the duration checks below
    // rely on.
    tonePath = PortableFromNative(
        temp.Write("tone.wav", MakeWaveBytes(1, 1, 44100, MakeTone(44100, 1000.0f, 1.0f))));
    stereoPath = PortableFromNative(
        temp.Write("stereo.wav", MakeWaveBytes(1, 2, 44100, MakeTone(44100, 1000.0f, 0.5f, 2))));
  }
  // Effects go first and their queued deletes are flushed while the system and file manager are
  // still installed, so no effect outlives what its sound came from.
  void TearDown() override {
    scene->effects.RemoveMatching(nullptr, nullptr);
    table.FlushDeletes();
    SoundSystem::Install(nullptr);
    SetSuperFileMgr(nullptr);
    CommandTest::TearDown();
  }
  SoundEffect* Place(const std::string& path, const Point3& at, float maxDist = 6000.0f) {
    auto* effect = static_cast<SoundEffect*>(table.CreateObject(SoundEffect::TypeId));
    KeyValueFile definition;
    definition.Set("Path", path);
    definition.SetFloat("MaxDist", maxDist);
    // Looping keeps a placed effect alive however late it is stepped; the one-shot test builds its
    // effect without this key.
    definition.Set("Loop", "1");
    effect->Init(definition, at);
    scene->effects.push_back(effect->handle);
    return effect;
  }
  // The RMS of a tenth of a second rendered after a short settling time.
  float RenderRms() {
    // Two interleaved channels of 4800 frames, a tenth of a second at 48000 Hz. The first call's
    // 2400 frames are overwritten by the second, so the start of playback does not count in the
    // result.
    std::vector<float> out(2 * 4800);
    system.RenderLoopback(out.data(), 2400);
    system.RenderLoopback(out.data(), 4800);
    double sum = 0.0;
    for (float v : out) sum += double(v) * v;
    return static_cast<float>(std::sqrt(sum / out.size()));
  }

  SuperFileMgr files;
  TempDir temp;
  SoundSystem system;
  std::string tonePath;
  std::string stereoPath;
};

TEST_F(SoundSystemTest, WithoutADeviceSoundsStayUnloadedAndEffectsSilent) {
  LogCapture log;
  EXPECT_FALSE(system.Init());
  SoundEffect* effect = Place(tonePath, {0, 0, 48});
  // The effect still holds a sound object; only its data is missing.
  ASSERT_NE(effect->sound(), nullptr);
  EXPECT_FALSE(effect->sound()->loaded());
  EXPECT_FALSE(effect->audible());
  EXPECT_TRUE(log.Contains("sound is disabled"));
  EXPECT_TRUE(effect->Step(100.0f, 0.1f));
}

TEST_F(SoundSystemTest, PlacedToneIsHeardNearAndNotBeyondItsMaximumDistance) {
  if (!system.Init(48000)) GTEST_SKIP() << "no loopback rendering in this OpenAL";
  SoundEffect* near = Place(tonePath, {0, 0, 48});
  ASSERT_TRUE(near->audible());
  EXPECT_GT(RenderRms(), 0.1f);
  // The near tone must be gone before the second measurement, or it would drown the result. The
  // next one stands at z = 400 with a maximum distance of 200.
  scene->effects.RemoveMatching(nullptr, nullptr);
  table.FlushDeletes();
  Place(tonePath, {0, 0, 400}, 200.0f);
  EXPECT_LT(RenderRms(), 1e-4f);
}

TEST_F(SoundSystemTest, MuteIsAFlagAndEffectsMadeWhilePausedStartMuted) {
  if (!system.Init(48000)) GTEST_SKIP() << "no loopback rendering in this OpenAL";
  Place(tonePath, {0, 0, 48});
  system.MuteAll();
  // Muting twice and unmuting once must bring the sound back, which a counter would not do.
  system.MuteAll();
  EXPECT_LT(RenderRms(), 1e-4f);
  SoundEffect* late = Place(tonePath, {0, 0, 60});
  EXPECT_TRUE(late->muted);
  system.UnmuteAll();
  EXPECT_FALSE(system.paused());
  EXPECT_FALSE(late->muted);
  EXPECT_GT(RenderRms(), 0.1f);
}

// A positional voice needs a mono wave whose first request was already positional. The stereo file
// has its own path, so it does not affect the later requests for the tone.
TEST_F(SoundSystemTest, ThreeDimensionalSoundsNeedMonoAndTheirFirstRequest) {
  if (!system.Init(48000)) GTEST_SKIP() << "no loopback rendering in this OpenAL";
  SoundEffect* stereo = Place(stereoPath, {0, 0, 48});
  EXPECT_FALSE(stereo->audible());
  // Asked plain first (the ambient sound), the cached sound gives no positional voice.
  auto* ambient = static_cast<SoundEffect*>(table.CreateObject(SoundEffect::TypeId));
  scene->effects.push_back(ambient->handle);
  ambient->SetSound(tonePath, 100, 0.0f);
  EXPECT_TRUE(ambient->audible());
  EXPECT_NEAR(ambient->duration, 1.0f, 1e-3f);
  SoundEffect* placed = Place(tonePath, {0, 0, 48});
  EXPECT_FALSE(placed->audible());
  EXPECT_EQ(placed->sound(), nullptr);
}

TEST_F(SoundSystemTest, OneShotLivesForTheWaveLength) {
  if (!system.Init(48000)) GTEST_SKIP() << "no loopback rendering in this OpenAL";
  auto* effect = static_cast<SoundEffect*>(table.CreateObject(SoundEffect::TypeId));
  KeyValueFile definition;
  definition.Set("Path", tonePath);
  effect->Init(definition, {0, 0, 48});
  EXPECT_NEAR(effect->duration, 1.0f, 1e-3f);
  // Half a second lies within the one-second wave, while 1.01 is just past its end, where Step
  // reports the effect finished.
  EXPECT_TRUE(effect->Step(0.5f, 0.1f));
  EXPECT_FALSE(effect->Step(1.01f, 0.1f));
  // This effect never entered the scene's list, so clearing that list would miss it; queued here,
  // it is freed by the flush in TearDown.
  table.QueueDelete(effect);
}

}  // namespace
}  // namespace caldrix::test
