#include "objects/resmgr.h"

#include <string>

#include "foundation/check.h"
#include "objects/resource.h"
#include "persist/datapaths.h"
#include "platform/text.h"

namespace caldrix {

bool ResMgr::NoCaseLess::operator()(std::string_view a, std::string_view b) const {
  return platform::CompareNoCase(a, b) < 0;
}

ResMgr::ResMgr() = default;

ResMgr::~ResMgr() {
  for (Resource*& resource : slots_) {
    if (resource && resource->refCount() <= 1) delete resource;
    resource = nullptr;
  }
}

Resource* ResMgr::Find(std::string_view name) const {
  const std::string key = MakeRelativeDataPath(name);
  auto found = nameIndex_.find(key);
  return found == nameIndex_.end() ? nullptr : slots_[found->second];
}

void ResMgr::Add(Resource* resource) {
  CALDRIX_CHECK_RETURN(resource != nullptr);
  int32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int32_t>(slots_.size());
    slots_.push_back(nullptr);
  }
  slots_[slot] = resource;
  resource->AddRef();
  // The key must be the new resource's own string: the older resource of an equal name may
  // be deleted while the name stays registered.
  nameIndex_.erase(resource->name());
  nameIndex_.emplace(resource->name(), slot);
}

void ResMgr::Purge() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Resource* resource = slots_[i];
    if (!resource || resource->refCount() != 1) continue;
    // Only the entry that names this slot goes: a newer resource may carry the same name.
    auto entry = nameIndex_.find(resource->name());
    if (entry != nameIndex_.end() && entry->second == static_cast<int32_t>(i)) {
      nameIndex_.erase(entry);
    }
    delete resource;
    slots_[i] = nullptr;
    freeSlots_.push_back(static_cast<int32_t>(i));
  }
}

void ResMgr::Rename(std::string_view oldName, std::string_view newName) {
  const std::string oldKey = MakeRelativeDataPath(oldName);
  auto entry = nameIndex_.find(oldKey);
  if (entry == nameIndex_.end()) return;
  const int32_t slot = entry->second;
  nameIndex_.erase(entry);
  Resource* resource = slots_[slot];
  resource->name_ = MakeRelativeDataPath(newName);
  nameIndex_.erase(resource->name());
  nameIndex_.emplace(resource->name(), slot);
}

}  // namespace caldrix
