#pragma once

#include <string_view>
#include <vector>

#include "persist/objectref.h"

namespace caldrix {

class Effect;
class Object;

// The handles of a set of effects (the scene's effects, an owner's own). An entry is live
// while the object table resolves it to an effect; RemoveMatching skips the entries of
// deleted effects and leaves them where they are, QueueInactive drops them. UI thread only.
class EffectHandleList : public std::vector<ObjectRef> {
 public:
  EffectHandleList() = default;
  EffectHandleList(const EffectHandleList&) = default;
  EffectHandleList& operator=(const EffectHandleList&) = default;
  // Hands every live effect still listed to deferred deletion.
  ~EffectHandleList();

  // The effect an entry names, or null when it is not live.
  static Effect* Resolve(const ObjectRef& ref);

  // Removes every live effect of `owner` (null: any owner) called `name` (null: any name;
  // letter case ignored) from the list and hands it to deferred deletion, so that no handle
  // to it resolves from now on. The order of the other entries stays.
  void RemoveMatching(const Object* owner, const std::string_view* name);
  // Steps the enabled live effects once (animation time `now`, `dt` seconds after the last
  // step), removes, as RemoveMatching does, those that have finished, and drops the entries
  // that are no longer live.
  void QueueInactive(float now, float dt);

 private:
  // Deferred deletion of the live effect at `index` and the entry out of the list.
  void RemoveAt(size_t index, Effect& effect);
};

}  // namespace caldrix
