#version 450 core
// The global illumination's light from its sums: rays from directions spread evenly over the
// sphere estimate the light arriving at a surface, divided by pi as the diffuse lighting
// takes it (4 / count times the sum of light x cosine).
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sums;
layout(location = 0) out vec4 outLight;

void main() {
  vec4 sum = texelFetch(sums, ivec2(gl_FragCoord.xy), 0);
  outLight = vec4(4.0 * sum.rgb / max(sum.a, 1.0), 1.0);
}
#endif
