#version 450 core
// The final colour again: its copy plus the light shafts.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D albedoTexture;
layout(binding = 1) uniform sampler2D colourCopy;
layout(binding = 2) uniform sampler2D rays;
layout(binding = 3) uniform sampler2D depthTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec2 uv = gl_FragCoord.xy * passSize.zw;
  vec4 colour = texelFetch(colourCopy, ivec2(gl_FragCoord.xy), 0);
  outColour = vec4(colour.rgb + texture(rays, uv).rgb, colour.a);
}
#endif
