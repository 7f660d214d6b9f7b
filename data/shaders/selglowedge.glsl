#version 450 core
// The outline of the widened silhouettes: outside every silhouette (blue and alpha clear) where
// the widening reached, in the selected colour, else the highlight colour; the inside stays
// clear. Alpha carries the colour's own alpha for the blend over the picture.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform SelGlowEdgeBlock {
  vec4 litColour;  // highlighted objects
  vec4 colour;     // selected objects
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D glowTexture;
layout(location = 0) out vec4 outColour;
void main() {
  vec4 glow = texelFetch(glowTexture, ivec2(gl_FragCoord.xy), 0);
  bool inside = max(glow.b, glow.a) > 0.0;
  vec4 edge = vec4(0.0);
  if (!inside) {
    if (glow.r > 0.0) {
      edge = vec4(colour.rgb, colour.a * glow.r);
    } else if (glow.g > 0.0) {
      edge = vec4(litColour.rgb, litColour.a * glow.g);
    }
  }
  outColour = edge;
}
#endif
