#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "settingsfixture.h"
#include "streamtestutil.h"

namespace caldrix {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Design settings read and written through in-memory design text, with the application's
// pause and printer recorded.
class DesignSettingsTest : public test::SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    SettingsServices services = Services();
    services.isSimulationPaused = [this] { return paused_; };
    services.setSimulationPaused = [this](bool paused) { paused_ = paused; };
    services.setPrinterOrientation = [this](int orientation) { orientation_ = orientation; };
    services.isPlayableWave = [](const std::string& path) { return path.ends_with("ok.wav"); };
    settings_ = std::make_unique<Settings>(services);
  }
  void TearDown() override {
    settings_.reset();
    SettingsFixture::TearDown();
  }

  Settings& s() { return *settings_; }

  // The lines of a saved block.
  std::vector<std::string> Save() {
    DynMemStream stream;
    PersistStream out(&stream, PersistStream::kWrite);
    s().SaveDesignSettings(out);
    EXPECT_FALSE(out.Failed());
    stream.Seek(0);
    return test::ReadAllLines(stream, PersistStream::kLineCapacity);
  }

  // Reads a block from `lines` after a reload of the program settings (as a design open
  // does); returns the line the stream stands at afterwards ("" at the end).
  std::string Load(const std::vector<std::string>& lines) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream in(&stream, PersistStream::kRead);
    in.SetRepairKeys(repair_);
    s().LoadProgramSettings();
    s().LoadDesignSettings(in);
    damaged_ = in.damaged();
    std::string next;
    if (stream.Tell() < stream.Size()) stream.ReadLine(next, PersistStream::kLineCapacity);
    return next;
  }

  bool paused_ = false;
  int orientation_ = -1;
  bool repair_ = false;   // as a design of this program's own version is read
  bool damaged_ = false;  // the last Load noted damage

 private:
  std::unique_ptr<Settings> settings_;
};

// Every design-block field set to a value other than its default.
void SetDesignFields(Settings& s) {
  s.MovieRes = {640, 480};
  s.TWViewFactors = {0.0123f, 1.0f / 3.0f};
  s.TWViewWalkHeight = 61.5f;
  s.TWType = 2;
  s.TWCameraName = "Kamera u jezírka";
  s.AngleSnap = false;
  s.SnapTypes = 0x12345678u;
  s.ShowSnapTips = false;
  s.AmbientSound = "data\\sound\\ambient\\Vitr.wav";
  s.SoundVolume = 3;
  s.WindAmt = 4;
  s.WildlifeAmt = 0;
  s.TerrainResIndex = 2;
  s.CompassPos = {10.25f, -3.0f, 1e-7f};
  s.CompassAngle = 33.3f;
  s.CompassSize = 2.5f;
  s.PrintScaleWorld = 96.0f;
  s.PrintScalePaper = 0.5f;
  s.PlantGrowth = 36;
  s.BackPicTex = "data\\pictures\\back.jpg";
  s.DrawingSize = {11.0f, 8.5f};
  s.Orientation = 0;
  s.GridMajorLines = 10;
  s.PrinterOutput = 3;
  s.PrinterOutputFitPages = {2, 3};
  s.PrintBW = true;
  s.PrintGrid = true;
  s.PrintCropMarks = false;
  s.PrintQuality = 1;
  s.PhotoTimeOfDay = 1;
  s.PhotoAmbientColor0 = 0xFF102030u;
  s.PhotoLights0 = true;
  s.PhotoShadows0 = false;
  s.PhotoShadowAngles0 = {0.1f, -0.7f};
  s.PhotoShadowIntensity0 = 0.6f;
  s.PhotoAmbientColor1 = 0x80706050u;
  s.PhotoLights1 = false;
  s.PhotoShadows1 = true;
  s.PhotoShadowAngles1 = {1.1f, 2.2f};
  s.PhotoShadowIntensity1 = 0.9f;
  s.FireEnabled = false;
  s.RulerOrigin = {1.0f, 2.0f, 3.0f};
  s.TerrainMaterialSize = 48.0f;
  s.TerrainMaterialAngle = 0.785398f;
  s.RenderToFileRes = {3840, 2160};
  s.PerspFov = 45.0f;
  s.PlanShadowsEnabled = false;
  s.PlanShadowOffset = 0.29f;
  s.PlanShadowDarkness = 70;
  s.PlanShadowsUseCustomDir = false;
  s.PlanShadowsCustomDir = 90;
  s.RenderToFileStyle = 3;
  s.MovieFps = 24.0f;
  s.DisableGridSnapWhenHidden = true;
  s.DisableInactiveLayers = true;
  s.SnapTolerance = 9;
  s.MovieBitrate = 12000;
  s.Season = 2;
  s.FallingLeavesEnabled = false;
  s.Skyline = "data\\skyline\\Skyline3.dds";
  s.AddSkyline = true;
  s.SkylineSize = 7.0f;
  s.SkylineAngle = 1.5f;
  s.TWWalkSpeed = 2;
  s.TWRunSpeed = 0;
  s.HourOfDay = 17.3333f;
  s.SkyStyle = "data\\sky\\style\\Sky2.jpg";
  s.MoonStyle = 1;
  s.TerrainWallColor = 0xFF112233u;
  s.MovieFormat = 1;
  s.MovieType = 1;
  s.RenderToFileType = 2;
  s.RP_Design = 1;
  s.RP_Tervalo = 2;
  s.RP_Movie = 3;
  s.RP_Screenshot = 0xFFFFFFFEu;
  s.Vig = false;
  s.VigSize = 30.0f;
  s.VigColor = 0xFF0000FFu;
  s.VigIntens = 75.0f;
  s.Fog = false;
  s.FogStart = 1000.0f;
  s.FogHeight = 120.0f;
  s.FogAmt = 5.5f;
  s.UseCustomFogColor = true;
  s.CustomFogColor = 0xFF336699u;
  s.Dof = true;
  s.DofStart = 12.0f;
  s.DofRange = 100.0f;
  s.DofBlur = 25.0f;
  s.PlanarGrid = true;
  s.AddSnow = true;
  s.SnowLevel = 60;
  s.SnowPatchDensity = 20;
  s.SnowPatchSize = 4;
  s.Snowfall = 3;
  s.CS_Exp = 1;
  s.CS_Con = 2;
  s.CS_Sat = 3;
  s.CS_Blm = 4;
  s.CS_Amb = 5;
  s.CS_Ton = 6;
  s.CS_Cbr = 7;
  s.CS_Cbg = 8;
  s.CS_Cbb = 9;
  s.CS_Wba = 5000;
  s.ShowSnapAids = false;
  s.AddTerrainNearDetail = false;
  s.AddTerrainFarDetail = false;
  s.RenderToPdfQuality = 1;
  s.RenderToFilePt = true;
  s.RenderToFilePtSamples = 256;
  s.DwgPlantSymbol = 3;
  s.DwgPlanView = false;
  s.DwgPlanFade = 20;
  s.MovieSoundFade = 0.75f;
  s.GridAngle = 0.1f;
  s.PhotoEyeHeight = 70.5f;
  s.PhotoHorizon = 0.625f;
  s.PhotoFieldOfView = 42.25f;
  s.GridColor = 0x11AABBCCu;
  s.GridMajorColor = 0x22DDEEFFu;
  s.Location.enabled = true;
  s.Location.placeName = "Brno";
  s.Location.latitude = 49.19522;
  s.Location.longitude = 16.60796;
  s.Location.date = 46000.5625;
  s.Location.tzOffset = 1.0f;
  s.Location.dst = true;
  s.Location.tzName = "CET";
  s.Location.sunrise = 5.25f;
  s.Location.sunset = 20.75f;
}

#define EXPECT_SAME(field) EXPECT_EQ(r.field, expected.field) << #field

// The walkthrough, snapping, sound, compass, print, photo-light and plan-shadow fields.
void ExpectSameCameraAndPrintFields(const Settings& r, const Settings& expected) {
  EXPECT_SAME(MovieRes);
  EXPECT_SAME(TWViewFactors);
  EXPECT_SAME(TWViewWalkHeight);
  EXPECT_SAME(TWType);
  EXPECT_SAME(TWCameraName);
  EXPECT_SAME(AngleSnap);
  EXPECT_SAME(SnapTypes);
  EXPECT_SAME(ShowSnapTips);
  EXPECT_SAME(AmbientSound);
  EXPECT_SAME(SoundVolume);
  EXPECT_SAME(WindAmt);
  EXPECT_SAME(WildlifeAmt);
  EXPECT_SAME(TerrainResIndex);
  EXPECT_SAME(CompassPos);
  EXPECT_SAME(CompassAngle);
  EXPECT_SAME(CompassSize);
  EXPECT_SAME(PrintScaleWorld);
  EXPECT_SAME(PrintScalePaper);
  EXPECT_SAME(PlantGrowth);
  EXPECT_SAME(BackPicTex);
  EXPECT_SAME(DrawingSize);
  EXPECT_SAME(Orientation);
  EXPECT_SAME(GridMajorLines);
  EXPECT_SAME(PrinterOutput);
  EXPECT_SAME(PrinterOutputFitPages);
  EXPECT_SAME(PrintBW);
  EXPECT_SAME(PrintGrid);
  EXPECT_SAME(PrintCropMarks);
  EXPECT_SAME(PrintQuality);
  EXPECT_SAME(PhotoTimeOfDay);
  EXPECT_SAME(PhotoAmbientColor0);
  EXPECT_SAME(PhotoLights0);
  EXPECT_SAME(PhotoShadows0);
  EXPECT_SAME(PhotoShadowAngles0);
  EXPECT_SAME(PhotoShadowIntensity0);
  EXPECT_SAME(PhotoAmbientColor1);
  EXPECT_SAME(PhotoLights1);
  EXPECT_SAME(PhotoShadows1);
  EXPECT_SAME(PhotoShadowAngles1);
  EXPECT_SAME(PhotoShadowIntensity1);
  EXPECT_SAME(FireEnabled);
  EXPECT_SAME(RulerOrigin);
  EXPECT_SAME(TerrainMaterialSize);
  EXPECT_SAME(TerrainMaterialAngle);
  EXPECT_SAME(RenderToFileRes);
  EXPECT_SAME(PerspFov);
  EXPECT_SAME(PlanShadowsEnabled);
  EXPECT_SAME(PlanShadowOffset);
  EXPECT_SAME(PlanShadowDarkness);
  EXPECT_SAME(PlanShadowsUseCustomDir);
  EXPECT_SAME(PlanShadowsCustomDir);
  EXPECT_SAME(RenderToFileStyle);
  EXPECT_SAME(MovieFps);
  EXPECT_SAME(DisableGridSnapWhenHidden);
  EXPECT_SAME(DisableInactiveLayers);
  EXPECT_SAME(SnapTolerance);
  EXPECT_SAME(MovieBitrate);
  EXPECT_SAME(Season);
  EXPECT_SAME(FallingLeavesEnabled);
  EXPECT_SAME(Skyline);
  EXPECT_SAME(AddSkyline);
  EXPECT_SAME(SkylineSize);
  EXPECT_SAME(SkylineAngle);
}

// The sky, movie, render-pass, effect, snow, colour, drawing-export and location fields.
void ExpectSameLookFields(const Settings& r, const Settings& expected) {
  EXPECT_SAME(TWWalkSpeed);
  EXPECT_SAME(TWRunSpeed);
  EXPECT_SAME(HourOfDay);
  EXPECT_SAME(SkyStyle);
  EXPECT_SAME(MoonStyle);
  EXPECT_SAME(TerrainWallColor);
  EXPECT_SAME(MovieFormat);
  EXPECT_SAME(MovieType);
  EXPECT_SAME(RenderToFileType);
  EXPECT_SAME(RP_Design);
  EXPECT_SAME(RP_Tervalo);
  EXPECT_SAME(RP_Movie);
  EXPECT_SAME(RP_Screenshot);
  EXPECT_SAME(Vig);
  EXPECT_SAME(VigSize);
  EXPECT_SAME(VigColor);
  EXPECT_SAME(VigIntens);
  EXPECT_SAME(Fog);
  EXPECT_SAME(FogStart);
  EXPECT_SAME(FogHeight);
  EXPECT_SAME(FogAmt);
  EXPECT_SAME(UseCustomFogColor);
  EXPECT_SAME(CustomFogColor);
  EXPECT_SAME(Dof);
  EXPECT_SAME(DofStart);
  EXPECT_SAME(DofRange);
  EXPECT_SAME(DofBlur);
  EXPECT_SAME(PlanarGrid);
  EXPECT_SAME(AddSnow);
  EXPECT_SAME(SnowLevel);
  EXPECT_SAME(SnowPatchDensity);
  EXPECT_SAME(SnowPatchSize);
  EXPECT_SAME(Snowfall);
  EXPECT_SAME(CS_Exp);
  EXPECT_SAME(CS_Con);
  EXPECT_SAME(CS_Sat);
  EXPECT_SAME(CS_Blm);
  EXPECT_SAME(CS_Amb);
  EXPECT_SAME(CS_Ton);
  EXPECT_SAME(CS_Cbr);
  EXPECT_SAME(CS_Cbg);
  EXPECT_SAME(CS_Cbb);
  EXPECT_SAME(CS_Wba);
  EXPECT_SAME(ShowSnapAids);
  EXPECT_SAME(AddTerrainNearDetail);
  EXPECT_SAME(AddTerrainFarDetail);
  EXPECT_SAME(RenderToPdfQuality);
  EXPECT_SAME(RenderToFilePt);
  EXPECT_SAME(RenderToFilePtSamples);
  EXPECT_SAME(DwgPlantSymbol);
  EXPECT_SAME(DwgPlanView);
  EXPECT_SAME(DwgPlanFade);
  EXPECT_SAME(MovieSoundFade);
  EXPECT_SAME(GridAngle);
  EXPECT_SAME(PhotoEyeHeight);
  EXPECT_SAME(PhotoHorizon);
  EXPECT_SAME(PhotoFieldOfView);
  EXPECT_SAME(Location.enabled);
  EXPECT_SAME(Location.placeName);
  EXPECT_SAME(Location.latitude);
  EXPECT_SAME(Location.longitude);
  EXPECT_SAME(Location.date);
  EXPECT_SAME(Location.tzOffset);
  EXPECT_SAME(Location.dst);
  EXPECT_SAME(Location.tzName);
  EXPECT_SAME(Location.sunrise);
  EXPECT_SAME(Location.sunset);
}

#undef EXPECT_SAME

TEST_F(DesignSettingsTest, RoundTripIsExact) {
  SetDesignFields(s());
  paused_ = true;
  const std::vector<std::string> lines = Save();
  EXPECT_EQ(lines.front(), "[Settings]=606");
  EXPECT_EQ(lines[1], "MovieRes=640,480");
  EXPECT_EQ(lines.back(), "Sunset=20.75");
  paused_ = false;
  orientation_ = -1;
  Settings& expected = *new Settings;  // owned below; holds the same values set directly
  std::unique_ptr<Settings> keep(&expected);
  SetDesignFields(expected);
  LogCapture log;
  EXPECT_EQ(Load(lines), "");
  Settings& r = s();
  ExpectSameCameraAndPrintFields(r, expected);
  ExpectSameLookFields(r, expected);
  EXPECT_EQ(log.Count(), 0u);
  // Forced values, and the alpha of the grid colours.
  EXPECT_FALSE(r.SnapEnabled);
  EXPECT_FALSE(r.ShowGrid);
  EXPECT_FALSE(r.AutoDim);
  EXPECT_EQ(r.GridSize, 4.0f);
  EXPECT_EQ(r.AngleSnapSize, kPi / 4.0f);
  EXPECT_EQ(r.GridColor, 0x80AABBCCu);
  EXPECT_EQ(r.GridMajorColor, 0xFFDDEEFFu);
  // The application's pause and printer follow the block.
  EXPECT_TRUE(paused_);
  EXPECT_EQ(orientation_, 0);
}

TEST_F(DesignSettingsTest, ColoursAreStoredWithRedAndBlueExchanged) {
  s().VigColor = 0xFF0000FFu;  // red
  s().PhotoAmbientColor0 = 0xFF0000FFu;
  const auto lines = Save();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "VigColor=4294901760"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "PhotoAmbientColor0=4278190335"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "TerrainRes=0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "AmbientSound=Default"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "PlanShadowOffset=500"), lines.end());
}

TEST_F(DesignSettingsTest, MissingOptionalKeysTakeTheirDefaultsAndObjectsStillLoad) {
  s().CS_Sat = 40;
  s().PhotoEyeHeight = 300.0f;
  // A block with none of its keys: the forward search for "RenderToFileStyle" must not eat
  // the object lines that follow.
  EXPECT_EQ(Load({"[Settings]=606", "[SceneObjects]=2", "Type=Plant", "Type=Deck"}),
            "[SceneObjects]=2");
  EXPECT_EQ(s().Orientation, 0);
  EXPECT_EQ(s().Season, 4u);
  EXPECT_EQ(s().CS_Sat, -20);
  EXPECT_EQ(s().CS_Wba, 6500);
  EXPECT_FALSE(s().AddSkyline);
  EXPECT_EQ(s().RenderToFilePtSamples, 64);
  EXPECT_EQ(s().MovieBitrate, 50000);
  // A design from before the photo camera: the camera of an ordinary photograph.
  EXPECT_EQ(s().PhotoEyeHeight, 63.0f);
  EXPECT_EQ(s().PhotoHorizon, 0.4f);
  EXPECT_EQ(s().PhotoFieldOfView, 55.0f);

  // A block cut after its first keys behaves the same, and the keys it has are read.
  EXPECT_EQ(Load({"[Settings]=606", "MovieRes=800,600", "TWViewWalkHeight=70", "Layers=1"}),
            "Layers=1");
  EXPECT_EQ(s().MovieRes, (std::array<int32_t, 2>{800, 600}));
  EXPECT_EQ(s().TWViewWalkHeight, 70.0f);
}

TEST_F(DesignSettingsTest, ExtraLinesBeforeRenderToFileStyleAreSkipped) {
  EXPECT_EQ(Load({"[Settings]=606", "PlanShadowsCustomDir=45", "PoolWaterTint=3", "#101#Other=1",
                  "UnknownKey=x", "RenderToFileStyle=2", "MovieFps=25",
                  "DisableGridSnapWhenHidden=1", "Layers=0"}),
            "Layers=0");
  EXPECT_EQ(s().PlanShadowsCustomDir, 45);
  EXPECT_EQ(s().RenderToFileStyle, 2);
  EXPECT_EQ(s().MovieFps, 25.0f);
  EXPECT_TRUE(s().DisableGridSnapWhenHidden);
}

TEST_F(DesignSettingsTest, LegacyKeysAreConsumedWhereOlderWritersPutThem) {
  EXPECT_EQ(Load({"[Settings]=606", "FullScreenRes=1024,768", "MovieRes=320,240", "ShadowQuality=2",
                  "TWViewWalkHeight=50", "SoundVolume=4", "TimeOfDay=3", "WindAmt=1",
                  "FireEnabled=0", "SunRays=1", "RulerOrigin=5,6,7", "RenderTerrainDetail=0",
                  "TerrainMaterialSize=36", "SkylineAngle=2", "TWWalkSpeed=3", "TWRunSpeed=4",
                  "SSAO=1", "HourOfDay=12.5", "Next=1"}),
            "Next=1");
  EXPECT_EQ(s().MovieRes, (std::array<int32_t, 2>{320, 240}));
  EXPECT_EQ(s().TWViewWalkHeight, 50.0f);
  EXPECT_EQ(s().SoundVolume, 4);
  EXPECT_EQ(s().WindAmt, 1);
  EXPECT_FALSE(s().FireEnabled);
  EXPECT_EQ(s().RulerOrigin, (Point3{5, 6, 7}));
  EXPECT_FALSE(s().AddTerrainFarDetail);
  EXPECT_EQ(s().TerrainMaterialSize, 36.0f);
  EXPECT_EQ(s().TWRunSpeed, 4);
  EXPECT_EQ(s().HourOfDay, 12.5f);
}

TEST_F(DesignSettingsTest, OlderBlocksAreRepaired) {
  const std::string customSound = "AmbientSound=Custom Data\\sound\\missing.wav";
  Load({"[Settings]=605", customSound, "RenderToFileStyle=3", "MovieBitrate=7"});
  EXPECT_EQ(s().AmbientSound, "");
  EXPECT_EQ(s().RenderToFileStyle, 0);
  EXPECT_EQ(s().MovieBitrate, 50000);
  Load({"[Settings]=605", "AmbientSound=Custom Data\\sound\\ok.wav"});
  EXPECT_EQ(s().AmbientSound, "Custom Data\\sound\\ok.wav");
  Load({"[Settings]=606", customSound, "RenderToFileStyle=3", "MovieBitrate=7"});
  EXPECT_EQ(s().AmbientSound, "Custom Data\\sound\\missing.wav");
  EXPECT_EQ(s().RenderToFileStyle, 3);
  EXPECT_EQ(s().MovieBitrate, 7);

  Load({"[Settings]=600", "Skyline=DATA\\Skyline\\Skyline2.TGA"});
  EXPECT_EQ(s().Skyline, "DATA\\Skyline\\Skyline2.dds");
  Load({"[Settings]=600", "Skyline=data\\other\\Skyline2.tga"});
  EXPECT_EQ(s().Skyline, "data\\other\\Skyline2.tga");
}

TEST_F(DesignSettingsTest, LegacyTerrainResolutionWins) {
  Load({"[Settings]=606", "TerrainRes=6", "TerrainResIndex=1"});
  EXPECT_EQ(s().TerrainResIndex, 3);
  Load({"[Settings]=606", "TerrainRes=4.000001", "TerrainResIndex=1"});
  EXPECT_EQ(s().TerrainResIndex, 4);
  Load({"[Settings]=606", "TerrainRes=5", "TerrainResIndex=1"});
  EXPECT_EQ(s().TerrainResIndex, 1);
}

TEST_F(DesignSettingsTest, WithoutABlockTheSettingsStayAndTheStreamIsBack) {
  DynMemStream stream;
  for (const char* line : {"FileVersion=12", "Layers=3", "[SceneObjects]=0"})
    stream.WriteLine(line);
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  in.ReadFileVersion();
  const uint64_t at = stream.Tell();
  s().HourOfDay = 15.0f;
  s().LoadDesignSettings(in);
  EXPECT_EQ(stream.Tell(), at);
  EXPECT_EQ(s().HourOfDay, 15.0f);
  int32_t layers = 0;
  EXPECT_TRUE(in.ReadInt("Layers", layers));
  EXPECT_EQ(layers, 3);
}

TEST_F(DesignSettingsTest, NumbersThatAreNotNumbersKeepTheirValuesWithOneLogLineEach) {
  LogCapture log;
  Load({"[Settings]=606", "TWViewFactors=nan,0.5", "TWViewWalkHeight=nan", "CompassPos=1,inf,3",
        "CompassAngle=1e300", "HourOfDay=-nan", "MovieSoundFade=x"});
  EXPECT_EQ(s().TWViewFactors[0], 0.005f);
  EXPECT_EQ(s().TWViewWalkHeight, 66.0f);
  EXPECT_EQ(s().CompassPos.x, 1.0f);
  EXPECT_EQ(s().CompassPos.y, 0.0f);
  EXPECT_EQ(s().CompassAngle, 0.0f);
  EXPECT_EQ(s().HourOfDay, 9.0f);
  EXPECT_EQ(log.Count(), 5u);
  // A value that is no number at all reads as the C library reads it.
  EXPECT_EQ(s().MovieSoundFade, 0.0f);
}

// In a design this program wrote, a number with more after it is damage: the rest of the value
// would be lost on the next save. The number is still read. A short list is not (older files).
TEST_F(DesignSettingsTest, NumbersWithMoreAfterThemAreDamageInOurOwnDesigns) {
  struct Case {
    const char* line;
    bool damaged;
  };
  const Case cases[] = {
      {"FogAmt=20..UseCustomFogColor=0", true},
      {"TWViewFactors=0.005,0.25..AutoDim=0", true},
      {"MovieRes=1920,1080x", true},
      {"FogAmt=", true},
      {"FogAmt=20", false},
      {"TWViewFactors=0.25", false},
      {"MovieRes=1920,1080", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LogCapture log;
    repair_ = true;
    Load({"[Settings]=606", c.line});
    EXPECT_EQ(damaged_, c.damaged);
    repair_ = false;
    Load({"[Settings]=606", c.line});
    EXPECT_FALSE(damaged_);
  }
  Load({"[Settings]=606", "FogAmt=20..UseCustomFogColor=0", "MovieRes=1920,1080x"});
  EXPECT_EQ(s().FogAmt, 20.0f);
  EXPECT_EQ(s().MovieRes[0], 1920);
  EXPECT_EQ(s().MovieRes[1], 1080);
}

}  // namespace
}  // namespace caldrix
