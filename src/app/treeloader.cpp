#include "app/treeloader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/resourceloader.h"
#include "app/subsystemhooks.h"
#include "foundation/log.h"
#include "models/model.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "plants/plant.h"
#include "plants/plantpreview.h"
#include "platform/text.h"
#include "trees/backgroundtreegrower.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/planttreemodel.h"
#include "trees/treegenerator.h"

namespace caldrix {

namespace {

// The seeds of the starter library's trees.
constexpr std::string_view kStarterSeedFolder = "data\\hdplant\\form\\";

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
  // The one leaf form library and the background grower live from the resource companions to
  // the release of the subsystems; steps already attached run first.
  auto library = std::make_shared<std::unique_ptr<LeafFormLibrary>>();
  auto grower = std::make_shared<std::unique_ptr<BackgroundTreeGrower>>();
  hooks.createResourceCompanions = [library, grower, before = hooks.createResourceCompanions] {
    if (before) before();
    *library = std::make_unique<LeafFormLibrary>();
    SetLeafFormLibrary(library->get());
    *grower = std::make_unique<BackgroundTreeGrower>();
    SetBackgroundTreeGrower(grower->get());
  };
  hooks.releaseSubsystems = [library, grower, before = hooks.releaseSubsystems] {
    if (before) before();
    // The tree being grown is waited for; the trees still queued are grown another time.
    grower->reset();
    ClearTreeMemoryCache();
    SetLeafFormLibrary(nullptr);
    library->reset();
  };
}

void QueueStarterTrees(App& app) {
  BackgroundTreeGrower* grower = GetBackgroundTreeGrower();
  SuperFileMgr* files = GetSuperFileMgr();
  if (!grower || !files) return;
  std::vector<std::string> paths;
  files->ListFilesOfKind(kFileKindTree, GetFullDataPath(kStarterSeedFolder), paths);
  // The plant tool's own plant first: it is the one a user places first.
  const std::string first = MakeRelativeDataPath(Plant::kDefaultPlantPath);
  std::stable_partition(paths.begin(), paths.end(), [&](const std::string& path) {
    return platform::EqualsNoCase(MakeRelativeDataPath(path), first);
  });
  size_t queued = 0;
  for (const std::string& path : paths) {
    const std::string relative = MakeRelativeDataPath(path);
    auto* seed = dynamic_cast<HDTreeSeed*>(app.GetHDTreeSeed(relative));
    if (!seed) continue;
    const NewPlantTree tree = GetNewPlantTree(relative);
    if (grower->QueuePlantTree(*seed, tree.ageMonths, tree.seasons, 0)) ++queued;
    if (!platform::EqualsNoCase(relative, first)) continue;
    // The plant tool's page shows its plant's preview strip: the mature tree in each season.
    for (uint32_t season : kPlantStripSeasons) {
      if (grower->QueuePlantTree(*seed, kPlantStripAge, season, 0)) ++queued;
    }
  }
  if (queued > 0) LogMessage("%zu trees of the starter library are grown ahead", queued);
}

bool TakeGrownTree() {
  BackgroundTreeGrower* grower = GetBackgroundTreeGrower();
  return grower && grower->TakeFinished();
}

Resource* App::GetTreeModel(std::string_view seedPath, float ageMonths, uint32_t seasons,
                            uint32_t plantSeed) {
  auto* seed = dynamic_cast<HDTreeSeed*>(GetHDTreeSeed(seedPath));
  auto* model = dynamic_cast<Model*>(CreateModel(kTreeModelPrefix));
  if (!seed || !model) return model;
  BuildPlantTreeModel(*seed, ageMonths, seasons, plantSeed, *model);
  return model;
}

}  // namespace caldrix
