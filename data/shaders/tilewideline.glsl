#version 450 core
// A wide line lying on the ground, written into the G-buffer with the terrain: its colour
// where the dash texture covers, the ground's upward normal and plain material elsewhere.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShapeBlock {
  vec4 shapeURow;  // texture-coordinate rows applied to (u, v, 0, 1)
  vec4 shapeVRow;
  vec4 shapeColour;  // linear
  float shapeDim;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec2 lineUv;
layout(location = 1) out float lineViewDepth;
void main() {
  const vec4 t = vec4(inUv, 0.0, 1.0);
  lineUv = vec2(dot(t, shapeURow), dot(t, shapeVRow));
  lineViewDepth = ViewDepth(inPosition);
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 lineUv;
layout(location = 1) in float lineViewDepth;
layout(binding = 0) uniform sampler2D lineTexture;
layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;
void main() {
  vec4 colour = texture(lineTexture, lineUv) * shapeColour;
  // The G-buffer takes no blending: the gaps of a dashed line leave the ground as it was.
  if (colour.a < 0.5) discard;
  if (shapeDim > 0.0) colour.rgb = mix(colour.rgb, vec3(0.2), 0.6);
  outColour = vec4(colour.rgb, 1.0);
  outNormal = vec4(0.5, 1.0, 0.5, 1.0);
  outMaterial = vec4(0.0, 0.0, 0.0, 1.0);
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(lineViewDepth);
}
#endif
