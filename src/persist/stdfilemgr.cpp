/*
 * Serves data files from folders on disk under the program's own path form, which is resolved to a
 * native path for each access. Plain files are read whole into memory streams. A ".tex" path names
 * a wrapper: a masked header gives the offset and size of masked content, and opening it yields
 * the content unmasked. Extracting and copying build on Open, and copying puts the mask back on.
 * The listing methods share one folder walk and append full paths to the caller's list without
 * clearing it.
 */
#include "persist/stdfilemgr.h"

#include <algorithm>
#include <functional>

#include "foundation/littleendian.h"
#include "persist/datapaths.h"
#include "persist/datpackageformat.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/filelayerio.h"
#include "persist/filestream.h"
#include "persist/memstream.h"
#include "platform/filedialog.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<MemStream> StreamOf(std::string_view bytes, TextMode textMode) {
  // At least one byte is allocated, so an empty file gets a real block with size 0.
  auto* block = new uint8_t[bytes.size() ? bytes.size() : 1];
  std::copy(bytes.begin(), bytes.end(), block);
  auto stream = std::make_unique<MemStream>();
  // Adopt settles TextMode::kDetect from the byte-order mark.
  stream->Adopt(block, bytes.size(), textMode);
  // Detection may have moved the position, so it is kept; a mode given by the caller starts at
  // byte 0.
  stream->Seek(textMode == TextMode::kDetect ? stream->Tell() : 0);
  return stream;
}

// The whole content of a stream from its start.
std::string BytesOf(DataStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.Seek(0);
  // Cuts the text to what was really read, so a short read leaves no zero padding.
  bytes.resize(stream.Read(bytes.data(), bytes.size()));
  return bytes;
}

// The folder as a full folder path ending with "\".
std::string FullFolder(std::string_view folder) {
  std::string full = GetFullDataPath(folder);
  // Callers append names directly to the result, so the closing "\" is required.
  if (!full.empty() && full.back() != '\\') full.push_back('\\');
  return full;
}

// Walks `folder`, calling `take` with every file name; sub-folders are entered where they are
// met when `recursive`.
void WalkFolder(
    const std::string& folder, bool recursive,
    const std::function<void(const std::string& folder, const std::string& name)>& take) {
  // The native path serves only for listing; `take` receives the folder in the program's form. A
  // folder that does not resolve yields no names and no error.
  std::optional<fs::path> native = detail::NativeDataPath(folder);
  if (!native) return;
  for (const detail::FolderItem& item : detail::ListFolder(*native)) {
    if (!item.isFolder) {
      take(folder, item.name);
    } else if (recursive) {
      // The added "\" keeps the rule that `folder` ends with one, on which the joined names
      // depend.
      WalkFolder(folder + item.name + "\\", true, take);
    }
  }
}

// Reads and unmasks a ".tex" header; tries the alternative key when the plain one gives
// nonsense and `tryAlternative` is set. Nothing when the file is no wrapper.
std::optional<PackageEntryHeader> ReadTexHeader(const fs::path& file, bool tryAlternative,
                                                bool* alternative) {
  std::string raw;
  // A file shorter than a header is no wrapper.
  if (!detail::ReadFileBytes(file, 0, kPackageEntryHeaderSize, raw) ||
      raw.size() != kPackageEntryHeaderSize)
    return std::nullopt;
  auto* bytes = reinterpret_cast<uint8_t*>(raw.data());
  MaskPackageEntryHeader(bytes, false);
  PackageEntryHeader header = DecodePackageEntryHeader(bytes);
  *alternative = false;
  if (tryAlternative && !header.Plausible()) {
    // Masking twice with the same key restores the bytes, so this brings back the raw header
    // before the alternative key is applied.
    MaskPackageEntryHeader(bytes, false);
    MaskPackageEntryHeader(bytes, true);
    header = DecodePackageEntryHeader(bytes);
    *alternative = true;
  }
  // Only the tag is decisive here; GetRealPath tests Plausible again for itself.
  if (header.tag != kPackageEntryTag) return std::nullopt;
  return header;
}

}  // namespace

std::string StdFileMgr::LibraryFolder() { return GetProgramFolder() + "data\\"; }

std::unique_ptr<DataStream> StdFileMgr::Open(std::string_view path, TextMode textMode,
                                             uint64_t limit) {
  // The text mode plays no part for a wrapper, and `limit` counts content bytes without the
  // header.
  if (IsTexPath(path)) return OpenTexFile(path, limit);
  // A name the folder listings lack costs no call to the system; otherwise opening answers
  // both questions, exists and is a file, at once.
  platform::PathKind kind = platform::PathKind::kMissing;
  std::optional<fs::path> file = detail::NativeDataPath(path, &kind);
  std::string bytes;
  if (!file || kind == platform::PathKind::kMissing ||
      !detail::ReadFileBytes(*file, 0, limit, bytes))
    return nullptr;
  return StreamOf(bytes, textMode);
}

std::unique_ptr<MappedFile> StdFileMgr::OpenMapped(std::string_view path) {
  // The file is mapped as stored, with no unmasking even for a ".tex" path. An empty file gives
  // null, like a missing one.
  std::optional<fs::path> file = detail::ExistingDataFile(path);
  if (!file) return nullptr;
  platform::MappedFile view;
  if (!view.Open(*file).ok() || view.size() == 0) return nullptr;
  // Taken before the move, after which `view` can no longer be asked for its size.
  uint64_t size = view.size();
  return std::make_unique<MappedFile>(std::move(view), 0, size);
}

bool StdFileMgr::ExtractTo(std::string_view destination, std::string_view source, bool) {
  // Through the virtual Open, so an overlay layer extracts its own copy, and a ".tex" source
  // arrives unmasked.
  std::unique_ptr<DataStream> stream = Open(source, TextMode::kUtf16);
  if (!stream) return false;
  return detail::WriteDataFile(destination, BytesOf(*stream));
}

bool StdFileMgr::CopyData(DataStream& destination, std::string_view path, bool& masked) {
  masked = false;
  std::unique_ptr<DataStream> stream = Open(path, TextMode::kUtf16);
  if (!stream) return false;
  // Tells the caller which form the destination received; it stays false when the source does not
  // open.
  masked = IsTexFile(path);
  uint64_t size = stream->Size();
  // The cast below relies on Open returning a MemStream for a ".tex" path, as OpenTexFile does; an
  // overriding Open has to keep to that.
  if (masked) {
    // Open unmasked the wrapper's bytes; the destination takes them in their stored form.
    ApplyDataMask(static_cast<MemStream&>(*stream), size, size, false);
  }
  stream->Seek(0);
  // On false the destination may already hold part of the data.
  return destination.CopyFrom(*stream, size) == size;
}

bool StdFileMgr::Exists(std::string_view path) {
  // Folders count as existing too, although Open gives null for them.
  return detail::DataPathKind(path) != platform::PathKind::kMissing;
}

bool StdFileMgr::IsTexFile(std::string_view path) { return IsTexPath(path); }

void StdFileMgr::ListFilesContaining(std::string_view text, std::string_view folder,
                                     std::vector<std::string>& list) {
  // The folder argument sets the depth: an empty one searches the library with its sub-folders, a
  // named one is searched alone. ListFilesOfKind follows the same rule.
  if (folder.empty()) {
    ListFilesContainingIn(text, LibraryFolder(), list, true);
  } else {
    ListFilesContainingIn(text, folder, list, false);
  }
}

void StdFileMgr::ListFilesOfKind(int32_t kind, std::string_view folder,
                                 std::vector<std::string>& list) {
  if (folder.empty()) {
    ListFilesOfKindIn(kind, LibraryFolder(), list, true);
  } else {
    ListFilesOfKindIn(kind, folder, list, false);
  }
}

void StdFileMgr::ListFilesContainingIn(std::string_view text, std::string_view folder,
                                       std::vector<std::string>& list, bool recursive) {
  WalkFolder(FullFolder(folder), recursive, [&](const std::string& in, const std::string& name) {
    // The text is looked for in the file name alone, so a match in a folder name does not count.
    if (detail::ContainsNoCase(name, text)) list.push_back(in + name);
  });
}

void StdFileMgr::ListFilesOfKindIn(int32_t kind, std::string_view folder,
                                   std::vector<std::string>& list, bool recursive) {
  WalkFolder(FullFolder(folder), recursive, [&](const std::string& in, const std::string& name) {
    if (GetFileKind(name) == kind) list.push_back(in + name);
  });
}

void StdFileMgr::ListSubFolders(std::string_view folder, std::vector<std::string>& list) {
  // The view may point at a temporary string that lives only to the end of this statement, so the
  // folder is copied into `full` here.
  std::string full = FullFolder(folder.empty() ? std::string_view(LibraryFolder()) : folder);
  std::optional<fs::path> native = detail::NativeDataPath(full);
  if (!native) return;
  for (const detail::FolderItem& item : detail::ListFolder(*native)) {
    if (!item.isFolder) continue;
    list.push_back(full + item.name + "\\");
    // The argument views a string inside `list`, which deeper calls may reallocate. This works
    // because each call copies it into `full` before adding anything. Parents therefore come
    // before their sub-folders.
    ListSubFolders(list.back(), list);
  }
}

// Gives the wrapper's path with the extension of the name stored inside: "data\oak.tex" holding
// "bark.jpg" gives "data\oak.jpg". Any failure gives an empty text.
std::string StdFileMgr::GetRealPath(std::string_view path) {
  std::string file = SplitResourcePath(path);
  std::optional<fs::path> native = detail::ExistingDataFile(file);
  if (!native) return {};
  bool alternative = false;
  // Both keys are tried, and `alternative` passes the one that fitted on to ReadEntryName.
  std::optional<PackageEntryHeader> header = ReadTexHeader(*native, true, &alternative);
  if (!header || !header->Plausible()) return {};
  FileStream stream;
  std::string name;
  if (!stream.Open(GetFullDataPath(file), FileStream::kRead, TextMode::kUtf16)) return {};
  // With a header offset of 0, the 64-bit offset takes 8 bytes between the header and the name,
  // and these must be skipped.
  stream.Seek(kPackageEntryHeaderSize + (header->offset == 0 ? 8 : 0));
  if (!ReadEntryName(name, stream, *header, alternative)) return {};
  PathParts given = SplitPath(path);
  // Drops the four characters of ".tex" and keeps whatever followed them in the extension.
  std::string rest = given.extension.size() > 4 ? given.extension.substr(4) : std::string();
  return given.drive + given.folder + given.name + SplitPath(name).extension + rest;
}

bool StdFileMgr::IsReadOnly(std::string_view path) {
  std::optional<fs::path> native = detail::NativeDataPath(path);
  // A path that does not resolve is neither read-only nor writable, so this is not the opposite of
  // IsWritable.
  return native && detail::IsReadOnlyFile(*native);
}

bool StdFileMgr::IsWritable(std::string_view path) {
  std::optional<fs::path> native = detail::NativeDataPath(path);
  if (!native) return false;
  // Permission bits first: the system lets a privileged user write any file, but a file the
  // user marked read-only must still count as read-only.
  if (detail::IsReadOnlyFile(*native)) return false;
  return platform::CanWriteFile(*native);
}

FileTime StdFileMgr::GetFileTime(std::string_view path) {
  std::optional<fs::path> native = detail::NativeDataPath(path);
  // A time of 0 stands for a path that does not resolve.
  return native ? detail::FileTimeOf(*native) : 0;
}

std::unique_ptr<MemStream> StdFileMgr::OpenTexFile(std::string_view path, uint64_t limit) {
  std::optional<fs::path> native = detail::ExistingDataFile(path);
  if (!native) return nullptr;
  bool alternative = false;
  // The alternative key is not tried here, unlike in GetRealPath.
  std::optional<PackageEntryHeader> header = ReadTexHeader(*native, false, &alternative);
  if (!header) return nullptr;
  uint64_t offset = header->offset;
  if (offset == 0) {
    // As in a package, 0 means the offset follows the header in 64 bits.
    std::string wide;
    if (!detail::ReadFileBytes(*native, kPackageEntryHeaderSize, 8, wide) || wide.size() != 8)
      return nullptr;
    auto* p = reinterpret_cast<const uint8_t*>(wide.data());
    // The low half comes first: the bytes 00 00 00 00 01 00 00 00 give 0x100000000. The cast must
    // precede the shift, which would not fit in 32 bits.
    offset = ReadLe32(p) | (static_cast<uint64_t>(ReadLe32(p + 4)) << 32);
  }
  uint64_t n = std::min<uint64_t>(header->size, limit);
  std::string bytes;
  // A wrapper cut off before its stated size gives null, not a partial stream.
  if (!detail::ReadFileBytes(*native, offset, n, bytes) || bytes.size() != n) return nullptr;
  std::unique_ptr<MemStream> stream = StreamOf(bytes, TextMode::kUtf16);
  // The full size goes along with `n`, so content shortened by `limit` is unmasked as the
  // beginning of the whole.
  ApplyDataMask(*stream, header->size, n, false);
  stream->Seek(0);
  return stream;
}

}  // namespace caldrix
