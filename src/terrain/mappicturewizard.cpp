/*
 * Leads the user through five pages to copy a picture file into the custom data folder. The pages
 * pass data by reference: the target page reads the path chosen on the picture page, and the
 * closing page reads both paths and does the copying on Finish. The free functions handle names
 * and paths as text, apart from CopyPictureFile, which reads and writes the files and reports
 * failures to the user.
 */
#include "terrain/mappicturewizard.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "panels/textureimage.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/waitcursor.h"
#include "platform/dialogids.h"
#include "platform/files.h"
#include "platform/text.h"
#include "terrain/picturewizardsteps.h"
#include "ui/wizarddialog.h"

namespace caldrix {

namespace {

// Changes a to z only, whatever the locale, so the bytes of non-ASCII characters pass through
// unchanged.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

std::string PictureFileTypeName(std::string_view extension) {
  std::string text = GetResString(MapPictureWizard::kTypeNameString);
  // Drops the leading dot, so ".png" becomes "PNG". An empty extension is passed on as it is,
  // because substr(1) on an empty view throws.
  const std::string ext = UpperAscii(extension.empty() ? extension : extension.substr(1));
  const size_t at = text.find("TGA");
  // If the text has no "TGA" or the picture has no extension, the string table's text is returned
  // as it stands.
  if (at != std::string::npos && !ext.empty()) text.replace(at, 3, ext);
  return text;
}

std::string DefaultMapPictureTarget(std::string_view picture, std::string_view folder) {
  return std::string(folder) + GetFileNameOfPath(picture);
}

namespace {

// The components of a path with "." dropped and ".." taken back; false when ".." would climb
// above the path's start.
bool CanonicalComponents(std::string_view path, std::vector<std::string>& out) {
  out.clear();
  size_t start = 0;
  // The loop also runs with start at the very end, where the last part is empty and gets dropped
  // like those between doubled separators. "C:/data/../maps/" gives "C:" and "maps".
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (out.empty()) return false;
      out.pop_back();
    } else if (!part.empty() && part != ".") {
      out.emplace_back(part);
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

// Comparing whole components keeps "C:/Data/MapsOld/x.png" out of "C:/Data/Maps", where a plain
// prefix test would let it in. "C:/Data/Maps/../x.png" shrinks to three components, no more than
// the folder has, and is refused by the size test.
bool IsInFolder(std::string_view target, std::string_view folder) {
  std::vector<std::string> inFolder;
  std::vector<std::string> inTarget;
  if (folder.empty() || !CanonicalComponents(folder, inFolder) ||
      !CanonicalComponents(target, inTarget) || inFolder.empty() ||
      inTarget.size() <= inFolder.size())
    return false;
  for (size_t i = 0; i < inFolder.size(); ++i)
    if (!platform::EqualsNoCase(inFolder[i], inTarget[i])) return false;
  return true;
}

std::string WithPictureExtension(std::string_view target, std::string_view picture) {
  const PathParts wanted = SplitPath(picture);
  const PathParts given = SplitPath(target);
  // A target that differs just in case, such as "site.PNG" for a ".png" picture, keeps the user's
  // spelling. "site.jpg" would become "site.png".
  if (platform::EqualsNoCase(given.extension, wanted.extension)) return std::string(target);
  return given.drive + given.folder + given.name + wanted.extension;
}

bool CopyPictureFile(std::string_view source, std::string_view target) {
  std::string bytes;
  const std::optional<std::filesystem::path> from = NativeFromPortable(source);
  // The whole source is in memory before the target is touched, so a failed read leaves an older
  // copy as it was. The bytes are not checked for being a picture here.
  if (!from || !platform::ReadWholeFile(*from, bytes).ok()) {
    LogError("Picture copy: cannot read %s", std::string(source).c_str());
    ShowErrorById(MapPictureWizard::kNotPictureString, NativeDisplayPath(source));
    return false;
  }
  // The folder has to exist before the file can be written into it.
  CreateFolderPath(GetFullFolderOfPath(target));
  const std::optional<std::filesystem::path> to = NativeFromPortable(target);
  if (!to || !platform::WriteFileAtomic(*to, bytes).ok()) {
    ReportFileWriteError(target);
    return false;
  }
  TouchFile(target);
  LogMessage("Picture copied to %s", std::string(target).c_str());
  return true;
}

bool MapPictureWizard::Run(const CopiedFn& copied) {
  // The pages are locals of this function and must outlive DoModal, as the wizard is handed
  // references to them. The picture page is declared before the target and closing pages because
  // their constructors take it.
  WizardDialog wizard(kHelpTopic);
  SatWizPage1 welcome;
  SatWizPage2 source;
  SatWizPage3 picture;
  SatWizPage4 target(picture);
  SatWizPage5 closing(picture, target, copied);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&source),
                           static_cast<WizardPage*>(&picture), static_cast<WizardPage*>(&target),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void MapPictureWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(MapPictureWizard::kCaptionString));
}

// ---- Picture page -----------------------------------------------------------------------

SatWizPage3::SatWizPage3()
    : PicturePage(kTemplateId, MapPictureWizard::kNotPictureString, "Map picture") {}
SatWizPage3::~SatWizPage3() = default;

// ---- Target page ------------------------------------------------------------------------

SatWizPage4::SatWizPage4(const SatWizPage3& picturePage)
    : TargetPage(kTemplateId, picturePage.picturePath, MapPictureWizard::kWrongFolderString) {}

std::string SatWizPage4::TargetFolder() const { return GetCustomDataFolder(); }

std::string SatWizPage4::ProposeTarget(const std::string& picture) const {
  return DefaultMapPictureTarget(picture, targetFolder);
}

// Without a target path there is no next page to name, so -1 is returned and the closing page is
// not offered.
int SatWizPage4::GetNextPage() { return targetPath.empty() ? -1 : SatWizPage5::kTemplateId; }

// ---- Closing page -----------------------------------------------------------------------

bool SatWizPage5::OnFinish() {
  const std::string& source = picturePage_.picturePath;
  const std::string& target = targetPage_.targetPath;
  if (source.empty() || target.empty()) return false;
  // Stays in scope until the return, so the wait cursor also covers the callback.
  WaitCursor wait;
  if (!CopyPictureFile(source, target)) return false;
  // Runs after a successful copy only, so the callback can rely on the file being there. An empty
  // std::function would throw when called, hence the test.
  if (copied_) copied_(target);
  return true;
}

}  // namespace caldrix
