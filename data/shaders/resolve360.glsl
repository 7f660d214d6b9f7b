#version 450 core
// Unfolds a captured cube of the scene into a 360-degree (equirectangular) picture: across the
// picture the heading turns once around, the centre column looking along +Z and the right
// quarter along +X; down the picture the elevation runs from straight up to straight down.
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform samplerCube cubeTexture;
layout(location = 0) out vec4 outColour;

const float kPi = 3.14159265358979;

void main() {
  float heading = (screenUv.x - 0.5) * 2.0 * kPi;
  float elevation = (0.5 - screenUv.y) * kPi;
  vec3 direction = vec3(sin(heading) * cos(elevation), sin(elevation),
                        cos(heading) * cos(elevation));
  outColour = texture(cubeTexture, direction);
}
#endif
