#version 450 core
// Skinned meshes (characters, animals) into the G-buffer, posed by their bone palette.
#include "skingbuffer.glsl"

#ifdef STAGE_VS
void main() { EmitSkinnedVertex(0.0); }
#endif

#ifdef STAGE_PS
void main() {
  const vec4 colour = SkinColour();
  if (colour.a < 0.5) discard;
  WriteSkinTargets(colour.rgb, 1.0, false);
}
#endif
