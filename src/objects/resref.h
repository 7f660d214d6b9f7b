#pragma once

#include <utility>

namespace caldrix {

// One holder of a resource (see Resource): a field that counts as one reference while it
// holds one. Assigning releases the old resource first, then adds a reference to the new
// one; Reset and the destructor only release. Never deletes. `T` derives from Resource.
template <class T>
class ResRef {
 public:
  ResRef() = default;
  explicit ResRef(T* resource) { Set(resource); }
  ResRef(const ResRef& other) { Set(other.resource_); }
  ResRef(ResRef&& other) noexcept : resource_(std::exchange(other.resource_, nullptr)) {}
  ResRef& operator=(const ResRef& other) {
    Set(other.resource_);
    return *this;
  }
  ResRef& operator=(ResRef&& other) noexcept {
    if (this != &other) {
      Reset();
      resource_ = std::exchange(other.resource_, nullptr);
    }
    return *this;
  }
  ~ResRef() { Reset(); }

  void Set(T* resource) {
    if (resource_) resource_->Release();
    resource_ = resource;
    if (resource_) resource_->AddRef();
  }
  void Reset() { Set(nullptr); }

  T* get() const { return resource_; }
  T* operator->() const { return resource_; }
  T& operator*() const { return *resource_; }
  explicit operator bool() const { return resource_ != nullptr; }

 private:
  T* resource_ = nullptr;
};

}  // namespace caldrix
