#version 450 core
// A screen sprite: the screen quad placed by its matrix, its texture coordinates transformed,
// texture times colour.
#include "utils.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform SpriteBlock {
  mat4 spritePlacement;  // screen quad to clip space
  vec4 spriteURow;       // texture-coordinate rows applied to (u, v, 0, 1)
  vec4 spriteVRow;
  vec4 spriteColour;  // linear
};

#ifdef STAGE_VS
layout(location = 0) out vec2 spriteUv;
void main() {
  const vec4 t = vec4(inUv, 0.0, 1.0);
  spriteUv = vec2(dot(t, spriteURow), dot(t, spriteVRow));
  gl_Position = vec4(inPosition, 1.0) * spritePlacement;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 spriteUv;
layout(binding = 0) uniform sampler2D spriteTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(spriteTexture, spriteUv) * spriteColour; }
#endif
