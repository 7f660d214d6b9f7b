#version 450 core
// Decals laid on plan meshes, alpha blended.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  outColour = PlanDimmed(PlanMeshTexel(), PlanMeshDimmed() ? 1.0 : 0.0);
}
#endif
