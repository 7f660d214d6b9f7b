#pragma once

#include <string_view>

#include "mesh/modelsource.h"

namespace caldrix {

class Model;

// The application's model cache as the model library reaches it: the loaded source model of a
// data path, and a new instance of it. The application installs the hooks at start-up;
// without them both answer null.
struct ModelCacheHooks {
  Model* (*getModel)(std::string_view path) = nullptr;
  Model* (*getModelInstance)(std::string_view path) = nullptr;
};
void SetModelCacheHooks(const ModelCacheHooks& hooks);
// The source model of `path` (loaded once, the default model standing in for a missing file).
Model* GetCachedModel(std::string_view path);
// A new instance of the model of `path`, held by the cache; the caller adds its reference.
Model* GetModelInstance(std::string_view path);

// Library models for the shared builders (railing posts, caps, rock borders), from the cache.
class CachedModelProvider final : public ModelProvider {
 public:
  const ModelSource* GetModel(std::string_view dataPath) override;
};

}  // namespace caldrix
