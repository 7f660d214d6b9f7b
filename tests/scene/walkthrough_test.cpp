/*
 * Runs the walkthrough against a recording effect host and checks the butterflies, ambient sound
 * and water sounds it adds to the scene and takes out again. The host makes its effects through
 * the object table, which relies on the creators that the fixture attaches in SetUp. Effects land
 * in the scene's list as handles, and the tests count or resolve them there. Starting and stopping
 * also switch the scene's walkthrough flag, which decides whether the scene passes on requests for
 * water sounds.
 */
#include "scene/walkthrough.h"

#include <gtest/gtest.h>

#include "persist/settings.h"
#include "scenefixture.h"

namespace caldrix::test {
namespace {

// A live effect of a kind of the table, with a name and a place.
class TestEffect : public Control {
 public:
  TestEffect(const ObjectRef& handle, int32_t typeId) : Control(handle), typeId_(typeId) {}
  int32_t GetTypeId() const override { return typeId_; }
  std::string name;
  Point3 position;

 private:
  int32_t typeId_;
};

class RecordingEffectHost : public EffectHost {
 public:
  Control* Make(int32_t typeId, const std::string& name, const Point3& position = {}) {
    // The cast holds because the creators attached by the fixture build a TestEffect for the kinds
    // used here; they must be attached before the first call.
    auto* effect = static_cast<TestEffect*>(GetObjectTable()->CreateObject(typeId));
    effect->name = name;
    effect->position = position;
    return effect;
  }
  Control* CreateButterfly() override { return Make(kButterflyTypeId, "butterfly"); }
  Control* CreateSoundEffect(const std::string& path, int32_t) override {
    sounds.push_back(path);
    return Make(kSoundEffectTypeId, "ambient");
  }
  Control* CreateEffect(std::string_view name, const Point3& position, const ObjectRef&) override {
    // The kind is the same whatever name is asked for; the name and position are kept so that
    // EffectName and SoundPosition can give them back.
    return Make(kSoundEffectTypeId, std::string(name), position);
  }
  std::string EffectName(Control& effect) override { return static_cast<TestEffect&>(effect).name; }
  Point3 SoundPosition(Control& effect) override {
    return static_cast<TestEffect&>(effect).position;
  }
  void PauseSceneSounds() override { ++pauses; }
  void ResumeSceneSounds() override { ++resumes; }
  void AdvanceFrame() override { ++frames; }
  std::vector<std::string> sounds;
  int pauses = 0;
  int resumes = 0;
  int frames = 0;
};

class WalkthroughTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kButterflyTypeId, &butterflyCreator));
    ASSERT_TRUE(registry.AttachFactory(kSoundEffectTypeId, &soundCreator));
    ASSERT_TRUE(registry.AttachFactory(kEffectTypeId, &effectCreator));
    walker = std::make_unique<Walkthrough>(*scene, settings, &effects);
  }
  // The walkthrough goes before the design it registered with.
  void TearDown() override {
    walker.reset();
    SceneTest::TearDown();
  }
  int32_t CountNamed(const std::string& name) {
    int32_t count = 0;
    for (const ObjectRef& ref : scene->effects) {
      // Butterflies have their own kind but are looked up as kEffectTypeId, so the counts rely on
      // that lookup accepting them too. A handle whose object is gone gives null and is not
      // counted.
      auto* effect = static_cast<TestEffect*>(table.Resolve(ref, kEffectTypeId));
      if (effect && effect->name == name) ++count;
    }
    return count;
  }

  struct Creator : ControlCreator {
    explicit Creator(int32_t id) : id(id) {}
    Control* Create(const ObjectRef& handle) override { return new TestEffect(handle, id); }
    int32_t GetTypeId() const override { return id; }
    // The id must be in the type table, since the result of the lookup is used without a check.
    const char* GetTypeName() const override { return FindTypeInfo(id)->name; }
    void BuildPropTemplate() override {}
    int32_t id;
  };
  // The registry is given the addresses of these creators, so they are members and not locals of
  // SetUp.
  Creator butterflyCreator{kButterflyTypeId};
  Creator soundCreator{kSoundEffectTypeId};
  Creator effectCreator{kEffectTypeId};
  // Declared before the walker, which sees later changes to the settings and holds a pointer to
  // the effect host, so both outlive it.
  Settings settings;
  RecordingEffectHost effects;
  std::unique_ptr<Walkthrough> walker;
  Walkthrough& walk() { return *walker; }
};

TEST_F(WalkthroughTest, WildlifeAmountGivesTwoButterfliesPerStep) {
  const int32_t amounts[] = {0, 1, 3, 4};
  // Amounts 1 and 3 give 2 and 6 butterflies, but 4 is past the last step and gives none, not 8.
  const int32_t expected[] = {0, 2, 6, 0};
  for (size_t i = 0; i < 4; ++i) {
    settings.WildlifeAmt = amounts[i];
    walk().StartWalkthrough(true);
    EXPECT_EQ(CountNamed("butterfly"), expected[i]) << amounts[i];
    EXPECT_TRUE(scene->walkthrough);
    walk().StopWalkthrough();
    EXPECT_EQ(CountNamed("butterfly"), 0);
    EXPECT_FALSE(scene->walkthrough);
  }
  // Four rounds of start and stop advance 16 frames, four a round.
  EXPECT_EQ(effects.frames, 16);
  EXPECT_EQ(host.tools.back().first, 5);
}

TEST_F(WalkthroughTest, StoppingRemovesOnlyButterfliesAndTheAmbientSound) {
  Control* fire = effects.Make(kEffectTypeId, "fire");
  // The fire is made directly through the host, so the test has to list it in the scene itself. It
  // stands for an effect that the walkthrough did not add.
  scene->effects.push_back(fire->handle);
  settings.WildlifeAmt = 1;
  settings.SoundVolume = 50;
  walk().StartWalkthrough(false);
  EXPECT_EQ(host.tools.back().first, 17);
  EXPECT_EQ(effects.resumes, 1);
  walk().StopWalkthrough();
  EXPECT_EQ(effects.pauses, 1);
  ASSERT_EQ(scene->effects.size(), 1u);
  EXPECT_EQ(scene->effects[0], fire->handle);
  EXPECT_EQ(walk().ambientSound(), (ObjectRef{-1, 0}));
  // A second stop does nothing.
  walk().StopWalkthrough();
  EXPECT_EQ(effects.pauses, 1);
}

// Objects ask the scene for their water sound: only while the walkthrough runs, through the
// walkthrough that registered itself, and no more once it is gone.
TEST_F(WalkthroughTest, TheSceneHandsWaterSoundsToItsWalkthrough) {
  EXPECT_TRUE(scene->AddWaterSoundEffect({0, 0, 0}, {}).IsNone()) << "not walking";
  walk().StartWalkthrough(false);
  EXPECT_FALSE(scene->AddWaterSoundEffect({0, 0, 0}, {}).IsNone());
  EXPECT_EQ(walk().waterSounds().size(), 1u);
  walk().StopWalkthrough();
  walker.reset();
  EXPECT_EQ(scene->walkthroughDriver(), nullptr);
  // The flag is set by hand, so that the lack of a walkthrough is the one reason left for the
  // refusal.
  scene->walkthrough = true;
  EXPECT_TRUE(scene->AddWaterSoundEffect({0, 0, 0}, {}).IsNone()) << "no walkthrough left";
  scene->walkthrough = false;
}

TEST_F(WalkthroughTest, OneWaterSoundServesNearbyFeatures) {
  // Called on the walkthrough directly and without a start: the check that it is running applies
  // to calls that come through the scene.
  const ObjectRef first = walk().AddWaterSoundEffect({0, 0, 0}, {});
  EXPECT_NE(first.Index, -1);
  // The first sound is within the reach of 240, so it serves this place too and an empty handle
  // comes back.
  EXPECT_EQ(walk().AddWaterSoundEffect({200, 0, 100}, {}).Index, -1);  // 223 in away
  // A distance equal to the reach counts as out of it, so a second sound is made.
  const ObjectRef far = walk().AddWaterSoundEffect({240, 0, 0}, {});   // exactly at the reach
  EXPECT_NE(far.Index, -1);
  EXPECT_EQ(walk().waterSounds().size(), 2u);
  EXPECT_EQ(scene->effects.size(), 2u);

  // Removing an owner's effects deletes them; the water-sound list is left alone.
  std::vector<ObjectRef> owned = {first, {-1, 0}};
  walk().RemoveEffects(owned);
  EXPECT_TRUE(owned.empty());
  EXPECT_EQ(scene->effects.size(), 1u);
  EXPECT_EQ(walk().waterSounds().size(), 2u);
  EXPECT_EQ(table.Resolve(first, kEffectTypeId), nullptr);
  // The deleted sound no longer blocks a new one near it.
  EXPECT_NE(walk().AddWaterSoundEffect({-100, 0, 0}, {}).Index, -1);
}

}  // namespace
}  // namespace caldrix::test
