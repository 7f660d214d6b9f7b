// What every light-volume program shares: the exposure block, the G-buffer surface of the
// pixel and the scale from illuminance to the picture's light units.
#include "gbufferinc.glsl"
#include "pbr.glsl"

layout(std140, binding = 1) uniform LightPassBlock {
  float lightExposure;  // exposure factor
};

layout(binding = 0) uniform sampler2D albedoTexture;
layout(binding = 1) uniform sampler2D normalTexture;
layout(binding = 2) uniform sampler2D materialTexture;
layout(binding = 3) uniform sampler2D depthTexture;

// Lights give illuminance in lux; the picture's full sun is of the order of pi. A garden light
// of a few hundred lumens then lights the ground a metre away about as the sun does, and the
// 0.25 lux at its range stays a faint glow before the fall-off window ends it.
const float kLuxToPicture = 0.1;
const float kMetresPerInch = 0.0254;

// The shaded point of this pixel: its surface and world position.
struct LitPixel {
  PbrSurface surface;
  vec3 world;
};

LitPixel ReadLitPixel() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  LitPixel p;
  p.surface.albedo = texelFetch(albedoTexture, pixel, 0).rgb;
  p.surface.normal = DecodeNormal(texelFetch(normalTexture, pixel, 0).xyz);
  vec4 material = texelFetch(materialTexture, pixel, 0);
  PbrSetMaterial(p.surface, material.rgb, 0.05);
  p.world = WorldFromDepth(gl_FragCoord.xy, texelFetch(depthTexture, pixel, 0).r);
  return p;
}

// Windowed inverse-square fall-off: 1 / d^2 (d in metres, at least 10 cm), brought smoothly
// to 0 at the range (`inverseRangeSquared` = 1 / range^2).
float DistanceFalloff(float metresSquared, float inverseRangeSquared) {
  float x = metresSquared * inverseRangeSquared;
  float window = clamp(1.0 - x * x, 0.0, 1.0);
  return window * window / max(metresSquared, 0.01);
}
