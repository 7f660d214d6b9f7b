#version 450 core
// Library previews: the backdrop picture, and a ground plane that takes the sun's shadows.
#include "utils.glsl"
#include "sundirinc.glsl"

layout(std140, binding = 1) uniform BackgroundBlock {
  mat4 backgroundTransform;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
out BackgroundVertex {
  vec2 uv;
  vec3 world;
  float ground;
} outVertex;
void main() {
  outVertex.uv = inUv;
  vec4 p = vec4(inPosition, 1.0) * backgroundTransform;
  // The ground quad comes in world space (its matrix has no projection in it).
  bool ground = backgroundTransform[3][2] == 0.0 && backgroundTransform[3][3] == 1.0;
  outVertex.ground = ground ? 1.0 : 0.0;
  outVertex.world = p.xyz;
  vec4 clip = ground ? ToClip(p.xyz) : p;
  clip.z = min(clip.z, clip.w * 0.999999);
  gl_Position = clip;
}
#endif

#ifdef STAGE_PS
#define SHADOW_MAP_UNIT 1
#include "sunshadowinc.glsl"
in BackgroundVertex {
  vec2 uv;
  vec3 world;
  float ground;
} inVertex;
layout(binding = 0) uniform sampler2D backdropPicture;
layout(location = 0) out vec4 outColour;
void main() {
  if (inVertex.ground > 0.5) {
    float nl = max(SunTowards().y, 0.0);
    float lit = SunShadow(inVertex.world, max(nl, 0.2));
    outColour = vec4(vec3(0.8) * (0.55 + 0.45 * lit), 1.0);
  } else {
    outColour = texture(backdropPicture, inVertex.uv);
  }
}
#endif
