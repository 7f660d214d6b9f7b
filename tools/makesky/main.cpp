// Writes the sky library into the data library: for each sky style its preview picture
// ("data\sky\style\<style>.jpg"), the picture shared by its phases and the seven phase tints
// from midnight to noon ("data\sky\style\texture\"), one "styles.inf" describing them with the
// night, twilight and day colours, and the six moon pictures ("data\sky\moon_*.dds"). The sky
// pictures are seen from below: the centre is the zenith, the edge of the circle the horizon;
// the morning sun stands on the right. It also writes the skyline pictures ("data\skyline\":
// each picture, its panels variant, their winter variants and "skylines.inf", which marks the
// pictures with a night version) and the lens-flare atlas ("data\sky\lens_flare.dds").
// Everything is drawn here from numbers; run it again to remake them all.
// Usage: makesky [program folder]   (the source tree's by default)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "persist/timeofdaypreset.h"
#include "platform/image.h"
#include "platform/text.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;

constexpr uint32_t kSkySize = 256;
constexpr uint32_t kTintSize = 64;
constexpr uint32_t kMoonSize = 128;

struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float Rand(int32_t x, int32_t y, uint32_t seed) {
  return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}
// Smooth value noise over a grid of `cells` cells, 0..1.
float Noise(float x, float y, int cells, uint32_t seed) {
  const float fx = x * static_cast<float>(cells), fy = y * static_cast<float>(cells);
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = Smooth(0, 1, fx - static_cast<float>(ix));
  const float ty = Smooth(0, 1, fy - static_cast<float>(iy));
  const float a = Rand(ix, iy, seed), b = Rand(ix + 1, iy, seed);
  const float c = Rand(ix, iy + 1, seed), d = Rand(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
float Clouds(float x, float y, uint32_t seed) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int octave = 0; octave < 5; ++octave) {
    sum += amplitude * Noise(x, y, 4 << octave, seed + static_cast<uint32_t>(octave));
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

// Where a texel of a sky picture looks: its height over the horizon (0 at the horizon, 1 at
// the zenith, 0 outside the circle) and how far to the right it lies (-1..1).
struct SkyPoint {
  float height = 0;
  float right = 0;
};
SkyPoint PointOf(uint32_t x, uint32_t y, uint32_t size) {
  const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
  const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
  const float r = std::min(std::sqrt(u * u + v * v), 1.0f);
  return {1.0f - r, u};
}

using Painter = std::function<Rgb(const SkyPoint&, float u, float v)>;

ScratchImage Paint(uint32_t size, const Painter& paint) {
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, size, size);
  uint8_t* out = image.Level(0).data();
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      const Rgb c = paint(PointOf(x, y, size), static_cast<float>(x) / static_cast<float>(size),
                          static_cast<float>(y) / static_cast<float>(size));
      for (uint8_t b : {Byte(c.r), Byte(c.g), Byte(c.b), uint8_t{255}}) *out++ = b;
    }
  }
  return image;
}

bool WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out.good() && !bytes.empty();
}

bool WriteDdsFile(const std::filesystem::path& file, ScratchImage image, uint32_t format) {
  if (!GenerateMipChain(&image)) return false;
  if (format == image.format()) return WriteFile(file, WriteDds(image));
  ScratchImage compressed;
  if (!CompressPicture(image, format, &compressed)) return false;
  return WriteFile(file, WriteDds(compressed));
}

bool WriteJpeg(const std::filesystem::path& file, const ScratchImage& picture, uint32_t size) {
  platform::Image image(static_cast<int>(size), static_cast<int>(size));
  const uint32_t step = picture.width() / size;
  const uint8_t* pixels = picture.Level(0).data();
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      const uint8_t* p = pixels + (static_cast<size_t>(y * step) * picture.width() + x * step) * 4;
      image.SetPixel(static_cast<int>(x), static_cast<int>(y),
                     platform::Color{p[0], p[1], p[2], 255});
    }
  }
  return WriteFile(file, image.Encode("jpg"));
}

// One sky style: its shared picture and the tints of its seven phases.
struct StyleDef {
  std::string name;
  std::string category;
  Rgb zenith, horizon;   // the picture's blue
  float cloudCover = 0;  // 0 clear .. 1 overcast
  uint32_t seed = 1;
  std::string nightColour, twilightColour, dayColour;
};

// The tint of a phase, 0 (midnight) to 6 (noon): dark blue at night, a warm horizon with the
// sun on the right at sunrise, white at noon.
Rgb PhaseTint(int phase, const SkyPoint& p) {
  const float low = 1.0f - p.height;
  switch (phase) {
    case 0:
    case 1:
      return Mix(Hex(0x2A3350), Hex(0x1A2036), p.height);
    case 2:
      return Mix(Hex(0x4A4E70), Hex(0x2C3252), p.height);
    case 3: {
      const float sunSide = Smooth(-0.2f, 1.0f, p.right) * low * low;
      return Mix(Mix(Hex(0xB08CA0), Hex(0x6A6E96), p.height), Hex(0xFFB070), sunSide);
    }
    case 4:
      return Mix(Hex(0xFFFFFF), Hex(0xFFE2C8), low * low * Smooth(-0.5f, 1.0f, p.right));
    case 5:
      return Mix(Hex(0xFFFFFF), Hex(0xFFF2E6), low * low);
    default:
      return Hex(0xFFFFFF);
  }
}

bool WriteUtf16(const std::filesystem::path& file, const std::string& text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char16_t unit : platform::Utf8ToUtf16(text)) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return WriteFile(file, bytes);
}

constexpr uint32_t kSkylineWidth = 512;
constexpr uint32_t kSkylineHeight = 128;

// One skyline: far hills under a nearer band of hills or of buildings. The picture is clear
// above the silhouette; its bottom row meets the ground.
struct SkylineDef {
  std::string name;
  std::string category;
  bool city = false;  // buildings with lit windows (the night version)
  Rgb far, near;
  uint32_t seed = 1;
};

// Height of a ridge at u (0..1, wrapping), as a fraction of the picture from the bottom.
float Ridge(float u, float base, float swing, int cells, uint32_t seed) {
  float sum = 0, amplitude = 1, weight = 0;
  for (int octave = 0; octave < 4; ++octave) {
    const int c = cells << octave;
    const float x = u * static_cast<float>(c);
    const int i = static_cast<int>(std::floor(x));
    const float t = Smooth(0, 1, x - static_cast<float>(i));
    const float a = Rand(i % c, 0, seed + static_cast<uint32_t>(octave));
    const float b = Rand((i + 1) % c, 0, seed + static_cast<uint32_t>(octave));
    sum += amplitude * (a + (b - a) * t);
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return base + swing * (sum / weight);
}

// Roof height of the building at u, 0 where there is none, and whether (u, h) is a lit window.
float Roof(float u, uint32_t seed, float* lot) {
  const int buildings = 24;
  const float x = u * buildings;
  const int i = static_cast<int>(std::floor(x)) % buildings;
  *lot = x - std::floor(x);
  if (Rand(i, 1, seed) < 0.2f) return 0.0f;
  return 0.25f + 0.55f * Rand(i, 2, seed) * Rand(i, 3, seed);
}

ScratchImage PaintSkyline(const SkylineDef& def, uint32_t seed, bool winter) {
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, kSkylineWidth, kSkylineHeight);
  uint8_t* out = image.Level(0).data();
  const Rgb snow = Hex(0xEEF2F8);
  for (uint32_t y = 0; y < kSkylineHeight; ++y) {
    const float h = 1.0f - (static_cast<float>(y) + 0.5f) / kSkylineHeight;  // 0 at the foot
    for (uint32_t x = 0; x < kSkylineWidth; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSkylineWidth;
      Rgb colour{};
      float alpha = 0;
      const float farTop = Ridge(u, 0.35f, 0.45f, 5, seed);
      if (h < farTop) {
        colour = def.far;
        if (winter && h > farTop - 0.08f) colour = Mix(colour, snow, 0.85f);
        alpha = 1;
      }
      if (def.city) {
        float lot = 0;
        const float roof = Roof(u, seed, &lot);
        if (h < roof && lot > 0.08f && lot < 0.92f) {
          colour = Mix(def.near, def.far, 0.3f * Rand(static_cast<int>(u * 24), 4, seed));
          if (winter && h > roof - 0.02f) colour = snow;
          // Windows: a grid of small panes, some of them lit.
          const float wx = lot * 6, wy = h * 30;
          if (wx - std::floor(wx) > 0.35f && wy - std::floor(wy) > 0.45f &&
              Rand(static_cast<int>(u * 144), static_cast<int>(wy), seed + 9) < 0.35f)
            colour = Hex(0xF4D27A);
          alpha = 1;
        }
      } else {
        const float nearTop = Ridge(u, 0.1f, 0.3f, 9, seed + 50);
        // Tree crowns roughen the nearer ridge.
        const float crowns = 0.03f * Noise(u * 8, h * 2, 24, seed + 70);
        if (h < nearTop + crowns) {
          colour = Mix(def.near, def.far, 0.25f * h);
          if (winter) colour = Mix(colour, snow, 0.6f);
          alpha = 1;
        }
      }
      for (uint8_t b : {Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(alpha)}) *out++ = b;
    }
  }
  return image;
}

// The lens-flare atlas, 2 x 2 cells: a ring (0, 0), the glow (1, 0), a soft disc (0, 1) and a
// horizontal streak (1, 1), white on black for adding to the picture.
ScratchImage PaintLensFlare() {
  constexpr uint32_t kCell = 128;
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, kCell * 2, kCell * 2);
  uint8_t* out = image.Level(0).data();
  for (uint32_t y = 0; y < kCell * 2; ++y) {
    for (uint32_t x = 0; x < kCell * 2; ++x) {
      const float u = (static_cast<float>(x % kCell) + 0.5f) / kCell * 2 - 1;
      const float v = (static_cast<float>(y % kCell) + 0.5f) / kCell * 2 - 1;
      const float r = std::sqrt(u * u + v * v);
      const int cell = static_cast<int>(x / kCell + 2 * (y / kCell));
      Rgb c{};
      float value = 0;
      if (cell == 0) {
        value = std::max(0.0f, 1.0f - std::fabs(r - 0.8f) / 0.12f) * 0.8f;
        c = Hex(0xA0C8FF);
      } else if (cell == 1) {
        value = std::pow(std::max(0.0f, 1.0f - r), 2.5f);
        c = Hex(0xFFF4DC);
      } else if (cell == 2) {
        value = (1.0f - Smooth(0.6f, 1.0f, r)) * 0.6f;
        c = Hex(0xC8FFD8);
      } else {
        value = std::exp(-v * v * 600.0f) * std::max(0.0f, 1.0f - std::fabs(u));
        c = Hex(0xFFFFFF);
      }
      for (uint8_t b : {Byte(c.r * value), Byte(c.g * value), Byte(c.b * value), Byte(value)})
        *out++ = b;
    }
  }
  return image;
}

int WriteSkylines(const std::filesystem::path& program) {
  const std::filesystem::path folder = program / "data" / "skyline";
  const std::vector<SkylineDef> skylines = {
      {"Skyline1", "Kopce", false, Hex(0x8A9AB0), Hex(0x4E6A48), 21},
      {"Skyline2", "Město", true, Hex(0x9AA4B4), Hex(0x5A6070), 37},
  };
  std::string inf = "Filename\tCategory\tNight\r\n";
  for (const SkylineDef& def : skylines) {
    const uint32_t seed = def.seed;
    const std::pair<std::filesystem::path, ScratchImage> pictures[] = {
        {folder / (def.name + ".dds"), PaintSkyline(def, seed, false)},
        {folder / "panels" / (def.name + "_b.dds"), PaintSkyline(def, seed + 1, false)},
        {folder / "winter" / ("Winter " + def.name + ".dds"), PaintSkyline(def, seed, true)},
        {folder / "winter" / "panels" / ("Winter " + def.name + "_b.dds"),
         PaintSkyline(def, seed + 1, true)}};
    for (const auto& [file, picture] : pictures) {
      if (!WriteDdsFile(file, picture, pf::kBC3Unorm)) {
        std::fprintf(stderr, "error: %s could not be written\n", file.string().c_str());
        return 1;
      }
    }
    inf += def.name + ".dds\t" + def.category + "\t" + (def.city ? "1" : "0") + "\r\n";
    std::printf("data/skyline/%s.dds\n", def.name.c_str());
  }
  if (!WriteUtf16(folder / "skylines.inf", inf)) {
    std::fprintf(stderr, "error: skylines.inf could not be written\n");
    return 1;
  }
  if (!WriteDdsFile(program / "data" / "sky" / "lens_flare.dds", PaintLensFlare(),
                    pf::kR8G8B8A8Unorm)) {
    std::fprintf(stderr, "error: lens_flare.dds could not be written\n");
    return 1;
  }
  std::printf("data/sky/lens_flare.dds\n");
  return 0;
}

// The hourly lighting presets from the sun's height over the day and the clear sky style's
// haze: its night and twilight colours and the horizon of its picture.
int WriteTimeOfDay(const std::filesystem::path& program, const Rgb& horizon) {
  HazeColours haze;
  haze.night = {40, 50, 90};
  haze.twilight = {255, 225, 205};
  haze.day = {horizon.r * 255, horizon.g * 255, horizon.b * 255};
  std::string text =
      "// Hourly lighting presets: \"<hour>=<ten values>\": sun intensity, sky intensity, sun and "
      "sky\n"
      "// colour temperatures (kelvin), the auxiliary value, exposure value (EV), fog colour red,\n"
      "// green, blue (0-255) and the ambient sound's file name (empty: none). Written by makesky\n"
      "// from the sun's height at each hour and the clear sky style.\n";
  for (int hour = 0; hour < 24; ++hour)
    text += FormatPresetLine(hour, DeriveHourlyLight(static_cast<float>(hour), haze)) + "\n";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  if (!WriteFile(program / "data" / "default" / "timeofday.txt", bytes)) {
    std::fprintf(stderr, "error: timeofday.txt could not be written\n");
    return 1;
  }
  std::printf("data/default/timeofday.txt\n");
  return 0;
}

int Run(const std::filesystem::path& program) {
  const std::filesystem::path style = program / "data" / "sky" / "style";
  const std::vector<StyleDef> styles = {
      {"Sky1", "Jasno", Hex(0x2E6FD0), Hex(0xB8D4F0), 0.0f, 11, "40,50,90", "255,225,205",
       "255,255,255"},
      {"Sky8", "Oblačno", Hex(0x3A78D2), Hex(0xC4DAF0), 0.45f, 8, "40,50,90", "255,220,200",
       "255,255,255"},
      {"Sky12", "Zataženo", Hex(0x7890B0), Hex(0xC8D0DA), 0.85f, 12, "34,38,52", "220,200,190",
       "235,235,235"},
  };
  std::string inf =
      "Filename\tCategory\tPhase0\tPhase1\tPhase2\tPhase3\tPhase4\tPhase5\tPhase6"
      "\tStyle\tNight\tTwilight\tDay\r\n";
  for (const StyleDef& def : styles) {
    const ScratchImage picture = Paint(kSkySize, [&](const SkyPoint& p, float u, float v) {
      Rgb sky = Mix(def.horizon, def.zenith, std::pow(p.height, 0.6f));
      const float cloud = Clouds(u, v, def.seed);
      const float amount = Smooth(1.0f - def.cloudCover, 1.15f - def.cloudCover * 0.6f, cloud) *
                           Smooth(0.0f, 0.25f, p.height);
      const Rgb cloudColour = Mix(Hex(0xF4F6FA), Hex(0xB8BEC8), Smooth(0.6f, 1.0f, cloud));
      return Mix(sky, cloudColour, std::min(amount, 1.0f) * (0.55f + 0.45f * def.cloudCover));
    });
    const std::string shared = def.name + "_sky.dds";
    // Uncompressed: block compression would print its 4 x 4 steps into the smooth blues.
    if (!WriteDdsFile(style / "texture" / shared, picture, pf::kR8G8B8A8Unorm) ||
        !WriteJpeg(style / (def.name + ".jpg"), picture, 128)) {
      std::fprintf(stderr, "error: the pictures of %s could not be written\n", def.name.c_str());
      return 1;
    }
    inf += def.name + ".jpg\t" + def.category;
    for (int phase = 0; phase < 7; ++phase) {
      const std::string file = def.name + "_phase" + std::to_string(phase) + ".dds";
      const ScratchImage tint =
          Paint(kSkySize / 2, [&](const SkyPoint& p, float, float) { return PhaseTint(phase, p); });
      if (!WriteDdsFile(style / "texture" / file, tint, pf::kR8G8B8A8Unorm)) {
        std::fprintf(stderr, "error: %s could not be written\n", file.c_str());
        return 1;
      }
      inf += '\t' + file;
    }
    inf += '\t' + shared + "\t\"" + def.nightColour + "\"\t\"" + def.twilightColour + "\"\t\"" +
           def.dayColour + "\"\r\n";
    std::printf("data/sky/style/%s.jpg\n", def.name.c_str());
  }
  if (!WriteUtf16(style / "styles.inf", inf)) {
    std::fprintf(stderr, "error: styles.inf could not be written\n");
    return 1;
  }

  // The moon by phase: the lit part is what lies right of the terminator, an ellipse whose
  // half-width goes from 1 (new) through 0 (half) to -1 (full).
  struct MoonDef {
    const char* file;
    float terminator;
    Rgb colour;
  };
  const MoonDef moons[] = {
      {"moon_1_8.dds", 0.7f, Hex(0xF2EEE0)},   {"moon_1_4.dds", 0.35f, Hex(0xF2EEE0)},
      {"moon_1_2.dds", 0.0f, Hex(0xF2EEE0)},   {"moon_3_4.dds", -0.5f, Hex(0xF2EEE0)},
      {"moon_full.dds", -1.0f, Hex(0xF2EEE0)}, {"moon_harvest.dds", -1.0f, Hex(0xF0B060)}};
  for (const MoonDef& moon : moons) {
    ScratchImage image;
    image.Initialize(pf::kR8G8B8A8Unorm, kMoonSize, kMoonSize);
    uint8_t* out = image.Level(0).data();
    for (uint32_t y = 0; y < kMoonSize; ++y) {
      for (uint32_t x = 0; x < kMoonSize; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / kMoonSize * 2 - 1;
        const float v = (static_cast<float>(y) + 0.5f) / kMoonSize * 2 - 1;
        const float r = std::sqrt(u * u + v * v);
        const float disc = 1.0f - Smooth(0.9f, 0.95f, r);
        const float halfWidth = std::sqrt(std::max(0.0f, 0.95f * 0.95f - v * v));
        const float lit = Smooth(-0.04f, 0.04f, u - moon.terminator * halfWidth);
        // Darker seas: low-frequency noise over the disc.
        const float sea = 0.82f + 0.18f * Noise(u * 0.5f + 0.5f, v * 0.5f + 0.5f, 6, 3);
        const float shade = lit * sea;
        for (uint8_t b : {Byte(moon.colour.r * shade), Byte(moon.colour.g * shade),
                          Byte(moon.colour.b * shade), Byte(disc * std::max(lit, 0.0f))})
          *out++ = b;
      }
    }
    if (!WriteDdsFile(program / "data" / "sky" / moon.file, std::move(image), pf::kBC3Unorm)) {
      std::fprintf(stderr, "error: %s could not be written\n", moon.file);
      return 1;
    }
    std::printf("data/sky/%s\n", moon.file);
  }
  if (WriteSkylines(program) != 0) return 1;
  return WriteTimeOfDay(program, styles.front().horizon);
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const std::filesystem::path program = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  return caldrix::Run(program);
}
