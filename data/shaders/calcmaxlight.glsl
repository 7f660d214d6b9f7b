#version 450 core
// The brightness stretch of a picture, in drawing passes. Step 0 keeps, for each block of 4 x 4
// source texels (clipped at the source's edges), the largest colour channel found in it; the
// steps repeat until one texel holds the largest of the picture. Step 1 divides the picture's
// colour by that texel's value (a black picture stays black) and makes it opaque.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform CalcMaxLightBlock {
  int calcStep;
  int sourceWidth;
  int sourceHeight;
  int reserved;
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(binding = 1) uniform sampler2D brightestTexture;
layout(location = 0) out vec4 outColour;
void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  if (calcStep == 0) {
    ivec2 first = texel * 4;
    ivec2 last = min(first + ivec2(3), ivec2(sourceWidth, sourceHeight) - 1);
    float brightest = 0.0;
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) {
        vec3 c = texelFetch(sourceTexture, ivec2(x, y), 0).rgb;
        brightest = max(brightest, max(c.r, max(c.g, c.b)));
      }
    }
    outColour = vec4(brightest, 0.0, 0.0, 1.0);
  } else {
    vec3 colour = texelFetch(sourceTexture, texel, 0).rgb;
    float brightest = texelFetch(brightestTexture, ivec2(0, 0), 0).r;
    outColour = vec4(brightest > 0.0 ? colour / brightest : colour, 1.0);
  }
}
#endif
