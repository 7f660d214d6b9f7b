#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/registertypes.h"
#include "decks/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objectblock.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "scene/scene.h"
#include "scene/wizardscenefixture.h"
#include "support/tempdir.h"
#include "walls/registertypes.h"

namespace caldrix::test {

// What a house style holds: houses, decks and fences come from their families.
inline void RegisterHouseStyleKinds(CreatorRegistry& registry) {
  RegisterDecks(registry);
  RegisterWalls(registry);
  RegisterBuildings(registry);
}

// The families a house style holds, under a real scene.
class HouseWizardTest : public WizardSceneTest<FamilyTest<RegisterHouseStyleKinds>> {
 protected:
  // A style file of one house with the given corners; its full path.
  std::string WriteHouseStyle(const std::vector<Point3>& corners) {
    auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
    EXPECT_NE(house, nullptr);
    house->SetFromPoints(corners);
    house->Update();
    const std::string path = (dir.path() / "house.sty").string();
    FileStream file;
    EXPECT_TRUE(file.OpenReplacement(path, TextMode::kDetect).ok());
    {
      PersistStream stream(&file, PersistStream::kWrite);
      stream.WriteUInt("FileVersion", 416);
      WriteObjectBlock(stream, {house});
    }
    EXPECT_TRUE(file.Commit().ok());
    table.QueueDelete(house);
    return path;
  }

  std::vector<Building*> Houses() const {
    std::vector<Building*> houses;
    for (Object* object : scene->Objects().UpdateOrder())
      if (auto* house = dynamic_cast<Building*>(object)) houses.push_back(house);
    return houses;
  }

  TempDir dir;
};

inline std::vector<Point3> HouseRect(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

}  // namespace caldrix::test
