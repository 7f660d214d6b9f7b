/*
 * Gives each control a slot index paired with a serial, builds it through the registry's creators
 * and deletes it later or at once. A new control passes from AllocHandle or ClaimHandle into its
 * slot, and Resolve afterwards compares the handle asked for with the one the control in that slot
 * carries. Deletion takes two steps: QueueDelete kills the handle but leaves the slot occupied,
 * and Release, run by FlushDeletes or DiscardNow, empties it and frees the index. The slots, the
 * free list and the pending list must therefore change together.
 */
#include "objects/objecttable.h"

#include <algorithm>
#include <string>

#include "foundation/check.h"
#include "foundation/log.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/opaqueobject.h"
#include "objects/typetable.h"

namespace caldrix {

namespace {
// Only a pointer: SetObjectTable replaces it without deleting the former table.
ObjectTable* installedTable = nullptr;
}

ObjectTable* GetObjectTable() { return installedTable; }

void SetObjectTable(ObjectTable* table) { installedTable = table; }

ObjectTable::ObjectTable(const CreatorRegistry& registry) : registry_(registry) {}

// Release empties the slot of each pending control, so the loop below does not meet and delete it
// a second time.
ObjectTable::~ObjectTable() {
  FlushDeletes();
  for (Control*& slot : slots_) {
    delete slot;
    slot = nullptr;
  }
}

ObjectRef ObjectTable::AllocHandle() {
  ObjectRef ref;
  ref.Index = -1;
  while (!free_.empty()) {
    const int32_t index = free_.back();
    // An index can also be listed twice, left there by ClaimHandle and pushed again by Release;
    // the occupied slot makes the later one drop out.
    free_.pop_back();
    // A slot claimed by a kept object stays on the free list until it comes up here.
    if (!slots_[static_cast<size_t>(index)]) {
      ref.Index = index;
      break;
    }
  }
  if (ref.Index < 0) {
    ref.Index = static_cast<int32_t>(slots_.size());
    slots_.push_back(nullptr);
  }
  // A serial is spent even when CreateWith then gets no control and returns the index.
  ref.Magic = nextSerial_++;
  return ref;
}

ObjectRef ObjectTable::ClaimHandle(const ObjectRef& wanted) {
  // A saved handle far beyond the table, or a serial at the end of the range, is no
  // handle a save wrote (a damaged file): it would cost memory or end the serials.
  constexpr size_t kMaxGrowth = size_t{1} << 20;
  constexpr uint32_t kLastSerial = 0xFFFF0000u;
  if (wanted.Index < 0 || wanted.Magic == 0 || wanted.Magic >= kLastSerial ||
      static_cast<size_t>(wanted.Index) >= slots_.size() + kMaxGrowth)
    return AllocHandle();
  const size_t index = static_cast<size_t>(wanted.Index);
  if (index < slots_.size()) {
    if (slots_[index]) return AllocHandle();
  } else {
    // Slots skipped by the jump become free ones: with 3 slots and a wanted Index of 6, indices 3,
    // 4 and 5 go on the free list and the table grows to 7.
    for (size_t i = slots_.size(); i < index; ++i) free_.push_back(static_cast<int32_t>(i));
    slots_.resize(index + 1, nullptr);
  }
  // Keeps later serials above the claimed one: with the next serial at 5, a claimed Magic of 40
  // moves it to 41, while a claimed 3 leaves it at 5. The limit above keeps the addition from
  // wrapping.
  nextSerial_ = std::max(nextSerial_, wanted.Magic + 1);
  return wanted;
}

Object* ObjectTable::CreateOpaqueObject(std::string_view name, const ObjectRef& saved,
                                        bool asKind) {
  const ObjectRef handle = ClaimHandle(saved);
  auto* object =
      new OpaqueObject(handle, std::string(name), asKind ? registry_.TypeIdOfName(name) : 0);
  slots_[static_cast<size_t>(handle.Index)] = object;
  return object;
}

Control* ObjectTable::CreateWith(ControlCreator* creator) {
  const ObjectRef handle = AllocHandle();
  Control* control = creator->Create(handle);
  if (!control) {
    // Abstract kinds and kinds this build cannot make: nothing to keep in the slot.
    free_.push_back(handle.Index);
    return nullptr;
  }
  // Resolve compares against the handle stored in the control, so one built with another handle
  // could not be found by the one issued here.
  CALDRIX_CHECK(control->handle == handle);
  slots_[handle.Index] = control;
  return control;
}

Control* ObjectTable::CreateObject(int32_t typeId) {
  ControlCreator* creator = registry_.FindById(typeId);
  if (!creator) {
    ReportFatalError("Control class %d not found", typeId);
    return nullptr;
  }
  return CreateWith(creator);
}

Control* ObjectTable::CreateObjectByName(std::string_view name) {
  ControlCreator* creator = registry_.FindByName(name);
  if (!creator) {
    const std::string text(name);
    ReportFatalError("Control class %s not found", text.c_str());
    return nullptr;
  }
  return CreateWith(creator);
}

Object* ObjectTable::CreateDesignObject(std::string_view name) {
  const std::string text(name);
  ControlCreator* creator = registry_.FindByName(name);
  if (!creator) {
    LogMessage("Skipping object of unknown class '%s'", text.c_str());
    return nullptr;
  }
  const int32_t typeId = creator->GetTypeId();
  const TypeInfo* info = FindTypeInfo(typeId);
  // These checks use the type table before the factory runs, so a refused name takes neither a
  // slot nor a serial.
  if (info && !info->creates) {
    LogMessage("Skipping object of abstract class '%s'", text.c_str());
    return nullptr;
  }
  if (!IsTypeKindOf(typeId, kObjectTypeId)) {
    LogMessage("Skipping '%s': not a design object class", text.c_str());
    return nullptr;
  }
  Control* control = CreateWith(creator);
  if (!control) return nullptr;  // the factory has said why
  // Asks the instance itself, since the cast below relies on what the factory really made and not
  // on what the table says of the kind.
  if (!control->IsObject()) {
    LogMessage("Skipping '%s': its factory made no design object", text.c_str());
    DiscardNow(control);
    return nullptr;
  }
  return static_cast<Object*>(control);
}

Control* ObjectTable::Resolve(const ObjectRef& ref, int32_t kindId) const {
  // The cast turns a negative Index into a huge number, so one comparison rejects both ends.
  if (static_cast<uint32_t>(ref.Index) >= slots_.size()) return nullptr;
  Control* control = slots_[ref.Index];
  // A queued control still sits in its slot with Magic 0, so a reference with that Index and Magic
  // 0 would compare equal without the last test.
  if (!control || control->handle != ref || ref.Magic == 0) return nullptr;
  return control->IsKindOf(kindId) ? control : nullptr;
}

Object* ObjectTable::ResolveObject(const ObjectRef& ref) const {
  Control* control = Resolve(ref, kObjectTypeId);
  return control && control->IsObject() ? static_cast<Object*>(control) : nullptr;
}

Control* ObjectTable::At(int32_t index) const {
  if (static_cast<uint32_t>(index) >= slots_.size()) return nullptr;
  return slots_[index];
}

void ObjectTable::QueueDelete(Control* control) {
  if (!control) return;
  CALDRIX_CHECK_RETURN(!control->queuedForDelete_);
  control->queuedForDelete_ = true;
  // Index stays as it was, because Release needs it to find the slot.
  control->handle.Magic = 0;
  pending_.push_back(control);
}

void ObjectTable::Release(Control* control) {
  const int32_t index = control->handle.Index;
  if (static_cast<uint32_t>(index) < slots_.size() && slots_[index] == control) {
    slots_[index] = nullptr;
    free_.push_back(index);
  }
  delete control;
}

void ObjectTable::FlushDeletes() {
  // The control leaves the list before its destructor runs, and the list is tested anew each
  // round, so controls queued by a destructor go in the same flush.
  while (!pending_.empty()) {
    Control* control = pending_.back();
    pending_.pop_back();
    Release(control);
  }
}

void ObjectTable::DiscardNow(Control* control) {
  if (!control) return;
  // Taken off the pending list first, or the next flush would delete it again.
  if (control->queuedForDelete_)
    pending_.erase(std::find(pending_.begin(), pending_.end(), control));
  Release(control);
}

}  // namespace caldrix
