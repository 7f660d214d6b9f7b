/*
 * Moves whole files to and from the clipboard through a buffer in memory. Each function gets all
 * its bytes before it touches the target, so a failed read leaves the target as it was. File
 * errors are logged; a path that does not convert or a clipboard that does not deliver just
 * answers false.
 */
#include "persist/clipboardfiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "platform/clipboard.h"
#include "platform/files.h"

namespace caldrix {

bool CopyFileToClipboard(std::string_view path, std::string_view format) {
  const std::optional<std::filesystem::path> native = NativeFromPortable(GetFullDataPath(path));
  if (!native) return false;
  std::string bytes;
  const platform::FileStatus status = platform::ReadWholeFile(*native, bytes);
  if (!status.ok()) {
    LogWarning("%s", status.message.c_str());
    return false;
  }
  return platform::Clipboard::Set(format,
                                  {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

bool PasteClipboardToFile(std::string_view path, std::string_view format) {
  std::vector<uint8_t> bytes;
  // The clipboard is asked first, so a missing format ends the call before the file is touched.
  if (!platform::Clipboard::Get(format, &bytes)) return false;
  const std::optional<std::filesystem::path> native = NativeFromPortable(GetFullDataPath(path));
  if (!native) return false;
  const platform::FileStatus status = platform::WriteFileAtomic(
      *native, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!status.ok()) {
    LogWarning("%s", status.message.c_str());
    return false;
  }
  return true;
}

}  // namespace caldrix
