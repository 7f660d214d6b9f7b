// Skinned meshes in the plan: the skinned inputs and palette, posed through the plan camera.
#include "utils.glsl"
#include "planinc.glsl"
#include "skininc.glsl"

#ifdef STAGE_VS
layout(location = 0) out vec2 skinUv;

void main() {
  skinUv = SkinUv();
  gl_Position = ToClip(SkinPoint(SkinMatrix(), MorphedPosition()));
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 skinUv;
layout(binding = 0) uniform sampler2D skinTexture;
layout(location = 0) out vec4 outColour;
#endif
