#version 450 core
// One step of the luminance reduction: each target texel is the weighted mean of a 32 x 32
// block of the source (red: log luminance, green: luminance, blue: weight; the target's blue
// is the block's mean weight). After the last step, from a source of 32 texels or fewer, red
// holds the scene's mean luminance (the exponent of the mean log luminance).
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() {
  ivec2 size = textureSize(sourceTexture, 0);
  ivec2 first = ivec2(gl_FragCoord.xy) * 32;
  vec3 sum = vec3(0.0);
  float count = 0.0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ivec2 p = first + ivec2(x, y);
      if (p.x >= size.x || p.y >= size.y) continue;
      vec3 t = texelFetch(sourceTexture, p, 0).rgb;
      sum += vec3(t.rg * t.b, t.b);
      count += 1.0;
    }
  }
  float weight = max(sum.b, 1.0e-6);
  vec2 mean = sum.rg / weight;
  if (size.x <= 32 && size.y <= 32) {
    outColour = vec4(exp(mean.r), mean.g, 1.0, 1.0);
  } else {
    outColour = vec4(mean, sum.b / max(count, 1.0), 1.0);
  }
}
#endif
