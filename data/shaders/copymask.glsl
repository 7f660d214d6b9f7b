#version 450 core
// Copies the rendered reflection into the reflection target where the mirror mask (the alpha of
// the sun-shadow target) is set, keeping what other mirrors left elsewhere. The colour's alpha
// says how much of the source shows, its rgb what shows instead; the mask's strength goes into
// the alpha, which the water reads as how far the mirror image holds.
#include "screenquad.glsl"

layout(std140, binding = 1) uniform CopyMaskBlock {
  mat4 quadMatrix;
  vec4 copyColour;
  vec4 copyScale;  // x: 1 / the destination's scale
};

#ifdef STAGE_VS
void main() {
  screenUv = inQuadUv;
  gl_Position = vec4(inQuadPosition, 1.0) * quadMatrix;
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(binding = 1) uniform sampler2D mirrorMask;
layout(location = 0) out vec4 outColour;
void main() {
  float mask = texture(mirrorMask, screenUv).a;
  if (mask <= 0.0) discard;
  vec3 source = texture(sourceTexture, screenUv).rgb;
  outColour = vec4(mix(copyColour.rgb, source, copyColour.a), mask);
}
#endif
