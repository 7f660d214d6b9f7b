#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "objects/typetable.h"
#include "persist/defaultfolders.h"
#include "persist/dynmemstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/clipboard.h"
#include "platform/filedialog.h"
#include "scene/commands/clipboardcommands.h"
#include "scene/commands/editcommands.h"
#include "scene/commands/outlinecommands.h"
#include "scene/editfixture.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

std::string ObjectsFormat() { return Scene::ClipboardFormat(Scene::kObjectsClipboardKind); }
std::string OutlineFormat() { return Scene::ClipboardFormat(Scene::kOutlineClipboardKind); }

std::vector<uint8_t> ClipboardBytes(const std::string& format) {
  std::vector<uint8_t> bytes;
  platform::Clipboard::Get(format, &bytes);
  return bytes;
}

// UTF-16LE bytes of ASCII text.
std::string Wide(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// `bytes` with every `from` replaced by `to` (both ASCII, compared as UTF-16LE).
std::vector<uint8_t> ReplaceWide(const std::vector<uint8_t>& bytes, std::string_view from,
                                 std::string_view to) {
  std::string text(bytes.begin(), bytes.end());
  const std::string wideFrom = Wide(from);
  const std::string wideTo = Wide(to);
  for (size_t at = text.find(wideFrom); at != std::string::npos;
       at = text.find(wideFrom, at + wideTo.size())) {
    text.replace(at, wideFrom.size(), wideTo);
  }
  return {text.begin(), text.end()};
}

class SceneClipboard : public EditCommandTest {
 protected:
  // The scene's objects other than `except`, newest first: the pasted copies.
  std::vector<Block*> Pasted(const std::vector<Object*>& except) {
    std::vector<Block*> out;
    for (Object* object : InScene()) {
      if (std::find(except.begin(), except.end(), object) == except.end())
        out.push_back(static_cast<Block*>(object));
    }
    std::sort(out.begin(), out.end(), [](Block* a, Block* b) { return a->tag < b->tag; });
    return out;
  }
};

// Ctrl+V right after Copy, with the sources in view: the copies are equal objects moved one
// grid step (at most 48) in x and in z; one Undo takes them out to the byte.
TEST_F(SceneClipboard, CopyThenPasteMovesByOneGridStep) {
  struct Case {
    float grid;
    float step;
  };
  const Case cases[] = {{24, 24}, {100, 48}, {4, 4}};
  Block* a = AddBlock("a", 0, 0, 10, 10);
  Block* b = AddBlock("b", 20, 0, 30, 10);
  a->source = "oak.mdl";
  for (const Case& test : cases) {
    settings.GridSize = test.grid;
    Select({a, b});
    ASSERT_TRUE(scene->CopySelection());
    CheckUndoesToTheByte([&] { PasteObjects(*scene, true); });
    std::vector<Block*> copies = Pasted({a, b});
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->tag, "a");
    EXPECT_EQ(copies[0]->source, "oak.mdl");
    EXPECT_EQ(copies[0]->GetBox3().minX, test.step) << "grid " << test.grid;
    EXPECT_EQ(copies[0]->GetBox3().minZ, test.step) << "grid " << test.grid;
    EXPECT_EQ(copies[1]->GetBox3().minX, 20 + test.step);
    EXPECT_TRUE(copies[0]->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(57637));
    ASSERT_TRUE(undo.Undo());
  }
  EXPECT_EQ(editEnv.keepMargins.back(), 144.0f);
}

// A paste whose origin is out of view lands under the view's centre; an axis on which that
// does not move keeps the minimum step in its own direction (positive), whatever the other
// axis does.
TEST_F(SceneClipboard, PasteOutOfViewLandsInTheViewWithItsOwnSigns) {
  settings.GridSize = 24;
  Block* a = AddBlock("a", 0, 0, 10, 10);
  Select({a});
  ASSERT_TRUE(scene->CopySelection());
  editEnv.inView = false;
  editEnv.viewCentre = {-500, 0, 3};
  PasteObjects(*scene, true);
  std::vector<Block*> copies = Pasted({a});
  ASSERT_EQ(copies.size(), 1u);
  // Pos (5, 0.5, 5) snaps to (0, 0); the view centre to (-504, 0).
  EXPECT_EQ(copies[0]->GetBox3().minX, -504.0f);
  EXPECT_EQ(copies[0]->GetBox3().minZ, 24.0f);
}

TEST_F(SceneClipboard, PasteInPlaceKeepsThePlace) {
  Block* a = AddBlock("a", 3, 4, 13, 14);
  Select({a});
  ASSERT_TRUE(scene->CopySelection());
  CheckUndoesToTheByte([&] { PasteObjects(*scene, false); });
  std::vector<Block*> copies = Pasted({a});
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->GetBox3().minX, 3.0f);
  EXPECT_EQ(copies[0]->GetBox3().minZ, 4.0f);
  EXPECT_TRUE(editEnv.keepMargins.empty());
}

// An object with a child: both are written, "Pos" is the object's own centre.
TEST_F(SceneClipboard, SelectionFileCarriesDependantsAndTheirHostsCentre) {
  Block* host = AddBlock("host", 0, 0, 10, 10);
  Block* child = AddBlock("child", 100, 0, 110, 10);
  child->host = host;
  host->attached = {child};
  Select({host});
  DynMemStream out;
  ASSERT_TRUE(scene->WriteSelection(out));
  ASSERT_GE(out.bytes().size(), 2u);
  EXPECT_EQ(out.bytes()[0], 0xFF);
  EXPECT_EQ(out.bytes()[1], 0xFE);
  out.Seek(2);
  PersistStream stream(&out, PersistStream::kRead);
  EXPECT_EQ(stream.ReadFileVersion(), 416u);
  ASSERT_TRUE(stream.SeekKey("Pos"));
  std::string pos;
  ASSERT_TRUE(stream.ReadString("Pos", pos));
  EXPECT_EQ(pos, "5,0.5,5");
  int classes = 0;
  while (stream.SeekKey("[Class]")) {
    std::string name;
    stream.ReadString("[Class]", name);
    if (name != "END_OBJECTS") ++classes;
  }
  EXPECT_EQ(classes, 2);
}

// The file form: saved, then inserted as a paste of its own.
TEST_F(SceneClipboard, SelectionFileRoundTrip) {
  TempDir dir;
  const std::string path = (dir.path() / "selection.tmp").string();
  Block* a = AddBlock("a", 1, 2, 3, 4);
  EXPECT_FALSE(scene->SaveSelection(path));  // nothing selected
  Select({a});
  ASSERT_TRUE(scene->SaveSelection(path));
  ASSERT_TRUE(scene->InsertObjectsFile(path, false, nullptr));
  std::vector<Block*> copies = Pasted({a});
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->GetBox3().minZ, 2.0f);
  EXPECT_FALSE(scene->InsertObjectsFile((dir.path() / "missing.tmp").string(), false, nullptr));
}

// Versions 1416 and 2416 are 416; anything else, and data that is no selection file at all,
// is refused with message 6167 and changes nothing.
TEST_F(SceneClipboard, PasteJudgesTheVersion) {
  struct Case {
    const char* version;
    bool accepted;
  };
  const Case cases[] = {{"2416", true}, {"1416", true}, {"417", false}, {"5416", false}};
  Block* a = AddBlock("a", 0, 0, 1, 1);
  Select({a});
  ASSERT_TRUE(scene->CopySelection());
  const std::vector<uint8_t> copied = ClipboardBytes(ObjectsFormat());
  for (const Case& test : cases) {
    const std::string before = DesignBytes();
    messages.clear();
    ASSERT_TRUE(platform::Clipboard::Set(
        ObjectsFormat(),
        ReplaceWide(copied, "FileVersion=416", std::string("FileVersion=") + test.version)));
    PasteObjects(*scene, false);
    if (test.accepted) {
      EXPECT_EQ(Pasted({a}).size(), 1u) << test.version;
      EXPECT_TRUE(messages.empty());
      ASSERT_TRUE(undo.Undo());
    } else {
      EXPECT_EQ(DesignBytes(), before) << test.version;
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("Nepodporovaná verze"), std::string::npos);
    }
  }
  const std::string before = DesignBytes();
  messages.clear();
  const std::string foreign = "{\"objects\": []}";
  ASSERT_TRUE(platform::Clipboard::Set(ObjectsFormat(),
                                       std::vector<uint8_t>(foreign.begin(), foreign.end())));
  PasteObjects(*scene, true);
  EXPECT_EQ(DesignBytes(), before);
  EXPECT_EQ(messages.size(), 1u);
  // Another program's text is not our format: nothing happens.
  ASSERT_TRUE(platform::Clipboard::SetText("Kopírovat"));
  PasteObjects(*scene, true);
  EXPECT_EQ(DesignBytes(), before);
  EXPECT_EQ(messages.size(), 1u);
}

// Objects of kinds this build cannot make are skipped with one message; the rest is pasted.
TEST_F(SceneClipboard, UnknownKindsAreSkippedWithAMessage) {
  Block* deck = AddBlock("deck", 0, 0, 1, 1);
  Block* pond = AddBlock("pond", 0, 0, 1, 1, kPondTypeId);
  Select({deck, pond});
  ASSERT_TRUE(scene->CopySelection());
  const std::string pondClass = std::string("[Class]=") + FindTypeInfo(kPondTypeId)->name;
  ASSERT_TRUE(platform::Clipboard::Set(
      ObjectsFormat(),
      ReplaceWide(ClipboardBytes(ObjectsFormat()), pondClass, "[Class]=MarsRover")));
  PasteObjects(*scene, false);
  std::vector<Block*> copies = Pasted({deck, pond});
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->tag, "deck");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("MarsRover"), std::string::npos);

  // Only unknown kinds: nothing is pasted, nothing filed.
  Select({pond});
  ASSERT_TRUE(scene->CopySelection());
  ASSERT_TRUE(platform::Clipboard::Set(
      ObjectsFormat(),
      ReplaceWide(ClipboardBytes(ObjectsFormat()), pondClass, "[Class]=MarsRover")));
  const int32_t count = undo.Count();
  PasteObjects(*scene, false);
  EXPECT_EQ(undo.Count(), count);
}

// Layers: by name (a missing one is made), or all to the current layer when asked.
TEST_F(SceneClipboard, PasteChoosesLayersByNameOrTheCurrentOne) {
  const int32_t trees = scene->layers.AddLayer("Trees");
  Block* a = AddBlock("a", 0, 0, 1, 1);
  a->SetLayer(trees);
  Select({a});
  ASSERT_TRUE(scene->CopySelection());
  scene->layers.layers[static_cast<size_t>(trees)].name = "Shrubs";

  settings.PasteToCurLayer = true;
  PasteObjects(*scene, false);
  ASSERT_EQ(Pasted({a}).size(), 1u);
  EXPECT_EQ(Pasted({a})[0]->layer, scene->layers.current);
  ASSERT_TRUE(undo.Undo());

  settings.PasteToCurLayer = false;
  PasteObjects(*scene, false);
  ASSERT_EQ(Pasted({a}).size(), 1u);
  const int32_t made = scene->layers.FindLayer("Trees");
  EXPECT_EQ(made, 2);
  EXPECT_EQ(Pasted({a})[0]->layer, made);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(scene->layers.FindLayer("Trees"), -1);
}

// Cut deletes the objects with their dependants in one step; Undo brings all back. Copy and
// cut with nothing selected, or in point mode, leave the clipboard alone.
TEST_F(SceneClipboard, CutAndItsUndo) {
  const std::string kept = "kept";
  ASSERT_TRUE(
      platform::Clipboard::Set(ObjectsFormat(), std::vector<uint8_t>(kept.begin(), kept.end())));
  CutSelection(*scene);
  EXPECT_FALSE(scene->CopySelection());
  EXPECT_EQ(ClipboardBytes(ObjectsFormat()), std::vector<uint8_t>(kept.begin(), kept.end()));

  Block* host = AddBlock("host", 0, 0, 10, 10);
  Block* child = AddBlock("child", 100, 0, 110, 10);
  Block* other = AddBlock("other", 50, 0, 60, 10);
  child->host = host;
  host->attached = {child};
  Select({host});
  scene->SetSubObjectMode(true);
  CutSelection(*scene);
  EXPECT_EQ(ClipboardBytes(ObjectsFormat()), std::vector<uint8_t>(kept.begin(), kept.end()));
  scene->SetSubObjectMode(false);

  CheckUndoesToTheByte([&] { CutSelection(*scene); });
  EXPECT_EQ(InScene(), std::vector<Object*>{other});
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(57635));
  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(Contains(host));
  EXPECT_TRUE(Contains(child));
  // The cut objects are on the clipboard: they paste back.
  ASSERT_TRUE(undo.Redo());
  PasteObjects(*scene, false);
  EXPECT_EQ(InScene().size(), 3u);
}

// ---- Outlines --------------------------------------------------------------------------

TEST_F(SceneClipboard, OutlineEnableTests) {
  Thing* fence = Add("fence", kFenceTypeId);
  fence->SetPoints({{0, 0, 0}, {10, 0, 0}});
  Thing* path = Add("path", kPathTypeId);
  path->SetPoints({{0, 0, 0}, {0, 0, 10}});
  Thing* fence2 = Add("fence2", kFenceTypeId);
  fence2->SetPoints({{0, 0, 0}, {5, 0, 0}});
  Thing* plain = Add("plain");

  EXPECT_FALSE(scene->CanLoadOutline());  // nothing selected, the tool makes no outlines
  editEnv.toolAcceptsOutline = true;
  EXPECT_TRUE(scene->CanLoadOutline());
  Select({fence, path});
  EXPECT_FALSE(scene->CanLoadOutline());
  EXPECT_FALSE(scene->CanSaveOutline());
  Select({fence, fence2});
  EXPECT_TRUE(scene->CanLoadOutline());
  EXPECT_FALSE(scene->CanSaveOutline());
  Select({fence});
  EXPECT_TRUE(scene->CanSaveOutline());
  Select({plain});
  EXPECT_FALSE(scene->CanLoadOutline());
  EXPECT_FALSE(scene->CanSaveOutline());
  // Point mode: only selected points make an outline to save.
  Select({fence});
  scene->SetSubObjectMode(true);
  EXPECT_FALSE(scene->CanSaveOutline());
  SelectAllObjects(*scene, true);
  EXPECT_TRUE(scene->CanSaveOutline());
}

// Copy outline, then paste it onto another object of the kind: its outline is replaced in
// one step at the stored coordinates; the tool path makes a new object instead.
TEST_F(SceneClipboard, CopyAndPasteOutline) {
  Thing* source = Add("source", kFenceTypeId);
  source->SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 20}});
  Thing* target = Add("target", kFenceTypeId);
  target->SetPoints({{100, 0, 0}, {110, 0, 0}});
  Select({source});
  CopyOutline(*scene);
  ASSERT_TRUE(platform::Clipboard::Has(OutlineFormat()));

  Select({target});
  CheckUndoesToTheByte([&] { PasteOutline(*scene); });
  std::vector<Object*> selected = Selection();
  ASSERT_EQ(selected.size(), 1u);
  Thing* replaced = static_cast<Thing*>(selected[0]);
  EXPECT_NE(replaced, target);
  ASSERT_EQ(replaced->shape.curves.size(), 1u);
  ASSERT_EQ(replaced->shape.curves[0]->points.size(), 3u);
  EXPECT_EQ(replaced->shape.curves[0]->points[2].position.z, 20.0f);

  Select({});
  editEnv.toolAcceptsOutline = true;
  PasteOutline(*scene);
  ASSERT_EQ(editEnv.createdFromOutline.size(), 1u);
  EXPECT_EQ(editEnv.createdFromOutline[0], std::make_pair(1, kFenceTypeId));
}

// Outline data of another version, or not an outline at all, changes nothing.
TEST_F(SceneClipboard, PasteOutlineRefusesForeignData) {
  Thing* source = Add("source", kFenceTypeId);
  source->SetPoints({{0, 0, 0}, {10, 0, 0}});
  Select({source});
  CopyOutline(*scene);
  const std::vector<uint8_t> copied = ClipboardBytes(OutlineFormat());
  const std::string before = DesignBytes();
  for (const std::vector<uint8_t>& bytes :
       {ReplaceWide(copied, "ShapeVersion=100", "ShapeVersion=101"),
        std::vector<uint8_t>{'n', 'o', 'p', 'e'}}) {
    ASSERT_TRUE(platform::Clipboard::Set(OutlineFormat(), bytes));
    PasteOutline(*scene);
    EXPECT_EQ(DesignBytes(), before);
    EXPECT_EQ(undo.Count(), 0);
  }
}

// Save outline asks again while the chosen file lies outside the custom shape folder; Load
// outline reads the file back onto a selected object, which keeps its centre.
TEST_F(SceneClipboard, SaveAndLoadOutlineFiles) {
  Thing* source = Add("source", kFenceTypeId);
  source->SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  Select({source});
  const std::string folder = GetCustomDataFolder() + "Shape\\Custom\\";
  TempDir elsewhere;
  std::vector<std::filesystem::path> answers{elsewhere.path() / "wrong.shp",
                                             *NativeFromPortable(folder) / "garden.shp"};
  size_t asked = 0;
  platform::SetFileDialogScript([&](const platform::FileDialogRequest&) {
    platform::FileDialogAnswer answer;
    answer.accepted = asked < answers.size();
    if (answer.accepted) answer.file = answers[asked];
    ++asked;
    return answer;
  });
  SaveOutline(*scene);
  platform::SetFileDialogScript({});
  EXPECT_EQ(asked, 2u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("musí být soubor zapsán"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(answers[0]));
  ASSERT_TRUE(std::filesystem::exists(answers[1]));

  // Outline files are read through the data-file stack.
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  struct Uninstall {
    ~Uninstall() { SetSuperFileMgr(nullptr); }
  } uninstall;
  Thing* target = Add("target", kFenceTypeId);
  target->SetPoints({{100, 0, 100}, {120, 0, 100}});
  const Point3 centre = target->GetCenter();
  Select({target});
  editEnv.libraryChoice = PortableFromNative(answers[1]);
  CheckUndoesToTheByte([&] { LoadOutline(*scene); });
  auto* loaded = static_cast<Thing*>(Selection().at(0));
  EXPECT_EQ(loaded->shape.curves[0]->points.size(), 3u);
  // Moved by the distance between the centres (the test kind's outline ignores its transform).
  EXPECT_EQ(loaded->xform.m[3][0], centre.x - 5);
  EXPECT_EQ(loaded->xform.m[3][2], centre.z - 5);

  messages.clear();
  editEnv.libraryChoice = PortableFromNative(elsewhere.path() / "missing.shp");
  const int32_t count = undo.Count();
  LoadOutline(*scene);
  EXPECT_EQ(undo.Count(), count);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Chyba při čtení"), std::string::npos);
}

}  // namespace
}  // namespace caldrix::test
