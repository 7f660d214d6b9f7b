#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace caldrix {

class Resource;

// The registry of one kind of resource: maps names to resources, keeps each registered
// resource alive with a reference of its own, and frees the ones that only it still holds
// when purged. Names compare without regard to case and are looked up in their normalised
// form (MakeRelativeDataPath), so an absolute path inside the program folder finds what was
// registered under the relative one. A freed slot is reused, the most recently freed first.
// UI thread only.
class ResMgr {
 public:
  ResMgr();
  // Deletes every resource that at most the registry still holds. One that others still
  // hold is left alive for them (the registry is gone, so nothing deletes it later).
  virtual ~ResMgr();
  ResMgr(const ResMgr&) = delete;
  ResMgr& operator=(const ResMgr&) = delete;

  // The resource registered under `name` (normalised first), or null. Takes no reference.
  virtual Resource* Find(std::string_view name) const;
  // Files `resource` (non-null, its name already normalised) in a slot and adds the
  // registry's reference. The caller looks up first: adding under a name already registered
  // moves the name to the new resource, and the older one stays, unnamed, until a purge
  // finds only the registry holding it.
  virtual void Add(Resource* resource);
  // Deletes every registered resource whose count is exactly 1 (only the registry holds it);
  // resources at 0 (an unbalanced holder) or 2 and more stay.
  virtual void Purge();
  // Re-keys a registered resource: both names are normalised; when the old one is
  // registered, the resource takes the new name in the same slot. Otherwise nothing changes.
  void Rename(std::string_view oldName, std::string_view newName);

  // Registered resources, for tests and diagnostics.
  int32_t Count() const { return static_cast<int32_t>(nameIndex_.size()); }
  const std::vector<Resource*>& slots() const { return slots_; }
  const std::vector<int32_t>& freeSlots() const { return freeSlots_; }

 private:
  struct NoCaseLess {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // Keys are views of the registered resources' own names.
  using NameIndex = std::map<std::string_view, int32_t, NoCaseLess>;

  // Names `slot`, replacing whatever entry held the same name before.
  void Index(int32_t slot);
  // Takes out the entry that names `slot`, if it still has one.
  void Unindex(int32_t slot);

  std::vector<Resource*> slots_;
  NameIndex nameIndex_;
  // Per slot, the index entry that names it, or nameIndex_.end(): purging a closed design's
  // many resources takes their names out without comparing them again.
  std::vector<NameIndex::iterator> entries_;
  std::vector<int32_t> freeSlots_;
};

}  // namespace caldrix
