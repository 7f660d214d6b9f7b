#version 450 core
// Thin interface lines in one colour; the vertices are clip-space positions.
#include "utils.glsl"

layout(std140, binding = 1) uniform LineUIBlock {
  vec4 lineColour;
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPosition;
void main() { gl_Position = inPosition; }
#endif

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = lineColour; }
#endif
