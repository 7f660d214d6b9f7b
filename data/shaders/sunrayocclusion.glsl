#version 450 core
// Where the sky shows (nothing nearer than the sky's depth), at half size: 1 sky, 0 geometry.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D depthTexture;
layout(location = 0) out vec4 outColour;
void main() {
  float z = texture(depthTexture, gl_FragCoord.xy * passSize.zw).r;
  float sky = z >= 1.0e5 ? 1.0 : 0.0;
  outColour = vec4(sky, sky, sky, 1.0);
}
#endif
