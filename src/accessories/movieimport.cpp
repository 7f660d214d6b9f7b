#include "accessories/movieimport.h"

#include <optional>
#include <system_error>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/movieplayer.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/filedialog.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kImportTitleText = 10677;  // "Import videa"
constexpr uint32_t kVideoFilesText = 10291;   // "Video soubory"
// "Chyba při importu %s (chybový kód=%d). Zajistěte, zda se jedná a platný %s soubor."
constexpr uint32_t kImportFailedText = 10240;
// "Chyba při záznamu %s. Ujistěte se, že cesta a jméno souboru jsou správné."
constexpr uint32_t kCopyFailedText = 7032;

std::string MovieFolder() {
  std::string folder = GetCustomDataFolder();
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + "movie\\Custom\\";
}

}  // namespace

bool IsValidMovieFile(const std::string& path, int32_t* errorCode) {
  MoviePlayer check({});
  if (check.Open(path)) return true;
  if (errorCode) *errorCode = check.lastError();
  return false;
}

MovieImportResult ImportMovie(const fs::path& source, std::string* dataPath, int32_t* errorCode) {
  const std::optional<fs::path> folder = NativeFromPortable(MovieFolder());
  if (!folder || source.filename().empty()) return MovieImportResult::kCopyFailed;
  std::error_code error;
  fs::create_directories(*folder, error);
  const fs::path target = FreeCopyTarget(*folder, source);
  const bool copy = !fs::exists(target, error);
  if (copy) {
    error.clear();
    fs::copy_file(source, target, fs::copy_options::none, error);
    if (error) {
      LogMessage("Movie %s could not be copied to %s: %s", source.string().c_str(),
                 target.string().c_str(), error.message().c_str());
      return MovieImportResult::kCopyFailed;
    }
  }
  const std::string path = MakeRelativeDataPath(PortableFromNative(target));
  if (!IsValidMovieFile(path, errorCode)) {
    // A file no screen can play is not left in the library.
    if (copy) fs::remove(target, error);
    return MovieImportResult::kUnplayable;
  }
  if (Settings* settings = Settings::Global()) settings->BuildMovieMusicList();
  *dataPath = path;
  return MovieImportResult::kImported;
}

bool RunMovieImport(std::string* dataPath) {
  platform::FileDialogRequest request;
  request.title = GetResString(kImportTitleText);
  request.filters.push_back({GetResString(kVideoFilesText), "*.mp4"});
  request.fileMustExist = true;
  const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
  if (!answer.accepted) return false;
  int32_t code = 0;
  switch (ImportMovie(answer.file, dataPath, &code)) {
    case MovieImportResult::kImported:
      return true;
    case MovieImportResult::kUnplayable: {
      const std::string text =
          FillTextPlaceholders(FillNumberPlaceholder(GetResString(kImportFailedText), code),
                               {answer.file.filename().string(), "MP4"});
      ShowMessageText(MessageKind::kWarning, text);
      return false;
    }
    case MovieImportResult::kCopyFailed:
      ShowMessageById(kCopyFailedText, MessageKind::kWarning, NativeDisplayPath(MovieFolder()));
      return false;
  }
  return false;
}

}  // namespace caldrix
