// The plan's mesh programs: instanced mesh vertices through the camera the item was queued
// with, into the plan colour target only. `PlanMeshTexel` is the texture times the colour.
#include "utils.glsl"
#include "meshinc.glsl"
#include "planinc.glsl"

#ifdef STAGE_VS
layout(location = 0) out vec2 planUv;
void main() {
  const vec3 world = InstancePosition(inPositionU.xyz);
  planUv = MeshUv(vec2(inPositionU.w, inNormalV.w));
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 planUv;
layout(binding = 0) uniform sampler2D planTexture;
layout(binding = 1) uniform sampler2D planSecondTexture;
layout(location = 0) out vec4 outColour;
vec4 PlanMeshTexel() { return texture(planTexture, planUv) * meshColour; }
// Objects shown dimmed carry flag bit 0x08.
bool PlanMeshDimmed() { return (int(meshFlags * 255.0 + 0.5) & 8) != 0; }
#endif
