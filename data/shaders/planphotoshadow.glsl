#version 450 core
// Drop shadows of photo objects: the colour at the texture's coverage.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
void main() {
  outColour = vec4(meshColour.rgb, texture(planTexture, planUv).a * meshColour.a);
}
#endif
