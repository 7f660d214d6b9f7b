#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace caldrix {

class Resource;

// The kinds of shared resource whose files a later subsystem reads.
enum class ResourceKind { kModel, kAnimation, kSound, kTreeSeed };

// How a subsystem makes the resources of its kind for the application's caches. Until one
// is registered, the caches hand out empty resources (and say so once per kind).
struct ResourceLoader {
  // A new resource named `key` (a relative data path) with its file read; `flags` are the
  // kind's own (a sound's flag). Missing files are the resource's own business.
  std::function<Resource*(const std::string& key, uint32_t flags)> load;
  // A new resource named `name` holding a copy of `source` (model instances).
  std::function<Resource*(const Resource& source, const std::string& name)> copy;
  // A new empty resource named `name` (generated models, unnamed seeds).
  std::function<Resource*(const std::string& name)> makeEmpty;
  // Whether a cached resource holds nothing yet, and reading its file again (tree seeds).
  std::function<bool(const Resource& resource)> isEmpty;
  std::function<void(Resource& resource)> reload;
};

}  // namespace caldrix
