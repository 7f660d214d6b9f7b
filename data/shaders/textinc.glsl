// Text pictures composited over a pixel rectangle of the pass: the screen quad stretched over
// the rectangle, and the picture's texel at each pixel (it was drawn at the rectangle's pixels).
#include "utils.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform TextBlock {
  vec4 textRect;  // left, top, width, height in pass pixels
};

#ifdef STAGE_VS
void main() {
  const vec2 pixel = textRect.xy + inUv * textRect.zw;
  gl_Position = vec4(pixel.x * passSize.z * 2.0 - 1.0, 1.0 - pixel.y * passSize.w * 2.0, 0.0, 1.0);
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D textTexture;
layout(location = 0) out vec4 outColour;
vec4 TextTexel() { return texelFetch(textTexture, ivec2(gl_FragCoord.xy - textRect.xy), 0); }
#endif
