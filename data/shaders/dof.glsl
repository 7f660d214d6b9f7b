#version 450 core
// Depth of field: the sharp picture inside the focus band, the blurred one beyond it, with a
// smooth change over the band's half width.
#include "utils.glsl"
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform DofBlock {
  float dofNear;      // where the sharp band starts
  float dofRange;     // the focus range
  float dofHalf;      // half the band, at least 48
  float dofStrength;  // 0..1
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sharpColour;
layout(binding = 1) uniform sampler2D blurredColour;
layout(binding = 2) uniform sampler2D linearDepth;
layout(location = 0) out vec4 outColour;
void main() {
  float viewZ = texelFetch(linearDepth, ivec2(gl_FragCoord.xy), 0).r;
  float far = dofNear + 2.0 * dofHalf;
  float outside = max(dofNear - viewZ, viewZ - far);
  float blur = clamp(outside / dofHalf, 0.0, 1.0) * clamp(dofStrength, 0.0, 1.0);
  // Texel for texel: the sharp picture must not be filtered at all.
  vec4 sharp = texelFetch(sharpColour, ivec2(gl_FragCoord.xy), 0);
  vec4 blurred = texture(blurredColour, screenUv);
  outColour = vec4(mix(sharp.rgb, blurred.rgb, blur), sharp.a);
}
#endif
