#version 450 core
// Composites a run of plan text: the run's picture (premultiplied, gamma-encoded as the canvas
// drew it) over the run's pixel rectangle.
#include "textinc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 texel = TextTexel();
  // The target encodes what it is given: hand it linear light, still premultiplied.
  const vec3 straight = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
  outColour = vec4(LinearFromGamma(straight) * texel.a, texel.a);
}
#endif
