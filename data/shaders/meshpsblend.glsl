#version 450 core
// Plan-shadow casters shifted along the shadow direction into the shadow mask: the shadow
// colour wherever the identity map under the pixel shows another caster or none. A cut-out
// caster (a leaf card) casts only where its picture is solid.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShadowBlendBlock {
  mat4 blendWorld;          // shifted
  mat4 blendTextureMatrix;  // clip space of the plan to the identity map's texels
  vec4 blendShadowColour;   // linear
  vec4 blendIdentity;
  vec4 blendUvRow0;
  vec4 blendUvRow1;
  vec4 blendCutout;  // x: the material's opacity, y: 1 to test the picture's alpha
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 0) out vec4 blendMapPosition;
layout(location = 1) out vec2 blendPictureUv;
void main() {
  const vec3 uv = vec3(inPositionU.w, inNormalV.w, 1.0);
  blendPictureUv = vec2(dot(blendUvRow0.xyz, uv), dot(blendUvRow1.xyz, uv));
  const vec4 world = vec4(inPositionU.xyz, 1.0) * blendWorld;
  blendMapPosition = world * blendTextureMatrix;
  gl_Position = world * passViewProjection;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec4 blendMapPosition;
layout(location = 1) in vec2 blendPictureUv;
layout(binding = 0) uniform sampler2D identityMap;
layout(binding = 1) uniform sampler2D cutoutPicture;
layout(location = 0) out vec4 outColour;
void main() {
  if (blendCutout.y > 0.5 && texture(cutoutPicture, blendPictureUv).a * blendCutout.x < 0.5)
    discard;
  const vec4 under = texture(identityMap, blendMapPosition.xy / blendMapPosition.w);
  // The identity channels hold multiples of 1/255: half a step tells them apart.
  if (under.a > 0.5 && all(lessThan(abs(under.rgb - blendIdentity.rgb), vec3(0.5 / 255.0))))
    discard;
  outColour = blendShadowColour;
}
#endif
