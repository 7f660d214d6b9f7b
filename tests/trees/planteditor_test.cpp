/*
 * Drives the plant designer from its seed file to the published design. A designer takes a seed of
 * two styles, young and mature, and makes eight of them, one for each age and season in the order
 * winter, spring, summer, autumn; its foliage entries become leaf slots in the styles whose age
 * and season they name. The tests follow this through placing, picking, saving, editing by rows
 * and commands, falling leaves and publishing. The fixtures build on one another: each sets up
 * after its base and cleans up before it. Many comparisons use the designer's saved text, which
 * stands for its stored state.
 */
#include "trees/planteditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "environment/leaf.h"
#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "models/model.h"
#include "objects/objecttable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filestream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "platform/filedialog.h"
#include "platform/testing/testkit.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "scene/designfile.h"
#include "scene/scenefixture.h"
#include "trees/hdtreeseed.h"
#include "trees/hdtreestyle.h"
#include "trees/leafformlibrary.h"
#include "trees/planteditorcmds.h"
#include "trees/planteditorpage.h"
#include "trees/registertypes.h"
#include "trees/seededitor.h"
#include "trees/seededitorpage.h"

namespace caldrix::test {
namespace {

constexpr const char* kTwoStyles = "data\\hdplant\\form\\two.hdt";

// Plant designers in a scene over a program folder with a data library holding a seed of two
// styles (5 and 30 years), one of three, bark and leaf pictures; messages collected.
class PlantEditorBase : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    Start();
    // Messages are answered with OK and kept instead of shown. The lambda holds `this`, so
    // TearDown takes it out before the fixture ends.
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return kAnswerOk;
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    MaterialLibrary::TearDown();
  }
  std::vector<std::string> messages;
};

class PlantEditorTest : public FamilyTest<&RegisterTrees, PlantEditorBase> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The scene gets its handle from the object table of the base fixture, so it can be made only
    // after the base SetUp.
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    host.scene = scene.get();
    SetSceneServices(scene.get());
    // Styles hold their ages in months: 60 and 360 are the 5 and 30 years the tests expect from
    // the designer. The seed of three styles is there to be refused.
    WriteSeed(kTwoStyles, {60, 360});
    WriteSeed("data\\hdplant\\form\\three.hdt", {12, 24, 36});
    PutPicture("data/hdplant/bark/bark1.jpg");
    PutPicture("data/hdplant/form/texture/sample_leaf1a.tga");
    // Drops whatever the setup itself reported, so that a test can count its messages from zero.
    messages.clear();
  }
  void TearDown() override {
    SetDesignCopyWriter({});
    // The objects leave while their scene is still in service. The global services are then set
    // back, because they would otherwise point at the scene destroyed in the next step.
    for (Object* object : scene->Objects().UpdateOrder()) scene->RemoveObject(object);
    SetSceneServices(&services);
    scene.reset();
    FamilyTest::TearDown();
  }
  void WriteSeed(const std::string& path, const std::vector<float>& ages) {
    // A seed designer does the writing, so the test files have the form the program itself
    // produces. Each style goes in at its own index, which keeps the ages in the given order.
    auto* writer = static_cast<SeedEditor*>(table.CreateObject(SeedEditor::TypeId));
    for (size_t i = 0; i < ages.size(); ++i) {
      HDTreeStyle style;
      style.age = ages[i];
      writer->InsertStyle(style, static_cast<int32_t>(i));
    }
    ASSERT_TRUE(writer->WriteSeedFile(path));
    table.QueueDelete(writer);
  }
  // An empty `seed` leaves the designer with its starting values, for tests of the defaults and as
  // a target for Load.
  PlantEditor* Make(const std::string& seed = kTwoStyles) {
    auto* editor = dynamic_cast<PlantEditor*>(table.CreateObject(PlantEditor::TypeId));
    EXPECT_NE(editor, nullptr);
    if (editor && !seed.empty()) editor->SetSeed(seed);
    return editor;
  }
  // `ages` is 0 for the young plant and 1 for the mature one; `seasons` is a mask, and 0 in it
  // switches the entry off.
  static FoliageInfo Entry(int32_t ages, uint32_t seasons) {
    FoliageInfo entry;
    entry.Ages = ages;
    entry.Seasons = seasons;
    entry.Type = "Default";
    entry.Texture = "data\\hdplant\\form\\texture\\sample_leaf1a.tga";
    return entry;
  }
  static std::string DesignText(PlantEditor& editor) {
    return WrittenText([&](PersistStream& stream) { editor.Save(stream); });
  }
  // Which of the eight generated styles grow an enabled slot made from entry `index`.
  static std::vector<int> StylesGrowing(PlantEditor& editor, int index) {
    // An entry that filled two slots of one style would list that style twice, so the exact lists
    // in the tests also show that it fills one.
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) {
      for (const HDTreeFoliage& slot : editor.seed().styles[static_cast<size_t>(i)]->foliage)
        if (slot.enabled && slot.sourceIndex == index) out.push_back(i);
    }
    return out;
  }

  // Declared before `scene`, which is given its address, so the host is destroyed after it.
  RecordingHost host;
  std::unique_ptr<Scene> scene;
};

TEST_F(PlantEditorTest, ANewDesignerTakesTheTwoStylesOfItsSeed) {
  PlantEditor* editor = Make("");
  // Index 6 is the mature plant in summer: 4 for the mature row plus 2 for summer.
  EXPECT_EQ(editor->CurAgeSeason, 6);
  EXPECT_FLOAT_EQ(editor->Age1, 5);
  EXPECT_FLOAT_EQ(editor->Age2, 30);
  EXPECT_FLOAT_EQ(editor->Height1, 60);
  EXPECT_FLOAT_EQ(editor->Height2, 240);
  EXPECT_EQ(editor->Bark, "data\\hdplant\\bark\\bark1.jpg");
  EXPECT_FLOAT_EQ(editor->BarkSize, 36);

  // Ages of 0 are taken from the seed's styles (months to years).
  editor->Age1 = 0;
  editor->Age2 = 0;
  editor->SetSeed(kTwoStyles);
  EXPECT_FLOAT_EQ(editor->Age1, 5);
  EXPECT_FLOAT_EQ(editor->Age2, 30);
  EXPECT_FLOAT_EQ(editor->Style(1).age, 360);
  EXPECT_TRUE(messages.empty());

  // A seed of another number of styles is refused, in the user's language and in the log,
  // and the styles stay.
  LogCapture log;
  editor->SetSeed("data\\hdplant\\form\\three.hdt");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], FormatMessageById(19760, "3"));
  // The check above compares two results of the same message table and would pass if both lacked
  // the text, so literal words are looked for as well.
  EXPECT_NE(messages[0].find("má 3"), std::string::npos) << messages[0];
  EXPECT_TRUE(log.Contains("Ignoring invalid seed: 3 styles present; 2 expected."));
  // The second style of the refused seed is 24 months old, so 360 proves that the earlier styles
  // were kept.
  EXPECT_FLOAT_EQ(editor->Style(1).age, 360);
}

// Every seed the library offers the plant designer is one it takes: a young style and a
// mature one.
TEST(PlantEditorLibraryTest, EveryDesignerSeedOfTheLibraryHasAYoungAndAMatureStyle) {
  const std::filesystem::path folder =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "plantdesigner";
  int seeds = 0;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".hdt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    FileStream file;
    ASSERT_TRUE(file.Open(PortableFromNative(entry.path()), FileStream::kRead, TextMode::kDetect));
    PersistStream stream(&file, PersistStream::kRead);
    HDTreeSeed seed("");
    seed.Read(stream);
    ASSERT_EQ(seed.styles.size(), 2u);
    // The order matters: the designer makes its first four styles from index 0, as the young
    // plant, and the last four from index 1.
    EXPECT_LT(seed.styles[0]->age, seed.styles[1]->age);
    ++seeds;
  }
  // Keeps the test from passing on an empty or nearly empty folder.
  EXPECT_GE(seeds, 5);
}

TEST_F(PlantEditorTest, EntriesGrowOnlyOnTheirAgesAndSeasons) {
  PlantEditor* editor = Make();
  editor->InsertFoliage(Entry(1, kSummer | kAutumn), 0);
  editor->InsertFoliage(Entry(0, 0), 1);
  editor->InsertFoliage(Entry(0, kAllSeasons), 2);
  editor->TwigSeasons = kSummer;
  editor->BarkSize = 48;
  editor->BuildSeedStyles();
  ASSERT_EQ(editor->seed().styles.size(), 8u);
  // The style index is 4 * age + season. The mature entry for summer and autumn lands on 4 + 2 and
  // 4 + 3, the entry without a season nowhere, and the young one for all seasons on 0 to 3.
  EXPECT_EQ(StylesGrowing(*editor, 0), (std::vector<int>{6, 7}));
  EXPECT_TRUE(StylesGrowing(*editor, 1).empty());
  EXPECT_EQ(StylesGrowing(*editor, 2), (std::vector<int>{0, 1, 2, 3}));
  for (int i = 0; i < 8; ++i) {
    const HDTreeStyle& style = *editor->seed().styles[static_cast<size_t>(i)];
    // A generated style serves a single season, whose bit is the index modulo 4. Twigs were asked
    // for in summer alone, so the styles other than 2 and 6 leave them out, while the bark size
    // applies to all eight.
    EXPECT_EQ(style.seasons, 1u << (i % 4));
    EXPECT_FLOAT_EQ(style.age, i < 4 ? 60.0f : 360.0f);
    EXPECT_EQ(style.excludeTwigs, i % 4 != 2);
    EXPECT_FLOAT_EQ(style.barkSize, 48);
  }

  // Seventeen entries for one style: the last one is not grown.
  for (int i = 0; i < 16; ++i) editor->InsertFoliage(Entry(0, kWinter), editor->FoliageCount());
  editor->BuildSeedStyles();
  // The young winter style already grew entry 2, and the loop added entries 3 to 18, which makes
  // 17 for 16 slots. Slot k holds entry k + 2, so slot 15 ends with entry 17, and 18 finds no
  // place.
  EXPECT_EQ(editor->seed().styles[0]->foliage[15].sourceIndex, 17);
  EXPECT_TRUE(StylesGrowing(*editor, 18).empty());
}

TEST_F(PlantEditorTest, OneOrEightPlantsStandInTheirGrid) {
  PlantEditor* editor = Make();
  editor->Pos = {100, 0, 50};
  editor->Update();
  ASSERT_EQ(editor->models().size(), 1u);
  // No foliage was added, so the bark is where a built plant must show triangles.
  EXPECT_GT(editor->triangleCounts().bark, 0);
  const Box3 one = editor->GetBox3();
  ASSERT_FALSE(one.IsEmpty());
  EXPECT_NEAR(one.minY, 0, 2);  // the trunk's foot reaches just below the ground

  editor->CurAgeSeason = PlantEditor::kAllAgesAndSeasons;
  editor->Update();
  ASSERT_EQ(editor->models().size(), 8u);
  // The young plants in the first row along +X, the mature ones in the row behind along +Z.
  const Matrix& first = editor->models()[0]->Root()->local;
  // The fourth row of a root matrix holds the translation, x in m[3][0] and z in m[3][2]. Models 0
  // to 3 are the young plants, so model 4 starts the row of mature ones.
  const Matrix& second = editor->models()[1]->Root()->local;
  const Matrix& fifth = editor->models()[4]->Root()->local;
  EXPECT_FLOAT_EQ(first.m[3][0], 100);
  EXPECT_FLOAT_EQ(first.m[3][2], 50);
  EXPECT_GT(second.m[3][0], first.m[3][0]);
  EXPECT_FLOAT_EQ(fifth.m[3][0], 100);
  EXPECT_GT(fifth.m[3][2], first.m[3][2]);
  EXPECT_GT(editor->GetBox3().maxX - editor->GetBox3().minX, one.maxX - one.minX);
}

// In the plan a tree is mostly air between thin twigs: a click anywhere over its crown picks
// the designer that shows it (at the middle of the tree's box), as a click over a placed
// plant's symbol does.
TEST_F(PlantEditorTest, SeenFromAboveBothDesignersArePickedAnywhereOverTheirTrees) {
  PlantEditor* plant = Make();
  plant->Pos = {100, 0, 50};
  auto* seed = dynamic_cast<SeedEditor*>(table.CreateObject(SeedEditor::TypeId));
  ASSERT_NE(seed, nullptr);
  ASSERT_TRUE(seed->LoadSeedFile(kTwoStyles));
  seed->Pos = {-400, 0, 50};
  for (Object* designer : std::vector<Object*>{plant, seed}) {
    designer->Update();
    const Box3 box = designer->GetBox3();
    ASSERT_FALSE(box.IsEmpty());
    // The plan: straight down over the designer, 800 pixels for its larger extent and a margin.
    const float cx = (box.minX + box.maxX) / 2;
    const float cz = (box.minZ + box.maxZ) / 2;
    const float half = std::max(box.maxX - box.minX, box.maxZ - box.minZ);
    RenderPassParams params;
    params.kind = kPassPlan;
    const PassRect viewport{0, 0, 800, 800};
    params.rect = &viewport;
    // The view runs along the y axis, which therefore cannot serve as the up direction; +Z does
    // instead.
    params.camera.view.SetLookAt({cx, 10000, cz}, {cx, 0, cz}, {0, 0, 1});
    params.camera.world = params.camera.view;
    params.camera.world.Invert();
    params.projection.SetOrthographic(half, half, 1, 20000);
    RenderPass pass(params);
    // Keeps the plan pass current to the end of the loop body, so both picks below run as in the
    // plan view.
    CurrentPassForReading reading(&pass);
    // Just inside a corner of the crown's extent, where no twig grows.
    const float x = box.minX + 0.02f * (box.maxX - box.minX);
    const float z = box.minZ + 0.02f * (box.maxZ - box.minZ);
    // A vertical line through the full height of the tree, 2 % of the box in from its corner. It
    // meets no branch there, so a hit has to come from the extent of the crown.
    PickRecord over({x, 7200, z}, {x, -7200, z}, 0);
    designer->Pick(over);
    ASSERT_TRUE(over.hit);
    EXPECT_EQ(over.hitObject, designer);
    EXPECT_LT(over.hitPoint.y, box.maxY);
    EXPECT_GT(over.hitPoint.y, box.minY);
    // The same kind of line a tenth of the larger extent outside the box: the area that can be
    // picked ends with the tree.
    PickRecord beside({box.minX - 0.1f * half, 7200, z}, {box.minX - 0.1f * half, -7200, z}, 0);
    designer->Pick(beside);
    EXPECT_FALSE(beside.hit);
  }
  table.QueueDelete(seed);
}

TEST_F(PlantEditorTest, DesignKeysReadBackByteForByte) {
  PlantEditor* editor = Make();
  editor->Pos = {12.5f, 0, -40};
  editor->Angle = 0.5f;
  editor->ComName = "Javor";
  editor->BotName = "Acer campestre";
  editor->Zones = "5-8";
  // Differs from the 5 years of the seed, so the text read back proves that a stored age wins over
  // the seed's.
  editor->Age1 = 4;
  editor->Height2 = 300;
  editor->CurAgeSeason = 3;
  editor->BarkOffset[1] = 25;
  editor->TwigSeasons = kSpring | kSummer;
  editor->ShowStats = false;
  FoliageInfo entry = Entry(1, kAutumn);
  entry.Size.SetValue(9);
  entry.Curl = 2;
  entry.FallInWind = true;
  editor->InsertFoliage(entry, 0);
  editor->InsertFoliage(Entry(0, kSpring), 1);
  const std::string text = DesignText(*editor);
  EXPECT_NE(text.find("Seed=data\\hdplant\\form\\two.hdt\r\n"), std::string::npos);
  EXPECT_NE(text.find("NumFoliage=2\r\n"), std::string::npos);

  PlantEditor* read = Make("");
  TextReader reader(text);
  read->Load(reader.reader());
  EXPECT_EQ(DesignText(*read), text);
  ASSERT_EQ(read->FoliageCount(), 2);
  EXPECT_TRUE(read->Foliage[0].FallInWind);
  EXPECT_EQ(read->Foliage[0].Curl, 2);
  EXPECT_FLOAT_EQ(read->Style(1).age, 360);

  // Without ages the seed's own are taken.
  std::string older = text;
  // Cuts out the whole line; the length fits because Age1 was set to 4 above. With the key gone,
  // the seed's young style gives 60 / 12 = 5.
  older.erase(older.find("Age1="), std::string("Age1=4\r\n").size());
  PlantEditor* old = Make("");
  TextReader oldReader(older);
  old->Load(oldReader.reader());
  EXPECT_FLOAT_EQ(old->Age1, 5);
}

TEST_F(PlantEditorTest, OlderEntriesReadAsTheirVersionsWroteThem) {
  const struct {
    const char* name;
    int32_t version;
    const char* text;
    int32_t ages;
    const char* type;
  } cases[] = {
      {"numbered flower form", 101, "Ages=1\r\nType=1\r\n", 1, "Default"},
      {"version 100 ages", 100, "Ages=2\r\nType=0\r\n", 0, "Default"},
      {"unknown form name", 102, "Ages=1\r\nType=nosuchleaf\r\n", 1, "Default"},
      {"known form name", 102, "Ages=0\r\nType=DEFAULT\r\n", 0, "DEFAULT"},
  };
  // The version decides how the same keys are understood. At 101 a type is a number and ends as
  // "Default"; at 100 an age of 2 is read as 0, the young plant. At 102 a type is a name: an
  // unknown one falls back to "Default", a known one is matched whatever its case and keeps its
  // spelling.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FoliageInfo entry;
    TextReader reader(c.text);
    entry.Load(reader.reader(), c.version);
    EXPECT_EQ(entry.Ages, c.ages);
    EXPECT_EQ(entry.Type, c.type);
    EXPECT_EQ(entry.TypeIndex, 0);
  }
}

TEST_F(PlantEditorTest, TypedValuesAreClampedAndOnlyPlantRowsRebuild) {
  const struct {
    int32_t row;
    const char* typed;
    const char* shown;
    bool rebuilds;
  } cases[] = {
      {PlantEditor::kAge1Row, "99", "30.000000", true},
      {PlantEditor::kAge2Row, "-4", "1.000000", true},
      {PlantEditor::kHeight1Row, "nan", "1.000000", true},
      {PlantEditor::kBarkSizeRow, "1000", "360.000000", true},
      {PlantEditor::kAgeSeasonRow, "12", "8", true},
      {PlantEditor::kTwigSeasonsRow, "99", "15", true},
      {PlantEditor::kFoliageAgesRow, "5", "1", true},
      {PlantEditor::kAttachRow, "9", "3", true},
      {PlantEditor::kCurlRow, "-2", "0", true},
      {PlantEditor::kComNameRow, "Javor\r\nx", "Javor", false},
      {PlantEditor::kShowStatsRow, "0", "0", false},
      {PlantEditor::kShowAdvancedRow, "1", "1", false},
      {PlantEditor::kFoliageListRow, "7", "0", false},
  };
  PlantEditor* editor = Make();
  // The foliage rows need an entry to edit. The cases then run in order on this one designer, each
  // on the values left by those before.
  editor->InsertFoliage(Entry(0, kAllSeasons), 0);
  for (const auto& c : cases) {
    // Clears what the previous case left, so a full rebuild seen below was asked for by this row.
    editor->ClearDirtyBits(~0u);
    editor->SetProp(c.row, c.typed, nullptr);
    std::string value;
    editor->GetProp(c.row, value, nullptr);
    // Reads the value back as it was stored: an age of 99 as 30, a height that is not a number as
    // 1, and 7 in the list row as 0, the index of the single entry. The name ends at its line
    // break, which would otherwise split its line in the saved text.
    EXPECT_EQ(value, c.shown) << c.row << " " << c.typed;
    EXPECT_EQ((editor->GetDirtyBits() & Object::kDirtyFull) != 0, c.rebuilds) << c.row;
  }
  // A range typed with wider limits keeps the entry's own and comes inside them.
  editor->SetProp(PlantEditor::kFoliageSizeRow, "500,-1000,1000,0,0", nullptr);
  // The text gave the value 500 with limits of -1000 and 1000. The entry's limits of 0.5 and 120
  // stay, and the value comes down to 120.
  EXPECT_FLOAT_EQ(editor->Foliage[0].Size.minimum, 0.5f);
  EXPECT_FLOAT_EQ(editor->Foliage[0].Size.GetMaxValue(), 120.0f);
}

TEST_F(PlantEditorTest, FoliageCommandsDoAndUndo) {
  PlantEditor* editor = Make();
  // The saved text from before a command is compared with the one after its undo, so that a
  // leftover in a stored field shows.
  const std::string empty = DesignText(*editor);
  AddFoliageInfoCmd add(*editor);
  add.Do();
  ASSERT_EQ(editor->FoliageCount(), 1);
  EXPECT_EQ(editor->CurFoliage, 0);
  EXPECT_EQ(editor->Foliage[0].Ages, 0);
  EXPECT_EQ(editor->Foliage[0].Seasons, kAllSeasons);
  EXPECT_EQ(editor->Foliage[0].Texture, kNewFoliageTexture);
  add.Undo();
  // -1 stands for no current entry, as in an empty list.
  EXPECT_EQ(editor->CurFoliage, -1);
  EXPECT_EQ(DesignText(*editor), empty);

  editor->InsertFoliage(Entry(0, kWinter), 0);
  editor->InsertFoliage(Entry(1, kSpring), 1);
  editor->InsertFoliage(Entry(1, kSummer), 2);
  // The middle entry gets a picture of its own, so undoing its deletion must bring back its
  // contents and not just an entry in that place.
  editor->Foliage[1].Texture = "data\\hdplant\\form\\texture\\other.tga";
  editor->CurFoliage = 1;
  const std::string three = DesignText(*editor);

  DeleteFoliageCmd remove(*editor);
  remove.Do();
  EXPECT_EQ(editor->FoliageCount(), 2);
  // Deleting entry 1 makes the one before it current.
  EXPECT_EQ(editor->CurFoliage, 0);
  remove.Undo();
  EXPECT_EQ(DesignText(*editor), three);

  MoveFoliageDownCmd down(*editor);
  down.Do();
  // The selection follows the moved entry: spring goes from place 1 to place 2 and stays current.
  EXPECT_EQ(editor->CurFoliage, 2);
  EXPECT_EQ(editor->Foliage[2].Seasons, kSpring);
  down.Undo();
  EXPECT_EQ(DesignText(*editor), three);
  // A move with no neighbour that way changes nothing, and neither does its undo.
  editor->CurFoliage = 2;
  MoveFoliageDownCmd atEnd(*editor);
  atEnd.Do();
  EXPECT_EQ(editor->CurFoliage, 2);
  // Undo has to know that Do changed nothing; a swap here would put entries 1 and 2 in the wrong
  // order.
  atEnd.Undo();
  EXPECT_EQ(editor->CurFoliage, 2);
  EXPECT_EQ(editor->Foliage[1].Seasons, kSpring);
  editor->CurFoliage = 0;
  MoveFoliageUpCmd atStart(*editor);
  atStart.Do();
  EXPECT_EQ(editor->CurFoliage, 0);
  atStart.Undo();
  EXPECT_EQ(editor->CurFoliage, 0);
  // Selects the spring entry again, because the paste below replaces the current entry.
  editor->CurFoliage = 1;
  EXPECT_EQ(DesignText(*editor), three);

  // Pasted onto two designers; one with no current entry keeps its list.
  PlantEditor* other = Make();
  PasteFoliageCmd paste({editor, other}, Entry(0, kAutumn));
  paste.Do();
  EXPECT_EQ(editor->Foliage[1].Seasons, kAutumn);
  EXPECT_EQ(other->FoliageCount(), 0);
  paste.Undo();
  EXPECT_EQ(DesignText(*editor), three);
}

TEST_F(PlantEditorTest, ClipboardTextsOfTheWrongFormArePastedAsNothing) {
  FoliageInfo entry = Entry(1, kSpring | kAutumn);
  entry.Attach = 2;
  const std::vector<uint8_t> bytes = PlantEditorPropDlg::FoliageBytes(entry);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_NE(bytes[0], 0xFF);  // no byte-order mark
  const std::optional<FoliageInfo> back = PlantEditorPropDlg::FoliageFromBytes(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Seasons, kSpring | kAutumn);
  EXPECT_EQ(back->Attach, 2);

  HDTreeFoliage slot;
  slot.enabled = true;
  // The text "hi" and a line break in two-byte characters, low byte first: readable as text, but
  // without the keys of an entry.
  const std::vector<uint8_t> garbage = {'h', 0, 'i', 0, '\r', 0, '\n', 0};
  EXPECT_FALSE(PlantEditorPropDlg::FoliageFromBytes(garbage).has_value());
  EXPECT_FALSE(PlantEditorPropDlg::FoliageFromBytes({}).has_value());
  // The seed designer's slot shares the clipboard format but is not an entry.
  EXPECT_FALSE(PlantEditorPropDlg::FoliageFromBytes(SeedEditorPropDlg::FoliageBytes(slot)));
}

TEST_F(PlantEditorTest, ListsNameAgesAndSeasons) {
  PlantEditor* editor = Make();
  editor->InsertFoliage(Entry(0, kAllSeasons), 0);
  editor->InsertFoliage(Entry(1, kSummer | kAutumn | kWinter), 1);
  editor->InsertFoliage(Entry(1, 0), 2);
  std::vector<std::string> texts;
  // A full mask reads as all seasons and an empty one as switched off. A partial mask lists its
  // names in the order autumn, winter, summer, which is not the order of the bits.
  editor->GetFoliageListTexts(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"5 let - Všechna období", "30 let - Podzim/Zima/Léto",
                                             "30 let - (vypnuto)"}));
  editor->GetAgeSeasonListTexts(texts);
  // The eight styles in index order, then a ninth line at index 8 for all ages and seasons
  // together.
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0], "5 let - Zima");
  EXPECT_EQ(texts[7], "30 let - Podzim");
  EXPECT_EQ(texts[8], "Všechny věky a období");
  std::string first;
  std::string second;
  editor->Age2 = 29.6f;
  // The label rounds the age to a whole year instead of cutting it off: 29.6 becomes 30.
  editor->FormatHeightLabels(first, second);
  EXPECT_EQ(first, "5 roční výška");
  EXPECT_EQ(second, "30 roční výška");
}

// Autumn plants on show drop leaves of the entries that fall in the wind; the built-in leaf
// cards stand in for the data library's forms.
class PlantEditorLeafTest : public PlantEditorTest {
 protected:
  void SetUp() override {
    PlantEditorTest::SetUp();
    for (const std::string& name : BuiltInLeafFormNames()) forms.AddForm(MakeBuiltInLeafForm(name));
    SetLeafFormLibrary(&forms);
    // A fixed time, from which the tests work out when the next leaf is due.
    GetRenderInputs().animationClock = 100.0f;
  }
  void TearDown() override {
    // The clock and the library pointer are global, so both are reset while `forms` still exists.
    GetRenderInputs().animationClock = 0.0f;
    SetLeafFormLibrary(nullptr);
    PlantEditorTest::TearDown();
  }
  // The scene keeps effects as references; one that does not resolve to a Leaf is left out.
  std::vector<Leaf*> Leaves() {
    std::vector<Leaf*> out;
    for (const ObjectRef& ref : scene->effects)
      if (auto* leaf = dynamic_cast<Leaf*>(table.Resolve(ref, kEffectTypeId))) out.push_back(leaf);
    return out;
  }
  static FoliageInfo Falling(int32_t ages, uint32_t seasons, bool fall) {
    FoliageInfo entry = Entry(ages, seasons);
    entry.FallInWind = fall;
    entry.Size.SetValue(8);
    return entry;
  }
  LeafFormLibrary forms;
};

TEST_F(PlantEditorLeafTest, OnlyAutumnPlantsShownDropTheirFallingLeaves) {
  struct Case {
    int32_t ageSeason;
    std::vector<FoliageInfo> entries;
    size_t leaves;
  };
  // Index 7 is the mature plant in autumn, 3 the young one. A leaf needs an autumn plant on show
  // and an entry that both grows on it and falls. With all eight plants shown, the two autumn ones
  // drop one leaf each.
  const Case cases[] = {
      {7, {Falling(1, kAutumn, true)}, 1},
      {6, {Falling(1, kSummer | kAutumn, true)}, 0},  // summer shown
      {7, {Falling(1, kAutumn, false)}, 0},           // leaves that stay on the tree
      {3, {Falling(1, kAutumn, true)}, 0},            // the young plant has none
      {PlantEditor::kAllAgesAndSeasons, {Falling(0, kAutumn, true), Falling(1, kAutumn, true)}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ageSeason);
    PlantEditor* editor = Make();
    for (const FoliageInfo& entry : c.entries) editor->InsertFoliage(entry, editor->FoliageCount());
    editor->CurAgeSeason = c.ageSeason;
    scene->AddObject(editor);
    editor->Update();
    // Long past on a clock of 100, so the next PostUpdate has leaves due.
    editor->NextLeafTime = 0;
    editor->PostUpdate();
    std::vector<Leaf*> leaves = Leaves();
    ASSERT_EQ(leaves.size(), c.leaves);
    // The next drop is set 0.5 to 2 after the clock, also in the cases where no leaf fell.
    EXPECT_GE(editor->NextLeafTime, 100.5f);
    EXPECT_LE(editor->NextLeafTime, 102.0f);
    for (Leaf* leaf : leaves) {
      EXPECT_EQ(leaf->owner, editor->handle);
      // From inside a plant, above the ground.
      const Box3 box = editor->GetBox3();
      const Point3 p = leaf->Position();
      EXPECT_GT(p.y, box.minY);
      EXPECT_LT(p.y, box.maxY);
      EXPECT_GT(p.x, box.minX);
      EXPECT_LT(p.x, box.maxX);
      ASSERT_NE(leaf->model(), nullptr);
    }
    // Not again before its time; a rebuild takes the leaves in the air away.
    editor->PostUpdate();
    // The clock still stands at 100, before NextLeafTime, so the second PostUpdate adds nothing.
    EXPECT_EQ(Leaves().size(), c.leaves);
    editor->Update();
    EXPECT_TRUE(Leaves().empty());
    scene->RemoveObject(editor);
    // The next case counts leaves in the same scene, so none may be left over from this one.
    scene->effects.clear();
  }
}

TEST_F(PlantEditorLeafTest, AFallingLeafIsTheSlotsLeafAtItsSize) {
  HDTreeFoliage slot;
  slot.enabled = true;
  slot.fallInWind = true;
  slot.size = MakeTreeRange(0.5f, 120.0f, 10.0f);
  const std::shared_ptr<Model> leaf = slot.GetLeafModel();
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(slot.GetLeafModel(), leaf) << "made once and kept";
  HDTreeFoliage copy = slot;
  EXPECT_EQ(copy.GetLeafModel(), leaf) << "shared by copies";
  const Box3 box = leaf->GetBounds();
  ASSERT_FALSE(box.IsEmpty());
  // The model is scaled so that its longest side has the slot's size of 10, and it is placed with
  // its lowest point at 0.5.
  const float largest = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
  EXPECT_NEAR(largest, 10.0f, 0.05f);
  EXPECT_NEAR(box.minY, 0.5f, 1e-3f);
  const Point3 form = slot.GetFormSize(0.0f);
  EXPECT_GT(form.z, 0.0f);
}

TEST_F(PlantEditorLeafTest, AStyleDropsTheLeavesOfItsEnabledFallingSlotsInOrder) {
  HDTreeStyle style;
  for (HDTreeFoliage& slot : style.foliage) slot.enabled = false;
  EXPECT_TRUE(style.GetFallingLeafModels().empty());
  style.foliage[1].enabled = true;     // its leaves stay on the tree
  style.foliage[4].fallInWind = true;  // falling, but switched off
  // Two slots with both flags, of sizes 8 and 28. Slots 1 and 4 have one flag each and must add
  // nothing.
  for (size_t i : {2u, 7u}) {
    style.foliage[i].enabled = true;
    style.foliage[i].fallInWind = true;
    style.foliage[i].size = MakeTreeRange(0.5f, 120.0f, 4.0f * static_cast<float>(i));
  }
  const std::vector<std::shared_ptr<Model>> leaves = style.GetFallingLeafModels();
  ASSERT_EQ(leaves.size(), 2u);
  // Comparing pointers shows both the order of the slots and that the style hands out the models
  // kept in them.
  EXPECT_EQ(leaves[0], style.foliage[2].GetLeafModel());
  EXPECT_EQ(leaves[1], style.foliage[7].GetLeafModel());
  EXPECT_EQ(style.foliage[1].leafModel, nullptr) << "no model made for a slot that keeps them";
}

// Adds a design file over the scene and a designer that is ready to publish: a seed, a bark and
// two entries naming the same leaf picture.
class PlantPublishTest : public PlantEditorTest {
 protected:
  void SetUp() override {
    PlantEditorTest::SetUp();
    settings = std::make_unique<Settings>();
    design = std::make_unique<DesignFile>(*scene, *settings);
    // Publishing writes its copy of the design through this hook, which saves the fixture's scene
    // under the path it is given.
    SetDesignCopyWriter([this](const std::string& path) {
      return design->SaveDesign(path, false, true, false, false);
    });
    editor = Make();
    editor->InsertFoliage(Entry(0, kAllSeasons), 0);
    editor->InsertFoliage(Entry(1, kSummer), 1);  // the same picture: copied once
    scene->AddObject(editor);
  }
  void TearDown() override {
    // The hook calls into `design`, so it goes first; `design` then goes before the settings it
    // was built on.
    SetDesignCopyWriter({});
    for (Object* object : scene->Objects().UpdateOrder()) scene->RemoveObject(object);
    design.reset();
    settings.reset();
    PlantEditorTest::TearDown();
  }
  // Sets `file` up as the answer to the file dialog that PublishPlant opens, so the test runs
  // without a user.
  bool Publish(const std::filesystem::path& file) {
    platform::testkit::Script script;
    script.File({true, file, 0});
    return editor->PublishPlant();
  }
  // Goes through a set because a directory is listed in no fixed order, while the tests compare
  // sorted names. A folder that does not exist gives an empty list.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    if (std::filesystem::exists(folder)) {
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    }
    return {names.begin(), names.end()};
  }

  std::unique_ptr<Settings> settings;
  std::unique_ptr<DesignFile> design;
  PlantEditor* editor = nullptr;
};

TEST_F(PlantPublishTest, PublishedFilesReadBackIdentical) {
  const std::filesystem::path folder = programNative() / "data/hdplant/published";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(Publish(folder / "maple.oyp"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Publikování úspěšné");
  EXPECT_EQ(Names(folder),
            (std::vector<std::string>{"bark1.jpg", "maple.oyp", "sample_leaf1a.tga", "two.hdt"}));
  for (const char* name : {"bark1.jpg", "sample_leaf1a.tga"}) {
    // The copies must equal their sources byte for byte; the bark comes from the bark folder, the
    // leaf from form/texture.
    EXPECT_EQ(ReadBytes(folder / name),
              ReadBytes(programNative() / "data/hdplant" /
                        (std::string(name) == "bark1.jpg" ? "bark" : "form/texture") / name));
  }
  EXPECT_EQ(ReadBytes(folder / "two.hdt"),
            ReadBytes(programNative() / "data/hdplant/form/two.hdt"));

  // The published design opens with the same designer.
  const std::string before = DesignText(*editor);
  Scene other(table.AllocHandle(), &host);
  Settings otherSettings;
  DesignFile reopened(other, otherSettings);
  // The services point at the second scene while the design is read into it. They are set back
  // below, before `other` is destroyed at the end of the test.
  SetSceneServices(&other);
  ASSERT_TRUE(reopened.OpenDesign(PortableFromNative(folder / "maple.oyp"), false, false));
  PlantEditor* read = nullptr;
  for (Object* object : other.Objects().UpdateOrder())
    if (auto* found = dynamic_cast<PlantEditor*>(object)) read = found;
  ASSERT_NE(read, nullptr);
  // The text includes the Seed line, so the reopened designer must name the same seed file as the
  // one that was published.
  EXPECT_EQ(DesignText(*read), before);
  reopened.Close();
  SetSceneServices(scene.get());
}

TEST_F(PlantPublishTest, AnUnwritableFolderSaysSoAndWritesNothing) {
  // A file where the folder should be.
  Put("data/hdplant/blocked", "not a folder");
  EXPECT_FALSE(Publish(programNative() / "data/hdplant/blocked/maple.oyp"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("blocked/maple.oyp"), std::string::npos);
  // The whole folder is compared, so a stray copy or a half-made folder would fail the test.
  EXPECT_EQ(Names(programNative() / "data/hdplant"),
            (std::vector<std::string>{"bark", "blocked", "form"}));

  // A data file standing read-only where its copy goes is named in the message.
  const std::filesystem::path folder = programNative() / "data/hdplant/out";
  std::filesystem::create_directories(folder);
  const std::filesystem::path locked = Put("data/hdplant/out/bark1.jpg", "old");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  messages.clear();
  EXPECT_FALSE(Publish(folder / "maple.oyp"));
  // First the file that could not be replaced, then the notice that publishing was called off. The
  // old file keeps its content.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("pouze pro čtení"), std::string::npos);
  EXPECT_NE(messages[0].find("bark1.jpg"), std::string::npos);
  EXPECT_EQ(messages[1], "Zveřejnění zrušeno");
  EXPECT_EQ(ReadBytes(locked), "old");
  // Made writable again so that the folder can be removed afterwards, also on systems that refuse
  // to delete read-only files.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);

  // Cancelled: nothing happens.
  messages.clear();
  platform::testkit::Script script;
  // An empty answer stands for a dialog closed without choosing a file.
  script.File({});
  EXPECT_FALSE(editor->PublishPlant());
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlantPublishTest, ExtractSeedPlacesASeedDesignerBesideThePlant) {
  editor->Pos = {500, 0, 200};
  editor->Update();
  const Box3 box = editor->GetBox3();
  ASSERT_FALSE(box.IsEmpty());
  editor->ExtractSeed();
  std::vector<Object*> selected;
  scene->GetSelectedObjects(selected, true);
  // The new designer is the one selected object, which is how the test finds it.
  ASSERT_EQ(selected.size(), 1u);
  auto* seedEditor = dynamic_cast<SeedEditor*>(selected[0]);
  ASSERT_NE(seedEditor, nullptr);
  EXPECT_EQ(seedEditor->StyleCount(), 2);  // the file's styles, not the eight made
  // The x position lies 1.2 plant widths beyond the low side of the box: for a box from 440 to 560
  // it would be 440 - 1.2 * 120 = 296. In z the designer is centred on the plant.
  EXPECT_FLOAT_EQ(seedEditor->Pos.x, box.minX - 1.2f * (box.maxX - box.minX));
  EXPECT_FLOAT_EQ(seedEditor->Pos.y, 0);
  EXPECT_FLOAT_EQ(seedEditor->Pos.z, (box.minZ + box.maxZ) / 2);
}

}  // namespace
}  // namespace caldrix::test
