#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "designfixture.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/datpackageformat.h"
#include "persist/defaultfolders.h"
#include "persist/filestream.h"
#include "persist/nativepath.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;

class RecordingDesignHost : public DesignHost {
 public:
  void ResizeTerrain(float width, float depth) override { sizes.push_back({width, depth}); }
  std::vector<std::pair<float, float>> sizes;
};

class BackupTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    world = std::make_unique<DesignWorld>();
    world->design->NewDocument();
    world->Add(1.0f, 0x17000001);
    Settings& settings = *world->settings;
    settings.AutoBackupEnabled = true;
    settings.AutoBackupFreq = 10;
    settings.AutoBackupNumFiles = 3;
    settings.AutoBackupDir = PathOf("backups") + "\\";
    world->design->path = PathOf("garden.oyp");
    world->design->changedSinceBackup = true;
  }
  // Moves the frame clock on past the backup interval.
  void Later() { world->host.clock += 601.0f; }
  fs::path Backup(int index) const {
    return dir.path() / "backups" / ("garden_AutoBackup_" + std::to_string(index) + ".oyp");
  }

  std::unique_ptr<DesignWorld> world;
};

TEST_F(BackupTest, BackupsWaitForAChangeAndTheIntervalThenRotate) {
  EXPECT_FALSE(world->design->AutoBackup());  // the interval has not passed
  Later();
  world->design->changedSinceBackup = false;
  EXPECT_FALSE(world->design->AutoBackup());  // nothing changed
  for (int i = 0; i < 3; ++i) {
    world->design->changedSinceBackup = true;
    Later();
    ASSERT_TRUE(world->design->AutoBackup()) << i;
    EXPECT_TRUE(fs::exists(Backup(i))) << i;
    EXPECT_FALSE(world->design->changedSinceBackup);
  }
  // All three exist: the oldest is replaced.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(Backup(0), now - std::chrono::hours(1));
  fs::last_write_time(Backup(1), now - std::chrono::hours(3));
  fs::last_write_time(Backup(2), now - std::chrono::hours(2));
  EXPECT_EQ(world->design->NextBackupPath(), PathOf("backups/garden_AutoBackup_1.oyp"));
  // A backup leaves the design's own path and modified flag alone.
  EXPECT_EQ(world->design->path, PathOf("garden.oyp"));
}

// Backups of designs that share a name (in two folders, or untitled) never replace each
// other's, nor backups no design claims; a design keeps rotating over its own.
TEST_F(BackupTest, DesignsOfOneNameNeverReplaceEachOthersBackups) {
  auto backUp = [&] {
    world->design->changedSinceBackup = true;
    Later();
    return world->design->AutoBackup();
  };
  auto backups = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path() / "backups")) {
      files[entry.path().filename().string()] = TempDir::Read(entry.path());
    }
    return files;
  };
  // Two backups that no owner claims (an older program's) are left alone.
  WriteBytes(dir.path() / "backups" / "garden_AutoBackup_0.oyp", "old backup");
  WriteBytes(dir.path() / "backups" / "garden_2_AutoBackup_1.oyp", "old backup");
  world->design->path = PathOf("one/garden.oyp");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(backUp()) << i;
  world->design->path = PathOf("two/garden.oyp");
  const auto beforeTwo = backups();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(backUp()) << i;
  for (const auto& [name, bytes] : beforeTwo) {
    EXPECT_EQ(backups().at(name), bytes) << name;
  }
  const auto files = backups();
  for (const char* name : {"garden_3_AutoBackup_0.oyp", "garden_3_AutoBackup_2.oyp",
                           "garden_4_AutoBackup_0.oyp", "garden_4_AutoBackup_2.oyp"})
    EXPECT_TRUE(files.count(name)) << name;
  // Back to the first design: its own set, none of the second's.
  world->design->path = PathOf("one/garden.oyp");
  EXPECT_EQ(world->design->NextBackupPath().find(PathOf("backups/garden_3_AutoBackup_")), 0u);

  // Two untitled designs, even started within one second.
  std::set<std::string> untitled;
  for (int design = 0; design < 2; ++design) {
    world->design->ResetDocument();
    ASSERT_TRUE(world->design->IsUntitled());
    const auto before = backups();
    ASSERT_TRUE(backUp()) << design;
    for (const auto& [name, bytes] : before) EXPECT_EQ(backups().at(name), bytes) << name;
    const std::string backup = world->design->NextBackupPath();
    EXPECT_NE(backup.find(DesignFile::UntitledName() + "_"), std::string::npos) << backup;
    untitled.insert(backup.substr(0, backup.rfind('_')));
  }
  EXPECT_EQ(untitled.size(), 2u);
}

TEST_F(BackupTest, ABackupOfABackupIsNeverMade) {
  world->design->path = PathOf("garden_AUTOBACKUP_2.oyp");
  Later();
  EXPECT_FALSE(world->design->AutoBackup());
  EXPECT_TRUE(world->design->changedSinceBackup);
}

TEST_F(BackupTest, AFailedBackupKeepsTheDesignChangedSinceBackup) {
  std::ofstream(dir.path() / "backups") << "a file where the folder should be";
  Later();
  EXPECT_FALSE(world->design->AutoBackup());
  EXPECT_TRUE(world->design->changedSinceBackup);
  EXPECT_TRUE(SawMessage("záložního souboru"));
  // The next try waits for the next interval instead of repeating every frame.
  messages.clear();
  EXPECT_FALSE(world->design->AutoBackup());
  EXPECT_TRUE(messages.empty());
}

TEST(DrawingSizeTest, ScalesAndClampsEachSide) {
  Settings settings;
  struct Case {
    float world, paper, w, d, width, depth;
  };
  const Case cases[] = {{1, 1, 1000, 10, 1000, 32},
                        {48, 1, 100, 50, 4800, 2400},
                        {1000, 1, 100, 100, 36000, 36000},
                        {1, 0, 500, 600, 500, 600}};
  for (const Case& c : cases) {
    settings.PrintScaleWorld = c.world;
    settings.PrintScalePaper = c.paper;
    settings.DrawingSize = {c.w, c.d};
    float width = 0;
    float depth = 0;
    GetDrawingSize(settings, width, depth);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(depth, c.depth);
  }
}

TEST_F(DesignTest, ResetLeavesOnlyAFreshTerrainOfTheDrawingSize) {
  DesignWorld world;
  RecordingDesignHost host;
  DesignFile design(*world.scene, *world.settings, &host);
  design.NewDocument();
  world.Add(1.0f, 0x17000001);
  world.scene->layers.AddLayer("Druhá");
  world.scene->modified = true;
  host.sizes.clear();
  design.ResetDocument();
  ASSERT_EQ(world.scene->Objects().Size(), 1u);
  EXPECT_TRUE(world.scene->Objects().UpdateOrder()[0]->IsTerrain());
  EXPECT_EQ(world.scene->layers.Count(), 1);
  EXPECT_FALSE(world.scene->modified);
  EXPECT_TRUE(design.IsUntitled());
  ASSERT_EQ(host.sizes.size(), 1u);
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingSize(*world.settings, width, depth);
  EXPECT_FLOAT_EQ(host.sizes[0].first, width);
  EXPECT_FLOAT_EQ(host.sizes[0].second, depth);
  // No template ships in the library: a plain new design stays.
  design.NewFromTemplate();
  EXPECT_EQ(world.scene->Objects().Size(), 1u);
}

// A cleared design takes the default price list, past the line of column titles that every
// saved price list begins with.
TEST_F(DesignTest, ResetReadsTheDefaultPriceListPastItsHeader) {
  const std::string folder = GetDefaultFolder(10);  // the price lists
  ASSERT_TRUE(CreateFolderPath(folder));
  {
    FileStream file;
    ASSERT_TRUE(
        file.Open(folder + "Default Price List.lst", FileStream::kCreate, TextMode::kDetect));
    for (const char* line :
         {"Kategorie\tSystémový popis\tPopis\tJednotková cena", "Pool\tWater\tVoda\t2.5", "[End]"})
      file.WriteLine(line);
  }
  DesignWorld world;
  RecordingDesignHost host;
  DesignFile design(*world.scene, *world.settings, &host);
  design.ResetDocument();
  EXPECT_EQ(design.priceList.entries,
            (std::vector<PriceList::Entry>{{"Pool", "Water", "Voda", "2.5"}}));
  // The tests after this one in the same run start without a default price list.
  if (const auto native = NativeFromPortable(folder + "Default Price List.lst")) {
    std::error_code ignored;
    std::filesystem::remove(*native, ignored);
  }
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(DesignTest, ANewMetricDesignRoundsInchDefaultsAndAFileStartsFromTheExactOnes) {
  DesignWorld world;
  std::vector<Prop>& props = GetPropTemplate(kPlantTypeId);
  props = {MakeTemplateTitle("Rostlina"),
           Prop::MakeFloat(36, kUnitLength, 36, 2, 0, 1200, "Šířka")};
  RegisterPropTemplate(kPlantTypeId, &props);
  world.design->NewDocument();
  ASSERT_TRUE(world.settings->Metric);
  EXPECT_NEAR(ParseCDouble(props[1].value) * 2.54, 90.0, 1e-3);  // not 91.44 cm
  // Opening a design starts from the exact values: keys a file leaves out read alike.
  world.design->ResetDocument();
  EXPECT_EQ(props[1].value, "36.000000");
}

TEST_F(DesignTest, TheTemplateOpensAsAnUntitledDesign) {
  std::string bytes;
  {
    DesignWorld world;
    world.design->NewDocument();
    world.Add(4.0f, 0x17000001);
    world.Add(5.0f, 0x17000002);
    ASSERT_TRUE(world.design->SaveDesign(PathOf("t.oyp"), false, true, false, false));
    bytes = TempDir::Read(dir.path() / "t.oyp");
  }
  // The library's template, served from a package layer.
  const std::string package = GetFullDataPath("Custom Data\\scene\\custom99.dat");
  WriteBytes(Native(package), BuildDatPackage({{"data\\template\\template.oyp", bytes}}));
  ASSERT_TRUE(files->MountDesignPackage(package));

  // Temporary files other tests' failed saves left behind are not this one's.
  auto temporaryFiles = [] {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& item :
         std::filesystem::directory_iterator(Native("Custom Data\\temp"), error)) {
      if (item.path().extension() == ".tmp") names.insert(item.path().string());
    }
    return names;
  };
  const std::set<std::string> before = temporaryFiles();
  DesignWorld world;
  world.design->NewFromTemplate();
  ASSERT_EQ(world.Objects().size(), 2u);
  EXPECT_EQ(world.Objects()[0]->size, 4.0f);
  EXPECT_TRUE(world.design->IsUntitled());
  EXPECT_FALSE(world.scene->modified);
  // The temporary copy is gone.
  EXPECT_EQ(temporaryFiles(), before);
}

}  // namespace
}  // namespace caldrix::test
