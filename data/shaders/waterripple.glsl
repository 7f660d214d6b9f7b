#version 450 core
// A ripple stamp: the ripple picture's height (red, faded by its alpha) added over a rectangle
// of a simulation's state.
#include "screenquad.glsl"

layout(std140, binding = 1) uniform WaterRippleBlock {
  vec4 ripplePlacement;  // left, top, right, bottom in the state's clip space
  vec4 rippleStrength;   // height added at the stamp's peak
  vec4 rippleUnused[6];
};

#ifdef STAGE_VS
void main() {
  screenUv = inQuadUv;
  vec2 corner = mix(ripplePlacement.xy, ripplePlacement.zw, inQuadUv);
  gl_Position = vec4(corner, 0.0, 1.0);
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D rippleTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec4 stamp = texture(rippleTexture, screenUv);
  outColour = vec4(stamp.r * stamp.a * rippleStrength.x, 0.0, 0.0, 0.0);
}
#endif
