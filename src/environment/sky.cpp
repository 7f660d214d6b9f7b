/*
 * Chooses the pictures, colours and texture transforms of the sky dome for an hour of the day,
 * along with the moon's picture and the sky arc's angle. LoadStyle fills one slot per phase from a
 * style's description; SelectForHour maps the hour to the sun times, picks two slots and returns
 * the blend between them; GetDomeState converts that selection for the renderer. Style, moon and
 * dome geometry are kept between calls and loaded or built again only when something else is asked
 * for.
 */
#include "environment/sky.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/log.h"
#include "objects/resourceinfo.h"
#include "persist/filekinds.h"
#include "persist/settings.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace {

constexpr std::string_view kWhitePath = "data\\default\\default_white.dds";
constexpr std::string_view kStyleTextureFolder = "data\\sky\\style\\texture\\";
constexpr uint32_t kSkyLoadFlags = kTexUncompressed;
// A style's description: seven phase pictures, the shared picture, three colours.
constexpr size_t kStyleFields = 11;
constexpr std::array<float, 3> kPlainNight = {10 / 255.0f, 14 / 255.0f, 30 / 255.0f};
constexpr std::array<float, 3> kPlainTwilight = {150 / 255.0f, 130 / 255.0f, 150 / 255.0f};
constexpr std::array<float, 3> kPlainDay = {96 / 255.0f, 150 / 255.0f, 215 / 255.0f};
constexpr int kDomeRings = 24;
constexpr int kDomeSegments = 48;
// The dome reaches almost to the far plane.
constexpr float kDomeReach = 0.95f;

// The two phases of each whole hour and whether each one's picture is turned half round (the
// afternoon and night phases see the sun on the other side).
struct HourPhases {
  // Indices into the phase slots; -1 as `second` means that there is nothing to blend towards.
  int first, second;
  bool rotateFirst, rotateSecond;
};
// Each hour's second phase and its rotation equal the next hour's first, and hour 23 leads back to
// hour 0, so the sky does not jump when the hour changes. At 6.5 phases 3 and 4 are mixed half and
// half. Keep this chain when editing a row.
constexpr HourPhases kHourPhases[24] = {
    {0, 0, true, true},   {0, 1, true, true},   {1, 1, true, true},   {1, 2, true, true},
    {2, 2, true, true},   {2, 3, true, false},  {3, 4, false, false}, {4, 4, false, false},
    {4, 4, false, false}, {4, 5, false, false}, {5, 5, false, false}, {5, 6, false, true},
    {6, 6, true, true},   {6, 5, true, true},   {5, 5, true, true},   {5, 4, true, true},
    {4, 4, true, true},   {4, 3, true, true},   {3, 2, true, false},  {2, 2, false, false},
    {2, 2, false, false}, {2, 1, false, false}, {1, 1, false, false}, {1, 0, false, true}};

// Texture coordinates turned half round about the picture's centre.
Matrix HalfTurnUv() {
  Matrix m;
  // Moves the centre to the origin, turns and moves back, so (0.2, 0.3) becomes (0.8, 0.7).
  m.TranslateXYZ(-0.5f, -0.5f, 0.0f);
  Matrix turn;
  turn.RotateZ(3.14159265f);
  m.Multiply(turn);
  m.TranslateXYZ(0.5f, 0.5f, 0.0f);
  // Shaders that take (u, v, 1) read the translation from the third row.
  for (int c = 0; c < 4; ++c) m.m[2][c] = m.m[3][c];
  return m;
}

Texture* WhiteTexture() { return GetTexture(kWhitePath, 0); }

Texture* LoadStylePicture(std::string_view file) {
  // A style may leave a picture's name empty; white then lets the phase colour stand alone.
  if (file.empty()) return WhiteTexture();
  return GetTexture(std::string(kStyleTextureFolder) + std::string(file), kSkyLoadFlags);
}

// Keeps an empty slot from reaching the renderer when a picture is not there.
void SetOrWhite(ResRef<Texture>& slot, Texture* texture) {
  slot.Set(texture ? texture : WhiteTexture());
}

// Red goes into the lowest byte, then green and blue; the top byte stays 0. {1, 0.5, 0} gives 255,
// 128 and 0, packed as 0x000080FF.
uint32_t PackColour(const std::array<float, 3>& c) {
  uint32_t packed = 0;
  for (int i = 0; i < 3; ++i) {
    const float v = std::clamp(c[static_cast<size_t>(i)], 0.0f, 1.0f);
    packed |= static_cast<uint32_t>(std::lround(v * 255.0f)) << (8 * i);
  }
  return packed;
}

const platform::gpu::View* ViewOf(const ResRef<Texture>& texture) {
  return texture.get() ? texture.get()->view.get() : nullptr;
}

// Without global settings the hour is used as it is.
float MapHour(float hour) {
  Settings* settings = Settings::Global();
  return settings ? settings->MapHourToSunTimes(hour) : hour;
}

// A sphere of radius 1 whose texture coordinates look at the sky from below: the zenith at
// the picture's centre, the horizon on the circle that touches its edges, everything below
// the horizon on that circle too.
std::unique_ptr<MeshRenderGeom> MakeDome() {
  std::vector<GpuMeshVertex> vertices;
  std::vector<uint32_t> indices;
  BuildDomeSphere(1.0f, kDomeRings, kDomeSegments, vertices, indices);
  for (GpuMeshVertex& v : vertices) {
    const float across = std::sqrt(v.nx * v.nx + v.nz * v.nz);
    // The angle from the zenith, scaled so that the zenith is 0 and the horizon 1. Halfway up it
    // is 0.5, which puts the point at radius 0.25 from the picture's centre.
    const float fromZenith = std::atan2(across, std::max(v.ny, 0.0f)) / 1.5707964f;
    const float r = 0.5f * std::min(fromZenith, 1.0f);
    // Straight overhead there is no horizontal direction to divide by, so the centre is used.
    v.u = across > 1e-6f ? 0.5f + r * v.nx / across : 0.5f;
    v.v = across > 1e-6f ? 0.5f + r * v.nz / across : 0.5f;
  }
  return std::make_unique<MeshRenderGeom>(vertices.data(), static_cast<int>(vertices.size()),
                                          indices.data(), static_cast<int>(indices.size()), nullptr,
                                          nullptr, nullptr, false);
}

}  // namespace

// Reads three comma-separated numbers and scales 255 to 1. Any bad or non-finite number makes the
// whole result black, not a partly read colour. Values outside 0 to 255 are let through here and
// clamped in PackColour.
std::array<float, 3> ParseRgb255(std::string_view text) {
  std::array<float, 3> rgb{};
  for (size_t i = 0; i < 3; ++i) {
    const size_t comma = text.find(',');
    // The first two numbers must be followed by a comma and the third must not, so "1,2" and
    // "1,2,3,4" are both refused.
    if ((i < 2) != (comma != std::string_view::npos)) return {};
    const std::optional<double> value = platform::ParseDouble(text.substr(0, comma));
    if (!value || !std::isfinite(*value)) return {};
    rgb[i] = static_cast<float>(*value / 255.0);
    text = i < 2 ? text.substr(comma + 1) : std::string_view();
  }
  return rgb;
}

Sky::Sky() {
  // Until a style is described, white pictures in plain colours: a clear blue by day, dark
  // blue by night, never a black sky over a design whose style pictures are missing.
  for (size_t phase = 0; phase < kPhaseCount; ++phase)
    slots_[phase].colour = phase < 3 ? kPlainNight : phase == 3 ? kPlainTwilight : kPlainDay;
}
Sky::~Sky() = default;

void Sky::LoadStyle(std::string_view path) {
  // Remembered even if the description turns out to be missing, so the same style is not looked
  // up, and the warning not logged, on each later call.
  style_ = std::string(path);
  ResourceInfoTable* table = GetResourceInfoTable();
  const ResourceInfo* info = table ? FindResourceInfo(*table, path, kFileKindPicture) : nullptr;
  if (!info || info->values.size() != kStyleFields) {
    LogWarning("Sky style '%s' has no description of its phases; the sky keeps its pictures",
               style_.c_str());
    return;
  }
  // Fields 0 to 6 name the phase pictures and 7 the shared one; 8, 9 and 10 are the night,
  // twilight and day colours.
  auto field = [&](size_t i) -> const std::string& { return table->Text(info->values[i]); };
  const std::array<float, 3> night = ParseRgb255(field(8));
  const std::array<float, 3> twilight = ParseRgb255(field(9));
  const std::array<float, 3> day = ParseRgb255(field(10));
  ResRef<Texture> shared(LoadStylePicture(field(7)));
  for (size_t phase = 0; phase < kPhaseCount; ++phase) {
    PhaseSlot& slot = slots_[phase];
    slot.phaseTexture.Set(LoadStylePicture(field(phase)));
    slot.styleTexture = shared;
    // Phases 0 to 2 are night, 3 is twilight and the rest are day.
    slot.colour = phase < 3 ? night : phase == 3 ? twilight : day;
  }
}

float Sky::SelectForHour(std::string_view path, float hour, SkySelection& out) {
  const float h = MapHour(hour);
  // Letter case is ignored, so another spelling of the same path does not load the pictures again.
  if (!platform::EqualsNoCase(path, style_)) {
    if (path.empty()) {
      for (int i = 0; i < 2; ++i) {
        out.phaseTextures[i].Set(WhiteTexture());
        out.styleTextures[i].Set(WhiteTexture());
        out.colours[i] = {};
        out.uvMatrices[i] = Matrix();
      }
      return 0.0f;
    }
    LoadStyle(path);
  }
  // 13.25 splits into hour 13 and blend 0.25. A non-finite hour gives -1, which falls outside the
  // table and leaves phase 0 alone.
  const float whole = std::isfinite(h) ? std::trunc(h) : -1.0f;
  const float blend = std::isfinite(h) ? std::clamp(h - whole, 0.0f, 1.0f) : 0.0f;
  HourPhases phases{0, -1, true, true};
  if (whole >= 0.0f && whole <= 23.0f) phases = kHourPhases[static_cast<int>(whole)];
  // On the exact hour the second picture would have no weight, so it is dropped.
  if (blend == 0.0f) phases.second = -1;

  const PhaseSlot& first = slots_[static_cast<size_t>(phases.first)];
  SetOrWhite(out.phaseTextures[0], first.phaseTexture.get());
  SetOrWhite(out.styleTextures[0], first.styleTexture.get());
  out.colours[0] = first.colour;
  if (phases.second >= 0) {
    const PhaseSlot& second = slots_[static_cast<size_t>(phases.second)];
    SetOrWhite(out.phaseTextures[1], second.phaseTexture.get());
    SetOrWhite(out.styleTextures[1], second.styleTexture.get());
    out.colours[1] = second.colour;
  } else {
    // Both pairs are filled even with a single phase, so nothing from an earlier selection remains
    // in `out`.
    out.phaseTextures[1].Set(WhiteTexture());
    out.styleTextures[1].Set(WhiteTexture());
    out.colours[1] = {1.0f, 1.0f, 1.0f};
  }
  out.uvMatrices[0] = phases.rotateFirst ? HalfTurnUv() : Matrix();
  out.uvMatrices[1] = phases.rotateSecond ? HalfTurnUv() : Matrix();
  return blend;
}

// Returns null for style 0 and for numbers outside 1 to 6. The last style is remembered together
// with its texture, so repeated calls do not load it again; style 5 takes the fifth file.
Texture* Sky::MoonTexture(int moonStyle) {
  static constexpr std::array<const char*, 6> kFiles = {"moon_1_8.dds",  "moon_1_4.dds",
                                                        "moon_1_2.dds",  "moon_3_4.dds",
                                                        "moon_full.dds", "moon_harvest.dds"};
  if (moonStyle == 0) return nullptr;
  if (moonStyle != moonStyle_) {
    moonStyle_ = moonStyle;
    moon_.Reset();
    if (moonStyle >= 1 && moonStyle <= 6)
      moon_.Set(GetTexture(std::string("data\\sky\\") + kFiles[static_cast<size_t>(moonStyle - 1)],
                           kSkyLoadFlags));
  }
  return moon_.get();
}

float Sky::GetDomeState(const std::string& style, float hour, SkyDomeState* state) {
  // The selection is a member because the state receives plain view pointers; its references hold
  // the textures until the next selection.
  const float blend = SelectForHour(style, hour, selection_);
  state->textures = {ViewOf(selection_.phaseTextures[0]), ViewOf(selection_.phaseTextures[1]),
                     ViewOf(selection_.styleTextures[0]), ViewOf(selection_.styleTextures[1])};
  state->colours = {PackColour(selection_.colours[0]), PackColour(selection_.colours[1])};
  state->states = selection_.uvMatrices;
  state->blend = blend;
  return blend;
}

const platform::gpu::View* Sky::GetMoonTexture(int moonStyle) {
  Texture* moon = MoonTexture(moonStyle);
  return moon ? moon->view.get() : nullptr;
}

const RenderGeom* Sky::GetDomeGeometry() {
  // Built on first use and then kept, as its shape does not depend on the style or hour.
  if (!dome_) dome_ = MakeDome();
  return dome_.get();
}

// The dome has radius 1, so this factor is its drawn radius: a far distance of 1000 gives 950.
float Sky::GetDomeScale() { return kDomeReach * GetSkyInputs().farDistance; }

void Sky::DrawLensFlare() { flare_.Render(); }

// Returns an angle in radians from 0 to pi. By day it moves in steps, by night it runs
// continuously.
float GetSkyArcAngle(float hour) {
  constexpr float kPi = 3.14159265f;
  constexpr float kFiveDegrees = 0.08726646f;
  const float h = MapHour(hour);
  float a = 0.0f;
  // Written as a negation so that a NaN hour comes here and never reaches the cast to int below.
  if (!(h >= 6.0f && h <= 18.0f)) {
    // The night's arc starts again at 18:00: at 21:00 this gives 1.25 pi, reduced to 0.25 pi, and
    // at 3:00 it gives -0.25 pi, raised to 0.75 pi.
    a = (h - 6.0f) / 12.0f * kPi;
    if (a < 0.0f) a += kPi;
    if (a > kPi) a -= kPi;
  } else {
    // Rounded to the nearest hour, then grouped: 8:00 falls in the second group and gives 30 - 5 =
    // 25 degrees.
    const int n = static_cast<int>(std::floor(h + 0.5f));
    if (n <= 6)
      a = 0.0f;
    else if (n <= 9)
      a = 2.0f * kPi / 12.0f - kFiveDegrees;
    else if (n <= 11)
      a = 4.0f * kPi / 12.0f - kFiveDegrees;
    else if (n <= 13)
      a = kPi / 2.0f;
    else if (n <= 15)
      a = 8.0f * kPi / 12.0f + kFiveDegrees;
    else if (n <= 17)
      a = 10.0f * kPi / 12.0f + kFiveDegrees;
    else
      a = kPi;
  }
  // Angles within five degrees of vertical become 85 degrees, so noon and midnight do not return a
  // right angle.
  if (std::fabs(a - kPi / 2.0f) < kFiveDegrees) return 1.4835298f;
  return a;
}

}  // namespace caldrix
