// The hedge's geometry: the swept body with its rounded top edges, the end caps and the leaf
// cards scattered over them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/random.h"
#include "foundation/polylines/polylinemeasure.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "plants/hedge.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Each station pushes this many vertices in a fixed order that the quad tables depend on: 0 to 3
// climb the left wall to the top edge, 4 and 5 carry the top face, 6 to 9 go down the right side.
constexpr int kStationVertices = 10;
// The texture's repeat in inches.
constexpr float kRepeat = Hedge::kTextureRepeat;
// The leaf part's flag (set on parts of small foliage cards).
constexpr uint32_t kLeafPartFlag = 2;

// The negated comparison also sends a NaN length to the fallback, so coinciding points never lead
// to a division by zero.
Point3 SafeNormal(const Point3& v, const Point3& fallback) {
  const float length = std::sqrt(Dot(v, v));
  if (!(length >= 1e-5f)) return fallback;
  return v * (1.0f / length);
}

void Quad(MeshBuilder& builder, int32_t a, int32_t b, int32_t c, int32_t d) {
  builder.AddIndexedTriangle(a, b, c);
  builder.AddIndexedTriangle(a, c, d);
}

// One draw of the generator as a number in 0..1.
float LeafUnit() { return static_cast<float>(RandomDraw()) / 32767.0f; }

}  // namespace

// Both lists must have the same size and at least two stations, because the end directions read a
// neighbour of the first and of the last point.
void Hedge::BuildBody(MeshBuilder& builder, const std::vector<Point3>& leftIn,
                      const std::vector<Point3>& rightIn) {
  std::vector<Point3> left = leftIn;
  std::vector<Point3> right = rightIn;
  const size_t n = left.size();
  const float r = EdgeRadius;
  // Walls face away from the line whichever side the outline builder called left.
  {
    const Point3 side = right[0] - left[0];
    const Point3 along = left[1] - left[0];
    const Point3 face = Cross(along, Point3{0, 1, 0});
    if (Dot(face, side * -1.0f) < 0) std::swap(left, right);
  }
  std::vector<Point3> side(n);
  for (size_t i = 0; i < n; ++i) side[i] = SafeNormal(right[i] - left[i], {0, 0, 1});
  const Point3 c0 = (left[0] + right[0]) * 0.5f;
  // One height serves the entire hedge, so its foot is level while the top follows each point.
  const float ground = std::min(GetLowestSceneHeight(left.data(), static_cast<int>(n)),
                                GetLowestSceneHeight(right.data(), static_cast<int>(n)));
  std::vector<Point3> lowL = left;
  std::vector<Point3> lowR = right;
  for (Point3& p : lowL) p.y = ground;
  for (Point3& p : lowR) p.y = ground;
  const Point3 startDir = SafeNormal(lowL[0] - lowL[1], {0, 0, 1});
  const Point3 endDir = SafeNormal(lowL[n - 1] - lowL[n - 2], {0, 0, 1});

  // With r = 10 the edge's middle vertex starts 5 in and 5 down, halfway between wall top and top
  // face, and is then pushed out by q = 1.75. That turns a straight bevel into two facets that
  // suggest a curve.
  const float h = 0.5f * r;
  const float q = 0.35f * h;
  const Point3 up{0, 1, 0};
  std::vector<MeshVertex>& vertices = builder.ActiveList();
  float uL = 0;
  float uR = 0;
  Point3 lastL;
  Point3 lastR;
  for (size_t i = 0; i < n; ++i) {
    const Point3& s = side[i];
    Point3 l = left[i];
    Point3 rr = right[i];
    Point3 a = l + s * h;
    a.y -= h;
    const Point3 c = l + s * r;
    Point3 b = rr - s * h;
    b.y -= h;
    const Point3 d = rr - s * r;
    // The walls are lowered only now, because a, b, c and d are measured from the full height.
    l.y -= r;
    rr.y -= r;
    const Point3 nL = SafeNormal(up - s, up);
    const Point3 nR = SafeNormal(up + s, up);
    a = a + nL * q;
    b = b + nR * q;
    if (i > 0) {
      const Point3 dl = l - lastL;
      const Point3 dr = rr - lastR;
      uL += std::sqrt(Dot(dl, dl));
      uR += std::sqrt(Dot(dr, dr));
    }
    lastL = l;
    lastR = rr;
    const float ul = uL / kRepeat;
    const float ur = uR / kRepeat;
    auto topU = [&](const Point3& p) { return (p.x - c0.x) / kRepeat; };
    auto topV = [&](const Point3& p) { return -(p.z - c0.z) / kRepeat; };
    vertices.push_back(MeshVertex{lowL[i], s * -1.0f, ul, -lowL[i].y / kRepeat});
    vertices.push_back(MeshVertex{l, s * -1.0f, ul, -l.y / kRepeat});
    vertices.push_back(MeshVertex{a, nL, ul, -a.y / kRepeat});
    vertices.push_back(MeshVertex{c, up, ul, -c.y / kRepeat});
    // c and d are stored twice: once with coordinates that continue the wall, once with plan
    // coordinates counted from the first station's centre, where 48 inches in x give u = 2.
    vertices.push_back(MeshVertex{c, up, topU(c), topV(c)});
    vertices.push_back(MeshVertex{d, up, topU(d), topV(d)});
    vertices.push_back(MeshVertex{d, up, ur, -d.y / kRepeat});
    vertices.push_back(MeshVertex{b, nR, ur, -b.y / kRepeat});
    vertices.push_back(MeshVertex{rr, s, ur, -rr.y / kRepeat});
    vertices.push_back(MeshVertex{lowR[i], s, ur, -lowR[i].y / kRepeat});
  }
  // No quad joins 3 to 4 or 5 to 6, as those pairs share a position.
  static constexpr int32_t kQuads[7][4] = {{0, 10, 11, 1}, {1, 11, 12, 2}, {2, 12, 13, 3},
                                           {4, 14, 15, 5}, {6, 16, 17, 7}, {7, 17, 18, 8},
                                           {8, 18, 19, 9}};
  for (size_t i = 0; i + 1 < n; ++i) {
    const int32_t base = static_cast<int32_t>(i) * kStationVertices;
    for (const auto& quad : kQuads) {
      Quad(builder, base + quad[0], base + quad[1], base + quad[2], base + quad[3]);
    }
  }
  // The caps copy finished station vertices, so they come after the loop. The far end passes the
  // negated side and a reversed ring, which lets one routine build both.
  BuildEndCap(builder, 0, startDir, side[0], false);
  BuildEndCap(builder, static_cast<int32_t>(n - 1) * kStationVertices, endDir, side[n - 1] * -1.0f,
              true);
}

void Hedge::BuildEndCap(MeshBuilder& builder, int32_t first, const Point3& out, const Point3& side,
                        bool mirrored) {
  std::vector<MeshVertex>& vertices = builder.ActiveList();
  const float r = EdgeRadius;
  const int32_t start = static_cast<int32_t>(vertices.size());
  MeshVertex ring[kStationVertices];
  for (int k = 0; k < kStationVertices; ++k) {
    ring[k] = vertices[static_cast<size_t>(first + (mirrored ? kStationVertices - 1 - k : k))];
  }
  // The ring is copied, since the planar coordinates written at the end would otherwise replace
  // the body's own.
  for (const MeshVertex& v : ring) vertices.push_back(v);
  // The flat end face stands r beyond the line's end and is drawn in by r at each side; its upper
  // corners sit at wall-top height.
  const Point3 faces[4] = {ring[0].position + (side + out) * r, ring[1].position + (side + out) * r,
                           ring[8].position + (out - side) * r,
                           ring[9].position + (out - side) * r};
  static constexpr int kFaceOf[kStationVertices] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
  for (int k = 0; k < kStationVertices; ++k) {
    const Point3 normal = SafeNormal(ring[k].normal + out, out);
    // Halfway between ring and face, pushed out by 0.175 r, the same bulge as q in BuildBody.
    const Point3 mid = (ring[k].position + faces[kFaceOf[k]]) * 0.5f + normal * (0.175f * r);
    vertices.push_back(MeshVertex{mid, normal, 0, 0});
  }
  for (const Point3& p : faces) vertices.push_back(MeshVertex{p, out, 0, 0});
  // Counted from start, 0 to 9 are the ring, 10 to 19 the middle row and 20 to 23 the face
  // corners.
  static constexpr int32_t kCapQuads[11][4] = {{0, 1, 11, 10},   {1, 2, 12, 11},   {2, 3, 13, 12},
                                               {4, 5, 15, 14},   {6, 7, 17, 16},   {7, 8, 18, 17},
                                               {8, 9, 19, 18},   {10, 11, 21, 20}, {14, 15, 22, 21},
                                               {18, 19, 23, 22}, {20, 21, 22, 23}};
  for (const auto& quad : kCapQuads) {
    Quad(builder, start + quad[0], start + quad[1], start + quad[2], start + quad[3]);
  }
  static constexpr int32_t kCapTriangles[4][3] = {
      {11, 12, 21}, {12, 13, 21}, {16, 17, 22}, {17, 18, 22}};
  for (const auto& tri : kCapTriangles) {
    builder.AddIndexedTriangle(start + tri[0], start + tri[1], start + tri[2]);
  }
  // Planar coordinates seen along the cap's outward direction.
  const Point3 origin = ring[0].position;
  // Both ends of the ring are on the ground and out is level, so this vector is vertical despite
  // its name.
  const Point3 across = SafeNormal(Cross(ring[9].position - ring[0].position, out), {0, 1, 0});
  const Point3 horizontal = SafeNormal(Cross(across, out), side);
  for (int32_t k = 0; k < 24; ++k) {
    MeshVertex& v = vertices[static_cast<size_t>(start + k)];
    const Point3 rel = v.position - origin;
    v.u = Dot(rel, horizontal) / kRepeat;
    v.v = -Dot(rel, across) / kRepeat;
  }
}

// Picks random points on the finished body's triangles and stands one three-cornered card on each
// point. Triangles are chosen by index, so a small one is as likely as a large one.
void Hedge::BuildLeaves(ModelPart& root, const MeshBuilder& body, float length) {
  const std::vector<MeshVertex>& vertices = body.ActiveList();
  const std::vector<int32_t>& indices = body.indices;
  const int triangles = static_cast<int>(indices.size() / 3);
  if (triangles == 0) return;
  const int count = LeafCount(LeafDensity, length);
  auto part = std::make_unique<ModelPart>("", HedgeModel.get());
  part->flags |= kLeafPartFlag;
  MeshBuilder builder(false);
  builder.rawList.reserve(static_cast<size_t>(count) * 3);
  builder.indices.reserve(static_cast<size_t>(count) * 6);
  const uint32_t saved = RandomState;
  // The same hedge keeps the same leaves as long as it exists.
  RandomState = static_cast<uint32_t>(handle.Index) * 2654435761u + 12345u;
  for (int leaf = 0; leaf < count; ++leaf) {
    const int draw = RandomDraw();
    // Up to 32767 triangles a remainder is enough: draw 250 among 100 triangles gives 50. For
    // larger bodies the draw is scaled over the whole index range, because a remainder could not
    // reach the last triangles.
    const int t =
        triangles - 1 >= 32767
            ? std::clamp(static_cast<int>((triangles - 1) * (draw / 32767.0f)), 0, triangles - 1)
            : draw % triangles;
    float a = LeafUnit();
    float b = LeafUnit();
    // Folds the far half of the square back onto the triangle: 0.8 and 0.7 become 0.2 and 0.3,
    // leaving c = 0.5, so no weight is negative.
    if (a + b > 1) {
      a = 1 - a;
      b = 1 - b;
    }
    const float c = 1 - a - b;
    const MeshVertex& v0 = vertices[static_cast<size_t>(indices[static_cast<size_t>(3 * t)])];
    const MeshVertex& v1 = vertices[static_cast<size_t>(indices[static_cast<size_t>(3 * t + 1)])];
    const MeshVertex& v2 = vertices[static_cast<size_t>(indices[static_cast<size_t>(3 * t + 2)])];
    const Point3 p = v0.position * a + v1.position * b + v2.position * c;
    const Point3 blended = v0.normal * a + v1.normal * b + v2.normal * c;
    const Point3 normal = SafeNormal(blended, blended);
    Point3 v;
    // A random vector with its normal part removed gives a direction within the surface; a zero
    // result is drawn again, at most 64 times.
    for (int tries = 0; tries < 64; ++tries) {
      const float r1 = LeafUnit();
      const float r2 = LeafUnit();
      const float r3 = LeafUnit();
      const Point3 raw{r3, r2, r1};
      v = raw - normal * Dot(raw, normal);
      if (Dot(v, v) > 0) break;
    }
    v = SafeNormal(v, {1, 0, 0});
    const Point3 across = Cross(v, normal);
    const float s = 2 * LeafUnit() + 4;
    // With s = 5 the base is 6 wide and sunk 0.25 into the hedge, and the tip stands 5 out.
    const Point3 corners[3] = {p - across * (0.6f * s) - normal * (0.05f * s), p + normal * s,
                               p + across * (0.6f * s) - normal * (0.05f * s)};
    const int32_t first = static_cast<int32_t>(builder.rawList.size());
    builder.rawList.push_back(MeshVertex{corners[0], normal, 0.1f, 0.9f});
    builder.rawList.push_back(MeshVertex{corners[1], normal, 0.5f, 0.1f});
    builder.rawList.push_back(MeshVertex{corners[2], normal, 0.9f, 0.9f});
    const Point3 face =
        SafeNormal(Cross(corners[2] - corners[0], corners[0] - corners[1]), {0, 1, 0});
    // Cards lying nearly flat get only the triangle that faces up; steeper ones get both sides.
    if (std::fabs(face.y) > 0.75f) {
      if (face.y > 0) {
        builder.AddIndexedTriangle(first, first + 1, first + 2);
      } else {
        builder.AddIndexedTriangle(first, first + 2, first + 1);
      }
    } else {
      builder.AddIndexedTriangle(first, first + 1, first + 2);
      builder.AddIndexedTriangle(first, first + 2, first + 1);
    }
  }
  // Put back so that building leaves does not shift the random sequence of other users.
  RandomState = saved;
  MeshList meshes;
  builder.EmitMesh(
      meshes,
      std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, LeafTexture, 21, -1, true)),
      true);
  if (meshes.empty()) return;
  part->AppendMeshes(std::move(meshes));
  root.AddChild(std::move(part));
  HedgeModel->MarkDirty();
}

}  // namespace caldrix
