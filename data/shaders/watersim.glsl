#version 450 core
// One step of a ripple simulation. Each texel holds the water height now (red) and one step
// ago (green); the new height follows the discrete wave equation over the four neighbours,
// damped so that rings fade. Edges reflect: a neighbour outside the grid is the texel itself.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform WaterSimBlock {
  vec2 simTexel;   // 1 / width, 1 / height
  float simDamping;
  float simFlow;   // cells a step the state drifts downstream (streams)
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D stateTexture;
layout(location = 0) out vec4 outState;

float HeightAt(ivec2 p, ivec2 size) { return texelFetch(stateTexture, clamp(p, ivec2(0), size - 1), 0).r; }

void main() {
  ivec2 size = textureSize(stateTexture, 0);
  ivec2 p = ivec2(gl_FragCoord.xy) - ivec2(0, int(round(simFlow)));
  vec2 here = texelFetch(stateTexture, clamp(p, ivec2(0), size - 1), 0).rg;
  float around = HeightAt(p + ivec2(1, 0), size) + HeightAt(p - ivec2(1, 0), size) +
                 HeightAt(p + ivec2(0, 1), size) + HeightAt(p - ivec2(0, 1), size);
  float next = (around * 0.5 - here.g) * simDamping;
  outState = vec4(clamp(next, -8.0, 8.0), here.r, 0.0, 1.0);
}
#endif
