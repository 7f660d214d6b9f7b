#version 450 core
// Clipping masks of a photo design: writes depth where the mask covers.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 colour = PlanMeshTexel();
  if (colour.a < 0.5) discard;
  outColour = colour;
}
#endif
