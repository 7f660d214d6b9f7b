#include "app/sampledesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/programsession.h"
#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "foundation/log.h"
#include "lights/light.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/opaqueobject.h"
#include "objects/typetable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "photo/photodesign.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Every data path the objects of a design name ("data\plant\lavender.cxm"): the values in
// its objects block, read from its UTF-16 text.
std::set<std::string> ObjectDataPaths(const std::string& bytes) {
  std::set<std::string> paths;
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kDetect);
  static const std::regex kDataPath(R"((^|[=,"])([Dd]ata\\[^=,;"\t\r\n]*\.[A-Za-z0-9]{2,4}))");
  std::string line;
  bool inObjects = false;
  while (stream.Tell() < stream.Size()) {
    stream.ReadLine(line, 1 << 16);
    if (line.rfind("[SceneObjects]", 0) == 0) inObjects = true;
    if (line == "[Class]=END_OBJECTS") break;
    if (inObjects) {
      for (std::sregex_iterator it(line.begin(), line.end(), kDataPath), end; it != end; ++it)
        paths.insert((*it)[2].str());
    }
    line.clear();
  }
  return paths;
}

// The kinds the design file names in its objects block ("[Class]=Plant"), with their counts.
std::map<std::string, int> ClassCounts(const std::string& bytes) {
  std::map<std::string, int> counts;
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kDetect);
  std::string line;
  while (stream.Tell() < stream.Size()) {
    stream.ReadLine(line, 1 << 16);
    constexpr std::string_view kKey = "[Class]=";
    if (line.rfind(kKey, 0) == 0 && line != "[Class]=END_OBJECTS")
      ++counts[line.substr(kKey.size())];
    line.clear();
  }
  return counts;
}

// Whether the program makes objects of the kind saved as `name`.
bool ThisBuildOpens(ProgramSession& session, const std::string& name) {
  for (const TypeInfo& info : GetTypeTable())
    if (platform::EqualsNoCase(info.name, name))
      return session.objects().registry().HasAttachedFactory(info.id);
  return false;
}

class SampleDesignsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testkit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  }
  void TearDown() override { platform::SetProgramFolder({}); }
};

// Each sample the program brings opens whole: every object it names is read (none of a kind
// the program does not know, none kept unopened but those the table names), the design is not
// damaged, and every data file it or an embedded design names is in the data library.
TEST_F(SampleDesignsTest, EverySampleOpensWithEveryObjectAndEveryDataFile) {
  const struct {
    const char* file;
    // Kinds whose library this build does not have yet: kept as read inside embedded designs.
    std::set<std::string> waiting;
    // Kinds the design itself must hold (the embedded designs' kinds are checked by name).
    std::vector<const char*> kinds;
  } cases[] = {
      {"sample.oyp", {}, {"PhotoRegion", "PhotoMask", "PhotoDesign"}},
      {"dum_zahrada.oyp", {}, {"PhotoRegion", "PhotoPlant"}},
      {"zahrada.oyp",
       {},
       {"Region", "Path", "Patio", "Deck", "DeckStairs", "Plant", "PlantFill", "Hedge", "Accessory",
        "Light"}},
      {"bazen.oyp", {}, {"Pool", "PoolDecking", "PoolWall", "PoolWater", "PoolSeat", "PoolStairs"}},
      // A house built the old way ("UseLegacy"), one wall a gable.
      {"stary_dum.oyp", {}, {"Building"}},
      // A street into a turning circle, sidewalks on all but its open end, two curb ramps.
      {"silnice.oyp", {}, {"Road", "CurbRamp"}},
  };
  // No sample lies in the folder that the table does not know.
  std::set<std::string> listed;
  for (const auto& c : cases) listed.insert(c.file);
  for (const auto& entry : fs::directory_iterator(fs::path(CALDRIX_SOURCE_DIR) / "data/samples")) {
    if (entry.path().extension() == ".oyp") {
      EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path();
    }
  }

  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  SuperFileMgr& files = session.files();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path native = fs::path(CALDRIX_SOURCE_DIR) / "data/samples" / c.file;
    const std::string bytes = test::TempDir::Read(native);
    ASSERT_FALSE(bytes.empty());
    LogCapture log;
    ASSERT_TRUE(session.design().OpenDesign(PortableFromNative(native), false, false));
    for (const std::string& line : log.Lines()) {
      EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
      EXPECT_EQ(line.find("not found"), std::string::npos) << line;
      EXPECT_EQ(line.find("could not be read"), std::string::npos) << line;
    }

    // The photograph behind the design is in the library.
    const std::string& photograph = session.settings().BackPicTex;
    if (!photograph.empty()) {
      EXPECT_TRUE(files.Exists(photograph)) << photograph;
    }

    // Every object the file names is in the design, of the kind it was saved as.
    std::map<std::string, int> loaded;
    std::vector<std::string> embedded;
    for (Object* object : session.scene().Objects().UpdateOrder()) {
      // The compass every design has is made, never read.
      if (object->GetTypeId() == kTerrainTypeId || object->GetTypeId() == kCompassTypeId)
        continue;
      ++loaded[object->GetTypeName()];
      if (auto* design = dynamic_cast<PhotoDesign*>(object))
        embedded.push_back(design->DesignData());
    }
    // The design's terrain is read into the terrain every design has.
    std::map<std::string, int> saved = ClassCounts(bytes);
    saved.erase("Terrain");
    EXPECT_NE(session.scene().TerrainObject(), nullptr);
    EXPECT_EQ(loaded, saved);
    for (const char* kind : c.kinds) EXPECT_GT(loaded[kind], 0) << kind;

    // The embedded designs' objects are of kinds this build opens, but for those still waiting.
    std::set<std::string> texts = {bytes};
    for (const std::string& design : embedded) {
      texts.insert(design);
      for (const auto& [kind, count] : ClassCounts(design)) {
        EXPECT_TRUE(c.waiting.count(kind) || ThisBuildOpens(session, kind))
            << "embedded object of a kind this build does not open: " << kind;
      }
    }
    for (const std::string& text : texts) {
      const std::set<std::string> paths = ObjectDataPaths(text);
      EXPECT_FALSE(paths.empty());
      for (const std::string& path : paths) EXPECT_TRUE(files.Exists(path)) << path;
    }
  }
  session.Stop();
}

// The samples wait in the user's sample folder once the program has started, where "open
// sample" looks; a design of the same name the user keeps there is not replaced.
TEST_F(SampleDesignsTest, TheSamplesAreInstalledWhereOpenSampleLooksAndNeverReplaceTheUsers) {
  test::TempDir program;
  program.Write("data/samples/a.oyp", "first");
  program.Write("data/samples/b.OYP", "second");
  program.Write("data/samples/notes.txt", "not a design");
  test::TempDir target;
  target.Write("b.OYP", "the user's own");
  // A folder not made yet is made.
  EXPECT_EQ(InstallSampleDesigns(program.path(), target.path() / "Ukázkové návrhy"), 2);
  EXPECT_EQ(test::TempDir::Read(target.path() / "Ukázkové návrhy" / "b.OYP"), "second");
  EXPECT_EQ(InstallSampleDesigns(program.path(), target.path()), 1);
  EXPECT_EQ(test::TempDir::Read(target.path() / "a.oyp"), "first");
  EXPECT_EQ(test::TempDir::Read(target.path() / "b.OYP"), "the user's own");
  EXPECT_FALSE(fs::exists(target.path() / "notes.txt"));
  EXPECT_FALSE(fs::exists(target.path() / "a.oyp.part"));
  // Nothing to copy from a program folder without samples.
  test::TempDir empty;
  EXPECT_EQ(InstallSampleDesigns(empty.path(), target.path()), 0);

  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  const std::optional<fs::path> folder = NativeFromPortable(GetDefaultFolder(kFolderSampleScene));
  ASSERT_TRUE(folder);
  for (const auto& entry : fs::directory_iterator(fs::path(CALDRIX_SOURCE_DIR) / "data/samples")) {
    if (entry.path().extension() == ".oyp") {
      EXPECT_TRUE(fs::exists(*folder / entry.path().filename())) << entry.path();
    }
  }
  session.Stop();
}

// `text` (ASCII) as UTF-16LE bytes, as design files hold it.
std::string SampleWide(const std::string& text) {
  std::string out;
  for (char c : text) out += std::string{c, '\0'};
  return out;
}

// The garden sample's UTF-16 text with the value of `key` in the first block of `kind` set to
// `value` (ASCII), or the class name `kind` replaced by `value` when `key` is empty.
std::string EditedSample(const std::string& bytes, const std::string& kind, const std::string& key,
                         const std::string& value) {
  const auto& wide = SampleWide;
  const std::string head = wide("[Class]=" + kind + "\r\n");
  const size_t block = bytes.find(head);
  EXPECT_NE(block, std::string::npos) << kind;
  std::string edited = bytes;
  if (key.empty()) {
    edited.replace(block, head.size(), wide("[Class]=" + value + "\r\n"));
    return edited;
  }
  const size_t line = bytes.find(wide("\r\n" + key + "="), block);
  EXPECT_NE(line, std::string::npos) << key;
  const size_t start = line + wide("\r\n" + key + "=").size();
  const size_t end = bytes.find(wide("\r\n"), start);
  edited.replace(start, end - start, wide(value));
  return edited;
}

// A value that no writer writes, in each kind of the garden sample that once took it silently
// (and saved a default over it): the design opens with the damaged message, what was read
// keeps its default, and File Save never replaces the file. A block whose count is absurd for
// the lines that follow is kept as read, and a block of a kind no build has is kept and named.
TEST_F(SampleDesignsTest, ValuesNoWriterWritesAreDamageAndWhatCannotBeReadIsKeptAsRead) {
  const fs::path sample = fs::path(CALDRIX_SOURCE_DIR) / "data/samples/zahrada.oyp";
  const std::string good = test::TempDir::Read(sample);
  ASSERT_FALSE(good.empty());
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  std::vector<std::string> messages;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    messages.push_back(text);
    return kAnswerNo;
  });
  auto first = [&](const char* kind) -> Object* {
    for (Object* object : session.scene().Objects().UpdateOrder())
      if (platform::EqualsNoCase(object->GetTypeName(), kind)) return object;
    return nullptr;
  };
  enum class Kept { kDefault, kAsRead, kUnknownKind };
  const struct {
    const char* name;
    const char* kind;
    const char* key;  // empty: the class name itself
    const char* value;
    Kept kept;
    std::function<bool(Object*)> holdsDefault;
  } cases[] = {
      {"a plant fill of 1e308 points", "PlantFill", "NumPoints", "1e308", Kept::kAsRead, {}},
      {"a deck at 1e308", "Deck", "Elevation", "1e308", Kept::kDefault,
       [](Object* o) { return dynamic_cast<Deck*>(o)->Elevation == 0.0f; }},
      {"a light of range NaN", "Light", "Range", "NaN", Kept::kDefault,
       [](Object* o) { return dynamic_cast<Light*>(o)->light.range == 36.0f; }},
      {"a plant 1e308 wide", "Plant", "Width", "1e308", Kept::kDefault, {}},
      {"an accessory of size NaN", "Accessory", "Size", "NaN,NaN,NaN", Kept::kDefault, {}},
      {"deck stairs 1e308 high", "DeckStairs", "Height", "1e308", Kept::kDefault,
       [](Object* o) { return dynamic_cast<DeckStairs*>(o)->Height <= DeckStairs::kMaxHeight; }},
      {"a deck stairs height beyond its row", "DeckStairs", "Height", "-50", Kept::kDefault,
       [](Object* o) { return dynamic_cast<DeckStairs*>(o)->Height >= DeckStairs::kMinHeight; }},
      {"one bit of a class name changed", "Accessory", "", "Accessorx", Kept::kUnknownKind, {}},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = EditedSample(good, c.kind, c.key, c.value);
    const fs::path file = dir.Write("zahrada.oyp", bytes);
    messages.clear();
    ASSERT_TRUE(session.design().OpenDesign(PortableFromNative(file), false, true));
    const std::string all = messages.empty() ? "" : messages.front();
    if (c.kept == Kept::kUnknownKind) {
      // Not damage: every line of it is there, and it is saved back as it stands.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(all.find("neznámého druhu:\nAccessorx"), std::string::npos) << all;
      EXPECT_FALSE(session.design().needsSaveAs);
      EXPECT_NE(dynamic_cast<OpaqueObject*>(first("Accessorx")), nullptr);
      ASSERT_TRUE(session.design().SaveDesign(PortableFromNative(dir.path() / "saved.oyp"), false,
                                              false, false, true));
      const std::string saved = test::TempDir::Read(dir.path() / "saved.oyp");
      const size_t block = bytes.find(SampleWide("[Class]=Accessorx"));
      ASSERT_NE(block, std::string::npos);
      const size_t end = bytes.find(SampleWide("[Class]="), block + 2);
      EXPECT_NE(saved.find(bytes.substr(block, end - block)), std::string::npos);
      continue;
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(all.find("je poškozený"), std::string::npos) << all;
    EXPECT_TRUE(session.design().needsSaveAs);
    Object* object = first(c.kind);
    ASSERT_NE(object, nullptr);
    if (c.kept == Kept::kAsRead) {
      // The whole block stays: nothing of it is rebuilt from defaults, and the message says so.
      EXPECT_NE(dynamic_cast<OpaqueObject*>(object), nullptr);
      EXPECT_NE(all.find("poškozeným zápisem"), std::string::npos) << all;
    } else {
      EXPECT_EQ(dynamic_cast<OpaqueObject*>(object), nullptr);
      if (c.holdsDefault) {
        EXPECT_TRUE(c.holdsDefault(object));
      }
    }
    // File Save asks for a name (none is given here); the damaged file is never saved over.
    session.scene().modified = true;
    messages.clear();
    EXPECT_FALSE(session.design().SaveDesign(PortableFromNative(file), false, false, false, true));
    EXPECT_EQ(test::TempDir::Read(file), bytes);
    // Save As keeps what was kept as read, line for line.
    ASSERT_TRUE(session.design().SaveDesign(PortableFromNative(dir.path() / "saved.oyp"), false,
                                            false, false, true));
    if (c.kept == Kept::kAsRead) {
      const std::string saved = test::TempDir::Read(dir.path() / "saved.oyp");
      const size_t block = bytes.find(SampleWide(std::string("[Class]=") + c.kind));
      const size_t end = bytes.find(SampleWide("[Class]="), block + 2);
      EXPECT_NE(saved.find(bytes.substr(block, end - block)), std::string::npos);
    }
  }
  SetMessagePresenter({});
  session.Stop();
}

}  // namespace
}  // namespace caldrix
