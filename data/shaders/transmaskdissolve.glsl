#version 450 core
// The mask of a dissolve: where the mask texture (a noise) lies below the value the new
// picture shows. The threshold is widened by a soft band so that value 0 shows none of it and
// value 1 all of it, with no hard pixel steps in between.
#include "transmaskinc.glsl"

#ifdef STAGE_PS
const float kSoftness = 0.05;
void main() {
  float level = texture(maskTexture, screenUv).r;
  float threshold = clamp(maskValue.x, 0.0, 1.0) * (1.0 + 2.0 * kSoftness) - kSoftness;
  float shown = clamp((threshold - level) / (2.0 * kSoftness) + 0.5, 0.0, 1.0);
  outColour = vec4(vec3(shown), 1.0);
}
#endif
