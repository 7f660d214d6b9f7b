#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

class ResMgr;

// Data loaded from a file once and shared by every object that uses it (textures, cube
// textures, models, animations, sounds, tree seeds, previews), found again by its name.
//
// Reference convention, followed by every holder (ResRef does it for a field): a field or
// cache entry that holds a resource counts as one reference. Storing a pointer first
// releases the resource held before, then adds a reference to the new one; clearing only
// releases. Releasing never deletes: a registered resource is deleted by its registry alone
// (ResMgr::Purge, or the registry's destruction); one that was never registered belongs to
// whoever made it. UI thread only: the count is a plain integer.
class Resource {
 public:
  // `name`: a relative data path (MakeRelativeDataPath) or a generated unique name.
  explicit Resource(std::string_view name) : name_(name) {}
  virtual ~Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  void AddRef() { ++refCount_; }
  // Subtracts one reference; never deletes.
  void Release() { --refCount_; }
  // Holders, the registry's own reference included; 0 after construction.
  int32_t refCount() const { return refCount_; }

  // The key under which the resource is registered. It changes only through ResMgr::Rename
  // while the resource is registered (the registry's index refers to this very string).
  const std::string& name() const { return name_; }

 private:
  friend class ResMgr;

  int32_t refCount_ = 0;
  std::string name_;
};

}  // namespace caldrix
