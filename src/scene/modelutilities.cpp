#include "scene/modelutilities.h"

#include <algorithm>

#include "foundation/math/box3.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "mesh/mesh.h"
#include "mesh/meshattributes.h"
#include "mesh/meshbuilder.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "platform/text.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr float kGroundRayReach = 7200.0f;
constexpr int32_t kTerrainPick = 0x10000;
constexpr float kPlaceholderHalfSize = 6.0f;

// The terrain height met by a vertical ray from `from` to `to` at (x, z); 0 when none.
float TerrainHeight(Scene& scene, float x, float z, float from, float to) {
  // The direction decides which surface is met first: from 7200 to -7200 it is the highest, from
  // -7200 to 7200 the lowest.
  PickRecord pick({x, from, z}, {x, to, z}, kTerrainPick);
  scene.RayTest(pick);
  return pick.hit ? pick.hitPoint.y : 0.0f;
}

}  // namespace

void CollectDetailItems(const std::vector<PartMesh>& meshes,
                        std::vector<std::unique_ptr<MeshMaskRecord>>& items) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  if (!services) return;
  for (const PartMesh& part : meshes) {
    if (!part.mesh || !part.mesh->GetMaterial()) continue;
    if (services->GetRenderGroup(*part.mesh->GetMaterial()) != kDetailMaterialType) continue;
    // A null record means there is nothing to mask, and the mesh is passed over.
    if (std::unique_ptr<MeshMaskRecord> record = BuildMeshMaskRecord(part.world, *part.mesh)) {
      items.push_back(std::move(record));
    }
  }
}

bool KeepsMaterialTypeInMergedModel(int32_t type) {
  static constexpr int32_t kKept[] = {8, 9, 10, 11, 12, 14, 15, 23, 102, 125, 126, 127};
  return std::find(std::begin(kKept), std::end(kKept), type) != std::end(kKept);
}

std::unique_ptr<Mesh> BuildPlaceholderBoxMesh(Scene& scene, const Point3& position,
                                              MaterialRef material) {
  float base = TerrainHeight(scene, position.x, position.z, kGroundRayReach, -kGroundRayReach);
  // With terrain at 4, a position at height 10 keeps its height and the box spans 10 to 22. A
  // position at 4 or lower takes the terrain met from below instead. Where no terrain is hit the
  // base counts as 0, so a position at -5 is raised to 0.
  if (position.y > base) {
    base = position.y;
  } else {
    base = TerrainHeight(scene, position.x, position.z, -kGroundRayReach, kGroundRayReach);
  }
  Box3 box;
  box.AddPoint({position.x - kPlaceholderHalfSize, base, position.z - kPlaceholderHalfSize});
  box.AddPoint({position.x + kPlaceholderHalfSize, base + 2 * kPlaceholderHalfSize,
                position.z + kPlaceholderHalfSize});
  MeshBuilder builder(false);
  builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  MeshList meshes;
  builder.EmitMesh(meshes, std::move(material), true);
  // Null when the builder emitted no mesh, so callers check the result.
  return meshes.empty() ? nullptr : std::move(meshes.front());
}

std::unique_ptr<Mesh> BuildPlaceholderTriangleMesh(MaterialRef material) {
  const std::vector<MeshVertex> vertices = {
      {{-1, 0, 0}, {0, 1, 0}, 0, 0}, {{1, 1, 0}, {0, 1, 0}, 0, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 0}};
  return Mesh::Create(std::move(material), {0, 1, 2}, vertices);
}

bool ShouldDrawAnnotation(const AnnotationPass& pass, bool force) {
  // Plan and top-down passes end here unless the top byte of the mode is set: mode 0x200 draws,
  // 0x01000000 goes on to the tests below.
  if (pass.viewKind != 2 && (pass.renderMode & 0xFF000000u) == 0) return true;
  // Must precede the mode tests, or a perspective pass in mode 1 would draw during the walkthrough
  // without force.
  if (pass.walkthrough) return force;
  if (force && pass.renderMode == 0x200) return true;
  if (pass.renderMode == 1) return true;
  if (pass.renderMode == 2) return pass.printing && (pass.printPerspDetail || force);
  return false;
}

bool SelectionHasEditPointsToggle(const std::vector<Object*>& selection,
                                  const std::vector<Object*>& panelObjects) {
  if (selection.empty() || panelObjects.empty() || !panelObjects.front()) return false;
  // The toggle is recognised by its text in the string table, so the property's value must come
  // from the same string for the command to apply.
  const std::string editPoints = GetResString(6286);
  std::vector<Prop> props;
  panelObjects.front()->GetProps(props);
  return std::any_of(props.begin(), props.end(), [&](const Prop& prop) {
    return prop.type == Prop::kToggle && platform::EqualsNoCase(prop.value, editPoints);
  });
}

}  // namespace caldrix
