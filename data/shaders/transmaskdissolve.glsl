#version 450 core
// The mask of a dissolve: where the mask texture (a noise) lies below the value the new
// picture shows. The threshold is widened by a soft band so that value 0 shows none of it and
// value 1 all of it, with no hard pixel steps in between.
#include "screenquad.glsl"

layout(std140, binding = 1) uniform TransMaskBlock {
  mat4 maskMatrix;
  vec4 maskValue;  // x: the value, 0 .. 1
};

#ifdef STAGE_VS
void main() {
  screenUv = inQuadUv;
  gl_Position = vec4(inQuadPosition, 1.0) * maskMatrix;
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D maskTexture;
layout(location = 0) out vec4 outColour;
const float kSoftness = 0.05;
void main() {
  float level = texture(maskTexture, screenUv).r;
  float threshold = clamp(maskValue.x, 0.0, 1.0) * (1.0 + 2.0 * kSoftness) - kSoftness;
  float shown = clamp((threshold - level) / (2.0 * kSoftness) + 0.5, 0.0, 1.0);
  outColour = vec4(vec3(shown), 1.0);
}
#endif
