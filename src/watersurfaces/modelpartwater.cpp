/*
 * Turns a model part's first mesh into a pool in world space. One pass over the vertices places
 * them, derives texture coordinates, grows the box and sums the normals; only then can the
 * flatness test reject the part, so nothing reaches the list before every check has passed.
 */
#include "watersurfaces/modelpartwater.h"

#include <memory>
#include <utility>
#include <vector>

#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "watersurfaces/spasteam.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {

namespace {

constexpr float kInchesPerUnit = 36.0f;
// A mean normal less upright than this is a slope or a wall, not a water surface.
constexpr float kFlatNormalY = 0.99f;

}  // namespace

bool AddModelPartWater(WaterList& list, const ModelPart& part, const Matrix& partMatrix,
                       int32_t effect, bool allowReflection, bool addSteam) {
  if (effect == 0 || part.Meshes().empty() || !part.Meshes().front()) return false;
  const Mesh& mesh = *part.Meshes().front();
  const MeshGeometry& geometry = mesh.Geometry();
  if (geometry.indices.size() < 3) return false;
  // The corner is taken in mesh space and then placed, so under a rotation vertices may lie on
  // either side of it and get negative texture coordinates. A vertex 72 inches further along x
  // gets 2.
  Point3 origin = mesh.Bounds().Min();
  partMatrix.TransformPoints(&origin, 1);
  std::vector<WaterPoolVertex> vertices;
  vertices.reserve(geometry.vertices.size());
  Box3 box;
  Point3 normalSum;
  for (const MeshVertex& vertex : geometry.vertices) {
    Point3 world = vertex.position;
    partMatrix.TransformPoints(&world, 1);
    vertices.push_back({world.x, world.y, world.z, (world.x - origin.x) / kInchesPerUnit,
                        (world.z - origin.z) / kInchesPerUnit});
    box.AddPoint(world);
    normalSum = normalSum + vertex.normal;
  }
  normalSum.Normalize();
  // 0.99 allows a tilt of about 8 degrees. Written as a negation so that a NaN normal is rejected
  // too.
  if (!(normalSum.y > kFlatNormalY)) return false;
  std::vector<uint32_t> indices = geometry.indices;
  if (partMatrix.IsMirrored()) {
    // Swapping the outer indices turns triangle 0, 1, 2 into 2, 1, 0.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 2]);
  }
  Water* surface = list.Add(std::make_unique<WaterPool>(
      vertices.data(), static_cast<int32_t>(vertices.size()), indices.data(),
      static_cast<int32_t>(indices.size()), box, effect, 0xFFFFFFFFu, allowReflection));
  // The cast relies on Add returning the pool just handed to it. The owner may be null, and the
  // steam is then probed on the pool alone.
  if (addSteam && surface) {
    const ObjectTable* table = GetObjectTable();
    Object* owner = table ? table->ResolveObject(list.owner()) : nullptr;
    AddSpaSteam(static_cast<WaterPool&>(*surface), owner);
  }
  return true;
}

}  // namespace caldrix
