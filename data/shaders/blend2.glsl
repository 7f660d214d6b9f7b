#version 450 core
// One face of one level of two cube maps blended: (1 - weight) x first + weight x second.
// Sources and target have the same size, so each pixel reads its own texel.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BlendBlock {
  float blendWeight;
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D firstTexture;
layout(binding = 1) uniform sampler2D secondTexture;
layout(location = 0) out vec4 outColour;
void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  outColour = mix(texelFetch(firstTexture, texel, 0), texelFetch(secondTexture, texel, 0),
                  blendWeight);
}
#endif
