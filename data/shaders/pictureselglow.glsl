#version 450 core
// Selected pictures into the stencil buffer for the selection glow.
#include "meshdepthinc.glsl"
