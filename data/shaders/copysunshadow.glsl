#version 450 core
// Copies the red channel of an image of the target's size into the sun-shadow mask.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = vec4(texelFetch(sourceTexture, ivec2(gl_FragCoord.xy), 0).r, 0.0, 0.0, 0.0); }
#endif
