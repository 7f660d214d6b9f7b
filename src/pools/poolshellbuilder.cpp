/*
 * Gathers the surfaces of a pool shell into one mesh builder per material slot, then clips them
 * and emits them as meshes. The constructor prepares builders, materials, texture scales and wall
 * profiles, whose spans point straight into the builders and materials. BuildFloor adds a level
 * quad or a sloped strip larger than the pool, and EmitMeshes later trims it with the inner
 * region. Emission empties the builders, so the geometry must be added before it and can be
 * emitted only once.
 */
#include "pools/poolshellbuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/float4.h"
#include "foundation/math/plane.h"
#include "foundation/math/uvtransform.h"
#include "foundation/polylines/polylineframes.h"
#include "mesh/bsp2dclipoutline.h"
#include "outline/bsp2d.h"
#include "outline/polygonclip.h"
#include "outline/shape.h"
#include "pools/pool.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

constexpr float kNone = 9999999.0f;
// The floor reaches this far past the box on each side, so the later trim cuts through its surface
// and does not depend on edges that coincide.
constexpr float kFloorMargin = 12.0f;
constexpr float kGlassAlpha = 0.2f;
constexpr const char* kGlassTexture = "data\\default\\default_white.dds";

std::shared_ptr<Material> FromSlot(const ObjectMaterial& slot, int32_t tag) {
  auto material = std::make_shared<Material>();
  material->SetFromObjectMaterial(slot, tag);
  return material;
}

}  // namespace

// Clips only when the regions yield outlines; otherwise the builder itself is finished and
// emitted. A result of fewer than three indices holds no triangle and gives no mesh. The builder
// is cleared even when nothing was emitted, so its contents cannot turn up in a later mesh.
void EmitPoolMesh(MeshBuilder& builder, MeshList& out, const MaterialRef& material,
                  const std::vector<const Bsp2D*>* regions) {
  if (builder.indices.empty()) return;
  const Bsp2DClipOutlines outlines(regions);
  MeshBuilder clipped(true);
  MeshBuilder* source = &builder;
  if (outlines.List()) {
    builder.warnUnwelded = false;
    builder.AddClipped(clipped, outlines.List(), ClipOutlineMode::kOutlineChoice, nullptr);
    source = &clipped;
  }
  source->warnUnwelded = false;
  if (source->indices.size() >= 3) {
    source->Finish();
    // A builder that is meant to weld but is not welded after Finish is refused and logged; one
    // that does not weld passes.
    if (source->welded || !source->Welds()) {
      source->EmitMesh(out, material, true);
    } else {
      LogError("Pool: attempt to use unwelded verts; the mesh is left out");
    }
  }
  builder.Clear();
}

// The order matters. The coping sizes are zeroed for type 0 before any profile is built, and
// builders and materials are in place before the profiles because Span stores raw pointers to
// them.
PoolShellBuilder::PoolShellBuilder(const Pool& pool, const PoolShellSettings& settings)
    : settings_(settings), pool_(&pool) {
  if (settings_.copingType == 0) {
    settings_.copingHeight = 0.0f;
    settings_.copingOverhang = 0.0f;
  }
  builders_.reserve(kBuilderCount);
  for (int i = 0; i < kBuilderCount; ++i) {
    builders_.emplace_back(true);
    builders_.back().warnUnwelded = false;
  }
  SetUpMaterials(pool);
  planarUV_ = Matrix::Identity;
  planarUV_.RotateX(-std::numbers::pi_v<float> / 2.0f);
  planarUV_.ScaleXYZ(1.0f / 36.0f, 1.0f / 36.0f, 1.0f);
  // For a single tile, v advances by one over one tile height: a tile of 6 gives 1/6 per unit. The
  // lower limit of 0.1 keeps a zero size from dividing by zero.
  tileV_ = settings_.singleTile ? 1.0f / std::max(settings_.tileSize, 0.1f) : 1.0f / 36.0f;
  if (settings_.depthShape) {
    for (const Point3& p : settings_.depthShape->outline.points) {
      // The same cap at topY is applied to the points in BuildFloor, so this range describes the
      // floor that is really built.
      const float h = std::min(p.y, settings_.topY);
      floorMinY_ = std::min(floorMinY_, h);
      floorMaxY_ = std::max(floorMaxY_, h);
    }
  }
  BuildCopingProfile(*this, profiles_[1]);
  BuildPlainProfile(*this, profiles_[0]);
  BuildGlassProfile(*this, profiles_[5]);
  BuildSteppedWeirProfile(*this, profiles_[2]);
  BuildSlopedWeirProfile(*this, profiles_[3]);
  BuildRoundedWeirProfile(*this, profiles_[4]);
  BuildGlassWeirProfile(*this, profiles_[6]);
}

// FromSlot makes a new Material each time, so the finish can fill two slots under different tags,
// and changes made here stay within this build.
void PoolShellBuilder::SetUpMaterials(const Pool& pool) {
  materials_[kCopingSlot] = FromSlot(pool.coping.perspective, Pool::kCopingTag);
  materials_[kTileSlot] = FromSlot(pool.tileMaterial, Pool::kTileTag);
  materials_[kWallSlot] = FromSlot(pool.wallMaterial, Pool::kWallTag);
  materials_[kFinishSlot] = FromSlot(pool.finish.perspective, Pool::kFinishTag);
  materials_[kFloorSlot] = FromSlot(pool.finish.perspective, Pool::kFloorTag);
  auto glass = std::make_shared<Material>(
      Material::FromColor(ColourFloats(settings_.waterColor, kGlassAlpha),
                          GetTexture(kGlassTexture, 0), Pool::kGlassTag, kAlphaMeshShader, false));
  glass->pbr[0] = 0.0f;
  glass->pbr[1] = 1.0f;
  glass->pbr[2] = 0.0f;
  materials_[kGlassSlot] = std::move(glass);
  // A band of one tile height: v runs 0..-1 over it, so the texture's scale becomes 1, -1.
  if (settings_.singleTile) {
    // Only the scale is replaced; the offset and angle taken from the user's material are put back
    // unchanged.
    Material& tile = *materials_[kTileSlot];
    Float4 rows[2] = {tile.uvMat0, tile.uvMat1};
    Point2 scale;
    Point2 offset;
    float angle = 0.0f;
    Decompose2DTransform(rows, scale, offset, angle);
    BuildUVTransform(rows, Point2{1.0f, -1.0f}, offset, angle);
    tile.uvMat0 = rows[0];
    tile.uvMat1 = rows[1];
  }
  // With negEdgeUseWall the look comes from the wall, but the tag remains that of the negative
  // edge.
  materials_[kNegEdgeSlot] =
      FromSlot(pool.negEdgeUseWall ? pool.wallMaterial : pool.negEdgeMaterial, Pool::kNegEdgeTag);
  auto terrain = std::make_shared<Material>();
  terrain->type = Pool::kTerrainTag;
  terrain->shader = 1;
  materials_[kTerrainSlot] = std::move(terrain);
}

// The returned index is the new span's position in the profile, 0 for the first one.
int32_t PoolShellBuilder::AddSpan(WallProfile& profile, const ProfileSpan& span) const {
  profile.spans.push_back(span);
  return static_cast<int32_t>(profile.spans.size()) - 1;
}

// The slot must already have its builder and material. The span owns neither: replacing the slot's
// material or growing builders_ afterwards would leave its pointers dangling.
ProfileSpan PoolShellBuilder::Span(int32_t slot, int32_t first, int32_t last, float uScale,
                                   int32_t uMode) const {
  ProfileSpan span;
  // The sweep only adds to the builder; the builders outlive every sweep of this build.
  span.builder = const_cast<MeshBuilder*>(&builders_[static_cast<size_t>(slot)]);
  span.tag = materials_[static_cast<size_t>(slot)].get();
  span.first = first;
  span.last = last;
  span.uScale = uScale;
  span.uMode = uMode;
  return span;
}

// ---- Floor ------------------------------------------------------------------------------

void PoolShellBuilder::BuildFloor(const Box3& box) {
  // A box that is thin in one direction only still gets a floor; it must lack extent in both x and
  // z to be skipped.
  if (box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f)) return;
  if (!settings_.depthShape || settings_.depthShape->outline.points.empty()) return;
  std::vector<Point3> floor = settings_.depthShape->outline.points;
  for (Point3& p : floor) p.y = std::min(p.y, settings_.topY);
  // A height range under one unit counts as level, and the quad lies at the lowest point: heights
  // of -60 and -60.5 give a floor at -60.5.
  if (std::fabs(floorMinY_ - floorMaxY_) < 1.0f) {
    const float y = floorMinY_;
    const float x0 = box.minX - kFloorMargin;
    const float x1 = box.maxX + kFloorMargin;
    const float z0 = box.minZ - kFloorMargin;
    const float z1 = box.maxZ + kFloorMargin;
    const Point3 up{0.0f, 1.0f, 0.0f};
    builders_[kFloorSlot].AddQuadUV({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0},
                                    1.0f / 36.0f, 0.0f, nullptr);
    (void)up;
    return;
  }
  BuildSlopedFloor(box, std::move(floor));
}

// The floor follows the depth profile: a ruled surface across the whole box, straight across
// the profile's direction, trimmed to the pool later.
void PoolShellBuilder::BuildSlopedFloor(const Box3& box, std::vector<Point3> floor) {
  Matrix uv;
  uv.SetOrthoViewAlong({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f / 36.0f);
  // Only the first and last points set the direction. After both turns x runs along the profile, y
  // across it and z holds the height; the points' own y no longer matters, since the strip spans
  // yMin to yMax.
  const float heading = GetHeadingXZ(floor.back() - floor.front());
  Matrix turn = Matrix::Identity;
  turn.RotateY(-heading);
  turn.RotateX(std::numbers::pi_v<float> / 2.0f);
  const Matrix back = MatrixInverse(turn);
  turn.TransformPoints(floor.data(), static_cast<int>(floor.size()));
  Box3 turned;
  // The bits of i choose the corner: 5 takes maxX, minY and maxZ. All eight are needed because the
  // turned box's limits can come from any of them.
  for (int i = 0; i < 8; ++i) {
    Point3 corner{(i & 1) ? box.maxX : box.minX, (i & 2) ? box.maxY : box.minY,
                  (i & 4) ? box.maxZ : box.minZ};
    turn.TransformCoord(corner, corner);
    turned.AddPoint(corner);
  }
  if (turned.IsEmpty()) return;
  const float xMin = turned.minX - kFloorMargin;
  const float xMax = turned.maxX + kFloorMargin;
  const float yMin = turned.minY - kFloorMargin;
  const float yMax = turned.maxY + kFloorMargin;
  // Where the profile stops short of the box it continues level at its end height. With xMin at
  // -12 and a first point at 0, a point is added at -12.
  if (xMin < floor.front().x) floor.insert(floor.begin(), {xMin, floor.front().y, floor.front().z});
  if (xMax > floor.back().x) floor.push_back({xMax, floor.back().y, floor.back().z});
  std::vector<Point3> kept;
  for (const Point3& p : floor)
    if (p.x >= xMin - 1e-3f && p.x <= xMax + 1e-3f) kept.push_back(p);
  if (kept.size() < 2) return;
  // Normals of the profile in its own x-z plane: the floor's slope across the profile.
  std::vector<Point3> normals(kept.size());
  // Each normal is perpendicular to the line between the two neighbours, or to the one adjoining
  // segment at an end. A run of 120 with a drop of 60 gives (60, 0, 120), about (0.447, 0, 0.894)
  // once normalized. Coinciding neighbours fall back to a level floor's normal.
  for (size_t k = 0; k < kept.size(); ++k) {
    const Point3& a = kept[k == 0 ? 0 : k - 1];
    const Point3& b = kept[k + 1 < kept.size() ? k + 1 : k];
    Point3 n{-(b.z - a.z), 0.0f, b.x - a.x};
    if (n.Normalize() < 1e-6f) n = {0.0f, 0.0f, 1.0f};
    normals[k] = n;
  }
  std::vector<MeshVertex> top;
  std::vector<MeshVertex> bottom;
  float x = kept.front().x;
  for (size_t k = 0; k < kept.size(); ++k) {
    // Keeps x rising by at least 0.1 so that a vertical step still yields a quad with area: points
    // at 50, 50 and 50.05 become 50, 50.1 and 50.2.
    if (k > 0) x = std::max(kept[k].x, x + 0.1f);
    MeshVertex a;
    MeshVertex b;
    back.TransformCoord(a.position, {x, yMax, kept[k].z});
    back.TransformCoord(b.position, {x, yMin, kept[k].z});
    Point3 n = normals[k];
    back.TransformNormal(n, true);
    // The turn back to world space may leave the normal pointing down; a floor is lit from above.
    if (n.y < 0.0f) n = n * -1.0f;
    a.normal = b.normal = n;
    Point3 ta;
    Point3 tb;
    uv.TransformCoord(ta, a.position);
    uv.TransformCoord(tb, b.position);
    a.u = ta.x;
    a.v = ta.y;
    b.u = tb.x;
    b.v = tb.y;
    top.push_back(a);
    bottom.push_back(b);
  }
  MeshBuilder& floorBuilder = builders_[kFloorSlot];
  for (size_t k = 0; k + 1 < top.size(); ++k) {
    // Wound so that the face looks up, as the level floor's quad does.
    const Point3 n =
        Cross(bottom[k].position - top[k].position, top[k + 1].position - top[k].position);
    if (n.y >= 0.0f) {
      floorBuilder.AddQuad(top[k], bottom[k], bottom[k + 1], top[k + 1]);
    } else {
      floorBuilder.AddQuad(top[k + 1], bottom[k + 1], bottom[k], top[k]);
    }
  }
}

// ---- Emission ---------------------------------------------------------------------------

void PoolShellBuilder::EmitMeshes(MeshList& meshes, std::vector<Mesh*>& glassMeshes,
                                  MeshList& terrainMeshes, const Bsp2D* innerRegion,
                                  const Bsp2D* outerRegion) {
  // Three clip lists are used: the context alone for walls, coping and glass, the context with the
  // inner region for the floor, which was built oversized, and the context with the outer region
  // for the ground patch.
  std::vector<const Bsp2D*> context;
  if (settings_.context) context = *settings_.context;
  std::vector<const Bsp2D*> inside = context;
  if (innerRegion) inside.push_back(innerRegion);
  EmitPoolMesh(builders_[kCopingSlot], meshes, materials_[kCopingSlot], &context);
  EmitPoolMesh(builders_[kTileSlot], meshes, materials_[kTileSlot], &context);
  EmitPoolMesh(builders_[kFinishSlot], meshes, materials_[kFinishSlot], &context);
  EmitPoolMesh(builders_[kFloorSlot], meshes, materials_[kFloorSlot], &inside);
  EmitPoolMesh(builders_[kWallSlot], meshes, materials_[kWallSlot], &context);
  EmitPoolMesh(builders_[kNegEdgeSlot], meshes, materials_[kNegEdgeSlot], &context);
  std::vector<const Bsp2D*> outside = context;
  if (outerRegion) outside.push_back(outerRegion);
  if (const Terrain* terrain = Terrain::Current(); terrain && outerRegion) {
    Matrix mapping = Matrix::Identity;
    terrain->BuildGroundPatchMesh(terrainMeshes, outside, materials_[kTerrainSlot], mapping, 0.1f,
                                  settings_.floorBottomY);
  }
  // Glass goes last, so every mesh from this index on is glass. The collected pointers do not own
  // the meshes and are good only while the list keeps them.
  const size_t before = meshes.size();
  EmitPoolMesh(builders_[kGlassSlot], meshes, materials_[kGlassSlot], &context);
  for (size_t i = before; i < meshes.size(); ++i) glassMeshes.push_back(meshes[i].get());
}

// ---- End caps ---------------------------------------------------------------------------

void AddWallEndCap(MeshBuilder& builder, const std::vector<MeshVertex>& cap, const Point3& inner,
                   const Point3& outer, bool reversed) {
  if (cap.size() < 3) return;
  // The cap is stretched in x to the real distance between inner and outer: a cap 10 wide across a
  // gap of 12.5 is scaled by 1.25. A zero width is left unscaled to avoid the division.
  const float w = std::fabs(cap.back().position.x - cap.front().position.x);
  const Point3 d = outer - inner;
  const float gap = std::sqrt(Dot(d, d));
  Matrix m = Matrix::Identity;
  if (w > 0.0f && gap / w != 1.0f) m.ScaleXYZ(gap / w, 1.0f, 1.0f);
  m.RotateY(GetHeadingXZ(Point3{outer.z - inner.z, -(outer.y - inner.y), -(outer.x - inner.x)}) +
            std::numbers::pi_v<float> / 2.0f);
  // Moving comes after scaling and turning, which work about the cap's own origin; that origin
  // lands on the inner point.
  m.Translate(inner);
  std::vector<MeshVertex> placed = cap;
  for (MeshVertex& v : placed) m.TransformCoord(v.position, v.position);
  // Reversing before the normal is computed turns the face and its normal together.
  if (reversed) std::reverse(placed.begin(), placed.end());
  // This equals the cross product of the edges from point 0 to points 1 and 2, so the first three
  // points must not lie on one line. The single normal keeps the cap flat-shaded.
  Point3 n =
      Cross(placed[2].position - placed[0].position, placed[0].position - placed[1].position);
  n.Normalize();
  for (MeshVertex& v : placed) v.normal = n;
  builder.AddConvexPolygon(placed);
}

}  // namespace caldrix
