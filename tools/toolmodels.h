#pragma once

// The model cache of the library's tools, which run without the program's own: every library
// model is read once, and each instance asked for is a copy of it. The store is never freed
// (objects the tools make may hold instances until the process ends); the tools that render
// drop their instances before their render device goes (ReleaseToolModelInstances).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "models/model.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"

namespace caldrix {

struct ToolModelStore {
  std::map<std::string, std::unique_ptr<Model>> sources;
  std::vector<std::unique_ptr<Model>> instances;
};

inline ToolModelStore& GetToolModelStore() {
  static auto* store = new ToolModelStore;
  return *store;
}

inline Model* ToolSourceModel(std::string_view path) {
  auto& slot = GetToolModelStore().sources[MakeRelativeDataPath(path)];
  if (!slot) {
    slot = std::make_unique<Model>(MakeRelativeDataPath(path));
    slot->Load();
  }
  return slot.get();
}

inline Model* ToolModelInstance(std::string_view path) {
  auto& instances = GetToolModelStore().instances;
  instances.push_back(std::make_unique<Model>(std::string(path) + "|instance"));
  instances.back()->CopyFrom(*ToolSourceModel(path));
  return instances.back().get();
}

// The hooks that make the model cache read through the store.
inline ModelCacheHooks ToolModelHooks() {
  ModelCacheHooks hooks;
  hooks.getModel = &ToolSourceModel;
  hooks.getModelInstance = &ToolModelInstance;
  return hooks;
}

inline void ReleaseToolModelInstances() { GetToolModelStore().instances.clear(); }

}  // namespace caldrix
