#pragma once

#include <memory>
#include <vector>

#include "persist/objectref.h"
#include "watersurfaces/water.h"

namespace caldrix {

// The water surfaces one object owns, with the owner's handle. The owner clears the list at
// the start of each geometry rebuild and appends the new surfaces; it forwards its per-frame
// update, drawing, picks, bounds and mesh export here. The list deletes its surfaces when
// cleared or destroyed. UI thread only.
class WaterList {
 public:
  WaterList() = default;
  explicit WaterList(const ObjectRef& owner) : owner_(owner) {}
  ~WaterList();
  WaterList(const WaterList&) = delete;
  WaterList& operator=(const WaterList&) = delete;

  // Takes ownership of `surface` (null is ignored) and answers it.
  Water* Add(std::unique_ptr<Water> surface);
  // Deletes every surface.
  void Clear();
  bool Empty() const { return surfaces_.empty(); }
  size_t Size() const { return surfaces_.size(); }
  Water* At(size_t index) const { return surfaces_[index].get(); }

  const ObjectRef& owner() const { return owner_; }
  void SetOwner(const ObjectRef& owner) { owner_ = owner; }

  void UpdateAll();
  // Draws every surface, only in a pass of the water render modes (0x21B) whose kind is the
  // perspective or depth-only one, and not while the scene draws an object subdued.
  void DrawAll();
  // Only in a perspective or depth-only pass.
  void DrawReflectionMasks();
  void DrawSnowDepthAll();
  // Only in a plan pass: the surfaces as seen from above.
  void DrawPlanAll();
  // True as soon as one surface reflects.
  bool AnyActive() const;
  // The first still-water surface, or null.
  Water* FindFirstPool() const;
  // Grows `box` by the corners of every surface whose own box is not empty (a NaN box counts
  // as empty).
  void AddBounds(Box3& box) const;
  // Only when the pick's filter has the water bit.
  void HitTest(PickRecord& pick, Object* owner);
  void CollectMeshes(MeshCollector& collector);

 private:
  ObjectRef owner_;
  std::vector<std::unique_ptr<Water>> surfaces_;
};

}  // namespace caldrix
