#version 450 core
// An embedded document (PDF page, OLE picture) in the plan: the screen quad placed on the
// visible part of the object by the item's matrix, its texture over it.
#include "utils.glsl"
#include "planinc.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform EmbedBlock {
  mat4 embedPlacement;  // the unit quad onto the visible part, in the world
  // Below 10 the near-white background fades: pixels within about exp(-background) of white.
  float embedBackground;
  float embedOpacity;
  float embedDim;
  float embedUnused;
};

#ifdef STAGE_VS
layout(location = 0) out vec2 embedUv;
void main() {
  embedUv = inUv;
  gl_Position = ToClip((vec4(inPosition, 1.0) * embedPlacement).xyz);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 embedUv;
layout(binding = 0) uniform sampler2D embedTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec4 colour = texture(embedTexture, embedUv);
  if (embedBackground < 10.0) {
    const float whiteness = min(colour.r, min(colour.g, colour.b));
    colour.a *= clamp((1.0 - whiteness) * exp(embedBackground), 0.0, 1.0);
  }
  colour.a *= embedOpacity;
  outColour = PlanDimmed(colour, embedDim);
}
#endif
