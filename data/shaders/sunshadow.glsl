#version 450 core
// The screen-space sun-shadow mask: each covered pixel's world point looked up in the sun's
// cascades; written to the red channel of the sun-shadow target.
#include "utils.glsl"
#include "sundirinc.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
#include "gbufferinc.glsl"
#include "sunshadowinc.glsl"
layout(binding = 0) uniform sampler2D depthTexture;
layout(binding = 1) uniform sampler2D normalTexture;
layout(location = 0) out vec4 outColour;

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  float viewZ = texelFetch(depthTexture, pixel, 0).r;
  vec3 n = DecodeNormal(texelFetch(normalTexture, pixel, 0).xyz);
  vec3 world = WorldFromDepth(gl_FragCoord.xy, viewZ);
  float nl = dot(n, SunTowards());
  // Faces turned from the sun are dark already; the lookup would only add acne there.
  float shadow = nl <= 0.0 ? 0.0 : SunShadow(world, nl);
  outColour = vec4(shadow, 0.0, 0.0, 0.0);
}
#endif
