#include "scene/sidebysidesave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/programsession.h"
#include "foundation/log.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "objects/typetable.h"
#include "persist/blockstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class SideBySideKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testkit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  }
  void TearDown() override { platform::SetProgramFolder({}); }
};

std::string Block(const std::vector<Object*>& objects, size_t chunk) {
  BlockStream block;
  PersistStream stream(&block, PersistStream::kWrite);
  if (chunk == 0) {
    WriteObjectBlock(stream, objects);
  } else {
    detail::WriteObjectBlockInChunks(stream, objects, chunk);
  }
  EXPECT_FALSE(stream.Failed()) << stream.failedKey();
  return std::string(block.data(), block.size());
}

// The objects of the program's own sample garden and a new object of every kind the program
// makes, each many times over and formatted side by side in small chunks (the same object at
// once on several threads among them), give the bytes the one-thread save gives.
TEST_F(SideBySideKindsTest, EveryKindSavesTheSameBytesSideBySide) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  const fs::path sample = fs::path(CALDRIX_SOURCE_DIR) / "data/samples/zahrada.oyp";
  ASSERT_TRUE(session.design().OpenDesign(PortableFromNative(sample), false, false));
  std::vector<Object*> kinds = session.scene().Objects().UpdateOrder();
  std::vector<Object*> made;
  std::set<std::string> names;
  for (const TypeInfo& info : GetTypeTable()) {
    if (!info.creates || !IsTypeKindOf(info.id, kObjectTypeId) ||
        !session.objects().registry().HasAttachedFactory(info.id))
      continue;
    Control* control = session.objects().CreateObject(info.id);
    if (!control) continue;
    ASSERT_TRUE(control->IsObject()) << info.name;
    auto* object = static_cast<Object*>(control);
    object->flags |= Object::kSavedWithDesign;
    made.push_back(object);
    names.insert(info.name);
  }
  // The families' kinds are all there (a registration that went missing would pass unseen).
  for (const char* name : {"Plant", "Hedge", "Region", "Path", "Patio", "Deck", "Railing",
                           "PathStairs", "Light", "StringLight", "BoxObj", "CustomModel",
                           "SeedEditor", "PhotoRegion", "Group"})
    EXPECT_TRUE(names.count(name)) << name;
  kinds.insert(kinds.end(), made.begin(), made.end());
  std::vector<Object*> objects;
  for (int copy = 0; copy < 12; ++copy) objects.insert(objects.end(), kinds.begin(), kinds.end());

  LogCapture log;
  const std::string expected = Block(objects, 0);
  for (size_t chunk : {1, 5, 64}) {
    const std::string bytes = Block(objects, chunk);
    ASSERT_EQ(bytes.size(), expected.size()) << chunk;
    EXPECT_TRUE(bytes == expected) << chunk;
  }
  for (Object* object : made) session.objects().DiscardNow(object);
  session.Stop();
}

}  // namespace
}  // namespace caldrix
