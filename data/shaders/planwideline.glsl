#version 450 core
// A wide line of the plan: its texture runs along the line (u) and across it (v), so a line
// type texture dashes it.
#include "planshapeinc.glsl"
#include "planinc.glsl"

#ifdef STAGE_PS
void main() { outColour = PlanDimmed(texture(shapeTexture, shapeUv) * shapeColour, shapeDim); }
#endif
