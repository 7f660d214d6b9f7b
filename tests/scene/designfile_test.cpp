#include "scene/designfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "designfixture.h"
#include "support/deadline.h"
#include "support/unprivileged.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;

// What a loaded design holds, in update order: kind, size, layer and texture of each
// object, the layers and the type filter.
std::string Describe(DesignWorld& world) {
  std::string text;
  for (Object* object : world.scene->Objects().UpdateOrder()) {
    text += object->GetTypeName();
    if (auto* saving = dynamic_cast<SavingObject*>(object)) {
      text += " size=" + std::to_string(saving->size) + " layer=" + std::to_string(object->layer) +
              " texture=" + saving->texture;
    }
    text += "\n";
  }
  for (const Layer& layer : world.scene->layers.layers) {
    text += "layer " + layer.name + (layer.hidden ? " hidden" : "") + "\n";
  }
  for (uint32_t entry : world.scene->Objects().typeFilter) text += std::to_string(entry) + "\n";
  return text;
}

// A design of a terrain, three objects on two layers, a type filter and a price list.
void BuildSample(DesignWorld& world) {
  world.design->NewDocument();
  world.scene->layers.AddLayer("Stromy");
  world.scene->layers.layers[1].hidden = true;
  world.Add(1.5f, 0x17000001)->layer = 1;
  world.Add(2.25f, 0x17000002);
  world.Add(-0.5f, 0x17000003);
  world.scene->Objects().typeFilter = {static_cast<uint32_t>(kPlantTypeId) | 0x10000};
  world.design->priceList.entries = {{"Kůra", "m3", "12.5", "Mulč"}, {"Štěrk", "t", "30", ""}};
}

TEST(DesignVersionTest, DecodesOffsetsAndAcceptsOnly412To416) {
  struct Case {
    uint32_t stored;
    uint32_t version;
    bool accepted;
  };
  const Case cases[] = {{416, 416, true},  {412, 412, true},  {411, 411, false},
                        {417, 417, false}, {1416, 416, true}, {2416, 416, true},
                        {3416, 416, true}, {316, 316, false}, {600, 600, false}};
  for (const Case& c : cases) {
    const DesignVersion v = DecodeDesignVersion(c.stored);
    EXPECT_EQ(v.version, c.version) << c.stored;
    EXPECT_EQ(v.accepted, c.accepted) << c.stored;
  }
}

TEST_F(DesignTest, SavedFileHasItsFixedFirstLinesAndEnd) {
  DesignWorld world;
  BuildSample(world);
  const std::string file = PathOf("a.oyp");
  ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
  const std::string bytes = TempDir::Read(dir.path() / "a.oyp");
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.substr(2, 2 * 35), Wide("CustomDataOffset=0000000000000000\r\n"));
  EXPECT_EQ(bytes.substr(72, 2 * 17), Wide("FileVersion=416\r\n"));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x0A\x00", 2));
  EXPECT_NE(bytes.find(Wide("[PriceList]=\r\n")), std::string::npos);
  EXPECT_EQ(world.design->path, GetFullDataPath(file));
  EXPECT_FALSE(world.scene->modified);
  EXPECT_EQ(world.host.waitCursors, 2);  // the new design and the save
}

TEST_F(DesignTest, SaveAndReopenGiveAnEqualDesign) {
  const std::string file = PathOf("a.oyp");
  std::string before;
  {
    DesignWorld world;
    BuildSample(world);
    before = Describe(world);
    ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
  }
  DesignWorld world;
  ASSERT_TRUE(world.design->OpenDesign(file, true, true));
  EXPECT_EQ(Describe(world), before);
  ASSERT_EQ(world.design->priceList.entries.size(), 2u);
  EXPECT_EQ(world.design->priceList.entries[0][0], "Kůra");
  EXPECT_NE(world.scene->TerrainObject(), nullptr);
  EXPECT_FALSE(world.design->hasCustomData);
  EXPECT_FALSE(world.scene->modified);
  EXPECT_EQ(world.design->path, GetFullDataPath(file));
}

TEST_F(DesignTest, ADesignWithoutCustomDataRoundTripsByteForByte) {
  const std::string first = PathOf("first.oyp");
  const std::string second = PathOf("second.oyp");
  {
    DesignWorld world;
    BuildSample(world);
    ASSERT_TRUE(world.design->SaveDesign(first, false, false, false, true));
  }
  {
    DesignWorld world;
    ASSERT_TRUE(world.design->OpenDesign(first, false, false));
    ASSERT_TRUE(world.design->SaveDesign(second, false, false, false, true));
  }
  EXPECT_EQ(TempDir::Read(dir.path() / "first.oyp"), TempDir::Read(dir.path() / "second.oyp"));
}

TEST_F(DesignTest, RejectedVersionsLeaveTheSceneAndSayWhy) {
  DesignWorld world;
  BuildSample(world);
  const std::string file = PathOf("a.oyp");
  ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
  const std::string good = TempDir::Read(dir.path() / "a.oyp");
  const std::string before = Describe(world);
  struct Case {
    const char* version;
    const char* message;
  };
  const Case cases[] = {{"411", "much older version"},
                        {"417", "newer version"},
                        {"316", "Tervalo Plantara Meadow"},
                        {"600", "Nepodporovaná verze"}};
  for (const Case& c : cases) {
    std::string bytes = good;
    const size_t at = bytes.find(Wide("FileVersion=416"));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, Wide("FileVersion=416").size(),
                  Wide(std::string("FileVersion=") + c.version));
    WriteBytes(dir.path() / "bad.oyp", bytes);
    messages.clear();
    EXPECT_FALSE(world.design->OpenDesign(PathOf("bad.oyp"), false, false)) << c.version;
    EXPECT_TRUE(SawMessage(c.message)) << c.version;
    EXPECT_EQ(Describe(world), before) << c.version;
  }
  // UTF-16 text without its byte-order mark reads as 8-bit text and finds no version.
  WriteBytes(dir.path() / "nomark.oyp", good.substr(2));
  messages.clear();
  EXPECT_FALSE(world.design->OpenDesign(PathOf("nomark.oyp"), false, false));
  EXPECT_TRUE(SawMessage("Nepodporovaná verze"));
  EXPECT_EQ(Describe(world), before);
  // A missing file.
  messages.clear();
  EXPECT_FALSE(world.design->OpenDesign(PathOf("missing.oyp"), false, false));
  EXPECT_TRUE(SawMessage("Chyba při otevření"));
}

// Whatever stands at the path, opening answers in good time: a pipe, a device and a folder
// fail with the open error; 20 MB of blank lines, or one line of 20 MB after a valid head or
// inside the settings, open as an empty design. The limit is far above what reading such files
// costs on the slowest build: it catches readers that wait, loop or read the file again for
// every line or every key.
TEST_F(DesignTest, OddFilesOpenOrFailInGoodTime) {
  const std::string head =
      "\xFF\xFE" + Wide("CustomDataOffset=0000000000000000\r\nFileVersion=416\r\n");
  std::string blank = head;
  blank.reserve(head.size() + (20u << 20));
  while (blank.size() < head.size() + (20u << 20)) blank += Wide("\r\n");
  WriteBytes(dir.path() / "blank.oyp", blank);
  blank.clear();
  const std::string longLine = Wide(std::string(10u << 20, 'x'));
  WriteBytes(dir.path() / "long.oyp", head + longLine);
  WriteBytes(dir.path() / "longsettings.oyp", head + Wide("[Settings]=606\r\nJunk=") + longLine);
  ASSERT_TRUE(MakePipe(dir.path() / "pipe.oyp"));
  fs::create_directories(dir.path() / "folder.oyp");
  struct Case {
    std::string path;
    bool opens;
  } cases[] = {
      {PathOf("pipe.oyp"), false}, {"\\dev\\zero", false},     {PathOf("folder.oyp"), false},
      {PathOf("blank.oyp"), true}, {PathOf("long.oyp"), true}, {PathOf("longsettings.oyp"), true},
  };
  for (const Case& c : cases) {
    DesignWorld world;
    messages.clear();
    FinishWithin(60, "opening " + c.path, [&] {
      EXPECT_EQ(world.design->OpenDesign(c.path, false, false), c.opens) << c.path;
    });
    if (c.opens) {
      EXPECT_EQ(world.scene->Objects().UpdateOrder().size(), 1u) << c.path;  // the terrain
    } else {
      EXPECT_TRUE(SawMessage("Chyba při otevření")) << c.path;
    }
  }
}

TEST_F(DesignTest, OlderFamilyDesignNeverReplacesAnExistingDocument) {
  DesignWorld world;
  BuildSample(world);
  const std::string userFolder = GetUserDataFolder();
  const std::string older = userFolder + "garden.tvx";
  ASSERT_TRUE(world.design->SaveDesign(older, false, true, false, false));
  std::string bytes = TempDir::Read(Native(older));
  const size_t at = bytes.find(Wide("FileVersion=416"));
  bytes.replace(at, Wide("FileVersion=416").size(), Wide("FileVersion=1415"));
  WriteBytes(Native(older), bytes);

  ASSERT_TRUE(world.design->OpenDesign(older, false, false));
  EXPECT_EQ(world.design->path, userFolder + "garden.oyp");
  EXPECT_FALSE(world.design->needsSaveAs);
  EXPECT_TRUE(world.scene->modified);
  EXPECT_TRUE(world.design->changedSinceBackup);

  WriteBytes(Native(userFolder + "garden.oyp"), "mine");
  ASSERT_TRUE(world.design->OpenDesign(older, false, false));
  EXPECT_TRUE(world.design->needsSaveAs);
  // Saving on asks for a name; cancelling it writes nothing.
  answer = kAnswerYes;
  EXPECT_FALSE(world.design->QuerySaveChanges(6205));
  EXPECT_EQ(TempDir::Read(Native(userFolder + "garden.oyp")), "mine");
}

TEST_F(DesignTest, SaveIntoReadOnlyFolderFailsAndKeepsTheTarget) {
  DesignWorld world;
  BuildSample(world);
  fs::create_directories(dir.path() / "locked");
  WriteBytes(dir.path() / "locked" / "a.oyp", "old bytes");
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const std::string target = PathOf("locked/a.oyp");
  const int code = RunUnprivileged([&] {
    messages.clear();
    if (world.design->SaveDesign(target, false, false, false, true)) return 1;
    if (!SawMessage("pouze pro čtení")) return 2;
    return 0;
  });
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  if (code == 77) GTEST_SKIP() << "privileges could not be dropped";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(TempDir::Read(dir.path() / "locked" / "a.oyp"), "old bytes");
}

TEST_F(DesignTest, FullDiskFailsTheSaveAndKeepsTheTarget) {
  DesignWorld world;
  BuildSample(world);
  for (int i = 0; i < 5000; ++i) world.design->priceList.entries.push_back({"a", "b", "c", "d"});
  WriteBytes(dir.path() / "a.oyp", "old bytes");
  const std::string target = PathOf("a.oyp");
  const int code = RunUnprivileged([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    messages.clear();
    if (world.design->SaveDesign(target, false, false, false, true)) return 1;
    if (!SawMessage("dost volného místa")) return 2;
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "privileges could not be dropped";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(TempDir::Read(dir.path() / "a.oyp"), "old bytes");
}

TEST_F(DesignTest, AFolderInTheTargetsPlaceFailsWithAMessage) {
  DesignWorld world;
  BuildSample(world);
  world.scene->modified = true;
  fs::create_directories(dir.path() / "a.oyp");
  EXPECT_FALSE(world.design->SaveDesign(PathOf("a.oyp"), false, false, false, true));
  EXPECT_FALSE(messages.empty());
  EXPECT_TRUE(fs::is_directory(dir.path() / "a.oyp"));
  EXPECT_TRUE(world.scene->modified);
  EXPECT_TRUE(world.design->IsUntitled());
}

TEST_F(DesignTest, QuerySaveChangesFollowsTheAnswer) {
  DesignWorld world;
  BuildSample(world);
  EXPECT_TRUE(world.design->QuerySaveChanges(6205));  // nothing changed
  world.scene->modified = true;
  answer = kAnswerNo;
  EXPECT_TRUE(world.design->QuerySaveChanges(6205));
  answer = kAnswerCancel;
  EXPECT_FALSE(world.design->QuerySaveChanges(6205));
  answer = kAnswerYes;  // untitled, and the default host's save dialog is cancelled
  EXPECT_FALSE(world.design->QuerySaveChanges(6205));
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(DesignTest, TheSampleDesignOfTheLibraryOpens) {
  DesignWorld world;
  const std::string sample =
      PortableFromNative(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp");
  ASSERT_TRUE(world.design->OpenDesign(sample, false, false));
  EXPECT_EQ(world.scene->layers.Count(), 2);
  // The plants open here; the deck and the fence wait for their libraries.
  EXPECT_EQ(world.Objects().size(), 3u);
  EXPECT_EQ(world.design->priceList.entries.size(), 2u);
  EXPECT_FALSE(world.design->hasCustomData);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(DesignTest, ARecoveryCopyIsWrittenOnlyForAModifiedDesignAtRest) {
  DesignWorld world;
  BuildSample(world);
  const std::string copy = PathOf("recovery/Recovery.oyp");
  EXPECT_FALSE(world.design->WriteRecoveryCopy(copy));  // nothing changed
  world.scene->modified = true;
  world.design->loadCounter = 1;  // a design half read
  EXPECT_FALSE(world.design->WriteRecoveryCopy(copy));
  world.design->loadCounter = 0;
  ASSERT_TRUE(world.design->WriteRecoveryCopy(copy));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "recovery" / "Recovery.oyp"));
  // The copy leaves the design as it was.
  EXPECT_TRUE(world.scene->modified);
  EXPECT_TRUE(world.design->IsUntitled());
}

}  // namespace
}  // namespace caldrix::test
