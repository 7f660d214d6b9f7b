#version 450 core
// Blends a transition's picture over the target through its mask: the mask's red channel is
// the share of the picture (alpha blending).
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D pictureTexture;
layout(binding = 1) uniform sampler2D maskTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec3 picture = texture(pictureTexture, screenUv).rgb;
  float share = clamp(texture(maskTexture, screenUv).r, 0.0, 1.0);
  outColour = vec4(picture, share);
}
#endif
