#version 450 core
// A screen-space sprite of the plan: the screen quad placed by its matrix, texture times
// colour.
#include "utils.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform PlanSpriteBlock {
  mat4 spritePlacement;  // screen quad to clip space
  vec4 spriteColour;     // linear
};

#ifdef STAGE_VS
layout(location = 0) out vec2 spriteUv;
void main() {
  spriteUv = inUv;
  gl_Position = vec4(inPosition, 1.0) * spritePlacement;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 spriteUv;
layout(binding = 0) uniform sampler2D spriteTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(spriteTexture, spriteUv) * spriteColour; }
#endif
