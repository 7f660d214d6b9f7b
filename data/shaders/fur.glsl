#version 450 core
// Fur as shells: the skinned mesh drawn again pushed out along its normals. kFurPass 0 draws
// the solid base (shell 0), kFurPass 1 the outer shells blended over it, thinning towards the
// tips. The fur block (binding 3) says how far out a shell lies, how fine the strands are and
// how opaque the shell is.
#include "skingbuffer.glsl"

layout(std140, binding = 3) uniform FurBlock {
  float furLift;      // units out along the normal
  float furDensity;   // strands along each texture unit
  float furOpacity;   // the shell's opacity (falls with distance and towards the tips)
  float furHeight;    // 0 at the base, 1 at the outermost of seven shells
};

#ifdef STAGE_VS
void main() { EmitSkinnedVertex(furLift); }
#endif

#ifdef STAGE_PS
float StrandHash(vec2 cell) { return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
  const vec4 colour = SkinColour();
#if kFurPass == 0
  if (colour.a < 0.5) discard;
  WriteSkinTargets(colour.rgb, 1.0, false);
#else
  // A strand reaches the shell when its length (a hash of its cell) passes the shell's height.
  const float strand = StrandHash(floor(inVertex.uv * max(furDensity, 1.0)));
  if (strand < furHeight || furOpacity <= 0.0) discard;
  // Strands darken towards their roots, as the shells below shade them.
  WriteSkinTargets(colour.rgb * (0.6 + 0.4 * furHeight), furOpacity, false);
#endif
}
#endif
