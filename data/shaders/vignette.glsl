#version 450 core
// The vignette: a factor the picture is multiplied by, 1 in the middle and toward the
// vignette colour at the corners (darker for a dark colour), by the size and intensity.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() {
  float size = clamp(passOptions80.x, 0.0, 1.0);      // the clear middle's share
  float intensity = clamp(passOptions80.y, 0.0, 1.0);
  vec3 tint = vec3(passOptions88, passOptions96);
  vec2 offset = (screenUv - 0.5) * 2.0;
  float reach = length(offset) / sqrt(2.0);  // 0 in the middle, 1 in the corners
  float edge = smoothstep(size, 1.0, reach) * intensity;
  outColour = vec4(mix(vec3(1.0), tint, edge), 1.0);
}
#endif
