#version 450 core
// One step up the bloom chain: a 3x3 tent of the smaller level, blended over the larger one by
// the weight (the output alpha; the pipeline blends by source alpha).
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BloomBlock {
  vec4 bloom;  // x, y: one source texel; z: weight
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec2 t = bloom.xy;
  vec3 sum = vec3(0.0);
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) {
      float w = float((2 - abs(x)) * (2 - abs(y)));
      sum += texture(sourceTexture, screenUv + vec2(x, y) * t).rgb * w;
    }
  outColour = vec4(sum / 16.0, bloom.z);
}
#endif
