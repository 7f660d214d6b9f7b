/*
 * Joins the application's resource cache and the model library in both directions: the App gets a
 * loader that makes `Model` resources, and the library gets hooks that find models and the frame
 * clock through the App.
 */
#include "app/modelloader.h"

#include "app/app.h"
#include "app/resourceloader.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modellodset.h"

namespace caldrix {

namespace {

Model* AsModel(Resource* resource) { return dynamic_cast<Model*>(resource); }

}  // namespace

void InstallModelLoader(App& app) {
  ResourceLoader loader;
  loader.load = [](const std::string& key, uint32_t) -> Resource* {
    auto* model = new Model(key);
    model->Load();
    return model;
  };
  loader.copy = [](const Resource& source, const std::string& name) -> Resource* {
    auto* model = new Model(name);
    // A source of another type gives an empty model under the new name, not null.
    if (auto* from = dynamic_cast<const Model*>(&source))
      model->CopyFrom(const_cast<Model&>(*from));
    else
      model->Clear();
    return model;
  };
  loader.makeEmpty = [](const std::string& name) -> Resource* {
    auto* model = new Model(name);
    model->Clear();
    return model;
  };
  app.SetResourceLoader(ResourceKind::kModel, std::move(loader));

  ModelCacheHooks hooks;
  // The App is looked up at call time, not captured, so without one the hook answers null.
  hooks.getModel = [](std::string_view path) {
    App* current = GetApp();
    return current ? AsModel(current->GetModel(path)) : nullptr;
  };
  hooks.getModelInstance = [](std::string_view path) {
    App* current = GetApp();
    return current ? AsModel(current->GetModelInstance(path)) : nullptr;
  };
  SetModelCacheHooks(hooks);
  // Without an App both clock functions read 0.
  SetLodClock(
      [] {
        App* current = GetApp();
        return current ? static_cast<double>(current->frameTime()) : 0.0;
      },
      [] {
        App* current = GetApp();
        return current ? current->frameCounter() : 0u;
      });
}

}  // namespace caldrix
