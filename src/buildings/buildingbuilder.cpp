/*
 * Turns a building's outline and settings into textured meshes for its roof, walls, gutters,
 * trims, floor and ceiling. Work happens in coordinates relative to the outline's minimum corner:
 * the edges are read, checked and oriented, then each step fills shared mesh builders, which are
 * moved back to the world and emitted into model parts at the end. Per-edge pitches, flags and ids
 * lie in parallel arrays indexed like the corners, so whatever reorders one must reorder them all.
 * The roof comes before the walls, trims and gutters, because its retries clear the shared
 * builders and its result supplies the gutter runs and the height of the trims.
 */
#include "buildings/buildingbuilder.h"
#include "buildings/wallopenings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "buildings/building.h"
#include "buildings/gutters.h"
#include "buildings/roof/roofbuilder.h"
#include "foundation/geometry/meshvertex.h"
#include "foundation/log.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/resample.h"
#include "foundation/math/dbox3.h"
#include "outline/bsp2d.h"
#include "materials/material.h"
#include "mesh/meshattributes.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr float kPiF = 3.14159265358979f;
constexpr float kDegToRad = kPiF / 180.0f;
constexpr float kLowestPitch = 0.0349066f;  // 2 degrees
constexpr float kWallPitch = kPiF * 0.5f;
constexpr float kTextureRepeat = 36.0f;
constexpr float kTrimRepeat = 18.0f;
constexpr float kTrimThickness = 0.75f;
constexpr float kNoUpperPitch = 4800.0f;
constexpr const char* kTrimTexture = "data\\deck_fence\\painted wood11.jpg";
// Ground offsets of the retried roof outlines; attempt a moves point k by
// 1.1 (a + 1) times entry (a + k) mod 10.
constexpr float kJitter[10][2] = {{-0.5f, 0.5f},  {0.5f, -0.5f},   {-0.75f, 0.5f}, {0.5f, -0.75f},
                                  {-0.25f, 0.75f}, {0.75f, -0.25f}, {-0.25f, 0.25f}, {0.25f, -0.25f},
                                  {0.25f, -0.75f}, {-0.75f, 0.25f}};

// The lowest byte becomes the first component and the highest byte the fourth, each scaled to
// 0..1: 0xFF0000FF gives {1, 0, 0, 1}.
Float4 ColorOf(uint32_t color) {
  constexpr float kByte = 1.0f / 255.0f;
  return {static_cast<float>(color & 0xFFu) * kByte, static_cast<float>((color >> 8) & 0xFFu) * kByte,
          static_cast<float>((color >> 16) & 0xFFu) * kByte,
          static_cast<float>((color >> 24) & 0xFFu) * kByte};
}

MaterialRef ColorMaterial(uint32_t color, int32_t tag) {
  return std::make_shared<Material>(Material::FromColor(ColorOf(color), nullptr, tag, -1, false));
}

MaterialRef SlotMaterial(const ObjectMaterial& slot, int32_t tag) {
  return std::make_shared<Material>(Material::FromObjectMaterial(slot, tag, -1));
}

MaterialRef WhiteOrSlot(bool white, const ObjectMaterial& slot, int32_t tag) {
  return white ? ColorMaterial(0xFFFFFFFFu, tag) : SlotMaterial(slot, tag);
}

// The lower and upper pitch a roof style gives an edge, and whether it has an eave.
void StylePitches(int32_t style, float pitch, float upper, float& low, float& high, bool& eave) {
  // A pitch of kWallPitch stands the face upright, which makes the edge a gable below, above or
  // throughout. When the building has no separate upper pitch, the caller passes the same value
  // for both, so a hip edge gets equal pitches. An unknown style gets zero pitches and no eave.
  switch (style) {
    case Building::kHip: low = pitch; high = upper; eave = true; return;
    case Building::kGable: low = kWallPitch; high = kWallPitch; eave = true; return;
    case Building::kGableNoEave: low = kWallPitch; high = kWallPitch; eave = false; return;
    case Building::kHipUnderGable: low = pitch; high = kWallPitch; eave = true; return;
    case Building::kGableUnderHip: low = kWallPitch; high = pitch; eave = true; return;
    default: low = 0.0f; high = 0.0f; eave = false; return;
  }
}

// Reverses per-edge values to match a reversed list of corners. Edge j runs from corner j to
// corner j + 1, so a plain reversal is off by one: with four corners the new first edge joins old
// corners 3 and 2, which is old edge 2. Reversing gives 3, 2, 1, 0 and the rotation turns that
// into 2, 1, 0, 3.
template <class T>
void ReverseWithEdges(std::vector<T>& values) {
  std::reverse(values.begin(), values.end());
  if (!values.empty()) std::rotate(values.begin(), values.begin() + 1, values.end());
}

}  // namespace

BuildingBuilder::BuildingBuilder(Building& building) : building_(building) {
  // One builder per slot, all created up front. The gable and wall slots are blocks of four
  // consecutive builders, one for each siding slot, addressed as base plus 0 to 3; the roof
  // generator receives the address of the first gable one.
  builders_.reserve(kBuilderCount);
  for (int i = 0; i < kBuilderCount; ++i) builders_.emplace_back(true);
}

BuildingBuilder::~BuildingBuilder() = default;

// Returns false when the outline is invalid or no roof could be generated, yet still goes on to
// build and emit the remaining pieces. The building's gableTriangles, gableIds and veneerSegments
// are appended to and not cleared here, and MoveBack shifts the whole of gableTriangles, so they
// should be empty on entry.
bool BuildingBuilder::Build() {
  Building& b = building_;
  bool result = true;
  b.roofAttempts = 0;
  float pitch = b.roofPitch * kDegToRad;
  float upper = b.addUpperPitch ? b.upperPitch * kDegToRad : pitch;
  wallHeight_ = b.wallHeight;
  upperOffset_ = b.upperOffset;
  buildWalls_ = b.wallHeight > 1e-5f;
  // Flatness is decided before the pitch is raised to kLowestPitch below; afterwards a flat roof
  // could no longer be told from a shallow one. A flat building gets walls even when its wall
  // height is zero, and they are at least 1 high.
  flat_ = !(pitch >= 1e-5f);
  if (flat_) {
    buildWalls_ = true;
    wallHeight_ = std::max(wallHeight_, 1.0f);
  }
  pitch = std::max(pitch, kLowestPitch);
  upper = std::max(upper, kLowestPitch);

  Model& model = b.model();
  model.ResetRoot();
  auto walls = std::make_unique<ModelPart>("Walls", &model);
  auto roof = std::make_unique<ModelPart>("Roof", &model);
  auto other = std::make_unique<ModelPart>("Other", &model);
  // PlaceRoof needs this part while the roof is generated, which is before ownership passes to the
  // model's root, hence the plain pointer beside the owning one.
  roofPart_ = roof.get();

  std::vector<Point2> points;
  ReadEdges(points);
  // Every edge with one pitch throughout: the generator need not look for an upper pitch.
  bool onePitch = true;
  for (size_t j = 0; j < lower_.size(); ++j)
    if (std::fabs(lower_[j] - upper_[j]) >= 1e-5f) onePitch = false;
  if (onePitch) upperOffset_ = kNoUpperPitch;
  // Must follow ReadEdges, since turning the outline round also turns the per-edge arrays filled
  // there. Everything below that winds faces or computes outward normals relies on the resulting
  // order.
  if (!ValidateAndOrient(points)) result = false;
  BuildMaterials();
  BuildAdjoiningCutters();

  const float top = b.baseHeight + wallHeight_;
  // The ceiling looks down from the top of the walls. A flat roof is one polygon at that same
  // height looking up; under a pitched roof, with both ceiling and floor wanted, an upward floor
  // polygon takes that place so the ceiling has a surface from above too.
  if (b.addCeiling) AddHorizontalPolygon(ceiling_, top, points, false);
  if (flat_) {
    AddHorizontalPolygon(builders_[kRoofFaces], top, points, true);
  } else {
    if (b.addCeiling && b.addFloor) AddHorizontalPolygon(floor_, top, points, true);
    if (result) result = GenerateRoof(points, pitch, upper);
  }
  if (buildWalls_) {
    BuildWalls(points);
    BuildCornerTrims(points);
  }
  BuildGutters(pitch);
  ModelPart& root = *model.Root();
  ModelPart& wallPart = root.AddChild(std::move(walls));
  ModelPart& roofPart = root.AddChild(std::move(roof));
  ModelPart& otherPart = root.AddChild(std::move(other));
  if (buildWalls_ && b.addFloor) {
    root.AddChild(std::make_unique<ModelPart>("Floor", &model));
    // The same polygon is added with both windings, so the floor has a face towards the room and
    // one towards the ground.
    AddHorizontalPolygon(floor_, b.baseHeight + 0.1f, points, true);
    AddHorizontalPolygon(floor_, b.baseHeight + 0.1f, points, false);
  }
  // Every builder must be complete by now: the steps above work relative to the minimum corner,
  // and EmitMeshes takes the builders as they stand.
  MoveBack();
  EmitMeshes(wallPart, roofPart, otherPart);
  b.outline.UpdatePolyline(0, b.baseHeight);
  return result;
}

// The corners relative to the outline's minimum corner, with each edge's style, pitches,
// flags and id; a style carries on along nearly straight corners.
void BuildingBuilder::ReadEdges(std::vector<Point2>& points) {
  Building& b = building_;
  const std::vector<Point3> corners = b.GetOutlinePoints(0.0f);
  for (const Point3& p : corners) {
    minX_ = std::min(minX_, p.x);
    maxX_ = std::max(maxX_, p.x);
    minZ_ = std::min(minZ_, p.z);
    maxZ_ = std::max(maxZ_, p.z);
  }
  // Without corners the limits would keep their starting values, which would then be used as an
  // offset.
  if (corners.empty()) minX_ = minZ_ = 0.0f;
  b.outlineOrigin = {minX_, minZ_};
  points.clear();
  // From here on a Point2's y holds the world z. With the minimum corner at (100, 200), a corner
  // at x 130, z 250 becomes (30, 50).
  for (const Point3& p : corners) points.push_back({p.x - minX_, p.z - minZ_});
  const size_t n = points.size();
  std::vector<CurvePoint> source;
  if (!b.outline.curves.empty()) source = b.outline.curves[0]->points;
  // The edge settings come from the first curve, copied so that the changes below leave the
  // outline itself alone. Resizing keeps the index of every corner valid if the curve has a
  // different number of points.
  source.resize(n);
  // Walking forward lets a style pass through several nearly straight corners in a row, as each
  // step reads what the previous one wrote. The last step wraps round and may change entry 0,
  // which by then has already been used.
  for (size_t j = 0; j < n && n >= 3; ++j) {
    const Point2& a = points[j];
    const Point2& m = points[(j + 1) % n];
    const Point2& c = points[(j + 2) % n];
    if (IsPointNearSegment2D({a.x, a.y}, {m.x, m.y}, {c.x, c.y}, 1.0))
      source[(j + 1) % n].data[Building::kRoofStyleSlot] = source[j].data[Building::kRoofStyleSlot];
  }
  // These repeat the limits Build applies, so that the per-edge pitches agree with the pitch and
  // upper pitch handed to the roof generator.
  const float pitch = std::max(b.roofPitch * kDegToRad, kLowestPitch);
  const float upper = b.addUpperPitch ? std::max(b.upperPitch * kDegToRad, kLowestPitch) : pitch;
  flags_.assign(n, 0);
  lower_.assign(n, 0.0f);
  upper_.assign(n, 0.0f);
  ids_.assign(n, 0);
  for (size_t j = 0; j < n; ++j) {
    const float* data = source[j].data;
    const int32_t style = static_cast<int32_t>(std::round(data[Building::kRoofStyleSlot]));
    bool eave = false;
    StylePitches(style, pitch, upper, lower_[j], upper_[j], eave);
    // The low two bits of the flags hold the siding slot and the other flags are single bits above
    // them. The mask also brings a negative remainder into range: 5 gives slot 1, and -1 gives
    // slot 3.
    const int32_t slot = static_cast<int32_t>(data[Building::kSidingSlot]) % 4;
    uint8_t f = static_cast<uint8_t>(slot & 3);
    if (eave) f |= kEave;
    if (data[Building::kGutterSlot] > 0.0f && b.addGutters) f |= kGutter;
    if (data[Building::kCornerTrimSlot] > 0.0f && b.addCornerTrim) f |= kCornerTrimFlag;
    if (data[Building::kVeneerSlot] > 0.0f && b.addVeneer) f |= kVeneer;
    flags_[j] = f;
    ids_[j] = source[j].id;
  }
  // Corner j lies between edge j - 1 and edge j, and a trim needs an eave on both. The loop clears
  // just the trim bit, so the eave bits it reads from neighbours stay as they were.
  for (size_t j = 0; j < n; ++j) {
    const uint8_t before = flags_[(j + n - 1) % n];
    if (!(flags_[j] & kEave) || !(before & kEave)) flags_[j] &= static_cast<uint8_t>(~kCornerTrimFlag);
  }
}

bool BuildingBuilder::ValidateAndOrient(std::vector<Point2>& points) {
  if (points.size() < 3 || IsPolylineSelfIntersecting(points, true)) {
    LogMessage("Invalid building shape (self-intersects)");
    return false;
  }
  // Sums twice the signed area, in double to limit rounding. The square (0,0), (1,0), (1,1), (0,1)
  // gives -2 and is reversed; the opposite walk gives +2 and stays. In the kept order the outward
  // normal of an edge (dx, dz) is (-dz, dx), which the walls and corner trims depend on.
  double ny = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point2& a = points[i];
    const Point2& c = points[(i + 1) % points.size()];
    ny += (static_cast<double>(a.y) - c.y) * (static_cast<double>(a.x) + c.x);
  }
  if (ny < 0.0) {
    std::reverse(points.begin(), points.end());
    ReverseWithEdges(lower_);
    ReverseWithEdges(upper_);
    ReverseWithEdges(flags_);
    ReverseWithEdges(ids_);
  }
  return true;
}

void BuildingBuilder::BuildMaterials() {
  Building& b = building_;
  const uint32_t trim = b.trimColor;
  roofMat_ = SlotMaterial(b.roofMaterial.perspective, Building::kRoofTag);
  // Ridge caps take over the roof material's settings but not its rotation or offset. The
  // transform has to be rebuilt after those fields change, and the texture is then replaced by the
  // ridge cap's own.
  ObjectMaterial ridge = b.roofMaterial.perspective;
  ridge.angle = 0.0f;
  ridge.offsetX = 0.0f;
  ridge.offsetY = 0.0f;
  ridge.UpdateUVTransform();
  auto ridgeMaterial =
      std::make_shared<Material>(Material::FromObjectMaterial(ridge, Building::kRidgeCapTag, -1));
  ridgeMaterial->SetColorTexture(b.GetRidgeCapTexture());
  ridgeMat_ = ridgeMaterial;
  soffitMat_ = ColorMaterial(b.useOneTrimColor ? trim : b.soffitColor, 0);
  fasciaMat_ = ColorMaterial(b.useOneTrimColor ? trim : b.fasciaColor, 0);
  ceilingMat_ = WhiteOrSlot(b.defaultCeiling, b.ceilingMaterial, Building::kCeilingTag);
  floorMat_ = WhiteOrSlot(b.defaultFloor, b.floorMaterial, Building::kFloorTag);
  innerMat_ = WhiteOrSlot(b.defaultIntWall, b.interiorWallMaterial, Building::kInteriorWallTag);
  auto gutter = std::make_shared<Material>();
  b.GetGutterMaterial(*gutter);
  gutterMat_ = gutter;
  // One wall and one gable material per siding slot. SidingFor also fills in the tag that goes
  // with the siding it returns. With the default gable, the gable shares its slot's wall material
  // object.
  for (int k = 0; k < 4; ++k) {
    int32_t tag = 0;
    const ObjectMaterial& wall = b.SidingFor(k, &tag);
    wallMats_[static_cast<size_t>(k)] = SlotMaterial(wall, tag);
    gableMats_[static_cast<size_t>(k)] =
        b.defaultGable ? wallMats_[static_cast<size_t>(k)] : SlotMaterial(b.gableMaterial, Building::kGableTag);
  }
  trimMat_ = std::make_shared<Material>(
      Material::FromColor(ColorOf(trim), GetTexture(kTrimTexture, 0), 0, -1, true));
}

// Up to ten attempts: an outline the wavefront cannot close is moved a little and tried again.
// The walls keep the exact outline whatever attempt succeeded.
bool BuildingBuilder::GenerateRoof(std::vector<Point2>& points, float pitch, float upper) {
  Building& b = building_;
  if (points.size() > kMaxRoofCorners) {
    LogMessage("Invalid building shape (too many corners: %zu)", points.size());
    return false;
  }
  // The exact corners, used both as the base for each retry and to restore the caller's outline at
  // the end.
  const std::vector<Point2> kept = points;
  bool ok = false;
  std::vector<RoofEdgeInfo> infos;
  std::vector<Point3> ridges;
  for (int a = 0; a < kRoofAttempts && !ok; ++a) {
    // A failed attempt may leave partial output, so each try starts empty. This wipes all the
    // shared builders, so walls, trims and gutters have to be built afterwards; the ceiling and
    // floor polygons added earlier survive because they live in builders of their own.
    for (MeshBuilder& builder : builders_) builder.Clear();
    interiorGables_.Clear();
    roofCeiling_.Clear();
    infos.clear();
    ridges.clear();
    gutterRuns_.clear();
    roof_ = std::make_unique<RoofBuilder>();
    ++b.roofAttempts;
    ok = roof_->Generate(points, lower_, upper_, upperOffset_, &builders_[kRoofFaces],
                         &builders_[kRidgeCaps], &builders_[kSoffit], &builders_[kFascia],
                         &builders_[kGableSlots], &interiorGables_, &roofCeiling_,
                         b.addRidgeCaps ? b.ridgeWidth : 0.0f, flags_, ids_, b.roofOverhang,
                         b.fasciaWidth, b.gutterStyle, wallHeight_,
                         cutters_.empty() ? nullptr : &cutters_, pitch, upper,
                         b.addGableEnds ? b.gableEndLength : 0.0f, b.gableEndStyle, infos,
                         gutterRuns_, ridges, b.useLegacyRoofElev);
    if (ok) break;
    // The shift is applied to the exact corners, so the moves of successive attempts don't add up.
    // Corner 0 moves by (-0.55, 0.55) after the first failure and by (1.1, -1.1) after the second,
    // when the scale is 2.2 and the next table entry is used.
    const float scale = 1.1f * static_cast<float>(a + 1);
    for (size_t k = 0; k < points.size(); ++k) {
      const float* shift = kJitter[(static_cast<size_t>(a) + k) % 10];
      points[k] = {kept[k].x + scale * shift[0], kept[k].y + scale * shift[1]};
    }
  }
  if (ok) {
    // Three points go in for each id, so triangle i occupies points 3i to 3i + 2. They are still
    // in the roof's own coordinates; MoveBack brings them into the world.
    for (const RoofEdgeInfo& info : infos) {
      b.gableTriangles.push_back(info.apex);
      b.gableTriangles.push_back(info.a);
      b.gableTriangles.push_back(info.b);
      b.gableIds.push_back(info.id);
    }
    b.eaveSegments = std::move(ridges);
    PlaceRoof(pitch);
  }
  points = kept;
  return ok;
}

void BuildingBuilder::PlaceRoof(float pitch) {
  Building& b = building_;
  float lift = b.fasciaWidth;
  // Unless the legacy elevation is in use, the fascia width is stretched to its vertical extent
  // along the slope: a width of 6 at 60 degrees lifts the roof by 12. The lower limit on the
  // cosine keeps the lift finite for very steep roofs.
  if (!b.useLegacyRoofElev) lift /= std::max(std::cos(pitch), 0.01f);
  eaveHeight_ = b.baseHeight + wallHeight_ + lift;
  roofBuilt_ = true;
  Matrix local = Matrix::Identity;
  local.TranslateXYZ(0.0f, eaveHeight_, 0.0f);
  bool same = true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(roofPart_->local.m[r][c] - local.m[r][c]) >= 1e-5f) same = false;
  // The height of the roof faces, ridge caps, soffit and fascia comes from this transform, because
  // their meshes end up in the roof part. A matching transform is left alone and does not mark the
  // model dirty.
  if (!same) {
    roofPart_->SetLocalTransform(local);
    building_.model().MarkDirty();
  }
  // Gables, interior gables and the roof ceiling are emitted into other parts, which the roof's
  // transform does not reach, so the eave height goes straight into their vertices. Their texture
  // shifts with the base height, one repeat for every 36 units.
  const float uv[2] = {0.0f, b.baseHeight / kTextureRepeat};
  const Point3 up{0.0f, eaveHeight_, 0.0f};
  for (int k = 0; k < 4; ++k) builders_[static_cast<size_t>(kGableSlots + k)].OffsetWelded(up, uv);
  interiorGables_.OffsetWelded(up, uv);
  roofCeiling_.OffsetWelded(up, uv);
  // These go to world coordinates in all three axes at once; MoveBack leaves them alone, so adding
  // them there would shift them twice.
  for (Point3& p : b.eaveSegments) p = {p.x + minX_, p.y + eaveHeight_, p.z + minZ_};
}

// A box along each stretch a dormer's wall shares with this house: as long as the stretch,
// reaching from just outside the wall to past the overhang inside, of any height. The roof
// keeps out of the boxes and the gutters out of their footprints.
void BuildingBuilder::BuildAdjoiningCutters() {
  Building& b = building_;
  for (const AdjoiningSegment& segment : b.adjoiningSegments) {
    const double x1 = segment.x1 - minX_, z1 = segment.z1 - minZ_;
    const double dx = segment.x2 - segment.x1, dz = segment.z2 - segment.z1;
    const double length = std::sqrt(dx * dx + dz * dz);
    // A stretch without length has no direction to divide by.
    if (length < 1e-5) continue;
    // Local x runs along the stretch, local z across it: +z into this house, so that the box
    // covers the overhang outside the wall.
    const double ux = dx / length, uz = dz / length;
    // Across the stretch the box runs from far to near. With an overhang of 12 that is -13 to 0.1,
    // and the extra 1 makes it reach beyond the overhang.
    const double near = 0.1, far = -(static_cast<double>(b.roofOverhang) + 1.0);
    auto place = [&](double x, double z) {
      return DPoint2{x1 + ux * x + uz * z, z1 + uz * x - ux * z};
    };
    std::vector<MeshVertex> vertices;
    DBox3 box;
    // The bits of k choose the corner: bit 0 the end of the stretch, bit 1 top or bottom, bit 2
    // near or far. Corner 5 is the near bottom corner at the end of the stretch. The index list
    // below depends on this numbering.
    for (int k = 0; k < 8; ++k) {
      const DPoint2 at = place((k & 1) ? length : 0.0, (k & 4) ? near : far);
      const double y = (k & 2) ? 3600.0 : -3600.0;
      vertices.push_back({{static_cast<float>(at.x), static_cast<float>(y), static_cast<float>(at.y)},
                          {0, 1, 0}, 0, 0});
      box.AddPoint({at.x, y, at.y});
    }
    // Faces wound outward for the box's own frame (a turn keeps them so).
    const std::vector<int32_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    cutterSolids_.push_back(Mesh::Create({}, indices, vertices));
    RoofCutter cutter;
    // The cutter only borrows the mesh, which cutterSolids_ owns and must keep for as long as the
    // cutters are in use. Growing that list moves the owners, not the meshes they point to.
    cutter.solid = cutterSolids_.back().get();
    cutter.box = box;
    cutters_.push_back(cutter);
    std::vector<DPoint2> top = {place(0.0, far), place(length, far), place(length, near),
                                place(0.0, near)};
    auto footprint = std::make_unique<Bsp2D>();
    footprint->SetTolerance(1e-5);
    footprint->Build(top, -3600.0, 3600.0, true, 0.005f);
    cutterFootprints_.push_back(std::move(footprint));
  }
}

// The eave pieces the roof marked for gutters, joined into runs and swept at the roof edge.
void BuildingBuilder::BuildGutters(float pitch) {
  Building& b = building_;
  // Tests the building's own pitch, as the argument has already been raised to the lowest pitch
  // and would not reveal a flat roof.
  if (!(b.roofPitch >= 1e-5f) || gutterRuns_.empty()) return;
  float lift = b.fasciaWidth;
  if (!b.useLegacyRoofElev) lift /= std::max(std::cos(pitch), 0.01f);
  // The roof edge lies below the eave line by the drop over the overhang. With base 0, walls 96, a
  // legacy lift of 6 and an overhang of 12 at 45 degrees, the gutter sits at 96 + 6 - 12 = 90.
  const float height = b.baseHeight + wallHeight_ + lift - b.roofOverhang * std::tan(pitch);
  // No gutter runs along a wall shared with a dormer.
  for (const auto& footprint : cutterFootprints_) {
    std::vector<std::vector<Point2>> kept;
    for (const std::vector<Point2>& run : gutterRuns_) footprint->ClipPolyline(run, kept);
    gutterRuns_ = std::move(kept);
  }
  // Runs are split into separate point pairs, so that pieces meeting end to end can be chained
  // whichever run they came from. A run of four points gives three pairs; an empty or single-point
  // run gives none.
  std::vector<Point2> segments;
  for (const std::vector<Point2>& run : gutterRuns_)
    for (size_t k = 0; k + 1 < run.size(); ++k) {
      segments.push_back(run[k]);
      segments.push_back(run[k + 1]);
    }
  std::vector<std::vector<Point2>> chains;
  const bool closed = ChainSegments2D(segments, chains, 1e-5f);
  GutterSweeper sweeper(builders_[kGutters], b.gutterStyle);
  for (std::vector<Point2>& chain : chains) {
    if (closed && !segments.empty() && !chain.empty() &&
        std::fabs(chain.back().x - segments.back().x) < 1e-5f &&
        std::fabs(chain.back().y - segments.back().y) < 1e-5f)
      chain.push_back(segments.back());
    sweeper.Sweep(chain, closed, height);
  }
}

void BuildingBuilder::AddHorizontalPolygon(MeshBuilder& builder, float height,
                                           const std::vector<Point2>& points, bool faceUp) {
  if (points.size() < 3) return;
  float lowX = 9999999.0f, lowZ = 9999999.0f, highX = -9999999.0f, highZ = -9999999.0f;
  std::vector<Point3> polygon;
  for (const Point2& p : points) {
    polygon.push_back({p.x, height, p.y});
    lowX = std::min(lowX, p.x);
    highX = std::max(highX, p.x);
    lowZ = std::min(lowZ, p.y);
    highZ = std::max(highZ, p.y);
  }
  // The texture is centred on the middle of the outline's bounding box. The ground plane is turned
  // into the texture plane and scaled by 1/36, so an outline 72 wide covers two repeats, from -1
  // to 1.
  const float cx = (lowX + highX) * 0.5f;
  const float cz = (lowZ + highZ) * 0.5f;
  Matrix uv = Matrix::Identity;
  if (cx != 0.0f || cz != 0.0f) uv.TranslateXYZ(-cx, 0.0f, -cz);
  uv.RotateX(-kPiF * 0.5f);
  uv.ScaleXYZ(1.0f / kTextureRepeat, 1.0f / kTextureRepeat, 1.0f);
  // The oriented outline winds upwards; a face looking down needs the opposite order to agree with
  // its normal.
  if (!faceUp) std::reverse(polygon.begin(), polygon.end());
  builder.AddTessellatedPolygon(&polygon, 1, {0.0f, faceUp ? 1.0f : -1.0f, 0.0f}, uv);
}

// Walls have no thickness: each edge is one inside and one outside face in the same plane.
void BuildingBuilder::BuildWalls(const std::vector<Point2>& source) {
  Building& b = building_;
  // Merging works on copies, because the corner trims built later still index flags_ by the full
  // outline.
  std::vector<Point2> points = source;
  std::vector<uint8_t> flags = flags_;
  size_t i = 1;
  // Drops a nearly straight corner when its flags and those of both neighbours agree, so a long
  // wall becomes one face. After a removal i stays put, to test the corner that moved into its
  // place. Corner 0 is not a candidate, and at least three corners remain.
  while (i < points.size() && points.size() > 3) {
    const size_t n = points.size();
    const uint8_t fb = flags[i - 1], fi = flags[i], fa = flags[(i + 1) % n];
    const Point2& a = points[i - 1];
    const Point2& m = points[i];
    const Point2& c = points[(i + 1) % n];
    if (fb == fi && fi == fa && IsPointNearSegment2D({a.x, a.y}, {m.x, m.y}, {c.x, c.y}, 1.0)) {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
      flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  const float bottom = b.baseHeight;
  const float top = b.baseHeight + wallHeight_;
  const size_t n = points.size();
  for (size_t l = 0; l < n && n >= 2; ++l) {
    const Point2& p = points[l];
    const Point2& q = points[(l + 1) % n];
    std::vector<Point3> topRail{{p.x, top, p.y}, {q.x, top, q.y}};
    std::vector<Point3> bottomRail{{p.x, bottom, p.y}, {q.x, bottom, q.y}};
    if (flags[l] & kVeneer) {
      // Stored in world coordinates right away, as MoveBack does not touch this list.
      b.veneerSegments.push_back({p.x + minX_, bottom, p.y + minZ_});
      b.veneerSegments.push_back({q.x + minX_, bottom, q.y + minZ_});
    }
    const float scale = 1.0f / kTextureRepeat;
    MeshBuilder& outer = builders_[static_cast<size_t>(kWallSlots + (flags[l] & 3))];
    // When this returns false it has added nothing, and the plain strips below make the wall.
    if (AddWallAroundOpenings(builders_[kInnerWalls], outer, topRail[0], topRail[1], bottom, top)) continue;
    BuildStripBetweenPolylines(builders_[kInnerWalls], topRail, bottomRail, scale, false, true,
                               false, 0.0f, false, 0.0f);
    // Running both rails the other way makes the second strip face outward.
    std::reverse(topRail.begin(), topRail.end());
    std::reverse(bottomRail.begin(), bottomRail.end());
    BuildStripBetweenPolylines(outer, topRail, bottomRail, scale, false, true, false, 0.0f, false,
                               0.0f);
  }
}

// A wall with doors or windows on it: its two faces as rectangles round the openings, with the
// texture running as on the whole wall (u along each face from its own start, v the height).
// Openings whose models give clip solids are cut from the faces by those solids instead.
bool BuildingBuilder::AddWallAroundOpenings(MeshBuilder& inner, MeshBuilder& outer, const Point3& p,
                                            const Point3& q, float bottom, float top) {
  // Openings and their clip solids are in world coordinates, whereas p and q are relative to the
  // minimum corner.
  const Point3 shift{minX_, 0.0f, minZ_};
  std::vector<WallOpening> rectangles;
  for (const WallOpening& opening : building_.openings)
    if (opening.clip.empty()) rectangles.push_back(opening);
  const std::vector<WallCell> holes = OpeningsOnWall(rectangles, p + shift, q + shift);
  Box3 face;
  face.AddPoint({p.x + shift.x, bottom, p.z + shift.z});
  face.AddPoint({q.x + shift.x, top, q.z + shift.z});
  const bool solids = OpeningSolidsMeet(building_.openings, face);
  // Both early exits leave the builders untouched, so the caller falls back to a plain wall; the
  // second also avoids dividing by a near-zero length.
  if (holes.empty() && !solids) return false;
  const float length = std::hypot(q.x - p.x, q.z - p.z);
  if (length < 0.01f) return false;
  const Point3 d{(q.x - p.x) / length, 0.0f, (q.z - p.z) / length};
  const Point3 out{-d.z, 0.0f, d.x};
  const Point3 in{d.z, 0.0f, -d.x};
  const double scale = 1.0 / kTextureRepeat;
  // Corners in the world, so that the clip solids meet them where they stand.
  auto at = [&](float u, float y, const Point3& normal, bool fromEnd) {
    const double along = fromEnd ? length - u : u;
    return DMeshVertex{{p.x + shift.x + d.x * u, y, p.z + shift.z + d.z * u},
                       ToDPoint3(normal), along * scale, y * scale};
  };
  std::vector<WallFace> inside, outside;
  for (const WallCell& c : SplitAroundOpenings(length, bottom, top, holes)) {
    // The two faces list their corners in mirrored order, so that each winding agrees with its own
    // normal.
    inside.push_back({at(c.u0, c.y1, in, false), at(c.u1, c.y1, in, false), at(c.u1, c.y0, in, false),
                      at(c.u0, c.y0, in, false)});
    outside.push_back({at(c.u1, c.y1, out, true), at(c.u0, c.y1, out, true), at(c.u0, c.y0, out, true),
                       at(c.u1, c.y0, out, true)});
  }
  if (solids) {
    CutFacesByOpeningSolids(inside, building_.openings);
    CutFacesByOpeningSolids(outside, building_.openings);
  }
  const auto add = [&](MeshBuilder& builder, std::vector<WallFace>& faces) {
    for (WallFace& f : faces) {
      // Back to relative coordinates once the cutting is done, since MoveBack adds the same shift
      // to the whole builder later.
      for (DMeshVertex& v : f) v.position = v.position - ToDPoint3(shift);
      builder.AddConvexPolygon(f);
    }
  };
  add(inner, inside);
  add(outer, outside);
  return true;
}

// Two boards at each convex eave corner, lying on the outside of both walls and reaching up
// under the roof.
void BuildingBuilder::BuildCornerTrims(const std::vector<Point2>& points) {
  Building& b = building_;
  std::vector<bool> corners(points.size());
  for (size_t j = 0; j < points.size(); ++j) corners[j] = (flags_[j] & kCornerTrimFlag) != 0;
  const float bottom = b.baseHeight;
  const float wallTop = b.baseHeight + wallHeight_;
  const CornerTrimBoards boards{b.trimWidth, kTrimThickness, kTrimRepeat};
  boards.Add(builders_[kCornerTrim], points, corners, bottom, [&](const Point2& here) {
    float top = wallTop;
    // The ray goes up from 1 below the roof's zero level, and the board grows by the distance
    // travelled: a hit at height 5 adds 6 to the wall top. With no roof or no hit, the board ends
    // at the wall top.
    if (roof_) {
      DPoint3 hit;
      const DPoint3 origin{here.x, -1.0, here.y};
      if (roof_->RayCast(origin, {0.0, 1.0, 0.0}, 4800.0, &hit, nullptr, false))
        top += static_cast<float>(hit.y - origin.y);
    }
    return top;
  });
}

void CornerTrimBoards::Add(MeshBuilder& builder, const std::vector<Point2>& points,
                           const std::vector<bool>& corners, float bottom,
                           const std::function<float(const Point2&)>& topAt) const {
  const size_t n = points.size();
  // Each corner needs its own mark, so lists of different length produce no boards.
  if (n < 3 || corners.size() != n) return;
  std::vector<Point3> normals(n);
  for (size_t i = 0; i < n; ++i) {
    const Point2& p = points[i];
    const Point2& q = points[(i + 1) % n];
    const float dx = q.x - p.x, dz = q.y - p.y;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Points outward for an outline in the order ValidateAndOrient leaves; an edge without length
    // gets a zero normal instead of a division by zero.
    normals[i] = length > 0.0f ? Point3{-dz / length, 0.0f, dx / length} : Point3{0, 0, 0};
  }
  for (size_t j = 0; j < n; ++j) {
    if (!corners[j]) continue;
    const Point2& prev = points[(j + n - 1) % n];
    const Point2& here = points[j];
    const Point2& next = points[(j + 1) % n];
    // Positive at a convex corner: for (0,0), (0,1), (1,1) the middle corner gives 1. Inner
    // corners, straight ones and corners on a zero-length edge are skipped.
    const float c = (here.x - next.x) * (prev.y - here.y) - (prev.x - here.x) * (here.y - next.y);
    if (!(c > 0.0f)) continue;
    const Point3& n0 = normals[(j + n - 1) % n];
    const Point3& n1 = normals[j];
    // The angle between the two normals is how far the wall turns: 0 when straight, 90 at a square
    // corner. Clamping keeps rounding from pushing the product outside the range of acos.
    const float angle =
        std::acos(std::clamp(n0.x * n1.x + n0.z * n1.z, -1.0f, 1.0f)) / kDegToRad;
    if (angle < 20.0f || angle > 150.0f) continue;
    const Point3 pj{here.x, 0.0f, here.y};
    auto unit = [](Point3 v) {
      const float l = std::sqrt(v.x * v.x + v.z * v.z);
      return l > 0.0f ? Point3{v.x / l, 0.0f, v.z / l} : Point3{0, 0, 0};
    };
    const Point3 a = unit({next.x - here.x, 0.0f, next.y - here.y}) * width;
    const Point3 bb = unit({prev.x - here.x, 0.0f, prev.y - here.y}) * width;
    const Point3 m = unit(n0 + n1);
    // k is the cosine of half the turn, and dividing the thickness by it puts p4 where the outer
    // faces of both boards meet. At a square corner k is about 0.707, so a thickness of 0.75
    // reaches 1.06 along the bisector.
    const float k = m.x * n1.x + m.z * n1.z;
    if (std::fabs(k) < 0.1f) continue;
    const Point3 p0 = pj + a, p1 = pj, p2 = pj + bb;
    const Point3 p3 = p2 + n0 * thickness;
    const Point3 p4 = pj + m * (thickness / k);
    const Point3 p5 = p0 + n1 * thickness;
    const float top = topAt(here);
    // p0 to p2 lie on the walls and p3 to p5 are their counterparts on the outer side. The first
    // two quads are the boards' fronts, the other two close the ends away from the corner.
    AddBoard(builder, p5, p4, n1, p1, p0, bottom, top);
    AddBoard(builder, p4, p3, n0, p2, p1, bottom, top);
    AddBoard(builder, p0, p5, {n1.z, 0.0f, -n1.x}, p5, p0, bottom, top);
    AddBoard(builder, p3, p2, {-n0.z, 0.0f, n0.x}, p2, p3, bottom, top);
  }
}

// One vertical quad from the ground line a-b, facing `normal`, its texture seen along
// viewFrom-viewTo.
void CornerTrimBoards::AddBoard(MeshBuilder& builder, const Point3& a, const Point3& b,
                                const Point3& normal, const Point3& viewFrom,
                                const Point3& viewTo, float bottom, float top) const {
  Matrix uv;
  uv.SetOrthoViewAlong({viewFrom.x, bottom, viewFrom.z}, {viewTo.x, bottom, viewTo.z}, normal,
                       1.0f / repeat);
  MeshVertex v0{{a.x, bottom, a.z}, normal, 0, 0};
  MeshVertex v1{{a.x, top, a.z}, normal, 0, 0};
  MeshVertex v2{{b.x, top, b.z}, normal, 0, 0};
  MeshVertex v3{{b.x, bottom, b.z}, normal, 0, 0};
  // Wind the quad so that its face normal agrees with the board's.
  const Point3 e1 = v1.position - v0.position;
  const Point3 e2 = v2.position - v0.position;
  const Point3 face{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
  // Exchanging these two corners reverses the winding while the quad keeps its shape, so callers
  // may give a and b in either order.
  if (face.x * normal.x + face.y * normal.y + face.z * normal.z < 0.0f) std::swap(v1, v3);
  builder.AddQuad(v0, v1, v2, v3, uv);
}

void BuildingBuilder::MoveBack() {
  // A shift in plan alone: heights are already in the vertices or, for the roof part, in its
  // transform. The texture offset is zero so that the pattern stays fixed to the surface.
  const Point3 back{minX_, 0.0f, minZ_};
  const float uv[2] = {0.0f, 0.0f};
  auto move = [&](MeshBuilder& builder) {
    if (!builder.indices.empty() || !builder.ActiveList().empty()) builder.OffsetWelded(back, uv);
  };
  for (int i : {kCornerTrim}) move(builders_[static_cast<size_t>(i)]);
  move(floor_);
  move(ceiling_);
  move(roofCeiling_);
  for (int i : {kSoffit, kFascia, kInnerWalls}) move(builders_[static_cast<size_t>(i)]);
  move(interiorGables_);
  for (int i : {kRoofFaces, kRidgeCaps, kGutters}) move(builders_[static_cast<size_t>(i)]);
  for (int k = 0; k < 4; ++k) {
    move(builders_[static_cast<size_t>(kWallSlots + k)]);
    move(builders_[static_cast<size_t>(kGableSlots + k)]);
  }
  // The gable triangles rise to the wall top without the fascia lift that PlaceRoof adds to the
  // eave segments.
  const float lift = building_.baseHeight + wallHeight_;
  for (Point3& p : building_.gableTriangles) p = {p.x + minX_, p.y + lift, p.z + minZ_};
}

void BuildingBuilder::EmitMeshes(ModelPart& walls, ModelPart& roof, ModelPart& other) {
  // Empty builders add no mesh. The chosen part matters beyond grouping, because what goes into
  // the roof part is also raised by the transform PlaceRoof set.
  auto emit = [this](MeshBuilder& builder, ModelPart& part, const MaterialRef& material) {
    if (builder.ActiveList().empty()) return;
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    part.AppendMeshes(std::move(meshes));
    building_.model().MarkDirty();
  };
  emit(builders_[kCornerTrim], other, trimMat_);
  emit(floor_, other, floorMat_);
  emit(ceiling_, other, ceilingMat_);
  emit(roofCeiling_, other, ceilingMat_);
  emit(builders_[kGutters], other, gutterMat_);
  emit(builders_[kSoffit], roof, soffitMat_);
  emit(builders_[kFascia], roof, fasciaMat_);
  // Without walls the gables are left out as well, inside and outside.
  if (buildWalls_) {
    emit(builders_[kInnerWalls], walls, innerMat_);
    emit(interiorGables_, walls, innerMat_);
    for (size_t k = 0; k < 4; ++k) {
      emit(builders_[kWallSlots + k], walls, wallMats_[k]);
      emit(builders_[kGableSlots + k], walls, gableMats_[k]);
    }
  }
  emit(builders_[kRoofFaces], roof, roofMat_);
  emit(builders_[kRidgeCaps], roof, ridgeMat_);
}

// Gives code outside this file access to the helper in the unnamed namespace, as does the function
// below.
MaterialRef BuildingSlotMaterial(const ObjectMaterial& slot, int32_t tag) {
  return SlotMaterial(slot, tag);
}

MaterialRef BuildingColorMaterial(uint32_t color, int32_t tag) { return ColorMaterial(color, tag); }

}  // namespace caldrix
