#version 450 core
// Meshes into the snow-cover depth map seen from above.
#include "meshdepthinc.glsl"
