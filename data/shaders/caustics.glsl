#version 450 core
// Caustics: the light that waves focus onto what lies under water, as an intensity in the
// alpha of the scene's colour copy. The pattern lies on the ground plane of each pixel's world
// position (one picture every 48 inches), blended between two frames of the animation, and
// is strongest on surfaces that face up.
#include "utils.glsl"
#include "fullscreen.glsl"
#include "gbufferinc.glsl"

layout(std140, binding = 1) uniform CausticsBlock {
  float currentFrame;
  float nextFrame;
  float frameBlend;
  float causticsUnused;
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2DArray causticsFrames;
layout(binding = 1) uniform sampler2D sceneNormals;
layout(binding = 3) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;
void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  float viewZ = texelFetch(linearDepth, pixel, 0).r;
  vec3 world = WorldFromDepth(gl_FragCoord.xy, viewZ);
  vec3 n = DecodeNormal(texelFetch(sceneNormals, pixel, 0).xyz);
  vec2 uv = world.xz / 48.0;
  float a = texture(causticsFrames, vec3(uv, currentFrame)).r;
  float b = texture(causticsFrames, vec3(uv, nextFrame)).r;
  float facing = clamp(n.y, 0.0, 1.0);
  outColour = vec4(0.0, 0.0, 0.0, mix(a, b, frameBlend) * facing * facing);
}
#endif
