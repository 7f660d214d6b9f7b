#version 450 core
// A textured, coloured outline fill of the plan (alpha from the texture, so line types dash).
// Shapes, wide lines and gradients share one program, so that runs of them are drawn together.
#include "plangeominc.glsl"
