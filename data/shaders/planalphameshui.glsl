#version 450 core
// Transparent interface meshes of the plan (handles, previews), alpha blended.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  outColour = PlanMeshTexel();
}
#endif
