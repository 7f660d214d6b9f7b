#include "plants/plantpreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/materiallibrary.h"

namespace caldrix {
namespace {

// A plant folder whose description marks procedural models in its "_DensivoCxm" column.
class PlantPreviewTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutInf("data/hdplant/plants.inf",
           "Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\t_DensivoCxm\n"
           "maple.cxm\tStromy\tJavor\tAcer\t5\t40\t1\n"
           "box.cxm\tKere\tZimostraz\tBuxus\t5\t20\t0\n");
    PutInf("data/plant/plants.inf",
           "Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\tMatureHeight\n"
           "rose.cxm\tKere\tRuze\tRosa\t5\t20\t30\n");
    Start();
  }
};

// Tree seeds are procedural; models are when their folder's "_DensivoCxm" value is positive.
TEST_F(PlantPreviewTest, ProceduralPlantsAreKnownByKindAndDescription) {
  struct Case {
    const char* item;
    bool procedural;
  };
  const std::vector<Case> cases = {{"data\\hdplant\\form\\birch.hdt", true},
                                   {"data\\hdplant\\maple.cxm", true},
                                   {"data\\hdplant\\box.cxm", false},
                                   {"data\\plant\\rose.cxm", false},
                                   {"data\\plant\\unknown.cxm", false},
                                   {"data\\textures\\bark.jpg", false}};
  for (const Case& c : cases) EXPECT_EQ(IsProceduralPlantModel(c.item), c.procedural) << c.item;
}

// Without a render device nothing can be drawn: no strip.
TEST_F(PlantPreviewTest, NoStripWithoutADevice) {
  EXPECT_TRUE(RenderPlantSeasonStrip("data\\hdplant\\maple.cxm").IsEmpty());
}

}  // namespace
}  // namespace caldrix
