/*
 * Checks how the field of view dialog limits its value, applies it while still open, and undoes it
 * on Cancel. A value typed or set on the slider goes at once to settings.PerspFov and, in the
 * perspective view, moves the eye toward or away from a fixed target. Each test starts at 60
 * degrees with the same camera and queues its script before DoModal blocks.
 */
#include "view/fovdlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "foundation/text/unitformat.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "ui/edit.h"
#include "ui/uitestwindows.h"
#include "view/viewfixture.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// Builds the expected text with the program's own formatter, so the checks do not depend on how an
// angle is written.
std::string Angle(int degrees) {
  return FormatUnitValue(kUnitAngle, static_cast<float>(degrees), 0);
}

class FovDlgTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    settings.PerspFov = 60.0f;
    view.SetCamera(View::kPerspective, kEye, kTarget);
    view.SetViewKind(View::kPerspective, true);
  }
  // Runs the dialog; `drive` works it and ends it.
  void Run(FovDlg& dialog, const std::function<void(platform::Dialog&)>& drive) {
    kit::OnNextModal(drive);
    dialog.DoModal();
  }
  static void Type(platform::Dialog& d, const char* text) {
    auto* edit = d.Item<Edit>(FovDlg::kEditId);
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    edit->SetText(text);
    // Leaving the field makes the dialog take the text; callers check the result straight after
    // this.
    kit::Key(Vk::kTab);
  }
  // Reads the stored perspective record, whichever view is current.
  float EyeDistance() {
    const Point3 v = view.record(View::kPerspective).target - view.record(View::kPerspective).eye;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  }

  // The eye is 400 above and 1000 along z from the target, about 1077 away.
  static constexpr Point3 kEye{500, 400, -500};
  static constexpr Point3 kTarget{500, 0, 500};
  ProgramData data_;
  FakeUiHost app_;
};

// Text without a number ends at the lower limit, not at the previous value, and a degree sign
// after the number is accepted.
TEST_F(FovDlgTest, ATypedValueIsKeptBetweenThirtyAndNinety) {
  const struct {
    const char* typed;
    int value;
  } cases[] = {{"25", 30}, {"120", 90}, {"30", 30}, {"90", 90}, {"abc", 30}, {"45°", 45}};
  for (const auto& c : cases) {
    FovDlg dialog;
    Run(dialog, [&](platform::Dialog& d) {
      Type(d, c.typed);
      EXPECT_EQ(d.Item<Edit>(FovDlg::kEditId)->Text(), Angle(c.value)) << c.typed;
      EXPECT_FLOAT_EQ(dialog.slider().value, static_cast<float>(c.value)) << c.typed;
      d.EndDialog(platform::kIdOk);
    });
    EXPECT_EQ(settings.PerspFov, static_cast<float>(c.value)) << c.typed;
    // The dialog has changed both the setting and the eye, so each case puts them back before the
    // next one starts.
    settings.PerspFov = 60.0f;
    view.SetCamera(View::kPerspective, kEye, kTarget);
  }
}

// The factors count from the distance at opening, not from the previous value. 30 gives tan(30°) +
// 1 = 1.577, about 1699; 90, typed right after it, gives 1 / (tan(15°) + 1) = 0.789, about 849; 60
// returns to 1077.
TEST_F(FovDlgTest, NarrowingMovesTheEyeBackAndWideningBringsItCloser) {
  const float opening = EyeDistance();
  const struct {
    const char* typed;
    float factor;
  } cases[] = {
      {"30", std::tan(30.0f * 3.14159265f / 180.0f) + 1.0f},
      {"90", 1.0f / (std::tan(15.0f * 3.14159265f / 180.0f) + 1.0f)},
      {"60", 1.0f},
  };
  FovDlg dialog;
  Run(dialog, [&](platform::Dialog& d) {
    for (const auto& c : cases) {
      Type(d, c.typed);
      EXPECT_NEAR(EyeDistance(), opening * c.factor, 0.5f) << c.typed;
      EXPECT_NEAR(view.record(View::kPerspective).target.z, kTarget.z, 1e-3f);
    }
    d.EndDialog(platform::kIdOk);
  });
}

// Resetting to the value already in force is no change, so even an OK leaves the design unmarked.
TEST_F(FovDlgTest, ResetAtSixtyAppliesNothing) {
  FovDlg dialog;
  Run(dialog, [&](platform::Dialog& d) {
    kit::Click(*d.ItemWnd(FovDlg::kResetId), {5, 5});
    kit::Pump();
    d.EndDialog(platform::kIdOk);
  });
  EXPECT_FALSE(dialog.changed);
  EXPECT_FALSE(scene->modified);
  // From another value it applies 60.
  FovDlg again;
  Run(again, [&](platform::Dialog& d) {
    Type(d, "45");
    kit::Click(*d.ItemWnd(FovDlg::kResetId), {5, 5});
    kit::Pump();
    // Checked with the dialog still open: the reset is applied at once, not on OK.
    EXPECT_EQ(settings.PerspFov, 60.0f);
    EXPECT_EQ(d.Item<Edit>(FovDlg::kEditId)->Text(), Angle(60));
    d.EndDialog(platform::kIdOk);
  });
}

TEST_F(FovDlgTest, OkAfterAChangeMarksTheDesignModified) {
  FovDlg dialog;
  Run(dialog, [&](platform::Dialog& d) {
    Type(d, "45");
    kit::Click(*d.ItemWnd(platform::kIdOk), {5, 5});
  });
  EXPECT_TRUE(dialog.changed);
  EXPECT_TRUE(scene->modified);
  EXPECT_EQ(settings.PerspFov, 45.0f);
}

TEST_F(FovDlgTest, CancelRestoresTheSettingAndTheEye) {
  FovDlg dialog;
  Run(dialog, [&](platform::Dialog& d) {
    dialog.slider().SetPos(80.0f);
    // Has the dialog read the slider. The new value is applied before the dialog closes, which
    // gives Cancel something to undo.
    d.UpdateData(true);
    EXPECT_EQ(settings.PerspFov, 80.0f);
    EXPECT_NE(view.record(View::kPerspective).eye.z, kEye.z);
    kit::Click(*d.ItemWnd(platform::kIdCancel), {5, 5});
  });
  EXPECT_EQ(settings.PerspFov, 60.0f);
  const Point3 eye = view.record(View::kPerspective).eye;
  EXPECT_NEAR(eye.x, kEye.x, 1e-3f);
  EXPECT_NEAR(eye.y, kEye.y, 1e-3f);
  EXPECT_NEAR(eye.z, kEye.z, 1e-3f);
}

// The eye moves only while the perspective view is current; here the stored perspective camera
// stays put as well.
TEST_F(FovDlgTest, InThePlanTheSettingChangesButNoCameraMoves) {
  view.SetCamera(View::kPlan, {500, 400, 500}, {500, 0, 500});
  view.SetViewKind(View::kPlan, true);
  const Point3 planEye = view.record(View::kPlan).eye;
  FovDlg dialog;
  Run(dialog, [&](platform::Dialog& d) {
    Type(d, "40");
    d.EndDialog(platform::kIdOk);
  });
  EXPECT_EQ(settings.PerspFov, 40.0f);
  EXPECT_EQ(view.record(View::kPlan).eye.y, planEye.y);
  EXPECT_EQ(view.record(View::kPerspective).eye.z, kEye.z);
}

}  // namespace
}  // namespace caldrix::test
