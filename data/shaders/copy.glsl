#version 450 core
// Copies the source texture over the whole target: the quad matrix places the full-screen quad
// on the pass's viewport.
#include "screenquad.glsl"

layout(std140, binding = 1) uniform CopyBlock {
  mat4 quadMatrix;
};

#ifdef STAGE_VS
void main() {
  screenUv = inQuadUv;
  gl_Position = vec4(inQuadPosition, 1.0) * quadMatrix;
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(sourceTexture, screenUv); }
#endif
