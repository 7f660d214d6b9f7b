#version 450 core
// Transparent meshes of the plan, premultiplied.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 colour = PlanMeshTexel();
  outColour = vec4(colour.rgb * colour.a, colour.a);
}
#endif
