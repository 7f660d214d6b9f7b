#version 450 core
// Selected and highlighted high-detail plants into the stencil buffer for the selection glow.
#define GLOW_SILHOUETTE 1
#include "hdplantdepthinc.glsl"
