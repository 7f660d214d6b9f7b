#version 450 core
// One direction of a separable Gaussian blur of NTAPS taps (5, 9 or 15); source and target have
// one size.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BlurBlock {
  vec4 blurAxis;  // x, y: (1, 0) across, (0, 1) down
};

#ifdef STAGE_PS
#include "blurinc.glsl"
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = BlurTaps(sourceTexture, ivec2(gl_FragCoord.xy), ivec2(blurAxis.xy)); }
#endif
