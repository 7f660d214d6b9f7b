#version 450 core
// One mask of a transition: its texture on the screen quad, placed by the mask's matrix and
// scaled by the value. Masks are added up (the target's alpha is written as 0).
#include "transmaskinc.glsl"

#ifdef STAGE_PS
void main() { outColour = vec4(texture(maskTexture, screenUv).rgb * maskValue.x, 0.0); }
#endif
