#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "persist/objectref.h"

namespace caldrix {

class Control;
class ControlCreator;
class CreatorRegistry;
class Object;

// The application's object table: every live control by its handle's Index, the free
// indices, the serial counter behind Magic and the deferred-deletion list. The application
// object owns one; everything that creates, resolves or deletes objects goes through it.
// A handle resolves only while its slot holds the very object it was issued for: serials are
// never reused, so a handle of a deleted object stays dead even when its slot is reused.
// UI thread only.
class ObjectTable {
 public:
  // `registry` (not owned) must outlive the table.
  explicit ObjectTable(const CreatorRegistry& registry);
  // Runs the pending deletions, then deletes every control still in the table.
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // A fresh handle: the most recently freed index, else a new slot; Magic the next serial.
  ObjectRef AllocHandle();

  // A new control of kind `typeId` in a fresh slot, owned by the table until it is deleted.
  // Null for an abstract kind or a kind whose library is not in this build; the slot goes
  // back to the free list then. An id no kind has is a programming error: fatal
  // ("Control class %d not found").
  Control* CreateObject(int32_t typeId);
  // The same by type name, case ignored; an unknown name is fatal ("Control class %s not
  // found"). Names read from files go through CreateDesignObject instead.
  Control* CreateObjectByName(std::string_view name);
  // A design object of the kind a file names (designs, pastes, style files). An unknown
  // name, an abstract kind, a kind that is not a design object, or one this build cannot
  // make gives null and one log line naming the class; the caller skips the entry.
  Object* CreateDesignObject(std::string_view name);

  // An object of kind `name` that this build cannot make, kept as read (OpaqueObject). It
  // takes the handle it was saved with (`saved`) when that slot is free, so that the kept
  // blocks of other objects that name it still do, and the serials go on after that one;
  // otherwise (the slot is taken, or the handle is none a save can have written) a fresh
  // handle. Never null. `asKind`: it answers the table's id of `name` as its kind (a kind
  // without a factory in this build, whose code no one runs); otherwise it answers 0, so that
  // no code takes it for an object of a kind this build has.
  Object* CreateOpaqueObject(std::string_view name, const ObjectRef& saved, bool asKind = true);

  // The control `ref` names when it is live and of kind `kindId`; null otherwise.
  Control* Resolve(const ObjectRef& ref, int32_t kindId) const;
  // The design object `ref` names, or null.
  Object* ResolveObject(const ObjectRef& ref) const;

  // Queues `control` for deletion at the next FlushDeletes and sets its Magic to 0 at once,
  // so that no reference resolves to it any more. Queuing twice is refused (check).
  void QueueDelete(Control* control);
  // Deletes the queued controls, newest first: slot emptied, index freed, object deleted.
  // The frame tick calls it first thing.
  void FlushDeletes();
  // Deletes a control that was never handed out (rejected while loading, never put into
  // the scene) at once.
  void DiscardNow(Control* control);

  size_t Size() const { return slots_.size(); }
  Control* At(int32_t index) const;
  const std::vector<int32_t>& freeIndices() const { return free_; }
  size_t PendingDeletes() const { return pending_.size(); }
  const CreatorRegistry& registry() const { return registry_; }

 private:
  Control* CreateWith(ControlCreator* creator);
  // `wanted` when its slot can be taken (see CreateOpaqueObject), else a fresh handle.
  ObjectRef ClaimHandle(const ObjectRef& wanted);
  void Release(Control* control);

  const CreatorRegistry& registry_;
  std::vector<Control*> slots_;
  std::vector<int32_t> free_;
  std::vector<Control*> pending_;
  uint32_t nextSerial_ = 1;
};

// The application's table, or null before the application installs it.
ObjectTable* GetObjectTable();
// Not owned; null uninstalls.
void SetObjectTable(ObjectTable* table);

// A new object of `Kind` (its TypeId) in the application's table, as the creation tools make
// theirs; null without a table or when the kind is not made in this build.
template <class Kind>
Kind* NewObjectOf() {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<Kind*>(table->CreateObject(Kind::TypeId)) : nullptr;
}

}  // namespace caldrix
