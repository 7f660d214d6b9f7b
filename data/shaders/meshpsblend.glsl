#version 450 core
// Plan-shadow casters shifted along the shadow direction into the shadow mask: the shadow
// colour wherever the identity map under the pixel shows another caster or none.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShadowBlendBlock {
  mat4 blendWorld;          // shifted
  mat4 blendTextureMatrix;  // clip space of the plan to the identity map's texels
  vec4 blendShadowColour;   // linear
  vec4 blendIdentity;
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 0) out vec4 blendMapPosition;
void main() {
  const vec4 world = vec4(inPositionU.xyz, 1.0) * blendWorld;
  blendMapPosition = world * blendTextureMatrix;
  gl_Position = world * passViewProjection;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec4 blendMapPosition;
layout(binding = 0) uniform sampler2D identityMap;
layout(location = 0) out vec4 outColour;
void main() {
  const vec4 under = texture(identityMap, blendMapPosition.xy / blendMapPosition.w);
  // The identity channels hold multiples of 1/255: half a step tells them apart.
  if (under.a > 0.5 && all(lessThan(abs(under.rgb - blendIdentity.rgb), vec3(0.5 / 255.0))))
    discard;
  outColour = blendShadowColour;
}
#endif
