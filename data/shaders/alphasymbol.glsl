#version 450 core
// A plant symbol over the scene of a view that is neither plan nor perspective: the symbol's
// picture on the screen quad, tinted by its colour, alpha blended.
#include "utils.glsl"
#include "planinc.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform AlphaSymbolBlock {
  mat4 symbolPlacement;  // screen quad to clip space
  vec4 symbolColour;     // linear
  float symbolDim;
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
layout(location = 0) out vec4 outColour;
void main() { outColour = PlanDimmed(texture(symbolTexture, symbolUv) * symbolColour, symbolDim); }
#endif
