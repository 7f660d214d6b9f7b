#version 450 core
// Grows a mask by one pixel each way: the largest value of the 3x3 neighbourhood.
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D maskTexture;
layout(location = 0) out vec4 outColour;
void main() {
  ivec2 size = textureSize(maskTexture, 0);
  ivec2 centre = ivec2(gl_FragCoord.xy);
  vec4 value = vec4(0.0);
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      value = max(value, texelFetch(maskTexture, clamp(centre + ivec2(x, y), ivec2(0), size - 1), 0));
  outColour = value;
}
#endif
