#version 450 core
// Particles among the see-through surfaces: quads given in view space, textured from their
// atlas frame, tinted by the item's colour and faded by each particle's alpha.
#include "utils.glsl"

layout(std140, binding = 1) uniform ParticleBlock {
  vec4 particleColour;  // linear
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;  // view space
layout(location = 1) in vec4 inColour;    // BGRA bytes: white, the alpha fades
layout(location = 2) in vec2 inUv;
layout(location = 0) out vec2 particleUv;
layout(location = 1) out float particleAlpha;
void main() {
  particleUv = inUv;
  particleAlpha = inColour.a;
  gl_Position = vec4(inPosition, 1.0) * passProjection;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 particleUv;
layout(location = 1) in float particleAlpha;
layout(binding = 0) uniform sampler2D particleTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec4 c = texture(particleTexture, particleUv) * particleColour;
  c.a *= particleAlpha;
  if (c.a <= 0.003) discard;
  outColour = c;
}
#endif
