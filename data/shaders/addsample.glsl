#version 450 core
// One jittered sample, added (by the blend state) to the accumulation target.
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sampleTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(sampleTexture, screenUv); }
#endif
