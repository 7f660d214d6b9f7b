#version 450 core
// The moon: a picture on a camera-facing quad, blended by its alpha.
#include "utils.glsl"

layout(std140, binding = 1) uniform MoonBlock {
  mat4 moonWorldViewProjection;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec2 uv;
void main() {
  uv = inUv;
  vec4 clip = vec4(inPosition, 1.0) * moonWorldViewProjection;
  clip.z = min(clip.z, clip.w * 0.999999);
  gl_Position = clip;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 uv;
layout(binding = 0) uniform sampler2D moonPicture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(moonPicture, uv); }
#endif
