#version 450 core
// The background photo of a photo design, opaque.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  outColour = vec4(PlanMeshTexel().rgb, 1.0);
}
#endif
