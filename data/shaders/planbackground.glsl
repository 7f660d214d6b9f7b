#version 450 core
// The plan previews' background picture over the whole target.
#include "utils.glsl"
#include "fullscreen.glsl"

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D backgroundPicture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(backgroundPicture, gl_FragCoord.xy * passSize.zw); }
#endif
