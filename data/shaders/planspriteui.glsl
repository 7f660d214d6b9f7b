#version 450 core
// A screen-space sprite of the plan: the screen quad placed by its matrix, texture times
// colour.
#include "utils.glsl"
#include "screenquadinc.glsl"

// A run of sprites of one texture is one instanced draw: instance i reads sprite i.
struct PlanSprite {
  mat4 placement;  // screen quad to clip space
  vec4 colour;     // linear
};
layout(std140, binding = 1) uniform PlanSpriteBlock {
  PlanSprite sprites[200];
};

#ifdef STAGE_VS
layout(location = 0) out vec2 spriteUv;
layout(location = 1) flat out vec4 spriteColour;
void main() {
  spriteUv = inUv;
  spriteColour = sprites[gl_InstanceID].colour;
  gl_Position = vec4(inPosition, 1.0) * sprites[gl_InstanceID].placement;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 spriteUv;
layout(location = 1) flat in vec4 spriteColour;
layout(binding = 0) uniform sampler2D spriteTexture;
layout(location = 0) out vec4 outColour;
void main() {
#if defined(kUntextured)
  // Sprites of the white texture: it reads 1 everywhere, and not sampling it matters on the
  // software device, where an anisotropic read costs several times the rest of the pixel.
  outColour = spriteColour;
#else
  outColour = texture(spriteTexture, spriteUv) * spriteColour;
#endif
}
#endif
