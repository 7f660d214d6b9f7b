#include "objects/effecthandlelist.h"

#include "objects/effect.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "platform/text.h"

namespace caldrix {

EffectHandleList::~EffectHandleList() { RemoveMatching(nullptr, nullptr); }

Effect* EffectHandleList::Resolve(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<Effect*>(table->Resolve(ref, kEffectTypeId)) : nullptr;
}

void EffectHandleList::RemoveAt(size_t index, Effect& effect) {
  erase(begin() + static_cast<std::ptrdiff_t>(index));
  if (ObjectTable* table = GetObjectTable()) table->QueueDelete(&effect);
}

void EffectHandleList::RemoveMatching(const Object* owner, const std::string_view* name) {
  for (size_t i = 0; i < size();) {
    Effect* effect = Resolve((*this)[i]);
    const bool matches = effect && (!owner || effect->owner == owner->handle) &&
                         (!name || platform::EqualsNoCase(effect->name, *name));
    if (matches) {
      RemoveAt(i, *effect);
    } else {
      ++i;
    }
  }
}

void EffectHandleList::QueueInactive(float now, float dt) {
  // By position: a step adds no effects, and finished ones leave the list here. Handles of
  // effects deleted elsewhere go too, so that a long walkthrough does not pile them up.
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  for (size_t i = 0; i < size();) {
    Control* live = table->Resolve((*this)[i], kEffectTypeId);
    auto* effect = dynamic_cast<Effect*>(live);
    if (!live) {
      erase(begin() + static_cast<std::ptrdiff_t>(i));
    } else if (effect && effect->enabled && !effect->Step(now, dt)) {
      RemoveAt(i, *effect);
    } else {
      ++i;
    }
  }
}

}  // namespace caldrix
