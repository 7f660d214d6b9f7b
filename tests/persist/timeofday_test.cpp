/*
 * Checks how a day's lighting is described hour by hour: 24 presets, built from light intensities,
 * colour temperatures, exposure and fog, blended for the times between and read from text files.
 * The plain tests cover how one preset and the colour table are computed, and compare the shipped
 * file with the formulas that derive it. The fixture tests share one Settings filled with a
 * distinct preset for each hour, so a wrong neighbour or an hour overwritten by mistake shows up.
 * The remaining tests cover the sun's path, with and without a location.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "persist/timeofdaypreset.h"
#include "settingsfixture.h"

namespace caldrix {
namespace {

constexpr float kDayPi = std::numbers::pi_v<float>;
constexpr float kDegree = kDayPi / 180.0f;

// A light's colour is intensity times table entry times pi, with the temperature choosing the
// entry: 10000 K takes 255 and 1000 K takes 0. The sixth value is an exponent of two, so 1 gives
// an exposure of 1 / (1.2 * 2) = 1 / 2.4 and the default 0 gives 1 / 1.2. The sound's name is
// appended to a fixed folder, which is all an empty preset holds.
TEST(TimeOfDayPreset, BuiltFromItsValues) {
  const TimeOfDayPreset zero;
  EXPECT_EQ(zero.SunColor, ColorRGB{});
  EXPECT_EQ(zero.FogColor, ColorRGB{});
  EXPECT_FLOAT_EQ(zero.Exposure, 1.0f / 1.2f);
  EXPECT_EQ(zero.AuxValue, 0.0f);
  EXPECT_EQ(zero.SoundPath, "data\\sound\\ambient\\");

  const float fog[3] = {0.1f, 0.2f, 0.3f};
  const TimeOfDayPreset p(2.0f, 0.5f, 10000.0f, 1000.0f, 7.0f, 1.0f, fog, "Ptaci.wav");
  const auto& table = GetColorTemperatureTable();
  EXPECT_FLOAT_EQ(p.SunColor.b, 2.0f * table[255].b * 3.1415927f);
  EXPECT_FLOAT_EQ(p.SkyColor.r, 0.5f * table[0].r * 3.1415927f);
  EXPECT_EQ(p.FogColor, (ColorRGB{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(p.AuxValue, 7.0f);
  EXPECT_FLOAT_EQ(p.Exposure, 1.0f / 2.4f);
  EXPECT_EQ(p.SoundPath, "data\\sound\\ambient\\Ptaci.wav");
}

TEST(TimeOfDayPreset, ColourTemperatureTable) {
  struct {
    float kelvin;
    int index;
  } cases[] = {{500, 0}, {1000, 0}, {5500, 128}, {9999, 255}, {10000, 255}, {20000, 255}};
  // The 256 entries span 1000 to 10000 K, so the midpoint 5500 gives 128. Temperatures outside
  // that span take the nearest end instead of indexing past the table.
  for (const auto& c : cases) EXPECT_EQ(ColorTemperatureIndex(c.kelvin), c.index) << c.kelvin;
  const auto& table = GetColorTemperatureTable();
  // Warm light is red without blue; 6600 K and above has full blue; everything is in 0..1.
  EXPECT_EQ(table[0].r, 1.0f);
  EXPECT_EQ(table[0].b, 0.0f);
  EXPECT_EQ(table[255].b, 1.0f);
  EXPECT_LT(table[255].r, 1.0f);
  for (const ColorRGB& c : table) {
    EXPECT_GE(std::min({c.r, c.g, c.b}), 0.0f);
    EXPECT_LE(std::max({c.r, c.g, c.b}), 1.0f);
  }
}

class TimeOfDayTest : public test::SettingsFixture {
 protected:
  // The base fixture goes first because Settings is built from its services. Messages are
  // collected in messages_ and answered with OK, so a load that fails can be checked without a
  // dialog.
  void SetUp() override {
    SettingsFixture::SetUp();
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages_.push_back(text);
      return kAnswerOk;
    });
    settings_ = std::make_unique<Settings>(Services());
    // Distinct presets: hour h has sun intensity h + 1.
    for (int h = 0; h < 24; ++h) {
      const float fog[3] = {h / 24.0f, 0.5f, 1.0f - h / 24.0f};
      s().TimeOfDayPresets[h] =
          TimeOfDayPreset(h + 1.0f, 24.0f - h, 3000.0f + 200 * h, 8000.0f, h * 0.1f, h * 0.25f, fog,
                          "h" + std::to_string(h) + ".wav");
    }
  }
  void TearDown() override {
    // The presenter's lambda holds this fixture's pointer, so it must be removed before the
    // fixture goes. Settings is likewise released before the base fixture is torn down.
    SetMessagePresenter(nullptr);
    settings_.reset();
    SettingsFixture::TearDown();
  }
  Settings& s() { return *settings_; }

  // Expects halfway values for the colours, exposure and auxiliary value, but the sound of the
  // earlier hour a, since a path cannot be blended. The order of a and b therefore matters.
  static void ExpectMean(const TimeOfDayPreset& got, const TimeOfDayPreset& a,
                         const TimeOfDayPreset& b) {
    auto mean = [](float x, float y) { return x + (y - x) * 0.5f; };
    EXPECT_FLOAT_EQ(got.SunColor.r, mean(a.SunColor.r, b.SunColor.r));
    EXPECT_FLOAT_EQ(got.SunColor.b, mean(a.SunColor.b, b.SunColor.b));
    EXPECT_FLOAT_EQ(got.SkyColor.g, mean(a.SkyColor.g, b.SkyColor.g));
    EXPECT_FLOAT_EQ(got.FogColor.r, mean(a.FogColor.r, b.FogColor.r));
    EXPECT_FLOAT_EQ(got.FogColor.b, mean(a.FogColor.b, b.FogColor.b));
    EXPECT_FLOAT_EQ(got.Exposure, mean(a.Exposure, b.Exposure));
    EXPECT_FLOAT_EQ(got.AuxValue, mean(a.AuxValue, b.AuxValue));
    EXPECT_EQ(got.SoundPath, a.SoundPath);
  }

  std::vector<std::string> messages_;

 private:
  std::unique_ptr<Settings> settings_;
};

// The program's hourly presets follow the sun: they are what the sun's height gives (the
// file is not stale), no sun light while the sun is down, more and whiter sun light the
// higher it stands, and mornings mirror evenings.
TEST(TimeOfDayPresetFile, EachHourFollowsTheSun) {
  std::ifstream in(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "default" /
                   "timeofday.txt");
  ASSERT_TRUE(in.good());
  std::map<int, std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Comment lines and lines without an equals sign are skipped. The rest are keyed by the hour
    // before the sign, and a repeated hour replaces the earlier line, so the count of 24 means 24
    // different keys.
    const size_t eq = line.find('=');
    if (line.rfind("//", 0) != 0 && eq != std::string::npos)
      lines[std::stoi(line.substr(0, eq))] = line;
  }
  ASSERT_EQ(lines.size(), 24u);
  HazeColours haze;
  haze.night = {40, 50, 90};
  haze.twilight = {255, 225, 205};
  haze.day = {0xB8, 0xD4, 0xF0};
  std::array<HourlyLight, 24> light;
  for (int h = 0; h < 24; ++h) {
    light[h] = DeriveHourlyLight(static_cast<float>(h), haze);
    // Whole lines of text are compared, so a change to the derivation, the number format or the
    // haze colours above also needs new lines in the shipped file.
    EXPECT_EQ(lines[h], FormatPresetLine(h, light[h]));
  }
  // The height changes by 15 degrees an hour away from noon: 21:00 is nine hours later, so 90 -
  // 135 = -45 degrees.
  EXPECT_FLOAT_EQ(PresetSunElevation(12.0f), kDayPi / 2);
  EXPECT_FLOAT_EQ(PresetSunElevation(6.0f), 0.0f);
  EXPECT_FLOAT_EQ(PresetSunElevation(0.0f), -kDayPi / 2);
  EXPECT_NEAR(PresetSunElevation(21.0f), -kDayPi / 4, 1e-6f);
  for (int h = 0; h < 24; ++h) {
    const float up = PresetSunElevation(static_cast<float>(h));
    // The limit is in radians, about 11.5 degrees below the horizon. Hour 5 stands at -15 degrees
    // and must be dark, while heights between the limit and the horizon may have light or none.
    if (up < -0.2f) {
      EXPECT_EQ(light[h].sunIntensity, 0.0f) << h;
    }
    if (up > 0.0f) {
      EXPECT_GT(light[h].sunIntensity, 0.0f) << h;
    }
    // Each hour is compared with every hour where the sun stands higher. Equal values pass, and
    // the sun's temperature counts only if the lower hour has sun light to colour.
    for (int k = 0; k < 24; ++k) {
      if (PresetSunElevation(static_cast<float>(k)) <= up) continue;
      EXPECT_GE(light[k].sunIntensity, light[h].sunIntensity) << k << " over " << h;
      EXPECT_GE(light[k].skyIntensity, light[h].skyIntensity) << k << " over " << h;
      if (light[h].sunIntensity > 0.0f) {
        EXPECT_GE(light[k].sunKelvin, light[h].sunKelvin) << k << " over " << h;
      }
    }
    // Hour 9 pairs with 15, and the remainder makes midnight pair with itself instead of with
    // index 24.
    const int mirror = (24 - h) % 24;
    EXPECT_EQ(light[h].sunIntensity, light[mirror].sunIntensity) << h;
    EXPECT_EQ(light[h].fog, light[mirror].fog) << h;
  }
  // Sunrise is warm, noon bright and bluish, midnight dark and blue.
  EXPECT_GT(light[6].fog[0], light[6].fog[2]);
  EXPECT_GT(light[12].fog[2], light[12].fog[0]);
  EXPECT_LT(light[0].fog[0] + light[0].fog[1] + light[0].fog[2], 150);
  EXPECT_GT(light[0].fog[2], light[0].fog[0]);
}

TEST_F(TimeOfDayTest, BlendsNeighbouringHoursAndWrapsAtMidnight) {
  TimeOfDayPreset got;
  // Hour 23 blends into hour 0 of the same array. Whole hours must return their preset exactly,
  // and a negative hour or a NaN gives hour 0.
  s().GetTimeOfDayPreset(23.5f, got);
  ExpectMean(got, s().TimeOfDayPresets[23], s().TimeOfDayPresets[0]);
  s().GetTimeOfDayPreset(0.5f, got);
  ExpectMean(got, s().TimeOfDayPresets[0], s().TimeOfDayPresets[1]);
  s().GetTimeOfDayPreset(7.0f, got);
  EXPECT_EQ(got, s().TimeOfDayPresets[7]);
  s().GetTimeOfDayPreset(-3.0f, got);
  EXPECT_EQ(got, s().TimeOfDayPresets[0]);
  s().GetTimeOfDayPreset(std::nanf(""), got);
  EXPECT_EQ(got, s().TimeOfDayPresets[0]);

  s().UseCustomFogColor = true;
  // Red is in the low byte of the colour. The custom fog replaces the preset's fog even at a whole
  // hour.
  s().CustomFogColor = 0xFF0000FFu;  // red
  s().GetTimeOfDayPreset(12.0f, got);
  EXPECT_EQ(got.FogColor, (ColorRGB{1.0f, 0.0f, 0.0f}));
}

TEST_F(TimeOfDayTest, HoursWarpToTheLocationsSunTimes) {
  EXPECT_EQ(s().MapHourToSunTimes(22.5f), 22.5f);  // no location
  s().Location.enabled = true;
  s().Location.sunrise = 5.4f;
  s().Location.sunset = 20.6f;
  s().Location.recheck = true;
  struct {
    float hour, warped;
  } cases[] = {{5, 6},       {13, 12}, {21, 18}, {22.5f, 20.995f},
               {24, 23.99f}, {0, 0},   {-2, 0},  {2.5f, 3}};
  // The expected values treat sunrise as 5 and sunset as 21, the nearest whole hours, and map them
  // to 6 and 18 with straight lines between. So 13, midway, becomes 12, and 22.5, halfway from 21
  // to 24, becomes 18 + 0.5 * (23.99 - 18) = 20.995. The end stays just below 24.
  for (const auto& c : cases) EXPECT_NEAR(s().MapHourToSunTimes(c.hour), c.warped, 1e-5f) << c.hour;
  // An invalid location (sunrise after 10) leaves hours as they are.
  s().Location.sunrise = 11.0f;
  s().Location.recheck = true;
  EXPECT_EQ(s().MapHourToSunTimes(13.0f), 13.0f);
}

TEST_F(TimeOfDayTest, SunPathWithoutLocation) {
  struct {
    float hour, angleDegrees;
  } cases[] = {{12, 80}, {6, 10}, {18, 170}, {9, 45}, {21, 45}, {3, 135}, {-5, 15}, {30, 170}};
  // The angles fit 15 degrees for each hour after 6, folded into half a turn and kept within 10 to
  // 170. Hour 21 gives 225 - 180 = 45 and hour 3 gives -45 + 180 = 135. Noon would be 90 but is
  // held at 80.
  for (const auto& c : cases) {
    float angle = 0, heading = 0;
    s().GetSunPathHour(c.hour, false, angle, heading);
    EXPECT_NEAR(angle, c.angleDegrees * kDegree, 1e-5f) << c.hour;
    EXPECT_EQ(heading, -kDayPi / 2.0f);
  }
  s().CompassAngle = 30.0f;
  float angle = 0, heading = 0;
  s().GetSunPathHour(9.0f, true, angle, heading);  // no valid location: the fixed arc, turned
  // The compass angle is subtracted: -90 - 30 = -120 degrees.
  EXPECT_FLOAT_EQ(heading, -kDayPi / 2.0f - 30.0f * kDegree);
}

TEST_F(TimeOfDayTest, SunPathFromTheLocation) {
  Location& where = s().Location;
  where.enabled = true;
  where.latitude = 49.2;
  where.longitude = 16.6;
  where.tzOffset = 1.0f;
  where.dst = true;
  where.date = 46193.0;  // 2026-06-21
  where.sunrise = 4.9f;
  where.sunset = 20.9f;
  where.recheck = true;
  float angle = 0, heading = 0;
  s().GetSunPathHour(8.0f, true, angle, heading);
  float elevation = 0, azimuth = 0;
  where.GetSunAngles(8.0f, elevation, azimuth);
  EXPECT_FLOAT_EQ(angle, elevation);
  EXPECT_FLOAT_EQ(heading, azimuth);
  // Both angles start at 0, so equality alone would also hold if neither call wrote anything. This
  // bound requires a real daytime height.
  EXPECT_GT(angle, 10.0f * kDegree);
}

TEST_F(TimeOfDayTest, LoadsTheProgramsFileAndPrefersTheUsersOwn) {
  // The text mixes spacing and uses CRLF, while the user's file below uses LF. Fog is written as 0
  // to 255 and stored as 0 to 1, so 255 becomes 1.
  std::string text = "// hour = sun, sky, sun K, sky K, aux, EV, fog r, g, b, sound\r\n";
  text += " 0 = 0.1, 0.2, 2000, 9000, 0.5, 1, 255, 0, 0, noc.wav\r\n";
  text += "12=5,4,6500,12000,1,2,0,0,255,den.wav\r\n";
  WriteProgramFile("data/default/timeofday.txt", text);
  s().LoadTimeOfDayPresets();
  EXPECT_TRUE(messages_.empty());
  const float red[3] = {1, 0, 0};
  EXPECT_EQ(s().TimeOfDayPresets[0],
            TimeOfDayPreset(0.1f, 0.2f, 2000, 9000, 0.5f, 1, red, "noc.wav"));
  EXPECT_EQ(s().TimeOfDayPresets[12].SoundPath, "data\\sound\\ambient\\den.wav");
  EXPECT_EQ(s().TimeOfDayPresets[12].FogColor, (ColorRGB{0, 0, 1}));
  EXPECT_EQ(s().TimeOfDayPresets[5].SoundPath, "data\\sound\\ambient\\h5.wav");  // no key

  WriteUserFile("Custom Data/default/timeofday.txt", "12=1,1,5000,5000,0,0,0,0,0,vlastni.wav\n");
  s().LoadTimeOfDayPresets();
  EXPECT_EQ(s().TimeOfDayPresets[12].SoundPath, "data\\sound\\ambient\\vlastni.wav");
}

TEST_F(TimeOfDayTest, BadPresetFiles) {
  // The string table outlives a single test, so the text is added only if message 7000 is not
  // there yet.
  if (!GetStringTable().Find(7000)) GetStringTable().LoadText("7000\tChyba při čtení %s\n", "test");
  // No file at all: message 7000 naming the program's file, presets unchanged.
  const TimeOfDayPreset noon = s().TimeOfDayPresets[12];
  s().LoadTimeOfDayPresets();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].starts_with("Chyba při čtení ")) << messages_[0];
  // Named as the system writes the path.
  EXPECT_TRUE(messages_[0].ends_with("/data/default/timeofday.txt")) << messages_[0];
  EXPECT_EQ(s().TimeOfDayPresets[12], noon);

  // The user's file stops at a line of nine values; the program's file is not tried then.
  messages_.clear();
  WriteProgramFile("data/default/timeofday.txt", "3=1,1,5000,5000,0,0,0,0,0,z.wav\n");
  WriteUserFile("Custom Data/default/timeofday.txt",
                "1=1,1,5000,5000,0,0,0,0,0,a.wav\n2=1,1,5000,5000,0,0,0,0,b.wav\n"
                "4=1,1,5000,5000,0,0,0,0,0,d.wav\n");
  // Hour 1 was applied before the short line and stays. Hour 4 comes after it and is never
  // reached, and hour 3 exists only in the program's file.
  s().LoadTimeOfDayPresets();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(s().TimeOfDayPresets[1].SoundPath, "data\\sound\\ambient\\a.wav");
  EXPECT_EQ(s().TimeOfDayPresets[2].SoundPath, "data\\sound\\ambient\\h2.wav");
  EXPECT_EQ(s().TimeOfDayPresets[3].SoundPath, "data\\sound\\ambient\\h3.wav");
  EXPECT_EQ(s().TimeOfDayPresets[4].SoundPath, "data\\sound\\ambient\\h4.wav");

  // Text or a NaN where a number belongs keeps that hour, with one log line, and goes on.
  messages_.clear();
  WriteUserFile("Custom Data/default/timeofday.txt",
                "1=1,1,warm,5000,0,0,0,0,0,a.wav\n2=1,nan,5000,5000,0,0,0,0,0,b.wav\n"
                "3=1,1,5000,5000,0,0,0,0,0,c.wav\n");
  LogCapture log;
  s().LoadTimeOfDayPresets();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(log.Count(), 2u);
  EXPECT_EQ(s().TimeOfDayPresets[1].SoundPath, "data\\sound\\ambient\\a.wav");
  EXPECT_EQ(s().TimeOfDayPresets[2].SoundPath, "data\\sound\\ambient\\h2.wav");
  EXPECT_EQ(s().TimeOfDayPresets[3].SoundPath, "data\\sound\\ambient\\c.wav");

  // A user's file that is not a key-value file falls back to the program's.
  WriteUserFile("Custom Data/default/timeofday.txt", "not a preset file\n");
  s().LoadTimeOfDayPresets();
  EXPECT_EQ(s().TimeOfDayPresets[3].SoundPath, "data\\sound\\ambient\\z.wav");
}

}  // namespace
}  // namespace caldrix
