#version 450 core
// Plants into a depth map; leaves are cut out by their texture.
#include "meshdepthinc.glsl"
