/*
 * Owns an object's water surfaces and passes each call on to them in the order they were added.
 * The drawing calls first check the current render pass, so the owner can call them in any pass
 * and the unsuitable ones do nothing. Queries stop at the first match, while bounds, picks and
 * mesh collection visit the whole list.
 */
#include "watersurfaces/waterlist.h"

#include "foundation/math/box3.h"
#include "foundation/math/pickrecord.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

// The render modes water draws in: interactive, final, the lit volume, mirrors and captures.
constexpr uint32_t kWaterRenderModes = 0x21B;

// Accepts a null pass and answers false, so callers can hand over CurrentPass() unchecked.
bool IsWaterViewKind(const RenderPass* pass) {
  return pass && (pass->kind == kPassPerspective || pass->kind == kPassDepthOnly);
}

// A box that has a NaN bound fails every comparison, so it is tested the other way round.
bool HasBounds(const Box3& box) {
  return box.minX <= box.maxX && box.minY <= box.maxY && box.minZ <= box.maxZ;
}

}  // namespace

WaterList::~WaterList() = default;

Water* WaterList::Add(std::unique_ptr<Water> surface) {
  if (!surface) return nullptr;
  surfaces_.push_back(std::move(surface));
  // The pointer stays good when the vector grows, because only the unique_ptr moves; it dangles
  // once the list is cleared or destroyed.
  return surfaces_.back().get();
}

void WaterList::Clear() { surfaces_.clear(); }

void WaterList::UpdateAll() {
  for (auto& surface : surfaces_) surface->Update();
}

void WaterList::DrawAll() {
  const RenderPass* pass = CurrentPass();
  // One shared bit is enough: a pass mask of 0x2 draws, 0x4 does not.
  if (!IsWaterViewKind(pass) || (pass->mask & kWaterRenderModes) == 0) return;
  const RenderDevice* device = Device();
  // A missing device does not stop the draw; the surfaces are then still asked to queue
  // themselves.
  if (device && device->dimDepth > 0) return;
  for (auto& surface : surfaces_) surface->Draw();
}

void WaterList::DrawReflectionMasks() {
  if (!IsWaterViewKind(CurrentPass())) return;
  for (auto& surface : surfaces_) surface->DrawReflectionMask();
}

void WaterList::DrawSnowDepthAll() {
  if (!IsWaterViewKind(CurrentPass())) return;
  for (auto& surface : surfaces_) surface->DrawSnowDepth();
}

void WaterList::DrawPlanAll() {
  const RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  for (auto& surface : surfaces_) surface->DrawPlan();
}

bool WaterList::AnyActive() const {
  for (const auto& surface : surfaces_) {
    if (surface->HasReflection()) return true;
  }
  return false;
}

Water* WaterList::FindFirstPool() const {
  for (const auto& surface : surfaces_) {
    if (surface->GetKind() == kWaterPool) return surface.get();
  }
  return nullptr;
}

void WaterList::AddBounds(Box3& box) const {
  for (const auto& surface : surfaces_) {
    const Box3& own = surface->box();
    // An empty box may hold its bounds the wrong way round, and adding those corners would stretch
    // the owner's box to them.
    if (!HasBounds(own)) continue;
    box.AddPoint(own.Min());
    box.AddPoint(own.Max());
  }
}

void WaterList::HitTest(PickRecord& pick, Object* owner) {
  if ((pick.flags & kPickWater) == 0) return;
  // There is no early exit on a hit: later surfaces are offered the same pick, and may be closer
  // than the one already found.
  for (auto& surface : surfaces_) surface->HitTest(pick, owner);
}

void WaterList::CollectMeshes(MeshCollector& collector) {
  for (auto& surface : surfaces_) surface->CollectMeshes(collector);
}

}  // namespace caldrix
