#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <random>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace caldrix::platform {

namespace fs = std::filesystem;

namespace {

FileError ErrorKind(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileError::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return FileError::kAccessDenied;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return FileError::kInvalidPath;
    case EISDIR:
      return FileError::kIsFolder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileError::kNoSpace;
    default:
      return FileError::kIo;
  }
}

FileStatus SystemFailure(int error, std::string_view what, const fs::path& path) {
  FileStatus status;
  status.error = ErrorKind(error);
  status.systemError = error;
  status.message =
      std::string(what) + " '" + path.string() + "': " + std::generic_category().message(error);
  return status;
}

FileStatus Failure(FileError kind, std::string_view what, const fs::path& path) {
  FileStatus status;
  status.error = kind;
  status.message = std::string(what) + " '" + path.string() + "'";
  return status;
}

// Closes `fd` unless it was already closed; keeps errno of the failure being reported.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      int saved = errno;
      ::close(fd_);
      errno = saved;
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the system accepted it (a deferred write error shows
  // here on some file systems).
  bool Close() {
    int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Data paths

struct DataPathResolver::Cache {
  struct Listing {
    timespec modified{};
    // The folder changed so shortly before it was listed that a later change within the
    // same clock tick would keep its time: a miss lists it again.
    bool racy = false;
    // Case-free key of a name -> the real names with that key, in byte order.
    std::unordered_map<std::string, std::vector<std::string>> names;
  };

  std::mutex mutex;
  std::unordered_map<std::string, Listing> folders;  // by native folder path

  static bool ReadListing(const fs::path& folder, Listing& listing) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    listing.modified = info.st_mtim;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.racy = now.tv_sec - info.st_mtim.tv_sec < 2;
    listing.names.clear();
    while (dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      listing.names[NoCaseKey(name)].emplace_back(name);
    }
    ::closedir(dir);
    for (auto& [key, names] : listing.names) std::sort(names.begin(), names.end());
    return true;
  }

  // The real name in `folder` for `name`, or nothing when there is none. Called with the
  // mutex held.
  std::optional<std::string> Find(const fs::path& folder, const std::string& name) {
    auto [it, added] = folders.try_emplace(folder.native());
    Listing& listing = it->second;
    struct stat info;
    bool fresh = false;
    if (added || ::stat(folder.c_str(), &info) != 0 || !SameTime(info.st_mtim, listing.modified)) {
      if (!ReadListing(folder, listing)) {
        folders.erase(it);
        return std::nullopt;
      }
      fresh = true;
    }
    auto pick = [&]() -> std::optional<std::string> {
      auto found = listing.names.find(NoCaseKey(name));
      if (found == listing.names.end()) return std::nullopt;
      const std::vector<std::string>& names = found->second;
      if (std::find(names.begin(), names.end(), name) != names.end()) return name;
      return names.front();
    };
    if (std::optional<std::string> real = pick()) return real;
    if (fresh) return std::nullopt;
    // File times are coarse: a name made within the clock tick of the listing leaves the
    // folder's time unchanged. A recently changed folder, or a name that exists exactly as
    // spelled, is listed again.
    if ((listing.racy || ::lstat((folder / name).c_str(), &info) == 0) &&
        ReadListing(folder, listing))
      return pick();
    return std::nullopt;
  }
};

DataPathResolver::DataPathResolver(fs::path base)
    : base_(std::move(base)), cache_(std::make_unique<Cache>()) {}

DataPathResolver::~DataPathResolver() = default;

const fs::path& DataPathResolver::base() const { return base_; }

void DataPathResolver::Forget() {
  std::lock_guard lock(cache_->mutex);
  cache_->folders.clear();
}

std::optional<fs::path> DataPathResolver::NativePath(std::string_view dataPath) const {
  if (dataPath.empty() || dataPath.front() == '\\' || dataPath.front() == '/') return std::nullopt;
  if (dataPath.find(':') != std::string_view::npos) return std::nullopt;
  if (dataPath.find('\0') != std::string_view::npos) return std::nullopt;

  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= dataPath.size()) {
    size_t end = dataPath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = dataPath.size();
    std::string_view part = dataPath.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) return base_;

  fs::path native = base_;
  std::lock_guard lock(cache_->mutex);
  bool matching = true;
  for (const std::string& part : parts) {
    if (matching) {
      if (std::optional<std::string> real = cache_->Find(native, part)) {
        native /= *real;
        continue;
      }
      matching = false;
    }
    native /= part;
  }
  return native;
}

// ---------------------------------------------------------------------------------------
// Whole files

FileStatus ReadWholeFile(const fs::path& file, std::string& bytes) {
  bytes.clear();
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return SystemFailure(errno, "Cannot open", file);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return SystemFailure(errno, "Cannot read", file);
  if (S_ISDIR(info.st_mode)) return Failure(FileError::kIsFolder, "Not a file:", file);
  // The size is a hint only: files under /proc report 0, and a file may grow meanwhile.
  std::string buffer;
  buffer.resize(info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 65536);
  size_t used = 0;
  for (;;) {
    if (used == buffer.size()) buffer.resize(buffer.size() * 2);
    ssize_t n = ::read(fd.get(), buffer.data() + used, buffer.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemFailure(errno, "Cannot read", file);
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  buffer.resize(used);
  bytes = std::move(buffer);
  return {};
}

namespace {

// A name for the temporary file beside `target`: hidden, unique to this process and call,
// and short enough for the file system however long the target's name is.
std::string TemporaryName(const fs::path& target) {
  static std::atomic<uint32_t> counter{0};
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = target.filename().string().substr(0, 180);
  return "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random() % 1000000) + ".tmp";
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

FileStatus WriteFileAtomic(const fs::path& file, std::string_view bytes) {
  if (file.filename().empty()) return Failure(FileError::kInvalidPath, "Not a file name:", file);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");

  struct stat existing;
  bool exists = ::stat(file.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode))
    return Failure(FileError::kIsFolder, "Cannot replace the folder", file);
  // Renaming over a read-only file would succeed; the user marked it so it stays as it is.
  if (exists && ::access(file.c_str(), W_OK) != 0 && errno != ENOENT)
    return SystemFailure(errno, "Cannot write the read-only file", file);

  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder / TemporaryName(file);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return SystemFailure(errno, "Cannot create a temporary file in", folder);
  FileDescriptor guard(fd);

  auto fail = [&](std::string_view what) {
    FileStatus status = SystemFailure(errno, what, file);
    ::unlink(temporary.c_str());
    return status;
  };
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) return fail("Cannot write");
  if (!WriteAll(fd, bytes)) return fail("Cannot write");
  if (::fsync(fd) != 0) return fail("Cannot flush");
  if (!guard.Close()) return fail("Cannot write");
  if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("Cannot replace");

  // Make the rename itself durable. Some file systems cannot sync a folder; the file is in
  // place either way, so this step reports nothing.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

// ---------------------------------------------------------------------------------------
// Mapped files

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      open_(std::exchange(other.open_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    address_ = std::exchange(other.address_, nullptr);
    size_ = std::exchange(other.size_, 0);
    open_ = std::exchange(other.open_, false);
  }
  return *this;
}

void MappedFile::Close() {
  if (address_) ::munmap(address_, size_);
  address_ = nullptr;
  size_ = 0;
  open_ = false;
}

FileStatus MappedFile::Open(const fs::path& file) {
  Close();
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return SystemFailure(errno, "Cannot open", file);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return SystemFailure(errno, "Cannot read", file);
  if (S_ISDIR(info.st_mode)) return Failure(FileError::kIsFolder, "Not a file:", file);
  if (!S_ISREG(info.st_mode)) return Failure(FileError::kInvalidPath, "Cannot map", file);
  if (info.st_size > 0) {
    // The mapping keeps its own reference to the file; the descriptor closes at once.
    void* address =
        ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (address == MAP_FAILED) return SystemFailure(errno, "Cannot map", file);
    address_ = address;
    size_ = static_cast<size_t>(info.st_size);
  }
  open_ = true;
  return {};
}

}  // namespace caldrix::platform
