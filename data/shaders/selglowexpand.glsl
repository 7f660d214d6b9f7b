#version 450 core
// Widens the glow silhouettes of glow target A: red (selected) and green (highlighted) become
// the largest value within a disc of kRadius pixels; blue and alpha keep the pixel's own red and
// green, so that the edge pass knows the inside of each silhouette.
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D glowTexture;
layout(location = 0) out vec4 outColour;
const int kRadius = 3;
void main() {
  ivec2 size = textureSize(glowTexture, 0);
  ivec2 centre = ivec2(gl_FragCoord.xy);
  vec2 own = texelFetch(glowTexture, centre, 0).rg;
  vec2 widened = own;
  for (int y = -kRadius; y <= kRadius; ++y)
    for (int x = -kRadius; x <= kRadius; ++x) {
      if (x * x + y * y > kRadius * kRadius) continue;
      ivec2 at = clamp(centre + ivec2(x, y), ivec2(0), size - 1);
      widened = max(widened, texelFetch(glowTexture, at, 0).rg);
    }
  outColour = vec4(widened, own);
}
#endif
