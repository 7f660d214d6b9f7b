#version 450 core
// Interface meshes over the scene (markers, handles): unlit colour, alpha blended, never
// hidden by the scene.
#include "utils.glsl"
#include "meshinc.glsl"
#include "alphameshinc.glsl"

#ifdef STAGE_PS
void main() { outColour = texture(meshTexture, inVertex.uv) * meshColour; }
#endif
