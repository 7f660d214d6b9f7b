#version 450 core
// The light shafts, added onto the final colour by the blend (its alpha stays).
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D rays;
layout(location = 0) out vec4 outColour;
void main() {
  vec2 uv = gl_FragCoord.xy * passSize.zw;
  outColour = vec4(texture(rays, uv).rgb, 0.0);
}
#endif
