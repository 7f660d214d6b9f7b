// The shapes, wide lines and gradients of the plan: 20-byte vertices (position, uv) drawn
// through the pass camera, a texture and the 64-byte shape block.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShapeBlock {
  vec4 shapeURow;  // texture-coordinate rows applied to (u, v, 0, 1)
  vec4 shapeVRow;
  vec4 shapeColour;  // linear
  float shapeDim;    // above 0 while the object is shown dimmed
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec2 shapeUv;
void main() {
  const vec4 t = vec4(inUv, 0.0, 1.0);
  shapeUv = vec2(dot(t, shapeURow), dot(t, shapeVRow));
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 shapeUv;
layout(binding = 0) uniform sampler2D shapeTexture;
layout(location = 0) out vec4 outColour;
#endif
