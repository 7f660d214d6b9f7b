#version 450 core
// Selected and highlighted skinned meshes into the stencil buffer for the selection glow.
#define GLOW_SILHOUETTE 1
#include "skindepthinc.glsl"
