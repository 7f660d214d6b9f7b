#version 450 core
// Cloth of selected and highlighted objects into the stencil buffer for the selection glow.
#define CLOTH_DEPTH 1
#define GLOW_SILHOUETTE 1
#include "clothinc.glsl"
