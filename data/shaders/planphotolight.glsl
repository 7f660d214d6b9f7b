#version 450 core
// Lights of a photo design: brightens what is drawn (the target times the light plus
// itself).
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 light = PlanMeshTexel();
  outColour = vec4(light.rgb * light.a, light.a);
}
#endif
