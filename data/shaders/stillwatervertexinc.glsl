// The 20-byte vertex of still water (position, texture coordinates), passed through to the
// pixel stage as the world position and the surface's uv.
#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec3 worldPosition;
layout(location = 1) out vec2 surfaceUv;
void main() {
  worldPosition = inPosition;
  surfaceUv = inUv;
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec3 worldPosition;
layout(location = 1) in vec2 surfaceUv;
#endif
