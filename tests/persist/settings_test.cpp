/*
 * Checks the program settings from loading to saving: defaults, conversion and limiting of stored
 * numbers, values of the wrong kind, and the sound and music lists. A Settings object loads from
 * the current app profile while it is constructed, so the tests write the profile first and build
 * the object after. Program values go back through SaveProgramSettings, SaveProgramValue or one of
 * the special save calls, and a second object then shows what was really stored. Design values
 * live in memory only and return to their defaults on each load. Loading also updates the global
 * unit settings.
 */
#include "persist/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numbers>

#include "foundation/log.h"
#include "foundation/text/unitformat.h"
#include "persist/defaultfolders.h"
#include "settingsfixture.h"

namespace caldrix {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::string_view kSection = "Settings";

using SettingsTest = test::SettingsFixture;

TEST_F(SettingsTest, CleanProfileGivesDefaultsAndForcedValues) {
  // Must exist before the Settings, since loading and its log lines happen in the constructor.
  LogCapture log;
  Settings s;
  // Constructing an object makes it the one that Global returns.
  EXPECT_EQ(Settings::Global(), &s);
  // Forced off whatever was stored.
  EXPECT_FALSE(s.SnapEnabled);
  EXPECT_FALSE(s.ShowGrid);
  EXPECT_FALSE(s.AutoDim);
  EXPECT_FALSE(s.ShowPrintMargins);
  EXPECT_FALSE(s.OculusEnabled);
  EXPECT_FALSE(s.ShowMoveTool);
  EXPECT_EQ(s.GridSize, 4.0f);
  EXPECT_EQ(s.AngleSnapSize, kPi / 4.0f);
  EXPECT_EQ(s.HourOfDay, 9.0f);
  // Defaults, among them the ones stored in converted forms.
  EXPECT_EQ(s.MovieRes, (std::array<int32_t, 2>{1920, 1080}));
  EXPECT_EQ(s.PrintDimLineWidth, 0.01f);
  EXPECT_EQ(s.PrintDimTextHeight, 0.1875f);
  EXPECT_EQ(s.NudgeDistance, -1.0f);
  EXPECT_EQ(s.TWViewTurnSpeed, 60.0f);
  EXPECT_EQ(s.PropDlgWidth, 180);
  EXPECT_EQ(s.AutoDimFontName, "Segoe UI");
  EXPECT_EQ(s.GridColor, 0x80FEDBB8u);
  EXPECT_EQ(s.SnapTypes, 0xFFFFFCFFu);
  EXPECT_EQ(s.RP_Design, 0xFFFFF97Du);
  EXPECT_EQ(s.CS_Sat, -20);
  EXPECT_EQ(s.CS_Wba, 6500);
  EXPECT_FLOAT_EQ(s.PhotoShadowAngles0[0], -35.0f * kPi / 180.0f);
  EXPECT_EQ(s.SkyStyle, "data\\sky\\style\\Sky8.jpg");
  EXPECT_EQ(s.Skyline, "data\\skyline\\Skyline1.dds");
  EXPECT_TRUE(s.ZeroEast);
  EXPECT_EQ(s.PlantZoneMap, -1);
  EXPECT_EQ(s.CustomColors, (std::array<Colour, 16>{}));
  EXPECT_EQ(*s.PlantSearchFilter, PlantSearchFilter());
  EXPECT_FALSE(s.Location.enabled);
  EXPECT_EQ(s.AmbientSounds, (std::vector<std::string>{"None", "Default"}));
  EXPECT_EQ(s.MovieMusic, (std::vector<std::string>{"None"}));
  // The unit texts follow the settings.
  EXPECT_TRUE(GetUnitSettings().metric);
  EXPECT_TRUE(GetUnitSettings().hour24);
  // A missing value is the normal case on a new profile, so taking a default is not logged.
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(SettingsTest, DefaultsOfTheInstallationAndServices) {
  SettingsServices services;
  // The default width is 180 without services; a larger minimum from the services raises it to
  // 240.
  services.propDlgMinWidth = 240;
  services.findFontWithFallback = [](const std::string& family) {
    // Only the default font name gives 7, so an index of 7 proves that the name was loaded before
    // the font was looked up.
    return family == "Segoe UI" ? 7 : 0;
  };
  Settings s(services);
  EXPECT_EQ(s.PropDlgWidth, 240);
  EXPECT_EQ(s.AutoDimFontIndex, 7);
}

// One stored value and what the field becomes.
struct StoredCase {
  const char* name;
  int stored;
  std::function<bool(const Settings&)> holds;
  // Whether loading must write exactly one log line; a value that is only converted writes none.
  bool logged;
};

TEST_F(SettingsTest, StoredValuesAreConvertedAndClamped) {
  // Widths are limited to 10 to 1000, and only a value that had to be changed is logged: 5 becomes
  // 10 with a line, 10 stays without one. Text heights and nudge distances are stored in
  // thousandths, so 250 loads as 0.25 and 2500 as 2.5. A stored -1 means off for ZeroEast but on
  // for Metric, so the two cannot share one reading rule. ShowMoveTool is forced off without a log
  // line.
  const StoredCase cases[] = {
      {"PropDlgWidth", 5, [](const Settings& s) { return s.PropDlgWidth == 10; }, true},
      {"PropDlgWidth", 10, [](const Settings& s) { return s.PropDlgWidth == 10; }, false},
      {"PropDlgWidth", 5000, [](const Settings& s) { return s.PropDlgWidth == 1000; }, true},
      {"PrintDimLineWidth", 0, [](const Settings& s) { return s.PrintDimLineWidth == 0.0001f; },
       true},
      {"PrintDimLineWidth", 5000, [](const Settings& s) { return s.PrintDimLineWidth == 1.0f; },
       true},
      {"PrintDimTextHeight", 250, [](const Settings& s) { return s.PrintDimTextHeight == 0.25f; },
       false},
      {"ZeroEast", -1, [](const Settings& s) { return !s.ZeroEast; }, false},
      {"Metric", -1, [](const Settings& s) { return s.Metric; }, false},
      {"Metric", 0, [](const Settings& s) { return !s.Metric && !GetUnitSettings().metric; },
       false},
      {"TWViewTurnSpeed", 45, [](const Settings& s) { return s.TWViewTurnSpeed == 45.0f; }, false},
      {"NudgeDistance", 2500, [](const Settings& s) { return s.NudgeDistance == 2.5f; }, false},
      {"SelGlowColor", static_cast<int>(0xFF10A5FFu),
       [](const Settings& s) { return s.SelGlowColor == 0xFF10A5FFu; }, false},
      {"ShowMoveTool", 1, [](const Settings& s) { return !s.ShowMoveTool; }, false},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "=" << c.stored);
    // Each case on a profile of its own.
    platform::Profile own(temp().path() / (std::string(c.name) + std::to_string(c.stored)));
    ASSERT_TRUE(own.WriteInt(kSection, c.name, c.stored));
    // Set before the Settings is built, as the constructor reads whichever profile is current.
    SetAppProfile(&own);
    LogCapture log;
    Settings s;
    // The app profile must point back to the fixture's before "own" goes out of scope at the end
    // of this pass. The loaded values are already in s, so the checks below do not need it.
    SetAppProfile(&profile());
    EXPECT_TRUE(c.holds(s));
    EXPECT_EQ(log.Count(), c.logged ? 1u : 0u);
  }
}

TEST_F(SettingsTest, ValuesOfTheWrongKindGiveDefaultsWithOneLogLineEach) {
  // Five ways to be wrong: text for a flag, a number too large, bytes for a number, bytes for a
  // text, and text for a search flag. Each field falls back on its own and does not disturb the
  // others.
  profile().WriteString(kSection, "Metric", "yes");
  profile().WriteString(kSection, "SelGlowAlpha", "99999999999");  // beyond 32 bits
  const uint8_t blob[3] = {1, 2, 3};
  profile().WriteBinary(kSection, "MWZoomDelta", blob, sizeof(blob));
  profile().WriteBinary(kSection, "AutoBackupDir", blob, sizeof(blob));
  profile().WriteString(kSection, "PlantSearch_Z3", "x");
  LogCapture log;
  Settings s;
  EXPECT_TRUE(s.Metric);
  EXPECT_EQ(s.SelGlowAlpha, 100);
  EXPECT_EQ(s.MWZoomDelta, 20);
  EXPECT_EQ(s.AutoBackupDir, "");
  // Zone flags default to set, so an unreadable one does not narrow the search.
  EXPECT_TRUE(s.PlantSearchFilter->zones[3]);
  EXPECT_EQ(log.Count(), 5u);
  EXPECT_TRUE(log.Contains("Metric"));
  EXPECT_TRUE(log.Contains("SelGlowAlpha"));
  EXPECT_TRUE(log.Contains("MWZoomDelta"));
  EXPECT_TRUE(log.Contains("AutoBackupDir"));
  EXPECT_TRUE(log.Contains("PlantSearch_Z3"));
}

TEST_F(SettingsTest, CustomColorsTakenOnlyWhenSixtyFourBytes) {
  // 48 bytes would be twelve whole colours, but a block of the wrong size is refused entirely
  // rather than filling the first twelve places.
  std::vector<uint8_t> bytes(48, 0x11);
  profile().WriteBinary(kSection, "CustomColors", bytes.data(), bytes.size());
  {
    LogCapture log;
    Settings s;
    EXPECT_EQ(s.CustomColors, (std::array<Colour, 16>{}));
    EXPECT_EQ(log.Count(), 1u);
  }
  profile().WriteString(kSection, "CustomColors", "red");
  {
    LogCapture log;
    Settings s;
    EXPECT_EQ(s.CustomColors, (std::array<Colour, 16>{}));
    EXPECT_EQ(log.Count(), 1u);
  }
  Colour colours[16];
  // Every place gets its own value with differing bytes, for instance 0xFF0F1E2D at 15, so a
  // shifted or reordered block would be noticed.
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u + static_cast<Colour>(i * 0x010203);
  Settings writer;
  writer.SaveCustomColors(colours);
  // Built after the save, so its colours can only have come from the profile.
  Settings reader;
  EXPECT_TRUE(std::equal(colours, colours + 16, reader.CustomColors.begin()));
}

TEST_F(SettingsTest, PlantSearchFilterReadsItsFlags) {
  profile().WriteInt(kSection, "PlantSearch_T2", 0);
  profile().WriteInt(kSection, "PlantSearch_Z10", 0);
  // Any number other than 0 counts as set here, negative ones included; compare ZeroEast, where -1
  // is off.
  profile().WriteInt(kSection, "PlantSearch_Z0", -3);
  Settings s;
  EXPECT_FALSE(s.PlantSearchFilter->kinds[2]);
  EXPECT_TRUE(s.PlantSearchFilter->kinds[1]);
  EXPECT_FALSE(s.PlantSearchFilter->zones[10]);
  EXPECT_TRUE(s.PlantSearchFilter->zones[0]);
}

// Every profile-stored field, set to a value other than its default in a form the profile
// holds exactly.
void SetProfileFields(Settings& s) {
  s.Metric = false;
  s.DecimalSep = 1;
  s.Hour24 = false;
  s.TWViewInverted = true;
  s.TWViewAutoLevel = true;
  s.AutoBackupFreq = 3;
  s.AutoBackupEnabled = false;
  s.NavWheelPos = 2;
  s.ShowIntro = false;
  s.Highlighting = false;
  s.TWSwapMouseButtons = true;
  s.SortPlantsByBot = false;
  s.PlantZoneMap = 4;
  s.TWViewTurnSpeed = 75;
  s.TWViewStrafe = true;
  s.ReverseZoom = true;
  s.ShowRulers = false;
  s.ShowHelpbar = false;
  s.ShowToolLabels = false;
  s.FullScreenTervalo = true;
  s.PrintDimLineWidth = 0.02f;
  s.PrintDimTextHeight = 0.25f;
  s.AutoDimMode = 1;
  s.AutoDimFontSize = 30;
  s.AutoDimFontName = "Liberation Sans";
  s.AutoDimColor = 0xFF0000FFu;
  s.AddShapeColor = 0xFF00FF00u;
  s.SelGlowColor = 0x80123456u;
  s.SelGlowLitColor = 0x01020304u;
  s.SelGlowEnabled = false;
  s.SelGlowAlpha = 55;
  s.PlanBackColor = 0xFFEEEEEEu;
  s.SnapTolerance = 12;
  s.PropDlgWidth = 333;
  s.MWZoomDelta = 7;
  // Stored as the whole number 1250. A value with more than three decimals would not survive the
  // round trip unchanged.
  s.NudgeDistance = 1.25f;
  s.ZoomIntoOrtho = true;
  s.ZoomIntoPersp = true;
  s.AutoBackupNumFiles = 9;
  s.AutoBackupDir = "\\home\\u\\zálohy\\";
  // The top bit is set, so the value does not fit a signed integer and shows that the bit pattern
  // is kept. The colours with a high alpha test the same thing.
  s.ML_Options = 0xF0000001u;
  s.PasteToCurLayer = true;
  s.ShadowQual = 3;
  s.GIQual = 0;
  s.PreviewSize = 2;
  s.PlantMassBlend = 1;
  s.AutoExp = true;
  s.AutoExpDec = 4;
  s.AutoExpInc = 6;
  s.Vsync = true;
  s.AA = false;
  s.FishFood = false;
  s.UpdateCheckEnabled = false;
  s.LegacySnap = true;
  s.PrintPerspDetail = false;
  s.AutoPanSpeed2 = 50;
  s.AutoPanSpeed3 = 150;
  s.ZeroEast = false;
  s.GrassQuality = 2;
  s.PlanAddShapeColor = 0xFF808080u;
  s.PlanAutoDimColor = 0xFF010101u;
  // Counts down from 0xFFFFFFFF so that no two places are equal.
  for (size_t i = 0; i < s.CustomColors.size(); ++i) s.CustomColors[i] = 0xFFFFFFFFu - i;
}

TEST_F(SettingsTest, ProfileRoundTripIsExact) {
  Settings writer;
  SetProfileFields(writer);
  writer.SaveProgramSettings();
  // Building this object loads the saved values too, but setting the fields again makes the
  // comparison independent of the load: a field lost on the way differs in the reader only.
  Settings expected;  // the same values, set directly
  SetProfileFields(expected);
  LogCapture log;
  Settings reader;
// The field name is printed on failure. A new stored field needs a line in SetProfileFields and
// one here; with only the second, both sides could agree on the default and prove nothing.
#define EXPECT_SAME(field) EXPECT_EQ(reader.field, expected.field) << #field
  EXPECT_SAME(Metric);
  EXPECT_SAME(DecimalSep);
  EXPECT_SAME(Hour24);
  EXPECT_SAME(TWViewInverted);
  EXPECT_SAME(TWViewAutoLevel);
  EXPECT_SAME(AutoBackupFreq);
  EXPECT_SAME(AutoBackupEnabled);
  EXPECT_SAME(NavWheelPos);
  EXPECT_SAME(ShowIntro);
  EXPECT_SAME(Highlighting);
  EXPECT_SAME(TWSwapMouseButtons);
  EXPECT_SAME(SortPlantsByBot);
  EXPECT_SAME(PlantZoneMap);
  EXPECT_SAME(TWViewTurnSpeed);
  EXPECT_SAME(TWViewStrafe);
  EXPECT_SAME(ReverseZoom);
  EXPECT_SAME(ShowRulers);
  EXPECT_SAME(ShowHelpbar);
  EXPECT_SAME(ShowToolLabels);
  EXPECT_SAME(FullScreenTervalo);
  EXPECT_SAME(PrintDimLineWidth);
  EXPECT_SAME(PrintDimTextHeight);
  EXPECT_SAME(AutoDimMode);
  EXPECT_SAME(AutoDimFontSize);
  EXPECT_SAME(AutoDimFontName);
  EXPECT_SAME(AutoDimColor);
  EXPECT_SAME(AddShapeColor);
  EXPECT_SAME(SelGlowColor);
  EXPECT_SAME(SelGlowLitColor);
  EXPECT_SAME(SelGlowEnabled);
  EXPECT_SAME(SelGlowAlpha);
  EXPECT_SAME(PlanBackColor);
  EXPECT_SAME(SnapTolerance);
  EXPECT_SAME(PropDlgWidth);
  EXPECT_SAME(MWZoomDelta);
  EXPECT_SAME(NudgeDistance);
  EXPECT_SAME(ZoomIntoOrtho);
  EXPECT_SAME(ZoomIntoPersp);
  EXPECT_SAME(AutoBackupNumFiles);
  EXPECT_SAME(AutoBackupDir);
  EXPECT_SAME(ML_Options);
  EXPECT_SAME(PasteToCurLayer);
  EXPECT_SAME(ShadowQual);
  EXPECT_SAME(GIQual);
  EXPECT_SAME(PreviewSize);
  EXPECT_SAME(PlantMassBlend);
  EXPECT_SAME(AutoExp);
  EXPECT_SAME(AutoExpDec);
  EXPECT_SAME(AutoExpInc);
  EXPECT_SAME(Vsync);
  EXPECT_SAME(AA);
  EXPECT_SAME(FishFood);
  EXPECT_SAME(UpdateCheckEnabled);
  EXPECT_SAME(LegacySnap);
  EXPECT_SAME(PrintPerspDetail);
  EXPECT_SAME(AutoPanSpeed2);
  EXPECT_SAME(AutoPanSpeed3);
  EXPECT_SAME(ZeroEast);
  EXPECT_SAME(GrassQuality);
  EXPECT_SAME(PlanAddShapeColor);
  EXPECT_SAME(PlanAutoDimColor);
  EXPECT_SAME(CustomColors);
#undef EXPECT_SAME
  EXPECT_EQ(log.Count(), 0u);
  // Fields the profile stores but every load forces stay forced.
  EXPECT_FALSE(reader.ShowMoveTool);
  EXPECT_FALSE(reader.OculusEnabled);
}

TEST_F(SettingsTest, ReloadForgetsDesignValues) {
  Settings s;
  s.HourOfDay = 17.5f;
  s.Season = 2;
  s.ShowGrid = true;
  // Runs the same load as the constructor on an object in use, which is what discards the changed
  // hour, season and grid.
  s.LoadProgramSettings();
  EXPECT_EQ(s.HourOfDay, 9.0f);
  EXPECT_EQ(s.Season, 4u);
  EXPECT_FALSE(s.ShowGrid);
}

TEST_F(SettingsTest, TheSoftwareDeviceStartsNewDesignsWithoutItsSlowEffects) {
  Settings s;
  // Loading reads this flag but does not reset it. The constructor has already loaded with the
  // flag off, so the masks change only with the next load.
  s.softwareDevice = true;
  s.LoadProgramSettings();
  // Bloom, the environment probes, fog, sun shadows and sun rays are left out of the
  // perspective and walkthrough masks; movies and still images keep every effect.
  EXPECT_EQ(s.RP_Design, 0xFFFFF97Du & ~0x568u);
  EXPECT_EQ(s.RP_Tervalo, 0xFFFFFF7Du & ~0x568u);
  EXPECT_EQ(s.RP_Movie, 0xFFFFFF7Du);
  EXPECT_EQ(s.RP_Screenshot, 0xFFFFFFFFu);
  s.softwareDevice = false;
  s.LoadProgramSettings();
  // The full masks return because each load starts from the defaults and not from the reduced
  // values.
  EXPECT_EQ(s.RP_Design, 0xFFFFF97Du);
  EXPECT_EQ(s.RP_Tervalo, 0xFFFFFF7Du);
}

TEST_F(SettingsTest, AutoBackupFolderFollowsTheDefault) {
  SetDefaultFolder(16, "\\home\\u\\Backup\\");
  Settings s;
  // A closing backslash is added before the folder is kept, and the value goes to the profile at
  // once, without SaveProgramSettings.
  s.SetAutoBackupFolder("\\data\\mine");
  EXPECT_EQ(s.AutoBackupDir, "\\data\\mine\\");
  EXPECT_EQ(s.GetAutoBackupFolder(), "\\data\\mine\\");
  EXPECT_EQ(profile().GetString(kSection, "AutoBackupDir", "?"), "\\data\\mine\\");
  // The default folder in other case and without its backslash still counts as the default. It is
  // kept as an empty text, and GetAutoBackupFolder then looks the default up when asked.
  s.SetAutoBackupFolder("\\HOME\\U\\backup");
  EXPECT_EQ(s.AutoBackupDir, "");
  EXPECT_EQ(s.GetAutoBackupFolder(), "\\home\\u\\Backup\\");
  s.SetAutoBackupFolder("");
  EXPECT_EQ(s.AutoBackupDir, "");
}

TEST_F(SettingsTest, ProfileServices) {
  Settings s;
  // With nothing stored the answer is 2. The type is read from the profile on each call, so the
  // writes below take effect without a new Settings.
  EXPECT_EQ(s.GetDeviceType(), 2);
  profile().WriteString(kSection, "DeviceType", "WARP");
  EXPECT_EQ(s.GetDeviceType(), 0);
  profile().WriteString(kSection, "DeviceType", "10");
  EXPECT_EQ(s.GetDeviceType(), 1);

  // The argument is only the fallback, given back while no extension has been saved.
  EXPECT_EQ(s.GetBitmapExtension(".jpg"), ".jpg");
  s.SaveBitmapExtension("png");  // no dot: ignored
  EXPECT_EQ(s.GetBitmapExtension(".jpg"), ".jpg");
  s.SaveBitmapExtension(".png");
  EXPECT_EQ(s.GetBitmapExtension(".jpg"), ".png");

  s.SaveAutoExposure(true, 3, 8);
  Settings again;
  EXPECT_TRUE(again.AutoExp);
  EXPECT_EQ(again.AutoExpDec, 3);
  EXPECT_EQ(again.AutoExpInc, 8);

  s.SaveUpdateCheckTime();
  auto stamp = profile().GetBinary(kSection, "UpdateCheckTime");
  ASSERT_TRUE(stamp);
  ASSERT_EQ(stamp->size(), 8u);
  uint64_t fileTime = 0;
  // The eight bytes are stored lowest first, so the number is put together from byte 7 down to
  // byte 0.
  for (int k = 7; k >= 0; --k) fileTime = (fileTime << 8) | (*stamp)[k];
  EXPECT_GT(fileTime, 133000000000000000ull);  // after 2022

  // No folder has been remembered in this profile, so the custom data folder is the answer.
  EXPECT_EQ(s.GetLastFolder(kFolderCustomData), GetCustomDataFolder());
}

// The settings dialogs write one value at a time, in the form the load reads back.
TEST_F(SettingsTest, OneProgramValueIsWrittenInItsStoredForm) {
  Settings s;
  const struct {
    const char* name;
    std::function<void(Settings&)> set;
    int stored;  // the profile integer afterwards
  } cases[] = {
      {"AA", [](Settings& v) { v.AA = false; }, 0},
      {"autobackupfreq", [](Settings& v) { v.AutoBackupFreq = 45; }, 45},
      {"SelGlowColor", [](Settings& v) { v.SelGlowColor = 0x80F5DA9A; }, -2131371366},
      {"NudgeDistance", [](Settings& v) { v.NudgeDistance = 2.5f; }, 2500},
  };
  // Names are accepted in any case, as "autobackupfreq" shows. The colour 0x80F5DA9A is 2163595930
  // unsigned and is stored as the signed number with the same bits, 2163595930 - 4294967296 =
  // -2131371366.
  for (const auto& c : cases) {
    c.set(s);
    EXPECT_TRUE(s.SaveProgramValue(c.name)) << c.name;
    EXPECT_EQ(profile().GetInt(kSection, c.name, 12345), c.stored) << c.name;
  }
  Settings again;
  EXPECT_FALSE(again.AA);
  EXPECT_EQ(again.AutoBackupFreq, 45);
  EXPECT_EQ(again.SelGlowColor, 0x80F5DA9Au);
  EXPECT_FLOAT_EQ(again.NudgeDistance, 2.5f);
  // Design values and unknown names are not program values.
  EXPECT_FALSE(s.SaveProgramValue("CS_Exp"));
  EXPECT_FALSE(s.SaveProgramValue("Nothing"));
  // Getting the fallback back proves that the refused name left nothing in the profile.
  EXPECT_EQ(profile().GetInt(kSection, "CS_Exp", 12345), 12345);

  for (int type : {0, 1, 2}) {
    s.SaveDeviceType(type);
    EXPECT_EQ(s.GetDeviceType(), type);
  }
  // The loop ended with type 2, which is stored as the text "11" and not as the number.
  EXPECT_EQ(profile().GetString(kSection, "DeviceType", "?"), "11");
}

TEST_F(SettingsTest, AmbientSoundListAndPath) {
  WriteProgramFile("data/sound/ambient/Vitr.wav", "RIFF");
  WriteProgramFile("data/sound/ambient/Ptaci.wav", "RIFF");
  WriteProgramFile("data/sound/ambient/readme.txt", "-");
  WriteUserFile("Custom Data/sound/Potok.wav", "RIFF");
  // The folder lists need these services; a Settings built without them holds just the fixed
  // entries.
  Settings s(Services());
  // Two fixed entries, two program sounds and one user sound; readme.txt is no sound and is left
  // out.
  ASSERT_EQ(s.AmbientSounds.size(), 5u);
  EXPECT_EQ(s.AmbientSounds[0], "None");
  EXPECT_EQ(s.AmbientSounds[1], "Default");
  // The fixed entries keep their places at the front, so sorting starts at the third.
  EXPECT_TRUE(std::is_sorted(s.AmbientSounds.begin() + 2, s.AmbientSounds.end()));

  // A design's own sound under "Custom Data\" that no folder lists joins the list.
  s.AmbientSound = "Custom Data\\scene\\Fontana.wav";
  s.BuildAmbientSoundList();
  ASSERT_EQ(s.AmbientSounds.size(), 6u);
  EXPECT_NE(std::find(s.AmbientSounds.begin(), s.AmbientSounds.end(), s.AmbientSound),
            s.AmbientSounds.end());
  EXPECT_TRUE(std::is_sorted(s.AmbientSounds.begin() + 2, s.AmbientSounds.end()));
  // One of the same name as a listed file does not.
  s.AmbientSound = "Custom Data\\scene\\POTOK.wav";
  s.BuildAmbientSoundList();
  // The list is built anew each time, so Fontana.wav is gone again. POTOK.wav equals the listed
  // Potok.wav by file name in any case, though the folders differ, and adds nothing.
  EXPECT_EQ(s.AmbientSounds.size(), 5u);

  std::vector<std::string> names;
  s.GetAmbientSoundNames(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "data\\sound\\ambient\\Vitr.wav"), names.end());

  // Which file plays.
  s.TimeOfDayPresets[14].SoundPath = "data\\sound\\ambient\\Ptaci.wav";
  // The hour is cut to a whole number to choose the preset: 14.7 takes preset 14, not 15.
  s.HourOfDay = 14.7f;
  s.AmbientSound = "DEFAULT";
  EXPECT_EQ(s.GetAmbientSoundPath(true), "data\\sound\\ambient\\Ptaci.wav");
  // With false the text comes back as it stands, and the preset is not consulted.
  EXPECT_EQ(s.GetAmbientSoundPath(false), "DEFAULT");
  s.HourOfDay = 40.0f;  // a damaged design: the last preset, not past the table
  // "late" names no file and is still returned below: a preset's path is passed on without looking
  // for the file.
  s.TimeOfDayPresets[23].SoundPath = "late";
  EXPECT_EQ(s.GetAmbientSoundPath(true), "late");
  // "none" in any case means silence, given as an empty path.
  s.AmbientSound = "none";
  EXPECT_EQ(s.GetAmbientSoundPath(true), "");
  s.AmbientSound = "data\\sound\\ambient\\Vitr.wav";
  EXPECT_EQ(s.GetAmbientSoundPath(true), s.AmbientSound);
  // A sound named directly is looked for, and one that does not exist gives an empty path, unlike
  // Vitr.wav above.
  s.AmbientSound = "data\\sound\\ambient\\Gone.wav";
  EXPECT_EQ(s.GetAmbientSoundPath(true), "");
}

TEST_F(SettingsTest, MovieMusicList) {
  WriteProgramFile("data/movie/b.mp4", "-");
  WriteUserFile("Custom Data/movie/Custom/a.mp4", "-");
  Settings s(Services());
  // "None" and one file from each root, the user's from a subfolder of its movie folder. There is
  // a single fixed entry here, so sorting starts at the second.
  ASSERT_EQ(s.MovieMusic.size(), 3u);
  EXPECT_EQ(s.MovieMusic[0], "None");
  EXPECT_TRUE(std::is_sorted(s.MovieMusic.begin() + 1, s.MovieMusic.end()));
}

}  // namespace
}  // namespace caldrix
