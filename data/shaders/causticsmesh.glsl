#version 450 core
// The caustics on a pool's shell: the light pattern the caustics pass left in the alpha of the
// scene's colour copy, added onto the shell's pixels in the water's blue-green.
#include "utils.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 2) in vec4 inTangent;
void main() { gl_Position = ToClip(inPositionU.xyz); }
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sceneCopy;
layout(location = 0) out vec4 outColour;
void main() {
  vec2 screen = gl_FragCoord.xy * passSize.zw;
  float light = texture(sceneCopy, screen).a;
  outColour = vec4(vec3(0.55, 0.75, 0.8) * light * 0.35, 0.0);
}
#endif
