#version 450 core
// Textured meshes of the plan, opaque (kAccent: accents over their hosts).
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 colour = PlanMeshTexel();
  if (colour.a < 0.5) discard;
  outColour = PlanDimmed(vec4(colour.rgb, 1.0), PlanMeshDimmed() ? 1.0 : 0.0);
}
#endif
