#version 450 core
// The bright parts of the scene colour: what lies above the threshold, averaged over the four
// source texels each half-size pixel covers.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform BloomBlock {
  vec4 bloom;  // x, y: one source texel; z: threshold
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneColour;
layout(location = 0) out vec4 outColour;
void main() {
  vec2 h = bloom.xy * 0.5;
  vec3 sum = texture(sceneColour, screenUv + vec2(-h.x, -h.y)).rgb +
             texture(sceneColour, screenUv + vec2(h.x, -h.y)).rgb +
             texture(sceneColour, screenUv + vec2(-h.x, h.y)).rgb +
             texture(sceneColour, screenUv + vec2(h.x, h.y)).rgb;
  vec3 colour = sum * 0.25;
  // Damaged values (not a number, infinite) must not spread over the whole chain.
  colour = clamp(colour, vec3(0.0), vec3(65000.0));
  outColour = vec4(max(colour - vec3(bloom.z), vec3(0.0)), 1.0);
}
#endif
