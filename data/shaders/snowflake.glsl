#version 450 core
// Falling snow: soft round flakes given in view space, hidden where the snow map shows a
// surface above them (under a roof no snow falls).
#include "utils.glsl"

layout(std140, binding = 1) uniform SnowBlock {
  mat4 snowViewProjection;
  vec4 snowMap;     // texel, camera height, 1 / depth range, level
  vec4 snowPatches;
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionAlpha;  // view-space position, opacity
layout(location = 1) in vec2 inUv;

out FlakeVertex {
  vec2 uv;
  float alpha;
  vec3 world;
} outVertex;

void main() {
  vec4 view = vec4(inPositionAlpha.xyz, 1.0);
  outVertex.uv = inUv;
  outVertex.alpha = inPositionAlpha.w;
  outVertex.world = (view * passWorld).xyz;
  gl_Position = view * passProjection;
}
#endif

#ifdef STAGE_PS
in FlakeVertex {
  vec2 uv;
  float alpha;
  vec3 world;
} inVertex;

layout(binding = 1) uniform sampler2D snowDepthTexture;
layout(location = 0) out vec4 outColour;

void main() {
  float disc = smoothstep(0.5, 0.15, length(inVertex.uv - 0.5));
  float alpha = inVertex.alpha * disc;
  vec4 s = vec4(inVertex.world, 1.0) * snowViewProjection;
  vec2 uv = vec2(s.x * 0.5 + 0.5, 0.5 - s.y * 0.5);
  if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThan(uv, vec2(1.0)))) {
    float top = texelFetch(snowDepthTexture, ivec2(uv * (1.0 / snowMap.x)), 0).r;
    if (s.z > top + 2.0 * snowMap.z) alpha = 0.0;
  }
  if (alpha <= 0.003) discard;
  outColour = vec4(vec3(0.95), alpha);
}
#endif
