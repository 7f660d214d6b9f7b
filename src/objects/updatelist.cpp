/*
 * Keeps each object's place in the attached and dirty lists inside the object itself, so leaving
 * either needs no search. Slot -1 means not listed, and slots and lists must change together.
 * FileDirty and FileChange enter objects, DropClean prunes the dirty ones, and Detach removes an
 * object from all three lists.
 */
#include "objects/updatelist.h"

#include <algorithm>

#include "objects/object.h"

namespace caldrix {

namespace {

// Takes the entry at `slot` out of `list` by moving the last entry there.
template <typename Slot>
void EraseAt(std::vector<Object*>& list, int32_t slot, Slot slotOf) {
  const size_t at = static_cast<size_t>(slot);
  Object* last = list.back();
  list[at] = last;
  // When the removed entry is itself the last, this writes its old slot back, so callers set -1
  // after the call, not before.
  slotOf(*last) = slot;
  list.pop_back();
}

}  // namespace

UpdateList::~UpdateList() {
  for (Object* object : attached_) {
    object->updateList_ = nullptr;
    object->attachedSlot_ = -1;
    object->dirtySlot_ = -1;
  }
}

void UpdateList::Attach(Object& object) {
  if (object.updateList_ == this) return;
  // The old list must let go first, because the slots index its vectors.
  if (object.updateList_) object.updateList_->Detach(object);
  object.updateList_ = this;
  object.attachedSlot_ = static_cast<int32_t>(attached_.size());
  attached_.push_back(&object);
  // Bits set while the object had no list were not filed, so they are caught up here.
  if (object.dirtyBits_ != 0) FileDirty(object);
  if (object.IsInChange()) FileChange(object, true);
}

void UpdateList::Detach(Object& object) {
  if (object.updateList_ != this) return;
  Unfile(object);
  EraseAt(attached_, object.attachedSlot_, [](Object& o) -> int32_t& { return o.attachedSlot_; });
  object.attachedSlot_ = -1;
  object.updateList_ = nullptr;
}

bool UpdateList::IsAttached(const Object& object) const { return object.updateList_ == this; }

void UpdateList::DropClean() {
  size_t kept = 0;
  for (Object* object : dirty_) {
    if (object->dirtyBits_ == 0) {
      object->dirtySlot_ = -1;
      continue;
    }
    object->dirtySlot_ = static_cast<int32_t>(kept);
    // `kept` never passes the read position, so compacting in place loses nothing: clean A, dirty
    // B leaves B at slot 0.
    dirty_[kept++] = object;
  }
  dirty_.resize(kept);
}

void UpdateList::AddDirtyBits(Object& object, uint32_t bits) {
  object.dirtyBits_ |= bits;
  if (object.dirtyBits_ != 0 && object.updateList_) object.updateList_->FileDirty(object);
}

void UpdateList::FileDirty(Object& object) {
  if (object.dirtySlot_ >= 0) return;
  object.dirtySlot_ = static_cast<int32_t>(dirty_.size());
  dirty_.push_back(&object);
  ++filings_;
}

void UpdateList::FileChange(Object& object, bool open) {
  auto it = std::find(changing_.begin(), changing_.end(), &object);
  if (open) {
    if (it == changing_.end()) {
      changing_.push_back(&object);
      ++filings_;
    }
  } else if (it != changing_.end()) {
    changing_.erase(it);
  }
}

void UpdateList::Unfile(Object& object) {
  if (object.dirtySlot_ >= 0) {
    EraseAt(dirty_, object.dirtySlot_, [](Object& o) -> int32_t& { return o.dirtySlot_; });
    object.dirtySlot_ = -1;
  }
  if (!changing_.empty()) FileChange(object, false);
}

}  // namespace caldrix
