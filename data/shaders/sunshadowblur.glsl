#version 450 core
// One direction of the separable blur of the sun-shadow mask. Taps across a depth or normal
// edge are left out, so shadows do not bleed onto objects in front of them.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(std140, binding = 1) uniform BlurBlock {
  vec2 blurDirection;
  int blurTaps;
};
layout(binding = 0) uniform sampler2D sourceMask;
layout(binding = 1) uniform sampler2D depthTexture;
layout(binding = 2) uniform sampler2D normalTexture;
layout(location = 0) out vec4 outColour;

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  ivec2 limit = textureSize(sourceMask, 0) - 1;
  float centreZ = texelFetch(depthTexture, pixel, 0).r;
  vec3 centreN = texelFetch(normalTexture, pixel, 0).xyz * 2.0 - 1.0;
  float sum = texelFetch(sourceMask, pixel, 0).r;
  float weight = 1.0;
  for (int i = -blurTaps; i <= blurTaps; ++i) {
    if (i == 0) continue;
    ivec2 at = clamp(pixel + ivec2(blurDirection * float(i)), ivec2(0), limit);
    float z = texelFetch(depthTexture, at, 0).r;
    vec3 n = texelFetch(normalTexture, at, 0).xyz * 2.0 - 1.0;
    float w = (abs(z - centreZ) <= 0.02 * max(centreZ, 1.0) && dot(n, centreN) > 0.8) ? 1.0 : 0.0;
    sum += texelFetch(sourceMask, at, 0).r * w;
    weight += w;
  }
  outColour = vec4(sum / weight, 0.0, 0.0, 0.0);
}
#endif
