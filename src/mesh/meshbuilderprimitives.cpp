// Cylinders, cones, spheres and swept profiles.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "mesh/meshattributes.h"
#include "mesh/meshbuilder.h"
#include "mesh/sweeppath.h"

namespace caldrix {

namespace {

// Radii below this make an apex rather than a ring.
constexpr float kMinRadius = 1e-5f;

float ChordLength(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return std::sqrt(Dot(d, d));
}

// The vertex record of a profile point whose normal turns the summed directions of its two
// edges by 90° within the profile plane (outward for a profile running clockwise in x/y).
MeshVertex ProfileVertex(const Point3& point, Point3 before, Point3 after) {
  // Unit lengths give both edges equal weight, however long they are. An edge going up followed by
  // one going right sums to (1, 1), which turns into (-1, 1) and points up and to the left, out of
  // a clockwise profile.
  before.Normalize();
  after.Normalize();
  Point3 normal{-(before.y + after.y), before.x + after.x, before.z + after.z};
  normal.Normalize();
  return {point, normal};
}

}  // namespace

// Builds two rings of points by turning one bottom and one top point about y, joins them with one
// quad for each side, and collects the placed corners for the caps on the way. One radius may be
// near zero, which gives a cone.
void MeshBuilder::AddCylinder(float height, float bottomRadius, float topRadius, bool bottomCap,
                              float uvScale, int sides, bool smooth, const Matrix* m) {
  const float h = height;
  const float r1 = bottomRadius;
  const float r2 = topRadius;
  // A flat or inverted solid would be two discs or inside out; a line has no surface.
  if (!(h > 0.0f) || !(r1 >= 0.0f) || !(r2 >= 0.0f) || (r1 < kMinRadius && r2 < kMinRadius)) {
    return;
  }
  const float s = uvScale;
  const int n = std::max(sides, 3);
  const bool makeBottom = bottomCap && r1 >= kMinRadius;
  // The top has no switch of its own: it is closed whenever its radius is large enough to form a
  // disc.
  const bool makeTop = r2 >= kMinRadius;

  Point3 sideNormal;
  // The third point is the first one shifted along z, so the triangle holds both the slanted side
  // and the tangent at angle zero. The resulting normal leans with the cone and is then turned to
  // each side's angle.
  ComputeTriangleNormal(sideNormal, {r1, 0, 0}, {r2, h, 0}, {r1, 0, 10});
  std::vector<Point3> bottom(n), top(n), normals(n);
  const float step = 2.0f * kPiF / static_cast<float>(n);
  float angle = 0.0f;
  for (int i = 0; i < n; ++i) {
    Matrix turn;
    turn.RotateY(-angle);
    bottom[i] = {r1, 0, 0};
    top[i] = {r2, h, 0};
    normals[i] = sideNormal;
    turn.TransformPoints(&bottom[i], 1);
    turn.TransformPoints(&top[i], 1);
    turn.TransformNormal(normals[i], false);
    angle += step;
  }

  Matrix capMap;
  capMap.SetOrthoViewAlong({}, {1, 0, 0}, {0, 1, 0}, s);
  Matrix flipU;
  flipU.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  capMap.Multiply(flipU);
  auto place = [m](MeshVertex& v) {
    if (!m) return;
    m->TransformPoints(&v.position, 1);
    m->TransformNormal(v.normal, false);
  };
  // Expects a position already placed by the matrix and therefore turns only the normal;
  // transforming the position here would apply the matrix twice. The texture coordinates
  // consequently follow the placed position.
  auto capVertex = [&](const Point3& position, const Point3& normal) {
    MeshVertex v{position, normal};
    if (m) m->TransformNormal(v.normal, false);
    ApplyUvMap(capMap, v);
    return v;
  };

  // The length of the slanted side: radii 3 and 0 with a height of 4 give 5, times the texture
  // scale.
  const float vTop = s * std::sqrt((r1 - r2) * (r1 - r2) + h * h);
  std::vector<MeshVertex> bottomCapPolygon, topCapPolygon;
  float u = 0.0f;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // The wider ring sets the texture width, since the chords at a cone's apex are close to zero.
    // With four sides and a radius of 1, u grows by about 1.414 per side before scaling.
    const float chord = r1 > r2 ? ChordLength(bottom[i], bottom[j]) : ChordLength(top[i], top[j]);
    // The position wraps to the first point on the last side but u keeps growing, so the seam has
    // different u values on its two sides instead of running back to 0.
    const float uNext = u + s * chord;
    MeshVertex a{bottom[i], normals[i], u, 0.0f};
    MeshVertex b{top[i], normals[i], u, vTop};
    MeshVertex c{top[j], normals[j], uNext, vTop};
    MeshVertex d{bottom[j], normals[j], uNext, 0.0f};
    if (!smooth) {
      Point3 flat = Cross(top[j] - bottom[i], bottom[j] - bottom[i]);
      flat.Normalize();
      a.normal = b.normal = c.normal = d.normal = flat;
    }
    for (MeshVertex* v : {&a, &b, &c, &d}) place(*v);
    AddQuad(a, b, c, d);
    if (makeBottom) bottomCapPolygon.push_back(capVertex(a.position, {0, -1, 0}));
    if (makeTop) topCapPolygon.push_back(capVertex(b.position, {0, 1, 0}));
    u = uNext;
  }
  AddConvexPolygon(bottomCapPolygon);
  // Both caps were collected in the same turning direction, so one must be reversed for them to
  // face opposite ways.
  std::reverse(topCapPolygon.begin(), topCapPolygon.end());
  AddConvexPolygon(topCapPolygon);
}

// Builds a coarse ball of 14 shared vertices and 24 triangles. Index 0 is the top, 1 to 4, 5 to 8
// and 9 to 12 are the rings going down, and 13 is the bottom; the index arithmetic below depends
// on this layout.
void MeshBuilder::AddSphere(float radius) {
  const float r = radius;
  if (!(r > 0.0f)) return;
  MeshVertex v[14];
  v[0].position = {0, r, 0};
  const float polar[3] = {kPiF / 4, kPiF / 2, 3 * kPiF / 4};
  for (int ring = 0; ring < 3; ++ring) {
    for (int c = 0; c < 4; ++c) {
      const float azimuth = static_cast<float>(c) * kPiF / 2;
      v[1 + 4 * ring + c].position = {r * std::cos(azimuth) * std::sin(polar[ring]),
                                      r * std::cos(polar[ring]),
                                      r * std::sin(azimuth) * std::sin(polar[ring])};
    }
  }
  v[13].position = {0, -r, 0};

  std::vector<uint32_t> triangles;
  auto add = [&triangles](int a, int b, int c) {
    triangles.insert(triangles.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
  };
  for (int k = 1; k <= 4; ++k) add(0, k % 4 + 1, k);
  // The ring indices run opposite to those of the top fan, which keeps the winding outward at the
  // bottom. For k = 4 this gives 13, 12, 9, closing the fan.
  for (int k = 1; k <= 4; ++k) add(13, k + 8, k % 4 + 9);
  // These are the first indices of the upper and middle rings, each joined to the ring four places
  // later. The modulo closes the band: for c = 1 and k = 3 the triangles are 4, 1, 5 and 5, 8, 4.
  for (int c : {1, 5}) {
    for (int k = 0; k < 4; ++k) {
      add(c + k, c + (k + 1) % 4, c + 4 + (k + 1) % 4);
      add(c + 4 + (k + 1) % 4, c + 4 + k, c + k);
    }
  }
  // Writes the normals straight into the vertex array, using the vertex size as stride. It has to
  // run before the triangles are added from that array.
  ComputeVertexNormals(&v[0].position, &v[0].normal, sizeof(MeshVertex), 14, triangles.data(),
                       static_cast<int>(triangles.size()));
  for (size_t t = 0; t < triangles.size(); t += 3) {
    AddTriangle(v[triangles[t]], v[triangles[t + 1]], v[triangles[t + 2]]);
  }
}

// Treats the profile as a closed loop, whatever the closed flag says; that flag concerns the path
// only. Nothing is added if the sweep frames cannot be built.
void MeshBuilder::AddSweep(const std::vector<Point3>& profile, const std::vector<Point3>& path,
                           bool closed) {
  if (path.size() < 2 || profile.size() < 3) return;
  detail::SweepPath sweep;
  if (!detail::BuildSweepPath(path, closed, sweep)) return;

  const size_t count = profile.size();
  std::vector<MeshVertex> records;
  records.reserve(count + 1);
  for (size_t j = 0; j < count; ++j) {
    const Point3& q = profile[j];
    records.push_back(
        ProfileVertex(q, q - profile[(j + count - 1) % count], profile[(j + 1) % count] - q));
  }
  // Repeating the first record lets the wall loop read j + 1 on the last side without wrapping.
  records.push_back(records.front());

  const size_t n = sweep.points.size();
  // A closed path gets one extra ring that reuses the first placement. Four path points give five
  // rings and four spans when closed, and four rings and three spans when open.
  const size_t ringCount = closed ? n + 1 : n;
  std::vector<std::vector<MeshVertex>> rings(ringCount);
  for (size_t k = 0; k < ringCount; ++k) {
    const Matrix& placement = sweep.rings[k % n];
    rings[k] = records;
    for (MeshVertex& v : rings[k]) {
      placement.TransformPoints(&v.position, 1);
      placement.TransformNormal(v.normal, true);
    }
  }
  for (size_t l = 0; l + 1 < ringCount; ++l) {
    for (size_t j = 0; j < count; ++j) {
      AddQuad(rings[l][j], rings[l + 1][j], rings[l + 1][j + 1], rings[l][j + 1]);
    }
  }
  if (closed) return;

  // Takes the points by value because they are transformed in place. The normal comes from the
  // placed points, so their order decides which way the cap faces; that is why the far end
  // receives the profile backwards.
  auto cap = [&](std::vector<Point3> points, const Matrix& placement) {
    placement.TransformPoints(points.data(), static_cast<int>(points.size()));
    Plane plane;
    ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
    AddPolygonUV(points, {plane.a, plane.b, plane.c}, Matrix::Identity);
  };
  cap(profile, sweep.rings.front());
  cap(std::vector<Point3>(profile.rbegin(), profile.rend()), sweep.rings.back());
}

}  // namespace caldrix
