#include "animation/animctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animation/animservices.h"
#include "environment/quaternion.h"
#include "foundation/log.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix {
namespace {

// A figure of three parts (root, its root bone, an arm on the bone) and a clock the test
// moves by hand.
class AnimCtrlTest : public testing::Test {
 protected:
  void SetUp() override {
    AnimServices services;
    services.clock = [this] { return clock; };
    SetAnimServices(services);
    auto root = std::make_unique<ModelPart>("root", nullptr);
    auto bone = std::make_unique<ModelPart>("root_bone", nullptr);
    bone->AddChild(std::make_unique<ModelPart>("arm", nullptr));
    root->AddChild(std::move(bone));
    model.SetRootPart(std::move(root));
  }
  void TearDown() override { SetAnimServices({}); }

  ModelPart& Part(const char* name) { return *model.Root()->FindByName(name); }
  static Point3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

  // One track per name, keys at 0 and `length` seconds moving x from `from` to `to`.
  static void Slide(Anim& clip, std::vector<std::string> parts, float length, float from,
                    float to) {
    clip.duration = length;
    for (const std::string& part : parts) {
      AnimTrack track{part, {}, false};
      track.keys.push_back({0.0f, {from, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}});
      track.keys.push_back({length, {to, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}});
      clip.tracks.push_back(track);
    }
  }

  float clock = 10.0f;
  Model model{"test\\figure.cxm"};
};

TEST_F(AnimCtrlTest, SamplingBetweenKeysIsSlerpAndLerp) {
  Anim clip("walk.cxa");
  clip.duration = 1.0f;
  AnimTrack bone{"root_bone", {}, false};
  const Quaternion q0{0, 0, 0, 1};
  const Quaternion q1{0, 0.7071068f, 0, 0.7071068f};  // 90 degrees about y
  bone.keys.push_back({0.0f, {0, 40, 0}, {1, 1, 1}, q0});
  bone.keys.push_back({1.0f, {10, 44, 20}, {3, 1, 1}, q1});
  AnimTrack arm{"arm", {}, false};
  arm.keys.push_back({0.0f, {1, 0, 0}, {1, 1, 1}, q0});
  arm.keys.push_back({0.25f, {2, 0, 0}, {1, 1, 1}, q0});
  arm.keys.push_back({1.0f, {5, 0, 0}, {1, 1, 1}, q0});
  clip.tracks = {bone, arm};

  AnimInst instance(clip, 0.0f, false);
  ASSERT_TRUE(instance.Bind(model));
  EXPECT_TRUE(instance.Evaluate(0.5f));
  const AnimChannel& b = instance.channels()[0];
  // Half of a 90-degree turn: 45 degrees about y.
  const float half = std::sin(static_cast<float>(M_PI) / 8.0f);
  const float halfW = std::cos(static_cast<float>(M_PI) / 8.0f);
  EXPECT_NEAR(b.rotation.x, 0.0f, 1e-5f);
  EXPECT_NEAR(b.rotation.y, half, 1e-5f);
  EXPECT_NEAR(b.rotation.z, 0.0f, 1e-5f);
  EXPECT_NEAR(b.rotation.w, halfW, 1e-5f);
  EXPECT_NEAR(b.position.x, 5.0f, 1e-5f);
  EXPECT_NEAR(b.position.y, 42.0f, 1e-5f);
  EXPECT_NEAR(b.position.z, 10.0f, 1e-5f);
  EXPECT_NEAR(b.scale.x, 2.0f, 1e-5f);
  // The arm is between its second and third keys: 2 + 3 * (0.25 / 0.75).
  EXPECT_NEAR(instance.channels()[1].position.x, 3.0f, 1e-5f);
  EXPECT_EQ(instance.channels()[1].cursor, 1);

  // At the last key and after it, the last key holds; a clip that does not loop has ended.
  EXPECT_FALSE(instance.Evaluate(1.0f));
  EXPECT_NEAR(instance.channels()[1].position.x, 5.0f, 1e-6f);
  EXPECT_FALSE(instance.Evaluate(7.0f));
  EXPECT_NEAR(instance.channels()[1].position.x, 5.0f, 1e-6f);
  // Going back in time wraps the key search round.
  instance.Evaluate(0.1f);
  EXPECT_NEAR(instance.channels()[1].position.x, 1.4f, 1e-5f);
}

TEST_F(AnimCtrlTest, LoopingClipWrapsByItsDuration) {
  Anim clip("loop.cxa");
  Slide(clip, {"arm"}, 2.0f, 0.0f, 8.0f);
  AnimInst instance(clip, 0.0f, true);
  ASSERT_TRUE(instance.Bind(model));
  EXPECT_TRUE(instance.Evaluate(5.0f));  // 5 mod 2 = 1: halfway
  EXPECT_NEAR(instance.channels()[0].position.x, 4.0f, 1e-5f);
}

TEST_F(AnimCtrlTest, PoseIsWrittenIntoThePartsWithMirrorAndScale) {
  Anim clip("pose.cxa");
  clip.duration = 1.0f;
  AnimTrack arm{"arm", {}, true};
  arm.keys.push_back({0.0f, {3, 4, 5}, {2, 1, 1}, {0, 0, 0, 1}});
  clip.tracks = {arm};
  AnimCtrl control(model);
  control.StartAnim(clip, false, 0.0f, 0.0f);
  // Started from idle, the pose shows at once.
  const Matrix& local = Part("arm").local;
  EXPECT_FLOAT_EQ(local.m[0][0], -2.0f);
  EXPECT_FLOAT_EQ(local.m[1][1], -1.0f);
  EXPECT_FLOAT_EQ(local.m[2][2], -1.0f);
  EXPECT_EQ(Translation(local), (Point3{3, 4, 5}));
  EXPECT_TRUE(model.flags & kModelTransformsDirty);
  // An unchanged pose does not dirty the model again.
  model.RefreshTransforms();
  control.Update();
  EXPECT_FALSE(model.flags & kModelTransformsDirty);
}

TEST_F(AnimCtrlTest, FadesBlendAndEndAsTheyShould) {
  Anim walk("walk.cxa"), wave("wave.cxa"), other("other.cxa"), idle("idle.cxa");
  Slide(walk, {"root_bone", "arm"}, 4.0f, 0.0f, 0.0f);
  Slide(wave, {"root_bone", "arm"}, 4.0f, 10.0f, 10.0f);
  Slide(other, {"arm"}, 4.0f, 20.0f, 20.0f);
  Slide(idle, {"root_bone", "arm"}, 4.0f, 30.0f, 30.0f);
  AnimCtrl control(model);
  EXPECT_FALSE(control.IsPlaying(nullptr));
  EXPECT_EQ(control.GetTimeLeft(), 0.0f);

  control.StartAnim(walk, true, 0.0f, 0.0f);
  EXPECT_TRUE(control.IsPlaying(nullptr));
  EXPECT_TRUE(control.IsPlaying(&walk));
  EXPECT_FALSE(control.IsPlaying(&wave));
  EXPECT_EQ(control.GetTimeLeft(), AnimCtrl::kForever);

  // A one-second fade to a clip of the same parts: halfway, the pose is halfway.
  control.StartAnim(wave, false, 1.0f, 0.0f);
  ASSERT_NE(control.next(), nullptr);
  clock += 0.5f;
  EXPECT_TRUE(control.Update());
  EXPECT_NEAR(Translation(Part("arm").local).x, 5.0f, 1e-4f);
  EXPECT_NEAR(control.GetTimeLeft(), 3.5f, 1e-5f);

  // Starting during the fade: the clip fading in becomes current at once.
  control.StartAnim(idle, false, 1.0f, 0.0f);
  EXPECT_EQ(&control.current()->clip(), &wave);
  EXPECT_EQ(&control.next()->clip(), &idle);
  clock += 1.0f;
  control.Update();
  EXPECT_EQ(&control.current()->clip(), &idle);
  EXPECT_EQ(control.next(), nullptr);

  // A clip moving other parts takes over without a fade, whatever blend is asked.
  control.StartAnim(other, false, 2.0f, 0.0f);
  EXPECT_EQ(&control.current()->clip(), &other);
  EXPECT_EQ(control.next(), nullptr);

  // A fade longer than what is left of the current clip is cut to that.
  clock += 3.0f;  // 1 s of `other` left
  control.StartAnim(walk, false, 5.0f, 0.0f);
  control.StartAnim(walk, false, 0.0f, 0.0f);
  control.StartAnim(wave, false, 5.0f, 0.0f);
  EXPECT_NEAR(control.blendDuration(), 4.0f, 1e-5f);

  // A clip that does not loop ends and leaves its last pose.
  clock += 10.0f;
  EXPECT_FALSE(control.Update());
  EXPECT_FALSE(control.IsPlaying(nullptr));
  EXPECT_NEAR(Translation(Part("arm").local).x, 10.0f, 1e-4f);
}

TEST_F(AnimCtrlTest, TracksOfMissingPartsAreSkippedWithOneLogLine) {
  Anim clip("tail.cxa");
  Slide(clip, {"tail", "arm"}, 1.0f, 0.0f, 2.0f);
  LogCapture log;
  AnimCtrl control(model);
  control.StartAnim(clip, true, 0.0f, 0.5f);
  EXPECT_TRUE(log.Contains("Animation tail.cxa: Part tail not found in model test\\figure.cxm"))
      << testing::PrintToString(log.Lines());
  EXPECT_NEAR(Translation(Part("arm").local).x, 1.0f, 1e-5f);
  ASSERT_NE(control.current(), nullptr);
  EXPECT_EQ(control.current()->channels()[0].part, nullptr);
}

TEST_F(AnimCtrlTest, ClipWithoutTracksStartsNothing) {
  Anim empty("empty.cxa");
  AnimCtrl control(model);
  control.StartAnim(empty, true, 0.0f, 0.0f);
  EXPECT_FALSE(control.IsPlaying(nullptr));
  EXPECT_FALSE(control.Update());
}

}  // namespace
}  // namespace caldrix
