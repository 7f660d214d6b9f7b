#version 450 core
// The minimal program of entries whose own program comes with their shader family: it links
// with the shared blocks and draws nothing visible.
#include "utils.glsl"
#include "meshinc.glsl"
#include "selglow.glsl"
#include "wind.glsl"

#ifdef STAGE_VS
void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }
#endif

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = vec4(0.0); }
#endif
