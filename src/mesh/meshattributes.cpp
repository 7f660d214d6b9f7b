#include "mesh/meshattributes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/dpoint3.h"
#include "foundation/matrix.h"
#include "foundation/triangles.h"

namespace caldrix {

namespace {

void NormalizeIfLong(DPoint3& v) {
  const double length = std::sqrt(Dot(v, v));
  if (length > 1e-5) v = v * (1.0 / length);
}

}  // namespace

void ComputeVertexNormals(MeshVertex* vertices, int vertexCount, const uint32_t* indices,
                          int indexCount) {
  for (int i = 0; i < vertexCount; ++i) vertices[i].normal = {};
  for (int t = 0; t + 2 < indexCount; t += 3) {
    MeshVertex& a = vertices[indices[t]];
    MeshVertex& b = vertices[indices[t + 1]];
    MeshVertex& c = vertices[indices[t + 2]];
    Point3 n;
    ComputeTriangleNormal(n, a.position, b.position, c.position);
    a.normal = a.normal + n;
    b.normal = b.normal + n;
    c.normal = c.normal + n;
  }
  for (int i = 0; i < vertexCount; ++i) vertices[i].normal.Normalize();
}

uint8_t PackUnitComponent(float c) {
  const long value = std::lround((static_cast<double>(c) * 0.5 + 0.5) * 255.0);
  return static_cast<uint8_t>(std::clamp(value, 0L, 255L));
}

void ComputeTangents(uint32_t* out, const MeshVertex* vertices, const uint32_t* indices,
                     int vertexCount, int indexCount, const Float4 uvRows[2]) {
  if (vertexCount <= 0) return;
  std::vector<DPoint3> tangents(vertexCount);
  std::vector<DPoint3> bitangents(vertexCount);
  const Float4& r = uvRows[0];
  const Float4& s = uvRows[1];
  auto mappedU = [&](const MeshVertex& v) { return double(v.u) * r.x + double(v.v) * r.y + r.w; };
  auto mappedV = [&](const MeshVertex& v) { return double(v.u) * s.x + double(v.v) * s.y + s.w; };
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const uint32_t i0 = indices[t];
    const uint32_t i1 = indices[t + 1];
    const uint32_t i2 = indices[t + 2];
    const MeshVertex& v0 = vertices[i0];
    const MeshVertex& v1 = vertices[i1];
    const MeshVertex& v2 = vertices[i2];
    const DPoint3 e1 = ToDPoint3(v1.position) - ToDPoint3(v0.position);
    const DPoint3 e2 = ToDPoint3(v2.position) - ToDPoint3(v0.position);
    const double u0 = mappedU(v0);
    const double w0 = mappedV(v0);
    const double du1 = mappedU(v1) - u0;
    const double dv1 = mappedV(v1) - w0;
    const double du2 = mappedU(v2) - u0;
    const double dv2 = mappedV(v2) - w0;
    const double det = dv2 * du1 - dv1 * du2;
    if (!(std::fabs(det) > 1e-5)) continue;
    const DPoint3 tangent = (e1 * dv2 - e2 * dv1) * (1.0 / det);
    const DPoint3 bitangent = (e2 * du1 - e1 * du2) * (1.0 / det);
    for (uint32_t i : {i0, i1, i2}) {
      tangents[i] = tangents[i] + tangent;
      bitangents[i] = bitangents[i] + bitangent;
    }
  }
  for (int i = 0; i < vertexCount; ++i) {
    DPoint3 n = ToDPoint3(vertices[i].normal);
    DPoint3 t = tangents[i];
    DPoint3 b = bitangents[i];
    NormalizeIfLong(n);
    NormalizeIfLong(t);
    NormalizeIfLong(b);
    DPoint3 orthogonal = t - n * Dot(t, n);
    NormalizeIfLong(orthogonal);
    const float handedness = Dot(b, Cross(n, orthogonal)) < 0 ? -1.0f : 1.0f;
    out[i] = uint32_t{PackUnitComponent(static_cast<float>(orthogonal.x))} |
             uint32_t{PackUnitComponent(static_cast<float>(orthogonal.y))} << 8 |
             uint32_t{PackUnitComponent(static_cast<float>(orthogonal.z))} << 16 |
             uint32_t{PackUnitComponent(handedness)} << 24;
  }
}

Point3 SkinPoint(const Point3& position, const Matrix* bones, const SkinWeights& skin,
                 Point3* normal) {
  const float w[4] = {skin.weights[0], skin.weights[1], skin.weights[2],
                      1.0f - (skin.weights[0] + skin.weights[1] + skin.weights[2])};
  Point3 out;
  Point3 blended;
  for (int k = 0; k < 4; ++k) {
    const Matrix& bone = bones[skin.bones[k]];
    Point3 p = position;
    bone.TransformPoints(&p, 1);
    out = out + p * w[k];
    if (normal) {
      Point3 n = *normal;
      bone.TransformNormal(n, false);
      blended = blended + n * w[k];
    }
  }
  if (normal) {
    blended.Normalize();
    *normal = blended;
  }
  return out;
}

bool IsPolygonConvex(const MeshVertex* vertices, int count) {
  if (count <= 3) return true;
  Point3 first;
  for (int i = 0; i < count; ++i) {
    const Point3& a = vertices[i].position;
    const Point3& b = vertices[(i + 1) % count].position;
    const Point3& c = vertices[(i + 2) % count].position;
    Point3 n = Cross(c - a, a - b);
    n.Normalize();
    if (Dot(n, n) < 1e-4f) return false;
    if (i == 0) {
      first = n;
    } else if (Dot(n, first) < 0) {
      return false;
    }
  }
  return true;
}

}  // namespace caldrix
