/*
 * Helpers that several commands build on: turning handles into live objects, growing object lists
 * without repeats, and renumbering priorities so that the change can be replayed. Renumber writes
 * the new priorities at once and returns records; ApplyPriorities later replays those records in
 * either direction. The records hold handles, not pointers, so an object that no longer resolves
 * is skipped. The other helpers edit a type filter, mark ground maps stale, switch the tool and
 * clone attached objects.
 */
#include "scene/commands/commandhelpers.h"

#include <algorithm>

#include "objects/object.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "scene/commands/commandenv.h"
#include "scene/scene.h"

namespace caldrix::detail {

namespace {

constexpr uint32_t kTypeHidden = 0x10000;
constexpr uint32_t kTypeLocked = 0x20000;
constexpr int32_t kSelectMoveTool = 5;

}  // namespace

Object* ResolveObject(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? table->ResolveObject(ref) : nullptr;
}

std::vector<PriorityRecord> Renumber(const std::vector<Object*>& order,
                                     const std::vector<Object*>& before, uint32_t base,
                                     uint32_t (*get)(Object&), void (*set)(Object&, uint32_t)) {
  std::vector<PriorityRecord> records;
  uint32_t p = base;
  bool changed = false;
  for (size_t i = 0; i < order.size(); ++i) {
    Object* object = order[i];
    // Must be read before the set call below overwrites it, or the record would hold no way back.
    const uint32_t old = get(*object);
    ++p;
    set(*object, p);
    records.push_back({object->handle, old, p});
    // `before` is indexed by positions in `order`, so it must be at least as long. With base 10,
    // objects A (11) and B (12) in their old order give no change; the order B, A does.
    if (object != before[i] || old != p) changed = true;
  }
  if (!changed) records.clear();
  return records;
}

void ApplyPriorities(const std::vector<PriorityRecord>& records, bool forward,
                     void (*set)(Object&, uint32_t)) {
  for (const PriorityRecord& record : records) {
    if (Object* object = ResolveObject(record.object)) {
      set(*object, forward ? record.newPriority : record.oldPriority);
    }
  }
}

void AppendUnique(std::vector<Object*>& list, Object* object) {
  if (object && std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

void AppendAttached(std::vector<Object*>& list) {
  // The count is fixed because the loop grows the list; indexing also survives a reallocation,
  // which an iterator would not.
  const size_t asked = list.size();
  std::vector<Object*> attached;
  for (size_t i = 0; i < asked; ++i) {
    attached.clear();
    list[i]->ListAttached(attached, -1);
    for (Object* object : attached) AppendUnique(list, object);
  }
}

bool RemoveTypeFilterEntry(std::vector<uint32_t>& filter, int32_t typeId) {
  for (auto it = filter.begin(); it != filter.end(); ++it) {
    // The kind sits in the low 16 bits and the flags above them: entry 0x10005 matches kind 5 and
    // reports true.
    if (static_cast<int32_t>(*it & 0xFFFF) != typeId) continue;
    const bool restricted = (*it & (kTypeHidden | kTypeLocked)) != 0;
    filter.erase(it);
    return restricted;
  }
  return false;
}

void InvalidateGroundMaps(Scene& scene) {
  scene.InvalidateGrassMap();
  GetCommandEnv().InvalidateSnowMap();
}

void SelectMoveTool(Scene& scene) { scene.Host().SetTool(kSelectMoveTool, false); }

std::vector<Object*> CopyAttachedOnto(const std::vector<Object*>& attached,
                                      const std::vector<Object*>& hosts) {
  std::vector<Object*> copies;
  for (Object* original : attached) {
    Object* copy = CloneObject(original);
    if (!copy) continue;
    if (GetCommandEnv().PlaceOnHost(*copy, original->GetAttachPoint(), hosts)) {
      copies.push_back(copy);
    } else if (ObjectTable* table = GetObjectTable()) {
      table->DiscardNow(copy);
    }
  }
  return copies;
}

}  // namespace caldrix::detail
