#version 450 core
// Blends the source texture over the whole target by its alpha (the blend state blends).
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(sourceTexture, screenUv); }
#endif
