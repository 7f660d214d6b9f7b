// The spot program's light volume: the unit pyramid (or a point light's unit cube) taken to
// world space by the emitter's inverse view-projection, then through the pass camera.
#if !SPOTLIGHT_QUAD && defined(STAGE_VS)
layout(location = 0) in vec3 inPosition;
void main() {
  vec4 h = vec4(inPosition, 1.0) * spotVolume;
  gl_Position = ToClip(h.xyz / h.w);
}
#endif
