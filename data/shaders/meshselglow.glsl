#version 450 core
// Selected meshes into the stencil buffer for the selection glow.
#include "meshdepthinc.glsl"
