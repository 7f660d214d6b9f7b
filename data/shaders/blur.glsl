#version 450 core
// One direction of a separable Gaussian blur of NTAPS taps (5, 9 or 15), texel by texel along
// the axis; taps beyond the edge repeat the edge texel. Source and target have one size, so each
// tap is one texel read: no filtering, which on a software device costs four reads and their
// blend for every tap.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BlurBlock {
  vec4 blurAxis;  // x, y: (1, 0) across, (0, 1) down
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() {
  const int half_taps = NTAPS / 2;
  // A standard deviation of a third of the half width keeps the tails small.
  const float sigma = max(float(half_taps) / 3.0, 0.5);
  const ivec2 axis = ivec2(blurAxis.xy);
  const ivec2 last = textureSize(sourceTexture, 0) - 1;
  const ivec2 at = ivec2(gl_FragCoord.xy);
  vec4 sum = vec4(0.0);
  float weights = 0.0;
  for (int i = -half_taps; i <= half_taps; ++i) {
    float w = exp(-0.5 * float(i * i) / (sigma * sigma));
    sum += texelFetch(sourceTexture, clamp(at + axis * i, ivec2(0), last), 0) * w;
    weights += w;
  }
  outColour = sum / weights;
}
#endif
