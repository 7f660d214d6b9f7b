#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <random>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/readysignal.h"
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
  // Hands the descriptor over to its next owner.
  int Release() { return std::exchange(fd_, -1); }
  // Closes now and reports whether the system accepted it (a deferred write error shows
  // here on some file systems).
  bool Close() {
    int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Refuses what stands at `path` when it is not a regular file (a character device passes when
// `deviceAllowed`), with a message that names it.
FileStatus CheckRegular(const struct stat& info, bool deviceAllowed, const fs::path& path) {
  if (S_ISREG(info.st_mode) || (deviceAllowed && S_ISCHR(info.st_mode))) return {};
  const char* what = S_ISDIR(info.st_mode)                            ? "a folder"
                     : S_ISFIFO(info.st_mode)                         ? "a pipe"
                     : S_ISSOCK(info.st_mode)                         ? "a socket"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                      : "something else";
  FileStatus status;
  status.error = S_ISDIR(info.st_mode) ? FileError::kIsFolder : FileError::kInvalidPath;
  status.message = "Cannot open '" + path.string() + "': it is " + what + ", not a regular file";
  return status;
}

// Opens `path` with `flags` without waiting: a pipe with nobody at its other end would hold
// the open forever. What stands there is checked before (so that a pipe opened for writing
// gets our message, not the system's "no such device") and again on the open descriptor (it
// may have been replaced meanwhile). Returns the descriptor, in blocking mode, with `info`
// telling what it is; −1 with `status` saying why not.
int OpenWithoutWaiting(const fs::path& path, int flags, bool deviceAllowed, struct stat& info,
                       FileStatus& status) {
  if (::stat(path.c_str(), &info) == 0) {
    status = CheckRegular(info, deviceAllowed, path);
    if (!status.ok()) return -1;
  }
  FileDescriptor fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    status = SystemFailure(errno, "Cannot open", path);
    return -1;
  }
  if (::fstat(fd.get(), &info) != 0) {
    status = SystemFailure(errno, "Cannot read", path);
    return -1;
  }
  status = CheckRegular(info, deviceAllowed, path);
  if (!status.ok()) return -1;
  const int mode = ::fcntl(fd.get(), F_GETFL);
  if (mode < 0 || ::fcntl(fd.get(), F_SETFL, mode & ~O_NONBLOCK) != 0) {
    status = SystemFailure(errno, "Cannot open", path);
    return -1;
  }
  return fd.Release();
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Data paths

// What a resolver's cache hears from the folder watches. Outside the unnamed namespace: the
// resolver's cache, a member of a public class, derives from it.
class WatchListener {
 public:
  virtual ~WatchListener() = default;
  // The names in `folder` changed (`name` the one concerned, empty for the folder itself).
  virtual void Drop(const std::string& folder, std::string_view name) = 0;
  // Changes were lost: nothing listed can be trusted.
  virtual void DropAll() = 0;
};

namespace {

// Guards every resolver's cache and the watch table: a change found while one resolver
// looks up a path may concern a folder another resolver has listed.
std::mutex& CacheMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

}  // namespace

struct DataPathResolver::Cache : WatchListener {
  struct Entry {
    std::string name;
    PathKind kind = PathKind::kOther;  // kOther: the listing did not tell, ask the system
  };
  struct Listing {
    timespec modified{};
    // The folder changed so shortly before it was listed that a later change within the
    // same clock tick would keep its time: a miss lists it again.
    bool racy = false;
    // A watch reports every change to the folder's names, so the listing is current
    // without asking the system.
    bool watched = false;
    // The folder lets us reach its entries: only then does a listed name exist for the
    // program (a folder we may read but not search lists names it cannot open).
    bool searchable = false;
    // Case-free key of a name -> the real names with that key, in byte order.
    std::unordered_map<std::string, std::vector<Entry>> names;
  };

  // A whole lookup's answer, kept while every listing it came from is watched and unchanged.
  struct Answer {
    std::string native;
    PathKind kind;
  };

  ~Cache() override;

  std::unordered_map<std::string, Listing> folders;  // by native folder path
  // By the data path as asked. Any change reported in any watched folder drops them all:
  // changes are rare beside lookups, and an answer does not know every folder it passed.
  std::unordered_map<std::string, Answer> answers;
  // Bounds the memory of a run that asks for very many different paths.
  static constexpr size_t kMaxAnswers = 1 << 16;

  static bool ReadListing(const std::string& folder, Listing& listing) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    listing.modified = info.st_mtim;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.racy = now.tv_sec - info.st_mtim.tv_sec < 2;
    listing.searchable = ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0;
    listing.names.clear();
    while (dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      PathKind kind = entry->d_type == DT_REG   ? PathKind::kFile
                      : entry->d_type == DT_DIR ? PathKind::kFolder
                                                : PathKind::kOther;
      listing.names[NoCaseKey(name)].push_back({std::string(name), kind});
    }
    ::closedir(dir);
    for (auto& [key, names] : listing.names)
      std::sort(names.begin(), names.end(),
                [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
  }

  // Forgets the listing of `folder` and, when `name` is given, of the folder tree that stood
  // at `folder`/`name` (it may have been moved, removed or replaced); without a name, every
  // folder below `folder` as well.
  void Drop(const std::string& folder, std::string_view name) override;
  void DropAll() override {
    folders.clear();
    answers.clear();
  }

  // The entry in `folder` for `name` (with the key `key`), or nothing when there is none.
  // `certain` tells whether "nothing" comes from a current listing (the name is not there)
  // rather than from a folder that could not be listed; `watched` whether the listing is
  // kept current by a watch. Called with the mutex held.
  const Entry* Find(const std::string& folder, const std::string& name, const std::string& key,
                    bool& certain, bool& searchable, bool& watched);
};

namespace {

// Folders watched through inotify for every resolver: one notification instance for the
// process, since the system allows each user only a few (128 by default, shared with every
// other program the user runs).
struct FolderWatches {
  int fd = -1;
  struct Watcher {
    WatchListener* cache;
    std::string folder;
  };
  std::unordered_map<int, std::vector<Watcher>> byWatch;
  std::unordered_set<WatchListener*> caches;

  FolderWatches() {
    fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::pthread_atfork(nullptr, nullptr, [] { forked.store(true); });
  }

  // A child process shares the notification instance with its parent: reading changes
  // there would take them from the parent. The child starts its own and lists afresh.
  static inline std::atomic<bool> forked{false};
  // Counts the notification instances: a thread's signal armed on an earlier one (the
  // parent's, in a forked child) is armed again.
  uint64_t instance = 1;
  void LeaveParent() {
    if (!forked.exchange(false)) return;
    if (fd >= 0) ::close(fd);
    fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ++instance;
    byWatch.clear();
    for (WatchListener* cache : caches) cache->DropAll();
  }

  static FolderWatches& Get() {
    // Never destroyed: resolvers held in static storage may outlive it otherwise.
    static FolderWatches* watches = new FolderWatches;
    return *watches;
  }

  // Starts watching `folder` for `cache`, before it is listed so that no change slips in
  // between. False when the folder cannot be watched (no notification support, the limit of
  // watches reached): its listing is then checked against the folder's time instead.
  bool Watch(WatchListener* cache, const std::string& folder) {
    if (fd < 0) return false;
    int watch = ::inotify_add_watch(fd, folder.c_str(),
                                    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR);
    if (watch < 0) return false;
    caches.insert(cache);
    std::vector<Watcher>& watchers = byWatch[watch];
    for (const Watcher& w : watchers) {
      if (w.cache == cache && w.folder == folder) return true;
    }
    watchers.push_back({cache, folder});
    return true;
  }

  void Forget(WatchListener* cache) {
    caches.erase(cache);
    for (auto it = byWatch.begin(); it != byWatch.end();) {
      std::erase_if(it->second, [&](const Watcher& w) { return w.cache == cache; });
      if (it->second.empty()) {
        if (fd >= 0) ::inotify_rm_watch(fd, it->first);
        it = byWatch.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Each looking-up thread's signal of changes waiting on the notification instance.
  struct ThreadSignal {
    ReadySignal signal;
    uint64_t instance = 0;  // the instance `signal` is armed on; 0 none
  };

  // Applies every change reported since the last call. Without one, no system call: the
  // calling thread's signal tells that nothing waits (where signals cannot be had, one read
  // that finds nothing). Called with the cache mutex held, before each lookup (and so before
  // Watch).
  void Apply() {
    LeaveParent();
    if (fd < 0 || byWatch.empty()) return;
    static thread_local ThreadSignal mine;
    if (mine.instance == instance && !mine.signal.Fired()) return;
    Read();
    // Armed once the descriptor is empty: a change from now on fires it.
    mine.instance = mine.signal.Arm(fd) ? instance : 0;
  }

  void Read() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        return;
      }
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          // Changes were lost: nothing listed can be trusted.
          for (WatchListener* cache : caches) cache->DropAll();
          continue;
        }
        auto found = byWatch.find(event->wd);
        if (found == byWatch.end()) continue;
        std::string_view name = event->len ? std::string_view(event->name) : std::string_view();
        // A changed time or permission of an entry does not change the names; entries that
        // are folders we listed have watches of their own.
        bool entryAttributes = (event->mask & IN_ATTRIB) && !name.empty();
        if (!entryAttributes) {
          for (const Watcher& w : found->second) w.cache->Drop(w.folder, name);
        }
        if (event->mask & IN_IGNORED) byWatch.erase(found);
      }
    }
  }
};

}  // namespace

DataPathResolver::Cache::~Cache() { FolderWatches::Get().Forget(this); }

void DataPathResolver::Cache::Drop(const std::string& folder, std::string_view name) {
  answers.clear();
  folders.erase(folder);
  std::string below = folder;
  if (!name.empty()) {
    below += '/';
    below += name;
    folders.erase(below);
  }
  below += '/';
  std::erase_if(folders, [&](const auto& item) { return item.first.starts_with(below); });
}

const DataPathResolver::Cache::Entry* DataPathResolver::Cache::Find(const std::string& folder,
                                                                    const std::string& name,
                                                                    const std::string& key,
                                                                    bool& certain, bool& searchable,
                                                                    bool& watched) {
  certain = false;
  watched = false;
  auto [it, added] = folders.try_emplace(folder);
  Listing& listing = it->second;
  struct stat info;
  bool fresh = false;
  if (added) {
    listing.watched = FolderWatches::Get().Watch(this, folder);
    if (!ReadListing(folder, listing)) {
      folders.erase(it);
      return nullptr;
    }
    fresh = true;
  } else if (!listing.watched &&
             (::stat(folder.c_str(), &info) != 0 || !SameTime(info.st_mtim, listing.modified))) {
    if (!ReadListing(folder, listing)) {
      folders.erase(it);
      return nullptr;
    }
    fresh = true;
  }
  searchable = listing.searchable;
  watched = listing.watched;
  auto pick = [&]() -> const Entry* {
    auto found = listing.names.find(key);
    if (found == listing.names.end()) return nullptr;
    const std::vector<Entry>& entries = found->second;
    for (const Entry& entry : entries) {
      if (entry.name == name) return &entry;
    }
    return &entries.front();
  };
  if (const Entry* real = pick()) return real;
  if (fresh || listing.watched) {
    certain = true;
    return nullptr;
  }
  // File times are coarse: a name made within the clock tick of the listing leaves the
  // folder's time unchanged. A recently changed folder, or a name that exists exactly as
  // spelled, is listed again.
  if ((listing.racy || ::lstat((folder + '/' + name).c_str(), &info) == 0) &&
      ReadListing(folder, listing)) {
    const Entry* real = pick();
    certain = real == nullptr;
    return real;
  }
  return nullptr;
}

DataPathResolver::DataPathResolver(fs::path base)
    : base_(std::move(base)), cache_(std::make_unique<Cache>()) {}

DataPathResolver::~DataPathResolver() {
  std::lock_guard lock(CacheMutex());
  cache_.reset();
}

const fs::path& DataPathResolver::base() const { return base_; }

void DataPathResolver::Forget() {
  std::lock_guard lock(CacheMutex());
  cache_->DropAll();
}

namespace {

PathKind KindOnDisk(const char* path) {
  struct stat info;
  if (::stat(path, &info) != 0) return PathKind::kMissing;
  if (S_ISREG(info.st_mode)) return PathKind::kFile;
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

}  // namespace

bool DataPathResolver::Resolve(std::string_view dataPath, std::string* native,
                               PathKind* kind) const {
  if (dataPath.empty() || dataPath.front() == '\\' || dataPath.front() == '/') return false;
  if (dataPath.find(':') != std::string_view::npos) return false;
  if (dataPath.find('\0') != std::string_view::npos) return false;

  std::lock_guard lock(CacheMutex());
  FolderWatches::Get().Apply();
  // A path asked before, whose answer no reported change has touched.
  auto cached = cache_->answers.find(std::string(dataPath));
  if (cached != cache_->answers.end()) {
    if (kind) *kind = cached->second.kind;
    if (native) *native = cached->second.native;
    return true;
  }

  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= dataPath.size()) {
    size_t end = dataPath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = dataPath.size();
    std::string_view part = dataPath.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // Built as text: joining path objects splits them into components again at every step.
  std::string path = base_.native();
  if (parts.empty()) {
    if (kind) *kind = KindOnDisk(path.c_str());
    if (native) *native = std::move(path);
    return true;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // What the listings tell of the path: kOther until the last part is found.
  PathKind known = PathKind::kOther;
  // The answer can be kept while every listing it came from is watched.
  bool keep = true;
  bool matching = true;
  std::string name;
  std::string key;
  for (size_t i = 0; i < parts.size(); ++i) {
    name.assign(parts[i]);
    if (matching) {
      bool certain = false;
      bool searchable = false;
      bool watched = false;
      key = NoCaseKey(name);
      const Cache::Entry* real = cache_->Find(path, name, key, certain, searchable, watched);
      keep = keep && watched;
      if (real) {
        if (!path.empty() && path.back() != '/') path += '/';
        path += real->name;
        if (i + 1 == parts.size() && searchable) known = real->kind;
        continue;
      }
      matching = false;
      // A current listing without the name: nothing stands at the path.
      if (certain && searchable) known = PathKind::kMissing;
    }
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
  }
  if (keep && known != PathKind::kOther) {
    if (cache_->answers.size() >= Cache::kMaxAnswers) cache_->answers.clear();
    cache_->answers.emplace(std::string(dataPath), Cache::Answer{path, known});
  }
  if (kind) *kind = known == PathKind::kOther ? KindOnDisk(path.c_str()) : known;
  if (native) *native = std::move(path);
  return true;
}

std::optional<fs::path> DataPathResolver::NativePath(std::string_view dataPath,
                                                     PathKind* kind) const {
  std::string native;
  if (!Resolve(dataPath, &native, kind)) return std::nullopt;
  return fs::path(std::move(native));
}

PathKind DataPathResolver::Kind(std::string_view dataPath) const {
  PathKind kind = PathKind::kMissing;
  return Resolve(dataPath, nullptr, &kind) ? kind : PathKind::kMissing;
}

// ---------------------------------------------------------------------------------------
// Whole files

FileStatus CheckReadableFile(const fs::path& file) {
  struct stat info;
  FileStatus status;
  FileDescriptor fd(OpenWithoutWaiting(file, O_RDONLY, false, info, status));
  return status;
}

FileStatus ReadWholeFile(const fs::path& file, std::string& bytes) {
  bytes.clear();
  struct stat info;
  FileStatus status;
  FileDescriptor fd(OpenWithoutWaiting(file, O_RDONLY, false, info, status));
  if (fd.get() < 0) return status;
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

FileStatus OpenFileStream(const fs::path& file, std::string_view mode, std::FILE*& stream,
                          uint64_t& size) {
  stream = nullptr;
  size = 0;
  const bool update = mode.find('+') != std::string_view::npos;
  const char kind = mode.empty() ? 'r' : mode.front();
  int flags = update ? O_RDWR : kind == 'r' ? O_RDONLY : O_WRONLY;
  if (kind == 'w') flags |= O_CREAT | O_TRUNC;
  if (kind == 'a') flags |= O_CREAT | O_APPEND;
  // Reading a device may never end (the zero device), so only writers may have one.
  const bool deviceAllowed = !update && kind != 'r';
  struct stat info;
  FileStatus status;
  FileDescriptor fd(OpenWithoutWaiting(file, flags, deviceAllowed, info, status));
  if (fd.get() < 0) return status;
  const std::string modeText(mode);
  std::FILE* opened = ::fdopen(fd.get(), modeText.c_str());
  if (!opened) return SystemFailure(errno, "Cannot open", file);
  fd.Release();
  stream = opened;
  size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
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

}  // namespace

int RemoveStaleReplacements(const fs::path& folder) {
  int removed = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    // ".<name>.<pid>-<n>-<r>.tmp"
    const std::string name = entry.path().filename().string();
    if (name.size() < 8 || name.front() != '.' || !name.ends_with(".tmp")) continue;
    const std::string_view stem(name.data(), name.size() - 4);
    const size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot == 0) continue;
    const std::string_view tail = stem.substr(dot + 1);
    int pid = 0;
    const auto [end, parsed] = std::from_chars(tail.data(), tail.data() + tail.size(), pid);
    if (parsed != std::errc() || end == tail.data() || *end != '-') continue;
    size_t dashes = 0;
    bool digits = true;
    for (const char* c = end; c != tail.data() + tail.size(); ++c) {
      if (*c == '-') {
        ++dashes;
      } else if (*c < '0' || *c > '9') {
        digits = false;
      }
    }
    if (!digits || dashes != 2 || IsProcessRunning(pid)) continue;
    std::error_code removeError;
    if (entry.is_regular_file(removeError) && fs::remove(entry.path(), removeError)) ++removed;
  }
  return removed;
}

namespace {

// The file that `path` names once the symbolic links standing at its last component are
// followed (a link's relative target counts from the link's folder); `path` itself when it
// is no link. A dangling link gives the path it leads to, where the file is then created.
// Nothing for a loop of links, and (with `refused` set) for a link the system itself would
// not follow: one in a folder that everybody may write to and whose sticky bit is set (such
// as /tmp), owned neither by this user nor by the folder's owner. Another user could have put
// it there to make this program replace a file of that user's choosing.
std::optional<fs::path> FollowLinks(const fs::path& path, bool& refused) {
  constexpr int kMaxLinks = 40;  // as the system's own limit for a path
  refused = false;
  fs::path current = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    const fs::path folder = current.has_parent_path() ? current.parent_path() : fs::path(".");
    struct stat shared;
    if (::stat(folder.c_str(), &shared) == 0 && (shared.st_mode & S_ISVTX) &&
        (shared.st_mode & S_IWOTH) && info.st_uid != ::geteuid() && info.st_uid != shared.st_uid) {
      refused = true;
      return std::nullopt;
    }
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return current;
    if (static_cast<size_t>(length) == target.size()) continue;  // grew meanwhile: read again
    target.resize(static_cast<size_t>(length));
    fs::path next(target);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return std::nullopt;
}

}  // namespace

FileStatus WriteFileAtomic(const fs::path& file, std::string_view bytes) {
  FileReplacement replacement;
  FileStatus status = replacement.Create(file);
  if (!status.ok()) return status;
  if (!bytes.empty() &&
      std::fwrite(bytes.data(), 1, bytes.size(), replacement.stream()) < bytes.size()) {
    status = SystemFailure(errno, "Cannot write", file);
    replacement.Discard();
    return status;
  }
  return replacement.Commit();
}

FileReplacement::~FileReplacement() { Discard(); }

FileStatus FileReplacement::Create(const fs::path& requested, bool buffered) {
  Discard();
  if (requested.filename().empty())
    return Failure(FileError::kInvalidPath, "Not a file name:", requested);
  // The new file takes the place of the real file, so a link the user keeps stays a link.
  bool refused = false;
  const std::optional<fs::path> real = FollowLinks(requested, refused);
  if (refused)
    return SystemFailure(EACCES,
                         "Not following a link of another user in a shared folder:", requested);
  if (!real) return SystemFailure(ELOOP, "Cannot follow the links of", requested);
  const fs::path& file = *real;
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
    guard.Close();
    ::unlink(temporary.c_str());
    return status;
  };
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) return fail("Cannot write");
  std::FILE* stream = ::fdopen(fd, "wb");
  if (!stream) return fail("Cannot write");
  guard.Release();
  if (buffered) {
    // Design files run to tens of megabytes in lines of a few dozen bytes.
    constexpr size_t kBufferSize = 256 * 1024;
    buffer_ = std::make_unique<char[]>(kBufferSize);
    std::setvbuf(stream, buffer_.get(), _IOFBF, kBufferSize);
  } else {
    std::setvbuf(stream, nullptr, _IONBF, 0);
  }
  stream_ = stream;
  file_ = file;
  temporary_ = std::move(temporary);
  return {};
}

void FileReplacement::StartWriteback() {
  // Only a hint: a failure here shows again at Commit's flush.
  if (stream_) ::sync_file_range(::fileno(stream_), 0, 0, SYNC_FILE_RANGE_WRITE);
}

FileStatus FileReplacement::Commit() {
  if (!stream_) return Failure(FileError::kIo, "Nothing was written to replace", file_);
  auto fail = [&](std::string_view what) {
    FileStatus status = SystemFailure(errno != 0 ? errno : EIO, what, file_);
    Discard();
    return status;
  };
  errno = 0;
  if (std::ferror(stream_) || std::fflush(stream_) != 0) return fail("Cannot write");
  if (::fsync(::fileno(stream_)) != 0) return fail("Cannot flush");
  // A deferred write error may show only at the close.
  std::FILE* stream = std::exchange(stream_, nullptr);
  if (std::fclose(stream) != 0) {
    FileStatus status = SystemFailure(errno, "Cannot write", file_);
    ::unlink(temporary_.c_str());
    buffer_.reset();
    return status;
  }
  buffer_.reset();
  if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
    FileStatus status = SystemFailure(errno, "Cannot replace", file_);
    ::unlink(temporary_.c_str());
    return status;
  }
  // Make the rename itself durable. Some file systems cannot sync a folder; the file is in
  // place either way, so this step reports nothing.
  const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

void FileReplacement::Discard() {
  if (!stream_) return;
  const int saved = errno;
  std::fclose(std::exchange(stream_, nullptr));
  ::unlink(temporary_.c_str());
  buffer_.reset();
  errno = saved;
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
  struct stat info;
  FileStatus status;
  FileDescriptor fd(OpenWithoutWaiting(file, O_RDONLY, false, info, status));
  if (fd.get() < 0) return status;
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
