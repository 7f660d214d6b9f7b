#version 450 core
// Distance fog: the final colour mixed toward the hour's fog colour by the distance beyond the
// fog start, thinning above the fog height. The blend lays the fog colour over the final colour
// by its cover and keeps the alpha, so the pass needs no copy of the colour and leaves the
// pixels before the fog start alone.
#include "utils.glsl"
#include "fullscreen.glsl"
#include "gbufferinc.glsl"

#ifdef STAGE_PS
#include "foginc.glsl"

layout(binding = 2) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;
void main() {
  float viewZ = texelFetch(linearDepth, ivec2(gl_FragCoord.xy), 0).r;
  float cover = FogCover(WorldFromDepth(gl_FragCoord.xy, viewZ));
  if (!(cover > 0.0)) discard;
  outColour = vec4(FogColour(), cover);
}
#endif
