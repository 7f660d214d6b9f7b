#version 450 core
// One direction of a separable Gaussian blur of NTAPS taps (5, 9 or 15) along the texel step.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BlurBlock {
  vec4 blurStep;  // x, y: one texel along the blur's direction
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() {
  const int half_taps = NTAPS / 2;
  // A standard deviation of a third of the half width keeps the tails small.
  const float sigma = max(float(half_taps) / 3.0, 0.5);
  vec4 sum = vec4(0.0);
  float weights = 0.0;
  for (int i = -half_taps; i <= half_taps; ++i) {
    float w = exp(-0.5 * float(i * i) / (sigma * sigma));
    sum += texture(sourceTexture, screenUv + blurStep.xy * float(i)) * w;
    weights += w;
  }
  outColour = sum / weights;
}
#endif
