#version 450 core
// High-detail plants into a depth map (shadow cascades, spot-light maps).
#include "hdplantdepthinc.glsl"
