// The point program's light volume: the unit cube taken to world space by the emitter's
// inverse view-projection, then through the pass camera.
#if !POINTLIGHT_QUAD && defined(STAGE_VS)
layout(location = 0) in vec3 inPosition;
void main() {
  vec4 h = vec4(inPosition, 1.0) * pointVolume;
  gl_Position = ToClip(h.xyz / h.w);
}
#endif
