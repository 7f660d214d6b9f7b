#version 450 core
// The skyline panorama: picture layers with per-vertex colour and alpha, snow mixed in by the
// snow amount, blended over the sky in the G-buffer's colour. A whole picture standing behind
// the scene (skylineWhole 1: a photo design's photograph) takes the same way, unfaded.
#include "utils.glsl"

layout(std140, binding = 1) uniform SkylineBlock {
  mat4 skylineTransform;
  float skylineFlag;
  float skylineValue;
  float skylineSnow;
  float skylineWhole;
};

#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColour;
layout(location = 2) in vec2 inUv;
out SkylineVertex {
  vec4 colour;
  vec2 uv;
} outVertex;
void main() {
  vec3 world = (vec4(inPosition, 1.0) * skylineTransform).xyz;
  outVertex.colour = inColour;
  outVertex.uv = inUv;
  vec4 clip = ToClip(world);
  clip.z = min(clip.z, clip.w * 0.999999);
  gl_Position = clip;
}
#endif

#ifdef STAGE_PS
in SkylineVertex {
  vec4 colour;
  vec2 uv;
} inVertex;
layout(binding = 0) uniform sampler2D skylinePicture;
layout(binding = 1) uniform sampler2D snowPicture;
layout(location = 0) out vec4 outColour;
void main() {
  vec4 picture = texture(skylinePicture, inVertex.uv);
  if (skylineWhole > 0.5) {
    outColour = picture * inVertex.colour;
    return;
  }
  vec4 snow = texture(snowPicture, inVertex.uv);
  vec4 colour = mix(picture, vec4(snow.rgb, picture.a), clamp(skylineSnow, 0.0, 1.0) * snow.a);
  colour *= inVertex.colour;
  // The pictures repeat across but not up: filtering at the top edge would pick up the
  // opaque bottom rows, so the ring's top few per cent stay clear.
  colour.a *= smoothstep(0.0, 0.05, inVertex.uv.y);
  // The flag darkens the panorama towards its value (a hazier, dimmer distance).
  colour.rgb *= mix(1.0, clamp(skylineValue, 0.0, 1.0), skylineFlag);
  outColour = colour;
}
#endif
