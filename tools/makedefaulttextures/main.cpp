// Writes the program's default textures into the data library with the program's own DDS
// writer: the well-known textures the renderer loads on first use (empty, black, white and
// flat bump pictures, bump maps, the split-sum BRDF table, noise, dither and Bayer patterns,
// line, marker, handle and icon sprites, string-light bulbs, line-type dash strips), the
// picture filters' media, the fallback picture every failed load shows, the default cube
// maps and the rooms seen through house windows. Every picture is drawn here from numbers;
// run it again to remake them all.
// Usage: makedefaulttextures [program folder]   (the source tree's by default)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;

constexpr float kPi = 3.14159265358979f;

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

// A picture in floats, red, green, blue, alpha, straight alpha, rows from the top.
class Canvas {
 public:
  Canvas(uint32_t width, uint32_t height, Colour fill = {0, 0, 0, 0})
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  Colour& At(uint32_t x, uint32_t y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Paints `colour` over every pixel by the coverage a shape gives the pixel centre: the
  // shape is its signed distance (negative inside), antialiased over one pixel.
  void Paint(Colour colour, const std::function<float(float, float)>& distance) {
    for (uint32_t y = 0; y < height_; ++y) {
      for (uint32_t x = 0; x < width_; ++x) {
        const float coverage =
            std::clamp(0.5f - distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                       0.0f, 1.0f);
        Over(At(x, y), colour, coverage);
      }
    }
  }

  ScratchImage ToImage(bool mips = false) const {
    ScratchImage image;
    image.Initialize(pf::kR8G8B8A8Unorm, width_, height_);
    uint8_t* out = image.Level(0).data();
    for (const Colour& c : pixels_) {
      for (float v : {c.r, c.g, c.b, c.a})
        *out++ = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    if (mips) GenerateMipChain(&image);
    return image;
  }

 private:
  static void Over(Colour& under, Colour colour, float coverage) {
    const float a = colour.a * coverage;
    const float out = a + under.a * (1.0f - a);
    if (out <= 0.0f) return;
    under.r = (colour.r * a + under.r * under.a * (1.0f - a)) / out;
    under.g = (colour.g * a + under.g * under.a * (1.0f - a)) / out;
    under.b = (colour.b * a + under.b * under.a * (1.0f - a)) / out;
    under.a = out;
  }

  uint32_t width_, height_;
  std::vector<Colour> pixels_;
};

// ---- Shapes as signed distances.

std::function<float(float, float)> Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}
std::function<float(float, float)> Ring(float cx, float cy, float radius, float width) {
  return
      [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - width / 2; };
}
std::function<float(float, float)> Box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) {
    const float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
    return std::max(dx, dy);
  };
}
std::function<float(float, float)> Segment(float ax, float ay, float bx, float by, float width) {
  return [=](float x, float y) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * vx, y - ay - t * vy) - width / 2;
  };
}
// A triangle given clockwise or counter-clockwise.
std::function<float(float, float)> Triangle(float ax, float ay, float bx, float by, float cx,
                                            float cy) {
  return [=](float x, float y) {
    auto edge = [&](float px, float py, float qx, float qy) {
      const float ex = qx - px, ey = qy - py, length = std::hypot(ex, ey);
      return ((x - px) * ey - (y - py) * ex) / length;
    };
    const float sign = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? 1.0f : -1.0f;
    return std::max(
        {sign * edge(ax, ay, bx, by), sign * edge(bx, by, cx, cy), sign * edge(cx, cy, ax, ay)});
  };
}

// Repeatable pseudo-random numbers in 0..1.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / 16777215.0f;
  }

 private:
  uint32_t state_;
};

// ---- Files.

bool Write(const std::filesystem::path& root, const std::string& path, const ScratchImage& image) {
  std::string relative = path;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::filesystem::path file = root / relative;
  std::filesystem::create_directories(file.parent_path());
  const std::vector<uint8_t> bytes = WriteDds(image);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "makedefaulttextures: cannot write %s\n", file.string().c_str());
    return false;
  }
  std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
  return true;
}

// ---- Pictures.

Canvas Solid(uint32_t size, Colour colour) { return Canvas(size, size, colour); }

// A tileable normal map from a height field (heights in pixels of the map).
ScratchImage NormalMap(uint32_t size, const std::function<float(float, float)>& height,
                       float strength) {
  Canvas canvas(size, size);
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float dx = (height(fx + 1, fy) - height(fx - 1, fy)) * 0.5f * strength;
      const float dy = (height(fx, fy + 1) - height(fx, fy - 1)) * 0.5f * strength;
      const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
      canvas.At(x, y) = {(-dx / length) * 0.5f + 0.5f, (-dy / length) * 0.5f + 0.5f,
                         (1.0f / length) * 0.5f + 0.5f, 1.0f};
    }
  }
  return canvas.ToImage();
}

// Tileable value noise: a random lattice of `cells` x `cells`, smoothly interpolated.
std::function<float(float, float)> ValueNoise(uint32_t size, uint32_t cells, uint32_t seed) {
  auto lattice = std::make_shared<std::vector<float>>(static_cast<size_t>(cells) * cells);
  Random random(seed);
  for (float& v : *lattice) v = random.Next();
  const float scale = static_cast<float>(cells) / static_cast<float>(size);
  return [=](float x, float y) {
    const float u = x * scale, v = y * scale;
    const float fu = std::floor(u), fv = std::floor(v);
    const float tu = u - fu, tv = v - fv;
    auto at = [&](int64_t i, int64_t j) {
      const int64_t n = cells;
      return (*lattice)[static_cast<size_t>(((j % n + n) % n) * n + ((i % n + n) % n))];
    };
    const int64_t i = static_cast<int64_t>(fu), j = static_cast<int64_t>(fv);
    const float su = tu * tu * (3 - 2 * tu), sv = tv * tv * (3 - 2 * tv);
    const float top = at(i, j) + (at(i + 1, j) - at(i, j)) * su;
    const float bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * su;
    return top + (bottom - top) * sv;
  };
}

// The split-sum table of image-based lighting: for the cosine of the view angle (across)
// and the roughness (down), the scale (red) and bias (green) of the specular reflectance,
// integrated over a GGX lobe with Smith's shadowing.
ScratchImage BrdfTable(uint32_t size) {
  ScratchImage image;
  image.Initialize(pf::kR16G16B16A16Float, size, size);
  uint8_t* out = image.Level(0).data();
  constexpr uint32_t kSamples = 512;
  for (uint32_t y = 0; y < size; ++y) {
    const float roughness = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
    const float alpha = roughness * roughness;
    const float k = alpha / 2.0f;
    for (uint32_t x = 0; x < size; ++x) {
      const float nv = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float vx = std::sqrt(1.0f - nv * nv), vz = nv;
      float scale = 0.0f, bias = 0.0f;
      for (uint32_t i = 0; i < kSamples; ++i) {
        uint32_t bits = i;
        bits = (bits << 16) | (bits >> 16);
        bits = ((bits & 0x55555555u) << 1) | ((bits & 0xAAAAAAAAu) >> 1);
        bits = ((bits & 0x33333333u) << 2) | ((bits & 0xCCCCCCCCu) >> 2);
        bits = ((bits & 0x0F0F0F0Fu) << 4) | ((bits & 0xF0F0F0F0u) >> 4);
        bits = ((bits & 0x00FF00FFu) << 8) | ((bits & 0xFF00FF00u) >> 8);
        const float u1 = static_cast<float>(i) / kSamples,
                    u2 = static_cast<float>(bits) * 2.3283064e-10f;
        const float phi = 2.0f * kPi * u1;
        const float cosTheta = std::sqrt((1.0f - u2) / (1.0f + (alpha * alpha - 1.0f) * u2));
        const float sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
        const float hx = sinTheta * std::cos(phi), hy = sinTheta * std::sin(phi), hz = cosTheta;
        const float vh = vx * hx + vz * hz;
        const float lz = 2.0f * vh * hz - vz;
        if (lz <= 0.0f) continue;
        (void)hy;
        const float nh = std::max(hz, 0.0f);
        const float gv = nv / (nv * (1.0f - k) + k), gl = lz / (lz * (1.0f - k) + k);
        const float visibility = gv * gl * std::max(vh, 0.0f) / (nh * nv);
        const float fresnel = std::pow(1.0f - std::max(vh, 0.0f), 5.0f);
        scale += (1.0f - fresnel) * visibility;
        bias += fresnel * visibility;
      }
      const float values[4] = {scale / kSamples, bias / kSamples, 0.0f, 1.0f};
      for (float v : values) {
        const uint16_t half = FloatToHalf(v);
        *out++ = static_cast<uint8_t>(half & 0xFF);
        *out++ = static_cast<uint8_t>(half >> 8);
      }
    }
  }
  return image;
}

// A cube map (faces +X, -X, +Y, -Y, +Z, -Z) coloured by direction, with its mip chain.
ScratchImage Cube(uint32_t size, const std::function<Colour(float, float, float)>& colour) {
  ScratchImage cube;
  cube.Initialize(pf::kR8G8B8A8Unorm, size, size, 1, 6, true);
  for (uint32_t face = 0; face < 6; ++face) {
    uint8_t* out = cube.Level(0, face).data();
    for (uint32_t y = 0; y < size; ++y) {
      for (uint32_t x = 0; x < size; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
        const std::array<std::array<float, 3>, 6> directions = {
            {{1, -v, -u}, {-1, -v, u}, {u, 1, v}, {u, -1, -v}, {u, -v, 1}, {-u, -v, -1}}};
        const auto& d = directions[face];
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const Colour c = colour(d[0] / length, d[1] / length, d[2] / length);
        for (float value : {c.r, c.g, c.b, c.a})
          *out++ = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
      }
    }
  }
  GenerateMipChain(&cube);
  return cube;
}

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// A control-point marker: a filled square with a dark rim, optionally crossed (locked).
ScratchImage Marker(Colour fill, bool crossed, bool round = false) {
  Canvas canvas(16, 16);
  const Colour rim = {0.1f, 0.1f, 0.1f, 1};
  if (round) {
    canvas.Paint(rim, Circle(8, 8, 5.5f));
    canvas.Paint(fill, Circle(8, 8, 4.0f));
  } else {
    canvas.Paint(rim, Box(3, 3, 13, 13));
    canvas.Paint(fill, Box(4.5f, 4.5f, 11.5f, 11.5f));
  }
  if (crossed) {
    canvas.Paint(rim, Segment(5, 5, 11, 11, 1.5f));
    canvas.Paint(rim, Segment(11, 5, 5, 11, 1.5f));
  }
  return canvas.ToImage();
}

// A soft line across the strip: full in the middle row, fading to the edges.
ScratchImage LineStrip(Colour colour, bool dashed) {
  Canvas canvas(32, 8);
  for (uint32_t y = 0; y < 8; ++y) {
    const float across = 1.0f - std::fabs((static_cast<float>(y) + 0.5f) / 4.0f - 1.0f);
    for (uint32_t x = 0; x < 32; ++x) {
      const bool on = !dashed || (x / 8) % 2 == 0;
      canvas.At(x, y) = {colour.r, colour.g, colour.b, on ? std::min(1.0f, across * 1.6f) : 0.0f};
    }
  }
  return canvas.ToImage();
}

// A white dash strip 32 pixels long: the runs alternate on and off, starting on.
ScratchImage DashStrip(std::vector<int> runs) {
  Canvas canvas(32, 4);
  std::vector<bool> on;
  bool state = true;
  for (int run : runs) {
    for (int i = 0; i < run; ++i) on.push_back(state);
    state = !state;
  }
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 32; ++x) canvas.At(x, y) = {1, 1, 1, on[x % on.size()] ? 1.0f : 0.0f};
  return canvas.ToImage();
}

// A string-light bulb: a bright core in a coloured glow.
ScratchImage Bulb(const std::function<float(float, float)>& shape, Colour glow) {
  Canvas canvas(32, 32);
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      const float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float halo = std::exp(-std::max(d, 0.0f) / 3.0f);
      const float core = std::clamp(0.5f - d, 0.0f, 1.0f);
      Colour c = Mix(glow, {1, 1, 0.95f, 1}, core);
      c.a = std::max(core, halo * 0.8f);
      canvas.At(x, y) = c;
    }
  }
  return canvas.ToImage();
}

// The picture filters' media, 256 x 256 and tileable. They are sampled as sRGB, so each value
// is stored encoded and reaches the program as the number given here.
float Encoded(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

// Pencil: paper grain (red) and two diagonal directions of strokes (green, blue), each stroke
// of its own pressure and broken along its length.
ScratchImage PencilMedium() {
  constexpr uint32_t kSize = 256;
  constexpr int kPeriod = 8;  // divides the size along both diagonals, so the strokes tile
  auto grain = ValueNoise(kSize, 64, 31), fibre = ValueNoise(kSize, 128, 32);
  auto pressure = ValueNoise(kSize, 16, 33), breaks = ValueNoise(kSize, 32, 34);
  auto strokes = [&](int across, float x, float y, float shift) {
    const int offset = ((across % kPeriod) + kPeriod) % kPeriod;
    const float distance = std::fabs(static_cast<float>(offset) + 0.5f - kPeriod / 2.0f);
    const float core = std::clamp(1.6f - distance, 0.0f, 1.0f);
    const float press = 0.55f + 0.45f * pressure(x + shift, y);
    const float gap = breaks(x, y + shift) < 0.22f ? 0.3f : 1.0f;
    return core * press * gap;
  };
  Canvas canvas(kSize, kSize);
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      const int ix = static_cast<int>(x), iy = static_cast<int>(y);
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float paper = 0.92f + 0.05f * grain(fx, fy) + 0.03f * fibre(fx, fy);
      canvas.At(x, y) = {Encoded(paper), Encoded(strokes(ix + iy, fx, fy, 0.0f)),
                         Encoded(strokes(ix - iy + 3, fx, fy, 97.0f)), 1};
    }
  return canvas.ToImage();
}

// Painting: the relief of a canvas weave with brush streaks over it (grey).
ScratchImage PaintingMedium() {
  constexpr uint32_t kSize = 256;
  auto streak = ValueNoise(kSize, 8, 41), fleck = ValueNoise(kSize, 128, 42);
  Canvas canvas(kSize, kSize);
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Threads four pixels wide pass over and under each other in a plain weave.
      const bool warpOnTop = ((x / 4) + (y / 4)) % 2 == 0;
      const float across = warpOnTop ? fx : fy;
      const float thread = std::sin((std::fmod(across, 4.0f) + 0.5f) / 4.0f * kPi);
      // Streaks run along the brush's diagonal.
      const float brush = streak((fx + fy) * 0.5f, (fy - fx) * 0.125f + fy);
      const float relief =
          std::clamp(0.45f + 0.35f * thread + 0.15f * brush + 0.05f * fleck(fx, fy), 0.0f, 1.0f);
      const float value = Encoded(relief);
      canvas.At(x, y) = {value, value, value, 1};
    }
  return canvas.ToImage();
}

// Watercolour: paper (red), fine pigment grain (green) and broad pooling (blue).
ScratchImage WatercolourMedium() {
  constexpr uint32_t kSize = 256;
  auto paper = ValueNoise(kSize, 32, 51), tooth = ValueNoise(kSize, 128, 52);
  auto pigment = ValueNoise(kSize, 64, 53), pool = ValueNoise(kSize, 4, 54);
  auto poolDetail = ValueNoise(kSize, 16, 55);
  Canvas canvas(kSize, kSize);
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float surface = 0.93f + 0.04f * paper(fx, fy) + 0.03f * tooth(fx, fy);
      const float grain = pigment(fx, fy);
      const float p = 0.7f * pool(fx, fy) + 0.3f * poolDetail(fx, fy);
      const float pooled = std::clamp((p - 0.35f) / 0.3f, 0.0f, 1.0f);
      canvas.At(x, y) = {Encoded(surface), Encoded(grain), Encoded(pooled), 1};
    }
  return canvas.ToImage();
}

// The background photo of a new photo design until the user imports their own: a drawn view
// of a house front with a lawn, as a JPEG like a camera's picture (4:3).
bool WriteDefaultBackPicture(const std::filesystem::path& root) {
  constexpr int kW = 1200, kH = 900;
  platform::Image picture(kW, kH);
  auto noise = ValueNoise(256, 32, 21);
  auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float n = noise(std::fmod(fx * 0.25f, 256.0f), std::fmod(fy * 0.25f, 256.0f));
      float r, g, b;
      const float horizon = 420.0f;
      if (fy < horizon) {
        // Sky, lighter towards the horizon.
        const float t = fy / horizon;
        r = mix(0.45f, 0.80f, t);
        g = mix(0.62f, 0.88f, t);
        b = mix(0.90f, 0.95f, t);
      } else {
        // Lawn, darker and coarser towards the camera.
        const float t = (fy - horizon) / (kH - horizon);
        r = mix(0.36f, 0.22f, t) + 0.06f * n;
        g = mix(0.56f, 0.42f, t) + 0.08f * n;
        b = mix(0.24f, 0.14f, t) + 0.04f * n;
      }
      // The house: walls, a roof, a door and two windows.
      const bool wall = fx > 330 && fx < 870 && fy > 250 && fy < 470;
      const float roofTop = 130.0f, roofBase = 250.0f;
      const bool roof = fy >= roofTop && fy <= roofBase &&
                        std::fabs(fx - 600.0f) < 300.0f * (fy - roofTop) / (roofBase - roofTop) + 1;
      if (roof) r = 0.55f + 0.05f * n, g = 0.22f, b = 0.16f;
      if (wall) r = 0.90f, g = 0.86f, b = 0.76f;
      const bool door = fx > 570 && fx < 630 && fy > 360 && fy < 470;
      if (door) r = 0.38f, g = 0.24f, b = 0.14f;
      const bool window =
          fy > 300 && fy < 370 && ((fx > 400 && fx < 500) || (fx > 700 && fx < 800));
      if (window) r = 0.30f, g = 0.40f, b = 0.50f;
      // A path from the door to the camera.
      const float half = mix(30.0f, 160.0f, std::clamp((fy - 470.0f) / (kH - 470.0f), 0.0f, 1.0f));
      if (fy >= 470 && std::fabs(fx - 600.0f) < half) r = 0.70f, g = 0.66f, b = 0.60f;
      auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      picture.SetPixel(x, y, {byte(r), byte(g), byte(b), 255});
    }
  }
  const std::vector<uint8_t> bytes = picture.Encode("jpg");
  const std::filesystem::path file = root / "data/default/default_backpicture.jpg";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (bytes.empty() || !out) {
    std::fprintf(stderr, "makedefaulttextures: cannot write %s\n", file.string().c_str());
    return false;
  }
  std::printf("data\\default\\default_backpicture.jpg (%zu bytes)\n", bytes.size());
  return true;
}

// Library pictures for photo designs: garden things drawn on a transparent ground, each a PNG
// the user lays over the photograph.
bool WritePhotoPicture(const std::filesystem::path& root, const std::string& name,
                       const std::function<Colour(float, float)>& paint) {
  constexpr int kSize = 256;
  platform::Image picture(kSize, kSize);
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Colour c =
          paint((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
      picture.SetPixel(x, y, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
  const std::vector<uint8_t> bytes = picture.Encode("png");
  const std::filesystem::path file = root / "data/picture2/garden" / (name + ".png");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (bytes.empty() || !out) {
    std::fprintf(stderr, "makedefaulttextures: cannot write %s\n", file.string().c_str());
    return false;
  }
  std::printf("data\\picture2\\garden\\%s.png (%zu bytes)\n", name.c_str(), bytes.size());
  return true;
}

bool WritePhotoPictures(const std::filesystem::path& root) {
  auto grain = ValueNoise(64, 8, 5);
  const Colour clear = {0, 0, 0, 0};
  // A stone bird bath: a wide bowl on a pedestal and a foot.
  bool ok = WritePhotoPicture(root, "birdbath", [&](float x, float y) {
    const float n = 0.08f * grain(x * 63.0f, y * 63.0f);
    const Colour stone = {0.68f + n, 0.66f + n, 0.62f + n, 1};
    const float dx = std::fabs(x - 0.5f);
    if (y > 0.22f && y < 0.36f && dx < 0.44f - (y - 0.22f) * 1.2f) {
      // The water shows at the rim.
      if (y < 0.25f && dx < 0.40f) return Colour{0.35f, 0.5f, 0.62f, 1};
      return stone;
    }
    if (y >= 0.36f && y < 0.84f && dx < 0.07f + 0.02f * std::sin(y * 20.0f))
      return Mix(stone, {0, 0, 0, 1}, 0.1f);
    if (y >= 0.84f && y < 0.95f && dx < 0.2f) return Mix(stone, {0, 0, 0, 1}, 0.18f);
    return clear;
  });
  // A terracotta pot with a round green shrub.
  ok = WritePhotoPicture(
           root, "pot",
           [&](float x, float y) {
             const float n = grain(x * 63.0f, y * 63.0f);
             const float dx = x - 0.5f, dy = y - 0.33f;
             if (dx * dx + dy * dy < 0.3f * 0.3f && y < 0.58f)
               return Colour{0.16f + 0.12f * n, 0.38f + 0.2f * n, 0.12f + 0.08f * n, 1};
             if (y >= 0.55f && y < 0.95f && std::fabs(dx) < 0.26f - (y - 0.55f) * 0.3f)
               return Colour{0.72f + 0.05f * n, 0.36f, 0.2f, 1};
             return clear;
           }) &&
       ok;
  return ok;
}

// The room seen through a window: a small bathroom, tiled to shoulder height and painted above,
// tiled floor, white ceiling with its lamp in the middle; the direction picks the wall and the
// place on it. By night the lamp is on and lights the room warmly from above; by day the room
// is lit only through the window and looks darker than the street.
Colour BathroomColour(float x, float y, float z, bool night) {
  const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  const float major = std::max({ax, ay, az});
  // The place on the face, -1..1, and the height in the room, -1 (floor) .. 1 (ceiling).
  float u = 0, v = 0;
  if (major == ay) {
    u = x / ay;
    v = z / ay;
  } else {
    u = (major == ax ? z : x) / major;
    v = y / major;
  }
  const float height = y / major;
  const auto grout = [](float a, float tiles) {
    const float t = (a + 1.0f) * 0.5f * tiles;
    const float f = t - std::floor(t);
    return f < 0.06f || f > 0.94f;
  };
  Colour c;
  if (major == ay && y < 0) {
    c = grout(u, 6) || grout(v, 6) ? Colour{0.32f, 0.32f, 0.3f, 1} : Colour{0.46f, 0.45f, 0.43f, 1};
  } else if (major == ay) {
    c = {0.93f, 0.93f, 0.91f, 1};
    if (std::hypot(u, v) < 0.18f) c = night ? Colour{1, 0.96f, 0.85f, 1} : Colour{0.85f, 0.85f, 0.84f, 1};
  } else if (v < 0.25f) {
    c = grout(u, 8) || grout(v, 8) ? Colour{0.7f, 0.74f, 0.74f, 1} : Colour{0.62f, 0.8f, 0.82f, 1};
  } else {
    c = {0.86f, 0.84f, 0.78f, 1};
  }
  // The light: the lamp from above by night, the window by day.
  const float light = night ? 0.55f + 0.45f * (height + 1.0f) * 0.5f : 0.32f + 0.08f * (height + 1.0f);
  const Colour warm = night ? Colour{1, 0.88f, 0.68f, 1} : Colour{0.9f, 0.95f, 1, 1};
  return {c.r * warm.r * light, c.g * warm.g * light, c.b * warm.b * light, 1};
}

// The fallback and default pictures of materials, the back picture and the photo pictures.
// Writes pictures into the library under `root`; `ok` stays false once one failed.
struct PictureWriter {
  const std::filesystem::path& root;
  bool ok = true;
  void operator()(const std::string& path, const ScratchImage& image) {
    ok = Write(root, path, image) && ok;
  }
};

// The fallback and default pictures of materials, the back picture and the photo pictures.
void WriteMaterialDefaults(PictureWriter& write) {
  const Colour white = {1, 1, 1, 1}, black = {0, 0, 0, 1};
  // The fallback of every failed load: a neutral grey checker that shows it is no material.
  Canvas fallback(64, 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
      fallback.At(x, y) =
          ((x / 8 + y / 8) % 2) ? Colour{0.55f, 0.55f, 0.55f, 1} : Colour{0.8f, 0.8f, 0.8f, 1};
  write("data\\default\\default.dds", fallback.ToImage());
  write.ok = WriteDefaultBackPicture(write.root) && write.ok;
  write.ok = WritePhotoPictures(write.root) && write.ok;

  write("data\\default\\default_empty.dds", Solid(4, {0, 0, 0, 0}).ToImage());
  write("data\\default\\default_black.dds", Solid(4, black).ToImage());
  write("data\\default\\default_white.dds", Solid(4, white).ToImage());
  write("data\\default\\default_bump.dds", Solid(4, {0.5f, 0.5f, 1, 1}).ToImage());
  {
    auto coarse = ValueNoise(64, 8, 11), fine = ValueNoise(64, 32, 12);
    write("data\\default\\roughcut_bump.dds",
          NormalMap(
              64, [&](float x, float y) { return coarse(x, y) * 6 + fine(x, y) * 2; }, 1.0f));
    auto grain = ValueNoise(64, 16, 13), speck = ValueNoise(64, 64, 14);
    write("data\\default\\roughface_bump.dds",
          NormalMap(
              64, [&](float x, float y) { return grain(x, y) * 3 + speck(x, y) * 1.5f; }, 1.0f));
  }

  {
    Random random(21);
    Canvas noise(64, 64), raw(64, 64);
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x) {
        noise.At(x, y) = {random.Next(), random.Next(), random.Next(), random.Next()};
        raw.At(x, y) = {random.Next(), random.Next(), random.Next(), random.Next()};
      }
    write("data\\default\\noise.dds", noise.ToImage());
    write("data\\default\\noise_raw.dds", raw.ToImage());
  }
  {
    // Ordered dither thresholds (4x4) and the 8x8 Bayer matrix, both in 0..1.
    const int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Canvas dither(4, 4);
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 4; ++x) {
        const float t = (static_cast<float>(bayer4[y][x]) + 0.5f) / 16.0f;
        dither.At(x, y) = {t, t, t, 1};
      }
    write("data\\default\\dither.dds", dither.ToImage());
    Canvas bayer(8, 8);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x) {
        const int bayer2[2][2] = {{0, 2}, {3, 1}};
        const int value = 4 * bayer4[y % 4][x % 4] + bayer2[y / 4][x / 4];
        const float t = (static_cast<float>(value) + 0.5f) / 64.0f;
        bayer.At(x, y) = {t, t, t, 1};
      }
    write("data\\default\\bayerfilter.dds", bayer.ToImage());
    // Interleaved gradient noise: a cheap, evenly spread threshold per pixel.
    Canvas dithernoise(64, 64);
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x) {
        const float value = 52.9829189f * std::fmod(0.06711056f * static_cast<float>(x) +
                                                        0.00583715f * static_cast<float>(y),
                                                    1.0f);
        const float t = value - std::floor(value);
        dithernoise.At(x, y) = {t, t, t, 1};
      }
    write("data\\default\\dithernoise.dds", dithernoise.ToImage());
  }
  {
    Canvas back(32, 32);
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x)
        back.At(x, y) =
            Mix({0.93f, 0.94f, 0.96f, 1}, {0.72f, 0.74f, 0.78f, 1}, static_cast<float>(y) / 31.0f);
    write("data\\default\\previewback.dds", back.ToImage());
  }
  {
    // What a style without a preview of its own shows in the library: three sample bands of
    // a swatch on the preview background, in no style's colours.
    Canvas swatch(200, 200);
    for (uint32_t y = 0; y < 200; ++y)
      for (uint32_t x = 0; x < 200; ++x)
        swatch.At(x, y) =
            Mix({0.93f, 0.94f, 0.96f, 1}, {0.78f, 0.8f, 0.84f, 1}, static_cast<float>(y) / 199.0f);
    const Colour bands[3] = {
        {0.55f, 0.6f, 0.66f, 1}, {0.68f, 0.72f, 0.77f, 1}, {0.8f, 0.83f, 0.87f, 1}};
    for (int i = 0; i < 3; ++i) {
      const float top = 44.0f + 38.0f * static_cast<float>(i);
      swatch.Paint(bands[i], [top](float x, float y) {
        return std::max({44.0f - x, x - 156.0f, top - y, y - (top + 34.0f)});
      });
    }
    write("data\\default\\default_style_preview.dds", swatch.ToImage());
  }
}

// The effects' sprites and water pictures.
void WriteEffectPictures(PictureWriter& write) {
  write("data\\default\\brdf.dds", BrdfTable(32));
  {
    // The glow a lit photo light throws on the photograph: white, fading from the middle to
    // nothing at the edge.
    Canvas glow(64, 64);
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
        const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        glow.At(x, y) = Colour{1, 1, 1, fade * fade};
      }
    write("data\\effect\\photolightglow.dds", glow.ToImage());
  }
  {
    // A water droplet of the fountain and sprinkler sprays: a soft, pale blue-white dot.
    Canvas droplet(32, 32);
    for (uint32_t y = 0; y < 32; ++y) {
      for (uint32_t x = 0; x < 32; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
        const float dy = (static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        droplet.At(x, y) = {0.85f, 0.93f, 1.0f, a * a};
      }
    }
    write("data\\effect\\droplet.dds", droplet.ToImage());
  }
  {
    // The ripple stamp the water simulation adds where something disturbs the surface: a
    // radial bump of height (red) that is highest at the centre and gone at the rim, so a
    // stamp drawn over 32 cells raises a round patch 16 inches across each way.
    Canvas ripple(32, 32);
    for (uint32_t y = 0; y < 32; ++y) {
      for (uint32_t x = 0; x < 32; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
        const float dy = (static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
        const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        const float h = 0.5f + 0.5f * std::cos(r * kPi);
        ripple.At(x, y) = {h, 0, 0, h};
      }
    }
    write("data\\effect\\ripple.dds", ripple.ToImage());
  }
  {
    // A foam fleck of the water's foam particles: white bubbles in a soft round patch.
    Canvas foam(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
      for (uint32_t x = 0; x < 64; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f - 32.0f) / 32.0f;
        const float dy = (static_cast<float>(y) + 0.5f - 32.0f) / 32.0f;
        const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        const float bubbles = 0.5f + 0.25f * std::sin(dx * 19.0f + 0.7f) * std::sin(dy * 17.0f) +
                              0.25f * std::sin((dx + dy) * 29.0f + 1.9f);
        foam.At(x, y) = {1, 1, 1, std::clamp(bubbles, 0.0f, 1.0f) * fade};
      }
    }
    write("data\\effect\\foam.dds", foam.ToImage());
  }
  {
    // The foam that runs down falling water: white, its alpha the broken streaks and bubbles of
    // aerated water (fine flecks over coarse bands), tileable both ways.
    auto bands = ValueNoise(128, 8, 31), flecks = ValueNoise(128, 32, 32);
    Canvas foam(128, 128);
    for (uint32_t y = 0; y < 128; ++y)
      for (uint32_t x = 0; x < 128; ++x) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float a = bands(fx, fy) * 0.6f + flecks(fx, fy) * 0.6f - 0.35f;
        foam.At(x, y) = {1, 1, 1, std::clamp(a * 1.6f, 0.0f, 1.0f)};
      }
    write("data\\effect\\waterfoam.dds", foam.ToImage());
  }
  {
    // The churning foam of spa water: white, its alpha clusters of bubbles (rings of round
    // cells) thinning out between them, tileable both ways.
    auto clusters = ValueNoise(128, 4, 41), cells = ValueNoise(128, 24, 42);
    Canvas foam(128, 128);
    for (uint32_t y = 0; y < 128; ++y)
      for (uint32_t x = 0; x < 128; ++x) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float u = fx / 128.0f * 2 * kPi * 12, v = fy / 128.0f * 2 * kPi * 12;
        const float bubbles = 0.5f + 0.5f * std::sin(u + 2.0f * cells(fx, fy)) *
                                         std::sin(v + 2.0f * cells(fy, fx));
        const float a = (clusters(fx, fy) * 1.2f - 0.2f) * (0.35f + 0.65f * bubbles);
        foam.At(x, y) = {1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
      }
    write("data\\effect\\spa_foam.dds", foam.ToImage());
  }
  for (uint32_t n = 0; n < 3; ++n) {
    // The streaks of falling water in a curtain, finer in each of the three: white, its alpha
    // wavy vertical strands broken up along their length, tileable both ways.
    auto sway = ValueNoise(128, 4, 51 + n), breakUp = ValueNoise(128, 16, 61 + n);
    const float strands = static_cast<float>(8u << n);
    Canvas streaks(128, 128);
    for (uint32_t y = 0; y < 128; ++y)
      for (uint32_t x = 0; x < 128; ++x) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float across = std::sin(fx / 128.0f * 2 * kPi * strands + 4.0f * sway(fx, fy));
        const float strand = std::pow(0.5f + 0.5f * across, 3.0f);
        const float a = strand * (0.4f + 0.8f * breakUp(fx, fy));
        streaks.At(x, y) = {1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
      }
    write("data\\effect\\watercurtain" + std::to_string(n) + ".dds", streaks.ToImage());
  }
  for (uint32_t frame = 0; frame < 16; ++frame) {
    // The caustics under rippling water, one frame of a looping animation: bright, thin,
    // wavering lines where the waves focus the sun (red, the intensity), tileable both ways.
    const float t = static_cast<float>(frame) / 16.0f * 2 * kPi;
    Canvas caustics(64, 64);
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x) {
        const float u = static_cast<float>(x) / 64.0f * 2 * kPi;
        const float v = static_cast<float>(y) / 64.0f * 2 * kPi;
        const float a = 3 * u + 1.1f * std::sin(2 * v + t) + 0.5f * std::sin(u + 2 * v - t);
        const float b = 3 * v + 1.1f * std::sin(2 * u - t) + 0.5f * std::sin(2 * u - v + t);
        const float c = 2 * (u + v) + 0.9f * std::sin(u - v + t);
        const float lines = std::pow(1 - std::fabs(std::sin(a)), 8.0f) +
                            std::pow(1 - std::fabs(std::sin(b)), 8.0f) +
                            0.6f * std::pow(1 - std::fabs(std::sin(c)), 10.0f);
        const float i = std::clamp(lines * 0.7f, 0.0f, 1.0f);
        caustics.At(x, y) = {i, i, i, 1};
      }
    char name[64];
    std::snprintf(name, sizeof(name), "data\\effect\\caustics\\caustics%02u.dds", frame);
    write(name, caustics.ToImage());
  }
  write("data\\effect\\waterwaves.dds",
        NormalMap(
            64,
            [](float x, float y) {
              const float u = x / 64.0f * 2 * kPi, v = y / 64.0f * 2 * kPi;
              return 1.5f * std::sin(2 * u + v) + 1.0f * std::sin(3 * v - u + 1.3f) +
                     0.6f * std::sin(5 * u + 2 * v + 0.4f) + 0.4f * std::sin(7 * v + 3 * u + 2.1f);
            },
            1.0f));
}

// Lines, markers and the camera-tour icons of the interface.
void WriteInterfaceMarks(PictureWriter& write) {
  const Colour white = {1, 1, 1, 1}, dark = {0.1f, 0.1f, 0.1f, 1};
  // Lines and markers of the interface.
  // The highlight line is white: the caller's colour tints it.
  write("data\\ui\\litline.dds", LineStrip({1, 1, 1, 1}, false));
  write("data\\ui\\selline.dds", LineStrip({1, 0.2f, 0.2f, 1}, false));
  {
    // The fill of a dragged rectangle, stretched over it: a light tint that leaves the view
    // readable beneath.
    Canvas rect(8, 8);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x) rect.At(x, y) = {0.45f, 0.65f, 1.0f, 0.25f};
    write("data\\ui\\selrect.dds", rect.ToImage());
  }
  write("data\\ui\\ctrlpoint.dds", Marker(white, false));
  write("data\\ui\\closectrlpoint.dds", Marker({0.3f, 0.8f, 0.3f, 1}, false));
  write("data\\ui\\grayctrlpoint.dds", Marker({0.6f, 0.6f, 0.6f, 1}, false));
  write("data\\ui\\SelCtrlPoint.dds", Marker({1, 0.15f, 0.15f, 1}, false));
  write("data\\ui\\lockedctrlpoint.dds", Marker(white, true));
  write("data\\ui\\sellockedctrlpoint.dds", Marker({1, 0.15f, 0.15f, 1}, true));
  write("data\\ui\\tanpoint.dds", Marker({0.3f, 0.6f, 1, 1}, false, true));
  {
    Canvas axis(16, 4);
    const Colour colours[3] = {
        {0.9f, 0.15f, 0.15f, 1}, {0.15f, 0.8f, 0.15f, 1}, {0.2f, 0.35f, 0.95f, 1}};
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 16; ++x) axis.At(x, y) = colours[std::min(x / 5, 2u)];
    write("data\\ui\\axis.dds", axis.ToImage());
  }
  {
    // Snap markers side by side, 16 pixels each: end, middle, centre, crossing, perpendicular,
    // nearest, grid, tangent.
    Canvas snaps(128, 16);
    const Colour snap = {1, 0.8f, 0.1f, 1};
    auto at = [](int cell, float x) { return static_cast<float>(cell * 16) + x; };
    snaps.Paint(snap, Ring(at(0, 8), 8, 0, 0));
    snaps.Paint(snap, [&](float x, float y) {
      return std::fabs(Box(at(0, 3), 3, at(0, 13), 13)(x, y)) - 0.75f;
    });
    snaps.Paint(snap, [&](float x, float y) {
      return std::fabs(Triangle(at(1, 8), 3, at(1, 13), 13, at(1, 3), 13)(x, y)) - 0.75f;
    });
    snaps.Paint(snap, Ring(at(2, 8), 8, 5, 1.5f));
    snaps.Paint(snap, Segment(at(3, 3), 3, at(3, 13), 13, 1.5f));
    snaps.Paint(snap, Segment(at(3, 13), 3, at(3, 3), 13, 1.5f));
    snaps.Paint(snap, Segment(at(4, 3), 13, at(4, 13), 13, 1.5f));
    snaps.Paint(snap, Segment(at(4, 8), 3, at(4, 8), 13, 1.5f));
    snaps.Paint(snap, Segment(at(5, 3), 3, at(5, 13), 13, 1.5f));
    snaps.Paint(snap, Segment(at(5, 3), 3, at(5, 13), 3, 1.5f));
    snaps.Paint(snap, Segment(at(5, 3), 13, at(5, 13), 13, 1.5f));
    for (float g : {4.0f, 8.0f, 12.0f}) {
      snaps.Paint(snap, Segment(at(6, g), 3, at(6, g), 13, 1.0f));
      snaps.Paint(snap, Segment(at(6, 3), g, at(6, 13), g, 1.0f));
    }
    snaps.Paint(snap, Ring(at(7, 8), 9, 4, 1.5f));
    snaps.Paint(snap, Segment(at(7, 2), 4, at(7, 14), 4, 1.5f));
    write("data\\ui\\snaps.dds", snaps.ToImage());
  }
  {
    const Colour handle = {1, 0.85f, 0.1f, 1};
    Canvas rotate(32, 32);
    rotate.Paint(dark, Ring(16, 16, 11, 4));
    rotate.Paint(handle, Ring(16, 16, 11, 2));
    rotate.Paint(handle, Triangle(22, 3, 30, 8, 22, 13));
    write("data\\ui\\rotatehandle.dds", rotate.ToImage());
    Canvas scale(32, 32);
    scale.Paint(dark, Box(5, 5, 27, 27));
    scale.Paint(handle, Box(7, 7, 25, 25));
    scale.Paint(dark, Segment(11, 21, 21, 11, 2));
    scale.Paint(dark, Triangle(23, 9, 23, 16, 16, 9));
    write("data\\ui\\scalehandle.dds", scale.ToImage());
    Canvas axisxz(32, 32);
    axisxz.Paint(dark, Segment(4, 16, 28, 16, 4));
    axisxz.Paint(dark, Segment(16, 4, 16, 28, 4));
    axisxz.Paint(handle, Segment(5, 16, 27, 16, 2));
    axisxz.Paint(handle, Segment(16, 5, 16, 27, 2));
    for (auto [ax, ay, bx, by, cx, cy] :
         std::array<std::array<float, 6>, 4>{{{31, 16, 25, 11, 25, 21},
                                              {1, 16, 7, 21, 7, 11},
                                              {16, 1, 21, 7, 11, 7},
                                              {16, 31, 11, 25, 21, 25}}})
      axisxz.Paint(handle, Triangle(ax, ay, bx, by, cx, cy));
    write("data\\ui\\axisxzhandle.dds", axisxz.ToImage());
    Canvas tool(32, 32);
    tool.Paint(handle, [](float x, float y) {
      const float ring = std::fabs(std::hypot(x - 16, y - 16) - 10) - 1.5f;
      return x > 16 && y < 16 ? std::max(ring, 0.6f) : ring;  // open at the top right
    });
    tool.Paint(handle, Triangle(17, 2, 24, 6, 17, 10));
    write("data\\ui\\rotatetool.dds", tool.ToImage());
  }

  // Camera-tour icons.
  {
    Canvas arrow(32, 32);
    arrow.Paint(white, Triangle(6, 4, 28, 16, 6, 28));
    write("data\\ui\\tervalocam\\icon_arrow.dds", arrow.ToImage());
    Canvas stop(32, 32);
    stop.Paint(white, Triangle(4, 4, 22, 16, 4, 28));
    stop.Paint(white, Box(24, 4, 28, 28));
    write("data\\ui\\tervalocam\\icon_arrow_stop.dds", stop.ToImage());
    Canvas cut(32, 32);
    cut.Paint(white, Ring(9, 24, 4, 2));
    cut.Paint(white, Ring(23, 24, 4, 2));
    cut.Paint(white, Segment(11, 21, 24, 4, 2));
    cut.Paint(white, Segment(21, 21, 8, 4, 2));
    write("data\\ui\\tervalocam\\icon_cut.dds", cut.ToImage());
    Canvas text(32, 32);
    text.Paint(white, Box(6, 5, 26, 9));
    text.Paint(white, Box(14, 5, 18, 27));
    write("data\\ui\\tervalocam\\icon_text.dds", text.ToImage());
  }
}

// The camera-tour masks, the navigation wheel, bulbs, dash strips and the filters' media.
void WriteInterfaceWheels(PictureWriter& write) {
  const Colour white = {1, 1, 1, 1}, black = {0, 0, 0, 1};
  // Camera-tour transition masks: white is the new picture's share. The wipes' soft edges run
  // from white on the side already covered to black; the shapes fill their square.
  {
    constexpr uint32_t kMaskSide = 64;
    constexpr float kHalf = kMaskSide / 2.0f;
    const std::string folder = "data\\ui\\tervalocam\\transition\\";
    const auto noise = ValueNoise(kMaskSide, 8, 37);
    Canvas dissolve(kMaskSide, kMaskSide);
    Canvas across(kMaskSide, 4);
    Canvas down(4, kMaskSide);
    for (uint32_t y = 0; y < kMaskSide; ++y)
      for (uint32_t x = 0; x < kMaskSide; ++x) {
        const float v = noise(static_cast<float>(x), static_cast<float>(y));
        dissolve.At(x, y) = {v, v, v, 1};
      }
    for (uint32_t i = 0; i < kMaskSide; ++i) {
      const float v = 1.0f - (static_cast<float>(i) + 0.5f) / kMaskSide;
      for (uint32_t j = 0; j < 4; ++j) {
        across.At(i, j) = {v, v, v, 1};
        down.At(j, i) = {v, v, v, 1};
      }
    }
    write(folder + "dissolve.dds", dissolve.ToImage());
    write(folder + "horizwipe.dds", across.ToImage());
    write(folder + "vertwipe.dds", down.ToImage());
    const auto shape = [&](const std::string& name,
                           const std::function<float(float, float)>& distance) {
      Canvas mask(kMaskSide, kMaskSide, black);
      mask.Paint(white, distance);
      write(folder + name, mask.ToImage());
    };
    shape("circle.dds", Circle(kHalf, kHalf, kHalf));
    shape("diamond.dds", [=](float x, float y) {
      return (std::fabs(x - kHalf) + std::fabs(y - kHalf) - kHalf) * 0.70710678f;
    });
    // Petals: a circle whose radius swells five times around.
    const auto petals = [=](float x, float y, float depth, float power) {
      const float dx = x - kHalf, dy = y - kHalf;
      const float wave = std::pow(std::fabs(std::cos(2.5f * std::atan2(dy, dx))), power);
      return std::hypot(dx, dy) - kHalf * (1.0f - depth + depth * wave);
    };
    shape("flower.dds", [=](float x, float y) { return petals(x, y, 0.35f, 1.0f); });
    shape("star.dds", [=](float x, float y) { return petals(x, y, 0.55f, 4.0f); });
  }

  // The navigation wheel: the middle disc, one 120-degree outer segment (the bottom one; the
  // wheel turns it for the other two parts) and the hit mask, whose red byte names the part
  // under each pixel (128 pan, 96 height, 64 zoom, 32 orbit, 0 none).
  {
    constexpr float kSide = 128, kMid = 64, kDisc = 24, kInner = 27, kOuter = 63;
    // The angle of a point seen from the middle, in degrees from the right, clockwise on the
    // screen (y down): the bottom segment spans 30 .. 150.
    auto angleOf = [](float x, float y) {
      const float a = std::atan2(y - kMid, x - kMid) * 180.0f / kPi;
      return a < 0 ? a + 360.0f : a;
    };
    // Each part is a white face (the wheel tints it with the theme's background) inside a dark
    // rim three pixels wide, so that it stands out of a light or a dark scene alike.
    constexpr float kRim = 3;
    const Colour rim{0.12f, 0.12f, 0.14f, 0.85f};
    Canvas disc(128, 128);
    disc.Paint(rim, Circle(kMid, kMid, kDisc + 1));
    disc.Paint(white, Circle(kMid, kMid, kDisc + 1 - kRim));
    write("data\\ui\\navwheel0.dds", disc.ToImage());
    // The segment: the ring cut by the two rays at 30 and 150 degrees, with a gap of two
    // pixels to its neighbours.
    auto segment = [&](float inset) {
      return [=](float x, float y) {
        const float r = std::hypot(x - kMid, y - kMid);
        const float ring = std::max(kInner + inset - r, r - (kOuter - inset));
        // Distance to the span's sides along the arc (negative inside), the gap included.
        const float a = angleOf(x, y);
        const float fromSides = a <= 270 ? std::max(31 - a, a - 149) : 31 + (360 - a);
        return std::max(ring, fromSides * kPi / 180.0f * r + inset);
      };
    };
    Canvas arc(128, 128);
    arc.Paint(rim, segment(0));
    arc.Paint(white, segment(kRim));
    write("data\\ui\\navwheel1.dds", arc.ToImage());
    Canvas mask(128, 128, {0, 0, 0, 1});
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float r = std::hypot(px - kMid, py - kMid);
        const float a = angleOf(px, py);
        float code = 0;
        if (r <= kDisc) {
          code = 128;
        } else if (r >= kInner && r <= kOuter) {
          code = a >= 30 && a < 150 ? 96 : (a >= 150 && a < 270 ? 32 : 64);
        }
        mask.At(x, y) = {code / 255.0f, code / 255.0f, code / 255.0f, 1};
      }
    }
    write("data\\ui\\navwheel_mask.dds", mask.ToImage());
  }

  // String-light bulbs.
  write("data\\stringlight\\bulb_mini.dds", Bulb(Circle(16, 16, 3), {1, 0.85f, 0.5f, 1}));
  write("data\\stringlight\\bulb_c.dds",
        Bulb(
            [](float x, float y) {
              // A cone: narrower towards the top.
              const float narrowing = 1.0f + 0.8f * std::clamp((18.0f - y) / 8.0f, 0.0f, 1.0f);
              return std::hypot((x - 16) * narrowing, y - 18) - 6;
            },
            {1, 0.8f, 0.45f, 1}));
  write("data\\stringlight\\bulb_globe.dds", Bulb(Circle(16, 16, 8), {1, 0.9f, 0.6f, 1}));
  write("data\\stringlight\\bulb_icicle.dds",
        Bulb([](float x, float y) { return std::hypot((x - 16) * 3.0f, y - 16) - 9; },
             {0.75f, 0.85f, 1, 1}));
  write("data\\stringlight\\bulb_meteor.dds", Bulb(Segment(16, 4, 16, 28, 3), {0.8f, 0.9f, 1, 1}));
  write("data\\stringlight\\bulb_glow.dds", Bulb(Circle(16, 16, 1), {1, 0.9f, 0.7f, 1}));

  // Line-type dash strips.
  write("data\\ui\\linetype_solid.dds", DashStrip({32}));
  write("data\\ui\\linetype_dot.dds", DashStrip({2, 2}));
  write("data\\ui\\linetype_dash.dds", DashStrip({12, 4}));
  write("data\\ui\\linetype_dotdash.dds", DashStrip({16, 4, 4, 8}));
  write("data\\ui\\linetype_dotdotdash.dds", DashStrip({14, 3, 3, 3, 3, 6}));

  // The picture filters' media.
  write("data\\default\\renderstyle_pencil.dds", PencilMedium());
  write("data\\default\\renderstyle_painting.dds", PaintingMedium());
  write("data\\default\\renderstyle_watercolor.dds", WatercolourMedium());
}

// Default cube maps and environments, the blinds and the rooms behind windows.
void WriteEnvironmentPictures(PictureWriter& write) {
  // Default cube maps: an open sky over ground, black, and a soft studio for previews.
  write("data\\default\\default_cube.dds", Cube(16, [](float, float y, float) {
          const Colour ground = {0.33f, 0.3f, 0.26f, 1}, horizon = {0.78f, 0.82f, 0.88f, 1},
                       sky = {0.36f, 0.55f, 0.85f, 1};
          return y < 0 ? Mix(horizon, ground, std::min(1.0f, -y * 4))
                       : Mix(horizon, sky, std::sqrt(y));
        }));
  write("data\\default\\black_cube.dds", Cube(4, [](float, float, float) {
          return Colour{0, 0, 0, 1};
        }));
  write("data\\default\\previewenv.dds", Cube(32, [](float x, float y, float z) {
          const float light = std::pow(std::max(0.0f, 0.5f * x + 0.7f * y - 0.5f * z), 8.0f);
          Colour c = y > 0 ? Mix({0.62f, 0.63f, 0.66f, 1}, {0.95f, 0.95f, 0.96f, 1}, y)
                           : Mix({0.62f, 0.63f, 0.66f, 1}, {0.3f, 0.3f, 0.32f, 1}, -y);
          return Mix(c, {1, 1, 1, 1}, std::min(1.0f, light));
        }));
  // The environments reflected before anything is captured, by day, by night and at sunrise
  // and sunset: sky over ground with the sun's glow, at the probes' size and level count so
  // that they are prefiltered like a capture. Block compressed: reflections hide its steps.
  auto environment = [&](const std::string& path, Colour zenith, Colour horizon, Colour ground,
                         Colour glow, std::array<float, 3> sun, float spread) {
    const float length = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]);
    for (float& v : sun) v /= length;
    const ScratchImage cube = Cube(512, [&](float x, float y, float z) {
      const float towards = std::max(0.0f, x * sun[0] + y * sun[1] + z * sun[2]);
      const float halo = std::pow(towards, spread);
      const Colour sky = y < 0 ? Mix(horizon, ground, std::min(1.0f, -y * 6))
                               : Mix(horizon, zenith, std::pow(y, 0.6f));
      return Mix(sky, glow, std::min(1.0f, halo * (y < 0 ? 0.2f : 1.0f)));
    });
    ScratchImage compressed;
    write.ok = CompressPicture(cube, pf::kBC1Unorm, &compressed) && write.ok;
    write(path, compressed);
  };
  environment("data\\sky\\default_env_day.dds", {0.28f, 0.47f, 0.82f, 1}, {0.78f, 0.84f, 0.92f, 1},
              {0.36f, 0.34f, 0.28f, 1}, {1, 0.98f, 0.9f, 1}, {0.4f, 0.75f, -0.5f}, 24.0f);
  environment("data\\sky\\default_env_night.dds", {0.01f, 0.015f, 0.04f, 1},
              {0.05f, 0.06f, 0.1f, 1}, {0.015f, 0.015f, 0.018f, 1}, {0.3f, 0.32f, 0.4f, 1},
              {-0.3f, 0.6f, 0.6f}, 200.0f);
  environment("data\\sky\\default_env_sunrise.dds", {0.22f, 0.28f, 0.52f, 1},
              {0.95f, 0.62f, 0.42f, 1}, {0.2f, 0.16f, 0.14f, 1}, {1, 0.78f, 0.45f, 1},
              {1.0f, 0.08f, 0.0f}, 6.0f);
  // The light the default sky casts on a surface facing each way: the sky cube above,
  // averaged so widely that only a soft blue-to-brown gradient is left.
  write("data\\sky\\irradiance.dds", Cube(8, [](float, float y, float) {
          const Colour ground = {0.42f, 0.39f, 0.35f, 1}, side = {0.62f, 0.66f, 0.72f, 1},
                       sky = {0.5f, 0.63f, 0.82f, 1};
          return y < 0 ? Mix(side, ground, -y) : Mix(side, sky, y);
        }));
  // The blinds of doors and windows, near white so that their colour tints them: a woven roller
  // blind, venetian slats, vertical slats, a pleated blind and a curtain's folds.
  {
    const auto weave = ValueNoise(64, 16, 31);
    const std::function<float(float, float)> shades[5] = {
        [&](float x, float y) {
          const float thread = 0.5f + 0.25f * (std::sin(x * kPi / 2) + std::sin(y * kPi / 2));
          return 0.86f + 0.06f * thread + 0.06f * weave(x, y);
        },
        [](float, float y) {
          const float slat = std::fmod(y, 8.0f) / 8.0f;
          return slat > 0.88f ? 0.45f : 0.8f + 0.18f * std::sin(slat * kPi);
        },
        [](float x, float) {
          const float slat = std::fmod(x, 12.0f) / 12.0f;
          return slat > 0.92f ? 0.5f : 0.82f + 0.16f * std::sin(slat * kPi);
        },
        [](float, float y) {
          const float fold = std::fmod(y, 6.0f) / 6.0f;
          return 0.72f + 0.26f * (fold < 0.5f ? fold * 2 : 2 - fold * 2);
        },
        [&](float x, float y) {
          return 0.74f + 0.2f * (0.5f + 0.5f * std::sin(x / 64.0f * 2 * kPi * 5)) +
                 0.04f * weave(x, y);
        },
    };
    for (int n = 0; n < 5; ++n) {
      Canvas blind(64, 64);
      for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
          const float v = std::clamp(shades[n](static_cast<float>(x), static_cast<float>(y)), 0.0f, 1.0f);
          blind.At(x, y) = {v, v, v * 0.97f, 1};
        }
      write("data\\building\\window\\covering\\covering" + std::to_string(n + 1) + ".dds",
            blind.ToImage(true));
    }
  }
  // The rooms behind house windows, by day and (in "night\\", "_night") by night.
  for (const bool night : {false, true}) {
    const ScratchImage room = Cube(128, [night](float x, float y, float z) {
      return BathroomColour(x, y, z, night);
    });
    ScratchImage compressed;
    write.ok = CompressPicture(room, pf::kBC1Unorm, &compressed) && write.ok;
    write(night ? "data\\building\\window\\facade\\night\\Bathroom1_night.dds"
                : "data\\building\\window\\facade\\Bathroom1.dds",
          compressed);
  }
}

bool WriteAll(const std::filesystem::path& root) {
  PictureWriter write{root};
  WriteMaterialDefaults(write);
  WriteEffectPictures(write);
  WriteInterfaceMarks(write);
  WriteInterfaceWheels(write);
  WriteEnvironmentPictures(write);
  return write.ok;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  return caldrix::WriteAll(root) ? 0 : 1;
}
