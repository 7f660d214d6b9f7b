/*
 * Drives the photo settings commands and their two dialogs against an in-memory Settings object. A
 * test either runs PhotoSettingsCmd directly or queues a script of clicks and then opens a dialog,
 * which the script works through and closes. What reached the design is read back from the
 * settings, and what was reported comes from the callback that Recorder supplies. A script must be
 * queued before the call that opens its dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "photo/photobackdlg.h"
#include "photo/photoenvironmentsettings.h"
#include "photo/photosettingscmd.h"
#include "photo/photostrings.h"
#include "platform/dialogids.h"
#include "platform/editbox.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

class PhotoSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    // The manager is a member of the fixture and is registered by address, so TearDown has to
    // unregister it before the fixture is destroyed.
    SetSuperFileMgr(&files);
    // The design starts with a photo of its own, so that clearing the path counts as a change.
    settings.BackPicTex = "Custom Data\\picture2\\background\\Custom\\zahrada.png";
    settings.PhotoAmbientColor0 = 0xFFFFFFFFu;
    settings.PhotoAmbientColor1 = 0xFF646464u;
    settings.PhotoTimeOfDay = 0;
  }
  void TearDown() override { SetSuperFileMgr(nullptr); }
  // Each call adds one entry to both vectors, so their length is the number of times a change was
  // applied and equal indexes belong to the same call. The callback captures the fixture and must
  // not outlive it.
  PhotoSettingsCmd::AppliedFn Recorder() {
    return [this](bool pictureChanged, bool cameraChanged) {
      applied.push_back(pictureChanged);
      cameraApplied.push_back(cameraChanged);
    };
  }
  // Pumping after the click lets its messages be handled before the script presses the next
  // button.
  static void Press(platform::Dialog& dialog, int id) {
    kit::Click(*dialog.ItemWnd(id), {3, 3});
    kit::Pump();
  }

  SuperFileMgr files;
  Settings settings;
  std::vector<bool> applied;
  std::vector<bool> cameraApplied;
};

// One step changes the photo, its light and the time of day; undo brings all back, and the
// photo is loaded again only when it changed.
TEST_F(PhotoSettingsTest, OneStepChangesThePhotoSettingsAndUndoRestoresThem) {
  const PhotoLook before = PhotoLook::Of(settings);
  PhotoLook lit = before;
  lit.ambient[1] = 0xFF202080u;
  lit.timeOfDay = 1;
  lit.camera.eyeHeight = 120.0f;
  PhotoSettingsCmd light(settings, PhotoEnvironmentSettings::kCommandId, lit, Recorder());
  ASSERT_FALSE(light.unchanged());
  light.Do();
  EXPECT_EQ(settings.PhotoTimeOfDay, 1);
  EXPECT_EQ(settings.PhotoAmbientColor1, 0xFF202080u);
  EXPECT_EQ(settings.PhotoEyeHeight, 120.0f);
  light.Undo();
  EXPECT_EQ(PhotoLook::Of(settings), before);
  // Do and Undo each report once, and both moved the camera.
  EXPECT_EQ(cameraApplied, (std::vector<bool>{true, true}));

  PhotoLook plain = before;
  plain.backPicTex.clear();
  PhotoSettingsCmd picture(settings, PhotoBackDlg::kCommandId, plain, Recorder());
  picture.Do();
  EXPECT_TRUE(settings.BackPicTex.empty());
  picture.Undo();
  EXPECT_EQ(settings.BackPicTex, before.backPicTex);
  // The first two entries come from the light step, which kept the picture, and the last two from
  // the picture step.
  EXPECT_EQ(applied, (std::vector<bool>{false, false, true, true}));

  // A look equal to the current settings makes no change, and an empty callback is enough because
  // Do is not called.
  EXPECT_TRUE(PhotoSettingsCmd(settings, 0, before, {}).unchanged());
}

// The dialog shows night, the reset puts back a new design's light colours; Cancel keeps the
// design as it was.
TEST_F(PhotoSettingsTest, TheEnvironmentDialogChangesTheDesignOnlyOnOk) {
  // A day colour other than the default gives the reset something to put back.
  settings.PhotoAmbientColor0 = 0xFF80C0FFu;
  const PhotoLook before = PhotoLook::Of(settings);
  kit::OnNextModal([](platform::Dialog& d) {
    Press(d, PhotoEnvironmentSettings::kNightId);
    Press(d, platform::kIdCancel);
  });
  EXPECT_FALSE(RunPhotoEnvironmentSettings(settings, Recorder()));
  EXPECT_EQ(PhotoLook::Of(settings), before);
  EXPECT_TRUE(applied.empty());

  kit::OnNextModal([](platform::Dialog& d) {
    Press(d, PhotoEnvironmentSettings::kNightId);
    Press(d, PhotoEnvironmentSettings::kResetId);
    Press(d, platform::kIdOk);
  });
  EXPECT_TRUE(RunPhotoEnvironmentSettings(settings, Recorder()));
  // The reset was pressed after night, yet night stays: it restores the colours and leaves the
  // time of day alone.
  EXPECT_EQ(settings.PhotoTimeOfDay, 1);
  EXPECT_EQ(settings.PhotoAmbientColor0, PhotoEnvironmentSettings::kDefaultDayColour);
  EXPECT_EQ(settings.PhotoAmbientColor1, PhotoEnvironmentSettings::kDefaultNightColour);
  EXPECT_EQ(settings.BackPicTex, before.backPicTex);
  // Three presses give a single report, made on OK; the cancelled run before added none.
  EXPECT_EQ(applied, std::vector<bool>{false});

  // OK with nothing changed makes no undo step.
  kit::OnNextModal([](platform::Dialog& d) { Press(d, platform::kIdOk); });
  EXPECT_FALSE(RunPhotoEnvironmentSettings(settings, Recorder()));
}

// The dialog edits the camera in the user's units; values out of range (a horizon below the
// picture's foot leaves no ground) are brought within range and the user is told once.
TEST_F(PhotoSettingsTest, TheEnvironmentDialogSetsTheCameraWithinItsRange) {
  std::vector<std::string> messages;
  SetMessagePresenter([&messages](MessageKind, const std::string& text) {
    messages.push_back(text);
    return 0;
  });
  const auto type = [](platform::Dialog& d, int id, const char* text) {
    auto* edit = dynamic_cast<platform::EditBox*>(d.ItemWnd(id));
    // A failed assertion here leaves only this lambda, so the rest of the script still runs.
    ASSERT_NE(edit, nullptr) << id;
    edit->SetText(text);
  };
  kit::OnNextModal([&type](platform::Dialog& d) {
    type(d, PhotoEnvironmentSettings::kEyeHeightId, "1.75");
    type(d, PhotoEnvironmentSettings::kHorizonId, "0.62");
    type(d, PhotoEnvironmentSettings::kFieldOfViewId, "70");
    Press(d, platform::kIdOk);
  });
  EXPECT_TRUE(RunPhotoEnvironmentSettings(settings, Recorder()));
  // The typed 1.75 is in metres and the setting in inches: 175 / 2.54 is about 68.9.
  EXPECT_NEAR(settings.PhotoEyeHeight, 175.0f / 2.54f, 0.01f);
  EXPECT_FLOAT_EQ(settings.PhotoHorizon, 0.62f);
  EXPECT_FLOAT_EQ(settings.PhotoFieldOfView, 70.0f);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(cameraApplied, std::vector<bool>{true});

  kit::OnNextModal([&type](platform::Dialog& d) {
    type(d, PhotoEnvironmentSettings::kHorizonId, "1.4");
    // Text that is no number ends at the minimum angle instead of keeping the 70 set before.
    type(d, PhotoEnvironmentSettings::kFieldOfViewId, "no angle");
    Press(d, platform::kIdOk);
  });
  EXPECT_TRUE(RunPhotoEnvironmentSettings(settings, Recorder()));
  EXPECT_FLOAT_EQ(settings.PhotoHorizon, PhotoCameraValues::kMaxHorizon);
  EXPECT_FLOAT_EQ(settings.PhotoFieldOfView, PhotoCameraValues::kMinFieldOfView);
  // Two fields were corrected, but they share one message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], GetResString(kPhotoCameraClampedText));
  // The presenter refers to the local vector, so it is removed before that goes out of scope.
  SetMessagePresenter({});
}

// The background dialog's default picture replaces the photo on OK only.
TEST_F(PhotoSettingsTest, TheBackgroundDialogTakesTheDefaultPictureOnOk) {
  const std::string photo = settings.BackPicTex;
  kit::OnNextModal([](platform::Dialog& d) {
    Press(d, PhotoBackDlg::kDefaultId);
    Press(d, platform::kIdCancel);
  });
  EXPECT_FALSE(RunPhotoBackDlg(settings, Recorder()));
  EXPECT_EQ(settings.BackPicTex, photo);

  kit::OnNextModal([](platform::Dialog& d) {
    Press(d, PhotoBackDlg::kDefaultId);
    Press(d, platform::kIdOk);
  });
  EXPECT_TRUE(RunPhotoBackDlg(settings, Recorder()));
  // The default picture is stored as an empty path, not as a file name.
  EXPECT_TRUE(settings.BackPicTex.empty());
  EXPECT_EQ(applied, std::vector<bool>{true});
}

}  // namespace
}  // namespace caldrix::test
