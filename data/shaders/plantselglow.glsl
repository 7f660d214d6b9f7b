#version 450 core
// Selected plants into the stencil buffer for the selection glow.
#include "meshdepthinc.glsl"
