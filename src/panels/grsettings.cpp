/*
 * Runs a settings dialog of three pages with an options button, whose menu resets, saves or loads
 * either the current page or all of them. Menu commands arrive in OnCommand, which passes the
 * choice on as `all`. Presets go through a KeyValueFile that the pages fill or read themselves,
 * while this class handles the questions, file dialogs and error messages.
 */
#include "panels/grsettings.h"

#include "foundation/text/stringtable.h"
#include "objects/cmd.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/keyvaluefile.h"
#include "platform/menu.h"
#include "ui/resourcefile.h"
#include "ui/toggle.h"
#include "ui/uihost.h"

namespace caldrix {

GrSettings::GrSettings() : SettingsFrame(kTemplateId, "GrSettingsTab", kFallbackTopic) {
  AddPage(effects_, 10373);
  AddPage(colour_, 10402);
  AddPage(display_, 10403);
}

GrSettings::~GrSettings() = default;

// The pages as their own type, for the commands that act on all of them; a page added in the
// constructor must be listed here too.
std::vector<GrSettingsChild*> GrSettings::grPages() { return {&effects_, &colour_, &display_}; }

std::unique_ptr<platform::Wnd> GrSettings::CreateItem(const platform::DialogItem& item,
                                                      const platform::Rect& rect) {
  // Only the options button is made here, as a Toggle that can be drawn pressed.
  if (item.id != kOptionsId) return SettingsFrame::CreateItem(item, rect);
  // The caption ends in the options icon: the inline item U+00FF followed by its number.
  std::string caption = item.text;
  // The four characters "%c%d" give way to U+00FF in UTF-8 and the digit 5. The literal is split
  // because a 5 directly after \xBF would be read as part of the hex escape.
  const size_t mark = caption.find("%c%d");
  if (mark != std::string::npos)
    caption.replace(mark, 4,
                    "\xC3\xBF"
                    "5");
  auto button = std::make_unique<Toggle>();
  if (!button->Create(this, rect, item.id, caption)) return nullptr;
  // A plain pointer for later use; ownership goes to the caller with the return value.
  options_ = button.get();
  return button;
}

void GrSettings::AfterOK() {
  // The values belong to the design and are saved with it.
  GetCmdServices().NoteChange();
}

void GrSettings::ShowOptionsMenu() {
  const platform::Menu menu(LoadMenuResource(kOptionsMenu));
  const platform::Menu popup = menu.SubMenu(0);
  // The button is drawn pressed before the menu is tracked and released afterwards. Without a
  // button the menu opens at the dialog's own corner.
  if (options_) {
    options_->down = true;
    options_->Invalidate();
  }
  const platform::Point corner = options_
                                     ? options_->ClientToScreen({0, options_->ClientRect().bottom})
                                     : ClientToScreen({0, 0});
  (popup.IsNull() ? menu : popup).TrackPopup(*this, corner);
  if (options_) {
    options_->down = false;
    options_->Invalidate();
  }
}

void GrSettings::ResetSettings(bool all) {
  const int question = all ? kResetAllQuestion : kResetPageQuestion;
  // Any answer but yes leaves the values as they are.
  if (ShowMessageById(question, MessageKind::kQuestionYesNo) != kAnswerYes) return;
  if (all) {
    for (GrSettingsChild* page : grPages()) page->ResetPage();
  } else if (auto* page = dynamic_cast<GrSettingsChild*>(CurrentPage())) {
    page->ResetPage();
  }
}

// With the title "Colour" and the extension ".abc" this starts "Colour (*.abc)|*.abc|", so the
// extension must bring its dot. Bars separate the entries and a double bar ends the list.
std::string GrSettings::PresetFilter(const std::string& title, const std::string& extension) {
  return title + " (*" + extension + ")|*" + extension + "|" + GetResString(kAllFilesText) +
         " (*.*)|*.*||";
}

// With `all` the pages write their keys into the same file object, which is saved once at the end.
bool GrSettings::SavePresetFile(const std::string& path, bool all) {
  KeyValueFile file;
  if (all) {
    for (GrSettingsChild* page : grPages()) page->SavePresetKeys(file);
  } else if (auto* page = dynamic_cast<GrSettingsChild*>(CurrentPage())) {
    page->SavePresetKeys(file);
  }
  if (file.Save(path)) return true;
  ReportFileWriteError(path);
  return false;
}

bool GrSettings::LoadPresetFile(const std::string& path, bool all) {
  KeyValueFile file;
  // The file is read before any page is touched, so an unreadable one changes no values.
  if (!file.Load(path)) {
    ShowMessageById(kReadError, MessageKind::kInformation, path);
    return false;
  }
  if (all) {
    for (GrSettingsChild* page : grPages()) page->LoadPresetKeys(file);
  } else if (auto* page = dynamic_cast<GrSettingsChild*>(CurrentPage())) {
    page->LoadPresetKeys(file);
  }
  return true;
}

namespace {

struct PresetKind {
  std::string extension;
  std::string title;
};

// Chooses the extension and title for the file dialogs. A current page that is no GrSettingsChild
// gets the extension for all pages and an empty title; a title id of 0 also means no title.
PresetKind KindOf(GrSettings& frame, bool all) {
  if (all) return {GrSettings::kAllPresetExtension, GetResString(GrSettings::kAllTitle)};
  auto* page = dynamic_cast<GrSettingsChild*>(frame.CurrentPage());
  if (!page) return {GrSettings::kAllPresetExtension, {}};
  const int title = page->GetPresetTitle();
  return {page->GetPresetExtension(), title ? GetResString(static_cast<uint32_t>(title)) : ""};
}

}  // namespace

void GrSettings::SavePreset(bool all) {
  const PresetKind kind = KindOf(*this, all);
  std::string path;
  // A cancelled dialog ends the command before anything is written.
  if (!ShowSaveFileDialog(kind.extension, kind.title, kFolderKind, path, {},
                          PresetFilter(kind.title, kind.extension))) {
    return;
  }
  SavePresetFile(path, all);
}

void GrSettings::LoadPreset(bool all) {
  const PresetKind kind = KindOf(*this, all);
  std::string path;
  if (!ShowOpenFileDialog(kind.extension, kind.title, kFolderKind, path, {},
                          PresetFilter(kind.title, kind.extension))) {
    return;
  }
  // The result is not needed, since LoadPresetFile has already reported a failure.
  LoadPresetFile(path, all);
}

void GrSettings::OnCommand(const platform::CommandEvent& event) {
  switch (event.id) {
    case kOptionsId:
      // Other notifications of the button are swallowed without opening the menu.
      if (event.code == 0) ShowOptionsMenu();
      return;
    case kResetPageCmd:
      return ResetSettings(false);
    case kResetAllCmd:
      return ResetSettings(true);
    case kSavePageCmd:
      return SavePreset(false);
    case kLoadPageCmd:
      return LoadPreset(false);
    case kSaveAllCmd:
      return SavePreset(true);
    case kLoadAllCmd:
      return LoadPreset(true);
    default:
      SettingsFrame::OnCommand(event);
  }
}

bool RunGrSettings(platform::Wnd* parent) {
  GrSettings dialog;
  // Without a parent the DoModal overload that takes none is used.
  if (parent) return dialog.DoModal(parent) == platform::kIdOk;
  return dialog.DoModal() == platform::kIdOk;
}

}  // namespace caldrix
