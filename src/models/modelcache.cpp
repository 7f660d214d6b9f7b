/*
 * Forwards lookups to a copy of the hooks kept in one global, testing each pointer on its own;
 * GetModel goes through GetCachedModel, so it hands out the source model, not a new instance.
 */
#include "models/modelcache.h"

#include "models/model.h"

namespace caldrix {

namespace {

ModelCacheHooks g_hooks;

}  // namespace

void SetModelCacheHooks(const ModelCacheHooks& hooks) { g_hooks = hooks; }

Model* GetCachedModel(std::string_view path) {
  return g_hooks.getModel ? g_hooks.getModel(path) : nullptr;
}

Model* GetModelInstance(std::string_view path) {
  return g_hooks.getModelInstance ? g_hooks.getModelInstance(path) : nullptr;
}

const ModelSource* CachedModelProvider::GetModel(std::string_view dataPath) {
  return GetCachedModel(dataPath);
}

}  // namespace caldrix
