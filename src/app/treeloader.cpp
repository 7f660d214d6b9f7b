#include "app/treeloader.h"

#include <memory>

#include "app/app.h"
#include "app/resourceloader.h"
#include "app/subsystemhooks.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "persist/datapaths.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/planttreemodel.h"
#include "trees/treegenerator.h"
#include "ui/longwork.h"

namespace caldrix {

namespace {

constexpr uint32_t kGrowingTreeId = 30101;

}  // namespace

void InstallTreeSeedLoader(App& app) {
  ResourceLoader loader;
  loader.load = [](const std::string& key, uint32_t) -> Resource* {
    auto* seed = new HDTreeSeed(key);
    seed->LoadFile();
    return seed;
  };
  loader.makeEmpty = [](const std::string& name) -> Resource* { return new HDTreeSeed(name); };
  loader.isEmpty = [](const Resource& resource) {
    const auto* seed = dynamic_cast<const HDTreeSeed*>(&resource);
    return seed && !seed->loaded;
  };
  loader.reload = [](Resource& resource) {
    if (auto* seed = dynamic_cast<HDTreeSeed*>(&resource)) seed->LoadFile();
  };
  app.SetResourceLoader(ResourceKind::kTreeSeed, std::move(loader));
}

void AttachTreeGenerator(SubsystemHooks& hooks) {
  // The one leaf form library lives from the resource companions to the release of the
  // subsystems; steps already attached run first.
  auto library = std::make_shared<std::unique_ptr<LeafFormLibrary>>();
  hooks.createResourceCompanions = [library, before = hooks.createResourceCompanions] {
    if (before) before();
    *library = std::make_unique<LeafFormLibrary>();
    SetLeafFormLibrary(library->get());
  };
  hooks.releaseSubsystems = [library, before = hooks.releaseSubsystems] {
    if (before) before();
    ClearTreeMemoryCache();
    SetLeafFormLibrary(nullptr);
    library->reset();
  };
}

Resource* App::GetTreeModel(std::string_view seedPath, float ageMonths, uint32_t seasons,
                            uint32_t plantSeed) {
  auto* seed = dynamic_cast<HDTreeSeed*>(GetHDTreeSeed(seedPath));
  auto* model = dynamic_cast<Model*>(CreateModel(kTreeModelPrefix));
  if (!seed || !model) return model;
  if (LongWork* work = LongWork::Current())
    work->Step(0, 0, GetResString(kGrowingTreeId) + " " + GetFileNameOfPath(std::string(seedPath)));
  BuildPlantTreeModel(*seed, ageMonths, seasons, plantSeed, *model);
  return model;
}

}  // namespace caldrix
