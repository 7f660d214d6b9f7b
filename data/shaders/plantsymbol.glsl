#version 450 core
// A plant symbol of the plan. The main program draws the symbol; where a symbol of the same
// mass was drawn before (its id in the mass-id target), it shows the flat colour of the plant
// (its picture's mean colour, tinted by the symbol's colour) instead of the picture, so the
// outlines inside a mass of plants vanish. Compiled with kMassPass, the
// program writes the symbol's id where the symbol covers. A run of symbols is one draw of their
// quads, each vertex carrying its symbol's values and number in the run. Compiled with
// kCoverPass, the program writes the instance number where the symbol covers, kept at its
// least: a symbol of a run that merges with the run's symbols of its mass before it finds them
// there, since their ids are written only after the run.
#include "utils.glsl"
#include "planinc.glsl"
#include "screenquadinc.glsl"

#ifdef STAGE_VS
layout(location = 2) in vec4 inPlacement0;  // the columns of the screen quad's placement
layout(location = 3) in vec4 inPlacement1;  // in clip space
layout(location = 4) in vec4 inPlacement2;
layout(location = 5) in vec4 inPlacement3;
layout(location = 6) in vec4 inColour;     // linear
layout(location = 7) in vec4 inMassId;     // one byte of the id per channel
layout(location = 8) in vec4 inDimExtra;   // dim value, extra, merges with earlier ones, number
layout(location = 0) out vec2 symbolUv;
layout(location = 1) flat out vec4 symbolColour;
layout(location = 2) flat out vec4 symbolMassId;
layout(location = 3) flat out float symbolDim;
layout(location = 4) flat out vec2 symbolInstance;  // instance number, merges with earlier ones
void main() {
  symbolUv = inUv;
  symbolColour = inColour;
  symbolMassId = inMassId;
  symbolDim = inDimExtra.x;
  symbolInstance = vec2(inDimExtra.w, inDimExtra.z);
  gl_Position =
      vec4(inPosition, 1.0) * mat4(inPlacement0, inPlacement1, inPlacement2, inPlacement3);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 symbolUv;
layout(location = 1) flat in vec4 symbolColour;
layout(location = 2) flat in vec4 symbolMassId;
layout(location = 3) flat in float symbolDim;
layout(location = 4) flat in vec2 symbolInstance;
layout(binding = 0) uniform sampler2D symbolTexture;
layout(binding = 1) uniform sampler2D massIds;
layout(binding = 2) uniform sampler2D firstCover;  // the least instance number covering
layout(location = 0) out vec4 outColour;
// The mean colour of the picture's drawn part: the last level of its mip chain averages every
// texel, the transparent ones black, so dividing by the mean coverage leaves the drawn ones'
// mean. A picture without a chain gives its middle texel.
vec3 MassColour() {
  const vec4 mean =
      textureLod(symbolTexture, vec2(0.5), float(textureQueryLevels(symbolTexture) - 1));
  return mean.a > 1.0 / 255.0 ? clamp(mean.rgb / mean.a, 0.0, 1.0) : mean.rgb;
}
void main() {
  const vec4 picture = texture(symbolTexture, symbolUv);
#if defined(kCoverPass)
  if (picture.a < 0.5) discard;
  outColour = vec4(symbolInstance.x);
#elif defined(kMassPass)
  if (picture.a < 0.5) discard;
  outColour = symbolMassId;
#else
  vec4 colour = picture * symbolColour;
  const vec4 drawn = texelFetch(massIds, ivec2(gl_FragCoord.xy), 0);
  bool merged = all(lessThan(abs(drawn - symbolMassId), vec4(0.5 / 255.0)));
  if (symbolInstance.y > 0.5 && texelFetch(firstCover, ivec2(gl_FragCoord.xy), 0).r < symbolInstance.x)
    merged = true;
  if (merged) colour.rgb = MassColour() * symbolColour.rgb;
  outColour = PlanDimmed(colour, symbolDim);
#endif
}
#endif
