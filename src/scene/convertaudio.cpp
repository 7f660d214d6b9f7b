/*
 * Checks the destination's folder first, then hands both paths to the platform converter and turns
 * its error text into a log line and a message.
 */
#include "scene/convertaudio.h"

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "platform/audio.h"

namespace caldrix {

namespace {

constexpr int kConvertedRate = 44100;
constexpr uint32_t kNotASoundText = 10071;

}  // namespace

bool ConvertAudioFile(std::string_view destination, std::string_view source) {
  const std::optional<std::filesystem::path> target = NativeFromPortable(destination);
  std::error_code ignored;
  // The folder is checked before converting, so a bad destination is reported as a write error and
  // not as an unreadable sound.
  if (!target || !std::filesystem::is_directory(target->parent_path(), ignored)) {
    ReportFileWriteError(destination);
    return false;
  }
  const std::optional<std::filesystem::path> input = NativeFromPortable(source);
  const std::string error =
      input ? platform::ConvertToPcmWave(target->string(), input->string(), kConvertedRate)
            : std::string("Error creating reader: no such file");
  if (error.empty()) return true;
  // "step: reason" from the converter.
  const size_t colon = error.find(": ");
  // For "Error creating reader: no such file" the step is "Error creating reader" and the reason
  // "no such file"; without ": " the whole text becomes the step.
  const std::string step = error.substr(0, colon);
  const std::string reason = colon == std::string::npos ? std::string() : error.substr(colon + 2);
  LogError("%s. source=%s, dest=%s, error=%s", step.c_str(), std::string(source).c_str(),
           std::string(destination).c_str(), reason.c_str());
  ShowMessageById(kNotASoundText, MessageKind::kError);
  return false;
}

}  // namespace caldrix
