#version 450 core
// Water of a photo design: the photo drawn so far (the overlay copy), shifted by the waves,
// tinted by the material.
#include "planmeshinc.glsl"

#ifdef STAGE_PS
layout(binding = 5) uniform sampler2D photoCopy;
layout(binding = 6) uniform sampler2D waves;
void main() {
  const vec2 wave = texture(waves, planUv * 4.0 + vec2(passAnimationClock * 0.02)).rg - 0.5;
  const vec2 screen = gl_FragCoord.xy * passSize.zw + wave * 0.01;
  const vec4 photo = texture(photoCopy, screen);
  const vec4 tint = PlanMeshTexel();
  outColour = vec4(mix(photo.rgb, tint.rgb, 0.35), tint.a);
}
#endif
