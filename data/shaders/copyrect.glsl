#version 450 core
// Copies a rectangle of the source into a rectangle of the target: the quad matrix places the
// quad, the texture matrix picks the source rectangle.
#include "screenquad.glsl"

layout(std140, binding = 1) uniform CopyRectBlock {
  mat4 quadMatrix;
  mat4 textureMatrix;
};

#ifdef STAGE_VS
void main() {
  // Rows 2 and 3 of the texture matrix both hold the offset: (u, v, 1, 0) takes it once.
  screenUv = (vec4(inQuadUv, 1.0, 0.0) * textureMatrix).xy;
  gl_Position = vec4(inQuadPosition, 1.0) * quadMatrix;
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(sourceTexture, screenUv); }
#endif
