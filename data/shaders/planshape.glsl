#version 450 core
// A textured, coloured outline fill of the plan (alpha from the texture, so line types dash).
#include "planshapeinc.glsl"
#include "planinc.glsl"

#ifdef STAGE_PS
void main() { outColour = PlanDimmed(texture(shapeTexture, shapeUv) * shapeColour, shapeDim); }
#endif
