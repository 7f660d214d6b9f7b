/*
 * Turns the outline of a masonry wall into its path, meshes, plan footprint and bounds. BuildPath
 * settles the ground base and, when full, fills the face line, the centre line and the corner
 * kinds, which later steps match by index. Build makes one run or several level runs from these
 * shared lists, collects the footprint loops and hands the meshes to the model, so a full
 * BuildPath has to come first. UpdateBounds reads the outline and the model and adds the reach of
 * the terrain cut.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylineoffset.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "terrain/terrain.h"
#include "walls/retwall.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

constexpr uint32_t kGroundPickMask = 0x10000;
constexpr float kNoGround = 9999999.0f;
// Heights closer than this count as one level.
constexpr float kStepTolerance = 0.05f;
// Joints sharper than this angle (45.1 degrees) are lengthened by W / tan(a).
constexpr float kSharpJoint = 0.7871435f;
constexpr float kFlatJoint = 3.14159265358979f / 180.0f;
// The top of a wall that follows the ground stands this far above the highest sample.
constexpr float kAutoHeightClearance = 2.0f;

// Null when the scene services are not a Scene; BuildPath then takes the ground as 0 and
// FinishModel adds no placeholder.
Scene* WallDesign() { return dynamic_cast<Scene*>(&GetSceneServices()); }

// The terrain height at (x, z); 0 outside the grid and on its last row and column.
float TerrainHeightAt(const Terrain* terrain, float x, float z) {
  if (!terrain) return 0.0f;
  const TerrainGrid& grid = terrain->Grid();
  if (!grid.IsBuilt()) return 0.0f;
  const float gx = x * grid.InvCellSizeX();
  const float gz = z * grid.InvCellSizeZ();
  // A plain cast would turn -0.5 into column 0 and let a point just outside the grid pass the
  // range check; floor gives -1.
  const int32_t col = static_cast<int32_t>(std::floor(gx));
  const int32_t row = static_cast<int32_t>(std::floor(gz));
  if (col < 0 || row < 0 || col >= grid.CellsX() - 1 || row >= grid.CellsZ() - 1) return 0.0f;
  return grid.SampleHeightInCell(col, row, Point2{gx, gz});
}

// Heights are left out, so the joint angles are plan angles even where the points differ in y.
Point3 PlanUnit(const Point3& from, const Point3& to) {
  Point3 d{to.x - from.x, 0.0f, to.z - from.z};
  d.Normalize();
  return d;
}

// How far a run end moves along its segment so that two runs meeting at an angle fit: the
// first factor for a run that meets the joint at an open angle (it grows), the second for one
// that overlaps it (it shrinks); 0 where nothing changes.
float JointShift(float a, float width, bool grows, bool startEnd) {
  // `a` is the angle between the joint's normal and the run, from 0 to a quarter turn. With width
  // 12 and 60 degrees a growing end moves 12 / tan(60) = 6.9 and an overlapping one stays. At 45
  // degrees, which counts as sharp, the end of a run moves 12 / sin(90) = 12 but the start of a
  // run practically nothing.
  if (a <= kFlatJoint) return 0.0f;
  if (grows) {
    if (a >= kSharpJoint) return width / std::tan(a);
    return startEnd ? width / std::tan(2.0f * a) : width / std::sin(2.0f * a);
  }
  if (a >= kSharpJoint) return 0.0f;
  return startEnd ? width / std::tan(2.0f * a) : width / std::sin(2.0f * a);
}

}  // namespace

void RetWall::BuildPath(bool full) {
  // A top that follows the ground can be neither stepped nor absolute, so both settings are
  // switched off here.
  if (autoWallHeight) {
    stepped = false;
    if (IsAbsoluteHeight()) {
      advFlags &= ~kAdvAbsoluteHeight;
      MarkDirty(kDirtyFull);
    }
  }
  if (cutTerrain || IsAbsoluteHeight()) groundBase = 0.0f;
  // These heights may still rest on the ground base of the previous call. The pick below needs
  // only x and z, and a full call sets the heights again from the new base.
  if (stepped) {
    outline.UpdateFirstCurveHeights(elevation + groundBase, true, Curve::kNoValue, Curve::kNoValue);
  } else {
    outline.UpdatePolyline(0, elevation + groundBase);
  }
  if (!IsAbsoluteHeight() && !cutTerrain) {
    // The wall stands on the lowest ground under its points: heights of 10, 4 and 7 give a base of
    // 4. A point where the pick fails counts as 0, and an outline without points gives 0.
    float lowest = kNoGround;
    const Scene* scene = WallDesign();
    for (const Point3& p : outline.outline.points) {
      float height = 0.0f;
      if (!scene || !scene->PickSurfaceHeight(p.x, p.z, kGroundPickMask, &height)) height = 0.0f;
      lowest = std::min(lowest, height);
    }
    groundBase = lowest < kNoGround ? lowest : 0.0f;
  }
  if (!full) return;

  const float level = groundBase + elevation;
  if (autoWallHeight) {
    outline.UpdatePolyline(1, level);
    const Terrain* terrain = Terrain::Current();
    wallLine = outline.outline.points;
    for (Point3& p : wallLine) p.y = TerrainHeightAt(terrain, p.x, p.z);
  } else {
    if (stepped) {
      outline.UpdateFirstCurveHeights(level, true, Curve::kNoValue, Curve::kNoValue);
    } else {
      outline.UpdatePolyline(0, level);
    }
    wallLine = outline.outline.points;
  }
  vertexInfos = outline.outline.vertexInfo;

  PolylineOffset offset(32.0);
  // The line still runs in its drawn order here, so the sign alone picks the side. Reversing the
  // line first would cancel the negative distance.
  offset.Compute(wallLine, switchSides ? -width / 2.0f : width / 2.0f, IsClosed());
  offset.GetOffsetPoints(midLine);

  GetCornerFlags(vertexInfos, cornerKinds);
  cornerKinds.resize(wallLine.size(), 0);
  for (size_t i = 0; i < cornerKinds.size() && i < vertexInfos.size(); ++i) {
    if (cornerKinds[i] == 0) continue;
    // A flagged corner takes the kind stored at its control point. Points that lead to no control
    // point, and stored kinds of 0 or less, become kind 1.
    int kind = 1;
    const int32_t id = vertexInfos[i].sourceId;
    const size_t curve = static_cast<size_t>(SubObjectId::CurveIndex(id));
    const size_t index = static_cast<size_t>(SubObjectId::PointIndex(id));
    if (id >= 0 && curve < outline.curves.size() && index < outline.curves[curve]->points.size()) {
      kind = static_cast<int>(outline.curves[curve]->points[index].data[kCornerSlot]);
      if (kind <= 0) kind = 1;
    }
    cornerKinds[i] = static_cast<uint8_t>(kind);
  }
  // All four lists turn round together, or a point would get the corner kind or vertex info of
  // another.
  if (switchSides) {
    std::reverse(wallLine.begin(), wallLine.end());
    std::reverse(midLine.begin(), midLine.end());
    std::reverse(cornerKinds.begin(), cornerKinds.end());
    std::reverse(vertexInfos.begin(), vertexInfos.end());
  }
}

// The top follows the ground across the whole wall: 2 above the highest sample at each point,
// the base down to the lowest.
void RetWall::FollowTerrain(float& base) {
  const Terrain* terrain = Terrain::Current();
  const size_t n = std::min(wallLine.size(), midLine.size());
  for (size_t i = 0; i < n; ++i) {
    Point3 d{midLine[i].x - wallLine[i].x, 0.0f, midLine[i].z - wallLine[i].z};
    const float length = d.Normalize();
    float low = kNoGround;
    float high = -kNoGround;
    // The centre line is half the width away, so on a straight stretch the factors span the wall
    // from face to face: for width 12 the samples lie 0, 2.4, 4.8, 7.2, 9.6 and 12 inches across.
    for (const float f : {0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 2.0f}) {
      const float h = TerrainHeightAt(terrain, wallLine[i].x + d.x * f * length,
                                      wallLine[i].z + d.z * f * length);
      low = std::min(low, h);
      high = std::max(high, h);
    }
    base = std::min(base, low);
    wallLine[i].y = high + kAutoHeightClearance;
    midLine[i].y = high + kAutoHeightClearance;
  }
  outline.UpdatePolyline(0, base);
}

void RetWall::BuildRun(const std::vector<Point3>& path, const std::vector<uint8_t>& corners,
                       bool closed, float base, MeshList& walls, MeshList& copings) {
  WallSegmentBuilder builder(wallMaterial, wallMaterial, CopingMaterial());
  std::vector<std::vector<Point3>> loops;
  builder.Build(width, 0.0f, walls, copings, false, copingType, path,
                std::vector<uint8_t>(path.size(), 1), copingHeight, copingOverhang, &loops, base,
                elevation > 0.1f, closed, corners, false);
  // A stepped wall gets here once per run and its loops add up, which is why Build empties the
  // footprint first.
  for (auto& loop : loops) footprint.push_back(std::move(loop));
}

void RetWall::Build() {
  float base = groundBase + elevation;
  if (autoWallHeight) FollowTerrain(base);
  footprint.clear();
  MeshList walls;
  MeshList copings;
  if (!stepped) {
    BuildRun(wallLine, cornerKinds, IsClosed(), base, walls, copings);
  } else {
    BuildSteppedRuns(base, walls, copings);
    outline.UpdateFirstCurveHeights(groundBase + elevation, true, Curve::kNoValue, Curve::kNoValue);
  }
  FinishModel(walls, copings);
  BuildPlanOutline();
}

// Level runs between the steps at control points, each fitted to its neighbours at the joint.
void RetWall::BuildSteppedRuns(float base, MeshList& walls, MeshList& copings) {
  const int n = static_cast<int>(wallLine.size());
  if (n < 2 || static_cast<int>(vertexInfos.size()) != n) return;
  const bool closed = IsClosed();
  std::vector<Point3> normals;
  ComputePolylineNormalsXZ(wallLine, nullptr, normals, nullptr, false);
  int start = 0;
  bool first = true;
  while (start < n) {
    // After the last point an open wall has no segment left, while a closed one still has the edge
    // back to point 0.
    if (start == n - 1 && !closed) break;
    std::vector<Point3> run{wallLine[start]};
    std::vector<uint8_t> corners{cornerKinds[start]};
    int end = n;
    for (int k = start + 1; k < n; ++k) {
      run.push_back(wallLine[k]);
      corners.push_back(cornerKinds[k]);
      // Only points with t = 0 can end a run. Unswitched heights of 40, 40, 60, 60 show a step at
      // point 2: the first run covers points 0 to 2 at 40, and the next starts at point 2 again at
      // 60.
      if (vertexInfos[k].t != 0.0f) continue;
      // On a reversed path the earlier neighbour in drawn order is the next point. The last point
      // of an open path is compared with itself and so makes no step.
      const int other = switchSides ? (k + 1 < n ? k + 1 : (closed ? 0 : k)) : k - 1;
      if (std::fabs(wallLine[k].y - wallLine[other].y) >= kStepTolerance) {
        end = k;
        break;
      }
    }
    const bool tookAll = end == n;
    const bool runClosed = first && start == 0 && tookAll && closed;
    // The last run of a closed wall with steps returns to point 0. If it starts at that point's
    // height it is raised by 0.1, so that it does not end level with it.
    if (!runClosed && tookAll && closed) {
      run.push_back(wallLine[0]);
      corners.push_back(cornerKinds[0]);
      if (std::fabs(run.front().y - wallLine[0].y) < kStepTolerance) {
        run.front().y += 0.1f;
        run.back().y += 0.1f;
      }
    }
    // The run takes the height of whichever of its ends comes first in drawn order.
    const float level = switchSides ? run.back().y : run.front().y;
    for (Point3& p : run) p.y = level;
    if (!runClosed && run.size() >= 2) {
      // The start of an open wall is a free end with no joint to fit.
      if (!(first && !closed)) {
        const Point3 d = PlanUnit(run[0], run[1]);
        const Point3& ns = normals[static_cast<size_t>(start)];
        const float c = ns.x * d.x + ns.z * d.z;
        // The sign of c decides whether the run grows or shrinks. The limit of 1 keeps a rounding
        // error from making acos return NaN.
        const float a = std::acos(std::min(std::fabs(c), 1.0f));
        const float e = JointShift(a, width, c < 0.0f, true);
        // A shift of four widths or more, 48 for a width of 12, is dropped. So is one that would
        // carry the point past run[1] and turn the first segment round.
        if (e != 0.0f && e < 4.0f * width) {
          const Point3 candidate = run[0] + d * (c < 0.0f ? -e : e);
          const Point3 toSecond = PlanUnit(candidate, run[1]);
          if (toSecond.x * d.x + toSecond.z * d.z > 0.0f)
            run[0] = {candidate.x, level, candidate.z};
        }
      }
      const int endIndex = tookAll ? (closed ? 0 : n - 1) : end;
      if (endIndex > 0 || (tookAll && closed)) {
        const size_t last = run.size() - 1;
        const Point3 d = PlanUnit(run[last - 1], run[last]);
        const Point3& ne = normals[static_cast<size_t>(endIndex)];
        const float c = ne.x * d.x + ne.z * d.z;
        const float a = std::acos(std::min(std::fabs(c), 1.0f));
        const float e = JointShift(a, width, c > 0.0f, false);
        if (e != 0.0f && e < 4.0f * width) {
          const Point3 candidate = run[last] + d * (c > 0.0f ? e : -e);
          const Point3 fromSecondLast = PlanUnit(run[last - 1], candidate);
          if (fromSecondLast.x * d.x + fromSecondLast.z * d.z > 0.0f)
            run[last] = {candidate.x, level, candidate.z};
        }
      }
    }
    BuildRun(run, corners, runClosed, base, walls, copings);
    first = false;
    start = end;
  }
}

void RetWall::FinishModel(MeshList& walls, MeshList& copings) {
  auto root = std::make_unique<ModelPart>("", model_.get());
  for (auto& mesh : copings) walls.push_back(std::move(mesh));
  root->AppendMeshes(std::move(walls));
  model_->SetRootPart(std::move(root));
  model_->MarkDirty();
  const Box3& box = model_->GetBounds();
  // A model with no extent in either plan direction counts as empty and gets a placeholder box at
  // the first outline point.
  const bool empty = box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f);
  if (!empty || outline.outline.points.empty()) return;
  if (Scene* scene = WallDesign()) {
    AddPlaceholderBox(*model_, *scene, outline.outline.points.front());
    model_->MarkDirty();
  }
}

void RetWall::UpdateBounds() {
  bounds = outline.outline.GetBounds();
  const Box3& modelBox = model_->GetBounds();
  if (!modelBox.IsEmpty()) {
    bounds.minY = std::min(bounds.minY, modelBox.minY);
    bounds.maxY = std::max(bounds.maxY, modelBox.maxY);
  }
  if (bounds.IsEmpty()) return;
  // The wall may stand on either side of the line, so the box grows by the full width and overhang
  // all round; the model supplies only heights.
  const float grow = width + copingOverhang;
  bounds.minX -= grow;
  bounds.maxX += grow;
  bounds.minZ -= grow;
  bounds.maxZ += grow;
  topHeight = bounds.maxY;
  if (!cutTerrain) return;
  float cell = 6.0f;
  if (const Terrain* terrain = Terrain::Current())
    cell = std::max(terrain->Grid().CellSizeX(), terrain->Grid().CellSizeZ());
  // The cut outline and the cut cells are taken from these bounds, so they must include the cut's
  // reach. Cells of 6 and a distance of 240 add 264 on each side.
  const float cut = 4.0f * cell + cutDist;
  bounds.minX -= cut;
  bounds.maxX += cut;
  bounds.minZ -= cut;
  bounds.maxZ += cut;
}

}  // namespace caldrix
