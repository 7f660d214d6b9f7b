/*
 * Keeps a flat water surface's triangles in memory and derives from them what the passes need:
 * device buffers, a ripple simulation, a reflection mask, a plan fill and a plain mesh. The
 * constructor filters the indices first and builds the rest from the filtered lists, which then
 * stay unchanged. Within a frame DrawReflectionMask has to run before Draw, because it records the
 * frame and whether the mirror was taken, and Draw reads both to decide if the surface shows its
 * image. Picks walk the triangles and leave texture coordinates in the pick record; ripples use
 * such a pick to find their place in the simulation.
 */
#include "watersurfaces/waterpool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/rays.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshcollector.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/mirrorshaders.h"
#include "watersurfaces/watereffects.h"
#include "watersurfaces/watersim.h"

namespace caldrix {

namespace {

// Below this size in x or z a reflection would be too small to see.
constexpr float kMinReflectionWidth = 36.0f;
constexpr float kFadeDistance = 120.0f;
// Water wins against another surface this close to it.
constexpr float kWaterPreference = 6.0f;
// How far above and below a point a ripple looks for the surface.
constexpr float kRippleProbe = 7200.0f;
// The material type of water handed out as a plain mesh.
constexpr int32_t kWaterMeshMaterialType = 5;

float PointDistance(const Point3& a, const Point3& b) {
  const Point3 d = a - b;
  return std::sqrt(Dot(d, d));
}

// The first pool gets 1, so 0 stays the value of a serial that was not assigned.
int32_t NextPoolSerial() {
  static int32_t serial = 0;
  return ++serial;
}

}  // namespace

WaterPool::WaterPool(const WaterPoolVertex* vertices, int32_t vertexCount, const uint32_t* indices,
                     int32_t indexCount, const Box3& box, int32_t effect, uint32_t colour,
                     bool allowReflection)
    : Water(kWaterPool, box),
      effect_(effect),
      colour_(UnpackWaterColour(colour)),
      serial_(NextPoolSerial()) {
  if (vertices && vertexCount > 0) vertices_.assign(vertices, vertices + vertexCount);
  if (indices && indexCount > 0) indices_.assign(indices, indices + indexCount);
  // Must come before the grid, the buffers and the mask take the list: the hit test looks up
  // vertices_ through these indices without a range check of its own.
  DropBadWaterIndices(indices_, vertices_.size());
  // Only this copy grows with the vertices. box_ stays as given and is what picks, the mirror and
  // the plan height go by.
  drawnBox_ = box;
  for (const WaterPoolVertex& v : vertices_) drawnBox_.AddPoint({v.x, v.y, v.z});
  triangleGrid_.Build(vertices_, indices_);
  CreateGeometry();
  // Large water reflects from further away: a radius of 40 gives 80 and is raised to 121, a radius
  // of 100 gives 200.
  reflectRange_ = std::max(2.0f * radius_, 121.0f);
  // The scale follows the size between its limits: radius 100 gives 5, a radius of 10 or less
  // gives 0.5 and one of 120 or more gives 6.
  waveScale_ = std::clamp(0.05f * radius_, 0.5f, 6.0f);
  // The simulation covers the bounds of the texture coordinates, so a ripple can be placed by the
  // u and v that a pick returns.
  WaterTexRect rect;
  for (const WaterPoolVertex& v : vertices_) rect.Add(v.u, v.v);
  simulation_ = std::make_unique<WaterSim>(rect, kWaterSimPool);
  // The smaller ground extent decides, and it must be strictly above the limit: a channel of 200
  // by 36 gets no reflection.
  const float narrowest = std::min(box.maxX - box.minX, box.maxZ - box.minZ);
  if (effect_ != kWaterEffectSpa && allowReflection && narrowest > kMinReflectionWidth) {
    reflection_ = std::make_unique<MirrorPlane>();
    reflection_->box = box;
    reflection_->maskPositions.reserve(vertices_.size());
    for (const WaterPoolVertex& v : vertices_)
      reflection_->maskPositions.push_back({v.x, v.y, v.z});
    reflection_->maskIndices = indices_;
    // The positions go to the mask geometry as a plain array, so a point must be exactly three
    // floats without padding.
    static_assert(sizeof(Point3) == 12);
    // Without a device the reflection still exists with its positions and indices, but its
    // geometry stays null and is passed on as a null mask.
    if (Device() && !indices_.empty()) {
      reflection_->geometry = std::make_unique<MaskRenderGeom>(
          reflection_->maskPositions.data(), static_cast<int>(reflection_->maskPositions.size()),
          indices_.data(), static_cast<int>(indices_.size()));
    }
  }
}

WaterPool::~WaterPool() {
  // The steam goes with the water it rose from: the owner's next rebuild makes new steam.
  ObjectTable* table = GetObjectTable();
  // The table may already be gone when the surface is destroyed; there is then nothing to queue
  // the deletion on.
  if (!table) return;
  for (const ObjectRef& ref : steam_)
    if (Control* effect = table->Resolve(ref, kEffectTypeId)) table->QueueDelete(effect);
}

void WaterPool::CreateGeometry() {
  geometry_.stride = sizeof(WaterPoolVertex);
  geometry_.vertexCount = static_cast<int32_t>(vertices_.size());
  geometry_.indexCount = static_cast<int32_t>(indices_.size());
  geometry_.vertices =
      MakeWaterBuffer(vertices_.data(), vertices_.size() * sizeof(WaterPoolVertex), "vertex");
  geometry_.indices = MakeWaterBuffer(indices_.data(), indices_.size() * sizeof(uint32_t), "index");
}

// Advances the ripples by one step per call and queues the surface with its current state. The
// item borrows the simulation by raw pointer while the pool keeps ownership, so it must not be
// used after the pool is gone.
void WaterPool::Draw() {
  if (!simulation_) return;
  simulation_->Step();
  QueuedWaterPool item;
  item.geometry = geometry_;
  item.box = drawnBox_;
  item.effect = effect_;
  item.colour = colour_;
  item.simulation = simulation_.get();
  item.waveScale = waveScale_;
  item.serial = serial_;
  item.key = box_.maxY;
  // The surface shows the mirror image only in the frame whose reflection holds it, and never
  // inside a reflection (where the image is the one being made).
  const RenderPass* pass = CurrentPass();
  // The frame stamp comes from DrawReflectionMask. If that did not run or returned early this
  // frame, the stamp is an older one and the surface is drawn with mask 0.
  const bool mirrored = reflection_ && mirrorFrame_ == GetRenderInputs().frameCounter &&
                        mirrorQueued_ && pass && pass->mask != kRenderMirror;
  item.mask = mirrored ? 255 : 0;
  SubmitWaterPool(item);
  // Spa water is queued twice from the same item, first as pool water and then for the spa
  // program. Its mask is 0, since spas are built without a reflection.
  if (effect_ == kWaterEffectSpa) SubmitWaterSpa(item);
}

// With radius 100 and reflectRange 200 the result is 1 up to a distance of 300, 0.5 at 360 and 0
// from 420 on.
float WaterPool::ReflectionFade(float distance) const {
  return 1.0f - std::clamp((distance - radius_ - reflectRange_) / kFadeDistance, 0.0f, 1.0f);
}

void WaterPool::DrawReflectionMask() {
  const RenderPass* pass = CurrentPass();
  if (!reflection_ || !pass) return;
  const float fade = ReflectionFade(PointDistance(pass->eye, centre_));
  // Written as a negation so that a fade that is not a number also ends here.
  if (!(fade > 0.0f)) return;
  reflection_->fade = fade;
  // Only from above the plane does the surface mirror anything.
  if (pass->eye.y <= (box_.minY + box_.maxY) * 0.5f) return;
  // The queue gets a bare pointer to the mirror, which this pool owns; the pool has to outlive the
  // queue's use of it.
  GetWaterFrameQueue().mirrors.push_back(reflection_.get());
  mirrorFrame_ = GetRenderInputs().frameCounter;
  // Cleared before the shader is asked, so a missing shader or a refused mirror leaves Draw
  // without an image even though the frame stamp matches.
  mirrorQueued_ = false;
  if (MirrorMaskShader* mirrors = GetMirrorMaskShader()) {
    MirrorDescription mirror;
    mirror.normal = reflection_->normal;
    mirror.box = reflection_->box;
    mirror.fade = fade;
    mirror.mask = reflection_->geometry.get();
    mirrorQueued_ = mirrors->QueueMirror(mirror);
  }
}

void WaterPool::DrawPlan() {
  constexpr int kPlanShapeShader = 95;
  constexpr uint32_t kUntintedPlanColour = 0xC8FFDC8Cu;
  // A shader that is absent or of another type gives null here, and the plan is then left without
  // this fill.
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kPlanShapeShader));
  if (!shapes || indices_.empty() || !Device()) return;
  // Still water's vertices are the plan fills' 20-byte {x, y, z, u, v} records.
  static_assert(sizeof(WaterPoolVertex) == 20);
  // One fill serves all later plan draws, because the vertices and indices do not change after
  // construction.
  if (!planFill_) {
    planFill_ =
        std::make_shared<PlanShapeRenderGeom>(vertices_.data(), static_cast<int>(vertices_.size()),
                                              indices_.data(), static_cast<int>(indices_.size()));
  }
  // Untinted means white or brighter in all three channels; alpha plays no part in the choice.
  const bool untinted = colour_.r >= 1.0f && colour_.g >= 1.0f && colour_.b >= 1.0f;
  WaterColour fill = untinted ? UnpackWaterColour(kUntintedPlanColour) : colour_;
  // Tinted water keeps its own colour but takes the alpha of 200 that the untinted colour carries
  // in its highest byte, so both kinds cover the plan equally.
  if (!untinted) fill.a = 200.0f / 255.0f;
  const Float4 tint{fill.r, fill.g, fill.b, fill.a};
  shapes->AddItem(planFill_, nullptr, tint, Matrix::Identity, kPlanDepthTest, box_.maxY);
}

void WaterPool::CollectMeshes(MeshCollector& collector) { collector.AddWaterMesh(PlainMesh()); }

std::unique_ptr<Mesh> WaterPool::PlainMesh() const {
  if (indices_.size() < 3) return nullptr;
  MeshBuilder builder(false);
  builder.rawList.reserve(vertices_.size());
  for (const WaterPoolVertex& v : vertices_)
    builder.rawList.push_back({{v.x, v.y, v.z}, {0.0f, 1.0f, 0.0f}, v.u, v.v});
  builder.indices.assign(indices_.begin(), indices_.end());
  // This can empty the index list. No mesh is then expected from the builder, which the check on
  // the made list turns into null.
  builder.RemoveDegenerateTriangles();
  const Float4 colour{colour_.r, colour_.g, colour_.b, colour_.a};
  auto material = std::make_shared<const Material>(
      Material::FromColor(colour, nullptr, kWaterMeshMaterialType, kPhotoWaterShader, false));
  MeshList made;
  builder.EmitMesh(made, std::move(material), false);
  return made.empty() ? nullptr : std::move(made.front());
}

void WaterPool::DrawSnowDepth() { GetWaterFrameQueue().snowDepth.push_back(geometry_); }

uint32_t WaterPool::AddRipple(Object* owner, const Point3& point, int32_t kind, float start,
                              float span, float offset, bool repeat) {
  return AddWaterRipple(*this, simulation_.get(), owner, point, kind, start, span, offset, repeat);
}

void WaterPool::RemoveRipple(uint32_t id) {
  if (simulation_) simulation_->RemoveSource(id);
}

void WaterPool::HitTest(PickRecord& pick, Object* owner) {
  HitTestWaterTriangles(pick, owner, this, box_, vertices_, indices_, &triangleGrid_);
}

namespace {

// The outcome of offering one triangle to a water pick.
enum class TriangleOffer { kMissed, kTaken, kRefused };

// Tests one triangle and, when it is accepted, completes the pick. A miss lets the caller go on to
// the next triangle, while a refusal (too far, or turned down by the filter) ends its walk.
TriangleOffer OfferWaterTriangle(PickRecord& pick, Object* owner, Water* surface,
                                 const WaterPoolVertex& a, const WaterPoolVertex& b,
                                 const WaterPoolVertex& c) {
  Point3 hit;
  Point2 weights;
  if (!IntersectRayTriangle(pick.start, pick.direction, pick.length, true, {a.x, a.y, a.z},
                            {b.x, b.y, b.z}, {c.x, c.y, c.z}, &hit, &weights)) {
    return TriangleOffer::kMissed;
  }
  const float d = PointDistance(pick.start, hit);
  // Raises the distance to beat so that water nearly level with another surface wins. With a best
  // distance of 100 and water at 103, the best becomes 109 and the water passes the test below;
  // water at 107 is outside the margin and loses.
  if (!pick.hitObject && std::fabs(pick.bestDistance - d) < kWaterPreference) {
    pick.bestDistance = d + kWaterPreference;
  }
  if (!(d < pick.bestDistance && d >= 0.0f && d < pick.length)) return TriangleOffer::kRefused;
  // The filter is asked before the texture coordinates and the hit are written, so a refused
  // triangle does not overwrite those of an earlier hit.
  if (pick.filterCallback && !pick.filterCallback(pick, owner, kWaterHitValue))
    return TriangleOffer::kRefused;
  // The weights belong to b and c, and a takes the rest: weights of 0.25 and 0.5 leave 0.25 for a.
  const float wa = 1.0f - weights.x - weights.y;
  pick.spare[0] = wa * a.u + weights.x * b.u + weights.y * c.u;
  pick.spare[1] = wa * a.v + weights.x * b.v + weights.y * c.v;
  TakeWaterHit(pick, owner, surface, hit, d);
  return TriangleOffer::kTaken;
}

}  // namespace

bool HitTestWaterTriangles(PickRecord& pick, Object* owner, Water* surface, const Box3& box,
                           const std::vector<WaterPoolVertex>& vertices,
                           const std::vector<uint32_t>& indices, const WaterTriangleGrid* grid) {
  if ((pick.flags & kPickWater) == 0) return false;
  if (!IntersectRayBox(box, pick.start, pick.direction, pick.length, nullptr, 0.01f)) return false;
  auto offer = [&](size_t i) {
    return OfferWaterTriangle(pick, owner, surface, vertices[indices[i]], vertices[indices[i + 1]],
                              vertices[indices[i + 2]]);
  };
  // A vertical ray meets only triangles whose ground bounds hold its point: the grid names
  // them in index order, so the first one hit is the same as in the walk over all of them.
  if (grid && !grid->Empty() && pick.direction.x == 0.0f && pick.direction.z == 0.0f) {
    // The entries are positions in the index list where a triangle starts, not triangle numbers,
    // so they go to the offer unchanged. No cell means that no triangle lies over this point.
    const std::vector<uint32_t>* cell = grid->At(pick.start.x, pick.start.z);
    if (!cell) return false;
    for (uint32_t i : *cell) {
      const TriangleOffer result = offer(i);
      if (result != TriangleOffer::kMissed) return result == TriangleOffer::kTaken;
    }
    return false;
  }
  // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
  // round, and an incomplete last triangle is left out.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const TriangleOffer result = offer(i);
    if (result != TriangleOffer::kMissed) return result == TriangleOffer::kTaken;
  }
  return false;
}

// Finds the ripple's place by picking straight down through the point, from 7200 above it to 7200
// below, which suits the back-face culling of water that faces up. Returns 0 when there is no
// simulation or the pick does not end on this surface.
uint32_t AddWaterRipple(Water& surface, WaterSim* simulation, Object* owner, const Point3& point,
                        int32_t kind, float start, float span, float offset, bool repeat) {
  if (!simulation) return 0;
  PickRecord pick({point.x, point.y + kRippleProbe, point.z},
                  {point.x, point.y - kRippleProbe, point.z}, kPickWater);
  surface.HitTest(pick, owner);
  if (!pick.hit || pick.hitExtra != &surface) return 0;
  // The two spare values are the u and v that the triangle hit stored, which are the coordinates
  // the simulation's bounds were built from.
  return simulation->AddSource(pick.spare[0], pick.spare[1], kind == 1, start, span, offset,
                               repeat);
}

}  // namespace caldrix
