#version 450 core
// A plant symbol of the plan. The main program draws the symbol; where a symbol of the same
// mass was drawn before (its id in the mass-id target), it shows the flat colour instead of
// the picture, so the outlines inside a mass of plants vanish. Compiled with kMassPass, the
// program writes the symbol's id where the symbol covers.
#include "utils.glsl"
#include "planinc.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform PlantSymbolBlock {
  mat4 symbolPlacement;  // screen quad to clip space
  vec4 symbolColour;     // linear
  vec4 symbolMassId;     // one byte of the id per channel
  float symbolDim;
  float symbolExtra;
};

#ifdef STAGE_VS
layout(location = 0) out vec2 symbolUv;
void main() {
  symbolUv = inUv;
  gl_Position = vec4(inPosition, 1.0) * symbolPlacement;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 symbolUv;
layout(binding = 0) uniform sampler2D symbolTexture;
layout(binding = 1) uniform sampler2D massIds;
layout(location = 0) out vec4 outColour;
void main() {
  const vec4 picture = texture(symbolTexture, symbolUv);
#ifdef kMassPass
  if (picture.a < 0.5) discard;
  outColour = symbolMassId;
#else
  vec4 colour = picture * symbolColour;
  const vec4 drawn = texelFetch(massIds, ivec2(gl_FragCoord.xy), 0);
  if (all(lessThan(abs(drawn - symbolMassId), vec4(0.5 / 255.0)))) colour.rgb = symbolColour.rgb;
  outColour = PlanDimmed(colour, symbolDim);
#endif
}
#endif
