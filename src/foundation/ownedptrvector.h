#pragma once

#include <utility>
#include <vector>

namespace caldrix {

// The program's list of heap objects: a vector of pointers followed by `ownsItems`. The list
// deletes its items on destruction only when the owner has set `ownsItems` (a list may also
// just borrow objects that live elsewhere). Not copyable: two owning copies would delete twice.
template <class T>
class OwnedPtrVector : public std::vector<T*> {
 public:
  OwnedPtrVector() = default;
  OwnedPtrVector(const OwnedPtrVector&) = delete;
  OwnedPtrVector& operator=(const OwnedPtrVector&) = delete;
  OwnedPtrVector(OwnedPtrVector&& other) noexcept
      : std::vector<T*>(std::move(other)), ownsItems(other.ownsItems) {
    other.clear();
    other.ownsItems = false;
  }
  OwnedPtrVector& operator=(OwnedPtrVector&& other) noexcept {
    if (this != &other) {
      if (ownsItems) Clear();
      std::vector<T*>::operator=(std::move(other));
      ownsItems = other.ownsItems;
      other.clear();
      other.ownsItems = false;
    }
    return *this;
  }
  ~OwnedPtrVector() {
    if (ownsItems) Clear();
  }

  // Deletes every non-null item and empties the list, keeping its storage. It deletes whatever
  // `ownsItems` says: a caller that may hold a borrowing list tests the flag first.
  void Clear() {
    for (T* item : *this) delete item;
    this->clear();
  }

  bool ownsItems = false;
};

}  // namespace caldrix
