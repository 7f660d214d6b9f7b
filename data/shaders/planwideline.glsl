#version 450 core
// A wide line of the plan: its texture runs along the line (u) and across it (v), so a line
// type texture dashes it. Shapes, wide lines and gradients share one program, so that runs of
// them are drawn together.
#include "plangeominc.glsl"
