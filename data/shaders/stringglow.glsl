#version 450 core
// Glow sprites of lit string-light bulbs, added over the lit picture: a soft halo in the
// bulb's colour, as bright as the effect makes the bulb. Nearer geometry hides it.
#include "utils.glsl"
#include "stringlightinc.glsl"

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;

// The halo's brightness at its centre, as an emission of 1 shows a surface: added after the
// exposure, so a lit bulb's halo looks alike by day and by night.
const float kGlowPeak = 2.0;

void main() {
  float r = length(bulbCorner);
  if (r >= 1.0) discard;
  float halo = pow(1.0 - r, 1.5);
  float core = smoothstep(0.35, 0.0, r);
  vec3 glow = bulbColour * (halo * 0.8 + core * 0.6);
  float strength = stringStrength.x * bulbValue * kGlowPeak;
  if (strength <= 0.0) discard;
  outColour = vec4(glow * strength, 0.0);
}
#endif
