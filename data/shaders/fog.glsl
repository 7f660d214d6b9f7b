#version 450 core
// Distance fog: the copied colour mixed toward the hour's fog colour by the distance beyond the
// fog start, thinning above the fog height.
#include "utils.glsl"
#include "fullscreen.glsl"
#include "gbufferinc.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D colourCopy;
layout(binding = 1) uniform sampler2D sceneFlags;
layout(binding = 2) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;
void main() {
  // Fog values: start, falloff, amount, height, colour (linear).
  float start = passOptions52[0];
  float falloff = passOptions52[1];
  float amount = clamp(passOptions52[2], 0.0, 1.0);
  float height = passOptions52[3];
  vec3 fogColour = passOptions68;
  vec4 colour = texelFetch(colourCopy, ivec2(gl_FragCoord.xy), 0);
  float viewZ = texelFetch(linearDepth, ivec2(gl_FragCoord.xy), 0).r;
  vec3 world = WorldFromDepth(gl_FragCoord.xy, viewZ);
  float distance = length(world - passEye);
  float fog = 1.0 - exp(-max(distance - start, 0.0) * falloff);
  // Above the fog height the fog thins over the same height again.
  if (height > 0.0) fog *= clamp(1.0 - (world.y - height) / height, 0.0, 1.0);
  outColour = vec4(mix(colour.rgb, fogColour, clamp(fog * amount, 0.0, 1.0)), colour.a);
}
#endif
