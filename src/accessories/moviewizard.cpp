// The video import wizard: an MP4 video copied into the user's custom video folder.
#include "accessories/moviewizard.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "accessories/movieimport.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "panels/panelhost.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "scene/scene.h"
#include "ui/wizarddialog.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

constexpr int kVideoWizardHelpTopic = 216;
constexpr uint32_t kStrVideoFileKind = 10291;
constexpr uint32_t kStrUnplayableVideo = 10678;
constexpr uint32_t kStrNotInMovieFolder = 6570;
constexpr uint32_t kStrEndVideoWizard = 6168;
constexpr uint32_t kStrVideoImported = 10070;
constexpr int kImportedVideosFolderKind = 29;

// True only for Yes. The pages call it after a dialog is cancelled with nothing chosen, and any
// other answer sends them round to that dialog again.
bool UserEndsVideoWizard() {
  return ShowMessageById(kStrEndVideoWizard, MessageKind::kQuestionYesNo) == platform::kIdYes;
}

// `call` on every object of the design within one batch.
template <typename Call>
void ForEachDesignObject(Call call) {
  // Without a panel host or a scene nothing is visited, so the import itself can still go ahead.
  PanelHost* host = GetPanelHost();
  Scene* scene = host ? host->GetScene() : nullptr;
  if (!scene) return;
  ObjectListBatch batch(scene->Objects());
  for (Object* object : scene->Objects().UpdateOrder()) call(*object);
}

}  // namespace

// Walks both resolved paths side by side. For the folder "movie\Custom", "movie\Custom\a.mp4"
// passes, while "movie\Custom2\a.mp4" fails at its second component, although a plain text prefix
// test would accept it. A path that can't be resolved counts as outside.
bool IsInMovieFolder(const fs::path& destination, const fs::path& folder) {
  std::error_code failed;
  const fs::path file = fs::weakly_canonical(destination, failed);
  if (failed) return false;
  const fs::path root = fs::weakly_canonical(folder, failed);
  if (failed) return false;
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    // The empty last component would otherwise be compared with the file's own name and refuse a
    // file that does lie in the folder.
    if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator
    if (f == file.end() || *f != *r) return false;
  }
  // Something must remain beyond the folder's components, or the destination names no file in it.
  return f != file.end();
}

// ---- Source ------------------------------------------------------------------------------

bool MovieWizPage2::Choose() {
  // Runs until a playable video is picked or the dialog is cancelled. `source` changes only on
  // success, so a refused file leaves the earlier choice standing and the next round starts from
  // that choice.
  for (;;) {
    std::string path = source;
    if (!ShowOpenFileDialog(".mp4", GetResString(kStrVideoFileKind), kImportedVideosFolderKind, path))
      return false;
    LogMessage("Importing movie %s", path.c_str());
    if (IsValidMovieFile(path)) {
      source = path;
      if (platform::Wnd* label = ItemWnd(kPathId)) label->SetText(NativeDisplayPath(source));
      return true;
    }
    LogMessage("is not a valid movie");
    ShowMessageById(kStrUnplayableVideo, MessageKind::kError, NativeDisplayPath(path));
  }
}

void MovieWizPage2::OnShowPage() {
  ModelWizardPage::OnShowPage();
  // Skipped when the user comes back with a video already chosen. While there is none, cancelling
  // the dialog leads to the question, and answering No opens the dialog again.
  while (source.empty()) {
    if (Choose()) break;
    if (UserEndsVideoWizard()) {
      CancelWizard();
      return;
    }
  }
}

void MovieWizPage2::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kBrowseId && event.code == 0) {
    // The result is not needed, since a cancelled dialog leaves `source` as it was.
    Choose();
    return;
  }
  ModelWizardPage::OnCommand(event);
}

// ---- Destination -------------------------------------------------------------------------

void MovieWizPage3::OnShowPage() {
  ModelWizardPage::OnShowPage();
  folder = GetCustomDataFolder() + "movie\\Custom\\";
  CreateFolderPath(folder);
  // Proposed only while no destination is set, so a name picked with Browse survives leaving the
  // page and coming back.
  if (destination.empty() && !source_.source.empty())
    destination = folder + GetFileNameOfPath(source_.source);
  Refresh();
}

// Loops until the chosen file lies in the custom folder. Cancelling keeps an existing destination;
// with none, the user is asked whether to end the wizard.
void MovieWizPage3::Browse() {
  const std::optional<fs::path> root = NativeFromPortable(GetFullDataPath(folder));
  for (;;) {
    std::string path = destination;
    if (ShowSaveFileDialog(".mp4", GetResString(kStrVideoFileKind), kImportedVideosFolderKind, path,
                           folder)) {
      const std::optional<fs::path> chosen = NativeFromPortable(GetFullDataPath(path));
      // A path that has no native form is treated like one outside the folder: warning, then the
      // dialog again.
      if (root && chosen && IsInMovieFolder(*chosen, *root)) {
        destination = GetFullDataPath(path);
        break;
      }
      ShowMessageById(kStrNotInMovieFolder, MessageKind::kWarning, NativeDisplayPath(folder));
      continue;
    }
    if (!destination.empty()) break;
    if (UserEndsVideoWizard()) {
      CancelWizard();
      return;
    }
  }
  Refresh();
}

// Keeps the Next button in step with GetNextPage(), which gives -1 while the destination is empty.
void MovieWizPage3::Refresh() {
  if (platform::Wnd* label = ItemWnd(kNameId)) label->SetText(GetFileTitle(destination));
  if (owner)
    if (platform::Wnd* next = owner->ItemWnd(WizardDialog::kNextId))
      next->Enable(!destination.empty());
}

void MovieWizPage3::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kBrowseId && event.code == 0) {
    Browse();
    return;
  }
  ModelWizardPage::OnCommand(event);
}

// ---- Finish ------------------------------------------------------------------------------

bool MovieWizPage4::OnFinish() {
  // Kept in the page because RunMovieImportWizard() reads it after the dialog has closed.
  path = destination_.destination;
  if (source_.source.empty() || path.empty()) return false;
  const std::string dataPath = MakeRelativeDataPath(path);
  ForEachDesignObject([&](Object& object) { object.ReleaseMovie(dataPath); });
  const std::optional<fs::path> from = NativeFromPortable(GetFullDataPath(source_.source));
  const std::optional<fs::path> to = NativeFromPortable(path);
  std::error_code failed;
  // Source and destination may be one file, when the user imports a video already in the folder.
  // copy_file() would fail on that, so the copy is skipped. A destination that doesn't exist yet
  // compares as not the same and is copied normally.
  const bool same = from && to && fs::equivalent(*from, *to, failed);
  if (!from || !to ||
      (!same && !fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, failed))) {
    ReportFileWriteError(path);
    return false;
  }
  LogMessage("Movie import successful");
  ShowMessageById(kStrVideoImported, MessageKind::kInformation);
  if (Settings* settings = Settings::Global()) settings->BuildMovieMusicList();
  // Comes after the copy and uses the same data path as the release, so the objects load the new
  // contents.
  ForEachDesignObject([&](Object& object) { object.ReloadMovie(dataPath); });
  return true;
}

// The pages hold references to one another, so each is declared after those it reads: the
// destination page takes the source page, and the finish page takes both.
bool RunMovieImportWizard(platform::Wnd* parent, std::string& dataPath) {
  WizardDialog wizard(kVideoWizardHelpTopic);
  MovieWizPage1 welcome;
  MovieWizPage2 source;
  MovieWizPage3 destination(source);
  MovieWizPage4 finish(source, destination);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&source),
                           static_cast<WizardPage*>(&destination),
                           static_cast<WizardPage*>(&finish)})
    wizard.AddPage(*page);
  const bool done = wizard.DoModal(parent) == platform::kIdOk;
  dataPath = done ? MakeRelativeDataPath(finish.path) : std::string();
  return done;
}

}  // namespace caldrix
