#version 450 core
// A wide line over the 3D scene: the plan's wide-line strip seen through the pass camera, its
// line-type texture dashing it along the line, alpha blended.
#include "planshapeinc.glsl"
#include "planinc.glsl"

#ifdef STAGE_PS
void main() { outColour = PlanDimmed(texture(shapeTexture, shapeUv) * shapeColour, shapeDim); }
#endif
