#version 450 core
// An embedded document (PDF page, OLE picture) in the plan: the screen quad placed on the
// visible part of the object by the item's matrix, its texture over it.
#include "utils.glsl"
#include "planinc.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform EmbedBlock {
  mat4 embedPlacement;  // the unit quad onto the visible part, in the world
  float embedDim;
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
void main() { outColour = PlanDimmed(texture(embedTexture, embedUv), embedDim); }
#endif
