/*
 * Stores shared resources in numbered slots and finds them through a case-insensitive name index
 * whose keys are views of the resources' own strings. slots_, entries_ and nameIndex_ must change
 * together: entries_ remembers where each slot's name sits in the index, so the name can be taken
 * out without a search.
 */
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
    // The index still holds views of the names deleted here; destroying the map afterwards does
    // not read its keys.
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
    entries_.push_back(nameIndex_.end());
  }
  slots_[slot] = resource;
  resource->AddRef();
  Index(slot);
}

void ResMgr::Index(int32_t slot) {
  const std::string& name = slots_[slot]->name();
  auto at = nameIndex_.lower_bound(name);
  // The key must be the new resource's own string: the older resource of an equal name may
  // be deleted while the name stays registered.
  if (at != nameIndex_.end() && !nameIndex_.key_comp()(name, at->first)) {
    // The older slot loses its iterator along with the entry; left dangling, it would be erased
    // again by a later Unindex.
    entries_[at->second] = nameIndex_.end();
    at = nameIndex_.erase(at);
  }
  entries_[slot] = nameIndex_.emplace_hint(at, name, slot);
}

void ResMgr::Unindex(int32_t slot) {
  if (entries_[slot] == nameIndex_.end()) return;
  nameIndex_.erase(entries_[slot]);
  entries_[slot] = nameIndex_.end();
}

void ResMgr::Purge() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Resource* resource = slots_[i];
    if (!resource || resource->refCount() != 1) continue;
    // Only the entry that names this slot goes: a newer resource may carry the same name.
    Unindex(static_cast<int32_t>(i));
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
  // The entry must leave before name_ changes, because its key is a view of that string. Index
  // then takes the new name over from any other resource that already has it.
  Unindex(slot);
  slots_[slot]->name_ = MakeRelativeDataPath(newName);
  Index(slot);
}

}  // namespace caldrix
