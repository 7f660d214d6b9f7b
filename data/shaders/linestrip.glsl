#version 450 core
// Line strips through the pass camera, in one colour.
#include "utils.glsl"
#include "colourinc.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
void main() { gl_Position = ToClip(inPosition); }
#endif

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = itemColour; }
#endif
