#version 450 core
// Interface bands: a strip in pass pixels (from the top-left), textured and coloured. Each
// vertex carries v across the band (0..1) and u along it in pixels; the line picture runs
// along its width and repeats every picture-width pixels.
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
void main() {
  const float along = outlineUv.y / float(max(textureSize(outlineTexture, 0).x, 1));
  outColour = texture(outlineTexture, vec2(along, outlineUv.x)) * itemColour;
}
#endif
