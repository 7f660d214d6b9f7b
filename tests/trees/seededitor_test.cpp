/*
 * Exercises the seed designer from its stored text to its commands: saving and loading designs and
 * seed files, the file dialog, clamping of typed values, clipboard bytes, undo and list texts. The
 * tests mostly compare serialized text before and after an operation, so a difference in any
 * written key shows up without naming it. Files go into the fixture's program folder, and messages
 * to the user are collected in a list rather than shown. Handlers installed for a test refer to
 * its locals or to the fixture and have to be removed before those die.
 */
#include "trees/seededitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "objects/objecttable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "platform/filedialog.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "trees/hdtreeseed.h"
#include "trees/registertypes.h"
#include "trees/seededitorcmds.h"
#include "trees/seededitorpage.h"

namespace caldrix::test {
namespace {

// The seed designers over a program folder with a data library, messages collected.
class SeedEditorBase : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    Start();
    // Installed after Start, so the list holds messages from the test itself and not from starting
    // up. Answering OK lets the code that asked carry on without a user.
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return kAnswerOk;
    });
  }
  void TearDown() override {
    // The presenter captures this fixture, so it is taken off before the fixture is torn down.
    SetMessagePresenter({});
    MaterialLibrary::TearDown();
  }
  std::vector<std::string> messages;
};

class SeedEditorTest : public FamilyTest<&RegisterTrees, SeedEditorBase> {
 protected:
  SeedEditor* Make() {
    auto* editor = dynamic_cast<SeedEditor*>(table.CreateObject(SeedEditor::TypeId));
    // A fatal assertion cannot be used in a function that returns a value, so on failure the
    // caller gets the null pointer.
    EXPECT_NE(editor, nullptr);
    return editor;
  }
  // A designer holding `count` styles of ages 12, 24, ... months, the last one current.
  SeedEditor* MakeWithStyles(int count) {
    SeedEditor* editor = Make();
    for (int i = 0; i < count; ++i) {
      HDTreeStyle style;
      style.age = 12.0f * static_cast<float>(i + 1);
      editor->InsertStyle(style, i);
    }
    return editor;
  }
  static std::string DesignText(SeedEditor& editor) {
    return WrittenText([&](PersistStream& stream) { editor.Save(stream); });
  }
  // Covers the seed alone. Fields of the designer itself, such as CurStyle, are not part of this
  // text and have to be checked separately.
  static std::string SeedOf(const SeedEditor& editor) {
    return WrittenText([&](PersistStream& stream) { editor.seed().Save(stream); });
  }
};

TEST_F(SeedEditorTest, DesignKeysReadBackAsWritten) {
  SeedEditor* editor = MakeWithStyles(3);
  editor->Pos = {120.5f, 0, -36};
  editor->Angle = 0.75f;
  editor->ShowDims = false;
  // Differs from index 2, which inserting three styles leaves current, so the value read back must
  // come from the text.
  editor->CurStyle = 1;
  editor->Zones = "5-8";
  editor->PlantType = 4;
  editor->BotName = "Acer campestre";
  editor->seed().styles[1]->foliage[3].enabled = true;
  const std::string text = DesignText(*editor);
  // The plant type is stored as a letter, not as its index: 4 is written as S.
  EXPECT_NE(text.find("PlantType=S\r\n"), std::string::npos);

  SeedEditor* read = Make();
  TextReader reader(text);
  read->Load(reader.reader());
  EXPECT_EQ(DesignText(*read), text);
  // Equal texts alone would not notice a value that is lost in the same way on both sides, so some
  // fields are checked directly.
  EXPECT_EQ(read->CurStyle, 1);
  EXPECT_EQ(read->PlantType, 4);
  EXPECT_FALSE(read->ShowDims);
  EXPECT_TRUE(read->seed().styles[1]->foliage[3].enabled);

  // An older design without ShowStats reads it as off; an unknown plant code is a tree.
  std::string older = text;
  // Erases 13 characters, the whole line with its break, which relies on the flag being written as
  // a single digit.
  older.erase(older.find("ShowStats="), std::string("ShowStats=1\r\n").size());
  older.replace(older.find("PlantType=S"), 11, "PlantType=X");
  SeedEditor* old = Make();
  TextReader oldReader(older);
  old->Load(oldReader.reader());
  EXPECT_FALSE(old->ShowStats);
  EXPECT_EQ(old->PlantType, 3);
}

TEST_F(SeedEditorTest, PublishedSeedFileReadsBackIdentical) {
  SeedEditor* editor = MakeWithStyles(3);
  // Row 46 is the trunk length of the current style, typed as value, minimum and maximum followed
  // by two more numbers.
  editor->SetProp(46, "300,1,840,0,0", nullptr);
  const std::string path = "data\\hdplant\\form\\mytree.hdt";
  ASSERT_TRUE(SeedEditor::IsInSeedFolder(path));
  ASSERT_TRUE(editor->WriteSeedFile(path));
  EXPECT_EQ(editor->LastFile, path);
  const std::string written = ReadBytes(programNative() / "data/hdplant/form/mytree.hdt");
  ASSERT_GE(written.size(), 2u);
  // The file starts with the UTF-16 little-endian byte-order mark, unlike the clipboard bytes
  // tested further down.
  EXPECT_EQ(written.substr(0, 2), std::string("\xFF\xFE"));

  SeedEditor* loaded = Make();
  ASSERT_TRUE(loaded->LoadSeedFile(path));
  // Loading makes the last style current: index 2 of three.
  EXPECT_EQ(loaded->CurStyle, 2);
  EXPECT_EQ(SeedOf(*loaded), SeedOf(*editor));
  // Written again, the file is the same to the byte.
  ASSERT_TRUE(loaded->WriteSeedFile("data\\hdplant\\form\\again.hdt"));
  EXPECT_EQ(ReadBytes(programNative() / "data/hdplant/form/again.hdt"), written);
  EXPECT_TRUE(messages.empty());
}

// Writing a seed over an older file drops the trees grown from the older one and tells the
// application, which lets go of the plants of that seed; a failed write tells nobody.
TEST_F(SeedEditorTest, WritingOverASeedFileDropsItsGrownTrees) {
  std::vector<std::string> told;
  SetSeedFileWrittenHandler([&told](const std::string& path) { told.push_back(path); });
  ResetDensivoCacheFolder();
  const std::filesystem::path cache = *NativeFromPortable(GetDensivoCacheFolder());
  std::filesystem::create_directories(cache);
  // Cached trees are matched to a seed by the file name in front of the first underscore, so
  // birch.hdt owns this one and the beech tree has to survive.
  WriteBytes(cache / "birch_240_15_8_4.tmp", "old tree");
  WriteBytes(cache / "beech_240_15_8_4.tmp", "other tree");
  SeedEditor* editor = MakeWithStyles(2);
  const std::string path = "data\\hdplant\\form\\birch.hdt";
  Put("data/hdplant/form/birch.hdt", "older seed");
  ASSERT_TRUE(editor->WriteSeedFile(path));
  // One call, with the path in the same portable form as it was passed in.
  EXPECT_EQ(told, std::vector<std::string>{path});
  EXPECT_FALSE(std::filesystem::exists(cache / "birch_240_15_8_4.tmp"));
  EXPECT_TRUE(std::filesystem::exists(cache / "beech_240_15_8_4.tmp"));

  Put("data/hdplant/form/blocked", "not a folder");
  // A plain file stands where the folder should be, so the write fails. The seed is called beech
  // on purpose: if a failed write still cleared the cache, the beech tree would be gone.
  EXPECT_FALSE(editor->WriteSeedFile("data\\hdplant\\form\\blocked\\beech.hdt"));
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(cache / "beech_240_15_8_4.tmp"));
  // The handler holds a reference to the local list, so it must not outlast this test.
  SetSeedFileWrittenHandler({});
  ResetDensivoCacheFolder();
}

TEST_F(SeedEditorTest, SeedFileFaultsAreReportedAndChangeNothing) {
  SeedEditor* editor = MakeWithStyles(2);
  // A file where the folder should be: the seed cannot be written there.
  Put("data/hdplant/form/blocked", "not a folder");
  EXPECT_FALSE(editor->WriteSeedFile("data\\hdplant\\form\\blocked\\tree.hdt"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("blocked"), std::string::npos);
  // LastFile is set by a successful write, so a failed one leaves it empty.
  EXPECT_TRUE(editor->LastFile.empty());
  // Nothing but the blocking file may be left in the folder, which also rules out a partly written
  // or temporary file.
  for (const auto& entry :
       std::filesystem::directory_iterator(programNative() / "data/hdplant/form"))
    EXPECT_EQ(entry.path().filename(), "blocked");

  // A missing file leaves an empty seed and the first style index.
  EXPECT_FALSE(editor->LoadSeedFile("data\\hdplant\\form\\nothere.hdt"));
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(editor->StyleCount(), 0);
  EXPECT_EQ(editor->CurStyle, 0);
  editor->Update();  // nothing to grow: an empty model, no fault
  EXPECT_TRUE(editor->GetBox3().IsEmpty());

  EXPECT_FALSE(SeedEditor::IsInSeedFolder("data\\hdplant\\bark\\tree.hdt"));
  // The folder is compared without regard to case, and its subfolders count as inside it.
  EXPECT_TRUE(SeedEditor::IsInSeedFolder("DATA\\HDPLANT\\FORM\\mine\\tree.hdt"));
}

TEST_F(SeedEditorTest, SavePlantWritesOnlyIntoThePlantLibrary) {
  SeedEditor* editor = MakeWithStyles(2);
  TempDir elsewhere;
  // The first answer lies outside the plant library and the second in a subfolder of it, which has
  // to exist before the dialog returns it.
  const std::vector<std::filesystem::path> answers{
      elsewhere.path() / "wrong.hdt", programNative() / "data/hdplant/form/mine/new.hdt"};
  std::filesystem::create_directories(answers[1].parent_path());
  {
    platform::testkit::Script script;
    script.File({true, answers[0], 0}).File({true, answers[1], 0});
    editor->SaveSeedAs();
    // Both answers are used up: the refused path brings one message and the dialog opens again.
    EXPECT_EQ(script.files().size(), 2u);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("musí být soubor zapsán"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(answers[0]));
  ASSERT_TRUE(std::filesystem::exists(answers[1]));
  SeedEditor* loaded = Make();
  // LastFile holds a path that LoadSeedFile takes as it stands, not the native one from the
  // dialog.
  ASSERT_TRUE(loaded->LoadSeedFile(editor->LastFile));
  EXPECT_EQ(SeedOf(*loaded), SeedOf(*editor));

  // A cancelled dialog writes nothing.
  const std::string last = editor->LastFile;
  {
    platform::testkit::Script script;
    script.File({});
    editor->SaveSeedAs();
    // Cancelling ends the command at once, whereas a wrong folder asks again.
    EXPECT_EQ(script.files().size(), 1u);
  }
  EXPECT_EQ(editor->LastFile, last);
}

TEST_F(SeedEditorTest, TypedValuesAreClampedIntoTheirRows) {
  struct Case {
    int32_t row;
    const char* typed;
    const char* shown;
  };
  // Each value is read back as the row shows it: whole numbers plain, fractions with six decimals.
  // Text that parses as not-a-number becomes 0 instead of passing through the limits, where
  // comparisons with it would fail.
  const Case cases[] = {
      {SeedEditor::kNumTrunksRow, "99", "20"},
      {SeedEditor::kNumTrunksRow, "-3", "1"},
      {SeedEditor::kAgeRow, "99", "30"},
      {SeedEditor::kSeedRow, "1000000", "32767"},
      {SeedEditor::kBarkSizeRow, "-5", "1.000000"},
      {SeedEditor::kBarkAngleRow, "nan", "0.000000"},
      {SeedEditor::kAttachRow, "12", "4"},
      {SeedEditor::kCurlRow, "-1", "0"},
  };
  SeedEditor* editor = MakeWithStyles(1);
  for (const Case& c : cases) {
    editor->SetProp(c.row, c.typed, nullptr);
    std::string value;
    editor->GetProp(c.row, value, nullptr);
    EXPECT_EQ(value, c.shown) << c.row << " " << c.typed;
  }
  // A range typed with wider limits keeps the row's own and comes inside them.
  editor->SetProp(46, "5000,-100000,100000,0,0", nullptr);
  // The typed limits are -100000 and 100000, but the row keeps 1 to 840, and the typed value 5000
  // comes down to 840.
  const Range& len = editor->CurrentStyle()->levels[kTrunkLevel].len;
  EXPECT_FLOAT_EQ(len.minimum, 1.0f);
  EXPECT_FLOAT_EQ(len.maximum, 840.0f);
  EXPECT_FLOAT_EQ(len.GetMaxValue(), 840.0f);
  // Setting Attach to 0 clears the slot's UseEnd, any other value sets it.
  editor->SetProp(SeedEditor::kAttachRow, "2", nullptr);
  EXPECT_TRUE(editor->CurrentSlot()->placement.useEnd);
  editor->SetProp(SeedEditor::kAttachRow, "0", nullptr);
  EXPECT_FALSE(editor->CurrentSlot()->placement.useEnd);
}

TEST_F(SeedEditorTest, ClipboardTextsOfTheWrongFormArePastedAsNothing) {
  HDTreeStyle style;
  style.numTrunks = 4;
  style.foliage[0].enabled = true;
  const std::vector<uint8_t> styleBytes = SeedEditorPropDlg::StyleBytes(style);
  ASSERT_GE(styleBytes.size(), 2u);
  EXPECT_NE(styleBytes[0], 0xFF);  // no byte-order mark
  const std::optional<HDTreeStyle> back = SeedEditorPropDlg::StyleFromBytes(styleBytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->numTrunks, 4);
  const std::vector<uint8_t> slotBytes = SeedEditorPropDlg::FoliageBytes(style.foliage[0]);
  // Asserted because the next line dereferences the optional.
  ASSERT_TRUE(SeedEditorPropDlg::FoliageFromBytes(slotBytes).has_value());
  EXPECT_TRUE(SeedEditorPropDlg::FoliageFromBytes(slotBytes)->enabled);

  // The text "hi" and a line break in UTF-16 little-endian without a mark: well encoded, but
  // neither a style nor a slot.
  const std::vector<uint8_t> garbage = {'h', 0, 'i', 0, '\r', 0, '\n', 0};
  EXPECT_FALSE(SeedEditorPropDlg::StyleFromBytes(garbage).has_value());
  EXPECT_FALSE(SeedEditorPropDlg::StyleFromBytes({}).has_value());
  // Style and slot bytes share an encoding, so each reader has to tell its own form from the
  // other's.
  EXPECT_FALSE(SeedEditorPropDlg::StyleFromBytes(slotBytes).has_value());
  EXPECT_FALSE(SeedEditorPropDlg::FoliageFromBytes(garbage).has_value());
  EXPECT_FALSE(SeedEditorPropDlg::FoliageFromBytes(styleBytes).has_value());
}

TEST_F(SeedEditorTest, StyleCommandsDoAndUndo) {
  SeedEditor* editor = MakeWithStyles(3);
  // Starts on the middle style, which leaves a neighbour on both sides for the moves and for the
  // deletion. Each undo has to bring the seed text back to what it was here, as the next command
  // builds on that state.
  editor->CurStyle = 1;
  const std::string before = SeedOf(*editor);

  AddHDTreeStyleCmd add(*editor);
  add.Do();
  EXPECT_EQ(editor->StyleCount(), 4);
  // The new style goes in right behind the current one and becomes current: 1 turns into 2.
  EXPECT_EQ(editor->CurStyle, 2);
  add.Undo();
  EXPECT_EQ(editor->CurStyle, 1);
  EXPECT_EQ(SeedOf(*editor), before);

  DeleteHDTreeStyleCmd remove(*editor, *editor->CurrentStyle(), editor->CurStyle);
  remove.Do();
  EXPECT_EQ(editor->StyleCount(), 2);
  // After deleting index 1 the style before it becomes current.
  EXPECT_EQ(editor->CurStyle, 0);
  remove.Undo();
  EXPECT_EQ(editor->CurStyle, 1);
  EXPECT_EQ(SeedOf(*editor), before);

  MoveHDTreeStyleDownCmd down(*editor);
  down.Do();
  // The selection follows the moved style: the one of 24 months is still current, now at index 2.
  EXPECT_EQ(editor->CurStyle, 2);
  EXPECT_FLOAT_EQ(editor->CurrentStyle()->age, 24.0f);
  down.Undo();
  // Built after the undo, when the style is back in the middle and has one above it to change
  // places with.
  MoveHDTreeStyleUpCmd up(*editor);
  up.Do();
  EXPECT_EQ(editor->CurStyle, 0);
  up.Undo();
  EXPECT_EQ(editor->CurStyle, 1);
  EXPECT_EQ(SeedOf(*editor), before);

  HDTreeStyle pasted;
  pasted.numTrunks = 7;
  // Paste commands take a list of designers, here just one, and replace what is current in it.
  PasteHDTreeStyleCmd paste({editor}, pasted);
  paste.Do();
  EXPECT_EQ(editor->CurrentStyle()->numTrunks, 7);
  paste.Undo();
  EXPECT_EQ(SeedOf(*editor), before);

  HDTreeFoliage slot;
  slot.enabled = true;
  // The pasted slot lands in the slot chosen here. The index belongs to the designer, so changing
  // it does not disturb the comparison with the earlier seed text.
  editor->CurFoliage = 5;
  PasteHDTreeFoliageCmd pasteSlot({editor}, slot);
  pasteSlot.Do();
  EXPECT_TRUE(editor->CurrentStyle()->foliage[5].enabled);
  pasteSlot.Undo();
  EXPECT_EQ(SeedOf(*editor), before);
}

TEST_F(SeedEditorTest, ListsNameStylesAndSlots) {
  SeedEditor* editor = MakeWithStyles(2);
  editor->seed().styles[0]->age = 60;
  editor->seed().styles[0]->seasons = kSpring | kSummer;
  editor->seed().styles[1]->seasons = 0;
  const std::vector<std::string> styles = editor->seed().GetStyleListTexts();
  ASSERT_EQ(styles.size(), 2u);
  // Ages are kept in months and listed in years, with the Czech plural chosen by number: 60 gives
  // "5 let" and 24 gives "2 roky". A style without seasons is marked as switched off.
  EXPECT_EQ(styles[0], "5 let (Jaro/Léto)");
  EXPECT_EQ(styles[1], "2 roky (vypnuto)");
  editor->CurrentStyle()->foliage[0].enabled = false;
  editor->CurrentStyle()->foliage[2].enabled = true;
  std::vector<std::string> slots;
  editor->GetFoliageListTexts(slots);
  // Disabled slots are listed too, so a position in the list equals the slot index, while the text
  // counts from one.
  ASSERT_EQ(slots.size(), 16u);
  EXPECT_EQ(slots[2], "3");
  EXPECT_EQ(slots[0], "1 (vypnuto)");
}

// The designers' one-line fields: cut at the first line break, and at the byte limit without
// leaving half of a character behind.
TEST(OneLineEntryTest, CutsAtTheFirstBreakAndAtTheLimitBetweenCharacters) {
  EXPECT_EQ(OneLineEntry("Javor\r\nx"), "Javor");
  EXPECT_EQ(OneLineEntry("Buk\nx\ry"), "Buk");
  EXPECT_EQ(OneLineEntry(""), "");
  EXPECT_EQ(OneLineEntry(std::string(40000, 'x')), std::string(32668, 'x'));
  // A two-byte "é" across the limit goes whole.
  EXPECT_EQ(OneLineEntry(std::string(32667, 'x') + "\xC3\xA9y"), std::string(32667, 'x'));
  // The limit is 32668 bytes: 32666 plus the two of "é" just fit, and the "y" after it is cut.
  EXPECT_EQ(OneLineEntry(std::string(32666, 'x') + "\xC3\xA9y"),
            std::string(32666, 'x') + "\xC3\xA9");
}

}  // namespace
}  // namespace caldrix::test
