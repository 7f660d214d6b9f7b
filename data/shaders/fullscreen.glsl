// The full-screen triangle of the screen-space programs: no vertex buffer; the three corners
// come from the vertex number and cover the viewport, texture coordinates 0..1 across it with
// v = 0 at the top row (clip-space +y), as textures are laid out.
#ifdef STAGE_VS
layout(location = 0) out vec2 screenUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  screenUv = vec2(corner.x, 1.0 - corner.y);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 screenUv;
#endif
