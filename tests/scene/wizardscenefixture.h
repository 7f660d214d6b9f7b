#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/cmd.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"

namespace caldrix::test {

// What the design wizards' tests stand on: a family fixture `Base` (with its object `table`
// and stand-in `services`) under a real scene with an undo list, the data files of the source
// tree and a message box that only records what it was asked.
template <typename Base>
class WizardSceneTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    scene = std::make_unique<Scene>(this->table.AllocHandle(), &host);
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
      this->table.QueueDelete(object);
    }
    SetCmdServices(nullptr);
    cmdServices.reset();
    SetSceneServices(&this->services);
    scene.reset();
    this->table.FlushDeletes();
    SetSuperFileMgr(nullptr);
    Base::TearDown();
  }

  SuperFileMgr files;
  UndoList undo;
  CommandSceneHost host{undo};
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneCmdServices> cmdServices;
  std::vector<std::string> messages;
};

}  // namespace caldrix::test
