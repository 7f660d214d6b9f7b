#version 450 core
// Meshes of the plan filled with a gradient: the texture is the ramp, read along u (kAccent: over their hosts).
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  const int width = textureSize(planTexture, 0).x;
  const float x = clamp(planUv.x * float(width) - 0.5, 0.0, float(width - 1));
  const int left = int(floor(x));
  const vec4 ramp = mix(texelFetch(planTexture, ivec2(left, 0), 0),
                        texelFetch(planTexture, ivec2(min(left + 1, width - 1), 0), 0),
                        x - float(left));
  outColour = PlanDimmed(ramp * meshColour, PlanMeshDimmed() ? 1.0 : 0.0);
}
#endif
