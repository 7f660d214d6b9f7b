#include "scene/planshadows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "persist/settings.h"
#include "render/device/device.h"
#include "render/shaders/meshdraw.h"
#include "render/testobject.h"
#include "render/viewtest.h"

namespace caldrix {
namespace {

// A box standing on the ground that draws its mesh in whatever pass is current.
class PlanShadowBox : public test::RenderTestObject {
 public:
  PlanShadowBox(Point3 lo, Point3 hi)
      : RenderTestObject(test::MakeBox3(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z)),
        mesh_(test::MakeBox(lo, hi)) {}
  void Draw() override {
    DrawMesh(*mesh_, this, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  }

 private:
  std::unique_ptr<Mesh> mesh_;
};

TEST(PlanShadowDirectionTest, CustomAnglesMoveOneOffsetAlongTheNearerAxis) {
  struct Case {
    int degrees;
    float x, z;
  };
  const float k = 1.0f / std::cos(30.0f * 3.14159265f / 180.0f);
  const Case cases[] = {{315, 1.0f, -1.0f},
                        {0, 1.0f, 0.0f},
                        {90, 0.0f, 1.0f},
                        {180, -1.0f, 0.0f},
                        {30, k * std::cos(0.5235988f), k * std::sin(0.5235988f)}};
  for (const Case& c : cases) {
    const Point3 d = PlanShadowDirection(true, c.degrees, 0.0f, 0.0f);
    EXPECT_NEAR(d.x, c.x, 1e-4f) << c.degrees;
    EXPECT_NEAR(d.y, 0.0f, 1e-6f) << c.degrees;
    EXPECT_NEAR(d.z, c.z, 1e-4f) << c.degrees;
  }
  // 30 degrees: length 1 / cos 30.
  const Point3 d = PlanShadowDirection(true, 30, 0.0f, 0.0f);
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), k, 1e-4f);
  // Angles that are not numbers still give a direction.
  const Point3 n = PlanShadowDirection(false, 0, NAN, NAN);
  EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.z));
}

TEST(PlanShadowTargetTest, TargetsAreTwiceTheViewWithMarginsAndAtMost4096) {
  int w = 0, h = 0;
  PlanShadows::TargetSize(3000, 1500, w, h);
  EXPECT_EQ(w, 4096);
  EXPECT_EQ(h, 3064);
  PlanShadows::TargetSize(100, 50, w, h);
  EXPECT_EQ(w, 264);
  EXPECT_EQ(h, 164);
}

class PlanShadowsTest : public test::ShaderViewTest {
 protected:
  void SetUp() override {
    ShaderViewTest::SetUp();
    settings_.PlanShadowsEnabled = true;
    // The box's own shadow size (the design's is the scene's to give).
    box_->advFlags |= Object::kAdvOwnPlanShadowSize;
    box_->planShadowOffset = 12.0f;
    settings_.PlanShadowDarkness = 45;
    settings_.PlanShadowsUseCustomDir = true;
    settings_.PlanShadowsCustomDir = 0;
    objects_.push_back(box_.get());
    inputs_.renderOrder = &objects_;
    inputs_.settings = &settings_;
  }

  // One frame of the plan: the box and its shadow over a grey ground.
  platform::Image RenderPlan() {
    const float ground[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    Render(
        [&] {
          box_->Draw();
          shadows_.Draw(inputs_);
        },
        ground);
    return ReadScene();
  }

  // The view's frames until the shadows are built and shown at full strength.
  platform::Image RenderSettled() {
    inputs_.now += 10.0f;
    RenderPlan();
    shadows_.MarkDirty(inputs_.now - 5.0f, 0.0f);
    return RenderPlan();
  }

  // A pass over the same ground as `TopDown`, from `eyeHeight` above it.
  void PlanFrom(float eyeHeight, uint32_t mask) { TopDown(kPassPlan, 100.0f, mask, eyeHeight); }

  Settings settings_;
  // 40 inches square, 30 high, in the middle of a 200-inch view of 128 pixels.
  std::unique_ptr<PlanShadowBox> box_ =
      std::make_unique<PlanShadowBox>(Point3{-20, 0, -20}, Point3{20, 30, 20});
  std::vector<Object*> objects_;
  PlanShadows shadows_;
  PlanShadows::FrameInputs inputs_;
};

// Pixel of world (x, z) in the 128-pixel picture of -100..100 (z up the picture).
int PixelX(float x) { return static_cast<int>(std::lround((x + 100.0f) / 200.0f * 128.0f)); }
int PixelY(float z) { return static_cast<int>(std::lround((100.0f - z) / 200.0f * 128.0f)); }

// The shadow lies one offset beyond the box along the direction, at least a fifth darker than
// the ground; the other sides stay ground.
TEST_F(PlanShadowsTest, ABoxCastsItsShadowOneOffsetAlongTheDirection) {
  struct Case {
    int degrees;
    float x, z;    // a ground point inside the shadow (between the box's side and one offset)
    float ox, oz;  // the same point on the opposite side
  };
  const Case cases[] = {
      {0, 26, 0, -26, 0}, {90, 0, 26, 0, -26}, {180, -26, 0, 26, 0}, {270, 0, -26, 0, 26}};
  PlanFrom(500.0f, kRenderInteractive);
  const int ground = RenderSettled().Pixel(5, 5).r;
  ASSERT_GT(ground, 100);
  for (const Case& c : cases) {
    settings_.PlanShadowsCustomDir = c.degrees;
    const platform::Image picture = RenderSettled();
    const int shadow = picture.Pixel(PixelX(c.x), PixelY(c.z)).r;
    EXPECT_LE(shadow, ground * 8 / 10) << c.degrees;
    EXPECT_NEAR(picture.Pixel(PixelX(c.ox), PixelY(c.oz)).r, ground, 3) << c.degrees;
    // Past the offset (box side 20 + 12, and the blur's reach) the ground shows again.
    const float past = 20.0f + 12.0f + 6.0f;
    const float px = c.x == 0 ? 0 : (c.x > 0 ? past : -past);
    const float pz = c.z == 0 ? 0 : (c.z > 0 ? past : -past);
    EXPECT_NEAR(picture.Pixel(PixelX(px), PixelY(pz)).r, ground, 3) << c.degrees;
  }
}

// With the sun's direction the shadow lies on the side away from the sun.
TEST_F(PlanShadowsTest, TheSunGivesTheDirection) {
  settings_.PlanShadowsUseCustomDir = false;
  inputs_.hour = 10.0f;
  float angle = 0.0f, heading = 0.0f;
  settings_.GetSunPathHour(10.0f, true, angle, heading);
  const Point3 d = PlanShadowDirection(false, 0, angle, heading);
  PlanFrom(500.0f, kRenderInteractive);
  const platform::Image picture = RenderSettled();
  EXPECT_NEAR(shadows_.Direction().x, d.x, 1e-5f);
  EXPECT_NEAR(shadows_.Direction().z, d.z, 1e-5f);
  // Halfway along the offset beyond the box's side, on the nearer axis of the direction.
  const bool alongX = std::fabs(d.x) >= std::fabs(d.z);
  const float side = 20.0f + 6.0f;
  const float x = alongX ? (d.x > 0 ? side : -side) : d.x * 6.0f;
  const float z = alongX ? d.z * 6.0f : (d.z > 0 ? side : -side);
  const int ground = picture.Pixel(5, 5).r;
  EXPECT_LE(picture.Pixel(PixelX(x), PixelY(z)).r, ground * 8 / 10);
  EXPECT_NEAR(picture.Pixel(PixelX(-x), PixelY(-z)).r, ground, 3);
}

// A caster whose advanced flag is off, or that is hidden, casts nothing.
TEST_F(PlanShadowsTest, CastersThatAreSwitchedOffCastNothing) {
  PlanFrom(500.0f, kRenderInteractive);
  for (auto change : {+[](Object& o) { o.advFlags &= ~Object::kAdvPlanShadow; },
                      +[](Object& o) { o.flags &= ~Object::kCapPlanShadow; },
                      +[](Object& o) { o.flags |= Object::kHidden; }}) {
    box_->advFlags = Object::kDefaultAdvFlags | Object::kAdvOwnPlanShadowSize;
    box_->flags = Object::kDefaultFlags;
    change(*box_);
    const platform::Image picture = RenderSettled();
    EXPECT_NEAR(picture.Pixel(PixelX(26), PixelY(0)).r, picture.Pixel(5, 5).r, 3);
  }
}

// In the interactive view the shadows wait for a quiet second, then fade in over the next;
// a drag keeps them hidden while they are out of date.
TEST_F(PlanShadowsTest, TheViewRebuildsAfterAQuietSecondAndFadesIn) {
  PlanFrom(500.0f, kRenderInteractive);
  // Whether the frame asked for the next one: the view draws only when asked, and the quiet
  // second and the fade pass with no input.
  bool owedNext = false;
  auto shadowAt = [&](float now, bool captured = false) {
    inputs_.now = now;
    inputs_.mouseCaptured = captured;
    Device()->pictureSettling = false;
    const platform::Image picture = RenderPlan();
    owedNext = Device()->pictureSettling;
    return picture.Pixel(5, 5).r - picture.Pixel(PixelX(26), PixelY(0)).r;
  };
  EXPECT_LE(shadowAt(10.0f), 3);  // a new view: due a second later
  EXPECT_TRUE(shadows_.IsDirty());
  EXPECT_FLOAT_EQ(shadows_.DueTime(), 11.0f);
  EXPECT_TRUE(owedNext);
  EXPECT_LE(shadowAt(10.5f, true), 3);  // a drag pushes the rebuild on
  EXPECT_FLOAT_EQ(shadows_.DueTime(), 11.5f);
  EXPECT_FALSE(owedNext);         // the drag's own events draw, and its end does
  EXPECT_LE(shadowAt(11.5f), 3);  // built, fading in from nothing
  EXPECT_FALSE(shadows_.IsDirty());
  EXPECT_TRUE(owedNext);
  const int half = shadowAt(12.0f);
  EXPECT_TRUE(owedNext);
  const int full = shadowAt(12.6f);
  EXPECT_FALSE(owedNext);  // at full strength: nothing more to show
  EXPECT_GT(half, 5);
  EXPECT_GT(full, half + 5);
  EXPECT_FLOAT_EQ(shadows_.DueTime(), 0.0f);
  // Moving the camera hides them again until the next quiet second.
  PlanFrom(400.0f, kRenderInteractive);
  EXPECT_LE(shadowAt(13.0f), 3);
  EXPECT_TRUE(shadows_.IsDirty());
}

// Pictures for files show the shadows at once and at full strength, also when the picture is
// accumulated from jittered samples as an export is; the view then builds its own again.
TEST_F(PlanShadowsTest, PicturesForFilesShowThemAtOnce) {
  PlanFrom(500.0f, kRenderFinal);
  inputs_.now = 10.0f;
  platform::Image picture = RenderPlan();
  const int ground = picture.Pixel(5, 5).r;
  ASSERT_GT(ground, 100);
  EXPECT_LE(picture.Pixel(PixelX(26), PixelY(0)).r, ground * 8 / 10);
  EXPECT_NEAR(picture.Pixel(PixelX(-26), PixelY(0)).r, ground, 3);

  device().highQualityMode = true;
  QueueFunction items([&] {
    box_->Draw();
    shadows_.Draw(inputs_);
  });
  const bool rendered = device().RenderFrame(&items, 0xff808080u, nullptr);
  device().highQualityMode = false;
  ASSERT_TRUE(rendered);
  picture = ReadScene();
  EXPECT_LE(picture.Pixel(PixelX(26), PixelY(0)).r, picture.Pixel(5, 5).r * 8 / 10);
  EXPECT_NEAR(picture.Pixel(PixelX(-26), PixelY(0)).r, picture.Pixel(5, 5).r, 3);

  PlanFrom(500.0f, kRenderInteractive);
  inputs_.now = 11.0f;
  RenderPlan();
  EXPECT_FALSE(shadows_.IsDirty());
}

// Targets dropped with the device's resources come back with the next build.
TEST_F(PlanShadowsTest, DroppedTargetsAreMadeAgain) {
  PlanFrom(500.0f, kRenderInteractive);
  RenderSettled();
  ASSERT_NE(shadows_.MaskView(), nullptr);
  shadows_.ReleaseTargets();
  EXPECT_EQ(shadows_.MaskView(), nullptr);
  EXPECT_EQ(shadows_.TargetWidth(), 0);
  EXPECT_TRUE(shadows_.IsDirty());
  inputs_.now += 10.0f;
  const platform::Image picture = RenderPlan();
  EXPECT_NE(shadows_.MaskView(), nullptr);
  EXPECT_GT(shadows_.TargetWidth(), 0);
  EXPECT_LE(RenderSettled().Pixel(PixelX(26), PixelY(0)).r, picture.Pixel(5, 5).r * 8 / 10);
}

// Zoomed out beyond the fade range the view shows no plan shadows.
TEST_F(PlanShadowsTest, AHighEyeShowsNoShadows) {
  PlanFrom(900.0f, kRenderInteractive);
  inputs_.now = 5.0f;
  RenderPlan();
  inputs_.now = 7.0f;
  const platform::Image picture = RenderPlan();
  EXPECT_NEAR(picture.Pixel(PixelX(26), PixelY(0)).r, picture.Pixel(5, 5).r, 3);
}

}  // namespace
}  // namespace caldrix
