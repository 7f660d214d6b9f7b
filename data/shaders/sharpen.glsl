#version 450 core
// An unsharp mask of the finished picture: the pixel pushed away from the mean of its four
// neighbours. Picture edges repeat their border pixels (clamped sampling), so a flat picture
// stays unchanged.
#include "screenquad.glsl"

#ifdef STAGE_VS
void main() {
  screenUv = inQuadUv;
  gl_Position = vec4(inQuadPosition, 1.0);
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D pictureTexture;
layout(location = 0) out vec4 outColour;
// How far a pixel is pushed from its neighbours' mean.
const float kStrength = 0.25;
void main() {
  vec2 t = 1.0 / vec2(textureSize(pictureTexture, 0));
  vec4 centre = texture(pictureTexture, screenUv);
  vec4 around = texture(pictureTexture, screenUv + vec2(t.x, 0.0)) +
                texture(pictureTexture, screenUv - vec2(t.x, 0.0)) +
                texture(pictureTexture, screenUv + vec2(0.0, t.y)) +
                texture(pictureTexture, screenUv - vec2(0.0, t.y));
  vec4 sharpened = centre + (centre - around * 0.25) * kStrength;
  outColour = vec4(max(sharpened.rgb, vec3(0.0)), centre.a);
}
#endif
