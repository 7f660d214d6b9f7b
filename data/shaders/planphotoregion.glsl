#version 450 core
// Textured ground regions of a photo design, alpha blended.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  outColour = PlanMeshTexel();
}
#endif
