// The pixel stage of the depth-only, stencil-only and silhouette programs of meshes: cut-outs
// discarded where the material's texture is transparent; the silhouette marks selected objects
// red and objects that are only highlighted green. Takes the vertex stage's texture coordinate.
#ifdef STAGE_PS
layout(location = 0) in vec2 depthUv;
#ifdef kCovering
layout(location = 1) in float depthModelV;
#endif
layout(binding = 0) uniform sampler2D meshTexture;
#ifdef GLOW_SILHOUETTE
layout(location = 0) out vec4 outGlow;
#endif
void main() {
#ifdef kCovering
  if (depthModelV > meshShaderParm) discard;
#endif
  if (texture(meshTexture, depthUv).a * meshColour.a < 0.5) discard;
#ifdef GLOW_SILHOUETTE
  // Selected objects mark red, objects that are only highlighted green.
  outGlow = IsSelectedFlag(meshFlags) ? vec4(1.0, 0.0, 0.0, 0.0) : vec4(0.0, 1.0, 0.0, 0.0);
#endif
}
#endif
