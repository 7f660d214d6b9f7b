#version 450 core
// Hair of skinned meshes in the plan, in two passes: kHairPass 0 draws the solid strands as
// cut-outs, kHairPass 1 the soft edges blended over them.
#include "planskininc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 colour = texture(skinTexture, skinUv) * meshColour;
#if kHairPass == 0
  if (colour.a < 0.5) discard;
  outColour = vec4(colour.rgb, 1.0);
#else
  if (colour.a >= 0.5) discard;
  outColour = colour;
#endif
}
#endif
