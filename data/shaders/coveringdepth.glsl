#version 450 core
// Coverings into a depth map.
#include "meshdepthinc.glsl"
