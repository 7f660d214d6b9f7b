#version 450 core
// Meshes that receive plan shadows, seen from above into the plan-shadow picture: white where
// the sun reaches them, darkened by the darkness where the depth map has something nearer the
// sun.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShadowBlendBlock {
  mat4 blendWorldToPlan;
  mat4 blendWorldToLight;
  vec4 blendShadow;  // darkness, depth bias, alpha threshold
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 0) out vec2 blendUv;
layout(location = 1) out vec4 blendLight;
void main() {
  blendUv = vec2(inPositionU.w, inNormalV.w);
  blendLight = vec4(inPositionU.xyz, 1.0) * blendWorldToLight;
  gl_Position = vec4(inPositionU.xyz, 1.0) * blendWorldToPlan;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 blendUv;
layout(location = 1) in vec4 blendLight;
layout(binding = 0) uniform sampler2D shadowDepth;
layout(binding = 1) uniform sampler2D blendTexture;
layout(location = 0) out vec4 outColour;
void main() {
  if (blendShadow.z > 0.0 && texture(blendTexture, blendUv).a < blendShadow.z) discard;
  const vec3 light = blendLight.xyz / blendLight.w;
  // Clip space to the map's texels: y +1 is its top row.
  const vec2 uv = vec2(light.x * 0.5 + 0.5, 0.5 - light.y * 0.5);
  float shade = 1.0;
  if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0)))) {
    const float nearest = texture(shadowDepth, uv).r;
    if (light.z - blendShadow.y > nearest) shade = 1.0 - blendShadow.x;
  }
  outColour = vec4(vec3(shade), 1.0);
}
#endif
