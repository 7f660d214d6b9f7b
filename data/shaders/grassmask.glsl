#version 450 core
// The grass map's mask: grass where the first source allows it and the second does not stop
// it, softened by the edge passes that ran before.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D allowed;
layout(binding = 1) uniform sampler2D blocked;
layout(location = 0) out vec4 outColour;
void main() {
  vec2 uv = gl_FragCoord.xy / vec2(textureSize(allowed, 0));
  float grass = texture(allowed, uv).r * (1.0 - texture(blocked, uv).r);
  outColour = vec4(grass, grass, grass, 1.0);
}
#endif
