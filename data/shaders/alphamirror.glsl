#version 450 core
// Mirrors: the pass's reflection picture at this pixel, tinted by the mirror's colour and
// blended by its alpha.
#include "utils.glsl"
#include "meshinc.glsl"
#include "alphameshinc.glsl"

#ifdef STAGE_PS
void main() {
  vec4 colour = texture(meshTexture, inVertex.uv) * meshColour;
  vec3 reflected = texture(meshSecondTexture, gl_FragCoord.xy * passSize.zw).rgb;
  outColour = vec4(reflected * colour.rgb, colour.a);
}
#endif
