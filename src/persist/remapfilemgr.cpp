/*
 * Presents the files of an overlay folder under the paths they would have in the program folder.
 * Queries translate the incoming path from program to overlay and hand it to the StdFileMgr base;
 * listings translate the found paths back, so callers don't see overlay paths there. A path
 * outside the program folder, or an absent overlay, maps to an empty string, which each operation
 * turns into its own "not here" answer. RedirectToOverlay is the exception that hands an overlay
 * path out.
 */
#include "persist/remapfilemgr.h"

#include "persist/datapaths.h"
#include "persist/filelayerio.h"
#include "persist/memstream.h"

namespace caldrix {

namespace {

// The closing separator makes prefix tests stop at a folder boundary: "C:\App\" is no prefix of
// "C:\AppData\x". An empty folder stays empty, which Rebase then refuses.
std::string WithSeparator(std::string_view folder) {
  std::string text(folder);
  if (!text.empty() && text.back() != '\\') text.push_back('\\');
  return text;
}

// Swaps the leading folder and keeps the rest as spelled: with `from` "C:\App\" and `to`
// "D:\Over\", "c:\app\data\a.txt" becomes "D:\Over\data\a.txt". An empty result means that the
// path isn't below `from`.
std::string Rebase(std::string_view path, const std::string& from, const std::string& to) {
  if (from.empty()) return {};
  size_t length = detail::PrefixLengthNoCase(path, from);
  if (length == std::string_view::npos) return {};
  return to + std::string(path.substr(length));
}

}  // namespace

RemapFileMgr::RemapFileMgr(std::string_view overlayFolder, std::string_view programFolder)
    : overlay_(WithSeparator(overlayFolder)), program_(WithSeparator(programFolder)) {
  std::optional<std::filesystem::path> native = detail::NativeDataPath(overlay_);
  std::error_code ec;
  // The folder is tested here and the answer stored, so the path methods don't go to the disk to
  // learn whether there is an overlay.
  overlayPresent_ = native && std::filesystem::is_directory(*native, ec);
}

std::string RemapFileMgr::ToPresentOverlay(std::string_view path) const {
  return overlayPresent_ ? ToOverlay(path) : std::string();
}

std::string RemapFileMgr::ToOverlay(std::string_view path) const {
  return Rebase(path, program_, overlay_);
}

std::string RemapFileMgr::FromOverlay(std::string_view path) const {
  return Rebase(path, overlay_, program_);
}

// Appends to `list` without clearing it, so entries already there are kept. Entries that don't lie
// below the overlay are dropped.
template <typename List>
void RemapFileMgr::MapBack(const List& scratch, std::vector<std::string>& list) const {
  for (const std::string& entry : scratch) {
    std::string back = FromOverlay(entry);
    if (!back.empty()) list.push_back(std::move(back));
  }
}

std::unique_ptr<DataStream> RemapFileMgr::Open(std::string_view path, TextMode textMode,
                                               uint64_t limit) {
  std::string mapped = ToPresentOverlay(path);
  if (mapped.empty()) return nullptr;
  // Mapped exactly once: a ".tex" path goes straight to the base reader of the overlay file.
  if (IsTexPath(mapped)) return StdFileMgr::OpenTexFile(mapped, limit);
  // The qualified call bypasses virtual dispatch, so the path, by now an overlay path, isn't
  // mapped a second time.
  return StdFileMgr::Open(mapped, textMode, limit);
}

std::unique_ptr<MappedFile> RemapFileMgr::OpenMapped(std::string_view path) {
  std::string mapped = ToPresentOverlay(path);
  return mapped.empty() ? nullptr : StdFileMgr::OpenMapped(mapped);
}

std::unique_ptr<MemStream> RemapFileMgr::OpenTexFile(std::string_view path, uint64_t limit) {
  std::string mapped = ToPresentOverlay(path);
  return mapped.empty() ? nullptr : StdFileMgr::OpenTexFile(mapped, limit);
}

bool RemapFileMgr::ExtractTo(std::string_view destination, std::string_view source, bool plain) {
  // The source is read through this layer's Open (from the overlay); the destination stays.
  return StdFileMgr::ExtractTo(destination, source, plain);
}

bool RemapFileMgr::Exists(std::string_view path) {
  std::string mapped = ToPresentOverlay(path);
  return !mapped.empty() && StdFileMgr::Exists(mapped);
}

// `listIn` fills a scratch list with overlay paths, which are then mapped back. An empty folder
// means the overlay's whole "data\" tree, searched recursively; a named folder is searched by
// itself.
template <typename ListIn>
void RemapFileMgr::ListFromOverlay(std::string_view folder, std::vector<std::string>& list,
                                   ListIn listIn) {
  // Needed here because the code below uses ToOverlay and the overlay path directly, and neither
  // checks that the folder is present.
  if (!overlayPresent_) return;
  std::vector<std::string> scratch;
  if (folder.empty()) {
    listIn(overlay_ + "data\\", scratch, true);
  } else {
    std::string mapped = ToOverlay(folder);
    if (mapped.empty()) return;
    listIn(mapped, scratch, false);
  }
  MapBack(scratch, list);
}

void RemapFileMgr::ListFilesContaining(std::string_view text, std::string_view folder,
                                       std::vector<std::string>& list) {
  ListFromOverlay(folder, list, [&](const std::string& in, auto& scratch, bool recursive) {
    StdFileMgr::ListFilesContainingIn(text, in, scratch, recursive);
  });
}

void RemapFileMgr::ListFilesOfKind(int32_t kind, std::string_view folder,
                                   std::vector<std::string>& list) {
  ListFromOverlay(folder, list, [&](const std::string& in, auto& scratch, bool recursive) {
    StdFileMgr::ListFilesOfKindIn(kind, in, scratch, recursive);
  });
}

void RemapFileMgr::ListSubFolders(std::string_view folder, std::vector<std::string>& list) {
  std::string mapped = ToPresentOverlay(folder);
  if (mapped.empty()) return;
  std::vector<std::string> scratch;
  StdFileMgr::ListSubFolders(mapped, scratch);
  MapBack(scratch, list);
}

// Moves `derived` into the overlay when the file it belongs to lies there. With program "P\" and
// overlay "O\", path "P\a.txt" and derived "P\b.txt" give "O\b.txt" if "O\a.txt" exists. On false
// `derived` is left as it was.
bool RemapFileMgr::RedirectToOverlay(std::string_view path, std::string& derived) {
  std::string mapped = ToPresentOverlay(path);
  if (mapped.empty() || !StdFileMgr::Exists(mapped)) return false;
  std::string overlayDerived = ToOverlay(derived);
  if (overlayDerived.empty()) return false;
  derived = std::move(overlayDerived);
  return true;
}

// False also covers a path this layer doesn't map, so it doesn't prove that the file can be
// written.
bool RemapFileMgr::IsReadOnly(std::string_view path) {
  std::string mapped = ToPresentOverlay(path);
  return !mapped.empty() && StdFileMgr::IsReadOnly(mapped);
}

bool RemapFileMgr::IsWritable(std::string_view path) {
  // Only an overlay that holds the file would be written through: a missing overlay folder
  // must not make every new file under the program folder unwritable.
  std::string mapped = ToPresentOverlay(path);
  return mapped.empty() || !StdFileMgr::Exists(mapped) || StdFileMgr::IsWritable(mapped);
}

FileTime RemapFileMgr::GetFileTime(std::string_view path) {
  std::string mapped = ToPresentOverlay(path);
  // 0 stands for a path that this layer doesn't map.
  return mapped.empty() ? 0 : StdFileMgr::GetFileTime(mapped);
}

}  // namespace caldrix
