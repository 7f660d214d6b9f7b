#version 450 core
// Where a pool surface is seen: its mirror share in the green channel of the sun-shadow target
// (alpha marks water), read back blurred by the pool program.
#include "utils.glsl"

layout(std140, binding = 1) uniform WaterPoolMaskBlock {
  vec4 maskValue;  // x: the surface's mirror share
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
void main() { gl_Position = ToClip(inPosition); }
#endif

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = vec4(0.0, maskValue.x, 0.0, 1.0); }
#endif
