#version 450 core
// The snap grid of the plan view, drawn under everything else.
#include "gridplaneinc.glsl"
