/*
 * Answers questions about models from two sources: part prefixes are searched in the cached
 * library model of a path, while connection points come from the snap frames that a placed
 * accessory already holds. One shared object without state serves every caller.
 */
#include "accessories/accessoryplacement.h"

#include <string>
#include <string_view>
#include <vector>

#include "accessories/accessory.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "scene/placement.h"

namespace caldrix {

namespace {

class Models final : public PlacementModels {
 public:
  bool HasPartWithPrefix(const std::string& path, std::string_view prefix) override {
    Model* model = GetCachedModel(path);
    if (!model || !model->Root()) return false;
    model->RefreshTransforms();
    std::vector<FoundPart> found;
    model->Root()->FindByPrefix(prefix, found, Matrix::Identity, true);
    return !found.empty();
  }
  bool GetConnectors(Object& object, std::vector<Matrix>& points, Box3& modelBounds) override {
    auto* accessory = dynamic_cast<Accessory*>(&object);
    if (!accessory || !accessory->model() || accessory->snapFrames.empty()) return false;
    // The list is emptied only after the accessory has qualified, so a false result leaves both
    // outputs as the caller passed them.
    points.clear();
    for (const FoundPart& entry : accessory->snapFrames) points.push_back(entry.parentWorld);
    modelBounds = accessory->GetBox3();
    return true;
  }
};

}  // namespace

PlacementModels& AccessoryPlacementModels() {
  static Models models;
  return models;
}

}  // namespace caldrix
