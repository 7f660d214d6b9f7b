#version 450 core
// The selection outline: a strip in pass pixels (from the top-left), textured and coloured.
#include "utils.glsl"
#include "colourinc.glsl"

#ifdef STAGE_VS
layout(location = 0) in vec2 inPixel;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec2 outlineUv;
void main() {
  outlineUv = inUv;
  gl_Position = vec4(inPixel.x * passSize.z * 2.0 - 1.0, 1.0 - inPixel.y * passSize.w * 2.0, 0.0,
                     1.0);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 outlineUv;
layout(binding = 0) uniform sampler2D outlineTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(outlineTexture, outlineUv) * itemColour; }
#endif
