/*
 * Carries out the disk work of the data-file layers: finding, reading, writing, dating and listing
 * files, and comparing names without case. Functions that take a data path make it full and then
 * native; the others expect a native path, such as one from ExistingDataFile. Failure shows only
 * in the result, as false, zero, npos or nothing.
 */
#include "persist/filelayerio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/textcodec.h"
#include "platform/text.h"

namespace caldrix::detail {

namespace fs = std::filesystem;

namespace {

// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000;

}  // namespace

// When the full path is empty, `kind` is left untouched, so a caller should set it beforehand, as
// ExistingDataFile does.
std::optional<fs::path> NativeDataPath(std::string_view path, platform::PathKind* kind) {
  std::string full = GetFullDataPath(path);
  if (full.empty()) return std::nullopt;
  return NativeFromPortable(full, nullptr, kind);
}

platform::PathKind DataPathKind(std::string_view path) {
  std::string full = GetFullDataPath(path);
  return full.empty() ? platform::PathKind::kMissing : PortablePathKind(full);
}

std::optional<fs::path> ExistingDataFile(std::string_view path) {
  platform::PathKind kind = platform::PathKind::kMissing;
  std::optional<fs::path> native = NativeDataPath(path, &kind);
  if (!native || kind != platform::PathKind::kFile) return std::nullopt;
  return native;
}

bool ReadFileBytes(const fs::path& file, uint64_t offset, uint64_t count, std::string& bytes) {
  bytes.clear();
  std::FILE* stream = nullptr;
  uint64_t size = 0;
  if (!platform::OpenFileStream(file, "rb", stream, size).ok()) return false;
  // The test also keeps `size - offset` from wrapping below zero. Offset 8 and count 100 in a
  // 50-byte file ask for 42 bytes; an offset at or past the end succeeds with no bytes.
  if (offset < size) {
    // Never more than the file held when it was opened, however much it grows meanwhile.
    bytes.resize(static_cast<size_t>(std::min(count, size - offset)));
    size_t got = 0;
    if (std::fseek(stream, static_cast<long>(offset), SEEK_SET) == 0)
      got = std::fread(bytes.data(), 1, bytes.size(), stream);
    bytes.resize(got);
  }
  std::fclose(stream);
  return true;
}

// Counts 100-nanosecond ticks from 1601. One second after the start of 1970 is 10000000 ticks plus
// the constant, 116444736010000000. A time at or before 1601 gives 0, the same as no file.
FileTime FileTimeOf(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return 0;
  fs::file_time_type time = fs::last_write_time(file, ec);
  if (ec) return 0;
  auto since1970 = std::chrono::file_clock::to_sys(time).time_since_epoch();
  int64_t ticks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since1970)
          .count() +
      kUnixEpochAsFileTime;
  return ticks > 0 ? static_cast<FileTime>(ticks) : 0;
}

bool IsReadOnlyFile(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  // A missing file, or one whose status cannot be read, does not count as read-only.
  if (ec || !fs::exists(status)) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool WriteDataFile(std::string_view destination, std::string_view bytes) {
  // The folders are made first, because the file cannot be written into a folder that does not
  // exist.
  if (!CreateFolderPath(GetFullFolderOfPath(destination))) return false;
  std::optional<fs::path> native = NativeDataPath(destination);
  return native && platform::WriteFileAtomic(*native, bytes).ok();
}

std::vector<FolderItem> ListFolder(const fs::path& folder) {
  std::vector<FolderItem> items;
  std::error_code ec;
  // The error code replaces exceptions: a folder that cannot be opened gives an empty list, and a
  // failed step ends the loop with the items found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    bool isFolder = it->is_directory(typeError);
    if (!isFolder && !it->is_regular_file(typeError)) continue;
    items.push_back({it->path().filename().string(), isFolder});
  }
  // Names that differ only in case are ordered by their bytes, "A" before "a", so their order does
  // not depend on how the disk lists them.
  std::sort(items.begin(), items.end(), [](const FolderItem& a, const FolderItem& b) {
    int order = platform::CompareNoCase(a.name, b.name);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  return items;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  return platform::ToUpperCase(text).find(platform::ToUpperCase(part)) != std::string::npos;
}

// Letters that match without case can take different numbers of UTF-8 bytes, so the length of
// `prefix` in bytes may not fit `path`. It is measured in UTF-16 units and converted back to bytes
// of `path`.
size_t PrefixLengthNoCase(std::string_view path, std::string_view prefix) {
  if (prefix.empty()) return 0;
  if (!StartsWithNoCase(path, prefix)) return std::string_view::npos;
  return Utf8PrefixForUtf16Units(path, Utf16Length(prefix));
}

// A map with this ordering treats names that differ only in case as one key.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return platform::CompareNoCase(a, b) < 0;
}

}  // namespace caldrix::detail
