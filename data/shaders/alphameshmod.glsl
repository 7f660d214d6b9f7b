#version 450 core
// Meshes that darken what lies behind them by their colour (stains, tinted films): the scene
// colour is multiplied by the colour, faded towards white where the colour is see-through and
// where fog hides the surface.
#include "utils.glsl"
#include "meshinc.glsl"
#include "alphameshinc.glsl"

#ifdef STAGE_PS
void main() {
  vec4 colour = texture(meshTexture, inVertex.uv) * meshColour;
  vec3 tint = mix(vec3(1.0), colour.rgb, clamp(colour.a, 0.0, 1.0));
  outColour = vec4(mix(tint, vec3(1.0), AlphaFogCover(inVertex.world)), 1.0);
}
#endif
