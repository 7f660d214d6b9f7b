/*
 * Supplies the sky's dome, moon picture and sun query. Textures and the dome mesh are made when
 * first asked for and then kept; the sky picture and the moon each remember the last style
 * requested and are looked up again only when it changes. GetDomeState maps the hour to the
 * design's sun times and tints the picture, or the plain sky, by Daylight; the static helpers
 * expect an hour already mapped. DrawLensFlare collects an earlier query's answer before it adds
 * the next.
 */
#include "app/appsky.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace {

constexpr std::string_view kWhitePath = "data\\default\\default_white.dds";
// The dome: a sphere around the eye, well inside the far plane.
constexpr int kRings = 24;
constexpr int kSegments = 48;
constexpr float kDomeRadius = 30000.0f;

// The plain sky: a clear day's blue and the night's dark blue; a picture's tint by night.
// Colours are packed with red in the low byte.
constexpr uint32_t kDaySky = 0x00D79660u;     // 96, 150, 215
constexpr uint32_t kNightSky = 0x001E0E0Au;   // 10, 14, 30
constexpr uint32_t kNightTint = 0x00503C30u;  // 48, 60, 80
constexpr uint32_t kWhite = 0x00FFFFFFu;
// Local hours over which night turns into day and day into night.
constexpr float kDawnStart = 5.0f;
constexpr float kDawnEnd = 8.0f;
constexpr float kDuskStart = 17.0f;
constexpr float kDuskEnd = 20.0f;

// `from` to `to` by `t` (0 .. 1), channel by channel.
uint32_t MixColours(uint32_t from, uint32_t to, float t) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const float a = static_cast<float>((from >> shift) & 0xFFu);
    const float b = static_cast<float>((to >> shift) & 0xFFu);
    // `t` must stay within 0 .. 1: a mixed value outside 0 .. 255 would spill into the
    // neighbouring channels. The top byte is not mixed and stays 0.
    mixed |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
  }
  return mixed;
}

const platform::gpu::View* ViewOf(const ResRef<Texture>& texture) {
  return texture.get() ? texture.get()->view.get() : nullptr;
}

std::unique_ptr<MeshRenderGeom> MakeDome() {
  std::vector<GpuMeshVertex> vertices;
  std::vector<uint32_t> indices;
  BuildDomeSphere(kDomeRadius, kRings, kSegments, vertices, indices);
  return std::make_unique<MeshRenderGeom>(vertices.data(), static_cast<int>(vertices.size()),
                                          indices.data(), static_cast<int>(indices.size()), nullptr,
                                          nullptr, nullptr, false);
}

}  // namespace

AppSky::AppSky() = default;
AppSky::~AppSky() = default;

std::string AppSky::MoonPath(int moonStyle) {
  static constexpr std::array<const char*, 6> kFiles = {"moon_1_8.dds",  "moon_1_4.dds",
                                                        "moon_1_2.dds",  "moon_3_4.dds",
                                                        "moon_full.dds", "moon_harvest.dds"};
  // Styles count from 1 and the array from 0, so style 5 gives index 4, "moon_full.dds". The check
  // must come first, because the indexing below has no bounds check.
  if (moonStyle < 1 || moonStyle > 6) return {};
  return std::string("data\\sky\\") + kFiles[static_cast<size_t>(moonStyle - 1)];
}

float AppSky::Daylight(float hour) {
  // The inner fmod keeps the sign of its argument, so 24 is added and the sum wrapped again: -1
  // becomes 23, and 25 becomes 1.
  hour = std::fmod(std::fmod(hour, 24.0f) + 24.0f, 24.0f);
  auto ramp = [hour](float from, float to) {
    // The ramp is flat at both ends. At 6 o'clock the dawn's t is 1/3 and the result about 0.26.
    const float t = std::clamp((hour - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  // The dawn ramp raises the product and the dusk ramp lowers it: at 18.5 it is 1 * (1 - 0.5) =
  // 0.5.
  return ramp(kDawnStart, kDawnEnd) * (1.0f - ramp(kDuskStart, kDuskEnd));
}

uint32_t AppSky::PlainSkyColour(float hour) {
  // At 6.5 Daylight is 0.5, which gives red 53, green 82 and blue 123, halfway between the two
  // skies.
  return MixColours(kNightSky, kDaySky, Daylight(hour));
}

float AppSky::GetDomeState(const std::string& style, float hour, SkyDomeState* state) {
  if (!white_.get()) white_.Set(GetTexture(kWhitePath, 0));
  if (style != style_) {
    // The style is remembered even when its file is missing, so the file is not searched for at
    // each call. A file that appears later is found only after the style has changed.
    style_ = style;
    picture_.Reset();
    SuperFileMgr* files = GetSuperFileMgr();
    if (!style.empty() && files && files->Exists(style)) picture_.Set(GetTexture(style, 0));
  }
  Settings* settings = Settings::Global();
  const float local = settings ? settings->MapHourToSunTimes(hour) : hour;
  const platform::gpu::View* white = ViewOf(white_);
  const platform::gpu::View* picture = ViewOf(picture_);
  state->states = {Matrix(), Matrix()};
  state->blend = 0.0f;
  if (!picture) {
    // Without a picture the sky is its colour alone (white pictures, the colour as tint).
    const uint32_t colour = PlainSkyColour(local);
    state->textures = {white, white, white, white};
    state->colours = {colour, colour};
    return 0.0f;
  }
  const uint32_t tint = MixColours(kNightTint, kWhite, Daylight(local));
  state->textures = {picture, picture, white, white};
  state->colours = {tint, tint};
  return 0.0f;
}

const platform::gpu::View* AppSky::GetMoonTexture(int moonStyle) {
  // The remembered style starts at -1, which has no picture, so the first request for 1 to 6 loads
  // one.
  if (moonStyle != moonStyle_) {
    moonStyle_ = moonStyle;
    moon_.Reset();
    const std::string path = MoonPath(moonStyle);
    SuperFileMgr* files = GetSuperFileMgr();
    if (!path.empty() && files && files->Exists(path)) moon_.Set(GetTexture(path, 0));
  }
  return ViewOf(moon_);
}

const RenderGeom* AppSky::GetDomeGeometry() {
  // The dome is built once and never replaced, so the pointer stays valid as long as this object
  // lives.
  if (!dome_) dome_ = MakeDome();
  return dome_.get();
}

void AppSky::DrawLensFlare() {
  auto* query = dynamic_cast<SunQueryShader*>(GetShader(kShaderSunQuery));
  const RenderPass* pass = CurrentPass();
  if (!query || !pass || !query->IsEnabled()) return;
  uint64_t samples = 0;
  // The answer may not be ready yet; the last count then stays, so the value can lag behind the
  // picture. It is read before the same query object is used again below.
  if (sunQuery_.TryGetResult(&samples)) visibleSunSamples = samples;
  // The sun's disc far out along the light, a hundredth of its distance across.
  const float distance = 0.9f * pass->farPlane;
  // Nine tenths of the far plane keeps the disc from being clipped: a far plane of 40000 gives a
  // distance of 36000 and a size of 360.
  query->AddQuery(&sunQuery_, distance, distance * 0.01f);
}

}  // namespace caldrix
