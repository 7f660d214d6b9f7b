#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/point3.h"
#include "platform/gpu.h"
#include "render/shaders/terrain/grassshaders.h"

namespace caldrix {

class Object;
class Region;
class SceneObjectList;
class TerrainGrid;

// The terrain's grass map: the 3D grass blades around the camera, grown from the ground areas
// whose grass is on ("AddGrass") and not covered by a later area without grass. The blades are
// regrown when the camera has moved more than 120 units from the map's centre, after
// `Invalidate`, and when an area's outline, grass settings or drawing order or the ground
// changed; near blades (level 0) are drawn in more detail than far ones (level 1). Exists only
// on devices that can draw grass. UI thread only.
class GrassMap : public GrassBladeSource {
 public:
  static constexpr float kRefreshDistance = 120.0f;
  // The centre snaps to this grid, so that small moves regrow the same blades.
  static constexpr float kCentreStep = 1.25f;
  // Blades grow at most this far (x and z) from the centre.
  static constexpr float kHalfExtent = 1280.0f;
  // Grass settings of an area as its page offers them.
  static constexpr int32_t kMaxGrassWidth = 2;
  static constexpr int32_t kMaxGrassHeight = 4;

  // The blade budget of a "GrassQuality" (0: 200000, 1: 400000, 2: 800000; other values are
  // clamped into 0..2) and the blade spacing (inches) of a density level.
  static int32_t BladeBudget(int quality);
  static float BladeSpacing(int level);
  // The grass code of an area's settings (0 when its grass is off); its blade height and width
  // in inches at `spacing` (wider blades where they stand farther apart).
  static int32_t GrassCode(const Region& area);
  static float BladeHeight(int32_t grassHeight);
  static float BladeWidth(int32_t grassWidth, float spacing);

  explicit GrassMap(int quality);
  ~GrassMap() override;
  GrassMap(const GrassMap&) = delete;
  GrassMap& operator=(const GrassMap&) = delete;

  // (Re)makes the map for a "GrassQuality": budget and density level from it; the blades are
  // regrown at the next update.
  void Create(int quality);
  // Drops the GPU buffers (they are made again when blades are next uploaded).
  void Release();
  void Invalidate() { stale_ = true; }
  // The design's objects the areas are read from; none grows nothing.
  void SetObjects(const SceneObjectList* objects) { objects_ = objects; }

  int Quality() const { return quality_; }
  int32_t Budget() const { return budget_; }
  float Spacing() const { return BladeSpacing(quality_); }
  const Point3& Centre() const { return centre_; }
  const std::vector<GrassBlade>& Blades(int level) const { return blades_[level == 0 ? 0 : 1]; }

  // Regrows the blades about `eye` when needed (see the class); true when it did.
  bool Update(const Point3& eye);

  // Grows the blades of `areas` (in drawing order: a later area covers an earlier one) on
  // `ground` (none: height 0) within the map about `centre`: one blade per `spacing` square,
  // jittered, nearest first, at most `budget`; those within a third of the grown radius go
  // to level 0. No blade grows inside a rectangle of `blockers` (x and z: the footprints of
  // objects standing on the ground). The blades of one ground spot are the same whatever the
  // centre.
  static void GrowBlades(const std::vector<const Region*>& areas, const TerrainGrid* ground,
                         const Point3& centre, float spacing, int32_t budget,
                         std::vector<GrassBlade> out[kGrassLevels],
                         const std::vector<Box2>& blockers = {});
  // The footprint (x, z) of an object that keeps grass off the ground under it: one that can
  // and is set to block grass, is shown, is not a ground area, and whose box reaches down to
  // within a foot of the ground under its middle. Empty otherwise.
  static Box2 BlockerFootprint(Object& object, const TerrainGrid* ground);

  void UpdateForPass(const RenderPass& pass) override;
  const platform::gpu::Buffer* BladeBuffer(int level, uint32_t* count) const override;

 private:
  // A digest of everything the blades depend on, so that edits and undo regrow them.
  uint64_t InputsDigest(std::vector<const Region*>& areas, std::vector<Box2>& blockers) const;
  void Upload();

  int quality_ = 1;
  int32_t budget_ = 0;
  const SceneObjectList* objects_ = nullptr;
  bool stale_ = true;
  bool uploaded_ = false;
  uint64_t digest_ = 0;
  Point3 centre_{9999999.0f, 9999999.0f, 9999999.0f};
  std::vector<GrassBlade> blades_[kGrassLevels];
  platform::gpu::Buffer buffers_[kGrassLevels];
  size_t capacity_[kGrassLevels] = {};
};

// The program's grass map: made at start-up on a capable device, installed as the grass
// program's blade source; gone after `ReleaseGrassMap`.
GrassMap* GetGrassMap();
GrassMap* CreateGrassMap(int quality);
void ReleaseGrassMap();

}  // namespace caldrix
