#version 450 core
// Coverings into a depth map: only as far down as the blind is drawn.
#define kCovering 1
#include "meshdepthinc.glsl"
