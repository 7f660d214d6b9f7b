/*
 * Runs the plant designer's panel: button ids become commands or direct calls on the designer, and
 * RefreshControls then brings lists, captions and enabled states back in line with it. Single
 * gates the work that needs one designer, while pasting goes to the whole selection. A clipboard
 * entry travels as bytes that FoliageBytes writes and FoliageFromBytes tests before loading. A
 * page made over a selection registers itself in gOpenPlantPanel, which lets other code find it
 * through OpenPanel until its destructor clears the pointer.
 */
#include "trees/planteditorpage.h"

#include <memory>
#include <string>
#include <utility>

#include "objects/sceneservices.h"
#include "panels/uifloat.h"
#include "panels/uilistbox.h"
#include "persist/dynmemstream.h"
#include "persist/filedialogs.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "scene/clipboardblock.h"
#include "scene/scene.h"
#include "trees/foliageinfo.h"
#include "trees/planteditor.h"
#include "trees/planteditorcmds.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

PlantEditorPropDlg* gOpenPlantPanel = nullptr;

std::string EntryFormat() { return Scene::ClipboardFormat("Foliage"); }

}  // namespace

PlantEditorPropDlg::PlantEditorPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
  // Only a page over selected objects registers; one over creation settings shows no designer, so
  // the other constructor leaves the pointer alone.
  gOpenPlantPanel = this;
}

PlantEditorPropDlg::PlantEditorPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
}

PlantEditorPropDlg::~PlantEditorPropDlg() {
  // A newer page may have registered before this one is destroyed; the test keeps its pointer from
  // being wiped.
  if (gOpenPlantPanel == this) gOpenPlantPanel = nullptr;
}

PlantEditorPropDlg* PlantEditorPropDlg::OpenPanel() { return gOpenPlantPanel; }

PlantEditor* PlantEditorPropDlg::Single() const {
  if (isTemplate || selection().size() != 1) return nullptr;
  return dynamic_cast<PlantEditor*>(selection().front());
}

// ---- Clipboard ---------------------------------------------------------------------------

std::vector<uint8_t> PlantEditorPropDlg::FoliageBytes(const FoliageInfo& entry) {
  DynMemStream stream;
  {
    // The inner scope ends the writer before the bytes are taken, so nothing is written to the
    // stream after the copy.
    PersistStream writer(&stream, PersistStream::kWrite);
    entry.Save(writer);
  }
  return stream.bytes();
}

std::optional<FoliageInfo> PlantEditorPropDlg::FoliageFromBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  {
    // An entry's text starts with its ages: anything else (a seed's foliage slot, other
    // text) is not an entry.
    MemStream probe;
    // The probe is a throwaway: reading Ages moves it forward, so the entry itself is loaded from
    // a second stream that starts at the first byte.
    probe.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
    PersistStream reader(&probe, PersistStream::kRead);
    int32_t ages = 0;
    if (!reader.ReadInt("Ages", ages)) return std::nullopt;
  }
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  PersistStream reader(&stream, PersistStream::kRead);
  FoliageInfo entry;
  entry.Load(reader, -1);
  return entry;
}

void PlantEditorPropDlg::CopyFoliage() {
  PlantEditor* editor = Single();
  if (!editor) return;
  platform::Clipboard::Set(EntryFormat(), FoliageBytes(editor->CurrentEntry()));
}

void PlantEditorPropDlg::PasteFoliage() {
  // Unlike copying, this needs no single designer: the command skips selected objects that are not
  // plant designers.
  if (isTemplate || selection().empty()) return;
  std::optional<FoliageInfo> entry = FoliageFromBytes(ReadClipboardBlock(EntryFormat()));
  if (!entry) return;
  ExecuteCommand(std::make_unique<PasteFoliageCmd>(selection(), *entry));
}

// ---- Page --------------------------------------------------------------------------------

void PlantEditorPropDlg::OnButton(int32_t id) {
  PlantEditor* editor = Single();
  switch (id) {
    case PlantEditor::kSeedRow: {
      if (UIControl* control = FindControl(PlantEditor::kSeedRow)) {
        std::string path = control->GetText();
        if (ShowOpenDensivoDialog(path, PlantEditor::kDesignerSeedFolder))
          control->SetText(path, true, true);
      }
      break;
    }
    case PlantEditor::kPublishButton:
      if (editor) {
        platform::PushWaitCursor();
        editor->PublishPlant();
        platform::PopOverrideCursor();
      }
      break;
    case PlantEditor::kExtractSeedButton:
      if (editor) {
        platform::PushWaitCursor();
        editor->ExtractSeed();
        platform::PopOverrideCursor();
      }
      break;
    case PlantEditor::kPreviewGrowthButton:
      // Its own progress window shows the work; a wait cursor would stay over the dialog.
      if (editor) editor->PreviewGrowth();
      break;
    case PlantEditor::kAddFoliageButton:
      if (editor) ExecuteCommand(std::make_unique<AddFoliageInfoCmd>(*editor));
      break;
    case PlantEditor::kDeleteFoliageButton:
      // The command copies the current entry as it is built, so an index outside the list is
      // stopped here, before that copy.
      if (editor && editor->CurFoliage >= 0 && editor->CurFoliage < editor->FoliageCount())
        ExecuteCommand(std::make_unique<DeleteFoliageCmd>(*editor));
      break;
    case PlantEditor::kMoveUpButton:
      if (editor) ExecuteCommand(std::make_unique<MoveFoliageUpCmd>(*editor));
      break;
    case PlantEditor::kMoveDownButton:
      if (editor) ExecuteCommand(std::make_unique<MoveFoliageDownCmd>(*editor));
      break;
    case PlantEditor::kCopyFoliageButton:
      CopyFoliage();
      break;
    case PlantEditor::kPasteFoliageButton:
      PasteFoliage();
      break;
    default:
      // An unknown id changed nothing here, so the refresh after the switch is skipped.
      return;
  }
  RefreshControls();
}

void PlantEditorPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  // Creation settings have no designer to read lists from, so the base class's refresh is all they
  // get.
  if (isTemplate) return;
  PlantEditor* editor = Single();
  // True only with a designer present, so the tests below may follow editor once it holds; with
  // several objects selected it is false and those rows are disabled.
  const bool some = editor && editor->FoliageCount() > 0;
  EnableControls(some, PlantEditor::kFoliageListRow, PlantEditor::kYawSymmetryRow);
  EnableControls(editor != nullptr, PlantEditor::kPublishButton, PlantEditor::kExtractSeedButton);
  EnableControls(editor != nullptr, PlantEditor::kAgeSeasonRow, PlantEditor::kAgeSeasonRow);
  EnableControls(editor != nullptr, PlantEditor::kAddFoliageButton, PlantEditor::kAddFoliageButton);
  EnableControls(some && editor->CurAgeSeason != PlantEditor::kAllAgesAndSeasons,
                 PlantEditor::kPreviewGrowthButton, PlantEditor::kPreviewGrowthButton);
  EnableControls(some && platform::Clipboard::Has(EntryFormat()), PlantEditor::kPasteFoliageButton,
                 PlantEditor::kPasteFoliageButton);
  // With three entries and the first current, 0 > 0 keeps the up button off and 0 < 2 turns the
  // down button on.
  EnableControls(some && editor->CurFoliage > 0, PlantEditor::kMoveUpButton,
                 PlantEditor::kMoveUpButton);
  EnableControls(some && editor->CurFoliage < editor->FoliageCount() - 1,
                 PlantEditor::kMoveDownButton, PlantEditor::kMoveDownButton);
  if (editor) {
    std::vector<std::string> items;
    editor->GetFoliageListTexts(items);
    if (auto* list = dynamic_cast<UIListBox*>(FindControl(PlantEditor::kFoliageListRow)))
      list->SetItems(items);
    std::string first;
    std::string second;
    editor->FormatHeightLabels(first, second);
    if (auto* c = dynamic_cast<UIFloat*>(FindControl(PlantEditor::kHeight1Row)))
      c->SetCaption(first);
    if (auto* c = dynamic_cast<UIFloat*>(FindControl(PlantEditor::kHeight2Row)))
      c->SetCaption(second);
    editor->GetAgeSeasonListTexts(items);
    if (auto* list = dynamic_cast<UIListBox*>(FindControl(PlantEditor::kAgeSeasonRow)))
      list->SetItems(items);
  }
  // The advanced foliage rows follow their check.
  UIControl* advanced = FindControl(PlantEditor::kShowAdvancedRow);
  // A missing check row counts as unchecked, so the advanced rows are hidden.
  const bool show = advanced && advanced->GetText() == "1";
  ShowControls(show, PlantEditor::kAdvancedFirstRow, PlantEditor::kYawSymmetryRow);
  EnableControls(show, PlantEditor::kAdvancedFirstRow, PlantEditor::kYawSymmetryRow);
  if (layoutRequested) Layout();
}

}  // namespace caldrix
