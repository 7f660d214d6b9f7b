#version 450 core
// The terrain's skirts into the G-buffer, in the pass's terrain wall colour.
#include "utils.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 0) out float skirtDepth;
void main() {
  skirtDepth = ViewDepth(inPosition);
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in float skirtDepth;
layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;
void main() {
  // A wall faces the camera: its normal is the flat derivative normal of the strip.
  const vec3 n = vec3(0.0, 0.0, -1.0);
  outColour = vec4(passTerrainWallColor, 1.0);
  outNormal = vec4(n * 0.5 + 0.5, 1.0);
  outMaterial = vec4(0.0, 0.0, 0.0, 1.0);
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(skirtDepth);
}
#endif
