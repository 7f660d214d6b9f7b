// The strip program's light volume: the unit cube taken onto the light's box.
#if !StripLight_QUAD && defined(STAGE_VS)
layout(location = 0) in vec3 inPosition;
void main() {
  vec4 h = vec4(inPosition, 1.0) * stripVolume;
  gl_Position = ToClip(h.xyz / h.w);
}
#endif
