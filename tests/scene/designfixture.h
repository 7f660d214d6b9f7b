#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "scene/customdata.h"
#include "scene/designfile.h"
#include "scenefixture.h"
#include "support/tempdir.h"

namespace caldrix::test {

// UTF-16LE code units of ASCII text, as design files hold it.
inline std::string Wide(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// Replaces `file` with `bytes`, making its folders.
inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A design object with keys of its own: a size, a texture path, which it mounts from a design
// package on loading as object loaders do, and an optional note.
class SavingObject : public SceneTestObject {
 public:
  explicit SavingObject(const ObjectRef& handle) : SceneTestObject(handle, kPlantTypeId) {}
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    stream.WriteFloat("Size", size);
    stream.WritePath("Texture", texture);
    // Written as it stands, as some kinds write values of their own making.
    if (!note.empty()) stream.WriteEntry("Note", note);
  }
  void Load(PersistStream& stream) override {
    Object::Load(stream);
    stream.ReadFloat("Size", size);
    stream.ReadString("Texture", texture);
    if (!texture.empty()) stream.MountCustomData(texture);
  }
  float size = 1.0f;
  std::string texture;
  std::string note;
};

// One whole program's worth of design state: registry, object table, scene, settings and
// the design document, installed as the globals while it lives. Two worlds one after the
// other stand for two runs of the program.
struct DesignWorld {
  DesignWorld() {
    ClearPropTemplates();
    EXPECT_TRUE(RegisterObjectTypes(registry));
    EXPECT_TRUE(registry.AttachFactory(kPlantTypeId, &plantCreator));
    EXPECT_TRUE(registry.AttachFactory(kTerrainTypeId, &terrainCreator));
    SetObjectTable(&table);
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
    settings = std::make_unique<Settings>();
    design = std::make_unique<DesignFile>(*scene, *settings);
  }
  ~DesignWorld() {
    design.reset();
    SetSceneServices(nullptr);
    scene.reset();
    SetObjectTable(nullptr);
    ClearPropTemplates();
  }

  SavingObject* Add(float size, uint32_t priority, std::string texture = {}) {
    auto* object = static_cast<SavingObject*>(table.CreateObject(kPlantTypeId));
    object->size = size;
    object->updatePriority = priority;
    object->texture = std::move(texture);
    scene->AddObject(object);
    return object;
  }
  std::vector<SavingObject*> Objects() {
    std::vector<SavingObject*> out;
    for (Object* object : scene->Objects().UpdateOrder()) {
      if (auto* saving = dynamic_cast<SavingObject*>(object)) out.push_back(saving);
    }
    return out;
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  TestCreatorOf<SavingObject> plantCreator{kPlantTypeId};
  TestCreatorOf<FakeTerrain> terrainCreator{kTerrainTypeId};
  RecordingHost host;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<DesignFile> design;
};

// A private folder for designs, the data-file stack and a message recorder.
class DesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(stringsLoaded);
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    InstallCustomDataHooks(files.get());
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      messages.push_back(text);
      return kind == MessageKind::kQuestionYesNoCancel ? answer : kAnswerOk;
    });
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    InstallCustomDataHooks(nullptr);
    SetSuperFileMgr(nullptr);
  }

  // The portable path of a file in the test's folder.
  std::string PathOf(const std::string& name) const {
    return PortableFromNative(dir.path() / name);
  }
  // The native path of a data path ("Custom Data\..." and the like).
  static std::filesystem::path Native(const std::string& dataPath) {
    return *NativeFromPortable(GetFullDataPath(dataPath));
  }
  bool SawMessage(const std::string& part) const {
    for (const std::string& text : messages) {
      if (text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
  std::unique_ptr<SuperFileMgr> files;
  std::vector<std::string> messages;
  int answer = kAnswerCancel;
};

}  // namespace caldrix::test
