#include "environment/envsettings.h"

#include <gtest/gtest.h>

#include "environment/customtimedlg.h"
#include "foundation/text/stringtable.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/typetable.h"
#include "panels/settingstestkit.h"
#include "platform/droplist.h"
#include "platform/testing/testkit.h"
#include "scene/soundeffect.h"
#include "scene/soundsystem.h"
#include "ui/checkbox.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using test::LeaveEdit;

class EnvSettingsTest : public test::SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    settings().HourOfDay = 9.0f;
    settings().MoonStyle = 4;
    settings().CompassAngle = 10.0f;
    settings().AddSnow = true;
    settings().SnowLevel = 50;
    settings().SnowPatchSize = 20;
    settings().Location.enabled = false;
    settings().AddSkyline = true;
    settings().SkylineSize = 5.0f;
    settings().SkylineAngle = 0.0f;
    settings().Skyline = "data\\skyline\\Skyline1.dds";
  }
};

// The view shows each change while the dialog is open; Cancel puts every value back and OK
// keeps them.
TEST_F(EnvSettingsTest, LiveChangesAndCancel) {
  for (const bool ok : {false, true}) {
    EnvSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      EnvSettings3& time = dialog.timePage();
      time.hourSlider().SetPos(15.0f);
      time.hourSlider().OnPosChanged(15.0f, false);
      kit::Pump();
      EXPECT_EQ(settings().HourOfDay, 15.0f);
      auto* hours = time.Item<platform::DropList>(EnvSettings3::kHourListId);
      EXPECT_EQ(hours->CurSel(), 15);
      EXPECT_EQ(hours->Count(), 25);
      EXPECT_EQ(LeaveEdit(time, EnvSettings3::kNorthEditId, "45"), "45°");
      EXPECT_FLOAT_EQ(settings().CompassAngle, 45.0f);
      EnvSettings5& weather = dialog.weatherPage();
      EXPECT_EQ(LeaveEdit(weather, EnvSettings5::kEditIds[0], "0"), "1");  // level 1..100
      EXPECT_EQ(LeaveEdit(weather, EnvSettings5::kEditIds[1], "0"), "0");  // patches 0..100
      EXPECT_EQ(LeaveEdit(weather, EnvSettings5::kEditIds[2], "250"), "100");
      EXPECT_EQ(settings().SnowLevel, 1);
      EXPECT_EQ(settings().SnowPatchDensity, 100);
      // Skyline size in tenths 1..100; the typed angle is not held to the slider's range.
      EnvSettings4& skyline = dialog.skylinePage();
      EXPECT_EQ(LeaveEdit(skyline, EnvSettings4::kSizeEditId, "0"), "1");
      EXPECT_FLOAT_EQ(settings().SkylineSize, 0.1f);
      EXPECT_EQ(LeaveEdit(skyline, EnvSettings4::kSizeEditId, "150"), "100");
      EXPECT_FLOAT_EQ(settings().SkylineSize, 10.0f);
      EXPECT_EQ(LeaveEdit(skyline, EnvSettings4::kAngleEditId, "200"), "200°");
      EXPECT_FLOAT_EQ(settings().SkylineAngle, 200.0f);
      skyline.SetTextureText("data\\skyline\\Skyline2.dds", true);
      EXPECT_EQ(settings().Skyline, "data\\skyline\\Skyline2.dds");
      EXPECT_GT(host_.draws, 0);
      d.SendCommand(ok ? platform::kIdOk : platform::kIdCancel);
    });
    dialog.DoModal();
    EXPECT_EQ(settings().HourOfDay, ok ? 15.0f : 9.0f) << ok;
    EXPECT_FLOAT_EQ(settings().CompassAngle, ok ? 45.0f : 10.0f) << ok;
    EXPECT_EQ(settings().SnowLevel, ok ? 1 : 50) << ok;
    EXPECT_EQ(settings().SnowPatchSize, ok ? 0 : 20) << ok;
    EXPECT_EQ(settings().MoonStyle, 4u);
    EXPECT_FLOAT_EQ(settings().SkylineSize, ok ? 10.0f : 5.0f) << ok;
    EXPECT_FLOAT_EQ(settings().SkylineAngle, ok ? 200.0f : 0.0f) << ok;
    EXPECT_EQ(settings().Skyline,
              ok ? "data\\skyline\\Skyline2.dds" : "data\\skyline\\Skyline1.dds")
        << ok;
    settings().SkylineSize = 5.0f;
    settings().SkylineAngle = 0.0f;
    settings().Skyline = "data\\skyline\\Skyline1.dds";
    settings().HourOfDay = 9.0f;
    settings().CompassAngle = 10.0f;
    settings().SnowLevel = 50;
    settings().SnowPatchSize = 20;
    settings().SnowPatchDensity = 0;
  }
}

// The last hour entry asks for an exact time and then shows it.
TEST_F(EnvSettingsTest, ExactTimeFromTheLastHourEntry) {
  settings().Hour24 = true;
  settings().PublishUnitSettings();
  EnvSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    EnvSettings3& time = dialog.timePage();
    auto* hours = time.Item<platform::DropList>(EnvSettings3::kHourListId);
    kit::OnNextModal([&](platform::Dialog& custom) {
      LeaveEdit(custom, CustomTimeDlg::kHour24Id, "14");
      LeaveEdit(custom, CustomTimeDlg::kMinute24Id, "35");
      custom.SendCommand(platform::kIdOk);
    });
    hours->SetCurSel(24);
    time.SendCommand(EnvSettings3::kHourListId, platform::DropList::kSelChange);
    EXPECT_NEAR(settings().HourOfDay, 14.0f + 35.0f / 60.0f, 1e-5f);
    EXPECT_EQ(hours->CurSel(), 24);
    EXPECT_EQ(hours->ItemText(24), "14:35");
    EXPECT_EQ(time.hourSlider().value, 14.0f);
    // A location that was never set cannot light the design: the location dialog asks for
    // one, and when it is cancelled the box does not stay ticked.
    time.values.locationEnabled = true;
    time.UpdateData(false);
    bool asked = false;
    kit::OnNextModal([&](platform::Dialog& location) {
      asked = true;
      location.SendCommand(platform::kIdCancel);
    });
    time.SendCommand(EnvSettings3::kLocationCheckId);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(time.values.locationEnabled);
    EXPECT_FALSE(settings().Location.enabled);
    d.SendCommand(platform::kIdOk);
  });
  dialog.DoModal();
  EXPECT_NEAR(settings().HourOfDay, 14.0f + 35.0f / 60.0f, 1e-5f);
}

// With a sound device Play previews the selected ambient sound, Stop and Cancel end it.
TEST_F(EnvSettingsTest, PlayPreviewsTheSelectedAmbientSoundUntilStopped) {
  CreatorRegistry registry;
  ASSERT_TRUE(RegisterObjectTypes(registry));
  ASSERT_TRUE(registry.AttachFactory(SoundEffect::TypeId, &GetCreatorSoundEffect()));
  ObjectTable table{registry};
  SetObjectTable(&table);
  SoundSystem sound;
  SoundSystem::Install(&sound);
  if (sound.Init(48000)) {
    settings().AmbientSound = "Default";
    EnvSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      EnvSettings2& walk = dialog.walkthroughPage();
      EXPECT_TRUE(walk.ItemWnd(EnvSettings2::kPlayId)->IsEnabled());
      walk.SendCommand(EnvSettings2::kPlayId);
      EXPECT_TRUE(walk.previewPlaying());
      walk.SendCommand(EnvSettings2::kStopId);
      EXPECT_FALSE(walk.previewPlaying());
      walk.SendCommand(EnvSettings2::kPlayId);
      EXPECT_TRUE(walk.previewPlaying());
      d.SendCommand(platform::kIdCancel);
    });
    dialog.DoModal();
    EXPECT_EQ(table.PendingDeletes(), 2u) << "the preview ends with the dialog";
  }
  table.FlushDeletes();
  SoundSystem::Install(nullptr);
  SetObjectTable(nullptr);
}

// The season and the walkthrough options change nothing while the dialog is open (but the
// sound volume, which is full for previews): OK stores them, Cancel leaves the design as it
// was, also its volume.
TEST_F(EnvSettingsTest, SeasonAndWalkthroughApplyOnOKOnly) {
  for (const bool ok : {false, true}) {
    settings().Season = 4;
    settings().WindAmt = 0;
    settings().WildlifeAmt = 0;
    settings().SoundVolume = 70;
    settings().FireEnabled = false;
    settings().AmbientSound = "Default";
    settings().TWSwapMouseButtons = false;
    Units(ok);
    EnvSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      EnvSettings1& season = dialog.seasonPage();
      EXPECT_TRUE(season.toggle(2).down);
      // Both the metric and the other texts name the fourth season Podzim in Czech.
      EXPECT_EQ(season.ItemWnd(EnvSettings1::kFourthNameId)->Text(), "Podzim");
      season.SendCommand(EnvSettings1::kToggleIds[3]);
      EXPECT_TRUE(season.toggle(3).down);
      EXPECT_FALSE(season.toggle(2).down);
      EXPECT_EQ(settings().Season, 4u);

      EnvSettings2& walk = dialog.walkthroughPage();
      EXPECT_EQ(settings().SoundVolume, 100);
      // A stored wind of 0 shows as low wind.
      EXPECT_EQ(walk.slider(2).value, 2.0f);
      EXPECT_EQ(walk.ItemWnd(EnvSettings2::kLabelIds[2])->Text(), GetResString(9602));
      walk.slider(4).SetPos(40.0f);
      walk.slider(4).OnPosChanged(40.0f, false);
      kit::Pump();
      EXPECT_EQ(walk.ItemWnd(EnvSettings2::kLabelIds[4])->Text(), "40");
      walk.slider(3).SetPos(3.0f);
      walk.slider(3).OnPosChanged(3.0f, false);
      kit::Pump();
      EXPECT_EQ(walk.ItemWnd(EnvSettings2::kLabelIds[3])->Text(), GetResString(9604));
      walk.Item<Checkbox>(EnvSettings2::kFireCheckId)->SetChecked(true);
      walk.SendCommand(EnvSettings2::kFireCheckId);
      walk.Item<Checkbox>(EnvSettings2::kSwapCheckId)->SetChecked(true);
      walk.SendCommand(EnvSettings2::kSwapCheckId);
      // "Default" is the second entry; choose "None".
      auto* sounds = walk.Item<platform::DropList>(EnvSettings2::kAmbientListId);
      EXPECT_EQ(sounds->CurSel(), 1);
      sounds->SetCurSel(0);
      walk.SendCommand(EnvSettings2::kAmbientListId, platform::DropList::kSelChange);
      // Without sound output nothing can be previewed; an import converts without one.
      EXPECT_FALSE(walk.ItemWnd(EnvSettings2::kPlayId)->IsEnabled());
      EXPECT_TRUE(walk.ItemWnd(EnvSettings2::kImportId)->IsEnabled());
      EXPECT_EQ(settings().WildlifeAmt, 0);
      EXPECT_FALSE(settings().FireEnabled);
      d.SendCommand(ok ? platform::kIdOk : platform::kIdCancel);
    });
    dialog.DoModal();
    EXPECT_EQ(settings().Season, ok ? 8u : 4u) << ok;
    EXPECT_EQ(settings().SoundVolume, ok ? 40 : 70) << ok;
    EXPECT_EQ(settings().WindAmt, ok ? 2 : 0) << ok;
    EXPECT_EQ(settings().WildlifeAmt, ok ? 3 : 0) << ok;
    EXPECT_EQ(settings().FireEnabled, ok) << ok;
    EXPECT_EQ(settings().TWSwapMouseButtons, ok) << ok;
    EXPECT_EQ(profile().GetInt("Settings", "TWSwapMouseButtons", -1), ok ? 1 : -1) << ok;
    EXPECT_EQ(settings().AmbientSound, ok ? "None" : "Default") << ok;
  }
}

// A dialog made but never shown leaves the design's sound volume as it was.
TEST_F(EnvSettingsTest, ADialogNeverShownKeepsTheVolume) {
  settings().SoundVolume = 70;
  { EnvSettings dialog; }
  EXPECT_EQ(settings().SoundVolume, 70);
}

// A stored ambient sound whose file is gone shows as "None".
TEST_F(EnvSettingsTest, AMissingAmbientSoundShowsAsNone) {
  settings().AmbientSound = "data\\sound\\ambient\\gone.wav";
  EnvSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    EnvSettings2& walk = dialog.walkthroughPage();
    auto* sounds = walk.Item<platform::DropList>(EnvSettings2::kAmbientListId);
    EXPECT_EQ(sounds->CurSel(), 0);
    EXPECT_EQ(walk.ambientPaths().at(0), "None");
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
  EXPECT_EQ(settings().AmbientSound, "data\\sound\\ambient\\gone.wav");
}

}  // namespace
}  // namespace caldrix
