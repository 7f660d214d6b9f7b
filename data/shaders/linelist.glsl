#version 450 core
// Coloured line lists over the scene: each vertex carries its own colour (gamma-encoded bytes).
#include "utils.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColour;
layout(location = 0) out vec4 lineColour;
void main() {
  lineColour = vec4(LinearFromGamma(inColour.rgb), inColour.a);
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec4 lineColour;
layout(location = 0) out vec4 outColour;
void main() { outColour = lineColour; }
#endif
