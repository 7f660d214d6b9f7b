#version 450 core
// Skinned meshes into a depth map (shadow cascades, spot-light maps).
#include "skindepthinc.glsl"
