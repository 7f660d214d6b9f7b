#version 450 core
// Selected and highlighted pictures into the stencil buffer for the selection glow.
// Each silhouette pixel adds its marker to glow target A: red when selected, green when only
// highlighted.
#define GLOW_SILHOUETTE 1
#include "meshdepthinc.glsl"
