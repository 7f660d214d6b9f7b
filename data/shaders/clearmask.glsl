#version 450 core
// Writes the channel mask; the blend state keeps target x (1 - mask).
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(std140, binding = 1) uniform ClearMaskBlock {
  vec4 clearChannels;
};
layout(location = 0) out vec4 outColour;
void main() { outColour = clearChannels; }
#endif
