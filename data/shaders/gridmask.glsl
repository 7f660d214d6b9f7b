#version 450 core
// Marks the ground of a perspective view for the grid: 1 where a surface was drawn facing up.
#include "gridinc.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneDepth;    // view depth
layout(binding = 1) uniform sampler2D sceneNormals;  // normal * 0.5 + 0.5, alpha 1 where drawn
layout(location = 0) out vec4 outColour;
void main() {
  const ivec2 pixel = ivec2(gl_FragCoord.xy);
  const vec4 encoded = texelFetch(sceneNormals, pixel, 0);
  const vec3 normal = encoded.xyz * 2.0 - 1.0;
  const float drawn = encoded.a > 0.5 ? 1.0 : 0.0;
  outColour = vec4(drawn * smoothstep(0.7, 0.9, normal.y), 0.0, 0.0, 0.0);
}
#endif
