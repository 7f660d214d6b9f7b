#version 450 core
// See-through meshes (glass, water in a vessel, tinted plastic, cut-out pictures) over the lit
// scene: the body tints what lies behind by its opacity, the reflections add on top; written
// premultiplied.
#include "utils.glsl"
#include "meshinc.glsl"
#include "alphameshinc.glsl"

#ifdef STAGE_PS
void main() {
  vec4 picture = texture(meshTexture, inVertex.uv);
  vec4 colour = picture * meshColour;
  float opacity = clamp(colour.a, 0.0, 1.0);
  // The texture's alpha says where the surface is at all (a plant's picture is clear around
  // its leaves); the material's alpha how much light the surface lets through. Only a surface
  // reflects: the clear parts of a picture leave the scene behind untouched.
  float coverage = clamp(picture.a, 0.0, 1.0);
  if (!(coverage > 0.0)) discard;
  vec3 v = normalize(passEye - inVertex.world);
  vec3 body, sheen;
  AlphaLight(AlphaSurface(colour.rgb, v), inVertex.world, body, sheen);
  vec3 lit = body * opacity + sheen * coverage;
  // The fog covers the surface's own light as the fog pass covered the scene's; premultiplied,
  // the fog colour weighs by the surface's opacity.
  outColour = vec4(mix(lit, FogColour() * opacity, AlphaFogCover(inVertex.world)), opacity);
}
#endif
