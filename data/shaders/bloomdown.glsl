#version 450 core
// One step down the bloom chain: a 4x4 box of the source through four bilinear taps.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BloomBlock {
  vec4 bloom;  // x, y: one source texel
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec2 t = bloom.xy;
  vec3 sum = texture(sourceTexture, screenUv + vec2(-t.x, -t.y)).rgb +
             texture(sourceTexture, screenUv + vec2(t.x, -t.y)).rgb +
             texture(sourceTexture, screenUv + vec2(-t.x, t.y)).rgb +
             texture(sourceTexture, screenUv + vec2(t.x, t.y)).rgb;
  outColour = vec4(sum * 0.25, 1.0);
}
#endif
