// Writes the starter material library into the data library: for each material a tiling
// colour picture, where the surface has relief a normal map ("detail\<title>~b.dds") and where
// it is metallic or glossy a PBR map ("detail\<title>~p.dds": red metalness, green
// smoothness, blue emission), each as a block-compressed DDS with its mip chain through the
// program's own writer, and one ".inf" file per library folder with the display names,
// categories and real-world sizes. Every picture is drawn here from numbers (tileable noise,
// cells and laying patterns); run it again to remake them all. The leaf pictures of the
// procedural trees, with their transparent surroundings, are drawn here too, and the plain wood
// picture that decks and fences use where no material was chosen ("deck_fence\wood8.jpg").
// The ground materials also get a near-detail picture ("detail\<title>~d.dds": the material
// turned a quarter, in patches of its alpha) that breaks up their repeat close up, and the
// ground shares one far-detail picture ("terrain\detail\far_detail.jpg": grey patches around
// middle grey) that shades it over large distances. The concrete of path stairs and the chrome
// of metal railings, which those objects name when no material was chosen, are drawn here too.
// Usage: makematerials [program folder]   (the source tree's by default)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/text.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kColourSize = 256;
constexpr uint32_t kNormalSize = 128;
constexpr uint32_t kPbrSize = 64;

struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(const Rgb& a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
float Fract(float x) { return x - std::floor(x); }

// ---- Tileable noise --------------------------------------------------------------------------

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float Rand(int32_t x, int32_t y, uint32_t seed) {
  return (Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}
int Wrap(int v, int period) { return ((v % period) + period) % period; }

// Value noise over a lattice of `px` by `py` cells across the unit square, so that it tiles.
float ValueNoise(float u, float v, int px, int py, uint32_t seed) {
  const float x = u * px, y = v * py;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(0, 1, x - x0), fy = Smooth(0, 1, y - y0);
  auto at = [&](int i, int j) { return Rand(Wrap(i, px), Wrap(j, py), seed); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractal sum of octaves from `px` by `py` cells up; 0..1. Unequal counts stretch the noise
// into streaks that still tile.
float Fbm2(float u, float v, int px, int py, int octaves, uint32_t seed, float gain = 0.5f) {
  float sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(u, v, px << o, py << o, seed + o * 101) * amplitude;
    total += amplitude;
    amplitude *= gain;
  }
  return sum / total;
}
float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
  return Fbm2(u, v, period, period, octaves, seed);
}

// Cells around feature points, one per lattice cell (jittered), tiling over `period` cells.
struct Cell {
  float f1 = 9, f2 = 9;  // distances to the nearest and second nearest point, in cells
  int id = 0;            // the nearest point's cell
  float cx = 0, cy = 0;  // offset of the point from the sample, in cells
};
Cell Worley(float u, float v, int period, uint32_t seed, float jitter = 0.9f,
            float stretchX = 1.0f) {
  const float x = u * period, y = v * period;
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  Cell cell;
  for (int j = -2; j <= 2; ++j) {
    for (int i = -2; i <= 2; ++i) {
      const int cx = xi + i, cy = yi + j;
      const int wx = Wrap(cx, period), wy = Wrap(cy, period);
      const float px = cx + 0.5f + (Rand(wx, wy, seed) - 0.5f) * jitter;
      const float py = cy + 0.5f + (Rand(wx, wy, seed + 7) - 0.5f) * jitter;
      const float dx = (px - x) * stretchX, dy = py - y;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < cell.f1) {
        cell.f2 = cell.f1;
        cell.f1 = d;
        cell.id = wy * period + wx;
        cell.cx = dx;
        cell.cy = dy;
      } else if (d < cell.f2) {
        cell.f2 = d;
      }
    }
  }
  return cell;
}

// ---- A surface sample -------------------------------------------------------------------------

struct Sample {
  Rgb colour;
  float height = 0;         // relief, 0..1, for the normal map
  float metal = 0;          // 0..1
  float smoothness = 0.4f;  // 0..1
};
using Surface = std::function<Sample(float u, float v)>;

// ---- Laying patterns -------------------------------------------------------------------------

// Units of a pattern: which unit a point lies in, where inside it (0..1 both ways) and the
// distance to its edge in the pattern's own units.
struct Unit {
  int id = 0;
  float s = 0, t = 0;
  float edge = 1;
};

// Running bond: `rows` courses of `columns` units, every other course shifted by half.
Unit RunningBond(float u, float v, int columns, int rows) {
  const float y = v * rows;
  const int row = static_cast<int>(std::floor(y));
  const float x = u * columns + ((row & 1) ? 0.5f : 0.0f);
  const int column = static_cast<int>(std::floor(x));
  Unit unit;
  unit.id = Wrap(row, rows) * 131 + Wrap(column, columns);
  unit.s = Fract(x);
  unit.t = Fract(y);
  unit.edge = std::min(std::min(unit.s, 1 - unit.s) / columns * rows, std::min(unit.t, 1 - unit.t));
  return unit;
}

// Herringbone of units two squares long and one wide, `n` squares across the picture (a
// multiple of 4 so that it tiles).
Unit Herringbone(float u, float v, int n) {
  const float x = u * n, y = v * n;
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  // The classic construction: diagonal bands of horizontal and vertical units.
  const int k = Wrap(xi - yi, 4);
  Unit unit;
  if (k < 2) {
    // A horizontal unit covering two squares to the right from column xi - k... along x.
    const int start = xi - k;
    unit.id = Wrap(start, n) * 257 + Wrap(yi, n);
    unit.s = (x - start) / 2.0f;
    unit.t = y - yi;
    unit.edge = std::min(std::min(unit.s, 1 - unit.s) * 2, std::min(unit.t, 1 - unit.t));
  } else {
    const int start = yi - (3 - k);
    unit.id = Wrap(xi, n) * 257 + Wrap(start, n) + 100000;
    unit.s = (y - start) / 2.0f;
    unit.t = x - xi;
    unit.edge = std::min(std::min(unit.s, 1 - unit.s) * 2, std::min(unit.t, 1 - unit.t));
  }
  return unit;
}

// Basket weave: `n` squares, each of two units side by side, turned in turn.
Unit Basketweave(float u, float v, int n) {
  const float x = u * n, y = v * n;
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  const float fx = x - xi, fy = y - yi;
  Unit unit;
  const bool turned = ((xi + yi) & 1) != 0;
  const float across = turned ? fx : fy;
  const int half = across < 0.5f ? 0 : 1;
  unit.id = (Wrap(yi, n) * n + Wrap(xi, n)) * 2 + half;
  unit.s = turned ? fy : fx;
  unit.t = Fract(across * 2);
  unit.edge = std::min(std::min(unit.s, 1 - unit.s), std::min(unit.t, 1 - unit.t) * 0.5f);
  return unit;
}

// Square grid of `n` units.
Unit Squares(float u, float v, int n) {
  const float x = u * n, y = v * n;
  Unit unit;
  unit.id = Wrap(static_cast<int>(std::floor(y)), n) * n + Wrap(static_cast<int>(std::floor(x)), n);
  unit.s = Fract(x);
  unit.t = Fract(y);
  unit.edge = std::min(std::min(unit.s, 1 - unit.s), std::min(unit.t, 1 - unit.t));
  return unit;
}

// Hexagons: the cells of `n` rows of `n` centres, every other row shifted by half (n even,
// so that it tiles). The edge distance is half the gap between the two nearest centres.
Unit Hexagons(float u, float v, int n) {
  const float x = u * n, y = v * n;
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float d1 = 1e9f, d2 = 1e9f;
  Unit unit;
  for (int j = -2; j <= 2; ++j) {
    for (int i = -2; i <= 2; ++i) {
      const int row = yi + j;
      const float cx = xi + i + 0.5f + ((Wrap(row, n) & 1) ? 0.5f : 0.0f);
      const float cy = row + 0.5f;
      const float dx = x - cx, dy = y - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < d1) {
        d2 = d1;
        d1 = d;
        unit.id = Wrap(row, n) * 131 + Wrap(static_cast<int>(std::floor(cx)), n);
        unit.s = dx + 0.5f;
        unit.t = dy + 0.5f;
      } else if (d < d2) {
        d2 = d;
      }
    }
  }
  unit.edge = (d2 - d1) * 0.5f;
  return unit;
}

// ---- Surfaces --------------------------------------------------------------------------------

// A laid surface: units in colours around `base` varied per unit, in a joint of `joint`
// colour; `jointWidth` in pattern units.
Sample Laid(const Unit& unit, float u, float v, const Rgb& base, float spread, const Rgb& joint,
            float jointWidth, uint32_t seed, float grain = 0.15f, float smoothness = 0.3f) {
  Sample s;
  const float r = Rand(unit.id, 0, seed);
  Rgb c = Mix(Scale(base, 1 - spread), Scale(base, 1 + spread), r);
  const float detail = Fbm(u, v, 16, 4, seed + 3);
  c = Scale(c, 1 - grain + grain * 2 * detail);
  const float inside = Smooth(jointWidth * 0.6f, jointWidth * 1.4f, unit.edge);
  s.colour = Mix(joint, c, inside);
  s.height = inside * (0.7f + 0.3f * detail);
  s.smoothness = smoothness;
  return s;
}

Sample Grass(float u, float v, const Rgb& a, const Rgb& b, const Rgb& dry, float dryness,
             uint32_t seed) {
  Sample s;
  const float blades = Fbm(u * 1.0f, v, 64, 3, seed);
  const float patches = Fbm(u, v, 4, 3, seed + 11);
  Rgb c = Mix(a, b, blades);
  c = Mix(c, dry, Smooth(0.55f, 0.8f, patches) * dryness);
  s.colour = Scale(c, 0.8f + 0.4f * Fbm(u, v, 128, 2, seed + 5));
  s.height = blades;
  s.smoothness = 0.15f;
  return s;
}

Sample Chips(float u, float v, const Rgb& dark, const Rgb& light, uint32_t seed, int cells,
             float stretch) {
  Sample s;
  const Cell a = Worley(u, v, cells, seed, 0.9f, stretch);
  const Cell b = Worley(u, v, cells, seed + 50, 0.9f, 1.0f / stretch);
  const Cell& cell = a.f1 < b.f1 ? a : b;
  const float edge = Smooth(0.0f, 0.25f, cell.f2 - cell.f1);
  const float shade = Rand(cell.id, a.f1 < b.f1 ? 1 : 2, seed);
  s.colour = Scale(Mix(dark, light, shade), 0.45f + 0.55f * edge);
  s.height = edge * (0.5f + 0.5f * shade);
  s.smoothness = 0.2f;
  return s;
}

Sample Pebbles(float u, float v, const std::vector<Rgb>& palette, const Rgb& between, int cells,
               uint32_t seed, float smoothness = 0.35f) {
  Sample s;
  const Cell cell = Worley(u, v, cells, seed);
  const float round = std::sqrt(std::max(0.0f, 1.0f - cell.f1 * cell.f1 * 2.2f));
  const float edge = Smooth(0.0f, 0.18f, cell.f2 - cell.f1);
  const Rgb stone = palette[Hash(cell.id, 3, seed) % palette.size()];
  const float shade = 0.75f + 0.35f * Rand(cell.id, 4, seed);
  s.colour = Mix(between, Scale(stone, shade * (0.8f + 0.2f * round)), edge);
  s.height = edge * round;
  s.smoothness = smoothness;
  return s;
}

Sample Soil(float u, float v, const Rgb& dark, const Rgb& light, uint32_t seed,
            float clods = 1.0f) {
  Sample s;
  const float n = Fbm(u, v, 8, 5, seed);
  const Cell cell = Worley(u, v, 24, seed + 9);
  const float clod = Smooth(0.0f, 0.3f, cell.f2 - cell.f1) * clods;
  s.colour = Scale(Mix(dark, light, n), 0.75f + 0.35f * clod);
  s.height = 0.5f * n + 0.5f * clod;
  s.smoothness = 0.1f;
  return s;
}

Sample Concrete(float u, float v, const Rgb& base, uint32_t seed, float speckle = 0.12f) {
  Sample s;
  const float n = Fbm(u, v, 4, 5, seed);
  const float fine = Fbm(u, v, 128, 2, seed + 4);
  s.colour = Scale(base, 0.88f + 0.2f * n - speckle * 0.5f + speckle * fine);
  s.height = 0.3f * n + 0.2f * fine;
  s.smoothness = 0.3f;
  return s;
}

// A diamond lattice of painted strips crossing at right angles, `cells` diamonds across the
// picture, the shade behind showing through the openings; the strip that lies on top changes
// at every crossing, as woven lattice panels do.
Sample Lattice(float u, float v, int cells, const Rgb& paint, const Rgb& behind, float strip) {
  Sample s;
  const float a = Fract((u + v) * static_cast<float>(cells) * 0.5f);
  const float b = Fract((u - v) * static_cast<float>(cells) * 0.5f);
  const float distA = std::min(a, 1 - a), distB = std::min(b, 1 - b);
  const bool onA = distA < strip / 2, onB = distB < strip / 2;
  if (!onA && !onB) {
    s.colour = behind;
    s.height = 0;
    s.smoothness = 0.05f;
    return s;
  }
  // Which strip lies on top alternates from one crossing to the next.
  const int crossing = static_cast<int>(std::floor((u + v) * static_cast<float>(cells) * 0.5f)) +
                       static_cast<int>(std::floor((u - v) * static_cast<float>(cells) * 0.5f));
  const bool aOnTop = onA && (!onB || (crossing & 1) == 0);
  const float across = (aOnTop ? distA : distB) / (strip / 2);
  s.colour = Scale(paint, 0.9f + 0.1f * (1 - across * across));
  s.height = 1.0f - 0.3f * across;
  s.smoothness = 0.45f;
  return s;
}

// Boards along u, `boards` across the picture, each with its own shade and grain, gaps
// between them and staggered end joints.
Sample Boards(float u, float v, int boards, const Rgb& light, const Rgb& dark, float gap,
              uint32_t seed, float grainStrength = 1.0f) {
  Sample s;
  const float y = v * boards;
  const int board = static_cast<int>(std::floor(y));
  const float across = Fract(y);
  const float offset = Rand(Wrap(board, boards), 0, seed);
  const float along = Fract(u + offset);
  const int piece = Wrap(board, boards) * 2 + (u + offset >= 1.0f ? 1 : 0);
  const float grain = Fbm2(u, v, 4, 32, 4, seed + piece);
  const float rings = 0.5f + 0.5f * std::sin((across * 3.0f + grain * 6.0f) * kPi * 2);
  Rgb c = Mix(dark, light, 0.35f + 0.4f * rings * grainStrength + 0.25f * Rand(piece, 1, seed));
  const float edgeAcross = std::min(across, 1 - across);
  const float edgeAlong = std::min(along, 1 - along) * boards;
  const float inside = Smooth(gap * 0.5f, gap * 1.5f, std::min(edgeAcross, edgeAlong));
  s.colour = Mix(Scale(dark, 0.35f), c, inside);
  s.height = inside * (0.8f + 0.2f * rings);
  s.smoothness = 0.35f;
  return s;
}

Sample Water(float u, float v, const Rgb& deep, const Rgb& light, uint32_t seed) {
  Sample s;
  float h = 0;
  const int waves[4][2] = {{3, 1}, {1, 4}, {5, -2}, {-2, 7}};
  for (int i = 0; i < 4; ++i)
    h += std::sin((u * waves[i][0] + v * waves[i][1]) * 2 * kPi + i) / (i + 1);
  h = 0.5f + 0.25f * h + 0.2f * (Fbm(u, v, 8, 3, seed) - 0.5f);
  s.colour = Mix(deep, light, std::clamp(h, 0.0f, 1.0f) * 0.5f);
  s.height = h * 0.3f;
  s.smoothness = 0.95f;
  return s;
}

Sample Metal(float u, float v, const Rgb& base, uint32_t seed, float brushed, float rust = 0,
             const Rgb& rustColour = {}) {
  Sample s;
  const float streak = Fbm2(u, v, 2, 128, 3, seed);
  const float n = Fbm(u, v, 8, 4, seed + 2);
  Rgb c = Scale(base, 1 - brushed * 0.15f + brushed * 0.3f * streak);
  const float r = Smooth(0.35f, 0.75f, Fbm(u, v, 6, 5, seed + 9)) * rust;
  c = Mix(c, Scale(rustColour, 0.8f + 0.4f * n), r);
  s.colour = c;
  s.height = 0.2f * streak + 0.5f * r * n;
  s.metal = 1.0f - r;
  s.smoothness = 0.75f - 0.5f * r - 0.15f * brushed;
  return s;
}

// Bark: vertical ridges broken into plates, darker in the furrows. `plates` cells around,
// `ridges` streaks around; `peel` lightens horizontal bands (birch).
Sample Bark(float u, float v, const Rgb& furrow, const Rgb& ridge, int ridges, int plates,
            uint32_t seed, float peel = 0.0f) {
  Sample s;
  const float streak = Fbm2(u, v, ridges, 2, 4, seed);
  const Cell plate = Worley(u, v, plates, seed + 3, 0.8f, 2.0f);
  const float crack = Smooth(0.0f, 0.25f, plate.f2 - plate.f1);
  const float height = Smooth(0.3f, 0.7f, streak) * (0.4f + 0.6f * crack);
  s.colour = Mix(furrow, ridge, height);
  if (peel > 0.0f) {
    const float band = Fbm2(u, v, 2, 24, 3, seed + 5);
    s.colour = Mix(s.colour, Hex(0x1E1A16), peel * Smooth(0.62f, 0.7f, band));
  }
  s.height = height;
  s.smoothness = 0.15f;
  return s;
}

// ---- The library -----------------------------------------------------------------------------

struct MaterialDef {
  std::string folder;  // under data/, "/"-separated, ending with "/"
  std::string title;
  std::string displayName;
  std::string category;
  std::string size;  // real-world size of one repeat: "w" or "w,h" inches
  bool normalMap;
  bool pbrMap;
  Surface surface;
};

// The library's folders under "data\\".
struct MaterialFolders {
  std::string terrain, region, board, rock, metal, bark;
};
const MaterialFolders kFolders = {
    "terrain/", "region/", "deck_fence/board/", "rock/", "accessory/texture/", "hdplant/bark/"};

// Appends one material to the library.
struct MaterialAdder {
  std::vector<MaterialDef>& list;
  void operator()(std::string folder, std::string title, std::string name, std::string category,
                  std::string size, bool normal, bool pbr, Surface surface) const {
    list.push_back({std::move(folder), std::move(title), std::move(name), std::move(category),
                    std::move(size), normal, pbr, std::move(surface)});
  }
};

// Grass, soil, mulch and gravel.
void AddGroundMaterials(std::vector<MaterialDef>& list) {
  const MaterialAdder add{list};
  const auto& [terrain, region, board, rock, metal, bark] = kFolders;

  // Grass and soil.
  add(terrain, "grass_lawn", "Trávník", "Tráva", "72", true, false, [](float u, float v) {
    return Grass(u, v, Hex(0x3D6B22), Hex(0x6E9A35), Hex(0x9A9A4A), 0.25f, 1);
  });
  add(terrain, "grass_meadow", "Louka", "Tráva", "96", true, false, [](float u, float v) {
    Sample s = Grass(u, v, Hex(0x4A6E26), Hex(0x8FA843), Hex(0xB5A95A), 0.6f, 2);
    const Cell flower = Worley(u, v, 40, 77);
    if (flower.f1 < 0.12f && Rand(flower.id, 9, 3) < 0.25f) s.colour = Hex(0xE8E0A0);
    return s;
  });
  add(terrain, "grass_dry", "Suchá tráva", "Tráva", "72", true, false, [](float u, float v) {
    return Grass(u, v, Hex(0x7A7A3A), Hex(0xB8A85E), Hex(0xC9B77A), 0.8f, 3);
  });
  add(terrain, "soil_dark", "Tmavá zemina", "Zemina", "60", true, false,
      [](float u, float v) { return Soil(u, v, Hex(0x2B1E14), Hex(0x5A4330), 4); });
  add(terrain, "soil_clay", "Jílovitá zemina", "Zemina", "60", true, false,
      [](float u, float v) { return Soil(u, v, Hex(0x7A4A2C), Hex(0xA86E44), 5, 0.6f); });
  add(terrain, "sand", "Písek", "Zemina", "48", true, false, [](float u, float v) {
    Sample s = Soil(u, v, Hex(0xB89B6C), Hex(0xE0C99A), 6, 0.2f);
    s.colour = Scale(s.colour, 0.9f + 0.2f * Fbm(u, v, 256, 1, 60));
    return s;
  });

  // Mulch and bark.
  add(region, "mulch_brown", "Mulč hnědý", "Mulč", "48", true, false,
      [](float u, float v) { return Chips(u, v, Hex(0x3A2414), Hex(0x7A5030), 10, 40, 2.5f); });
  add(region, "mulch_red", "Mulč červený", "Mulč", "48", true, false,
      [](float u, float v) { return Chips(u, v, Hex(0x4A1A12), Hex(0x8E3A26), 11, 40, 2.5f); });
  add(region, "mulch_black", "Mulč černý", "Mulč", "48", true, false,
      [](float u, float v) { return Chips(u, v, Hex(0x141210), Hex(0x3E3830), 12, 40, 2.5f); });
  add(region, "bark_pine", "Borová kůra", "Kůra", "48", true, false,
      [](float u, float v) { return Chips(u, v, Hex(0x4B2A17), Hex(0xA2643A), 13, 18, 1.6f); });
  add(region, "wood_chips", "Dřevní štěpka", "Kůra", "48", true, false,
      [](float u, float v) { return Chips(u, v, Hex(0x7A6040), Hex(0xD0B080), 14, 30, 3.5f); });

  // Gravel.
  add(region, "gravel_pea", "Kačírek", "Štěrk", "36", true, false, [](float u, float v) {
    return Pebbles(u, v, {Hex(0xB8A688), Hex(0x9C8A70), Hex(0xD2C3A8), Hex(0x8A7A64)},
                   Hex(0x4A4238), 28, 20);
  });
  add(region, "gravel_granite", "Drcená žula", "Štěrk", "36", true, false, [](float u, float v) {
    Sample s = Pebbles(u, v, {Hex(0x8E8A86), Hex(0xB0ACA6), Hex(0x6E6A66), Hex(0xC4B8B0)},
                       Hex(0x3C3A38), 34, 21, 0.25f);
    s.colour = Scale(s.colour, 0.85f + 0.3f * Fbm(u, v, 128, 1, 61));
    return s;
  });
  add(region, "gravel_river", "Říční oblázky", "Štěrk", "48", true, false, [](float u, float v) {
    return Pebbles(u, v, {Hex(0x7E7468), Hex(0xA09282), Hex(0x5E5850), Hex(0xB8AC9A)},
                   Hex(0x2E2A26), 12, 22, 0.5f);
  });
  add(region, "gravel_marble", "Bílá mramorová drť", "Štěrk", "36", true, false,
      [](float u, float v) {
        return Pebbles(u, v, {Hex(0xEEEEEA), Hex(0xDCDCD8), Hex(0xF8F6F0)}, Hex(0x9A9890), 26, 23,
                       0.45f);
      });
  add(region, "gravel_decomposed", "Mlat", "Štěrk", "48", true, false, [](float u, float v) {
    Sample s = Soil(u, v, Hex(0x9A7E5A), Hex(0xC4A67E), 24, 0.3f);
    const Cell grit = Worley(u, v, 64, 25);
    s.colour = Scale(s.colour, 0.85f + 0.3f * Smooth(0.0f, 0.2f, grit.f2 - grit.f1));
    return s;
  });
}

// Pavers, brick, flagstone and concrete.
void AddPavingMaterials(std::vector<MaterialDef>& list) {
  const MaterialAdder add{list};
  const auto& [terrain, region, board, rock, metal, bark] = kFolders;

  // Pavers.
  add(region, "paver_square", "Betonová dlažba čtvercová", "Dlažba", "48", true, false,
      [](float u, float v) {
        return Laid(Squares(u, v, 4), u, v, Hex(0x9A9690), 0.08f, Hex(0x55524E), 0.035f, 30);
      });
  add(region, "paver_herringbone", "Dlažba do rybí kosti", "Dlažba", "48", true, false,
      [](float u, float v) {
        return Laid(Herringbone(u, v, 8), u, v, Hex(0xA88A6C), 0.12f, Hex(0x5C5048), 0.06f, 31);
      });
  add(region, "paver_cobble", "Kamenná kostka", "Dlažba", "36", true, false, [](float u, float v) {
    Unit unit = RunningBond(u, v, 6, 6);
    Sample s = Laid(unit, u, v, Hex(0x7C7670), 0.18f, Hex(0x3A3632), 0.07f, 32, 0.3f);
    s.height *= 0.6f + 0.4f * std::sin(unit.s * kPi) * std::sin(unit.t * kPi);
    return s;
  });
  add(region, "paver_hexagon", "Šestiúhelníková dlažba", "Dlažba", "48", true, false,
      [](float u, float v) {
        return Laid(Hexagons(u, v, 6), u, v, Hex(0x8E8E88), 0.1f, Hex(0x4C4A46), 0.04f, 33);
      });

  // Brick.
  add(region, "brick_running", "Cihla na běhoun", "Cihla", "48", true, false, [](float u, float v) {
    return Laid(RunningBond(u, v, 4, 12), u, v, Hex(0x9A3E2A), 0.15f, Hex(0xB8B0A4), 0.08f, 40,
                0.2f);
  });
  add(region, "brick_herringbone", "Cihla do rybí kosti", "Cihla", "48", true, false,
      [](float u, float v) {
        return Laid(Herringbone(u, v, 16), u, v, Hex(0x8E3A28), 0.15f, Hex(0xA8A098), 0.08f, 41,
                    0.2f);
      });
  add(region, "brick_basketweave", "Cihla košíková vazba", "Cihla", "48", true, false,
      [](float u, float v) {
        return Laid(Basketweave(u, v, 6), u, v, Hex(0xA24A30), 0.14f, Hex(0xB0A89C), 0.06f, 42,
                    0.2f);
      });
  add(region, "brick_old", "Stará cihla", "Cihla", "48", true, false, [](float u, float v) {
    Sample s =
        Laid(RunningBond(u, v, 4, 12), u, v, Hex(0x7E3A2C), 0.25f, Hex(0x8C8478), 0.09f, 43, 0.35f);
    s.colour = Mix(s.colour, Hex(0x5A5046), Smooth(0.6f, 0.8f, Fbm(u, v, 8, 4, 44)) * 0.5f);
    return s;
  });

  // Flagstone: irregular slabs in joints.
  auto flagstone = [](float u, float v, const std::vector<Rgb>& palette, const Rgb& joint,
                      uint32_t seed) {
    Sample s;
    const Cell cell = Worley(u, v, 5, seed, 0.8f);
    const float inside = Smooth(0.04f, 0.09f, cell.f2 - cell.f1);
    const Rgb stone = palette[Hash(cell.id, 1, seed) % palette.size()];
    const float n = Fbm(u, v, 16, 5, seed + 1);
    s.colour = Mix(joint, Scale(stone, 0.8f + 0.35f * n), inside);
    s.height = inside * (0.8f + 0.2f * n);
    s.smoothness = 0.3f;
    return s;
  };
  add(region, "flagstone_slate", "Břidlicové desky", "Kamenné desky", "96", true, false,
      [flagstone](float u, float v) {
        return flagstone(u, v, {Hex(0x4E5258), Hex(0x5E5A56), Hex(0x3E4448)}, Hex(0x6A665E), 50);
      });
  add(region, "flagstone_sandstone", "Pískovcové desky", "Kamenné desky", "96", true, false,
      [flagstone](float u, float v) {
        return flagstone(u, v, {Hex(0xC2A07A), Hex(0xB08A66), Hex(0xD4B896)}, Hex(0x7A6C5E), 51);
      });
  add(region, "flagstone_bluestone", "Modrý kámen", "Kamenné desky", "96", true, false,
      [flagstone](float u, float v) {
        return flagstone(u, v, {Hex(0x5C6A74), Hex(0x6E7A82), Hex(0x4E5A64)}, Hex(0x8A8880), 52);
      });

  // Concrete.
  add(region, "concrete_smooth", "Hladký beton", "Beton", "96", false, false,
      [](float u, float v) { return Concrete(u, v, Hex(0xA8A6A0), 60, 0.05f); });
  add(region, "concrete_broom", "Beton kartáčovaný", "Beton", "96", true, false,
      [](float u, float v) {
        Sample s = Concrete(u, v, Hex(0xB0ACA4), 61);
        const float broom = Fbm2(u, v, 128, 2, 2, 62);
        s.colour = Scale(s.colour, 0.92f + 0.16f * broom);
        s.height = 0.6f * broom;
        return s;
      });
  add(region, "concrete_aggregate", "Vymývaný beton", "Beton", "48", true, false,
      [](float u, float v) {
        return Pebbles(u, v, {Hex(0x8C7C68), Hex(0xA89880), Hex(0x6C6054), Hex(0xC0B4A0)},
                       Hex(0xA4A098), 40, 63, 0.3f);
      });
  add(region, "concrete_stamped", "Razítkovaný beton", "Beton", "96", true, false,
      [flagstone](float u, float v) {
        Sample s =
            flagstone(u, v, {Hex(0x9A8474), Hex(0xA88E7C), Hex(0x8E7A6C)}, Hex(0x6E6056), 64);
        s.smoothness = 0.45f;
        return s;
      });
}

// Water and its beds, wood, lattice, stone, metal, glass and the trees' bark.
void AddBuiltMaterials(std::vector<MaterialDef>& list) {
  const MaterialAdder add{list};
  const auto& [terrain, region, board, rock, metal, bark] = kFolders;

  // Water.
  add(region, "water_pond", "Voda v jezírku", "Voda", "120", true, true,
      [](float u, float v) { return Water(u, v, Hex(0x1E3A32), Hex(0x4E7A6A), 70); });
  add(region, "water_pool", "Voda v bazénu", "Voda", "120", true, true,
      [](float u, float v) { return Water(u, v, Hex(0x1A7AA8), Hex(0x7ACCE8), 71); });

  // The beds of ponds and streams, seen through the water: a black liner in soft folds, a
  // sand floor, dark pebbles under a film of silt and mossy stream cobbles.
  add(region, "pond_liner", "Jezírková fólie", "Dno vody", "96", true, true,
      [](float u, float v) {
        Sample s;
        const float folds = Fbm(u, v, 3, 3, 110);
        s.colour = Scale(Hex(0x1C1C1E), 0.8f + 0.4f * folds);
        s.height = 0.5f * folds;
        s.smoothness = 0.6f;
        return s;
      });
  add(region, "pond_sand", "Písčité dno", "Dno vody", "60", true, false, [](float u, float v) {
    Sample s = Soil(u, v, Hex(0x7E6A48), Hex(0xB49E74), 111, 0.25f);
    s.colour = Scale(s.colour, 0.85f + 0.3f * Fbm(u, v, 6, 2, 112));
    return s;
  });
  add(region, "pond_pebbles", "Oblázkové dno", "Dno vody", "48", true, false,
      [](float u, float v) {
        Sample s = Pebbles(u, v, {Hex(0x4E4A40), Hex(0x6A6254), Hex(0x3A3830), Hex(0x7A7060)},
                           Hex(0x24221C), 16, 113, 0.45f);
        s.colour = Scale(s.colour, 0.8f + 0.25f * Fbm(u, v, 4, 3, 114));
        return s;
      });
  add(region, "stream_cobbles", "Kamenité dno potoka", "Dno vody", "72", true, false,
      [](float u, float v) {
        Sample s = Pebbles(u, v, {Hex(0x6E685C), Hex(0x8A8272), Hex(0x55594A), Hex(0x9A9280)},
                           Hex(0x2E3424), 8, 115, 0.5f);
        const float moss = Fbm(u, v, 5, 3, 116);
        if (moss > 0.6f) s.colour = Scale(Hex(0x4A5A2E), 0.7f + 0.6f * (moss - 0.6f));
        return s;
      });

  // Wood decking.
  add(board, "deck_cedar", "Cedrová prkna", "Dřevěná paluba", "72", true, false,
      [](float u, float v) { return Boards(u, v, 6, Hex(0xC08050), Hex(0x7A4A2A), 0.05f, 80); });
  add(board, "deck_redwood", "Sekvojová prkna", "Dřevěná paluba", "72", true, false,
      [](float u, float v) { return Boards(u, v, 6, Hex(0xA8503A), Hex(0x5E2A1E), 0.05f, 81); });
  add(board, "deck_ipe", "Ipe prkna", "Dřevěná paluba", "72", true, false,
      [](float u, float v) { return Boards(u, v, 7, Hex(0x7A4A30), Hex(0x3A2218), 0.04f, 82); });
  add(board, "deck_pine", "Borová prkna", "Dřevěná paluba", "72", true, false,
      [](float u, float v) { return Boards(u, v, 6, Hex(0xD8B880), Hex(0x9A7A4A), 0.05f, 83); });
  add(board, "deck_composite_grey", "Kompozitní prkna šedá", "Dřevěná paluba", "72", true, false,
      [](float u, float v) {
        Sample s = Boards(u, v, 6, Hex(0x8A8680), Hex(0x5A5652), 0.04f, 84, 0.3f);
        s.smoothness = 0.45f;
        return s;
      });

  // Lattice panels, the skirting that closes the space under a deck.
  add("deck_fence/lattice/", "Vinyl Diamond Lattice1", "Bílá mřížka", "Mřížka", "48", true, false,
      [](float u, float v) { return Lattice(u, v, 8, Hex(0xF0EEE6), Hex(0x2A241E), 0.22f); });

  // Stone.
  add(rock, "stone_granite", "Žula", "Kámen", "48", true, true, [](float u, float v) {
    Sample s;
    const Cell cell = Worley(u, v, 48, 90);
    const float grain = Rand(cell.id, 1, 90);
    s.colour = grain < 0.2f ? Hex(0x2A2826) : grain < 0.5f ? Hex(0xB4AAA2) : Hex(0x8C827C);
    s.colour = Scale(s.colour, 0.85f + 0.3f * Fbm(u, v, 8, 3, 91));
    s.height = 0.3f * Fbm(u, v, 16, 4, 92);
    s.smoothness = 0.55f;
    return s;
  });
  add(rock, "stone_limestone", "Vápenec", "Kámen", "60", true, false, [](float u, float v) {
    Sample s = Concrete(u, v, Hex(0xD4C8AE), 93, 0.2f);
    const float layers = Fbm2(u, v, 8, 2, 4, 94);
    s.colour = Scale(s.colour, 0.9f + 0.2f * layers);
    s.height = 0.5f * layers + 0.5f * Fbm(u, v, 32, 3, 95);
    return s;
  });
  add(rock, "stone_fieldstone_wall", "Zeď z lomového kamene", "Kámen", "72", true, false,
      [](float u, float v) {
        Sample s = Pebbles(u, v, {Hex(0x8A8078), Hex(0x9E8E7C), Hex(0x6E6862), Hex(0xB0A494)},
                           Hex(0x5C5850), 6, 96, 0.25f);
        s.colour = Scale(s.colour, 0.85f + 0.3f * Fbm(u, v, 32, 3, 97));
        return s;
      });
  add(rock, "stone_sandstone_block", "Pískovcové kvádry", "Kámen", "72", true, false,
      [](float u, float v) {
        return Laid(RunningBond(u, v, 3, 6), u, v, Hex(0xC8A878), 0.1f, Hex(0x9A8A72), 0.04f, 98,
                    0.25f);
      });

  // Metal.
  add(metal, "metal_steel_brushed", "Broušená ocel", "Kov", "24", true, true,
      [](float u, float v) { return Metal(u, v, Hex(0xB4B8BC), 100, 1.0f); });
  add(metal, "metal_aluminium_black", "Černý hliník", "Kov", "24", false, true,
      [](float u, float v) { return Metal(u, v, Hex(0x26282A), 101, 0.3f); });
  add(metal, "metal_copper", "Měď", "Kov", "24", true, true,
      [](float u, float v) { return Metal(u, v, Hex(0xC07850), 102, 0.5f, 0.35f, Hex(0x5A9A84)); });
  add(metal, "metal_corten", "Cortenová ocel", "Kov", "48", true, true,
      [](float u, float v) { return Metal(u, v, Hex(0x6A4A38), 103, 0.2f, 1.0f, Hex(0x8A4420)); });

  // Glass.
  add(metal, "glass_clear", "Čiré sklo", "Sklo", "48", false, true, [](float u, float v) {
    Sample s;
    s.colour = Scale(Hex(0xB8D0D4), 0.95f + 0.1f * Fbm(u, v, 4, 2, 110));
    s.smoothness = 1.0f;
    return s;
  });
  add(metal, "glass_frosted", "Mléčné sklo", "Sklo", "48", true, true, [](float u, float v) {
    Sample s;
    const float n = Fbm(u, v, 64, 3, 111);
    s.colour = Scale(Hex(0xDCE4E6), 0.95f + 0.1f * n);
    s.height = 0.2f * n;
    s.smoothness = 0.6f;
    return s;
  });
  // Bark of the procedural trees.
  add(bark, "default_bark", "Kůra", "Kůra stromů", "36", true, false,
      [](float u, float v) { return Bark(u, v, Hex(0x2E241C), Hex(0x6E5E4E), 12, 6, 120); });
  add(bark, "bark_oak", "Kůra dubu", "Kůra stromů", "36", true, false,
      [](float u, float v) { return Bark(u, v, Hex(0x221A14), Hex(0x5E5246), 10, 5, 121); });
  add(bark, "bark_smooth", "Hladká kůra", "Kůra stromů", "36", true, false,
      [](float u, float v) { return Bark(u, v, Hex(0x5E5A54), Hex(0x8A8680), 24, 3, 122); });
  add(bark, "bark_birch", "Kůra břízy", "Kůra stromů", "36", true, false,
      [](float u, float v) { return Bark(u, v, Hex(0xB8B4AA), Hex(0xE6E2DA), 30, 2, 123, 0.8f); });
  add(bark, "bark_pine", "Kůra borovice", "Kůra stromů", "36", true, false,
      [](float u, float v) { return Bark(u, v, Hex(0x5A2E1C), Hex(0xA4603A), 8, 7, 124); });
  add(bark, "bark_palm", "Kmen palmy", "Kůra stromů", "36", true, false, [](float u, float v) {
    Sample s = Bark(u, v, Hex(0x4A3E2E), Hex(0x8E7A5A), 6, 2, 125);
    // The rings left by fallen fronds.
    const float ring = Smooth(0.7f, 0.95f, std::fabs(std::sin(v * kPi * 12.0f)));
    s.colour = Scale(s.colour, 1.0f - 0.35f * ring);
    s.height *= 1.0f - 0.5f * ring;
    return s;
  });
}

std::vector<MaterialDef> Library() {
  std::vector<MaterialDef> list;
  AddGroundMaterials(list);
  AddPavingMaterials(list);
  AddBuiltMaterials(list);
  return list;
}

// ---- Pictures --------------------------------------------------------------------------------

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Samples `surface` over a picture of `size` pixels, supersampled 2 x 2.
std::vector<Sample> Render(const Surface& surface, uint32_t size) {
  std::vector<Sample> pixels(static_cast<size_t>(size) * size);
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      Sample sum;
      sum.smoothness = 0;
      for (int sy = 0; sy < 2; ++sy) {
        for (int sx = 0; sx < 2; ++sx) {
          const Sample s = surface((x + 0.25f + 0.5f * sx) / size, (y + 0.25f + 0.5f * sy) / size);
          sum.colour = {sum.colour.r + s.colour.r, sum.colour.g + s.colour.g,
                        sum.colour.b + s.colour.b};
          sum.height += s.height;
          sum.metal += s.metal;
          sum.smoothness += s.smoothness;
        }
      }
      Sample& out = pixels[static_cast<size_t>(y) * size + x];
      out.colour = Scale(sum.colour, 0.25f);
      out.height = sum.height * 0.25f;
      out.metal = sum.metal * 0.25f;
      out.smoothness = sum.smoothness * 0.25f;
    }
  }
  return pixels;
}

ScratchImage Picture(uint32_t size,
                     const std::function<std::array<uint8_t, 4>(uint32_t, uint32_t)>& pixel) {
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, size, size);
  uint8_t* out = image.Level(0).data();
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      const std::array<uint8_t, 4> p = pixel(x, y);
      for (uint8_t b : p) *out++ = b;
    }
  }
  return image;
}

bool Write(const std::filesystem::path& file, ScratchImage image, uint32_t format) {
  if (!GenerateMipChain(&image)) return false;
  ScratchImage compressed;
  if (!CompressPicture(image, format, &compressed)) return false;
  const std::vector<uint8_t> bytes = WriteDds(compressed);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// A tangent-space normal map of the height field (wrapping at the edges), red and green the
// x and y of the normal.
ScratchImage NormalMap(const std::vector<Sample>& pixels, uint32_t size, uint32_t outSize,
                       float strength) {
  const uint32_t step = size / outSize;
  auto height = [&](int x, int y) {
    return pixels[static_cast<size_t>(Wrap(y, size)) * size + Wrap(x, size)].height;
  };
  return Picture(outSize, [&](uint32_t ox, uint32_t oy) {
    const int x = static_cast<int>(ox * step), y = static_cast<int>(oy * step);
    const int d = static_cast<int>(step);
    const float dx = (height(x + d, y) - height(x - d, y)) * strength;
    const float dy = (height(x, y + d) - height(x, y - d)) * strength;
    const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
    return std::array<uint8_t, 4>{Byte(0.5f - 0.5f * dx / length), Byte(0.5f - 0.5f * dy / length),
                                  Byte(0.5f + 0.5f / length), 255};
  });
}

// ---- Leaf pictures ---------------------------------------------------------------------------

constexpr uint32_t kLeafSize = 256;

struct Rgba {
  Rgb colour;
  float alpha = 0;
};

// A picture `width` by `height` of RGBA samples at pixel centres (u, v in 0..1, v down).
ScratchImage LeafPicture(uint32_t width, uint32_t height,
                         const std::function<Rgba(float u, float v)>& pixel) {
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, width, height);
  uint8_t* out = image.Level(0).data();
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const Rgba p = pixel((x + 0.5f) / width, (y + 0.5f) / height);
      // Transparent pixels keep the leaf's colour, so filtering does not darken the edges.
      *out++ = Byte(p.colour.r);
      *out++ = Byte(p.colour.g);
      *out++ = Byte(p.colour.b);
      *out++ = Byte(p.alpha);
    }
  }
  return image;
}

// One leaf from its base at (cu, base) to its tip at (cu, tip), `width` its half-width at the
// widest, `lobes` bumps along its edge (0: smooth). Returns the alpha and shading at (u, v).
Rgba Leaf(float u, float v, float cu, float base, float tip, float width, int lobes,
          const Rgb& dark, const Rgb& light, uint32_t seed) {
  Rgba out;
  out.colour = dark;
  const float t = (base - v) / (base - tip);
  const float x = u - cu;
  // The stalk below the blade.
  if (t > -0.08f && t < 0.06f && std::fabs(x) < 0.012f) {
    out.colour = Scale(dark, 0.8f);
    out.alpha = 1;
    return out;
  }
  if (t <= 0.0f || t >= 1.0f) return out;
  float half = width * std::pow(std::sin(kPi * std::pow(t, 0.75f)), 0.9f);
  if (lobes > 0) half *= 0.75f + 0.25f * std::fabs(std::cos(t * kPi * lobes));
  const float edge = half - std::fabs(x);
  if (edge <= 0.0f) return out;
  out.alpha = Smooth(0.0f, 0.006f, edge);
  const float across = std::fabs(x) / std::max(half, 1e-4f);
  const float vein =
      Smooth(0.02f, 0.0f, std::fabs(std::fmod(t * 9.0f + across * 2.5f, 1.0f) - 0.5f) - 0.46f);
  const float midrib = Smooth(0.012f, 0.004f, std::fabs(x));
  const float n = Fbm(u, v, 16, 3, seed);
  out.colour = Mix(dark, light, 0.35f + 0.4f * (1.0f - across) + 0.25f * n);
  out.colour = Mix(out.colour, Scale(light, 1.15f), 0.4f * std::max(vein, midrib));
  return out;
}

// Several leaves on one picture, fanned around the base: a cluster of small leaves.
Rgba LeafSpray(float u, float v, int count, float spread, float length, float width,
               const Rgb& dark, const Rgb& light, uint32_t seed) {
  Rgba best;
  for (int i = 0; i < count; ++i) {
    const float a = (count == 1 ? 0.0f : (i / (count - 1.0f) - 0.5f) * spread);
    // Into the leaf's own frame: turned about the base.
    const float du = u - 0.5f, dv = 0.98f - v;
    const float lu = du * std::cos(a) - dv * std::sin(a);
    const float lv = du * std::sin(a) + dv * std::cos(a);
    const Rgba leaf = Leaf(0.5f + lu, 0.98f - lv, 0.5f, 0.98f - 0.1f, 0.98f - 0.1f - length, width,
                           0, dark, light, seed + i);
    if (leaf.alpha > best.alpha) best = leaf;
  }
  // The shared twig.
  if (best.alpha < 1 && v > 0.86f && std::fabs(u - 0.5f) < 0.012f) best = {Scale(dark, 0.7f), 1};
  return best;
}

// A flower cluster: round blossoms of `petals` petals on a leafy spray.
Rgba Blossoms(float u, float v, const Rgb& petal, const Rgb& heart, uint32_t seed) {
  Rgba out = LeafSpray(u, v, 3, 1.6f, 0.4f, 0.1f, Hex(0x2E5A1E), Hex(0x6E9A3A), seed);
  const Cell cell = Worley(u, v, 5, seed + 11, 0.7f);
  const float r = cell.f1 / 0.42f;
  const float angle = std::atan2(cell.cy, cell.cx);
  const float petals = 0.75f + 0.25f * std::cos(angle * 5.0f);
  const float inside = Smooth(0.02f, 0.0f, r - petals);
  const float dx = u - 0.5f, dy = v - 0.45f;
  const float crown = Smooth(0.46f, 0.40f, std::sqrt(dx * dx + dy * dy));
  const float flower = inside * crown;
  if (flower > 0.01f) {
    const Rgb c = Mix(heart, petal, Smooth(0.1f, 0.35f, r));
    out.colour = Mix(out.colour, Scale(c, 0.9f + 0.2f * Rand(cell.id, 1, seed)), flower);
    out.alpha = std::max(out.alpha, flower);
  }
  return out;
}

// Needles fanning from the base: a conifer's shoot.
Rgba Needles(float u, float v, const Rgb& dark, const Rgb& light, uint32_t seed) {
  Rgba out;
  out.colour = dark;
  const float du = u - 0.5f, dv = 0.98f - v;
  if (dv < 0.0f) return out;
  const float r = std::sqrt(du * du + dv * dv);
  const float a = std::atan2(du, dv);
  constexpr int kCount = 26;
  const float slot = (a / 1.5f + 0.5f) * kCount;
  const int i = static_cast<int>(std::floor(slot));
  if (i < 0 || i >= kCount) return out;
  const float length = 0.7f + 0.25f * Rand(i, 0, seed);
  const float off = std::fabs(slot - i - 0.5f);
  if (r > length || off > 0.22f) return out;
  out.alpha = Smooth(0.22f, 0.12f, off) * Smooth(length, length - 0.03f, r);
  out.colour = Mix(dark, light, 0.3f + 0.5f * Rand(i, 1, seed) * (1.0f - r));
  return out;
}

// A palm frond, twice as wide as high: leaflets on both sides of a curved rib.
Rgba Frond(float u, float v, const Rgb& dark, const Rgb& light, uint32_t seed) {
  Rgba out;
  out.colour = dark;
  // Along the rib from the base (left) to the tip (right); the rib sags a little.
  const float t = (u - 0.02f) / 0.96f;
  if (t <= 0.0f || t >= 1.0f) return out;
  const float rib = 0.5f + 0.08f * t * t;
  const float d = v - rib;
  if (std::fabs(d) < 0.012f * (1.2f - t)) {
    out.colour = Scale(dark, 0.8f);
    out.alpha = 1;
    return out;
  }
  const float reach = 0.42f * std::sin(kPi * std::pow(t, 0.7f)) * (t < 0.06f ? 0.0f : 1.0f);
  const float leaflet = std::fabs(std::fmod(t * 38.0f + std::fabs(d) * 5.0f, 1.0f) - 0.5f);
  if (std::fabs(d) > reach || leaflet > 0.3f) return out;
  out.alpha = Smooth(0.3f, 0.22f, leaflet) * Smooth(reach, reach - 0.02f, std::fabs(d));
  out.colour =
      Mix(dark, light, 0.4f + 0.4f * (1.0f - std::fabs(d) / 0.42f) + 0.2f * Fbm(u, v, 8, 2, seed));
  return out;
}

bool WriteLeafPictures(const std::filesystem::path& folder) {
  struct Def {
    const char* title;
    uint32_t width;
    std::function<Rgba(float, float)> pixel;
  };
  const Rgb green = Hex(0x2F5A1C), greenLight = Hex(0x7AA83E);
  const std::vector<Def> defs = {
      {"default_foliage", kLeafSize,
       [=](float u, float v) {
         return Leaf(u, v, 0.5f, 0.98f, 0.04f, 0.26f, 0, green, greenLight, 200);
       }},
      {"leaf_oak", kLeafSize,
       [=](float u, float v) {
         return Leaf(u, v, 0.5f, 0.98f, 0.04f, 0.3f, 4, Hex(0x2A4A18), Hex(0x6A8A34), 201);
       }},
      {"leaf_maple", kLeafSize,
       [=](float u, float v) {
         return Leaf(u, v, 0.5f, 0.98f, 0.06f, 0.42f, 2, Hex(0x345A1A), Hex(0x86B040), 202);
       }},
      {"leaf_autumn", kLeafSize,
       [=](float u, float v) {
         return Leaf(u, v, 0.5f, 0.98f, 0.06f, 0.42f, 2, Hex(0x8A2A10), Hex(0xE89A2A), 203);
       }},
      {"leaf_yellow", kLeafSize,
       [=](float u, float v) {
         return Leaf(u, v, 0.5f, 0.98f, 0.04f, 0.26f, 0, Hex(0x9A7A14), Hex(0xF0D050), 204);
       }},
      {"leaf_willow", kLeafSize,
       [=](float u, float v) {
         return LeafSpray(u, v, 5, 0.9f, 0.8f, 0.05f, Hex(0x3E5E26), Hex(0x9AB860), 205);
       }},
      {"leaf_birch", kLeafSize,
       [=](float u, float v) {
         return LeafSpray(u, v, 3, 1.2f, 0.45f, 0.14f, Hex(0x3A6A1E), Hex(0x9AC24A), 206);
       }},
      {"leaf_shrub", kLeafSize,
       [=](float u, float v) {
         return LeafSpray(u, v, 7, 2.4f, 0.35f, 0.09f, Hex(0x24481A), Hex(0x5E8A34), 207);
       }},
      {"leaf_evergreen", kLeafSize,
       [=](float u, float v) {
         return LeafSpray(u, v, 5, 2.0f, 0.4f, 0.1f, Hex(0x173A16), Hex(0x3E6A2A), 208);
       }},
      {"needles_pine", kLeafSize,
       [=](float u, float v) { return Needles(u, v, Hex(0x1E3A1E), Hex(0x5A8A44), 209); }},
      {"needles_spruce", kLeafSize,
       [=](float u, float v) { return Needles(u, v, Hex(0x14302A), Hex(0x3E6A5A), 210); }},
      {"frond_palm", 2 * kLeafSize,
       [=](float u, float v) { return Frond(u, v, Hex(0x2A5A1A), Hex(0x8AB84A), 211); }},
      {"blossom_pink", kLeafSize,
       [=](float u, float v) { return Blossoms(u, v, Hex(0xF4B4C8), Hex(0xC04A78), 212); }},
      {"blossom_white", kLeafSize,
       [=](float u, float v) { return Blossoms(u, v, Hex(0xF8F6F0), Hex(0xD8C060), 213); }},
      {"blossom_purple", kLeafSize,
       [=](float u, float v) { return Blossoms(u, v, Hex(0xB48AD8), Hex(0x6A3A9A), 214); }},
      {"blossom_red", kLeafSize,
       [=](float u, float v) { return Blossoms(u, v, Hex(0xE0303A), Hex(0x801020), 215); }},
  };
  for (const Def& def : defs) {
    ScratchImage picture = LeafPicture(def.width, kLeafSize, def.pixel);
    if (!Write(folder / (std::string(def.title) + ".dds"), std::move(picture), pf::kBC3Unorm)) {
      std::fprintf(stderr, "error: %s could not be written\n", def.title);
      return false;
    }
    std::printf("hdplant/foliage/%s.dds\n", def.title);
  }
  return true;
}

bool WriteImageFile(const std::filesystem::path& file, const platform::Image& image,
                    const char* format) {
  const std::vector<uint8_t> bytes = image.Encode(format);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && out.good();
}

// A surface drawn into an opaque picture of `size` pixels and written in `format`.
// A folder's description file ("materials.inf"): the text as UTF-16LE with its byte-order mark.
bool WriteDescriptionFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out.write("\xFF\xFE", 2);
  for (char16_t unit : platform::Utf8ToUtf16(text)) {
    const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    out.write(bytes, 2);
  }
  return out.good();
}

bool WriteSurfacePicture(const std::filesystem::path& file,
                         const std::function<Sample(float, float)>& surface, uint32_t size,
                         const char* format) {
  const std::vector<Sample> pixels = Render(surface, size);
  platform::Image image(static_cast<int>(size), static_cast<int>(size));
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      const Rgb& c = pixels[static_cast<size_t>(y) * size + x].colour;
      image.SetPixel(static_cast<int>(x), static_cast<int>(y),
                     platform::Color{Byte(c.r), Byte(c.g), Byte(c.b), 255});
    }
  }
  return WriteImageFile(file, image, format);
}

// The plain wood of decks and fences without a chosen material: weathered pine boards, as a
// JPEG picture (the name the objects and stored designs use).
bool WriteDefaultWood(const std::filesystem::path& file) {
  return WriteSurfacePicture(
      file,
      [](float u, float v) { return Boards(u, v, 6, Hex(0xB89468), Hex(0x7A5E3E), 0.05f, 85); },
      256, "jpg");
}

// The woods of the starter fence styles: weathered cedar ("wood11.jpg", a new fence's own),
// darker stained boards ("wood12.jpg") and boards painted white ("painted wood11.jpg").
bool WriteFenceWoods(const std::filesystem::path& folder) {
  const struct {
    const char* file;
    std::function<Sample(float, float)> surface;
  } pictures[] = {
      {"wood11.jpg",
       [](float u, float v) { return Boards(u, v, 6, Hex(0xA87E56), Hex(0x6E4E32), 0.04f, 111); }},
      {"wood12.jpg",
       [](float u, float v) { return Boards(u, v, 6, Hex(0x7A5034), Hex(0x4A3020), 0.04f, 112); }},
      {"painted wood11.jpg",
       [](float u, float v) {
         return Boards(u, v, 6, Hex(0xF2F0EA), Hex(0xD4D0C6), 0.04f, 113, 0.25f);
       }},
  };
  for (const auto& picture : pictures) {
    if (!WriteSurfacePicture(folder / picture.file, picture.surface, 256, "jpg")) {
      std::fprintf(stderr, "error: deck_fence/%s could not be written\n", picture.file);
      return false;
    }
    std::printf("deck_fence/%s\n", picture.file);
  }
  return true;
}

// The galvanised steel of road guardrails ("road\accessory\texture\Guardrail.jpg"): a cool
// grey with the faint mottling of the zinc coat and a darker band along the rail's edges.
bool WriteGuardrailSteel(const std::filesystem::path& data) {
  const std::filesystem::path file = data / "road" / "accessory" / "texture" / "Guardrail.jpg";
  std::filesystem::create_directories(file.parent_path());
  const bool written = WriteSurfacePicture(
      file,
      [](float u, float v) {
        Sample s;
        const float mottle = 0.9f + 0.12f * Fbm2(u, v, 16, 16, 4, 1576);
        const float edge = std::min(u, 1.0f - u) < 0.04f ? 0.82f : 1.0f;
        s.colour = Scale(Hex(0xB4B8BA), mottle * edge);
        return s;
      },
      128, "jpg");
  if (!written) {
    std::fprintf(stderr, "error: road/accessory/texture/Guardrail.jpg could not be written\n");
    return false;
  }
  std::printf("road/accessory/texture/Guardrail.jpg\n");
  return true;
}

// Road markings painted on the road ("road\decal\"): white paint (or a blue field with a white
// symbol) on the dark asphalt of the default road, each with its painted size in the folder's
// description. "Wheelchair2.jpg" is a new decal's own. Shapes are drawn in the picture's unit
// square (u across, v down the picture).
bool WriteRoadDecals(const std::filesystem::path& data) {
  const auto inBox = [](float u, float v, float u0, float v0, float u1, float v1) {
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
  };
  const auto inRing = [](float u, float v, float cu, float cv, float r0, float r1) {
    const float d = std::hypot(u - cu, v - cv);
    return d >= r0 && d <= r1;
  };
  struct Decal {
    const char* file;
    int width;
    int height;
    const char* size;  // inches across, along
    const char* displayName;
    Rgb field;         // the ground the symbol stands on
    std::function<bool(float, float)> paint;
  };
  const Rgb asphalt = Hex(0x3C3D3F);
  const std::vector<Decal> decals = {
      {"Wheelchair2.jpg", 128, 128, "60", "Vozíčkář", Hex(0x1F4E9C),
       [&](float u, float v) {
         return inRing(u, v, 0.5f, 0.18f, 0.0f, 0.07f) ||          // head
                inBox(u, v, 0.44f, 0.28f, 0.52f, 0.58f) ||          // back
                inBox(u, v, 0.44f, 0.50f, 0.72f, 0.57f) ||          // seat
                inBox(u, v, 0.66f, 0.50f, 0.73f, 0.80f) ||          // leg
                inRing(u, v, 0.46f, 0.70f, 0.15f, 0.20f);          // wheel
       }},
      {"Arrow Straight1.jpg", 64, 256, "36,144", "Šipka přímo", asphalt,
       [&](float u, float v) {
         const bool head = v < 0.35f && std::fabs(u - 0.5f) < 0.45f * v / 0.35f;
         return head || inBox(u, v, 0.35f, 0.35f, 0.65f, 0.98f);
       }},
      {"Arrow Left1.jpg", 128, 256, "72,144", "Šipka vlevo", asphalt,
       [&](float u, float v) {
         const bool head = u < 0.45f && std::fabs(v - 0.3f) < 0.25f * u / 0.45f;
         return head || inBox(u, v, 0.45f, 0.22f, 0.78f, 0.38f) ||
                inBox(u, v, 0.62f, 0.22f, 0.78f, 0.98f);
       }},
      {"Bicycle1.jpg", 128, 128, "48", "Cyklista", asphalt,
       [&](float u, float v) {
         const bool frame = std::fabs((v - 0.65f) + 0.9f * (u - 0.3f)) < 0.035f &&
                            u > 0.25f && u < 0.55f;
         return inRing(u, v, 0.25f, 0.68f, 0.13f, 0.17f) ||
                inRing(u, v, 0.75f, 0.68f, 0.13f, 0.17f) || frame ||
                inBox(u, v, 0.3f, 0.4f, 0.7f, 0.45f) || inBox(u, v, 0.66f, 0.3f, 0.71f, 0.68f) ||
                inBox(u, v, 0.28f, 0.34f, 0.4f, 0.38f);
       }},
      {"Crossing1.jpg", 256, 256, "120", "Přechod pro chodce", asphalt,
       [&](float u, float) { return std::fmod(u * 5.0f, 1.0f) < 0.5f; }},
  };
  std::string text = "Filename\tCategory\tDisplayName\t_Size\r\n";
  std::filesystem::create_directories(data / "road" / "decal");
  for (const Decal& decal : decals) {
    platform::Image image(decal.width, decal.height);
    for (int y = 0; y < decal.height; ++y) {
      for (int x = 0; x < decal.width; ++x) {
        const float u = (x + 0.5f) / static_cast<float>(decal.width);
        const float v = (y + 0.5f) / static_cast<float>(decal.height);
        const float grain = 0.94f + 0.08f * Fbm2(u, v, 8, 8, 2, 8110);
        const Rgb c = decal.paint(u, v) ? Scale(Hex(0xF2F2EE), grain) : Scale(decal.field, grain);
        image.SetPixel(x, y, platform::Color{Byte(c.r), Byte(c.g), Byte(c.b), 255});
      }
    }
    if (!WriteImageFile(data / "road" / "decal" / decal.file, image, "jpg")) {
      std::fprintf(stderr, "error: road/decal/%s could not be written\n", decal.file);
      return false;
    }
    std::printf("road/decal/%s\n", decal.file);
    text += std::string(decal.file) + "\tZnačky\t" + decal.displayName + "\t" + decal.size + "\r\n";
  }
  return WriteDescriptionFile(data / "road" / "decal" / "materials.inf", text);
}

// The starting looks of sidewalks, curbs and roads ("road\sidewalk\Sidewalk1.jpg", a light
// broom-finished concrete; "road\curb\Curb1.jpg", a smoother grey; three road surfaces) and the joint decals found
// beside them in "joint\": a dark groove down the middle of a transparent strip, 64 x 512 for
// the slab's expansion joints, fainter for its false joints, 32 x 128 for the curb's.
bool WriteRoadTextures(const std::filesystem::path& data) {
  const struct {
    const char* file;
    std::function<Sample(float, float)> surface;
  } surfaces[] = {
      {"road/sidewalk/Sidewalk1.jpg",
       [](float u, float v) {
         Sample s = Concrete(u, v, Hex(0xC4C0B6), 8104, 0.06f);
         s.colour = Scale(s.colour, 0.95f + 0.08f * Fbm2(u, v, 96, 2, 2, 8105));
         return s;
       }},
      {"road/curb/Curb1.jpg", [](float u, float v) { return Concrete(u, v, Hex(0xA8A6A0), 8103); }},
      // Road surfaces: a dark fine asphalt (the default), a worn grey one and a concrete deck.
      {"road/surface/Asphalt6.jpg",
       [](float u, float v) { return Concrete(u, v, Hex(0x3C3D3F), 8106, 0.18f); }},
      {"road/surface/Asphalt2.jpg",
       [](float u, float v) {
         Sample s = Concrete(u, v, Hex(0x5F605F), 8107, 0.2f);
         s.colour = Scale(s.colour, 0.9f + 0.15f * Fbm2(u, v, 6, 6, 4, 8108));
         return s;
       }},
      {"road/surface/Concrete Road1.jpg",
       [](float u, float v) { return Concrete(u, v, Hex(0x9E9B94), 8109, 0.08f); }},
  };
  for (const auto& surface : surfaces) {
    if (!WriteSurfacePicture(data / surface.file, surface.surface, 256, "jpg")) {
      std::fprintf(stderr, "error: %s could not be written\n", surface.file);
      return false;
    }
    std::printf("%s\n", surface.file);
  }
  const struct {
    const char* file;
    int width;
    int height;
    float groove;    // half the groove's width, as a fraction of the strip's width
    float darkness;  // opacity of the groove's middle
  } joints[] = {
      {"road/sidewalk/joint/Default Sidewalk Joint.tga", 64, 512, 0.12f, 0.85f},
      {"road/sidewalk/joint/Default Sidewalk False Joint.tga", 64, 512, 0.06f, 0.55f},
      {"road/curb/joint/Default Curb Joint.tga", 32, 128, 0.15f, 0.8f},
  };
  for (const auto& joint : joints) {
    platform::Image image(joint.width, joint.height);
    for (int y = 0; y < joint.height; ++y) {
      for (int x = 0; x < joint.width; ++x) {
        const float across = std::fabs((x + 0.5f) / static_cast<float>(joint.width) - 0.5f);
        const float edge = std::clamp((joint.groove - across) / joint.groove, 0.0f, 1.0f);
        const float grain = 0.85f + 0.15f * Fbm2((x + 0.5f) / joint.width,
                                                 (y + 0.5f) / joint.height, 8, 32, 2, 7250);
        const float alpha = joint.darkness * std::sqrt(edge) * grain;
        image.SetPixel(x, y, platform::Color{Byte(0.18f), Byte(0.17f), Byte(0.16f), Byte(alpha)});
      }
    }
    if (!WriteImageFile(data / joint.file, image, "tga")) {
      std::fprintf(stderr, "error: %s could not be written\n", joint.file);
      return false;
    }
    std::printf("%s\n", joint.file);
  }
  return true;
}

// The rock textures of boulders and rock borders beside the stone textures of "rock\": a
// weathered grey granite ("rock174.jpg") and a warm sandstone, a new rock's own ("rock176.jpg").
bool WriteRockTextures(const std::filesystem::path& data) {
  const struct {
    const char* file;
    std::function<Sample(float, float)> surface;
  } pictures[] = {
      {"rock174.jpg",
       [](float u, float v) {
         Sample s = Concrete(u, v, Hex(0x8E8A84), 1741, 0.18f);
         s.colour = Scale(s.colour, 0.8f + 0.35f * Fbm2(u, v, 6, 6, 4, 1742));
         return s;
       }},
      {"rock176.jpg",
       [](float u, float v) {
         Sample s = Concrete(u, v, Hex(0xA89478), 1761, 0.14f);
         s.colour = Scale(s.colour, 0.8f + 0.3f * Fbm2(u, v, 4, 8, 4, 1762));
         return s;
       }},
  };
  for (const auto& picture : pictures) {
    if (!WriteSurfacePicture(data / "rock" / picture.file, picture.surface, 256, "jpg")) {
      std::fprintf(stderr, "error: rock/%s could not be written\n", picture.file);
      return false;
    }
    std::printf("rock/%s\n", picture.file);
  }
  return true;
}

// The plain colour washes of plan fills ("washes\solidNN.jpg", one colour each: plan outlines
// start with "solid49.jpg", white), with their folder's description file.
bool WriteWashes(const std::filesystem::path& data) {
  const struct {
    const char* title;
    uint32_t colour;
    const char* name;
  } washes[] = {
      {"solid41", 0x000000, "Černá"},       {"solid42", 0x7F7F7F, "Šedá"},
      {"solid43", 0xC8C8C8, "Světle šedá"}, {"solid44", 0xB22222, "Červená"},
      {"solid45", 0xE8A33C, "Oranžová"},    {"solid46", 0xF2DE7A, "Žlutá"},
      {"solid47", 0x6FA85A, "Zelená"},      {"solid48", 0x5B8DC9, "Modrá"},
      {"solid49", 0xFFFFFF, "Bílá"},        {"solid50", 0xC8B08A, "Písková"},
      {"solid51", 0x8B6A4E, "Hnědá"},       {"solid52", 0xA7D3E8, "Světle modrá"},
  };
  std::string text = "Filename\tCategory\tDisplayName\t_Size\r\n";
  for (const auto& wash : washes) {
    const std::string file = std::string(wash.title) + ".jpg";
    const Rgb colour = Hex(wash.colour);
    if (!WriteSurfacePicture(
            data / "washes" / file,
            [colour](float, float) {
              Sample s;
              s.colour = colour;
              return s;
            },
            16, "jpg")) {
      std::fprintf(stderr, "error: washes/%s could not be written\n", file.c_str());
      return false;
    }
    std::printf("washes/%s\n", file.c_str());
    text += file + "\tBarvy\t" + wash.name + "\t36\r\n";
  }
  return WriteDescriptionFile(data / "washes" / "materials.inf", text);
}

// The plan hatches ("hatch\hatchN.jpg"): black line patterns on white that plan fills and
// material choosers offer beside the washes, each tiling seamlessly over its picture.
float LineInk(float distance, float halfWidth) {
  // Coverage of a line `halfWidth` wide (in picture units) at `distance` from its middle.
  return 1.0f - Smooth(halfWidth * 0.6f, halfWidth * 1.4f, distance);
}
float DistanceToLines(float x, float spacing) {
  const float f = Fract(x / spacing);
  return std::min(f, 1.0f - f) * spacing;
}
bool WriteHatches(const std::filesystem::path& data) {
  constexpr float kPen = 0.012f;
  const struct {
    const char* file;
    const char* name;
    std::function<float(float, float)> ink;
  } hatches[] = {
      {"hatch1.jpg", "Šikmé šrafování",
       [](float u, float v) { return LineInk(DistanceToLines(u + v, 0.25f) * 0.7071f, kPen); }},
      {"hatch2.jpg", "Křížové šrafování",
       [](float u, float v) {
         return std::max(LineInk(DistanceToLines(u + v, 0.25f) * 0.7071f, kPen),
                         LineInk(DistanceToLines(u - v, 0.25f) * 0.7071f, kPen));
       }},
      {"hatch3.jpg", "Vodorovné čáry",
       [](float, float v) { return LineInk(DistanceToLines(v, 0.125f), kPen); }},
      {"hatch4.jpg", "Cihelná vazba",
       [](float u, float v) {
         // Courses a quarter high, bricks half wide, every other course offset by a quarter.
         const float course = std::floor(v * 4.0f);
         const float shift = std::fmod(course, 2.0f) * 0.25f;
         return std::max(LineInk(DistanceToLines(v, 0.25f), kPen),
                         LineInk(DistanceToLines(u + shift, 0.5f), kPen));
       }},
      {"hatch5.jpg", "Tečky",
       [](float u, float v) {
         const float du = DistanceToLines(u - 0.0625f, 0.125f);
         const float dv = DistanceToLines(v - 0.0625f, 0.125f);
         return LineInk(std::sqrt(du * du + dv * dv), 0.018f);
       }},
  };
  std::string text = "Filename\tCategory\tDisplayName\t_Size\r\n";
  for (const auto& hatch : hatches) {
    const auto& ink = hatch.ink;
    if (!WriteSurfacePicture(
            data / "hatch" / hatch.file,
            [&ink](float u, float v) {
              Sample s;
              s.colour = Mix(Hex(0xFFFFFF), Hex(0x000000), std::clamp(ink(u, v), 0.0f, 1.0f));
              return s;
            },
            256, "jpg")) {
      std::fprintf(stderr, "error: hatch/%s could not be written\n", hatch.file);
      return false;
    }
    std::printf("hatch/%s\n", hatch.file);
    text += std::string(hatch.file) + "\tŠrafy\t" + hatch.name + "\t48\r\n";
  }
  return WriteDescriptionFile(data / "hatch" / "materials.inf", text);
}

// The concrete of stairs along a path where no material was chosen, under the names the
// stairs and stored designs use: the steps' body and risers ("concrete37.jpg"), the treads,
// brushed across ("concrete38.jpg"), and the sides ("concrete31.jpg"); and the chrome of
// metal railing profiles ("accessory\texture\chrome.tga": bright bands of a polished tube).
bool WriteObjectDefaults(const std::filesystem::path& data) {
  const struct {
    const char* file;
    std::function<Sample(float, float)> surface;
    const char* format;
    uint32_t size;
  } pictures[] = {
      {"region/concrete37.jpg",
       [](float u, float v) { return Concrete(u, v, Hex(0xA9A69F), 371, 0.08f); }, "jpg", 256},
      {"region/concrete38.jpg",
       [](float u, float v) {
         Sample s = Concrete(u, v, Hex(0xB3AFA6), 381);
         s.colour = Scale(s.colour, 0.93f + 0.14f * Fbm2(u, v, 128, 2, 2, 382));
         return s;
       },
       "jpg", 256},
      {"region/concrete31.jpg",
       [](float u, float v) { return Concrete(u, v, Hex(0x9C9A94), 311, 0.05f); }, "jpg", 256},
      {"accessory/texture/chrome.tga",
       [](float u, float) {
         const float band = 0.5f + 0.5f * std::cos(u * 6 * kPi);
         Sample s;
         s.colour = Scale(Hex(0xD8DCE0), 0.55f + 0.45f * band);
         return s;
       },
       "tga", 64},
  };
  for (const auto& picture : pictures) {
    if (!WriteSurfacePicture(data / picture.file, picture.surface, picture.size, picture.format)) {
      std::fprintf(stderr, "error: %s could not be written\n", picture.file);
      return false;
    }
    std::printf("%s\n", picture.file);
  }
  return true;
}

// The house's starting looks under the names new houses and stored designs use: the roof
// shingles ("roof174.jpg") with the ridge-cap picture the house finds beside them
// ("ridge\roof174_ridge.jpg"), lap siding (new houses name it tinted, "lap_$Ta5b8c6.jpg"),
// the plain gable wall, each with its relief.
bool WriteHouseTextures(const std::filesystem::path& data) {
  const struct {
    const char* file;
    std::function<Sample(float, float)> surface;
  } pictures[] = {
      {"building/roof/roof174.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 4, 8), u, v, Hex(0x5A4E46), 0.22f, Hex(0x2E2824), 0.05f,
                     174, 0.3f);
       }},
      {"building/roof/ridge/roof174_ridge.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 2, 2), u, v, Hex(0x4A403A), 0.18f, Hex(0x26201C), 0.05f,
                     175, 0.3f);
       }},
      // Light boards: the house's siding names them tinted ("lap_$Ta5b8c6.jpg").
      {"building/wall2/lap.jpg",
       [](float u, float v) { return Boards(u, v, 8, Hex(0xF4F0EA), Hex(0xC8C2B8), 0.05f, 58, 0.2f); }},
      {"building/wall/Wall22.jpg",
       [](float u, float v) { return Concrete(u, v, Hex(0xD8CDB8), 22, 0.08f); }},
  };
  for (const auto& picture : pictures) {
    if (!WriteSurfacePicture(data / picture.file, picture.surface, 256, "jpg")) {
      std::fprintf(stderr, "error: %s could not be written\n", picture.file);
      return false;
    }
    const std::filesystem::path file = data / picture.file;
    const std::filesystem::path relief =
        file.parent_path() / "detail" / (file.stem().string() + "~b.dds");
    if (!Write(relief,
               NormalMap(Render(picture.surface, kColourSize), kColourSize, kNormalSize, 6.0f),
               pf::kBC5Unorm)) {
      std::fprintf(stderr, "error: the relief of %s could not be written\n", picture.file);
      return false;
    }
    std::printf("%s\n", picture.file);
  }
  return true;
}

// The masonry of retaining walls under the names walls and stored designs use: the default
// body ("brick37.jpg"), a second brick and the stone faces the wall chooser offers, each with
// its relief.
bool WriteRetainingWallTextures(const std::filesystem::path& data) {
  const struct {
    const char* file;
    std::function<Sample(float, float)> surface;
  } pictures[] = {
      {"retwall/brick37.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 4, 12), u, v, Hex(0x94422E), 0.16f, Hex(0xB4ACA0), 0.08f,
                     371, 0.2f);
       }},
      {"retwall/brick22.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 3, 10), u, v, Hex(0x7C4A36), 0.2f, Hex(0x9C9488), 0.09f, 221,
                     0.25f);
       }},
      {"retwall/stone772.jpg",
       [](float u, float v) {
         return Laid(Hexagons(u, v, 5), u, v, Hex(0x8C8478), 0.22f, Hex(0x5C564E), 0.06f, 772,
                     0.3f);
       }},
      {"retwall/stone188.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 2, 5), u, v, Hex(0xA49A88), 0.2f, Hex(0x6E675C), 0.07f, 188,
                     0.35f);
       }},
      {"retwall/stone335.jpg",
       [](float u, float v) {
         return Laid(Squares(u, v, 4), u, v, Hex(0x9A948A), 0.18f, Hex(0x605A52), 0.06f, 335, 0.3f);
       }},
      {"retwall/stone645.jpg",
       [](float u, float v) {
         return Laid(Hexagons(u, v, 4), u, v, Hex(0xB0A48E), 0.2f, Hex(0x746C60), 0.07f, 645, 0.3f);
       }},
      {"retwall/stone646.jpg",
       [](float u, float v) {
         return Laid(Hexagons(u, v, 6), u, v, Hex(0x7E7A72), 0.22f, Hex(0x4E4A44), 0.06f, 646,
                     0.3f);
       }},
      {"retwall/stone660.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 3, 6), u, v, Hex(0x8A7E6C), 0.24f, Hex(0x5A5248), 0.07f, 660,
                     0.4f);
       }},
  };
  for (const auto& picture : pictures) {
    if (!WriteSurfacePicture(data / picture.file, picture.surface, 256, "jpg")) {
      std::fprintf(stderr, "error: %s could not be written\n", picture.file);
      return false;
    }
    // The joints are sunk in the wall face: the material library finds the relief beside
    // the picture ("detail\<title>~b.dds").
    const std::filesystem::path file = data / picture.file;
    const std::filesystem::path relief =
        file.parent_path() / "detail" / (file.stem().string() + "~b.dds");
    if (!Write(relief,
               NormalMap(Render(picture.surface, kColourSize), kColourSize, kNormalSize, 6.0f),
               pf::kBC5Unorm)) {
      std::fprintf(stderr, "error: the relief of %s could not be written\n", picture.file);
      return false;
    }
    std::printf("%s\n", picture.file);
  }
  return true;
}

// The starter looks of pools under the names pools and stored designs use: the finish
// plaster, the coping stone, two tiles and the light pavers of a new pool decking.
bool WritePoolTextures(const std::filesystem::path& data) {
  const struct {
    const char* file;
    std::function<Sample(float, float)> surface;
  } pictures[] = {
      {"pool/finish/plaster.jpg",
       [](float u, float v) { return Concrete(u, v, Hex(0xC8D8DE), 2081, 0.05f); }},
      {"pool/coping/Rust.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 2, 3), u, v, Hex(0xA8764E), 0.18f, Hex(0x7C624C), 0.04f,
                     1001, 0.3f);
       }},
      {"pool/tile/Tile208.jpg",
       [](float u, float v) {
         return Laid(Squares(u, v, 6), u, v, Hex(0x2E6FA8), 0.12f, Hex(0xD8DCD8), 0.05f, 208,
                     0.08f);
       }},
      {"pool/tile/Tile347.jpg",
       [](float u, float v) {
         return Laid(Squares(u, v, 4), u, v, Hex(0x3A8C8C), 0.14f, Hex(0xCCD0CC), 0.05f, 347,
                     0.08f);
       }},
      {"region/paver697.jpg",
       [](float u, float v) {
         return Laid(RunningBond(u, v, 3, 4), u, v, Hex(0xCDBFA6), 0.1f, Hex(0x8E8474), 0.04f, 697,
                     0.25f);
       }},
      // The accents' default inlay: warm basketweave pavers.
      {"region/patio13.jpg",
       [](float u, float v) {
         return Laid(Basketweave(u, v, 4), u, v, Hex(0xB4664A), 0.12f, Hex(0x7A6A5C), 0.05f, 13,
                     0.2f);
       }},
  };
  for (const auto& picture : pictures) {
    if (!WriteSurfacePicture(data / picture.file, picture.surface, 256, "jpg")) {
      std::fprintf(stderr, "error: %s could not be written\n", picture.file);
      return false;
    }
    std::printf("%s\n", picture.file);
  }
  return true;
}

// A ground material's near detail: its own picture turned a quarter (so the two repeats do not
// line up), shown where the alpha's soft patches are high.
ScratchImage NearDetail(const std::vector<Sample>& pixels, uint32_t seed) {
  return Picture(kColourSize, [&](uint32_t x, uint32_t y) {
    const Rgb& c = pixels[static_cast<size_t>(x) * kColourSize + (kColourSize - 1 - y)].colour;
    const float u = (x + 0.5f) / kColourSize, v = (y + 0.5f) / kColourSize;
    const float patch = Smooth(0.4f, 0.7f, Fbm(u, v, 4, 3, seed));
    return std::array<uint8_t, 4>{Byte(c.r), Byte(c.g), Byte(c.b), Byte(patch)};
  });
}

// The ground's far detail: broad, soft patches a little darker and lighter than middle grey
// (the ground's colour is scaled by 0.5 + this value).
bool WriteFarDetail(const std::filesystem::path& file) {
  constexpr uint32_t kSize = 256;
  platform::Image image(static_cast<int>(kSize), static_cast<int>(kSize));
  for (uint32_t y = 0; y < kSize; ++y) {
    for (uint32_t x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const uint8_t g = Byte(0.5f + 0.24f * (Fbm(u, v, 3, 5, 911) - 0.5f));
      image.SetPixel(static_cast<int>(x), static_cast<int>(y), platform::Color{g, g, g, 255});
    }
  }
  return WriteImageFile(file, image, "jpg");
}

// The pictures a new plant designer starts with: its bark ("bark1.jpg", plain brown bark) and
// the picture of a new foliage entry ("sample_leaf1a.tga", one green leaf on transparency).
bool WriteDesignerDefaults(const std::filesystem::path& data) {
  constexpr uint32_t kBarkSize = 256;
  const std::vector<Sample> bark =
      Render([](float u, float v) { return Bark(u, v, Hex(0x30261E), Hex(0x6C5C4C), 12, 5, 126); },
             kBarkSize);
  platform::Image barkImage(static_cast<int>(kBarkSize), static_cast<int>(kBarkSize));
  for (uint32_t y = 0; y < kBarkSize; ++y) {
    for (uint32_t x = 0; x < kBarkSize; ++x) {
      const Rgb& c = bark[static_cast<size_t>(y) * kBarkSize + x].colour;
      barkImage.SetPixel(static_cast<int>(x), static_cast<int>(y),
                         platform::Color{Byte(c.r), Byte(c.g), Byte(c.b), 255});
    }
  }
  if (!WriteImageFile(data / "hdplant" / "bark" / "bark1.jpg", barkImage, "jpg")) return false;
  std::printf("hdplant/bark/bark1.jpg\n");

  platform::Image leafImage(static_cast<int>(kLeafSize), static_cast<int>(kLeafSize));
  for (uint32_t y = 0; y < kLeafSize; ++y) {
    for (uint32_t x = 0; x < kLeafSize; ++x) {
      const Rgba p = Leaf((x + 0.5f) / kLeafSize, (y + 0.5f) / kLeafSize, 0.5f, 0.98f, 0.05f, 0.32f,
                          3, Hex(0x2C5218), Hex(0x76A43A), 216);
      leafImage.SetPixel(
          static_cast<int>(x), static_cast<int>(y),
          platform::Color{Byte(p.colour.r), Byte(p.colour.g), Byte(p.colour.b), Byte(p.alpha)});
    }
  }
  if (!WriteImageFile(data / "hdplant" / "form" / "texture" / "sample_leaf1a.tga", leafImage,
                      "tga"))
    return false;
  std::printf("hdplant/form/texture/sample_leaf1a.tga\n");
  return true;
}

int Run(const std::filesystem::path& program) {
  const std::filesystem::path data = program / "data";
  std::map<std::string, std::vector<const MaterialDef*>> byFolder;
  const std::vector<MaterialDef> library = Library();
  for (const MaterialDef& def : library) {
    const std::filesystem::path folder = data / def.folder;
    const std::vector<Sample> pixels = Render(def.surface, kColourSize);
    const ScratchImage colour = Picture(kColourSize, [&](uint32_t x, uint32_t y) {
      const Rgb& c = pixels[static_cast<size_t>(y) * kColourSize + x].colour;
      return std::array<uint8_t, 4>{Byte(c.r), Byte(c.g), Byte(c.b), 255};
    });
    if (!Write(folder / (def.title + ".dds"), colour, pf::kBC1Unorm)) {
      std::fprintf(stderr, "error: %s could not be written\n", def.title.c_str());
      return 1;
    }
    if (def.normalMap && !Write(folder / "detail" / (def.title + "~b.dds"),
                                NormalMap(pixels, kColourSize, kNormalSize, 6.0f), pf::kBC5Unorm)) {
      std::fprintf(stderr, "error: the normal map of %s could not be written\n", def.title.c_str());
      return 1;
    }
    if (def.pbrMap) {
      const uint32_t step = kColourSize / kPbrSize;
      const ScratchImage pbr = Picture(kPbrSize, [&](uint32_t x, uint32_t y) {
        const Sample& s = pixels[static_cast<size_t>(y * step) * kColourSize + x * step];
        return std::array<uint8_t, 4>{Byte(s.metal), Byte(s.smoothness), 0, 255};
      });
      if (!Write(folder / "detail" / (def.title + "~p.dds"), pbr, pf::kBC1Unorm)) {
        std::fprintf(stderr, "error: the PBR map of %s could not be written\n", def.title.c_str());
        return 1;
      }
    }
    if (def.folder == "terrain/" &&
        !Write(folder / "detail" / (def.title + "~d.dds"),
               NearDetail(pixels, static_cast<uint32_t>(def.title.size()) * 131u), pf::kBC3Unorm)) {
      std::fprintf(stderr, "error: the near detail of %s could not be written\n",
                   def.title.c_str());
      return 1;
    }
    byFolder[def.folder].push_back(&def);
    std::printf("%s%s.dds\n", def.folder.c_str(), def.title.c_str());
  }
  // One description file per folder, UTF-16LE: file, categories, display name and
  // real-world size.
  for (const auto& [folder, defs] : byFolder) {
    std::string text = "Filename\tCategory\tDisplayName\t_Size\r\n";
    for (const MaterialDef* def : defs) {
      text += def->title + ".dds\t" + def->category + '\t' + def->displayName + '\t' + def->size +
              "\r\n";
    }
    if (!WriteDescriptionFile(data / folder / "materials.inf", text)) {
      std::fprintf(stderr, "error: %smaterials.inf could not be written\n", folder.c_str());
      return 1;
    }
  }
  std::printf("%zu materials\n", library.size());
  if (!WriteDefaultWood(data / "deck_fence" / "wood8.jpg")) {
    std::fprintf(stderr, "error: deck_fence/wood8.jpg could not be written\n");
    return 1;
  }
  if (!WriteFenceWoods(data / "deck_fence")) return 1;
  if (!WriteGuardrailSteel(data)) return 1;
  if (!WriteRoadTextures(data)) return 1;
  if (!WriteRoadDecals(data)) return 1;
  if (!WriteRockTextures(data)) return 1;
  if (!WriteFarDetail(data / "terrain" / "detail" / "far_detail.jpg")) {
    std::fprintf(stderr, "error: terrain/detail/far_detail.jpg could not be written\n");
    return 1;
  }
  std::printf("terrain/detail/far_detail.jpg\n");
  if (!WriteObjectDefaults(data)) return 1;
  if (!WriteWashes(data)) return 1;
  if (!WriteHatches(data)) return 1;
  if (!WriteRetainingWallTextures(data)) return 1;
  if (!WritePoolTextures(data)) return 1;
  if (!WriteHouseTextures(data)) return 1;
  if (!WriteDesignerDefaults(data)) {
    std::fprintf(stderr, "error: the plant designer's default pictures could not be written\n");
    return 1;
  }
  return WriteLeafPictures(data / "hdplant" / "foliage") ? 0 : 1;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const std::filesystem::path program = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  return caldrix::Run(program);
}
