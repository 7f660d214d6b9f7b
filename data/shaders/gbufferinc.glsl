// Reading the G-buffer in screen-space programs: the pixel's view ray from the pass camera and
// the world position of a linear view depth (scene target 4).

// The normalised device position of a pixel centre (D3D's: +y at the top row).
vec2 PixelNdc(vec2 fragCoord) {
  return vec2(fragCoord.x * 2.0 * passSize.z - 1.0, 1.0 - fragCoord.y * 2.0 * passSize.w);
}

// The view-space point that projects to `ndc` at view depth `viewZ`; works for perspective
// and orthographic projections, sub-pixel jitter included (row-vector matrices).
vec3 ViewFromDepth(vec2 ndc, float viewZ) {
  mat4 p = passProjection;  // p[column][row] holds the program's matrix element [row][column]
  float w = viewZ * p[3][2] + p[3][3];
  float x = (ndc.x * w - viewZ * p[0][2] - p[0][3]) / p[0][0];
  float y = (ndc.y * w - viewZ * p[1][2] - p[1][3]) / p[1][1];
  return vec3(x, y, viewZ);
}

vec3 WorldFromDepth(vec2 fragCoord, float viewZ) {
  return (vec4(ViewFromDepth(PixelNdc(fragCoord), viewZ), 1.0) * passWorld).xyz;
}

// Normals are stored as n * 0.5 + 0.5.
vec3 DecodeNormal(vec3 stored) {
  vec3 n = stored * 2.0 - 1.0;
  float len = length(n);
  return len > 1e-4 ? n / len : vec3(0.0, 1.0, 0.0);
}
