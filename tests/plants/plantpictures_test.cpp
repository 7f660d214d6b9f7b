#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "materials/objectpictures.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/objecttable.h"
#include "persist/datapaths.h"
#include "plants/hedge.h"
#include "plants/plantdefaults.h"
#include "plants/plantfill.h"
#include "plants/plantrow.h"
#include "plants/plantvariants.h"
#include "plants/registertypes.h"

namespace caldrix {
namespace {

// The plant groups and the hedge over the program's own plant library.
class PlantPictureTest : public test::ObjectPictureTest<RegisterPlants> {
 protected:
  void SetUp() override {
    ObjectPictureTest::SetUp();
    ModelCacheHooks hooks;
    hooks.getModel = &PictureSource;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      pictureInstances.push_back(std::make_unique<Model>(MakeRelativeDataPath(path) + "|" +
                                                         std::to_string(pictureInstances.size())));
      pictureInstances.back()->CopyFrom(*PictureSource(path));
      return pictureInstances.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    for (Object* object : objects) table.QueueDelete(object);
    objects.clear();
    table.FlushDeletes();
    GetPlantModelCache().Clear();
    GetPlantDefaults().Clear();
    SetModelCacheHooks({});
    pictureInstances.clear();
    pictureSources.clear();
    ObjectPictureTest::TearDown();
  }
  static Model* PictureSource(std::string_view path) {
    auto& slot = pictureSources[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      slot->Load();
    }
    return slot.get();
  }
  template <typename T>
  T* Make(const std::vector<Point3>& points, bool closed) {
    auto* object = dynamic_cast<T*>(table.CreateObject(T::TypeId));
    object->Outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                  closed);
    objects.push_back(object);
    return object;
  }

  static inline std::map<std::string, std::unique_ptr<Model>> pictureSources;
  static inline std::vector<std::unique_ptr<Model>> pictureInstances;
};

// A bed of gerberas, a row of leopard's bane along it and an L-shaped juniper hedge behind
// them, as a user sees them: symbols and the hedge's top in plan, plants and the hedge's
// rounded body with its leaves in perspective.
TEST_F(PlantPictureTest, FillRowAndHedgeInPlanAndPerspective) {
  auto* fill = Make<PlantFill>({{-200, 0, 0}, {-20, 0, 0}, {-20, 0, 160}, {-200, 0, 160}}, true);
  fill->MaxPlants = 40;
  auto* row = Make<PlantRow>({{-200, 0, -60}, {200, 0, -60}}, false);
  row->NumPlants = 8;
  auto* hedge = dynamic_cast<Hedge*>(table.CreateObject(Hedge::TypeId));
  objects.push_back(hedge);
  hedge->InitFromPoints({{40, 0, 180}, {220, 0, 180}, {220, 0, -20}}, {0, 0, 0});
  for (Object* object : objects) object->Update();
  ASSERT_EQ(row->Placed.size(), 8u);
  ASSERT_GT(fill->Placed.size(), 20u);
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "plantgroups",
                 {0, 0, 60}, 260, {-150, 260, -420}, {0, 20, 60});
}

}  // namespace
}  // namespace caldrix
