#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace caldrix::platform {

// What went wrong with a file operation, in the kinds the program tells the user apart.
enum class FileError {
  kNone,
  kNotFound,      // the file, or a folder on its way, does not exist
  kAccessDenied,  // no permission, a read-only file or folder, or a read-only file system
  kInvalidPath,   // a name the system cannot take (too long, a loop of links ...)
  kIsFolder,      // a folder stands where a file was expected
  kNoSpace,       // the disk or the user's quota is full
  kIo,            // anything else the system reported
};

// The outcome of a file operation: the kind, the system's error number (0 when the refusal
// is ours) and an English message naming the file, fit for the log.
struct FileStatus {
  FileError error = FileError::kNone;
  int systemError = 0;
  std::string message;

  bool ok() const { return error == FileError::kNone; }
};

// What stands at a path.
enum class PathKind {
  kMissing,
  kFile,  // a regular file
  kFolder,
  kOther,  // a device, pipe, socket ...
};

// Turns data paths into native paths under one base folder (the program folder or the
// user-data folder). A data path is the program's portable form of a file reference:
// relative to the base, components separated by "\" (a "/" is taken as well), compared
// without regard to case. Each component is matched against the real folder the way Windows
// would find it: the exact name when it exists, else the one name that equals it without
// regard to case (the first in byte order when several do). Components that match nothing
// are kept as written, so the result also serves to create a new file.
//
// Folder listings are cached. Each listed folder is watched (inotify), and every lookup first
// applies the changes reported since the last one (no system call when there are none: a
// ReadySignal per looking-up thread tells): a changed folder is listed again, and a removed,
// moved or replaced folder is forgotten with everything listed below it. Changes made by this
// thread, or by any program or thread it then waited for through the kernel, are therefore
// seen by the next lookup (others within moments); a lookup costs no call per path
// component, and a path asked again while no change was reported in any watched folder is
// answered whole from a table (answers that passed an unwatched folder are not kept). Where a
// folder cannot be watched (no notification support, the user's limit of watches reached)
// its listing is checked against the folder's modification time on every lookup, and a name
// missing from it is looked up once more directly. Not noticed: the base folder's own
// parents being renamed while listings are held, a file system mounted over a listed folder,
// and changes made on another machine to a network folder (these call for Forget). Safe to
// call from several threads.
class DataPathResolver {
 public:
  explicit DataPathResolver(std::filesystem::path base);
  ~DataPathResolver();
  DataPathResolver(const DataPathResolver&) = delete;
  DataPathResolver& operator=(const DataPathResolver&) = delete;

  const std::filesystem::path& base() const;

  // The native path of `dataPath`, or nothing when the path is refused: empty, rooted
  // ("\x", "/x", "\\server\share"), with a drive ("C:x") or any other ":", holding a NUL, or
  // leading out of the base through "..". "." components and repeated separators are
  // dropped; ".." inside the base is allowed ("a\..\b" is "b", "." is the base itself).
  // The path is UTF-8.
  // When `kind` is given it receives what stands at the result: answered from the listings
  // where they are current, else by asking the system (as stat would, following links).
  std::optional<std::filesystem::path> NativePath(std::string_view dataPath,
                                                  PathKind* kind = nullptr) const;

  // What stands at the path NativePath gives (kMissing for a refused path), without making
  // a path object when the listings answer.
  PathKind Kind(std::string_view dataPath) const;

  // Drops every cached listing (for the changes the watches cannot notice, see above).
  void Forget();

 private:
  struct Cache;
  // NativePath's work: false when refused; `native` and `kind` are filled when given.
  bool Resolve(std::string_view dataPath, std::string* native, PathKind* kind) const;

  std::filesystem::path base_;
  std::unique_ptr<Cache> cache_;
};

// Whether `file` is a regular file this process may read, found by opening it without
// waiting (nothing is read): kNotFound, kAccessDenied, kIsFolder, kInvalidPath for a
// device, pipe or socket.
FileStatus CheckReadableFile(const std::filesystem::path& file);

// Reads the whole regular file into `bytes` (replacing what it held; left empty on failure).
// Anything else (a folder, pipe, socket or device) is refused without waiting for it.
FileStatus ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

// Opens `file` as a C stream with an fopen mode ("rb", "wb", "ab", "r+b" or "w+b"; "wb" and
// "w+b" create or truncate, "ab" creates) and never waits while opening. Only a regular file
// is opened; the write-only modes also take a character device (its writes then fail or
// vanish as the device decides). A folder gives kIsFolder; a pipe, socket or other device
// gives kInvalidPath with a message that says what stands there, since opening or reading
// one could wait forever or never end. On success `stream` is the caller's to fclose and
// `size` holds the file's length as opened (0 after a truncation); otherwise `stream` is null.
FileStatus OpenFileStream(const std::filesystem::path& file, std::string_view mode,
                          std::FILE*& stream, uint64_t& size);

// Replaces `file` with `bytes` so that a crash, a full disk or any error never leaves it
// half written (a FileReplacement written in one piece; its rules apply).
FileStatus WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// A new file written in place of another so that a crash, a full disk or any error never
// leaves the target half written: the bytes go to a new temporary file beside it (created
// exclusively), which Commit flushes to the disk and renames over the target; the target
// keeps its permission bits. A symbolic link is written through: the file it leads to is
// replaced and the link stays. Until Commit succeeds the target is untouched; a failed or
// abandoned replacement removes its temporary file. A target that exists but is read-only,
// or a folder that does not let us create the temporary file, gives kAccessDenied; a
// missing folder gives kNotFound (folders are not created); a folder in the target's place
// gives kIsFolder. One thread at a time.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();  // discards what was not committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Creates the temporary file for `target` (discarding any earlier one of this object) and
  // opens it as a C stream for writing, with a buffer large enough that writing line by line
  // costs few system calls. The stream stays this object's: write to it, seek in it, never
  // close it. A writer that gathers its bytes in large blocks of its own asks for no buffer
  // (`buffered` false): each write then goes to the file at once, without a copy in between.
  FileStatus Create(const std::filesystem::path& target, bool buffered = true);
  std::FILE* stream() const { return stream_; }
  // The temporary file's path (empty before Create).
  const std::filesystem::path& temporary() const { return temporary_; }

  // Asks the system to start writing what it holds of the file to the disk, without waiting
  // for it: a long save that calls this now and then overlaps its disk writes with producing
  // the rest, and Commit's flush finds little left. Bytes still in the stream's buffer wait.
  void StartWriteback();
  // Writes out the stream's buffer, flushes the file to the disk, closes it and renames it
  // over the target, then makes the rename durable. A write error met earlier on the stream
  // fails it too. On failure the temporary file is removed and the target is untouched.
  FileStatus Commit();
  // Closes and removes the temporary file; the target stays as it was.
  void Discard();

 private:
  std::FILE* stream_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer, freed after the stream closes
  std::filesystem::path file_;      // the file replaced (links followed)
  std::filesystem::path temporary_;
};

// Removes the temporary files that FileReplacement left in `folder` for processes that no
// longer run (saves that were interrupted); those of running programs stay. Returns how many
// were removed.
int RemoveStaleReplacements(const std::filesystem::path& folder);

// A whole file mapped read-only into memory, unmapped by the destructor. The bytes stay
// valid while the object lives; another program shortening the file meanwhile makes reads
// past its new end fault, so map only files the program owns or reads at once. Move-only.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps `file`, closing any earlier mapping first. An empty file opens with size 0.
  FileStatus Open(const std::filesystem::path& file);
  void Close();

  bool isOpen() const { return open_; }
  const uint8_t* data() const { return static_cast<const uint8_t*>(address_); }
  size_t size() const { return size_; }
  std::string_view view() const {
    return size_ ? std::string_view(static_cast<const char*>(address_), size_) : std::string_view();
  }

 private:
  void* address_ = nullptr;
  size_t size_ = 0;
  bool open_ = false;
};

}  // namespace caldrix::platform
