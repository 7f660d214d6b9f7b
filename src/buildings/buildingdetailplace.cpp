// Where a building detail sits on its house: the wall, corner, gable and roof frames, the
// gable stretch and the cut of a standing roof detail by the roof planes beneath it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingdetail.h"
#include "foundation/geometry/meshvertex.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/resample.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/modelpart.h"

namespace caldrix {

namespace {

// Degrees to radians: 90 * 0.017453292 is about 1.5708, a quarter turn.
constexpr float kDetailDegrees = 0.017453292f;
// The roof ray runs from this height down to the same depth below zero, so a roof above 7200 units
// is not found.
constexpr float kDetailRoofRay = 7200.0f;
// A veneer this thin or thinner is no step out from the wall.
constexpr float kDetailThinVeneer = 0.25f;

// A vector of almost no length comes back as it is, so the cross product of a collapsed triangle
// gives a near-zero normal instead of a division by zero.
Point3 DetailNormalized(const Point3& v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 1e-9f ? Point3{v.x / l, v.y / l, v.z / l} : v;
}

Matrix DetailTranslation(float x, float y, float z) {
  Matrix m = Matrix::Identity;
  m.TranslateXYZ(x, y, z);
  return m;
}

bool DetailDiffers(const Point3& s) { return s.x != 1.0f || s.y != 1.0f || s.z != 1.0f; }

// The veneer standing out of wall `id` (0 when the wall has none or it is too thin).
float DetailVeneerOut(const Building& building, int32_t id) {
  if (!building.addVeneer || building.veneerThickness <= kDetailThinVeneer || building.outline.curves.empty())
    return 0.0f;
  // The veneer is set per wall, by the slot of the wall's own point. Only the first curve of the
  // outline is searched.
  for (const auto& p : building.outline.curves[0]->points)
    if (p.id == id && p.data[Building::kVeneerSlot] > 0.0f) return building.veneerThickness;
  return 0.0f;
}

// Only the roof's own surfaces count (not the ceiling, walls or trim under them).
bool DetailRoofOnly(PickRecord& /*pick*/, Object* /*object*/, int32_t materialType) {
  return materialType == Building::kRoofTag;
}

// The highest roof point of `building` straight over the plan point (x, z).
bool DetailRoofPoint(Building& building, float x, float z, Point3& hit) {
  PickRecord pick({x, kDetailRoofRay, z}, {x, -kDetailRoofRay, z}, 0);
  // The filter has to be set before the pick, or the ray could stop at a ceiling or wall instead
  // of the roof. On a miss the caller's `hit` is left untouched.
  pick.filterCallback = &DetailRoofOnly;
  building.model().Pick(pick, &building);
  if (!pick.hit) return false;
  hit = pick.hitPoint;
  return true;
}

// The highest roof surface of `building` over the plan point (x, z) and its plane's upward
// normal, from points a little beside it (the face's own slope, not the smoothed normals of
// its corners): the first quarter round the point whose corner lies in the plane of its two
// sides, so that a point by a ridge or hip takes the face it lies on.
bool DetailRoofHit(Building& building, float x, float z, Point3& hit, Point3& normal) {
  if (!DetailRoofPoint(building, x, z, hit)) return false;
  // Straight up is what remains if no quarter can be measured, as on a piece of roof narrower than
  // the step.
  normal = {0.0f, 1.0f, 0.0f};
  constexpr float kStep = 0.25f;
  bool first = true;
  for (const auto& [sx, sz] : {std::pair{1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}}) {
    Point3 ax, az, corner;
    // A quarter that reaches past the roof's edge has no surface under one of its points and is
    // skipped.
    if (!DetailRoofPoint(building, x + sx * kStep, z, ax) || !DetailRoofPoint(building, x, z + sz * kStep, az) ||
        !DetailRoofPoint(building, x + sx * kStep, z + sz * kStep, corner))
      continue;
    // The direction of the cross product depends on the signs of the quarter, so a normal that
    // points down is turned over.
    Point3 n = DetailNormalized(Cross(az - hit, ax - hit));
    if (n.y < 0.0f) n = {-n.x, -n.y, -n.z};
    // The first measurable quarter is the fallback when none passes the test below.
    if (first) normal = n;
    first = false;
    // In a plane the heights of a square's corners add up crosswise. With 100 at the point, 100.25
    // and 100.5 at the two sides, the far corner must be at 100.75.
    const float predicted = ax.y + az.y - hit.y;
    if (std::fabs(predicted - corner.y) < 1e-3f) {
      normal = n;
      break;
    }
  }
  return true;
}

// Every drawn part of `model` and its meshes rebuilt by `make` from their triangles in
// world space; a mesh left without triangles goes.
void DetailRebuildParts(Model& model,
                  const std::function<void(std::vector<MeshVertex>& triangle, MeshBuilder& out)>& make) {
  ModelPart* root = model.Root();
  if (!root) return;
  // The world matrices are read below, so they must be current before any vertex is transformed.
  model.RefreshTransforms();
  std::vector<ModelPart*> parts{root};
  root->CollectParts(parts);
  std::vector<MeshVertex> vertices;
  std::vector<MeshVertex> triangle(3);
  for (ModelPart* part : parts) {
    // A hidden part keeps its meshes as they are, though its local transform is reset with the
    // others at the end.
    if (!part->IsVisible()) continue;
    MeshList kept;
    for (auto& mesh : part->MutableMeshes()) {
      if (!mesh) continue;
      mesh->GetTransformedVertices(part->world, vertices);
      const auto& indices = mesh->Geometry().indices;
      // One builder for each mesh, so that each rebuilt mesh can keep the material of its source.
      MeshBuilder builder(true);
      for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) triangle[k] = vertices[static_cast<size_t>(indices[i + k])];
        make(triangle, builder);
      }
      builder.EmitMesh(kept, mesh->GetMaterial(), true);
    }
    part->MutableMeshes() = std::move(kept);
  }
  // The vertices now carry the whole transform, and leaving the old locals in place would apply it
  // a second time. Callers must then give the root the transform that brings their rebuilt space
  // back to the world.
  for (ModelPart* part : parts) part->local = Matrix::Identity;
  model.MarkDirty();
}

// The point at fraction `t` from `a` to `b`, with texture coordinates blended the same way. The
// blended normal is normalized again because a mix of two unit vectors is shorter than one.
MeshVertex DetailBetween(const MeshVertex& a, const MeshVertex& b, float t) {
  MeshVertex v;
  v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t,
                a.position.z + (b.position.z - a.position.z) * t};
  v.normal = DetailNormalized({a.normal.x + (b.normal.x - a.normal.x) * t, a.normal.y + (b.normal.y - a.normal.y) * t,
                         a.normal.z + (b.normal.z - a.normal.z) * t});
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  return v;
}

// The plane n·p + d = 0. Side is positive on the side `n` points to; with a unit normal it is the
// distance in units. For n = (0, 1, 0) and d = -100, a point at height 106 gives 6.
struct DetailClipPlane {
  Point3 n;
  float d = 0.0f;
  float Side(const Point3& p) const { return n.x * p.x + n.y * p.y + n.z * p.z + d; }
};

// The parts of `polygon` in front of the plane (within 1e-5 counts as on it) and behind it.
void DetailSplitByPlane(const std::vector<MeshVertex>& polygon, const DetailClipPlane& plane,
                  std::vector<MeshVertex>& front, std::vector<MeshVertex>& back) {
  // Both outputs are emptied first, so neither may be the same vector as `polygon`. The polygon
  // has to be convex, since each side is collected as one ring.
  front.clear();
  back.clear();
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const MeshVertex& a = polygon[i];
    const MeshVertex& b = polygon[(i + 1) % n];
    const float da = plane.Side(a.position);
    const float db = plane.Side(b.position);
    if (da >= -1e-5f) front.push_back(a);
    if (da <= 1e-5f) back.push_back(a);
    // A cut is added only between points strictly on opposite sides; a point on the plane is
    // already in both lists. With da = 3 and db = -1 the cut lies at 3 / 4 of the edge.
    if ((da > 1e-5f && db < -1e-5f) || (da < -1e-5f && db > 1e-5f)) {
      const MeshVertex cut = DetailBetween(a, b, da / (da - db));
      front.push_back(cut);
      back.push_back(cut);
    }
  }
  // Fewer than three points means the polygon only touches the plane on that side, with no area to
  // keep.
  if (front.size() < 3) front.clear();
  if (back.size() < 3) back.clear();
}

}  // namespace

// ---- Frames -----------------------------------------------------------------------------

bool GetWallFrame(const Building& building, const BuildingAttachment& where, float elevation, bool veneer,
                  Matrix& frame) {
  Point3 at;
  float angle = 0.0f;
  if (!building.GetChildFrame(where.id, where.dist, &at, &angle)) return false;
  // The veneer pushes the detail out only below the veneer's top. With a veneer height of 36 and a
  // wall height of 96, an elevation of 30 steps out and one of 36 does not.
  const float out = veneer && elevation < std::min(building.veneerHeight, building.wallHeight)
                        ? DetailVeneerOut(building, where.id)
                        : 0.0f;
  // The child frame has x along the wall and z out of the house; a detail faces out of its
  // own -z, so the frame turns round.
  frame = Matrix::Identity;
  // The order matters: after the half turn, the lift and the step out are still along the wall's
  // own axes. Only then does the frame turn to the wall's angle and move to its point.
  frame.RotateY(std::numbers::pi_v<float>);
  frame.TranslateXYZ(0.0f, elevation, out);
  frame.RotateY(angle);
  frame.TranslateXYZ(at.x, at.y, at.z);
  return true;
}

Point3 RoofOffsetInWorld(const Building& building, const std::array<float, 2>& offset) {
  // The offset is stored along the house's axes, so it turns with the house. It is transformed as
  // a direction, without the house's position, and any height is dropped.
  Point3 v{offset[0], 0.0f, offset[1]};
  building.outline.matrix.TransformNormal(v, false);
  return {v.x, 0.0f, v.z};
}

std::array<float, 2> RoofOffsetOfWorld(const Building& building, const Point3& v) {
  Matrix inverse = building.outline.matrix;
  // A house matrix that cannot be inverted leaves the offset in world axes.
  if (inverse.Invert() == 0.0f) return {v.x, v.z};
  Point3 local{v.x, 0.0f, v.z};
  inverse.TransformNormal(local, false);
  return {local.x, local.z};
}

// Finds the wall nearest to `point` and fills `where` with its id and the place along it. The
// offset is cleared because only roof details use it. `distance` may be null and is written only
// on success.
bool FindWallAttachment(const Building& building, const Point3& point, BuildingAttachment& where,
                        float* distance) {
  float d = 0.0f;
  if (!building.FindNearestWallPoint(point, &where.id, &where.dist, &d)) return false;
  where.building = building.handle;
  where.offset = {0.0f, 0.0f};
  if (distance) *distance = d;
  return true;
}

// A roof detail is also anchored to the nearest wall point, and the offset leads from there to its
// place. For an unturned house, an anchor at (100, 50) in plan and a point at (130, 90) store (30,
// 40).
bool FindRoofAttachment(Building& building, const Point3& point, BuildingAttachment& where, float* distance) {
  float d = 0.0f;
  if (!building.FindNearestWallPoint(point, &where.id, &where.dist, &d)) return false;
  Point3 at;
  if (!building.GetChildFrame(where.id, where.dist, &at, nullptr)) return false;
  where.building = building.handle;
  where.offset = RoofOffsetOfWorld(building, {point.x - at.x, 0.0f, point.z - at.z});
  Point3 hit, normal;
  // The distance is 0 over a roof and the distance to the wall otherwise, which lets a caller with
  // a small reach accept only points over a roof. The call succeeds in both cases.
  if (distance) *distance = DetailRoofHit(building, point.x, point.z, hit, normal) ? 0.0f : d;
  return true;
}

bool GetRoofFrame(Building& building, int32_t attach, const BuildingAttachment& where, Matrix& frame) {
  Point3 at;
  if (!building.GetChildFrame(where.id, where.dist, &at, nullptr)) return false;
  Point3 hit, n;
  const Point3 out = RoofOffsetInWorld(building, where.offset);
  // Without a roof over the stored spot there is no frame, and the caller shows the error marker.
  if (!DetailRoofHit(building, at.x + out.x, at.z + out.z, hit, n)) return false;
  // Only the slope mode follows the roof's tilt. A nearly level normal is made exactly vertical so
  // that the level case below applies to it.
  if (attach != kAttachRoofSlope || n.y > 0.99999f) n = {0.0f, 1.0f, 0.0f};
  // As on a wall, the detail's -z points outwards, here away from the roof.
  const Point3 z{-n.x, -n.y, -n.z};
  // On a flat roof the detail faces along the house's own x axis, turning with the house.
  const Matrix& house = building.outline.matrix;
  const Point3 houseX = DetailNormalized({house.m[0][0], 0.0f, house.m[0][2]});
  const bool level = n.y > 0.99999f;
  // On a slope, x is the horizontal line across it. For n = (0, 0.8, 0.6), x is (1, 0, 0) and y
  // becomes (0, -0.6, 0.8), which runs down the slope.
  const Point3 x = level
                       ? (houseX.x == 0.0f && houseX.z == 0.0f ? Point3{1.0f, 0.0f, 0.0f} : houseX)
                       : DetailNormalized({n.z, 0.0f, -n.x});
  const Point3 y = Cross(z, x);
  frame = Matrix::Identity;
  const Point3 rows[4] = {x, y, z, hit};
  for (int r = 0; r < 4; ++r) frame.m[r][0] = rows[r].x, frame.m[r][1] = rows[r].y, frame.m[r][2] = rows[r].z;
  return true;
}

// ---- Update -----------------------------------------------------------------------------

void BuildingDetail::ShowErrorMarker() {
  // The marker is built once, a red box 6 units on a side standing on its origin, and afterwards
  // only moved.
  if (!marker_) {
    marker_ = std::make_unique<Model>("detailmarker");
    marker_->AddRef();
    auto root = std::make_unique<ModelPart>("", marker_.get());
    MeshBuilder box(true);
    box.AddBox({-3.0f, 0.0f, -3.0f, 3.0f, 6.0f, 3.0f}, Matrix::Identity, 1.0f / 6.0f, true, 0.0f, false);
    MeshList meshes;
    box.EmitMesh(meshes,
                 std::make_shared<Material>(Material::FromColor({1.0f, 0.0f, 0.0f, 1.0f}, nullptr, 0, -1, false)),
                 true);
    root->AppendMeshes(std::move(meshes));
    marker_->SetRootPart(std::move(root));
  }
  // `pos` is the last position stored by a successful placement, so a detail that loses its house
  // is marked where it stood.
  marker_->Root()->SetLocalTransform(DetailTranslation(pos.x, pos.y, pos.z));
  marker_->MarkDirty();
  showMarker_ = true;
}

void BuildingDetail::Update() {
  Building* building = attachment.GetBuilding();
  if (!building) {
    ShowErrorMarker();
    return;
  }
  // The detail registers with its house, then loads its model again, and only then is placed. The
  // gable stretch and the roof cut overwrite the model's meshes, so building on the old ones would
  // stretch or cut them twice.
  building->AddChild(handle);
  LoadModel(path_, false);
  Build(*building);
}

bool BuildingDetail::Build(Building& building) {
  showMarker_ = false;
  clipped = false;
  if (!model_ || !model_->Root()) {
    ShowErrorMarker();
    return false;
  }
  // The mirror bits turn the sign of the scale: a size of 48 over a natural 24 with bit 1 set
  // gives -2 in x. Bits 2 and 4 count only on a wall, and a corner detail uses none of them.
  Point3 s{size.x / naturalSize.x, size.y / naturalSize.y, size.z / naturalSize.z};
  if (mirror & 1u) s.x = -s.x;
  if (attach == kAttachWall && (mirror & 2u)) s.y = -s.y;
  if (attach == kAttachWall && (mirror & 4u)) s.z = -s.z;
  if (attach == kAttachGable) {
    BuildGable(building, s);
    return true;
  }
  if (!BuildWallOrRoof(building, s)) {
    ShowErrorMarker();
    return false;
  }
  // The cut works on the placed model in world space, so it has to follow the placement.
  if (attach == kAttachRoofUpright && clipToRoof) ClipToRoof(building);
  return true;
}

bool BuildingDetail::BuildWallOrRoof(Building& building, const Point3& s) {
  const Box3& b = localBounds;
  const float cx = (b.minX + b.maxX) * 0.5f, cy = (b.minY + b.maxY) * 0.5f, cz = (b.minZ + b.maxZ) * 0.5f;
  Matrix m = Matrix::Identity;
  Matrix frame;
  bool framed = false;
  if (attach == kAttachWall) {
    // The middle of the back face becomes the origin, so scaling and turning happen about it. The
    // centre's height is added back afterwards: a model from 0 to 40 has its centre 20 above the
    // elevation at any size.
    m.TranslateXYZ(-cx, -cy, -b.maxZ);
    if (DetailDiffers(s)) m.ScaleXYZ(s.x, s.y, s.z);
    m.RotateZ(angles.z * kDetailDegrees);
    m.RotateX(-angles.x * kDetailDegrees);
    m.RotateY(-angles.y * kDetailDegrees);
    // Out of the wall is -z here, and the extra 0.01 keeps the back face off the wall's surface.
    m.TranslateXYZ(0.0f, cy, -(offset + 0.01f));
    framed = GetWallFrame(building, attachment, elevation, true, frame);
  } else if (attach == kAttachCorner) {
    // The trim's outer faces are put one thickness beyond the corner in x and z, so its inner
    // faces meet the walls. Only the height follows the size; width and depth stay natural to keep
    // that fit.
    const float f = GetTrimThickness();
    const float sy = size.y / naturalSize.y;
    m.TranslateXYZ(-b.minX - f, -b.minY, -b.minZ - f);
    BuildingAttachment corner = attachment;
    // The detail goes to the nearer end of the wall: 0.3 becomes 0 and 0.7 becomes 1. Only a copy
    // of the attachment changes. The start of the wall needs the mirrored shape.
    if (attachment.dist <= 0.5f) {
      corner.dist = 0.0f;
      m.ScaleXYZ(-1.0f, sy, 1.0f);
      m.TranslateXYZ(0.01f, 0.0f, -0.01f);
    } else {
      corner.dist = 1.0f;
      if (sy != 1.0f) m.ScaleXYZ(1.0f, sy, 1.0f);
      m.TranslateXYZ(-0.01f, 0.0f, -0.01f);
    }
    framed = GetWallFrame(building, corner, elevation, false, frame);
  } else {
    m.TranslateXYZ(-cx, -b.minY, -cz);
    if (DetailDiffers(s)) m.ScaleXYZ(s.x, s.y, s.z);
    // The model's up is turned onto -z, the way out of the roof; the turn about z that follows
    // then spins the detail on its spot.
    m.RotateX(-1.5707964f);
    m.RotateZ(angles.z * kDetailDegrees);
    // The model's own base height is put back, so a model reaching below its origin sinks into the
    // roof. With minY = -2 and no elevation, t is 1.99 inwards.
    const float t = -b.minY - elevation - 0.01f;
    if (t != 0.0f) m.TranslateXYZ(0.0f, 0.0f, t);
    framed = GetRoofFrame(building, attach, attachment, frame);
  }
  if (!framed) return false;
  pos = {frame.m[3][0], frame.m[3][1], frame.m[3][2]};
  m.Multiply(frame);
  model_->Root()->SetLocalTransform(m);
  model_->MarkDirty();
  return true;
}

void BuildingDetail::BuildGable(Building& building, const Point3& s) {
  const Box3& b = localBounds;
  // The origin becomes the top middle of the back face, the point that will sit on the gable's
  // apex.
  Matrix m = DetailTranslation(-(b.minX + b.maxX) * 0.5f, -b.maxY, -b.maxZ);
  if (DetailDiffers(s)) m.ScaleXYZ(s.x, s.y, s.z);
  Point3 apex, a, e;
  auto apart = [](const Point3& p, const Point3& q) {
    return std::fabs(p.x - q.x) > 1e-5f || std::fabs(p.y - q.y) > 1e-5f || std::fabs(p.z - q.z) > 1e-5f;
  };
  bool found = false;
  // Each gable has three points in order: apex and the two lower ends. The bound guards against a
  // triangle list shorter than the ids, and triangles with coinciding points are passed over.
  for (size_t i = 0; i < building.gableIds.size() && 3 * i + 2 < building.gableTriangles.size(); ++i) {
    apex = building.gableTriangles[3 * i], a = building.gableTriangles[3 * i + 1], e = building.gableTriangles[3 * i + 2];
    if (building.gableIds[i] == attachment.id && apart(apex, a) && apart(apex, e) && apart(a, e)) {
      found = true;
      break;
    }
  }
  if (!found) {
    // No gable over this wall: the detail keeps its base placement (drawn at the origin).
    model_->Root()->SetLocalTransform(m);
    model_->MarkDirty();
    pos = {m.m[3][0], m.m[3][1], m.m[3][2]};
    return;
  }
  if (offset + 0.01f != 0.0f) m.TranslateXYZ(0.0f, 0.0f, -(offset + 0.01f));
  // The rebuild below bakes this transform into the vertices, so it must be set first.
  model_->Root()->SetLocalTransform(m);
  const Point3 n = DetailNormalized(Cross(Point3{e.x - a.x, e.y - a.y, e.z - a.z}, Point3{a.x - apex.x, a.y - apex.y, a.z - apex.z}));
  Matrix look;
  look.SetLookAt(apex, {apex.x - 10.0f * n.x, apex.y - 10.0f * n.y, apex.z - 10.0f * n.z}, {0.0f, 1.0f, 0.0f});
  // The way back to the world is taken before the view is scaled, so the scale affects only the
  // measuring below and not the placed detail.
  const Matrix place = MatrixInverse(look);
  // Scales the gable to the model's natural height, so the factors below compare slopes. A rise of
  // 96 over a natural height of 48 gives 0.5; a half span of 120 then counts as 60, and over a
  // natural half width of 20 the factor is 3.
  const float k = naturalSize.y / std::max(apex.y - a.y, 0.01f);
  if (k != 1.0f) look.ScaleXYZ(k, k, 1.0f);
  float left = 1.0f, right = 1.0f;
  if (kind == 1) {
    Point3 la = a, le = e;
    look.TransformPoints(&la, 1);
    look.TransformPoints(&le, 1);
    left = std::fabs(la.x) / (naturalSize.x * 0.5f);
    right = std::fabs(le.x) / (naturalSize.x * 0.5f);
  }
  DetailRebuildParts(*model_, [&](std::vector<MeshVertex>& triangle, MeshBuilder& out) {
    // Each half has its own factor, which fits gables with unequal sides. Points at x = 0 stay
    // put, so the halves remain joined.
    for (MeshVertex& v : triangle) v.position.x *= v.position.x < 0.0f ? left : right;
    out.AddConvexPolygon(triangle);
  });
  model_->Root()->SetLocalTransform(place);
  model_->MarkDirty();
  pos = apex;
}

float BuildingDetail::GetTrimThickness() {
  // Zero means not measured yet; any other value is used without looking at the model again.
  if (trimThickness != 0.0f) return trimThickness;
  float hi = -9999999.0f, lo = 9999999.0f;
  if (ModelPart* root = model_ ? model_->Root() : nullptr) {
    model_->RefreshTransforms();
    std::vector<ModelPart*> parts{root};
    root->CollectParts(parts);
    std::vector<MeshVertex> vertices;
    for (ModelPart* part : parts) {
      for (const auto& mesh : part->Meshes()) {
        if (!mesh) continue;
        Box3 box;
        mesh->ExtendBounds(part->world, box);
        const float midX = (box.minX + box.maxX) * 0.5f;
        mesh->GetTransformedVertices(part->world, vertices);
        const auto& indices = mesh->Geometry().indices;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
          const Point3& p0 = vertices[static_cast<size_t>(indices[i])].position;
          const Point3& p1 = vertices[static_cast<size_t>(indices[i + 1])].position;
          const Point3& p2 = vertices[static_cast<size_t>(indices[i + 2])].position;
          // Only triangles reaching into the right half of their mesh and facing nearly along z
          // count. The span of their z values is the thickness, so faces at z = 0 and z = 0.75
          // give 0.75.
          if (p0.x <= midX && p1.x <= midX && p2.x <= midX) continue;
          const Point3 n = DetailNormalized(Cross(p2 - p0, p0 - p1));
          if (std::fabs(n.z) <= 0.9f) continue;
          hi = std::max({hi, p0.z, p1.z, p2.z});
          lo = std::min({lo, p0.z, p1.z, p2.z});
        }
      }
    }
  }
  // With no matching triangle hi - lo is far below zero, and the result is 0.1.
  trimThickness = std::max(hi - lo, 0.1f);
  if (trimThickness > 9999999.0f) trimThickness = 1.0f;
  return trimThickness;
}

void BuildingDetail::ClipToRoof(Building& building) {
  const Box3 box = model_->GetBounds();
  if (box.IsEmpty()) return;
  const std::vector<Point3> corners = {{box.minX, box.minY, box.minZ},
                                       {box.minX, box.minY, box.maxZ},
                                       {box.maxX, box.minY, box.maxZ},
                                       {box.maxX, box.minY, box.minZ}};
  std::vector<Point3> samples;
  // The roof is sampled along the outline of the detail's base and at its centre. A roof plane
  // that no sample meets takes no part in the cut.
  ResamplePolylineEven(corners, samples, 6.0f, 0, true);
  samples.push_back({(box.minX + box.maxX) * 0.5f, box.minY, (box.minZ + box.maxZ) * 0.5f});
  std::vector<DetailClipPlane> planes;
  for (const Point3& p : samples) {
    Point3 hit, n;
    if (!DetailRoofHit(building, p.x, p.z, hit, n)) continue;
    // `d` is chosen so that the hit point itself lies on the plane; the upward normal makes the
    // front the side above the roof.
    const DetailClipPlane plane{n, -(n.x * hit.x + n.y * hit.y + n.z * hit.z)};
    // Many samples fall on the same roof face, and its plane is kept once, so that pieces are not
    // split again along nearly the same plane.
    const bool known = std::any_of(planes.begin(), planes.end(), [&](const DetailClipPlane& q) {
      return std::fabs(q.n.x - n.x) < 0.01f && std::fabs(q.n.y - n.y) < 0.01f && std::fabs(q.n.z - n.z) < 0.01f &&
             std::fabs(q.d - plane.d) < 0.01f;
    });
    if (!known) planes.push_back(plane);
  }
  // With no roof beneath it the detail stays whole and `clipped` stays false.
  if (planes.empty()) return;
  const Matrix kept = model_->Root()->local;
  const Point3 t{kept.m[3][0], kept.m[3][1], kept.m[3][2]};
  std::vector<MeshVertex> rest, front, back;
  DetailRebuildParts(*model_, [&](std::vector<MeshVertex>& triangle, MeshBuilder& out) {
    rest = triangle;
    // A piece stays when it lies in front of any plane; what is behind every plane goes.
    for (const DetailClipPlane& plane : planes) {
      if (rest.empty()) break;
      // What is above this plane is kept at once, and only the remainder goes on to the next. The
      // kept pieces therefore do not overlap, and a piece under one slope but above the other
      // still stays.
      DetailSplitByPlane(rest, plane, front, back);
      if (!front.empty()) {
        // Vertices are stored relative to the detail's position, which the root's translation adds
        // back after the rebuild. Turn and scale are already in the vertices.
        for (MeshVertex& v : front) v.position = v.position - t;
        out.AddConvexPolygon(front);
      }
      rest.swap(back);
    }
  });
  model_->Root()->local = DetailTranslation(t.x, t.y, t.z);
  model_->MarkDirty();
  const Box3 left = model_->GetBounds();
  // If the roof covers the detail entirely, the cut leaves nothing. The model is then loaded again
  // and put back at its saved transform, so it shows whole and `clipped` stays false.
  if (left.IsEmpty() || left.minX > left.maxX || left.minZ > left.maxZ) {
    LoadModel(path_, false);
    model_->Root()->SetLocalTransform(kept);
    model_->MarkDirty();
    return;
  }
  clipped = true;
}

}  // namespace caldrix
