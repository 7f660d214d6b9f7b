// The 36-byte vertex of flowing and falling water (position, packed colour, normal, texture
// coordinates), passed through to the pixel stage as the world position, the surface's uv and
// normal and the vertex colour (`info`).
#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inInfo;
layout(location = 2) in vec3 inNormal;
layout(location = 3) in vec2 inUv;
layout(location = 0) out vec3 worldPosition;
layout(location = 1) out vec2 surfaceUv;
layout(location = 2) out vec3 surfaceNormal;
layout(location = 3) out vec4 info;
void main() {
  worldPosition = inPosition;
  surfaceUv = inUv;
  surfaceNormal = inNormal;
  info = inInfo;
  gl_Position = ToClip(inPosition);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec3 worldPosition;
layout(location = 1) in vec2 surfaceUv;
layout(location = 2) in vec3 surfaceNormal;
layout(location = 3) in vec4 info;
#endif
