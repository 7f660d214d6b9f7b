/*
 * Runs the program settings dialog as the user would and checks what it leaves in the settings,
 * the profile and the running program. Each test registers a callback with OnNextModal and then
 * calls DoModal, which runs the callback inside the open dialog; the callback must lead to OK or
 * Cancel, or DoModal would not return. Tab 0 is the backup page, 1 the graphics page and 2 the
 * interface page. Vsync and the theme take effect while the dialog is open, so Cancel has to undo
 * them, while units, device type, backup folder and glow are checked after OK.
 */
#include "panels/photoprogramsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/text/unitformat.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/filedialog.h"
#include "platform/glviewport.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "settingstestkit.h"
#include "ui/checkbox.h"
#include "ui/combobox.h"
#include "ui/tabbar.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class PhotoProgramSettingsTest : public test::SettingsDialogTest {};

TEST_F(PhotoProgramSettingsTest, TheRememberedTabIsClampedAndOnlyOkStoresIt) {
  // With three pages the tab is held to 0 to 2: -1 opens 0 and 7 opens 2. Cancel leaves the stored
  // 7 as it was, and OK replaces it with 2.
  const struct {
    int stored;
    int opened;
    bool ok;
    int storedAfter;
  } cases[] = {
      {-1, 0, false, -1}, {7, 2, false, 7}, {1, 1, false, 1}, {7, 2, true, 2}, {-5, 0, true, 0}};
  for (const auto& c : cases) {
    profile().WriteInt("Settings", "PhotoProgSettingsTab", c.stored);
    PhotoProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(dialog.currentTab, c.opened) << c.stored;
      EXPECT_EQ(dialog.tabbar()->current, c.opened);
      // Exactly the opened page may be visible.
      for (size_t i = 0; i < dialog.pages().size(); ++i)
        EXPECT_EQ(dialog.pages()[i]->IsVisible(), static_cast<int>(i) == c.opened) << c.stored;
      d.EndDialog(0);
      if (c.ok)
        d.SendCommand(platform::kIdOk);
      else
        d.SendCommand(platform::kIdCancel);
    });
    dialog.DoModal();
    EXPECT_EQ(profile().GetInt("Settings", "PhotoProgSettingsTab", 99), c.storedAfter) << c.stored;
  }
}

TEST_F(PhotoProgramSettingsTest, TabsSwitchPagesAndHelpFollowsThePageShown) {
  profile().WriteInt("Settings", "PhotoProgSettingsTab", 0);
  PhotoProgramSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    d.SendCommand(SettingsFrame::kHelpId);
    const Tabbar& bar = *dialog.tabbar();
    // The first two tabs' widths plus 10 is a point inside the third tab.
    kit::Click(*dialog.tabbar(), {bar.tabs[0].width + bar.tabs[1].width + 10, 5});
    kit::Pump();
    EXPECT_EQ(dialog.currentTab, 2);
    EXPECT_TRUE(dialog.interfacePage().IsVisible());
    EXPECT_FALSE(dialog.backupPage().IsVisible());
    d.SendCommand(SettingsFrame::kHelpId);
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
  std::vector<std::string> help;
  // The list also takes other entries, so only those that begin with "help" are compared.
  for (const std::string& seen : ui_.seen)
    if (seen.rfind("help", 0) == 0) help.push_back(seen);
  EXPECT_EQ(help, (std::vector<std::string>{"help 125", "help 327"}));
}

TEST_F(PhotoProgramSettingsTest, OkWithAFocusedEditStoresItsCorrectedValue) {
  // Minutes are held to 1 to 60, so 75 gives 60 and 0 gives 1; 150 files give 99. The field that
  // is not typed into keeps its starting value of 10 or 5.
  const struct {
    int edit;
    const char* typed;
    int minutes;
    int files;
  } cases[] = {{PhotoProgramSettings2::kMinutesId, "75", 60, 5},
               {PhotoProgramSettings2::kMinutesId, "0", 1, 5},
               {PhotoProgramSettings2::kFilesId, "150", 10, 99},
               {PhotoProgramSettings2::kFilesId, "7", 10, 7}};
  for (const auto& c : cases) {
    profile().WriteInt("Settings", "PhotoProgSettingsTab", 0);
    settings().AutoBackupFreq = 10;
    settings().AutoBackupNumFiles = 5;
    PhotoProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* edit = dialog.backupPage().Item<platform::EditBox>(c.edit);
      ASSERT_NE(edit, nullptr);
      edit->SetFocus();
      edit->SetText(c.typed);
      // Return is pressed while the edit still has the focus, so OK itself has to take over and
      // correct the typed text. It also closes the dialog, which is why no command is sent here.
      kit::Key(Vk::kReturn);
      (void)d;
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(settings().AutoBackupFreq, c.minutes) << c.typed;
    EXPECT_EQ(settings().AutoBackupNumFiles, c.files) << c.typed;
    EXPECT_EQ(profile().GetInt("Settings", "AutoBackupFreq", -1), c.minutes);
    EXPECT_EQ(profile().GetInt("Settings", "AutoBackupNumFiles", -1), c.files);
  }
}

TEST_F(PhotoProgramSettingsTest, AntiAliasAndVsyncApplyAtOnceAndCancelRestoresThem) {
  // Both start off, so a value that Cancel failed to restore would show as on.
  settings().AA = false;
  settings().Vsync = false;
  PhotoProgramSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    dialog.SelectTab(1);
    PhotoProgramSettings1& page = dialog.graphicsPage();
    EXPECT_EQ(page.ItemWnd(PhotoProgramSettings1::kAdapterTextId)->Text(), "llvmpipe (4.5)");
    // Counted just before the click, so that the check below sees the one redraw it causes and
    // none from opening the dialog or changing the tab.
    const int before = host_.draws;
    kit::Click(*page.ItemWnd(PhotoProgramSettings1::kVsyncId), {3, 3});
    kit::Pump();
    EXPECT_TRUE(settings().Vsync);
    // The profile is written at once too, before OK, so Cancel has to write the old value back.
    EXPECT_EQ(profile().GetInt("Settings", "Vsync", -1), 1);
    EXPECT_EQ(platform::SwapInterval(), 1);
    EXPECT_EQ(host_.draws, before + 1);
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
  EXPECT_FALSE(settings().Vsync);
  EXPECT_FALSE(settings().AA);
  EXPECT_EQ(profile().GetInt("Settings", "Vsync", -1), 0);
  EXPECT_EQ(platform::SwapInterval(), 0);
  EXPECT_EQ(profile().GetInt("Settings", "AA", -1), 0);
}

TEST_F(PhotoProgramSettingsTest, TheDeviceTypeIsWrittenOnlyWhenItDiffers) {
  // The list index is the device type. Choosing the running type writes nothing and shows no
  // message; a different one writes its name, such as "warp" for 0 or "10" for 1, and shows one
  // message.
  const struct {
    int running;
    int chosen;
    const char* written;
    size_t messages;
  } cases[] = {{2, 2, "", 0}, {2, 0, "warp", 1}, {0, 1, "10", 1}};
  for (const auto& c : cases) {
    host_.deviceType = c.running;
    // Emptied for each case, so that a value from the case before cannot pass for a new one.
    profile().WriteString("Settings", "DeviceType", "");
    shown.clear();
    PhotoProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* combo =
          dialog.graphicsPage().Item<platform::DropList>(PhotoProgramSettings1::kDeviceComboId);
      EXPECT_EQ(combo->CurSel(), c.running);
      combo->SetCurSel(c.chosen);
      d.SendCommand(platform::kIdOk);
    });
    dialog.DoModal();
    EXPECT_EQ(profile().GetString("Settings", "DeviceType", "?"), c.written) << c.chosen;
    EXPECT_EQ(shown.size(), c.messages) << c.chosen;
  }
}

TEST_F(PhotoProgramSettingsTest, ABackupFolderMustTakeAFileAndTheDefaultIsStoredEmpty) {
  const std::filesystem::path good = temp_.path() / "Backups";
  std::filesystem::create_directories(good);
  kit::Script script;
  platform::FileDialogAnswer missing;
  missing.accepted = true;
  missing.file = temp_.path() / "nowhere" / "deeper";
  platform::FileDialogAnswer chosen;
  chosen.accepted = true;
  chosen.file = good;
  // The answers are used in this order by a single ChooseFolder call: the folder that does not
  // exist is reported, the dialog asks again, and the second answer is taken.
  script.File(missing).File(chosen);
  profile().WriteInt("Settings", "PhotoProgSettingsTab", 0);
  PhotoProgramSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    PhotoProgramSettings2& page = dialog.backupPage();
    EXPECT_EQ(page.folder, settings().GetAutoBackupFolder());
    // The folder shows as the system writes paths.
    const platform::Wnd& edit = *page.ItemWnd(PhotoProgramSettings2::kFolderId);
    EXPECT_EQ(edit.Text(), NativeDisplayPath(page.folder));
    EXPECT_EQ(edit.Text().find('\\'), std::string::npos) << edit.Text();
    page.ChooseFolder();
    // Stops here unless there is exactly one message, as the next check reads the first.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find((temp_.path() / "nowhere" / "deeper").string()), std::string::npos)
        << shown[0];
    // The folder is kept in portable form with a backslash at the end, while the edit shows the
    // native form.
    EXPECT_EQ(page.folder, PortableFromNative(good) + "\\");
    EXPECT_EQ(edit.Text(), NativeDisplayPath(page.folder));
    EXPECT_EQ(edit.Text().rfind(good.string(), 0), 0u) << edit.Text();
    // Trying out the folder must leave no file behind in it.
    EXPECT_TRUE(std::filesystem::is_empty(good));
    d.SendCommand(platform::kIdOk);
  });
  dialog.DoModal();
  EXPECT_EQ(settings().AutoBackupDir, PortableFromNative(good) + "\\");
  EXPECT_EQ(profile().GetString("Settings", "AutoBackupDir", "?"), settings().AutoBackupDir);
  // The default folder itself is stored as empty.
  PhotoProgramSettings again;
  kit::OnNextModal([&](platform::Dialog& d) {
    // Set on the page directly, without the folder dialog. OK recognises the default folder and
    // stores an empty text, which GetAutoBackupFolder turns back into that folder.
    again.backupPage().folder = GetDefaultFolder(16);
    d.SendCommand(platform::kIdOk);
  });
  again.DoModal();
  EXPECT_EQ(settings().AutoBackupDir, "");
  EXPECT_EQ(settings().GetAutoBackupFolder(), GetDefaultFolder(16));
}

class PhotoProgramThemeTest : public PhotoProgramSettingsTest {
 protected:
  // The base set-up comes first, and the theme is registered before it is loaded.
  void SetUp() override {
    PhotoProgramSettingsTest::SetUp();
    SetUITheme(&theme_);
    theme_.Load(0, false);
  }
  // The theme is unregistered while `theme_` still exists. The colours are shared by the whole
  // program, so they are set back to their defaults, or the dark ones would carry over into later
  // tests.
  void TearDown() override {
    SetUITheme(nullptr);
    GetThemeColors() = ThemeColors();
    PhotoProgramSettingsTest::TearDown();
  }
  UITheme theme_;
};

TEST_F(PhotoProgramThemeTest, DarkRepaintsAtOnceAndCancelReturnsToTheSchemeAtOpening) {
  const uint32_t lightBack = GetThemeColors().BackColor;
  // Cancel comes first, then OK. The light theme is loaded again at the end of each pass, so both
  // start from list item 0.
  for (bool ok : {false, true}) {
    PhotoProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      dialog.SelectTab(2);
      PhotoProgramSettings3& page = dialog.interfacePage();
      auto* combo = page.Item<ComboBox>(PhotoProgramSettings3::kThemeComboId);
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->CurSel(), 0);
      combo->SetCurSel(1);  // "Tmavé"
      // The selection notice is sent by hand after SetCurSel, and the page answers it by loading
      // the theme. Item 1 of the list is theme 2.
      page.SendCommand(PhotoProgramSettings3::kThemeComboId, platform::DropList::kSelChange, combo);
      EXPECT_EQ(theme_.theme(), 2);
      const uint32_t darkBack = GetThemeColors().BackColor;
      EXPECT_NE(darkBack, lightBack);
      const platform::Image picture = kit::Grab(d);
      // A pixel near the lower left corner of the dialog, 2 in and 3 up, shows that the dialog
      // itself was repainted with the new colour.
      EXPECT_EQ(picture.Pixel(2, picture.height() - 3).ToColorRef(), darkBack);
      d.SendCommand(ok ? platform::kIdOk : platform::kIdCancel);
    });
    dialog.DoModal();
    EXPECT_EQ(theme_.theme(), ok ? 2 : 0) << ok;
    EXPECT_EQ(profile().GetInt("Settings", "UITheme", -1), ok ? 2 : 0) << ok;
    theme_.Load(0, false);
  }
}

// Items and themes are numbered differently: item 0 is theme 0 and item 1 is theme 2. Theme 1 has
// no item and gives -1, and OK with nothing selected must leave that theme in place.
TEST_F(PhotoProgramThemeTest, TheListOffersLightAndDarkAndAMediumThemeShowsNoItem) {
  EXPECT_EQ(PhotoProgramSettings3::ThemeItem(0), 0);
  EXPECT_EQ(PhotoProgramSettings3::ThemeItem(1), -1);
  EXPECT_EQ(PhotoProgramSettings3::ThemeItem(2), 1);
  EXPECT_EQ(PhotoProgramSettings3::ItemTheme(1), 2);
  theme_.Load(1, false);
  PhotoProgramSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* combo = dialog.interfacePage().Item<ComboBox>(PhotoProgramSettings3::kThemeComboId);
    EXPECT_EQ(combo->CurSel(), -1);
    d.SendCommand(platform::kIdOk);
  });
  dialog.DoModal();
  EXPECT_EQ(theme_.theme(), 1);
}

// The units of lengths: the interface page offers metric and imperial; OK stores the choice
// and every length the program writes follows it at once; Cancel keeps the units.
TEST_F(PhotoProgramSettingsTest, TheUnitsOfLengthsAreChosenOnTheInterfacePage) {
  // Starts from metric, whatever units were set before.
  Units(true);
  // Lengths are in inches: 4800 / 12 is the 400 feet expected further down.
  const std::string metric = FormatUnitValue(kUnitLength, 4800.0f, 0);
  // Cancel has to come first: it must leave the key unwritten (-1), which could not be seen once
  // OK had stored 0.
  for (bool ok : {false, true}) {
    PhotoProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      dialog.SelectTab(2);
      auto* combo = dialog.interfacePage().Item<ComboBox>(PhotoProgramSettings3::kUnitsComboId);
      ASSERT_NE(combo, nullptr);
      ASSERT_EQ(combo->Count(), 2);
      EXPECT_EQ(combo->CurSel(), 0);
      combo->SetCurSel(1);
      d.SendCommand(ok ? platform::kIdOk : platform::kIdCancel);
    });
    dialog.DoModal();
    EXPECT_EQ(settings().Metric, !ok) << ok;
    EXPECT_EQ(profile().GetInt("Settings", "Metric", -1), ok ? 0 : -1) << ok;
  }
  const std::string imperial = FormatUnitValue(kUnitLength, 4800.0f, 0);
  EXPECT_NE(imperial, metric);
  EXPECT_NE(imperial.find('\''), std::string::npos) << imperial;  // 400 feet
  // Back to metric the same way.
  PhotoProgramSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* combo = dialog.interfacePage().Item<ComboBox>(PhotoProgramSettings3::kUnitsComboId);
    // The list opens on the units stored by the last OK, not on its first item.
    EXPECT_EQ(combo->CurSel(), 1);
    combo->SetCurSel(0);
    d.SendCommand(platform::kIdOk);
  });
  dialog.DoModal();
  EXPECT_EQ(FormatUnitValue(kUnitLength, 4800.0f, 0), metric);
}

TEST_F(PhotoProgramSettingsTest, TheGlowAlphaGoesIntoBothColoursOnOk) {
  // The percentage is held to 1 to 100 and may be typed with its sign. It is scaled to a byte and
  // cut off, not rounded: 50 * 255 / 100 is 127.5 and gives 127, and 1 gives 2 from 2.55.
  const struct {
    const char* typed;
    const char* shown;
    int alpha;
    uint32_t alphaByte;
  } cases[] = {{"50", "50%", 50, 127}, {"0", "1%", 1, 2}, {"250%", "100%", 100, 255}};
  for (const auto& c : cases) {
    PhotoProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      dialog.SelectTab(2);
      auto* edit = dialog.interfacePage().Item<platform::EditBox>(PhotoProgramSettings3::kAlphaId);
      edit->SetFocus();
      edit->SetText(c.typed);
      // Tab moves the focus away, and leaving the edit corrects the text, so the result can be
      // read before OK.
      kit::Key(Vk::kTab);
      EXPECT_EQ(edit->Text(), c.shown);
      d.SendCommand(platform::kIdOk);
    });
    dialog.DoModal();
    EXPECT_EQ(settings().SelGlowAlpha, c.alpha) << c.typed;
    EXPECT_EQ(settings().SelGlowColor >> 24, c.alphaByte) << c.typed;
    EXPECT_EQ(settings().SelGlowLitColor >> 24, c.alphaByte) << c.typed;
    // Only the top byte changes; the colour itself stays the same.
    EXPECT_EQ(settings().SelGlowColor & 0xFFFFFF, 0xF5DA9Au);
    // The profile hands back a signed number, which is negative once the top byte reaches 128, as
    // with 255 here, so it is cast before comparing.
    EXPECT_EQ(static_cast<uint32_t>(profile().GetInt("Settings", "SelGlowColor", 0)),
              settings().SelGlowColor);
  }
}

}  // namespace
}  // namespace caldrix
