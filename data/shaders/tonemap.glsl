#version 450 core
// Tone mapping of the scene colour: exposure, white and colour balance, contrast and saturation,
// then a filmic curve blended in by the strength. The luminance texture (slot 1) carries the
// adapted scene luminance when auto exposure is on.
#include "screenquad.glsl"

layout(std140, binding = 1) uniform TonemapBlock {
  float tmExposure;      // exposure in stops / 10
  float tmContrast;      // 0..1, 0.5 neutral
  float tmSaturation;    // 0..1, 0.5 neutral
  float tmStrength;      // 0..1, 0.5 neutral
  vec3 tmBalance;        // 0..1 each, 0.5 neutral
  float tmWhiteBalance;  // (kelvin - 2000) / 9000; 0.5 is 6500 K
  float tmValue;
  float tmAdaptDown;
  float tmAdaptUp;
};

#ifdef STAGE_VS
void main() {
  screenUv = inQuadUv;
  gl_Position = vec4(inQuadPosition, 1.0);
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneColour;
layout(binding = 1) uniform sampler2D luminanceTexture;
layout(location = 0) out vec4 outColour;

// A warm or cool tint: below 6500 K blue is taken away, above it red.
vec3 WhiteBalance(float t) {
  float shift = (t - 0.5) * 0.6;
  return vec3(1.0 - max(shift, 0.0), 1.0, 1.0 + min(shift, 0.0));
}

vec3 Filmic(vec3 x) { return x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14); }

void main() {
  vec4 source = texture(sceneColour, screenUv);
  vec3 c = source.rgb * exp2(tmExposure * 10.0);
  if (tmAdaptDown > 0.0 || tmAdaptUp > 0.0) {
    float adapted = texture(luminanceTexture, vec2(0.5)).r;
    if (adapted > 0.0) c *= 0.18 / adapted;
  }
  c *= WhiteBalance(tmWhiteBalance) * (tmBalance * 2.0);
  float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(grey), c, tmSaturation * 2.0);
  c = max((c - 0.18) * (tmContrast * 2.0) + 0.18, vec3(0.0));
  vec3 mapped = clamp(Filmic(c), 0.0, 1.0);
  c = mix(clamp(c, 0.0, 1.0), mapped, clamp(tmStrength * 2.0 - 0.5, 0.0, 1.0));
  outColour = vec4(c, source.a);
}
#endif
