#version 450 core
// A glowing plant symbol into the stencil buffer for the selection glow: where its picture is
// opaque, it adds its marker to glow target A, red when selected, green when only highlighted.
#include "screenquadinc.glsl"
#include "selglow.glsl"

layout(std140, binding = 1) uniform SymbolSelGlowBlock {
  mat4 symbolTransform;  // screen quad to clip space
  vec4 symbolColour;     // linear, alpha
  float symbolFlags;     // selection flags / 255
};

#ifdef STAGE_VS
layout(location = 0) out vec2 symbolUv;
void main() {
  symbolUv = inUv;
  gl_Position = vec4(inPosition, 1.0) * symbolTransform;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 symbolUv;
layout(binding = 0) uniform sampler2D symbolTexture;
layout(location = 0) out vec4 outGlow;
void main() {
  if (texture(symbolTexture, symbolUv).a * symbolColour.a < 0.5) discard;
  outGlow = IsSelectedFlag(symbolFlags) ? vec4(1.0, 0.0, 0.0, 0.0) : vec4(0.0, 1.0, 0.0, 0.0);
}
#endif
