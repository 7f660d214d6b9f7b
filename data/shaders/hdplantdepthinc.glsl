// High-detail plants depth or stencil only: swayed like the scene's plants, leaves cut out,
// trimmed branches and dithered pixels left out. No colour is written unless GLOW_SILHOUETTE.
#include "utils.glsl"
#include "meshinc.glsl"
#include "hdplantinc.glsl"
#ifdef GLOW_SILHOUETTE
#include "selglow.glsl"
#endif

#ifdef STAGE_VS
layout(location = 0) out vec2 depthUv;
layout(location = 1) out vec2 depthTrim;
void main() {
  vec3 world = InstancePosition(PlantSway(inPositionU.xyz));
  depthUv = MeshUv(vec2(inPositionU.w, inNormalV.w));
  depthTrim = vec2(inTrim, instanceInfo.y);
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 depthUv;
layout(location = 1) in vec2 depthTrim;
layout(binding = 0) uniform sampler2D meshTexture;
layout(binding = 1) uniform sampler2D ditherTexture;
#ifdef GLOW_SILHOUETTE
layout(location = 0) out vec4 outGlow;
#endif
void main() {
  if (depthTrim.y > 0.0 && depthTrim.x < depthTrim.y) discard;
  if (PlantDithered(ditherTexture)) discard;
  if (PlantCoverage(meshTexture, depthUv) * meshColour.a < 0.5) discard;
#ifdef GLOW_SILHOUETTE
  outGlow = IsSelectedFlag(meshFlags) ? vec4(1.0, 0.0, 0.0, 0.0) : vec4(0.0, 1.0, 0.0, 0.0);
#endif
}
#endif
