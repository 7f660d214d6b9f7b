#version 450 core
// Copies the source texture over the whole target, filtered (resampled when sizes differ).
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(sourceTexture, screenUv); }
#endif
