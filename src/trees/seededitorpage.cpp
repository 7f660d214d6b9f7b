/*
 * Turns the page's buttons into commands and brings the controls back in step with the selected
 * designers. OnButton picks the action, each action checks that the selection allows it, and
 * RefreshControls then reads the designers and the clipboard afresh. Copying writes a style or
 * slot to bytes through a PersistStream, and pasting parses such bytes before a command is made,
 * so unreadable clipboard data changes nothing. A page over the creation tool's settings has no
 * designers, and the clipboard and load actions return early there.
 */
#include "trees/seededitorpage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "objects/objectblock.h"
#include "objects/sceneservices.h"
#include "panels/uilistbox.h"
#include "persist/dynmemstream.h"
#include "persist/filedialogs.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/clipboard.h"
#include "platform/text.h"
#include "scene/clipboardblock.h"
#include "scene/scene.h"
#include "trees/hdtreeseed.h"
#include "trees/seededitor.h"
#include "trees/seededitorcmds.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

// Set only by the constructor that takes a selection, and not owned.
SeedEditorPropDlg* gOpenPanel = nullptr;

std::string SeedFormat() { return Scene::ClipboardFormat("Seed"); }
std::string FoliageFormat() { return Scene::ClipboardFormat("Foliage"); }

template <class Write>
std::vector<uint8_t> WrittenBytes(Write&& write) {
  // The inner scope ends the writer before the bytes are taken, so nothing it might still hold
  // back is missed.
  DynMemStream stream;
  {
    PersistStream writer(&stream, PersistStream::kWrite);
    std::forward<Write>(write)(writer);
  }
  return stream.bytes();
}

}  // namespace

SeedEditorPropDlg::SeedEditorPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
  gOpenPanel = this;
}

SeedEditorPropDlg::SeedEditorPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
}

SeedEditorPropDlg::~SeedEditorPropDlg() {
  // A newer page may have registered itself since: if page B opens before page A is destroyed, A
  // must leave B's pointer alone.
  if (gOpenPanel == this) gOpenPanel = nullptr;
}

SeedEditorPropDlg* SeedEditorPropDlg::OpenPanel() { return gOpenPanel; }

SeedEditor* SeedEditorPropDlg::Single() const {
  // Counts all selected objects, not just designers: a designer selected together with some other
  // object gives null.
  if (isTemplate || selection().size() != 1) return nullptr;
  return dynamic_cast<SeedEditor*>(selection().front());
}

// ---- Clipboard texts ---------------------------------------------------------------------

std::vector<uint8_t> SeedEditorPropDlg::StyleBytes(const HDTreeStyle& style) {
  return WrittenBytes([&](PersistStream& stream) { style.Save(stream); });
}

std::vector<uint8_t> SeedEditorPropDlg::FoliageBytes(const HDTreeFoliage& slot) {
  return WrittenBytes([&](PersistStream& stream) { slot.Save(stream); });
}

std::optional<HDTreeStyle> SeedEditorPropDlg::StyleFromBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  PersistStream reader(&stream, PersistStream::kRead);
  HDTreeStyle style;
  // Load itself reports whether the bytes held a style, so no probe is needed as in
  // FoliageFromBytes.
  if (!style.Load(reader)) return std::nullopt;
  return style;
}

std::optional<HDTreeFoliage> SeedEditorPropDlg::FoliageFromBytes(
    const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  {
    // A slot's text starts with its switch: anything else is not a slot.
    MemStream probe;
    probe.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
    PersistStream reader(&probe, PersistStream::kRead);
    int32_t enabled = 0;
    // Reading the switch moves the probe forward, so the slot is loaded below from a second stream
    // that starts at the first line again.
    if (!reader.ReadInt("FoliageEnabled", enabled)) return std::nullopt;
  }
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  PersistStream reader(&stream, PersistStream::kRead);
  HDTreeFoliage slot;
  slot.Load(reader);
  return slot;
}

void SeedEditorPropDlg::CopyStyle() {
  SeedEditor* editor = Single();
  const HDTreeStyle* style = editor ? editor->CurrentStyle() : nullptr;
  if (!style) return;
  platform::Clipboard::Set(SeedFormat(), StyleBytes(*style));
}

void SeedEditorPropDlg::PasteStyle() {
  // Any number of selected objects will do, since the command's constructor picks out the
  // designers that have a current style.
  if (isTemplate || selection().empty()) return;
  std::optional<HDTreeStyle> style = StyleFromBytes(ReadClipboardBlock(SeedFormat()));
  if (!style) return;
  ExecuteCommand(std::make_unique<PasteHDTreeStyleCmd>(selection(), *style));
}

void SeedEditorPropDlg::CopyFoliage() {
  SeedEditor* editor = Single();
  const HDTreeFoliage* slot = editor ? editor->CurrentSlot() : nullptr;
  if (!slot) return;
  platform::Clipboard::Set(FoliageFormat(), FoliageBytes(*slot));
}

void SeedEditorPropDlg::PasteFoliage() {
  if (isTemplate || selection().empty()) return;
  std::optional<HDTreeFoliage> slot = FoliageFromBytes(ReadClipboardBlock(FoliageFormat()));
  if (!slot) return;
  ExecuteCommand(std::make_unique<PasteHDTreeFoliageCmd>(selection(), *slot));
}

void SeedEditorPropDlg::LoadSeed() {
  if (isTemplate || selection().empty()) return;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return;
  std::string path;
  // Leaving here, before any clone is made, means a dialog that gives no path has nothing to clean
  // up.
  if (!ShowOpenDensivoDialog(path, SeedEditor::kSeedFolder)) return;
  std::vector<Object*> replaced;
  std::vector<Object*> clones;
  for (Object* object : selection()) {
    // Objects that are no designers stay in the scene untouched. For the others both vectors grow
    // together, so each clone stands at the index of the designer it replaces.
    if (!dynamic_cast<SeedEditor*>(object)) continue;
    auto* clone = dynamic_cast<SeedEditor*>(CloneObject(object));
    if (!clone) continue;
    // The file is read here and not in the command, so undo and redo only swap finished objects
    // and never read it again.
    clone->LoadSeedFile(path);
    clone->Update();
    replaced.push_back(object);
    clones.push_back(clone);
  }
  if (clones.empty()) return;
  // From here the command owns the clones, and after its Do the replaced designers.
  ExecuteCommand(std::make_unique<LoadHDTreeCmd>(*scene, std::move(replaced), std::move(clones)));
}

// ---- Page --------------------------------------------------------------------------------

void SeedEditorPropDlg::OnButton(int32_t id) {
  // Null unless exactly one designer is selected. The cases that edit one designer test it, while
  // loading and pasting go by the whole selection.
  SeedEditor* editor = Single();
  switch (id) {
    case SeedEditor::kLoadButton:
      LoadSeed();
      break;
    case SeedEditor::kSaveButton:
      if (editor) editor->SaveSeedAs();
      break;
    case SeedEditor::kAddStyleButton:
      if (editor) ExecuteCommand(std::make_unique<AddHDTreeStyleCmd>(*editor));
      break;
    case SeedEditor::kDeleteStyleButton:
      // The last style cannot be deleted, so the list never becomes empty through this button. The
      // command copies the style while it is still in the list.
      if (editor && editor->CurrentStyle() && editor->StyleCount() >= 2) {
        ExecuteCommand(std::make_unique<DeleteHDTreeStyleCmd>(*editor, *editor->CurrentStyle(),
                                                              editor->CurStyle));
      }
      break;
    case SeedEditor::kCopyStyleButton:
      CopyStyle();
      break;
    case SeedEditor::kPasteStyleButton:
      PasteStyle();
      break;
    case SeedEditor::kMoveUpButton:
      // The range check matters beyond the button's look: MoveHDTreeStyleCmd does nothing at an
      // end of the list, yet its undo would still step the other way.
      if (editor && editor->CurStyle > 0 && editor->CurStyle < editor->StyleCount())
        ExecuteCommand(std::make_unique<MoveHDTreeStyleUpCmd>(*editor));
      break;
    case SeedEditor::kMoveDownButton:
      // With three styles the last movable one is 1: for CurStyle 2 the test is 3 < 3 and fails.
      if (editor && editor->CurStyle >= 0 && editor->CurStyle + 1 < editor->StyleCount())
        ExecuteCommand(std::make_unique<MoveHDTreeStyleDownCmd>(*editor));
      break;
    case SeedEditor::kCopyFoliageButton:
      CopyFoliage();
      break;
    case SeedEditor::kPasteFoliageButton:
      PasteFoliage();
      break;
    default:
      // An id not handled here changes nothing, so the controls are not refreshed.
      return;
  }
  RefreshControls();
}

void SeedEditorPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  // The rest reads the selection, which a page over the creation tool's settings lacks.
  if (isTemplate) return;
  // The range starts one row after the switch, which would otherwise disable itself and could not
  // be ticked again.
  EnableControls(IsTicked(SeedEditor::kAddBoughsRow), SeedEditor::kAddBoughsRow + 1,
                 SeedEditor::kBoughLastRow);
  EnableControls(IsTicked(SeedEditor::kAddBranchesRow), SeedEditor::kBranchFirstRow,
                 SeedEditor::kBranchLastRow);
  EnableControls(IsTicked(SeedEditor::kAddTwigsRow), SeedEditor::kTwigFirstRow,
                 SeedEditor::kTwigLastRow);
  SeedEditor* editor = Single();
  EnableControls(editor != nullptr, SeedEditor::kSaveButton, SeedEditor::kSaveButton);
  EnableControls(editor != nullptr, SeedEditor::kAddStyleButton, SeedEditor::kAddStyleButton);
  EnableControls(editor != nullptr, SeedEditor::kCopyStyleButton, SeedEditor::kCopyStyleButton);
  // Needs no single designer, unlike the copy button, because a style can be pasted into many at
  // once.
  EnableControls(platform::Clipboard::Has(SeedFormat()), SeedEditor::kPasteStyleButton,
                 SeedEditor::kPasteStyleButton);
  EnableControls(editor && editor->StyleCount() >= 2, SeedEditor::kDeleteStyleButton,
                 SeedEditor::kDeleteStyleButton);
  EnableControls(editor && editor->CurStyle > 0, SeedEditor::kMoveUpButton,
                 SeedEditor::kMoveUpButton);
  EnableControls(editor && editor->CurStyle < editor->StyleCount() - 1, SeedEditor::kMoveDownButton,
                 SeedEditor::kMoveDownButton);

  // The style list is editable only while every selected designer shows the same list at the
  // same place.
  std::vector<SeedEditor*> editors;
  for (Object* object : selection())
    if (auto* e = dynamic_cast<SeedEditor*>(object)) editors.push_back(e);
  if (editors.empty()) return;
  const std::vector<std::string> styles = editors.front()->seed().GetStyleListTexts();
  bool agree = true;
  // The first designer is the reference. With one designer the loop does not run and the list
  // stays editable.
  for (size_t i = 1; i < editors.size() && agree; ++i) {
    const std::vector<std::string> other = editors[i]->seed().GetStyleListTexts();
    // The sizes are compared first because the loop below indexes both lists up to the size of the
    // first.
    agree = other.size() == styles.size() && editors[i]->CurStyle == editors.front()->CurStyle;
    for (size_t k = 0; agree && k < styles.size(); ++k)
      agree = platform::EqualsNoCase(other[k], styles[k]);
  }
  if (auto* list = dynamic_cast<UIListBox*>(FindControl(SeedEditor::kStyleListRow))) {
    // The first designer's styles are shown even when the list is disabled for lack of agreement.
    list->SetItems(styles);
    list->Enable(agree);
  }

  // A slot that is off in any designer shows as off.
  std::vector<std::string> slots;
  editors.front()->GetFoliageListTexts(slots);
  bool enabled = true;
  for (size_t i = 0; i < editors.size(); ++i) {
    std::vector<std::string> other;
    editors[i]->GetFoliageListTexts(other);
    // For each row the longest text among the designers wins, the first one on a tie; a designer
    // whose list has another length adds no text.
    if (other.size() == slots.size()) {
      for (size_t k = 0; k < slots.size(); ++k)
        if (other[k].size() > slots[k].size()) slots[k] = other[k];
    }
    const HDTreeFoliage* slot = editors[i]->CurrentSlot();
    // A designer without a current slot counts as off too. The loop starts at 0 so that the first
    // designer's slot is tested as well.
    enabled = enabled && slot && slot->enabled;
  }
  if (auto* list = dynamic_cast<UIListBox*>(FindControl(SeedEditor::kFoliageListRow)))
    list->SetItems(slots);
  // This range ends with the paste button and would enable it whatever the clipboard holds, so the
  // narrower calls have to come after it.
  EnableControls(enabled, SeedEditor::kFoliageTextureRow, SeedEditor::kPasteFoliageButton);
  EnableControls(enabled && editor, SeedEditor::kCopyFoliageButton, SeedEditor::kCopyFoliageButton);
  EnableControls(enabled && platform::Clipboard::Has(FoliageFormat()),
                 SeedEditor::kPasteFoliageButton, SeedEditor::kPasteFoliageButton);
}

}  // namespace caldrix
