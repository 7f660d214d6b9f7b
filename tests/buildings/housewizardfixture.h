#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/registertypes.h"
#include "decks/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/cmd.h"
#include "objects/objectblock.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"
#include "support/tempdir.h"
#include "walls/registertypes.h"

namespace caldrix::test {

// What a house style holds: houses, decks and fences come from their families.
inline void RegisterHouseStyleKinds(CreatorRegistry& registry) {
  RegisterDecks(registry);
  RegisterWalls(registry);
  RegisterBuildings(registry);
}

// The families a house style holds over a real scene with an undo list, the data files of
// the source tree and a message box that only records what it was asked.
class HouseWizardTest : public FamilyTest<RegisterHouseStyleKinds> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
    cmdServices = std::make_unique<SceneCmdServices>(*scene);
    SetCmdServices(cmdServices.get());
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return static_cast<int>(kAnswerOk);
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    undo.Clear();
    const std::vector<Object*> left = scene->Objects().UpdateOrder();
    for (Object* object : left) {
      scene->RemoveObject(object);
      table.QueueDelete(object);
    }
    SetCmdServices(nullptr);
    cmdServices.reset();
    SetSceneServices(&services);
    scene.reset();
    table.FlushDeletes();
    SetSuperFileMgr(nullptr);
    FamilyTest::TearDown();
  }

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
  SuperFileMgr files;
  UndoList undo;
  CommandSceneHost host{undo};
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneCmdServices> cmdServices;
  std::vector<std::string> messages;
};

inline std::vector<Point3> HouseRect(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

}  // namespace caldrix::test
