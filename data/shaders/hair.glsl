#version 450 core
// Hair of skinned meshes in two passes. Without multisampling alpha to coverage does nothing,
// so kHairPass 0 draws the solid strands as cut-outs (alpha 0.5 and above) with depth writes;
// kHairPass 1 blends the soft ends below that over them without writing depth.
#include "skingbuffer.glsl"

#ifdef STAGE_VS
void main() { EmitSkinnedVertex(0.0); }
#endif

#ifdef STAGE_PS
void main() {
  const vec4 colour = SkinColour();
#if kHairPass == 0
  if (colour.a < 0.5) discard;
  WriteSkinTargets(colour.rgb, 1.0, false);
#else
  if (colour.a >= 0.5 || colour.a <= 0.0) discard;
  WriteSkinTargets(colour.rgb, colour.a, true);
#endif
}
#endif
