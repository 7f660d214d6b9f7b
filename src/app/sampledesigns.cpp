/*
 * Copies the sample design files of the program folder one by one into the user's folder; a file
 * that fails is logged and skipped, and the loop goes on with the next one.
 */
#include "app/sampledesigns.h"

#include <string>
#include <system_error>

#include "foundation/log.h"
#include "platform/text.h"

namespace caldrix {

namespace fs = std::filesystem;

int InstallSampleDesigns(const fs::path& programFolder, const fs::path& targetFolder) {
  std::error_code error;
  const fs::path source = programFolder / kSampleDesignFolder;
  // A missing source folder or an empty target gives 0 without a log line.
  if (targetFolder.empty() || !fs::is_directory(source, error)) return 0;
  int copied = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    const fs::path& file = entry.path();
    if (!entry.is_regular_file(error) || !platform::EqualsNoCase(file.extension().string(), ".oyp"))
      continue;
    const fs::path target = targetFolder / file.filename();
    if (fs::exists(target, error)) continue;
    fs::create_directories(targetFolder, error);
    const fs::path temporary = fs::path(target).concat(".part");
    // A ".part" file that an interrupted run left behind is overwritten here; without the option
    // it would make the copy fail.
    bool done = fs::copy_file(file, temporary, fs::copy_options::overwrite_existing, error);
    if (done) {
      fs::rename(temporary, target, error);
      done = !error;
    }
    if (!done) {
      LogMessage("Sample design %s could not be copied to %s: %s", file.c_str(),
                 targetFolder.c_str(), error.message().c_str());
      fs::remove(temporary, error);
      continue;
    }
    ++copied;
  }
  return copied;
}

}  // namespace caldrix
