/*
 * Builds a building's model in the legacy way: plain wall quads, a straight-skeleton roof with
 * gables, fascia and a floor. BuildLegacyBuilding reads and simplifies the outline, fills four
 * mesh builders, one for each material, and emits them into the wall and roof parts at the end.
 * BuildSkeletonRoof makes one face for each outline edge, so face, edge and slope share an index;
 * MarkRakes and SetOverhang then prepare the faces that the roof and fascia steps read. Roof faces
 * start at height zero and get their real height later. The edge normals rely on outlines that run
 * anticlockwise seen from above.
 */
#include "buildings/legacybuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "buildings/building.h"
#include "buildings/buildingbuilder.h"
#include "foundation/log.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/skeleton/straightskeleton.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix {

namespace {

constexpr float kLegacyDegToRad = 3.14159265358979f / 180.0f;
constexpr float kLegacyTextureScale = 1.0f / 36.0f;
constexpr float kBoardThickness = 0.5f;
constexpr float kMinCornerDistance = 2.0f;
constexpr float kNoSpanLimit = 9999999.0f;
// How far apart, on each axis, the ends of two faces' shared edge may lie.
constexpr float kSameEdge = 0.5f;
constexpr int32_t kWallTag = Building::kSidingTag;

Point3 PlaneNormal(const std::vector<Point3>& points) {
  if (points.empty()) return {0.0f, 1.0f, 0.0f};
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return {plane.a, plane.b, plane.c};
}

Point3 Unit(const Point3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 1e-12f ? v * (1.0f / length) : Point3{0.0f, 0.0f, 0.0f};
}

// The horizontal unit normal on the outer side of the edge a-b of a polygon that runs
// anticlockwise seen from above; zero for a vertical or empty edge.
Point3 OuterNormal(const Point3& a, const Point3& b) {
  // The rise of the edge is left out: from (0, 0, 0) to (10, 5, 0) the normal is (0, 0, 1).
  return Unit({-(b.z - a.z), 0.0f, b.x - a.x});
}

bool Near(const Point3& a, const Point3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

// The polygon of outline edge `edge`, beginning with the edge's start and end.
bool ExtractSkeletonFace(const std::vector<CSkeletonLine>& lines, int edge, std::vector<Point3>& face) {
  std::vector<DPoint3> walked;
  face.clear();
  if (!WalkSkeletonFace(lines, edge, walked) || walked.size() < 2) return false;
  // The walk begins at the edge's start and finishes at its end: a, x, y, b is reversed to b, y,
  // x, a and then turned to a, b, y, x.
  std::reverse(walked.begin(), walked.end());
  std::rotate(walked.begin(), walked.end() - 1, walked.end());
  for (const DPoint3& p : walked)
    face.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  return true;
}

// Which edges of the roof faces run along a gable: a roof face's edge shared with a gable face
// that leans out on the roof face's side is a rake; otherwise the gable face loses the mark.
void MarkRakes(std::vector<SkeletonRoofFace>& faces) {
  for (size_t f = 0; f < faces.size(); ++f) {
    SkeletonRoofFace& face = faces[f];
    if (face.gableId != 0) continue;
    const size_t n = face.points.size();
    for (size_t k = 0; k < n; ++k) {
      const Point3& p = face.points[k];
      const Point3& q = face.points[(k + 1) % n];
      const Point3 b = OuterNormal(p, q);
      bool found = false;
      for (size_t g = 0; g < faces.size() && !found; ++g) {
        if (g == f) continue;
        SkeletonRoofFace& other = faces[g];
        const size_t m = other.points.size();
        for (size_t j = 0; j < m && !found; ++j) {
          // Neighbouring faces run along their shared edge in opposite directions, so the other
          // face's edge must go from q to p.
          if (!Near(other.points[j], q, kSameEdge) || !Near(other.points[(j + 1) % m], p, kSameEdge))
            continue;
          found = true;
          if (other.gableId == 0) break;
          const Point3& gn = other.normal;
          // b is horizontal and points out of the roof face. A gable normal with a positive part
          // along it makes the edge a rake; a vertical edge has a zero b and fails the test.
          if (gn.x * b.x + gn.y * b.y + gn.z * b.z > 1e-5f) {
            face.vertexGables[k] = other.gableId;
          } else {
            other.vertexGables[j] = 0;
          }
        }
      }
    }
  }
}

// The overhang directions of a roof face: the eave (edge 0) and the rakes move out square to
// themselves, their ends sliding along the neighbouring edges.
void SetOverhang(SkeletonRoofFace& face) {
  const size_t n = face.points.size();
  face.overhang.assign(n, Point3{0.0f, 0.0f, 0.0f});
  if (n < 3) return;
  const auto& p = face.points;
  for (size_t k = 0; k < n; ++k) {
    // Edge 0 is the eave; other edges move only where MarkRakes left a gable id.
    if (k != 0 && face.vertexGables[k] == 0) continue;
    const size_t k1 = (k + 1) % n;
    const Point3 b = OuterNormal(p[k], p[k1]);
    const Point3 u = Unit(p[k] - p[(k + n - 1) % n]);
    const Point3 w = Unit(p[k1] - p[(k + 2) % n]);
    const float d1 = u.x * b.x + u.z * b.z;
    const float d2 = w.x * b.x + w.z * b.z;
    // Dividing by d1 makes the move exactly one unit outwards: u (0, -0.6, 0.8) with b (0, 0, 1)
    // gives (0, -0.75, 1). A neighbour almost parallel to the edge is skipped, as its move would
    // become huge. Where an eave and a rake meet, the corner adds up both moves.
    if (std::fabs(d1) > 0.01f) face.overhang[k] = face.overhang[k] + u * (1.0f / d1);
    if (std::fabs(d2) > 0.01f) face.overhang[k1] = face.overhang[k1] + w * (1.0f / d2);
  }
}

Matrix OrthoAlong(const Point3& a, const Point3& b, const Point3& normal) {
  Matrix m;
  m.SetOrthoViewAlong(a, b, normal, kLegacyTextureScale);
  return m;
}

void AddLegacyWalls(MeshBuilder& builder, float base, float height, const std::vector<Point3>& points) {
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const Point3& a = points[i];
    const Point3& b = points[(i + 1) % n];
    const Point3 normal = OuterNormal(a, b);
    // The outline's own heights are ignored; each wall goes straight from base to base + height.
    const Point3 a0{a.x, base, a.z}, b0{b.x, base, b.z};
    const std::vector<Point3> quad = {a0, b0, {b.x, base + height, b.z}, {a.x, base + height, a.z}};
    builder.AddPolygonUV(quad, normal, OrthoAlong(a0, b0, normal));
  }
}

void AddLegacyRoofFaces(MeshBuilder& roof, MeshBuilder& gables, const std::vector<SkeletonRoofFace>& faces,
                        float height, bool wallsBuilt) {
  for (const SkeletonRoofFace& face : faces) {
    if (face.points.size() < 3) continue;
    if (face.gableId == 0) {
      roof.AddTessellatedPolygon(&face.points, 1, face.normal, face.uvMatrix);
    } else if (wallsBuilt) {
      // Gable faces go into the wall part, which is not lifted like the roof part, so the height
      // is added to a copy of the points.
      std::vector<Point3> raised = face.points;
      for (Point3& p : raised) p.y += height;
      gables.AddTessellatedPolygon(&raised, 1, face.normal, face.uvMatrix);
    }
  }
}

std::vector<Point2> Ground(const std::vector<Point3>& points) {
  std::vector<Point2> ground;
  for (const Point3& p : points) ground.push_back({p.x, p.z});
  return ground;
}

// The corners with each wall's pitch and each corner's trim flag, closer corners merged and
// the outline turned anticlockwise seen from above. False with fewer than three corners.
bool ReadLegacyOutline(const Building& b, float pitch, std::vector<Point3>& points,
                       std::vector<float>& slopes, std::vector<bool>& trims) {
  points = b.GetOutlinePoints(0.0f);
  std::vector<CurvePoint> source;
  if (!b.outline.curves.empty()) source = b.outline.curves[0]->points;
  // Padded to one entry for each point, so the flags below can be read even where the curve holds
  // fewer points.
  source.resize(points.size());
  slopes.assign(points.size(), pitch);
  trims.assign(points.size(), false);
  bool allGable = !points.empty();
  for (size_t i = 0; i < points.size(); ++i) {
    trims[i] = source[i].data[Building::kCornerTrimSlot] > 0.0f;
    if (std::lround(source[i].data[Building::kRoofStyleSlot]) != 0) {
      slopes[i] = kLegacyGableSlope;
    } else {
      allGable = false;
    }
  }
  // A roof of gables alone would never close.
  if (allGable) slopes[0] = pitch;
  std::vector<int32_t> removed;
  SimplifyPolyline(points, true, &removed, kMinCornerDistance, kNoSpanLimit);
  for (int32_t index : removed) {
    // Indexes apply one after another to the lists as earlier erases left them. One out of range
    // is skipped, and the size test below rejects lists that no longer match.
    if (index < 0 || static_cast<size_t>(index) >= slopes.size()) continue;
    slopes.erase(slopes.begin() + index);
    trims.erase(trims.begin() + index);
  }
  if (points.size() < 3 || slopes.size() != points.size()) return false;
  if (PlaneNormal(points).y < 0.0f) {
    std::reverse(points.begin(), points.end());
    // A wall's pitch belongs to the corner it starts from.
    std::reverse(slopes.begin(), slopes.end());
    // Corners A, B, C, D with wall slopes a, b, c, d become D, C, B, A; reversing gives d, c, b, a
    // and the turn c, b, a, d, so wall DC keeps c. Trims belong to corners and need no turn.
    std::rotate(slopes.begin(), slopes.begin() + 1, slopes.end());
    std::reverse(trims.begin(), trims.end());
  }
  return true;
}

void Emit(MeshBuilder& builder, ModelPart& part, const MaterialRef& material, Model& model) {
  if (builder.ActiveList().empty()) return;
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  part.AppendMeshes(std::move(meshes));
  model.MarkDirty();
}

}  // namespace

bool BuildSkeletonRoof(std::vector<SkeletonRoofFace>& faces, const std::vector<Point3>& points,
                       const std::vector<float>& slopes) {
  constexpr const char* kNoRoof = "Invalid shape -- cannot build roof";
  faces.clear();
  std::vector<std::vector<CSkeletonPoint>> contours(1);
  // The roof is built from height zero and raised by the caller. Each point carries the slope of
  // the wall that starts at it.
  for (size_t i = 0; i < points.size(); ++i)
    contours[0].push_back({points[i].x, 0.0, points[i].z, i < slopes.size() ? slopes[i] : 0.0});
  CStraightSkeleton skeleton;
  const bool made = !skeleton.MakeSkeleton(contours).empty();
  // The skeleton drops repeated corners; its edges must still be ours.
  const std::vector<CSkeletonLine> lines =
      made && contours[0].size() == points.size() ? skeleton.MakeFaceLines(contours[0])
                                                  : std::vector<CSkeletonLine>{};
  if (lines.empty()) {
    LogMessage("%s", kNoRoof);
    return false;
  }
  // Ids start at 1 because 0 marks a roof face.
  int32_t nextGable = 1;
  faces.resize(points.size());
  for (size_t j = 0; j < points.size(); ++j) {
    SkeletonRoofFace& face = faces[j];
    // One face that cannot be walked gives up the whole roof, and faces is left empty.
    if (!ExtractSkeletonFace(lines, static_cast<int>(j), face.points)) {
      LogMessage("%s", kNoRoof);
      faces.clear();
      return false;
    }
    face.normal = PlaneNormal(face.points);
    const bool gable = std::fabs(slopes[j] - kLegacyGableSlope) < 1e-5f;
    face.gableId = gable ? nextGable++ : 0;
    // Before MarkRakes a gable face carries its own id on all its edges and a roof face carries 0.
    face.vertexGables.assign(face.points.size(), face.gableId);
    face.uvMatrix = gable ? OrthoAlong(face.points[0], face.points[1], face.normal * -1.0f)
                          : OrthoAlong(face.points[1], face.points[0], face.normal);
  }
  // Needs the normals and ids of all faces, so it runs after the loop; SetOverhang in turn needs
  // the marks it leaves.
  MarkRakes(faces);
  for (SkeletonRoofFace& face : faces) {
    if (face.gableId == 0) SetOverhang(face);
  }
  return true;
}

void BuildLegacyFascia(MeshBuilder& builder, const std::vector<SkeletonRoofFace>& faces, float width,
                       float height) {
  for (const SkeletonRoofFace& face : faces) {
    if (face.gableId != 0 || face.points.size() < 3) continue;
    // Reversed order and normal turn this copy into the underside. It lies width below the top of
    // the boards: with height 106 and width 6, a point at 0 goes to 100.
    std::vector<Point3> under(face.points.rbegin(), face.points.rend());
    for (Point3& p : under) p.y += height - width;
    builder.AddTessellatedPolygon(&under, 1, face.normal * -1.0f, face.uvMatrix);
    const size_t n = face.points.size();
    for (size_t k = 0; k < n; ++k) {
      const int32_t gable = face.vertexGables[k];
      if (k != 0 && gable == 0) continue;
      Point3 start = face.points[k], end = face.points[(k + 1) % n];
      start.y += height;
      end.y += height;
      Point3 normal = OuterNormal(start, end);
      if (k != 0) {
        // Rake boards face the way their gable does; ids are unique, so at most one face matches.
        for (const SkeletonRoofFace& other : faces)
          if (other.gableId == gable) normal = other.normal;
      } else if (normal.x == 0.0f && normal.z == 0.0f) {
        normal = {0.0f, 0.0f, 1.0f};
      }
      const Point3 drop{0.0f, width, 0.0f};
      builder.AddPolygonUV({end, start, start - drop, end - drop}, normal,
                           OrthoAlong(start, end, normal));
    }
  }
}

bool BuildLegacyBuilding(Building& b) {
  Model& model = b.model();
  // Below one degree the roof is flat: walls are then built in any case and made at least 1 high.
  const bool flat = b.roofPitch < 1.0f;
  const float pitch = (flat ? 1.0f : b.roofPitch) * kLegacyDegToRad;
  const bool buildWalls = flat || b.wallHeight > 1e-5f;
  const float wallHeight = flat ? std::max(b.wallHeight, 1.0f) : b.wallHeight;
  model.ResetRoot();

  std::vector<Point3> points;
  std::vector<float> slopes;
  std::vector<bool> trims;
  if (!ReadLegacyOutline(b, pitch, points, slopes, trims)) {
    LogMessage("Invalid building shape");
    b.outline.UpdatePolyline(0, b.baseHeight);
    return false;
  }
  auto walls = std::make_unique<ModelPart>("Walls", &model);
  auto roof = std::make_unique<ModelPart>("Roof", &model);
  const ObjectMaterial& wallSlot = b.sidings[0];
  const MaterialRef wallMaterial = BuildingSlotMaterial(wallSlot, kWallTag);
  const MaterialRef gableMaterial =
      BuildingSlotMaterial(b.defaultGable ? wallSlot : b.gableMaterial, Building::kGableTag);
  const MaterialRef trimMaterial = BuildingColorMaterial(b.trimColor, 0);
  const MaterialRef roofMaterial = BuildingSlotMaterial(b.roofMaterial.perspective, Building::kRoofTag);
  MeshBuilder wallBuilder(true), gableBuilder(true), trimBuilder(true), roofBuilder(true);

  const std::vector<Point2> ground = Ground(points);
  const float base = b.baseHeight;
  if (buildWalls) {
    AddLegacyWalls(wallBuilder, base, wallHeight, points);
    const CornerTrimBoards boards{b.trimWidth, kBoardThickness, 36.0f};
    boards.Add(trimBuilder, ground, trims, base, [&](const Point2&) { return base + wallHeight; });
  }
  const float top = wallHeight + base;
  // A roof that fails makes the result false, but the parts built so far are still emitted.
  bool result = true;
  if (flat) {
    // Already at its final height, so the roof part gets no lift in this branch.
    BuildingBuilder::AddHorizontalPolygon(roofBuilder, top, ground, true);
  } else {
    std::vector<SkeletonRoofFace> faces;
    result = BuildSkeletonRoof(faces, points, slopes);
    if (result) {
      if (b.roofOverhang > 0.0f) {
        // The points move in place before the roof and fascia read them. Gable faces have no
        // overhang entries, so the second bound leaves them where they are.
        for (SkeletonRoofFace& face : faces)
          for (size_t i = 0; i < face.points.size() && i < face.overhang.size(); ++i)
            face.points[i] = face.points[i] + face.overhang[i] * b.roofOverhang;
      }
      AddLegacyRoofFaces(roofBuilder, gableBuilder, faces, top, buildWalls);
      // Boards hang from top + fasciaWidth down to top, the height the gables are raised by. The
      // roof part is lifted by the same sum, so the roof lies on the boards' upper edge.
      BuildLegacyFascia(trimBuilder, faces, b.fasciaWidth, top + b.fasciaWidth);
      Matrix lift = Matrix::Identity;
      lift.m[3][1] = top + b.fasciaWidth;
      roof->SetLocalTransform(lift);
    }
  }
  ModelPart& root = *model.Root();
  // The pointers are empty after the move, so the roof's lift has to be set before this.
  ModelPart& wallPart = root.AddChild(std::move(walls));
  ModelPart& roofPart = root.AddChild(std::move(roof));
  if (buildWalls) {
    // The Floor part gets no mesh here; the floor polygon joins the trim and is emitted into the
    // wall part.
    root.AddChild(std::make_unique<ModelPart>("Floor", &model));
    BuildingBuilder::AddHorizontalPolygon(trimBuilder, base, ground, false);
  }
  Emit(wallBuilder, wallPart, wallMaterial, model);
  Emit(gableBuilder, wallPart, gableMaterial, model);
  Emit(trimBuilder, wallPart, trimMaterial, model);
  Emit(roofBuilder, roofPart, roofMaterial, model);
  b.outline.UpdatePolyline(0, b.baseHeight);
  return result;
}

}  // namespace caldrix
