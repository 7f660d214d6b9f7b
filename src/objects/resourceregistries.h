#pragma once

#include <array>
#include <memory>

namespace caldrix {

class ResMgr;

// The application's seven resource registries and their purge schedule. Created at start-up
// in this order, which is also the order in which they are purged and destroyed:
// animations, models, textures, cube textures, library previews, tree seeds, sounds.
// UI thread only.
class ResourceRegistries {
 public:
  // Seconds of frame time between two purges.
  static constexpr float kPurgeInterval = 10.0f;

  // Seven plain registries.
  ResourceRegistries();
  // `previews`: the preview registry, a registry of its own kind; a plain one when null.
  explicit ResourceRegistries(std::unique_ptr<ResMgr> previews);
  // Destroys the registries in their order (each deletes what only it still holds).
  ~ResourceRegistries();
  ResourceRegistries(const ResourceRegistries&) = delete;
  ResourceRegistries& operator=(const ResourceRegistries&) = delete;

  ResMgr& animations() { return *registries_[0]; }
  ResMgr& models() { return *registries_[1]; }
  ResMgr& textures() { return *registries_[2]; }
  ResMgr& cubeTextures() { return *registries_[3]; }
  ResMgr& previews() { return *registries_[4]; }
  ResMgr& treeSeeds() { return *registries_[5]; }
  ResMgr& sounds() { return *registries_[6]; }

  // Purges every registry, in order.
  void PurgeAll();
  // The frame tick's purge: when `frameTime` (seconds) has reached the next purge time,
  // purges every registry and schedules the next purge kPurgeInterval later. The first call
  // purges (the next purge time starts at 0). Returns whether it purged.
  bool PurgeIfDue(float frameTime);
  // Makes the next purge happen no later than `frameTime` (the scene's update pass asks for
  // it while it rebuilds objects, which often release resources).
  void BringPurgeForward(float frameTime);
  float nextPurgeTime() const { return nextPurgeTime_; }

 private:
  std::array<std::unique_ptr<ResMgr>, 7> registries_;
  float nextPurgeTime_ = 0.0f;
};

// The application's registries, or null before it installs them.
ResourceRegistries* GetResourceRegistries();
// Not owned; null uninstalls.
void SetResourceRegistries(ResourceRegistries* registries);

}  // namespace caldrix
