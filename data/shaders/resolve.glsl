#version 450 core
// The accumulated samples times their scale (one over the sample count).
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform ResolveBlock {
  vec4 resolveScale;
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D accumulationTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(accumulationTexture, screenUv) * resolveScale; }
#endif
