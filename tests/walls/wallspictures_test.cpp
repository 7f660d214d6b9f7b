/*
 * Renders a guardrail, a closed edging and a rock border together and compares the views with
 * stored pictures. PictureRockRows loads the border's stone models on request and keeps them for
 * the length of the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "materials/objectpictures.h"
#include "mesh/modelsource.h"
#include "models/model.h"
#include "objects/proptemplates.h"
#include "walls/edging.h"
#include "walls/guardrail.h"
#include "walls/registertypes.h"
#include "walls/rockborder.h"

namespace caldrix {
namespace {

void RegisterAccessoriesAndWallsForPictures(CreatorRegistry& registry) {
  RegisterAccessories(registry);
  RegisterWalls(registry);
}

// The rows of rocks as the program's cache gives them: read once from the data library.
class PictureRockRows : public ModelProvider {
 public:
  const ModelSource* GetModel(std::string_view path) override {
    // The reference is to the slot in the map, so the first request fills it and later ones for
    // the same path return the same pointer, which stays valid while the provider lives.
    std::unique_ptr<Model>& model = models_[std::string(path)];
    if (!model) {
      model = std::make_unique<Model>(path);
      model->Load();
    }
    return model.get();
  }

 private:
  std::map<std::string, std::unique_ptr<Model>> models_;
};

using WallsPictureTest = test::ObjectPictureTest<RegisterAccessoriesAndWallsForPictures>;

// A guardrail bending round a corner behind a brick edging and a smooth rock border, as a user
// sees them.
TEST_F(WallsPictureTest, GuardrailEdgingAndRockBorder) {
  // The guardrail profile is static state; resetting it before and after keeps this picture and
  // other tests from affecting each other.
  Guardrail::ResetProfile();
  PictureRockRows rows;
  auto* guardrail = dynamic_cast<Guardrail*>(table.CreateObject(Guardrail::TypeId));
  auto* edging = dynamic_cast<Edging*>(table.CreateObject(Edging::TypeId));
  auto* border = dynamic_cast<RockBorder*>(table.CreateObject(RockBorder::TypeId));
  ASSERT_TRUE(guardrail && edging && border);
  guardrail->InitFromPoints({{-240, 0, -160}, {120, 0, -160}, {240, 0, -40}}, {0, 0, 0});
  guardrail->Update();
  EXPECT_GT(guardrail->triangleCount, 0u);
  edging->InitFromPoints({{-200, 0, 0}, {0, 0, 0}, {0, 0, 160}, {-200, 0, 160}}, {0, 0, 0, 0},
                         true);
  edging->Update();
  border->models = &rows;
  border->InitFromPoints({{40, 0, 40}, {140, 0, 80}, {220, 0, 180}}, {0, 0, 0}, false);
  border->Update();
  EXPECT_GT(border->rockVolume, 0.0f);
  objects = {guardrail, edging, border};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "guardrailedging",
                 {0, 0, 0}, 280, {-320, 220, 420}, {0, 0, -20});
  // objects holds bare pointers, so it is emptied before they are discarded. The border goes while
  // rows, which it points to, is still alive.
  objects.clear();
  table.DiscardNow(border);
  table.DiscardNow(edging);
  table.DiscardNow(guardrail);
  Guardrail::ResetProfile();
}

}  // namespace
}  // namespace caldrix
