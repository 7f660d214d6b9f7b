#version 450 core
// One spot or point light added to the lit picture at the pixels it reaches: inverse-square
// fall-off to its range, the beam's cone, and with SPOTLIGHT_SHADOW its shadow map.
#include "utils.glsl"

layout(std140, binding = 2) uniform SpotLightBlock {
  mat4 spotVolume;          // the unit volume to world
  mat4 spotLightClip;       // world to the light's clip space
  vec3 spotPosition;        // inches
  float spotShadowTexel;    // 1 / the shadow map's size; 1 without a map
  vec3 spotTowardsLight;    // the beam direction negated
  float spotInvRangeSq;     // 1 / range^2, metres
  vec3 spotColour;          // candela
  float spotConeScale;
  float spotConeBias;
  int spotVolumeKind;       // 0 point, 1 spot
  vec2 spotShadowFade;      // camera distances: fade start, no shadow beyond (inches)
};

#include "spotlightgeom.glsl"
#include "spotlightquad.glsl"

#ifdef STAGE_PS
#include "lightvolumeinc.glsl"
#if SPOTLIGHT_SHADOW
layout(binding = 4) uniform sampler2DShadow spotShadowMap;

// 1 where the light reaches `world`, 0 in full shadow, filtered over 3 x 3 texels; faded out
// with the camera's distance from the light.
float SpotShadow(vec3 world, float nl) {
  if (spotShadowTexel >= 1.0) return 1.0;
  vec4 clip = vec4(world, 1.0) * spotLightClip;
  if (clip.w <= 0.0) return 1.0;
  vec3 p = clip.xyz / clip.w;
  vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))) || p.z > 1.0) return 1.0;
  // Depth is not linear in a perspective map: the bias follows the texel's footprint.
  float slope = sqrt(max(1.0 - nl * nl, 0.0)) / max(nl, 0.2);
  float bias = (1.0 - p.z) * (2.0 + 4.0 * slope) * spotShadowTexel;
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(spotShadowMap, vec3(uv + vec2(x, y) * spotShadowTexel, p.z - bias));
  lit /= 9.0;
  float fadeRange = max(spotShadowFade.y - spotShadowFade.x, 1.0);
  float fade = clamp((distance(passEye, spotPosition) - spotShadowFade.x) / fadeRange, 0.0, 1.0);
  return mix(lit, 1.0, fade);
}
#endif

layout(location = 0) out vec4 outColour;

void main() {
  LitPixel p = ReadLitPixel();
  vec3 toLight = spotPosition - p.world;
  float inches = length(toLight);
  if (inches <= 0.0) discard;
  vec3 l = toLight / inches;
  float metres = inches * kMetresPerInch;
  float falloff = DistanceFalloff(metres * metres, spotInvRangeSq);
  float cone = clamp(dot(l, spotTowardsLight) * spotConeScale + spotConeBias, 0.0, 1.0);
  if (falloff * cone <= 0.0) discard;
  vec3 illuminance = spotColour * falloff * cone;
#if SPOTLIGHT_SHADOW
  illuminance *= SpotShadow(p.world, max(dot(p.surface.normal, l), 0.0));
#endif
  vec3 v = normalize(passEye - p.world);
  vec3 colour = PbrDirect(p.surface, v, l, illuminance * kLuxToPicture);
  outColour = vec4(colour * lightExposure, 0.0);
}
#endif
