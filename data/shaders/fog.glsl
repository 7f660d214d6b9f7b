#version 450 core
// Distance fog: the final colour mixed toward the hour's fog colour by the distance beyond the
// fog start, thinning above the fog height. The blend lays the fog colour over the final colour
// by its cover and keeps the alpha, so the pass needs no copy of the colour and leaves the
// pixels before the fog start alone.
#include "utils.glsl"
#include "fullscreen.glsl"
#include "gbufferinc.glsl"

#ifdef STAGE_PS
layout(binding = 2) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;
void main() {
  // Fog values: start, falloff, amount, height, colour (linear).
  float start = passOptions52[0];
  float falloff = passOptions52[1];
  float amount = clamp(passOptions52[2], 0.0, 1.0);
  float height = passOptions52[3];
  vec3 fogColour = passOptions68;
  float viewZ = texelFetch(linearDepth, ivec2(gl_FragCoord.xy), 0).r;
  vec3 world = WorldFromDepth(gl_FragCoord.xy, viewZ);
  float distance = length(world - passEye);
  float fog = 1.0 - exp(-max(distance - start, 0.0) * falloff);
  // Above the fog height the fog thins over the same height again.
  if (height > 0.0) fog *= clamp(1.0 - (world.y - height) / height, 0.0, 1.0);
  float cover = clamp(fog * amount, 0.0, 1.0);
  if (!(cover > 0.0)) discard;
  outColour = vec4(fogColour, cover);
}
#endif
