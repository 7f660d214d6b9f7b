#version 450 core
// Clears the stencil where it equals the reference; writes no colour.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = vec4(0.0); }
#endif
