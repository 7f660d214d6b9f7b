#include "objects/resourceregistries.h"

#include <algorithm>

#include "objects/resmgr.h"

namespace caldrix {

namespace {
ResourceRegistries* installedRegistries = nullptr;
}

ResourceRegistries* GetResourceRegistries() { return installedRegistries; }

void SetResourceRegistries(ResourceRegistries* registries) { installedRegistries = registries; }

ResourceRegistries::ResourceRegistries() : ResourceRegistries(nullptr) {}

ResourceRegistries::ResourceRegistries(std::unique_ptr<ResMgr> previews) {
  for (size_t i = 0; i < registries_.size(); ++i) {
    registries_[i] = i == 4 && previews ? std::move(previews) : std::make_unique<ResMgr>();
  }
}

ResourceRegistries::~ResourceRegistries() {
  for (std::unique_ptr<ResMgr>& registry : registries_) registry.reset();
}

void ResourceRegistries::PurgeAll() {
  for (std::unique_ptr<ResMgr>& registry : registries_) registry->Purge();
}

bool ResourceRegistries::PurgeIfDue(float frameTime) {
  if (frameTime < nextPurgeTime_) return false;
  PurgeAll();
  nextPurgeTime_ = frameTime + kPurgeInterval;
  return true;
}

void ResourceRegistries::BringPurgeForward(float frameTime) {
  nextPurgeTime_ = std::min(nextPurgeTime_, frameTime);
}

}  // namespace caldrix
