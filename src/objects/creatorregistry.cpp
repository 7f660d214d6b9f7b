#include "objects/creatorregistry.h"

#include <algorithm>

#include "foundation/log.h"
#include "objects/control.h"
#include "objects/controlcreator.h"
#include "objects/object.h"
#include "objects/typetable.h"
#include "platform/text.h"

namespace caldrix {

CreatorRegistry::CreatorRegistry() = default;
CreatorRegistry::~CreatorRegistry() = default;

int32_t CreatorRegistry::Register(ControlCreator* creator) {
  if (count_ >= kCapacity) {
    LogError("Object type registry full: cannot register '%s'",
             creator ? creator->GetTypeName() : "");
    // 0 is never a valid id, since registration starts at 1, so it can signal failure.
    return 0;
  }
  const int32_t id = count_++;
  items_[id] = creator;
  IndexName(id);
  return id;
}

bool CreatorRegistry::AttachFactory(int32_t typeId, ControlCreator* creator) {
  // The range is checked before attached_ is indexed further down.
  if (!creator || typeId < 1 || typeId >= count_) {
    LogError("Cannot attach a factory to unknown object type %d", typeId);
    return false;
  }
  if (creator->GetTypeId() != typeId) {
    LogError("Factory of '%s' answers type %d, not %d", creator->GetTypeName(),
             creator->GetTypeId(), typeId);
    return false;
  }
  if (attached_[typeId]) {
    LogError("Object type %d ('%s') already has its factory", typeId, creator->GetTypeName());
    return false;
  }
  items_[typeId] = creator;
  attached_[typeId] = true;
  // The new factory may answer another name than the stand-in did.
  idsByKey_.clear();
  for (int32_t id = 1; id < count_; ++id) IndexName(id);
  return true;
}

bool CreatorRegistry::HasAttachedFactory(int32_t typeId) const {
  return typeId >= 1 && typeId < count_ && attached_[typeId];
}

ControlCreator* CreatorRegistry::item(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  return items_[index];
}

// Asks each factory for its id instead of indexing by it, and passes over empty slots; the cost
// grows with the number of types.
ControlCreator* CreatorRegistry::FindById(int32_t typeId) const {
  for (int32_t i = 1; i < count_; ++i)
    if (items_[i] && items_[i]->GetTypeId() == typeId) return items_[i];
  return nullptr;
}

void CreatorRegistry::IndexName(int32_t id) {
  if (items_[id]) idsByKey_.emplace(platform::NoCaseKey(items_[id]->GetTypeName()), id);
}

ControlCreator* CreatorRegistry::FindByName(std::string_view name) const {
  if (name.empty()) return nullptr;
  // The key of a short ASCII name (every name a design holds) is made here without
  // allocating: ASCII letters in upper case, as platform::NoCaseKey makes them.
  char upper[64];
  // Declared outside the branch because `key` may view its text until the lookup is done.
  std::string owned;
  std::string_view key;
  if (name.size() <= sizeof upper &&
      std::none_of(name.begin(), name.end(), [](char c) { return c & 0x80; })) {
    for (size_t i = 0; i < name.size(); ++i)
      upper[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 0x20) : name[i];
    key = std::string_view(upper, name.size());
  } else {
    owned = platform::NoCaseKey(name);
    key = owned;
  }
  const auto found = idsByKey_.find(key);
  return found == idsByKey_.end() ? nullptr : items_[found->second];
}

int32_t CreatorRegistry::TypeIdOfName(std::string_view name) const {
  ControlCreator* creator = FindByName(name);
  return creator ? creator->GetTypeId() : 0;
}

std::string_view CreatorRegistry::TypeNameOfId(int32_t typeId) const {
  ControlCreator* creator = FindById(typeId);
  return creator ? creator->GetTypeName() : std::string_view();
}

bool RegisterObjectTypes(CreatorRegistry& registry) {
  // A count of 1 means empty, because slot 0 is reserved.
  if (registry.count_ != 1) {
    LogError("Object types are registered once, into an empty registry");
    return false;
  }
  for (const TypeInfo& info : GetTypeTable()) {
    registry.standIns_.push_back(std::make_unique<TableCreator>(info.id, registry));
    const int32_t id = registry.Register(registry.standIns_.back().get());
    // Slots are given out in sequence, so the type table must list its ids as 1, 2, 3 and so on
    // without gaps. A full registry returns 0 and is caught here too.
    if (id != info.id) {
      LogError("Object type '%s' registered as %d instead of %d", info.name, id, info.id);
      return false;
    }
  }
  // The object model's own kinds.
  return registry.AttachFactory(kControlTypeId, &GetCreatorControl()) &&
         registry.AttachFactory(kObjectTypeId, &GetCreatorObject());
}

void BuildPropTemplates(const CreatorRegistry& registry) {
  for (int32_t id = 1; id < registry.count(); ++id)
    if (ControlCreator* creator = registry.item(id)) creator->BuildPropTemplate();
}

}  // namespace caldrix
