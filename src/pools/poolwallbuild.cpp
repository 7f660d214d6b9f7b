/*
 * Turns a pool wall's outline and settings into its 3D model. Update refreshes the outline's
 * points, rests the wall on the lowest ground under them unless its height is absolute, and then
 * calls Build. Build gets a corner kind and a coping flag per point from BuildVertexFlags, hands
 * them with the path to WallSegmentBuilder, and replaces the model's root with the result. Path,
 * corners and flags must keep the same length and matching order.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "pools/poolwall.h"
#include "scene/scene.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

constexpr uint32_t kWallBuildGroundPickMask = 0x10000;
constexpr float kWallBuildNoGround = 9999999.0f;
// A wall lifted more than this off its base gets an underside.
constexpr float kWallBuildRaisedElevation = 0.1f;

Scene* WallBuildWallScene() { return dynamic_cast<Scene*>(&GetSceneServices()); }

}  // namespace

void PoolWall::Update() {
  outline.UpdatePolyline(0, terrainBase + elevation);
  float base = 0.0f;
  if (!IsAbsoluteHeight()) {
    float lowest = kWallBuildNoGround;
    const Scene* scene = WallBuildWallScene();
    for (const Point3& p : outline.outline.points) {
      float height = 0.0f;
      // Without a scene, or where the pick misses, the ground counts as 0. Ground at 12 and 30
      // with a miss at a third point gives a base of 0, not 12.
      if (!scene || !scene->PickSurfaceHeight(p.x, p.z, kWallBuildGroundPickMask, &height))
        height = 0.0f;
      lowest = std::min(lowest, height);
    }
    base = lowest < kWallBuildNoGround ? lowest : 0.0f;
  }
  // The first polyline used the old base, so a moved base needs the points laid out again before
  // Build reads them.
  if (std::fabs(base - terrainBase) >= 1e-5f) {
    terrainBase = base;
    outline.UpdatePolyline(0, terrainBase + elevation);
  }
  // During a change the points and base stay current, but the model and topY keep their last
  // values.
  if (IsInChange()) return;
  Build();
  const Box3& box = model_->GetBounds();
  topY = box.IsEmpty() ? terrainBase + elevation : box.maxY;
}

// A vertex tessellated inside a curved segment takes the values of the segment's start point;
// data naming a point gone during an edit give a mitred corner and no coping.
void PoolWall::BuildVertexFlags(std::vector<uint8_t>& corners,
                                std::vector<uint8_t>& copingFlags) const {
  const std::vector<PolylineVertexInfo>& infos = outline.outline.vertexInfo;
  const size_t n = outline.outline.points.size();
  GetCornerFlags(infos, corners);
  corners.resize(n, 0);
  copingFlags.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const CurvePoint* source = nullptr;
    if (i < infos.size() && infos[i].sourceId >= 0) {
      const int32_t id = infos[i].sourceId;
      const size_t curve = static_cast<size_t>(SubObjectId::CurveIndex(id));
      const size_t index = static_cast<size_t>(SubObjectId::PointIndex(id));
      if (curve < outline.curves.size() && index < outline.curves[curve]->points.size())
        source = &outline.curves[curve]->points[index];
    }
    if (corners[i] != 0) {
      // The slot holds a float: 2.9 becomes kind 2, while 0 or 4 falls outside 1 to 3 and becomes
      // 1.
      const int kind = source ? static_cast<int>(source->data[kCornerSlot]) : 1;
      corners[i] = static_cast<uint8_t>(kind >= 1 && kind <= 3 ? kind : 1);
    }
    copingFlags[i] = source && source->data[kCopingSlot] > 0.0f ? 1 : 0;
  }
}

void PoolWall::Build() {
  std::vector<Point3> path = outline.outline.points;
  std::vector<uint8_t> corners;
  std::vector<uint8_t> copingFlags;
  BuildVertexFlags(corners, copingFlags);
  if (switchSides) {
    // Each edge's flag moves with its edge: after the reversal an edge starts at the point
    // that ended it.
    std::reverse(path.begin(), path.end());
    std::reverse(corners.begin(), corners.end());
    std::reverse(copingFlags.begin(), copingFlags.end());
    // With edges a, b, c, d starting at points A, B, C, D, reversing gives path D, C, B, A but
    // flags d, c, b, a. Moving the first flag to the end gives c, b, a, d, so the edge from D to C
    // keeps flag c.
    if (!copingFlags.empty())
      std::rotate(copingFlags.begin(), copingFlags.begin() + 1, copingFlags.end());
  }
  auto root = std::make_unique<ModelPart>("", model_.get());
  MeshList meshes;
  WallSegmentBuilder builder(wallMaterial, tileMaterial, coping.perspective);
  builder.Build(width, tileSize, meshes, meshes, addTile, copingType, path, copingFlags,
                copingHeight, copingOverhang, nullptr, terrainBase + elevation,
                elevation > kWallBuildRaisedElevation, IsClosed(), corners, singleTile);
  root->AppendMeshes(std::move(meshes));
  model_->SetRootPart(std::move(root));
  model_->MarkDirty();
  const Box3& box = model_->GetBounds();
  // Only a box thin in both x and z counts as empty, so a straight wall running along one axis
  // still passes.
  const bool empty = box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f);
  if (!empty || outline.outline.points.empty()) return;
  if (Scene* scene = WallBuildWallScene()) {
    AddPlaceholderBox(*model_, *scene, outline.outline.points.front());
    model_->MarkDirty();
  }
}

}  // namespace caldrix
