#pragma once

#include <cstdint>
#include <vector>

#include "scene/commands/priorityrecord.h"

namespace caldrix {

struct ObjectRef;

class Object;
class Scene;

// Small pieces the scene's commands share.
namespace detail {

// The live design object `ref` names, or null.
Object* ResolveObject(const ObjectRef& ref);
// Appends `object` unless it is null or already listed.
void AppendUnique(std::vector<Object*>& list, Object* object);
// Appends, each once, the objects attached to the objects of `list` as it is now (only those
// objects are asked, as the deletion and replacement commands do).
void AppendAttached(std::vector<Object*>& list);
// Removes the first entry of kind `typeId` from a show/hide list; true when there was one
// and it hid or locked the kind.
bool RemoveTypeFilterEntry(std::vector<uint32_t>& filter, int32_t typeId);
// Grass and snow maps are rebuilt (objects appeared or vanished, or layers changed
// visibility).
void InvalidateGroundMaps(Scene& scene);
// Switches to the select/move tool.
void SelectMoveTool(Scene& scene);
// Copies each of `attached` and places the copy on one of `hosts`; the copies that found a
// host are returned, the others are discarded at once (they never entered the scene).
std::vector<Object*> CopyAttachedOnto(const std::vector<Object*>& attached,
                                      const std::vector<Object*>& hosts);

// Renumbers `order` (objects of one priority class) from `base` + 1 upward through `set`,
// recording each object's priority before (`get`) and after. The records come back empty
// when nothing moved: every object kept its place in `before` and its priority.
std::vector<PriorityRecord> Renumber(const std::vector<Object*>& order,
                                     const std::vector<Object*>& before, uint32_t base,
                                     uint32_t (*get)(Object&), void (*set)(Object&, uint32_t));
// Gives every object of `records` that still resolves its new (forward) or old priority.
void ApplyPriorities(const std::vector<PriorityRecord>& records, bool forward,
                     void (*set)(Object&, uint32_t));

}  // namespace detail
}  // namespace caldrix
