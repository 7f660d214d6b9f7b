/*
 * Carries out the menu's design-file commands as short sequences of question, file dialog and
 * DesignFile call. Commands that replace the design ask about unsaved changes before anything else
 * and stop on a refusal. Save As and Archive share AskSavePath, which points the remembered folder
 * at the design's own while the dialog is open; Save turns into Save As when the design cannot go
 * under its own name.
 */
#include "app/filecommands.h"

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "platform/profile.h"
#include "scene/designfile.h"

namespace caldrix {

namespace {

constexpr uint32_t kArchiveSuffix = 10257;
constexpr std::string_view kDesignFolderSection = "Settings";

// The remembered design folder as stored (empty when none is).
std::string StoredDesignFolder() {
  // Without a profile the answer is empty, which AskSavePath takes as no folder to put back.
  platform::Profile* profile = GetAppProfile();
  if (!profile) return {};
  return profile->GetString(kDesignFolderSection, GetFolderProfileKey(kDesignFolderKind), "");
}

// The save dialog for `proposed` (empty for an untitled design), opened in the design's own
// folder; a cancel leaves the remembered folder as it was before.
bool AskSavePath(const DesignFile& design, std::string proposed, std::string& chosen) {
  std::string oldFolder;
  if (!design.IsUntitled()) {
    // The old folder has to be read before the next line overwrites it. For an untitled design it
    // stays empty, since nothing was changed.
    oldFolder = StoredDesignFolder();
    SaveLastFolder(kDesignFolderKind, GetFullFolderOfPath(design.path));
  }
  chosen = std::move(proposed);
  // A confirmed dialog with an empty name counts as a cancel.
  if (ShowSaveDesignDialog(chosen) && !chosen.empty()) return true;
  if (!oldFolder.empty()) SaveLastFolder(kDesignFolderKind, oldFolder);
  return false;
}

// Opens `path` when a file was chosen; the design reports a file it cannot read.
bool OpenChosen(DesignFile& design, bool chosen, const std::string& path) {
  if (!chosen || path.empty()) return false;
  return design.OpenDesign(path, true, true);
}

}  // namespace

std::string ArchiveProposedPath(std::string_view path) {
  PathParts parts = SplitPath(path);
  const std::string suffix = GetResString(kArchiveSuffix);
  // With the suffix "_archive", "Garden" becomes "Garden_archive", while "Garden_ARCHIVE" stays as
  // it is, so archiving an archive does not pile up suffixes.
  if (FindSubstringNoCase(parts.name, suffix) == std::string::npos) parts.name += suffix;
  return parts.drive + parts.folder + parts.name + parts.extension;
}

bool NewDesignCommand(DesignFile& design) {
  // The question comes first because NewDocument replaces the design it asks about.
  if (!design.QuerySaveChanges(kSaveChangesQuestion)) return false;
  design.NewDocument();
  design.NewFromTemplate();
  return true;
}

bool OpenDesignCommand(DesignFile& design) {
  if (!design.QuerySaveChanges(kSaveChangesQuestion)) return false;
  std::string path;
  const bool chosen = ShowOpenDesignDialog(path);
  return OpenChosen(design, chosen, path);
}

bool OpenSampleCommand(DesignFile& design) {
  if (!design.QuerySaveChanges(kSaveChangesQuestion)) return false;
  std::string path;
  const bool chosen = ShowOpenSampleDesignDialog(path);
  return OpenChosen(design, chosen, path);
}

bool SaveCommand(DesignFile& design) {
  if (design.IsUntitled() || design.needsSaveAs) return SaveAsCommand(design);
  return design.SaveDesign(design.path, false, false, false, true);
}

bool SaveAsCommand(DesignFile& design) {
  std::string chosen;
  const std::string proposed = design.IsUntitled() ? std::string() : design.path;
  if (!AskSavePath(design, proposed, chosen)) return false;
  const bool saved = design.SaveDesign(chosen, false, false, false, true);
  // The interface is updated whether or not the save succeeded; the result still tells the caller
  // which it was.
  design.host().UpdateUI();
  return saved;
}

bool ArchiveCommand(DesignFile& design) {
  std::string chosen;
  const std::string proposed =
      design.IsUntitled() ? std::string() : ArchiveProposedPath(design.path);
  if (!AskSavePath(design, proposed, chosen)) return false;
  // The flags differ from those of SaveAsCommand, and no UpdateUI follows.
  return design.SaveDesign(chosen, false, true, true, false);
}

}  // namespace caldrix
