#version 450 core
// Where a reflecting plane is seen: its fade goes into the alpha of the sun-shadow target, the
// mask through which the plane's reflection is copied into the reflection target.
#include "utils.glsl"

layout(std140, binding = 1) uniform MirrorMaskBlock {
  vec4 mirrorFade;  // x: how strongly the plane reflects (0..1)
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
void main() { gl_Position = ToClip(inPosition); }
#endif

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = vec4(0.0, 0.0, 0.0, clamp(mirrorFade.x, 0.0, 1.0)); }
#endif
