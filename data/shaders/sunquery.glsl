#version 450 core
// A small quad at the sun in view space, drawn only for its samples that pass the depth test.
#include "utils.glsl"

layout(std140, binding = 1) uniform SunQueryBlock {
  vec3 queryPosition;  // view space
  float querySize;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
void main() {
  vec3 view = queryPosition + vec3(inPosition.xy * querySize, 0.0);
  gl_Position = vec4(view, 1.0) * passProjection;
}
#endif

#ifdef STAGE_PS
void main() {}
#endif
