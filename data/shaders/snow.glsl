#version 450 core
// Snow cover over the G-buffer: a pixel facing up whose world point the top-down snow map sees
// (nothing above it) takes snow by the design's level, broken into patches when asked.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
#include "gbufferinc.glsl"

layout(std140, binding = 1) uniform SnowBlock {
  mat4 snowViewProjection;
  vec4 snowMap;     // texel, camera height, 1 / depth range, level
  vec4 snowPatches; // size, density, scale, 1 / (scale / 2)
};

layout(binding = 0) uniform sampler2D normalTexture;
layout(binding = 1) uniform sampler2D flagsTexture;
layout(binding = 2) uniform sampler2D depthTexture;
layout(binding = 3) uniform sampler2D snowDepthTexture;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outMaterial;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float ValueNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x),
             f.y);
}

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  float viewZ = texelFetch(depthTexture, pixel, 0).r;
  vec3 n = DecodeNormal(texelFetch(normalTexture, pixel, 0).xyz);
  vec3 world = WorldFromDepth(gl_FragCoord.xy, viewZ);
  vec4 s = vec4(world, 1.0) * snowViewProjection;
  vec2 uv = vec2(s.x * 0.5 + 0.5, 0.5 - s.y * 0.5);
  float cover = 0.0;
  if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThan(uv, vec2(1.0)))) {
    float top = texelFetch(snowDepthTexture, ivec2(uv * (1.0 / snowMap.x)), 0).r;
    // Open to the sky when nothing in the map lies above the point (two inches of slack
    // and a little more on slopes, where one texel spans more height).
    float slack = (2.0 + 6.0 * (1.0 - clamp(n.y, 0.0, 1.0))) * snowMap.z;
    float open = s.z <= top + slack ? 1.0 : 0.0;
    float facing = smoothstep(0.45, 0.8, n.y);
    cover = open * facing;
  } else {
    // Beyond the map only the facing decides.
    cover = smoothstep(0.45, 0.8, n.y);
  }
  // Patches: with a patch size, noise in world space thins the cover where the density is
  // low.
  if (snowPatches.x > 0.0) {
    float scale = snowPatches.w / max(snowPatches.x, 0.01);
    float patches = ValueNoise(world.xz * scale) * 0.65 + ValueNoise(world.xz * scale * 3.1) * 0.35;
    cover *= smoothstep(1.0 - snowPatches.y - 0.08, 1.0 - snowPatches.y + 0.08, patches);
  }
  cover *= clamp(snowMap.w, 0.0, 1.0);
  outColour = vec4(0.93, 0.95, 0.98, cover);
  outMaterial = vec4(0.0, 0.35, 0.0, cover);
}
#endif
