#version 450 core
// Plan-shadow casters in place, seen from above: each writes its identity colour and its depth,
// so that the shifted pass can tell a caster over itself from a caster over something else.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShadowDepthBlock {
  mat4 depthWorld;
  vec4 depthIdentity;
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
void main() { gl_Position = ToClip((vec4(inPositionU.xyz, 1.0) * depthWorld).xyz); }
#endif

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = depthIdentity; }
#endif
