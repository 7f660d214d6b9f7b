#version 450 core
// Opaque meshes into a depth map (shadow cascades, spot-light maps).
#include "meshdepthinc.glsl"
