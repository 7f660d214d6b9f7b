#version 450 core
// Skinned meshes (characters, animals) in the plan, opaque cut-outs.
#include "planskininc.glsl"

#ifdef STAGE_PS
void main() {
  const vec4 colour = texture(skinTexture, skinUv) * meshColour;
  if (colour.a < 0.5) discard;
  outColour = vec4(colour.rgb, 1.0);
}
#endif
