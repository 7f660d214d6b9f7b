#version 450 core
// The scene's luminance for automatic exposure: the final colour stretched over a square target,
// as the log of its luminance (red), the luminance itself (green) and the pixel's weight (blue).
#include "utils.glsl"
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform LumSceneBlock {
  vec2 lumHalfSize;  // half the pass size in pixels
  float lumScale;    // 1 / (max(half width, half height) / 2)
  float lumUnused;
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneColour;
layout(location = 0) out vec4 outColour;
void main() {
  vec3 c = max(texture(sceneColour, screenUv).rgb, vec3(0.0));
  float luminance = dot(c, vec3(0.2126, 0.7152, 0.0722));
  // Pixels towards the corners count less: the centre of the picture sets the exposure.
  vec2 offset = (screenUv - 0.5) * 2.0 * lumHalfSize * lumScale * 0.5;
  float weight = clamp(1.25 - 0.5 * dot(offset, offset), 0.25, 1.0);
  outColour = vec4(log(luminance + 1.0e-4), luminance, weight, 1.0);
}
#endif
