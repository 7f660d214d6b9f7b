#version 450 core
// A gradient fill of the plan: the texture is the colour ramp, read along u. Shapes, wide lines
// and gradients share one program, so that runs of them are drawn together.
#define kGradientRamp 1
#include "plangeominc.glsl"
