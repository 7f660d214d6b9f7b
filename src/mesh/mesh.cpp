/*
 * Makes render meshes from vertex and index lists, copies them under a matrix and measures them in
 * world and screen space. The creating functions validate their input, fill the geometry of a bare
 * mesh and then hand it to `BuildGeometry`, which derives bounds, GPU data, triangle tree and
 * hull. The transforming copies work on duplicated arrays and go back through the same creating
 * functions, so their derived data is rebuilt. Geometry sits behind a shared pointer and may
 * belong to several meshes at once. The GPU factory is the one piece of global state and has to be
 * registered before a mesh is built for that mesh to get GPU geometry.
 */
#include "mesh/mesh.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

#include "foundation/check.h"
#include "foundation/log.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "mesh/convexhull.h"
#include "mesh/weld.h"

namespace caldrix {

namespace {

// Not owned here. Null means no renderer is registered, and meshes are then built without GPU
// geometry.
std::atomic<MeshGpuFactory*> gGpuFactory{nullptr};

// Above this many vertices the hull costs more than it saves: bounds then use the box.
constexpr int kHullVertexLimit = 1000000;
// From this many vertices on, screen bounds without a hull use the box instead.
constexpr int kScreenBoxVertexLimit = 1000000;

// With a count of 0 the pointer is not read, so a null array passes. With no vertices even index 0
// is refused.
bool IndicesInRange(const uint32_t* indices, int count, int vertexCount) {
  for (int i = 0; i < count; ++i) {
    if (indices[i] >= static_cast<uint32_t>(vertexCount)) return false;
  }
  return true;
}

// Needs vertices and indices in place. The tangent list is sized first because `ComputeTangents`
// writes one entry per vertex through the raw pointer.
void ComputeGeometryTangents(MeshGeometry& geometry, const Material* material) {
  Float4 rows[2];
  GetMaterialUvTransform(material, rows);
  geometry.tangents.assign(geometry.vertices.size(), 0);
  ComputeTangents(geometry.tangents.data(), geometry.vertices.data(), geometry.indices.data(),
                  geometry.VertexCount(), geometry.IndexCount(), rows);
}

}  // namespace

MeshGpuGeometry::~MeshGpuGeometry() = default;
MeshGpuFactory::~MeshGpuFactory() = default;

void SetMeshGpuFactory(MeshGpuFactory* factory) { gGpuFactory.store(factory); }
MeshGpuFactory* GetMeshGpuFactory() { return gGpuFactory.load(); }

// The two texture coordinates are split around the normal: position, u, normal, v, tangent.
// Tangents count only when there is one for each vertex; otherwise that field is 0.
void PackGpuMeshVertices(const MeshGeometry& geometry, std::vector<GpuMeshVertex>& out) {
  out.resize(geometry.vertices.size());
  const bool hasTangents = geometry.tangents.size() == geometry.vertices.size();
  for (size_t i = 0; i < geometry.vertices.size(); ++i) {
    const MeshVertex& v = geometry.vertices[i];
    out[i] = {v.position.x, v.position.y, v.position.z,
              v.u,          v.normal.x,   v.normal.y,
              v.normal.z,   v.v,          hasTangents ? geometry.tangents[i] : 0u};
  }
}

MeshGeometry::MeshGeometry() = default;
MeshGeometry::~MeshGeometry() = default;

// Without registered material services the mesh starts with no material.
Mesh::Mesh() : geometry_(std::make_shared<MeshGeometry>()) {
  if (const MeshMaterialServices* services = GetMeshMaterialServices()) {
    material_ = services->CreateDefault();
  }
}

// Skips the default material, because the functions that use this constructor set their own
// afterwards.
Mesh::Mesh(Bare) : geometry_(std::make_shared<MeshGeometry>()) {}

Mesh::~Mesh() = default;

// The result is always a static mesh. Indices are checked before anything is allocated or copied.
std::unique_ptr<Mesh> Mesh::Create(MaterialRef material, const std::vector<int32_t>& indices,
                                   const std::vector<MeshVertex>& vertices) {
  if (indices.empty() || vertices.empty()) return nullptr;
  for (int32_t index : indices) {
    CALDRIX_CHECK_RETURN(index >= 0 && static_cast<size_t>(index) < vertices.size(), nullptr);
  }
  std::unique_ptr<Mesh> mesh(new Mesh(Bare{}));
  MeshGeometry& geometry = *mesh->geometry_;
  geometry.vertices = vertices;
  geometry.indices.assign(indices.begin(), indices.end());
  // Must come before the next call, which moves `material` away and passes the geometry, tangents
  // included, to the GPU factory.
  ComputeGeometryTangents(geometry, material.get());
  mesh->BuildGeometry(std::move(material), false);
  return mesh;
}

std::unique_ptr<Mesh> Mesh::CreateFromArrays(const MeshArrays& arrays, MaterialRef material,
                                             bool dynamic) {
  // Negative counts are treated as 0, and a null array is accepted only when its count is 0.
  const int vertexCount = std::max(arrays.vertexCount, 0);
  const int indexCount = std::max(arrays.indexCount, 0);
  CALDRIX_CHECK_RETURN(vertexCount == 0 || arrays.vertices, nullptr);
  CALDRIX_CHECK_RETURN(indexCount == 0 || arrays.indices, nullptr);
  CALDRIX_CHECK_RETURN(IndicesInRange(arrays.indices, indexCount, vertexCount), nullptr);
  // A hull count without a hull array is ignored.
  const int hullCount = arrays.hullIndices ? std::max(arrays.hullCount, 0) : 0;
  CALDRIX_CHECK_RETURN(IndicesInRange(arrays.hullIndices, hullCount, vertexCount), nullptr);

  std::unique_ptr<Mesh> mesh(new Mesh(Bare{}));
  MeshGeometry& geometry = *mesh->geometry_;
  geometry.vertices.assign(arrays.vertices, arrays.vertices + vertexCount);
  geometry.indices.assign(arrays.indices, arrays.indices + indexCount);
  if (arrays.pointData) geometry.pointData.assign(arrays.pointData, arrays.pointData + vertexCount);
  if (arrays.vertexData) {
    geometry.vertexData.assign(arrays.vertexData, arrays.vertexData + vertexCount);
  }
  if (arrays.skinWeights)
    geometry.skinWeights.assign(arrays.skinWeights, arrays.skinWeights + vertexCount);
  // Three outcomes: given tangents are copied, missing ones are computed for plain static meshes,
  // and otherwise zeros keep the list at one entry per vertex. A dynamic mesh gets zeros even when
  // tangents were passed in.
  if (!dynamic && arrays.tangents) {
    geometry.tangents.assign(arrays.tangents, arrays.tangents + vertexCount);
  } else if (!dynamic && !arrays.pointData) {
    ComputeGeometryTangents(geometry, material.get());
  } else {
    geometry.tangents.assign(vertexCount, 0);
  }
  // Has to be set before `BuildGeometry`, which computes a hull only when none is present.
  if (hullCount > 0)
    geometry.hullIndices.assign(arrays.hullIndices, arrays.hullIndices + hullCount);
  mesh->BuildGeometry(std::move(material), dynamic);
  return mesh;
}

// The vertex, index, skin and tangent lists must be final by now, since everything below is
// derived from them.
void Mesh::BuildGeometry(MaterialRef material, bool dynamic) {
  material_ = std::move(material);
  MeshGeometry& geometry = *geometry_;
  geometry.dynamic = dynamic;
  geometry.bounds = Box3{};
  for (const MeshVertex& v : geometry.vertices) geometry.bounds.AddPoint(v.position);

  // The factory sees bounds and tangents, but not the tree or a computed hull, which are built
  // further down.
  if (MeshGpuFactory* factory = GetMeshGpuFactory())
    geometry.gpu = factory->Create(geometry, dynamic);

  // A skinned mesh gets no tree because its vertices move with the bones, and a tree over the
  // stored positions would not match the pose. A tree that already exists is kept.
  if (!geometry.IsSkinned() && !dynamic && geometry.bvh.IsEmpty()) {
    geometry.bvh.Build(geometry.vertices.data(), geometry.indices.data(), geometry.VertexCount(),
                       geometry.IndexCount());
  }

  // Skinned meshes do get a hull, so that posing for bounds touches fewer vertices. The limit is
  // exclusive: 999999 vertices still get a hull, 1000000 do not.
  if (!geometry.HasHull() && !dynamic && geometry.VertexCount() > 0 &&
      geometry.VertexCount() < kHullVertexLimit) {
    try {
      std::vector<DPoint3> points(geometry.vertices.size());
      for (size_t i = 0; i < points.size(); ++i)
        points[i] = ToDPoint3(geometry.vertices[i].position);
      const std::vector<int32_t> hull = ComputeConvexHullIndices(points.data(), points.size());
      geometry.hullIndices.assign(hull.begin(), hull.end());
    } catch (const std::bad_alloc&) {
      geometry.hullIndices.clear();  // bounds fall back to the box
    }
  }
}

// The tangents were computed with the source's material, so a different texture transform in
// `material` does not change them. Nothing is rebuilt.
std::unique_ptr<Mesh> Mesh::ShareGeometry(const Mesh& source, MaterialRef material) {
  std::unique_ptr<Mesh> mesh(new Mesh(Bare{}));
  mesh->geometry_ = source.geometry_;
  mesh->material_ = std::move(material);
  return mesh;
}

// Works on copies of the lists, because the source geometry may be shared with other meshes.
std::unique_ptr<Mesh> Mesh::CloneTransformed(const Matrix& m, bool dynamic) const {
  const MeshGeometry& source = *geometry_;
  const bool mirrored = m.IsMirrored();
  std::vector<MeshVertex> vertices = source.vertices;
  for (MeshVertex& v : vertices) {
    m.TransformPoints(&v.position, 1);
    m.TransformNormal(v.normal, true);
  }
  std::vector<Float4> pointData = source.pointData;
  // Only x, y and z are a position; w is carried through unchanged.
  for (Float4& p : pointData) {
    Point3 q{p.x, p.y, p.z};
    m.TransformPoints(&q, 1);
    p = {q.x, q.y, q.z, p.w};
  }
  std::vector<uint32_t> indices = source.indices;
  if (mirrored) {
    // A triangle (0, 1, 2) becomes (2, 1, 0). Indices left over after the last full triple stay as
    // they are.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t], indices[t + 2]);
  }
  // `tangents` stays null on purpose: the source's tangents belong to the old orientation.
  MeshArrays arrays;
  arrays.vertices = vertices.data();
  arrays.vertexCount = static_cast<int>(vertices.size());
  arrays.indices = indices.data();
  arrays.indexCount = static_cast<int>(indices.size());
  // An empty list must be passed as null, since a non-null pointer would make `CreateFromArrays`
  // read one element per vertex from it.
  arrays.pointData = pointData.empty() ? nullptr : pointData.data();
  arrays.vertexData = source.vertexData.empty() ? nullptr : source.vertexData.data();
  arrays.skinWeights = source.skinWeights.empty() ? nullptr : source.skinWeights.data();
  // An affine map turns hull corners into hull corners, so the indices remain valid without a new
  // hull computation.
  arrays.hullIndices = source.hullIndices.empty() ? nullptr : source.hullIndices.data();
  arrays.hullCount = static_cast<int>(source.hullIndices.size());
  return CreateFromArrays(arrays, material_, dynamic);
}

std::unique_ptr<Mesh> Mesh::CloneWelded(const Matrix& m, float tolerance) const {
  const MeshGeometry& source = *geometry_;
  const int vertexCount = source.VertexCount();
  const int indexCount = source.IndexCount();
  if (vertexCount == 0 || indexCount < 3) return nullptr;
  std::vector<Point3> placed(vertexCount);
  for (int i = 0; i < vertexCount; ++i) placed[i] = source.vertices[i].position;
  m.TransformPoints(placed.data(), vertexCount);

  // One point per corner, so that corners the source kept apart (hard edges, texture seams)
  // can merge too.
  std::vector<Point3> points;
  points.reserve(indexCount);
  std::vector<int32_t> indices(indexCount);
  // Each corner starts with its own point. A quad of two triangles gives 6 points for 4 source
  // vertices, and the weld then has to bring them back to 4 or fewer.
  for (int k = 0; k < indexCount; ++k) {
    points.push_back(placed[source.indices[k]]);
    indices[k] = k;
  }
  bool welded = false;
  WeldVerticesLayout2(points, welded, indices, tolerance, true);
  if (!welded) ReportFatalError("Attempt to use unwelded verts");
  // A result with more points than the source had vertices is refused, as is one whose triangles
  // all collapsed.
  if (points.size() > static_cast<size_t>(vertexCount) || indices.empty()) return nullptr;
  if (m.IsMirrored()) {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t], indices[t + 2]);
  }
  std::vector<MeshVertex> vertices(points.size());
  for (size_t i = 0; i < points.size(); ++i) vertices[i] = {points[i], {0.0f, 1.0f, 0.0f}};
  const MeshMaterialServices* services = GetMeshMaterialServices();
  return Create(services ? services->CreateDefault() : nullptr, indices, vertices);
}

// Null entries and failed clones leave no gap, so positions in `out` need not match those in `in`.
// The two must be different lists, because appending can reallocate the one being walked.
void Mesh::CloneAllTransformed(MeshList& out, const MeshList& in, const Matrix& m, bool dynamic) {
  for (const std::unique_ptr<Mesh>& mesh : in) {
    if (!mesh) continue;
    if (std::unique_ptr<Mesh> clone = mesh->CloneTransformed(m, dynamic))
      out.push_back(std::move(clone));
  }
}

void Mesh::ExtendBounds(const Matrix& m, Box3& box, const Matrix* bones) const {
  const MeshGeometry& geometry = *geometry_;
  // A skinned mesh without `bones` falls through to the box path and is measured unposed.
  if (geometry.IsSkinned() && bones) {
    auto pose = [&](uint32_t i) {
      box.AddPoint(SkinPoint(geometry.vertices[i].position, bones, geometry.skinWeights[i]));
    };
    if (geometry.HasHull()) {
      for (uint32_t i : geometry.hullIndices) pose(i);
    } else {
      for (uint32_t i = 0; i < geometry.vertices.size(); ++i) pose(i);
    }
    return;
  }
  // An empty box has no real corners, and transforming its limits would spoil `box`.
  if (geometry.bounds.IsEmpty()) return;
  // All eight are needed under rotation. A unit square turned by 45° is 1.41 wide, yet its two
  // opposite corners alone can land on the same x and give a width of 0.
  Point3 corners[8];
  geometry.bounds.GetCorners(corners);
  m.TransformPoints(corners, 8);
  for (const Point3& corner : corners) box.AddPoint(corner);
}

void Mesh::ExtendScreenBounds(const Matrix& m, Box2& rect, const ScreenView& pass,
                              const Matrix* bones) const {
  const MeshGeometry& geometry = *geometry_;
  const bool posed = geometry.IsSkinned() && bones;
  if (!posed && !geometry.HasHull()) {
    if (geometry.VertexCount() >= kScreenBoxVertexLimit) {
      Box2 box;
      GetScreenBoundsOfBox(box, geometry.bounds, pass, &m);
      if (!box.IsEmpty()) {
        rect.AddPoint(box.minX, box.minY);
        rect.AddPoint(box.maxX, box.maxY);
      }
    } else if (!geometry.vertices.empty()) {
      GetScreenBounds(rect, m, &geometry.vertices[0].position, geometry.VertexCount(),
                      sizeof(MeshVertex), pass);
    }
    return;
  }
  // Kept so the rectangle can be restored, since points are added before it is known whether any
  // of them lies in front of the eye.
  const Box2 entry = rect;
  // The model and view steps are combined once for rigid meshes. Posed points are already in world
  // space through the bones, so they use the view projection alone.
  Matrix transform = m;
  transform.Multiply(pass.viewProjection);
  const Matrix& projection = posed ? pass.viewProjection : transform;
  bool anyInFront = false;
  auto project = [&](uint32_t i) {
    const Point3 p = posed
                         ? SkinPoint(geometry.vertices[i].position, bones, geometry.skinWeights[i])
                         : geometry.vertices[i].position;
    Point2 screen;
    // One point in front is enough to keep the result.
    if (!(ProjectToScreen(p, screen, pass.viewRect, projection) & kClipNear)) anyInFront = true;
    rect.AddPoint(screen.x, screen.y);
  };
  if (geometry.HasHull()) {
    for (uint32_t i : geometry.hullIndices) project(i);
  } else {
    for (uint32_t i = 0; i < geometry.vertices.size(); ++i) project(i);
  }
  if (!anyInFront) {
    rect = entry;
  } else if (!posed) {
    ClipRectToView(rect, pass);
  }
}

void Mesh::GetTransformedVertices(const Matrix& m, std::vector<MeshVertex>& out) const {
  const MeshGeometry& geometry = *geometry_;
  Point3 inverse[3];
  m.Invert3x3(inverse);
  out.resize(geometry.vertices.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const MeshVertex& v = geometry.vertices[i];
    MeshVertex& o = out[i];
    m.TransformCoord(o.position, v.position);
    // The inverse transpose as a direction: n'_j = row j of the inverse · n.
    const Point3& n = v.normal;
    // Scaling x by 2 turns the normal direction (1, 1, 0) into (0.5, 1, 0), which stays
    // perpendicular to the stretched surface; the plain matrix would give (2, 1, 0).
    o.normal = {Dot(inverse[0], n), Dot(inverse[1], n), Dot(inverse[2], n)};
    o.normal.Normalize();
    o.u = v.u;
    o.v = v.v;
  }
}

}  // namespace caldrix
