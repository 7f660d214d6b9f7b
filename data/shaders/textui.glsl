#version 450 core
// Composites the interface text: the labels' picture (straight colour, gamma-encoded as the
// canvas drew it) over its pixel rectangle, alpha blended.
#include "textinc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 texel = TextTexel();
  // The target encodes what it is given: hand it linear light.
  outColour = vec4(LinearFromGamma(texel.rgb), texel.a);
}
#endif
