#version 450 core
// Selected plants into the stencil buffer for the selection glow.
// Each silhouette pixel adds the selected marker (red) to glow target A.
#define GLOW_SILHOUETTE 1
#include "meshdepthinc.glsl"
