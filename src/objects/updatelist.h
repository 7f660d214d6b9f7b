#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace caldrix {

class Object;

// The objects of one design that the next update pass must look at: those with dirty bits and
// those inside an open change bracket. The design attaches every object it holds; an attached
// object files itself here when its dirty bits go from none to some (MarkDirty) and when its
// outermost change bracket opens or closes, so that a pass over a design in which nothing
// changed need not visit its objects. An object leaves when it is detached or destroyed, and
// the list detaches whatever is still attached when it goes, so it never points at a dead
// object. UI thread only.
class UpdateList {
 public:
  UpdateList() = default;
  UpdateList(const UpdateList&) = delete;
  UpdateList& operator=(const UpdateList&) = delete;
  ~UpdateList();

  // From now on `object` files itself here (it leaves any other list first); it is filed at
  // once when it is dirty or changing.
  void Attach(Object& object);
  // Takes `object` out; it files itself nowhere until attached again. Ignores an object that
  // is not attached here.
  void Detach(Object& object);
  bool IsAttached(const Object& object) const;
  size_t AttachedCount() const { return attached_.size(); }

  // Attached objects that turned dirty, each once. One whose bits were taken back
  // (ClearDirtyBits, a rebuild) stays listed until DropClean.
  const std::vector<Object*>& Dirty() const { return dirty_; }
  // Attached objects inside an open change bracket, in the order their brackets opened.
  const std::vector<Object*>& Changing() const { return changing_; }
  // Forgets the listed objects whose dirty bits are all clear now.
  void DropClean();
  // Counts the entries Dirty() and Changing() have gained so far: a walk that visits the
  // listed objects can tell from a new count that one was filed meanwhile.
  uint64_t Filings() const { return filings_; }

  // ORs `bits` into the object's dirty bits without MarkDirty's report of its box: the
  // scene's own requests (the bits the update pass derives from what changed under an
  // object, the full rebuild of an object entering the design). Files it like MarkDirty.
  static void AddDirtyBits(Object& object, uint32_t bits);

 private:
  friend class Object;
  void FileDirty(Object& object);
  void FileChange(Object& object, bool open);
  void Unfile(Object& object);

  std::vector<Object*> attached_;
  std::vector<Object*> dirty_;
  std::vector<Object*> changing_;
  uint64_t filings_ = 0;
};

}  // namespace caldrix
