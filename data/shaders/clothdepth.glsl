#version 450 core
// Cloth into a depth map (shadow cascades, spot-light maps).
#define CLOTH_DEPTH 1
#include "clothinc.glsl"
