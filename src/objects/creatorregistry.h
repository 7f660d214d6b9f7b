#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace caldrix {

class ControlCreator;

// The factories by type id. Entry 0 stays empty; entry i is the factory of id i. The
// program's registry (owned by its session) is filled once at start-up from the fixed type table
// (`RegisterObjectTypes`), never by static initialisers, so ids cannot depend on link order.
class CreatorRegistry {
 public:
  static constexpr int32_t kCapacity = 200;

  CreatorRegistry();
  ~CreatorRegistry();
  CreatorRegistry(const CreatorRegistry&) = delete;
  CreatorRegistry& operator=(const CreatorRegistry&) = delete;

  // Appends `creator` (not owned) and returns its id (the former count). A full registry
  // refuses with one log line and returns 0.
  int32_t Register(ControlCreator* creator);

  // Replaces the table's stand-in factory of `typeId` by the kind's own (not owned; it must
  // answer that id). Each id takes one factory: a second attach, an unknown id or a factory
  // answering another id is refused with a log line (false).
  bool AttachFactory(int32_t typeId, ControlCreator* creator);
  // True once a library attached its own factory for `typeId`.
  bool HasAttachedFactory(int32_t typeId) const;

  int32_t count() const { return count_; }
  ControlCreator* item(int32_t index) const;

  // The first factory whose id is `typeId`; null for 0 and unknown ids.
  ControlCreator* FindById(int32_t typeId) const;
  // The first factory whose name equals `name` without regard to case; null for "". A
  // factory's name must not change once it is registered (names are indexed then: opening
  // a design asks once for every object).
  ControlCreator* FindByName(std::string_view name) const;
  // The id of the kind named `name` (case ignored); 0 for "" or an unknown name.
  int32_t TypeIdOfName(std::string_view name) const;
  // The name of kind `typeId`; "" for an unknown id.
  std::string_view TypeNameOfId(int32_t typeId) const;

 private:
  std::array<ControlCreator*, kCapacity> items_{};
  std::array<bool, kCapacity> attached_{};
  int32_t count_ = 1;
  // Indexes the name of entry `id` unless a lower id holds the same name (case ignored).
  void IndexName(int32_t id);

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // platform::NoCaseKey of each name to the first id that answers it.
  std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> idsByKey_;
  // The stand-in factories of the table, owned here.
  std::vector<std::unique_ptr<ControlCreator>> standIns_;

  friend bool RegisterObjectTypes(CreatorRegistry& registry);
};

// Registers the 138 kinds of the type table in table order, each with its table stand-in
// factory; libraries then attach their own factories. Returns false (with a log line) when
// the registry already holds entries or an id came out different from the table.
bool RegisterObjectTypes(CreatorRegistry& registry);

// Builds every registered kind's property template, ids 1 to count - 1 in order (start-up,
// before any object exists).
void BuildPropTemplates(const CreatorRegistry& registry);

}  // namespace caldrix
