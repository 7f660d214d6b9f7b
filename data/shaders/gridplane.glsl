#version 450 core
// The snap grid on a large plane over the ground (top views, and with the planar grid on).
#include "gridplaneinc.glsl"
