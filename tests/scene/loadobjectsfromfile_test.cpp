/*
 * Loads the objects of a style file without putting them into the scene. WriteFile produces a real
 * file in a temporary folder, a version followed by an object block, and LoadObjectsFromFile reads
 * it back into a list that the caller then owns. Failures reach the user through the message
 * presenter, which the fixture replaces to record the texts.
 */
#include "scene/loadobjectsfromfile.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "commandfixture.h"
#include "objects/objectblock.h"
#include "persist/appservices.h"
#include "persist/filestream.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

class LoadObjectsFromFileTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Terrain needs a creator here because one test writes a terrain object into its file.
    ASSERT_TRUE(registry.AttachFactory(kTerrainTypeId, &terrainCreator));
    SetSuperFileMgr(&files);
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return static_cast<int>(kAnswerOk);
    });
  }
  void TearDown() override {
    // The presenter captures this fixture, so it must be detached before the fixture goes away.
    SetMessagePresenter({});
    SetSuperFileMgr(nullptr);
    CommandTest::TearDown();
  }
  // A style file of `version` holding `objects`; its data path.
  std::string WriteFile(uint32_t version, const std::vector<Object*>& objects) {
    const std::string path = PortableFromNative(temp.path() / "style.sty");
    FileStream out;
    EXPECT_TRUE(out.Open(path, FileStream::kCreate, TextMode::kDetect));
    PersistStream stream(&out, PersistStream::kWrite);
    stream.WriteUInt("FileVersion", version);
    WriteObjectBlock(stream, objects);
    // Closed before the path is handed out, so that the loader opens a finished file.
    out.Close();
    return path;
  }

  ThingCreator<Thing> terrainCreator{kTerrainTypeId};
  SuperFileMgr files;
  TempDir temp;
  std::vector<std::string> messages;
};

TEST_F(LoadObjectsFromFileTest, ObjectsAreReadWithoutTerrainUnderTheFilesVersion) {
  Thing* a = New("a");
  Thing* ground = New("ground", kTerrainTypeId);
  Thing* b = New("b", kFenceTypeId);
  const std::string path = WriteFile(400, {a, ground, b});
  // The originals are no longer needed once written; what the loader returns are new objects.
  for (Thing* t : {a, ground, b}) table.QueueDelete(t);

  // One entry is there beforehand: 1 + 2 loaded objects give 3, with the terrain left out.
  std::vector<Object*> objects{nullptr};  // appended to
  // Differs from the file's version 400, so the check for 416 below shows that loading leaves the
  // scene's own value in place.
  scene->loadFileVersion = 416;
  ASSERT_TRUE(LoadObjectsFromFile(*scene, path, objects));
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(static_cast<Thing*>(objects[1])->tag, "a");
  EXPECT_EQ(static_cast<Thing*>(objects[2])->tag, "b");
  EXPECT_EQ(scene->loadFileVersion, 416u);
  EXPECT_TRUE(InScene().empty());
  // The loaded objects are not in the scene, so the test disposes of them, starting at 1 because
  // entry 0 is null.
  for (size_t i = 1; i < objects.size(); ++i) table.QueueDelete(objects[i]);
  EXPECT_TRUE(messages.empty());
}

TEST_F(LoadObjectsFromFileTest, AMissingFileIsReported) {
  std::vector<Object*> objects;
  const std::string path = PortableFromNative(temp.path() / "missing.sty");
  EXPECT_FALSE(LoadObjectsFromFile(*scene, path, objects));
  EXPECT_TRUE(objects.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Chyba při otevření"), std::string::npos);
}

}  // namespace
}  // namespace caldrix::test
