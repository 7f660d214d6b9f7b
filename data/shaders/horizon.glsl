#version 450 core
// The ground running out to the horizon: a wall of ground texture that fades upwards.
#include "utils.glsl"

layout(std140, binding = 1) uniform HorizonBlock {
  mat4 horizonTransform;
  float horizonSnow;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec2 uv;
void main() {
  uv = inUv;
  vec4 clip = vec4(inPosition, 1.0) * horizonTransform;
  clip.z = min(clip.z, clip.w * 0.999999);
  gl_Position = clip;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 uv;
layout(binding = 0) uniform sampler2D groundPicture;
layout(location = 0) out vec4 outColour;
void main() {
  vec3 ground = texture(groundPicture, uv * vec2(64.0, 1.0)).rgb;
  ground = mix(ground, vec3(0.9), clamp(horizonSnow, 0.0, 1.0));
  // Opaque at the bottom edge, gone at the top.
  outColour = vec4(ground, clamp(uv.y, 0.0, 1.0));
}
#endif
