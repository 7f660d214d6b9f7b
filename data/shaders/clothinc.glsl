// What the cloth programs share: the 32-byte cloth vertex (world position, normal, texture
// coordinates) and the cloth's constant block. With CLOTH_DEPTH it is a whole depth-only
// program: cut-outs are discarded where the flag's picture is transparent, no colour is
// written (the blend state masks every channel) unless GLOW_SILHOUETTE marks the glow target.
#include "utils.glsl"
#include "selglow.glsl"

// The item's constants (binding 1, 64 bytes); the renderer fills it byte for byte.
layout(std140, binding = 1) uniform ClothBlock {
  vec4 clothUvRow0;   // 0: texture transform, first row
  vec4 clothUvRow1;   // 16: second row
  vec4 clothColour;   // 32: linear colour, alpha
  vec2 clothPbr;      // 48: metallic and smoothness
  float clothPbr2;    // 56: emission
  float clothFlags;   // 60: selection flags / 255
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inUv;

vec2 ClothUv(vec2 uv) {
  vec4 t = vec4(uv, 1.0, 0.0);
  return vec2(dot(t, clothUvRow0), dot(t, clothUvRow1));
}
#endif

#ifdef CLOTH_DEPTH
#ifdef STAGE_VS
layout(location = 0) out vec2 depthUv;
void main() {
  depthUv = ClothUv(inUv);
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 depthUv;
layout(binding = 0) uniform sampler2D clothTexture;
#ifdef GLOW_SILHOUETTE
layout(location = 0) out vec4 outGlow;
#endif
void main() {
  if (texture(clothTexture, depthUv).a * clothColour.a < 0.5) discard;
#ifdef GLOW_SILHOUETTE
  // Selected objects mark red, objects that are only highlighted green.
  outGlow = IsSelectedFlag(clothFlags) ? vec4(1.0, 0.0, 0.0, 0.0) : vec4(0.0, 1.0, 0.0, 0.0);
#endif
}
#endif
#endif
