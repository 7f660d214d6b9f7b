/*
 * Grows tree models from seed files and keeps them in a static list, so the pointers it hands out
 * last until StopTreeModels empties that list. StartTreeModels comes first, because it creates the
 * leaf library and registers it through SetLeafFormLibrary.
 */
#include "treemodels.h"

#include <memory>
#include <string>
#include <vector>

#include "models/model.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/planttreemodel.h"
#include "trees/treegenerator.h"

namespace caldrix {

namespace {

std::unique_ptr<LeafFormLibrary>& Leaves() {
  static std::unique_ptr<LeafFormLibrary> leaves;
  return leaves;
}

std::vector<std::unique_ptr<Model>>& Trees() {
  static std::vector<std::unique_ptr<Model>> trees;
  return trees;
}

}  // namespace

void StartTreeModels() {
  Leaves() = std::make_unique<LeafFormLibrary>();
  SetLeafFormLibrary(Leaves().get());
}

void StopTreeModels() {
  Trees().clear();
  ClearTreeMemoryCache();
  // The library is unregistered before it is destroyed, so the registered pointer never dangles.
  SetLeafFormLibrary(nullptr);
  Leaves().reset();
}

Model* BuildTreeModel(std::string_view seedPath, float ageMonths, uint32_t seasons,
                      uint32_t variation) {
  HDTreeSeed seed(seedPath);
  seed.LoadFile();
  // The list holds unique_ptrs, so its growth moves no model.
  Trees().push_back(std::make_unique<Model>(std::string(seedPath) + "|tree"));
  Model* model = Trees().back().get();
  model->Clear();
  // A grown tree counts as read, as one read back from the tree cache does.
  if (BuildPlantTreeModel(seed, ageMonths, seasons, variation, *model) && model->Root())
    model->flags |= kModelFileRead;
  return model;
}

}  // namespace caldrix
