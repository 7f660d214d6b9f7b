#version 450 core
// One edge pass of the grass mask: each texel takes the smallest of its 3 x 3 neighbourhood,
// so grass stops short of the edges of what blocks it.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D source;
layout(location = 0) out vec4 outColour;
void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  ivec2 limit = textureSize(source, 0) - 1;
  float value = 1.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      value = min(value, texelFetch(source, clamp(pixel + ivec2(x, y), ivec2(0), limit), 0).r);
  outColour = vec4(value, value, value, 1.0);
}
#endif
