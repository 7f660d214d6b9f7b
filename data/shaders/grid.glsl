#version 450 core
// The perspective grid: its lines where the mask marks the ground, at the world position that
// each pixel's view depth gives, alpha blended over the scene colour.
#include "gridinc.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D gridMask;
layout(binding = 1) uniform sampler2D sceneDepth;  // view depth
layout(location = 0) out vec4 outColour;
void main() {
  const ivec2 pixel = ivec2(gl_FragCoord.xy);
  const float mask = texelFetch(gridMask, pixel, 0).r;
  const float depth = texelFetch(sceneDepth, pixel, 0).r;
  // The view ray through the pixel, scaled to the pixel's view depth.
  const vec2 ndc = vec2(gl_FragCoord.x * passSize.z * 2.0 - 1.0,
                        1.0 - gl_FragCoord.y * passSize.w * 2.0);
  vec4 ray = vec4(ndc, 1.0, 1.0) * passInverseProjection;
  ray.xyz /= ray.w;
  const vec3 view = ray.xyz * (depth / ray.z);
  const vec3 world = (vec4(view, 1.0) * passWorld).xyz;
  vec4 colour = GridColourAt(world);
  colour.a *= mask;
  outColour = colour;
}
#endif
