#include "photo/photoimport.h"

#include <optional>
#include <system_error>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/settings.h"

namespace caldrix {

namespace fs = std::filesystem;

std::string BackgroundPhotoFolder() {
  std::string folder = GetCustomDataFolder();
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + "picture2\\background\\Custom\\";
}

PhotoImportResult ImportBackgroundPhoto(const fs::path& source, Settings& settings,
                                        BackPicture& picture) {
  const std::string folder = BackgroundPhotoFolder();
  const std::optional<fs::path> nativeFolder = NativeFromPortable(folder);
  if (!nativeFolder || source.filename().empty()) return PhotoImportResult::kCopyFailed;
  std::error_code error;
  fs::create_directories(*nativeFolder, error);
  // Another photo of that name already in the library may be the photo of other designs: the
  // import takes a name of its own ("garden_2.jpg") instead of replacing it, so neither a
  // replaced photo nor the removal of an unreadable one can take a picture from them.
  const fs::path target = FreeCopyTarget(*nativeFolder, source);
  const bool copy = !fs::exists(target, error);
  if (copy) {
    error.clear();
    fs::copy_file(source, target, fs::copy_options::none, error);
    if (error) {
      LogMessage("Background photo %s could not be copied to %s: %s", source.string().c_str(),
                 target.string().c_str(), error.message().c_str());
      return PhotoImportResult::kCopyFailed;
    }
  }
  const std::string previous = settings.BackPicTex;
  settings.BackPicTex = MakeRelativeDataPath(PortableFromNative(target));
  if (picture.LoadCurrentPicture(settings, true) != BackPicture::LoadResult::kLoaded) {
    // A file nobody can show is not left behind in the library.
    if (copy) fs::remove(target, error);
    settings.BackPicTex = previous;
    picture.LoadCurrentPicture(settings);
    return PhotoImportResult::kUnreadable;
  }
  LogMessage("Background photo %s imported", settings.BackPicTex.c_str());
  return PhotoImportResult::kImported;
}

}  // namespace caldrix
