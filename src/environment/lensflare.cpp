/*
 * Draws the sun's flare as additive sprites strung along the line from the sun through the middle
 * of the view. Render first checks pass, switches and hour, then reads the last occlusion query
 * and starts the next, and finally projects the sun and queues the sprites with strengths from
 * FlareFadesFor. The query state and the visibility live on between calls, so a pass without a new
 * answer uses the previous visibility.
 */
#include "environment/lensflare.h"

#include <algorithm>
#include <cmath>

#include "environment/envsettings3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/screensprite.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/skyshaders.h"

namespace caldrix {

namespace {

constexpr int kSpriteShader = 72;
constexpr const char* kFlarePicture = "data\\sky\\lens_flare.dds";
constexpr float kFlareOrder = -9999999.0f;

// Climbs linearly from 0 at `from` to 1 at `to` and is clamped outside; the two must differ, as
// their difference is the divisor.
float Ramp(float value, float from, float to) {
  return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

FlareFades FlareFadesFor(float distance, float width, float visibility) {
  FlareFades f;
  // For width 1000, distance 200 and visibility 1: base is 1 - 50/100 = 0.5, ghost is 1 * 0.5 =
  // 0.5 and glow is (1 - 100/150) * 0.5, about 0.17.
  f.base = (1.0f - Ramp(distance, 0.15f * width, 0.25f * width)) * visibility;
  f.ghost = Ramp(distance, 0.05f * width, 0.1f * width) * f.base;
  f.glow = (1.0f - Ramp(distance, 0.1f * width, 0.25f * width)) * f.base;
  return f;
}

bool IsFlareHour(float hour, int sunrise, int sunset) {
  // Sunrise 6 and sunset 18 allow the hours 6.9 to 17.1, both ends included.
  return hour >= static_cast<float>(sunrise) + 0.9f && hour <= static_cast<float>(sunset) - 0.9f;
}

LensFlare::LensFlare() = default;
LensFlare::~LensFlare() = default;

void LensFlare::Render() {
  spritesQueued = 0;
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPerspective || !(pass->mask & 0x3) ||
      !(pass->options.passSwitches & kEffectLensFlare))
    return;
  int sunrise = 6, sunset = 18;
  GetSunHours(sunrise, sunset);
  if (!IsFlareHour(pass->options.hourOfDay, sunrise, sunset)) return;
  auto* query = dynamic_cast<SunQueryShader*>(GetShader(kShaderSunQuery));
  auto* sprites = dynamic_cast<SpriteUIShader*>(GetShader(kSpriteShader));
  if (!query || !sprites) return;

  const float width = pass->viewport.width;
  const float height = pass->viewport.height;
  const float far = pass->farPlane - 1000.0f;
  // A tenth of the view's half extent at that depth: with a 90 degree field of view and far at
  // 9000 it is 900.
  const float half = std::tan(pass->fieldOfView / 2.0f) * far * 0.1f;
  if (pending) {
    uint64_t samples = 0;
    if (query_.TryGetResult(&samples)) {
      Float4 corner{half, half, far, 1.0f};
      pass->projection.TransformFloat4(corner);
      const float x = corner.w != 0.0f ? corner.x / corner.w : 0.0f;
      const float y = corner.w != 0.0f ? corner.y / corner.w : 0.0f;
      // The projected corner's pixel offsets from the view's middle, multiplied, give the count
      // taken as fully visible. In a 1000 x 800 view a corner at 0.1, 0.1 gives 50 * 40 = 2000, so
      // 1000 samples mean a visibility of 0.5.
      expected = static_cast<int>(std::lround((width / 2.0f * x) * (height / 2.0f * y)));
      // A quad of no area: all or nothing.
      visibility = expected > 0 ? std::clamp(static_cast<float>(samples) / expected, 0.0f, 1.0f)
                                : (samples > 0 ? 1.0f : 0.0f);
      pending = false;
    }
  }
  // This must stay ahead of the visibility test: a hidden sun would otherwise stop the queries and
  // the flare could not return. One query object serves all passes, so a new query waits until the
  // last is answered.
  if (!pending) {
    query->AddQuery(&query_, far, half);
    pending = true;
  }
  if (visibility < 0.05f) return;

  Point3 sun = SkyLightDirection(*pass);
  pass->view.TransformNormal(sun, true);
  // A sun behind the camera would project to a mirrored point on the screen.
  if (sun.z < 0.0f) return;
  if (!texture_.get()) texture_.Set(GetTexture(kFlarePicture, 0));
  Texture* texture = texture_.get();
  if (!texture || texture->width == 0 || texture->height == 0) return;

  // With w = 0 the sun counts as a direction, so a translation in the projection does not shift
  // it.
  Float4 onScreen{sun.x * far, sun.y * far, sun.z * far, 0.0f};
  pass->projection.TransformFloat4(onScreen);
  if (onScreen.w == 0.0f) return;
  const float sx = (onScreen.x / onScreen.w + 1.0f) * width * 0.5f + pass->viewport.x;
  const float sy = (1.0f - onScreen.y / onScreen.w) * height * 0.5f + pass->viewport.y;
  Point2 axis{width / 2.0f - sx, height / 2.0f - sy};
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
  if (length != 0.0f) axis = {axis.x / length, axis.y / length};
  const FlareFades fades = FlareFadesFor(length, width, visibility);
  // The angle between the axis and straight up on the screen, signed by the side: an axis of (1,
  // 0) gives -pi/2. The clamp keeps rounding from pushing acos out of its domain, which would
  // yield NaN.
  const float turn = std::acos(std::clamp(-axis.y, -1.0f, 1.0f));
  const float streakAngle = axis.x > 0.0f ? -turn : turn;

  const ViewRect view{pass->viewport.x, pass->viewport.y, width, height};
  const auto textureWidth = static_cast<float>(texture->width);
  const auto textureHeight = static_cast<float>(texture->height);
  const float cellU = static_cast<float>(texture->width / 2) / textureWidth;
  const float cellV = static_cast<float>(texture->height / 2) / textureHeight;
  for (const FlareElement& e : kFlareElements) {
    // Plain ghosts are queued even at strength 0, where they add nothing to the picture; with the
    // sun far off the middle spritesQueued is therefore 6, not 0.
    float strength = fades.ghost;
    float angle = 0.0f;
    if (e.kind == FlareElement::kGlow) {
      if (!(fades.glow > 0.0f)) continue;
      strength = fades.glow;
    } else if (e.kind == FlareElement::kStreak) {
      if (!(fades.ghost > 0.0f)) continue;
      angle = streakAngle;
    }
    const float value = strength * e.intensity;
    const float cx = sx + axis.x * length * e.position;
    const float cy = sy + axis.y * length * e.position;
    const float side = width * e.size * 0.5f;
    Box2 pixels;
    pixels.minX = cx - side;
    pixels.minY = cy - side;
    pixels.maxX = cx + side;
    pixels.maxY = cy + side;
    Matrix uv;
    uv.ScaleXYZ(cellU, cellV, 1.0f);
    uv.TranslateXYZ(static_cast<float>(e.column) * cellU, static_cast<float>(e.row) * cellV, 0.0f);
    sprites->AddItem(ScreenQuadTransform(pixels, view, angle), uv, texture->view,
                     {value, value, value, value}, kSpriteAdditive, kFlareOrder);
    ++spritesQueued;
  }
}

}  // namespace caldrix
