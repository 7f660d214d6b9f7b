#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/deadline.h"
#include "support/endedprocess.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"

namespace caldrix::platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using test::RunUnprivileged;

class DataPathTest : public testing::Test {
 protected:
  void SetUp() override {
    dir.Write("data/textures/x.jpg", "x");
    dir.Write("data/Plant/Rose.cxm", "rose");
    dir.Write("Custom Data/Textures/b.jpg", "b");
  }
  test::TempDir dir;
  DataPathResolver resolver{dir.path()};
};

TEST_F(DataPathTest, ResolvesCaseAsWindowsFindsFiles) {
  struct Case {
    const char* dataPath;
    const char* native;
  };
  const Case cases[] = {
      {"Data\\Textures\\X.JPG", "data/textures/x.jpg"},
      {"data\\plant\\rose.CXM", "data/Plant/Rose.cxm"},
      {"DATA/PLANT/ROSE.CXM", "data/Plant/Rose.cxm"},
      {".\\data\\textures\\x.jpg", "data/textures/x.jpg"},
      {"data\\\\textures\\.\\x.jpg", "data/textures/x.jpg"},
      {"data\\Plant\\..\\textures\\X.jpg", "data/textures/x.jpg"},
      {"custom data\\textures\\B.JPG", "Custom Data/Textures/b.jpg"},
      {"data\\textures\\", "data/textures"},
      // Names that match nothing stay as written, below the part that did match.
      {"Data\\New Folder\\Y.png", "data/New Folder/Y.png"},
      {".", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataPath);
    std::optional<fs::path> native = resolver.NativePath(c.dataPath);
    ASSERT_TRUE(native.has_value());
    fs::path expected = *c.native ? dir.path() / c.native : dir.path();
    EXPECT_EQ(native->lexically_normal(), expected.lexically_normal());
  }
}

TEST_F(DataPathTest, RefusesPathsThatLeaveTheBase) {
  const std::string refused[] = {
      "",
      "..",
      "..\\data\\x.jpg",
      "data\\..\\..\\x",
      "a/../../x",
      "\\data\\x",
      "/etc/passwd",
      "\\\\server\\share",
      "C:\\data\\x.jpg",
      "c:data\\x",
      "data\\a:b",
      std::string("data\\x\0.jpg", 11),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    EXPECT_EQ(resolver.NativePath(path), std::nullopt);
  }
}

TEST_F(DataPathTest, PrefersTheExactSpellingAmongCaseVariants) {
  dir.Write("data/dup/a.txt", "lower");
  dir.Write("data/dup/A.TXT", "upper");
  EXPECT_EQ(resolver.NativePath("data\\dup\\a.txt"), dir.path() / "data/dup/a.txt");
  EXPECT_EQ(resolver.NativePath("data\\dup\\A.TXT"), dir.path() / "data/dup/A.TXT");
  // Neither spelled so: the first in byte order.
  EXPECT_EQ(resolver.NativePath("data\\dup\\A.txt"), dir.path() / "data/dup/A.TXT");
}

TEST_F(DataPathTest, SeesFilesMadeAfterTheFolderWasCached) {
  const fs::path folder = dir.path() / "data/textures";
  ASSERT_EQ(resolver.NativePath("data\\textures\\NEW.JPG"), folder / "NEW.JPG");

  // Made in another spelling: the folder's changed time makes it be listed again.
  dir.Write("data/textures/new.jpg", "n");
  fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(resolver.NativePath("data\\textures\\NEW.JPG"), folder / "new.jpg");

  // Renamed: the cached name is not trusted once the folder changed.
  fs::rename(folder / "new.jpg", folder / "New.Jpg");
  fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(resolver.NativePath("data\\textures\\NEW.JPG"), folder / "New.Jpg");

  // Made within the same clock tick, spelled exactly: found by the direct look-up.
  auto stamp = fs::last_write_time(folder);
  dir.Write("data/textures/Z.jpg", "z");
  fs::last_write_time(folder, stamp);
  EXPECT_EQ(resolver.NativePath("data\\textures\\Z.jpg"), folder / "Z.jpg");

  // Made within the same clock tick in another spelling, once the folder is no longer recent:
  // the folder looks unchanged, and Forget makes it be listed again.
  dir.Write("data/textures/w.jpg", "w");
  fs::last_write_time(folder, stamp);
  resolver.Forget();
  EXPECT_EQ(resolver.NativePath("data\\textures\\W.JPG"), folder / "w.jpg");
}

TEST_F(DataPathTest, KnowsWhatStandsAtAPathAsFilesComeAndGo) {
  const fs::path folder = dir.path() / "data/textures";
  EXPECT_EQ(resolver.Kind("Data\\Textures\\X.JPG"), PathKind::kFile);
  EXPECT_EQ(resolver.Kind("data\\TEXTURES"), PathKind::kFolder);
  EXPECT_EQ(resolver.Kind("data\\textures\\y.jpg"), PathKind::kMissing);
  EXPECT_EQ(resolver.Kind("data\\nothing\\y.jpg"), PathKind::kMissing);
  EXPECT_EQ(resolver.Kind("data\\textures\\x.jpg\\y.jpg"), PathKind::kMissing);
  EXPECT_EQ(resolver.Kind("..\\x.jpg"), PathKind::kMissing);
  EXPECT_EQ(resolver.Kind("."), PathKind::kFolder);

  // Made, removed and replaced by hand while the folder's time stays as it was listed: the
  // next lookup sees each change.
  const auto stamp = fs::last_write_time(folder);
  dir.Write("data/textures/y.jpg", "y");
  fs::last_write_time(folder, stamp);
  EXPECT_EQ(resolver.Kind("data\\textures\\Y.JPG"), PathKind::kFile);
  EXPECT_EQ(resolver.NativePath("data\\textures\\Y.JPG"), folder / "y.jpg");
  fs::remove(folder / "x.jpg");
  fs::last_write_time(folder, stamp);
  EXPECT_EQ(resolver.Kind("data\\textures\\x.jpg"), PathKind::kMissing);
  fs::create_directory(folder / "X.JPG");
  EXPECT_EQ(resolver.Kind("data\\textures\\x.jpg"), PathKind::kFolder);

  // A listed folder moved away and another made in its place: nothing of the old one is
  // found there, and the new one's names are.
  dir.Write("data/Plant/Sub/leaf.cxm", "leaf");
  EXPECT_EQ(resolver.Kind("data\\plant\\sub\\LEAF.CXM"), PathKind::kFile);
  fs::rename(dir.path() / "data/Plant", dir.path() / "data/Old Plant");
  dir.Write("data/plant/sub/Stem.cxm", "stem");
  EXPECT_EQ(resolver.Kind("data\\plant\\sub\\leaf.cxm"), PathKind::kMissing);
  EXPECT_EQ(resolver.Kind("data\\plant\\rose.cxm"), PathKind::kMissing);
  EXPECT_EQ(resolver.NativePath("data\\PLANT\\SUB\\stem.CXM"),
            dir.path() / "data/plant/sub/Stem.cxm");
  EXPECT_EQ(resolver.Kind("data\\old plant\\sub\\leaf.cxm"), PathKind::kFile);

  // Links are followed, as opening them would.
  fs::create_symlink(dir.path() / "data/plant/sub/Stem.cxm", folder / "link.cxm");
  fs::create_symlink(dir.path() / "no such file", folder / "dangling.cxm");
  EXPECT_EQ(resolver.Kind("data\\textures\\LINK.cxm"), PathKind::kFile);
  EXPECT_EQ(resolver.Kind("data\\textures\\dangling.cxm"), PathKind::kMissing);
}

TEST_F(DataPathTest, ResolversOfTheSameFolderEachSeeChanges) {
  DataPathResolver other{dir.path()};
  EXPECT_EQ(resolver.Kind("data\\textures\\n.jpg"), PathKind::kMissing);
  EXPECT_EQ(other.Kind("data\\textures\\n.jpg"), PathKind::kMissing);
  dir.Write("data/textures/N.jpg", "n");
  // The change is read once, by whichever resolver asks first; both must hear of it.
  EXPECT_EQ(resolver.Kind("data\\textures\\n.jpg"), PathKind::kFile);
  EXPECT_EQ(other.Kind("data\\textures\\n.jpg"), PathKind::kFile);
}

TEST_F(DataPathTest, AChildProcessLeavesTheParentsChangesAlone) {
  EXPECT_EQ(resolver.Kind("data\\textures\\c.jpg"), PathKind::kMissing);
  dir.Write("data/textures/c.jpg", "c");
  // The child asks first; the change must still reach the parent.
  int code = RunUnprivileged(
      [&] { return resolver.Kind("data\\textures\\C.JPG") == PathKind::kFile ? 0 : 1; });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(resolver.Kind("data\\textures\\C.JPG"), PathKind::kFile);
}

TEST(ReadWholeFile, ReadsEveryByte) {
  test::TempDir dir;
  std::string content("head\0\r\n\xFF tail", 13);
  content += std::string(200000, 'z');
  fs::path file = dir.Write("a.bin", content);
  std::string bytes = "stale";
  ASSERT_TRUE(ReadWholeFile(file, bytes).ok());
  EXPECT_EQ(bytes, content);

  ASSERT_TRUE(ReadWholeFile(dir.Write("empty", ""), bytes).ok());
  EXPECT_EQ(bytes, "");

  // Files whose size the system reports as 0 are read to their end.
  ASSERT_TRUE(ReadWholeFile("/proc/self/status", bytes).ok());
  EXPECT_NE(bytes.find("Pid:"), std::string::npos);
}

TEST(ReadWholeFile, ReportsWhatWentWrong) {
  test::TempDir dir;
  std::string bytes = "stale";
  FileStatus missing = ReadWholeFile(dir.path() / "missing.txt", bytes);
  EXPECT_EQ(missing.error, FileError::kNotFound);
  EXPECT_NE(missing.message.find("missing.txt"), std::string::npos) << missing.message;
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(ReadWholeFile(dir.path(), bytes).error, FileError::kIsFolder);
  EXPECT_EQ(ReadWholeFile(dir.Write("f", "x") / "child", bytes).error, FileError::kNotFound);
}

// Readers of whole files never wait for a pipe's writer nor read a device that has no end;
// each says what stands there.
TEST(ReadWholeFile, RefusesPipesAndDevicesAtOnce) {
  test::TempDir dir;
  ASSERT_TRUE(test::MakePipe(dir.path() / "pipe"));
  struct Case {
    fs::path file;
    std::string said;
  } cases[] = {{dir.path() / "pipe", "a pipe"}, {"/dev/zero", "a device"}};
  for (const Case& c : cases) {
    test::FinishWithin(20, "reading " + c.file.string(), [&] {
      std::string bytes = "stale";
      FileStatus read = ReadWholeFile(c.file, bytes);
      EXPECT_EQ(read.error, FileError::kInvalidPath) << c.file;
      EXPECT_NE(read.message.find(c.said), std::string::npos) << read.message;
      EXPECT_EQ(bytes, "");
      MappedFile mapped;
      FileStatus map = mapped.Open(c.file);
      EXPECT_EQ(map.error, FileError::kInvalidPath) << c.file;
      EXPECT_NE(map.message.find(c.said), std::string::npos) << map.message;
      EXPECT_FALSE(mapped.isOpen());
    });
  }
}

// Streams open regular files in every mode; writers may also have a device, never a pipe.
TEST(OpenFileStream, OpensWhatItMayAndSaysWhyNot) {
  test::TempDir dir;
  ASSERT_TRUE(test::MakePipe(dir.path() / "pipe"));
  const fs::path file = dir.Write("a.txt", "old text");
  struct Case {
    fs::path file;
    const char* mode;
    FileError error;
    uint64_t size;
  } cases[] = {
      {file, "rb", FileError::kNone, 8},
      {file, "r+b", FileError::kNone, 8},
      {file, "ab", FileError::kNone, 8},
      {dir.path() / "new.txt", "ab", FileError::kNone, 0},
      {"/dev/full", "wb", FileError::kNone, 0},
      {"/dev/null", "ab", FileError::kNone, 0},
      {"/dev/zero", "rb", FileError::kInvalidPath, 0},
      {"/dev/zero", "w+b", FileError::kInvalidPath, 0},
      {dir.path() / "pipe", "rb", FileError::kInvalidPath, 0},
      {dir.path() / "pipe", "wb", FileError::kInvalidPath, 0},
      {dir.path(), "rb", FileError::kIsFolder, 0},
      {dir.path(), "wb", FileError::kIsFolder, 0},
      {dir.path() / "missing.txt", "rb", FileError::kNotFound, 0},
      {file, "wb", FileError::kNone, 0},  // last: it empties the file
  };
  for (const Case& c : cases) {
    test::FinishWithin(20, "opening " + c.file.string(), [&] {
      std::FILE* stream = nullptr;
      uint64_t size = 99;
      FileStatus status = OpenFileStream(c.file, c.mode, stream, size);
      EXPECT_EQ(status.error, c.error) << c.file << " " << c.mode << ": " << status.message;
      EXPECT_EQ(stream != nullptr, status.ok());
      if (stream) {
        EXPECT_EQ(size, c.size) << c.file << " " << c.mode;
        std::fclose(stream);
      } else {
        EXPECT_NE(status.message.find(c.file.string()), std::string::npos) << status.message;
      }
    });
  }
  EXPECT_EQ(test::TempDir::Read(file), "");
}

TEST(CheckReadableFile, TellsWhyAFileCannotBeRead) {
  test::TempDir dir;
  const fs::path fifo = dir.path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path path;
    FileError expected;
  } cases[] = {
      {dir.Write("design.oyp", "x"), FileError::kNone},
      {dir.Write("empty.oyp", ""), FileError::kNone},
      {dir.path() / "missing.oyp", FileError::kNotFound},
      {dir.path(), FileError::kIsFolder},
      {fifo, FileError::kInvalidPath},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckReadableFile(c.path).error, c.expected) << c.path;

  const fs::path locked = dir.Write("locked.oyp", "x");
  fs::permissions(locked, fs::perms::owner_write);
  int code = RunUnprivileged(
      [&] { return CheckReadableFile(locked).error == FileError::kAccessDenied ? 0 : 1; });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 0);
}

class AtomicWriteTest : public testing::Test {
 protected:
  fs::path Target() const { return dir.path() / "design.oyp"; }
  test::TempDir dir;
};

TEST_F(AtomicWriteTest, CreatesAndReplacesLeavingNothingBehind) {
  ASSERT_TRUE(WriteFileAtomic(Target(), "first").ok());
  EXPECT_EQ(test::TempDir::Read(Target()), "first");
  fs::permissions(Target(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string big(3 << 20, 'b');
  ASSERT_TRUE(WriteFileAtomic(Target(), big).ok());
  EXPECT_EQ(test::TempDir::Read(Target()), big);
  EXPECT_EQ(fs::status(Target()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomic(Target(), "").ok());
  EXPECT_EQ(fs::file_size(Target()), 0u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"design.oyp"});
}

TEST_F(AtomicWriteTest, ReadOnlyFolderLeavesTheTargetUntouched) {
  dir.Write("design.oyp", "old");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  int code = RunUnprivileged([&] {
    FileStatus status = WriteFileAtomic(Target(), "new");
    if (status.error != FileError::kAccessDenied) return 1;
    if (status.message.find(dir.path().string()) == std::string::npos) return 2;
    return 0;
  });
  fs::permissions(dir.path(), fs::perms::owner_all);
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(test::TempDir::Read(Target()), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"design.oyp"});
}

TEST_F(AtomicWriteTest, ReadOnlyFileIsNotReplaced) {
  dir.Write("design.oyp", "old");
  fs::permissions(Target(), fs::perms::owner_read);
  int code = RunUnprivileged(
      [&] { return WriteFileAtomic(Target(), "new").error == FileError::kAccessDenied ? 0 : 1; });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(test::TempDir::Read(Target()), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"design.oyp"});
}

TEST_F(AtomicWriteTest, FailedWriteRemovesTheTemporaryFile) {
  dir.Write("design.oyp", "old");
  // A file-size limit makes the write itself fail part-way, as a full disk would.
  int code = RunUnprivileged([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    return WriteFileAtomic(Target(), std::string(100000, 'n')).error == FileError::kNoSpace ? 0 : 1;
  });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(test::TempDir::Read(Target()), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"design.oyp"});
}

// Saving over a symbolic link replaces the file it leads to and leaves the link a link.
TEST_F(AtomicWriteTest, WritesThroughSymbolicLinks) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link -> what it points to
    std::string real;                                        // the file that must change
  };
  const fs::path real = dir.path() / "real";
  const Case cases[] = {
      {"absolute", {{"design.oyp", (real / "a.oyp").string()}}, "real/a.oyp"},
      {"relative", {{"design.oyp", "real/a.oyp"}}, "real/a.oyp"},
      {"chain", {{"design.oyp", "hop.oyp"}, {"hop.oyp", "real/a.oyp"}}, "real/a.oyp"},
      {"relative to the link's folder",
       {{"design.oyp", "real/hop.oyp"}, {"real/hop.oyp", "a.oyp"}},
       "real/a.oyp"},
      {"dangling", {{"design.oyp", "real/new.oyp"}}, "real/new.oyp"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.path());
    fs::create_directories(real);
    dir.Write("real/a.oyp", "old");
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir.path() / link);
    ASSERT_TRUE(WriteFileAtomic(Target(), "new").ok()) << c.name;
    EXPECT_TRUE(fs::is_symlink(Target())) << c.name;
    EXPECT_EQ(test::TempDir::Read(dir.path() / c.real), "new") << c.name;
    std::vector<std::string> expected = {"a.oyp"};
    if (c.real != "real/a.oyp") expected.push_back("new.oyp");
    for (const auto& [link, to] : c.links) {
      if (link.starts_with("real/")) expected.push_back(link.substr(5));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(real), expected) << c.name;
  }
  // A loop of links names no file.
  fs::remove_all(dir.path());
  fs::create_directories(dir.path());
  fs::create_symlink("loop.oyp", Target());
  fs::create_symlink("design.oyp", dir.path() / "loop.oyp");
  EXPECT_EQ(WriteFileAtomic(Target(), "x").error, FileError::kInvalidPath);
}

// In a folder that everybody may write to and whose sticky bit is set (such as /tmp), a
// link is followed only when this user or the folder's owner owns it, as the system itself
// follows links there: another user could have placed it to make a save replace a file of
// that user's choosing.
TEST_F(AtomicWriteTest, RefusesALinkOfAnotherUserInASharedStickyFolder) {
  const fs::path shared = dir.path() / "shared";
  fs::create_directories(shared);
  fs::create_directories(dir.path() / "real");
  ::chmod(shared.c_str(), 01777);
  constexpr uid_t kOther = 65534;
  struct Case {
    const char* name;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"mine", ::geteuid(), ::geteuid(), true},
      {"another user's", ::geteuid(), kOther, false},
      {"the folder owner's", kOther, kOther, true},
  };
  for (const Case& c : cases) {
    const fs::path link = shared / "design.oyp";
    fs::remove(link);
    dir.Write("real/a.oyp", "old");
    fs::create_symlink(dir.path() / "real" / "a.oyp", link);
    if (::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)) != 0 ||
        ::chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)) != 0)
      GTEST_SKIP() << "files of another user cannot be made here";
    const FileStatus status = WriteFileAtomic(link, "new");
    EXPECT_EQ(status.ok(), c.followed) << c.name;
    EXPECT_EQ(test::TempDir::Read(dir.path() / "real" / "a.oyp"), c.followed ? "new" : "old")
        << c.name;
    if (!c.followed) {
      EXPECT_EQ(status.error, FileError::kAccessDenied) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(link)) << c.name;
  }
  ::chown(shared.c_str(), ::geteuid(), static_cast<gid_t>(-1));
  // The same link in a folder that is not shared is followed.
  ::chmod(shared.c_str(), 0755);
  EXPECT_TRUE(WriteFileAtomic(shared / "design.oyp", "again").ok());
}

// Interrupted saves leave their temporary files; those of processes that have ended go,
// those of a program still running (this one) and every other file stay.
TEST_F(AtomicWriteTest, RemovesOnlyTheTemporariesOfEndedProcesses) {
  const std::string dead = std::to_string(test::EndedProcessId());
  const std::string alive = std::to_string(getpid());
  for (const std::string& name : std::vector<std::string>{
           ".design.oyp." + dead + "-0-17.tmp", ".a b.oyp." + dead + "-3-0.tmp",
           ".design.oyp." + alive + "-0-17.tmp", "design.oyp." + dead + "-0-17.tmp",
           ".design.oyp." + dead + "-x-17.tmp", ".design.oyp." + dead + "-0.tmp", "design.oyp"})
    dir.Write(name, "x");
  EXPECT_EQ(RemoveStaleReplacements(dir.path()), 2);
  std::vector<std::string> kept = {
      ".design.oyp." + alive + "-0-17.tmp", ".design.oyp." + dead + "-0.tmp",
      ".design.oyp." + dead + "-x-17.tmp", "design.oyp", "design.oyp." + dead + "-0-17.tmp"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir.path()), kept);
  EXPECT_EQ(RemoveStaleReplacements(dir.path() / "missing"), 0);
}

TEST_F(AtomicWriteTest, RefusesMissingFoldersAndFolderTargets) {
  EXPECT_EQ(WriteFileAtomic(dir.path() / "no/such/file", "x").error, FileError::kNotFound);
  fs::create_directory(Target());
  EXPECT_EQ(WriteFileAtomic(Target(), "x").error, FileError::kIsFolder);
  EXPECT_TRUE(fs::is_directory(Target()));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"design.oyp"});
}

// Written as a stream (with a seek back, as a design rewrites its first line), the new
// file takes the target's place only at the commit; one abandoned leaves nothing behind.
TEST_F(AtomicWriteTest, AReplacementTakesThePlaceOnlyWhenCommitted) {
  dir.Write("design.oyp", "old");
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Create(Target()).ok());
    std::fputs("first line\nrest", replacement.stream());
    EXPECT_EQ(test::TempDir::Read(Target()), "old");
    EXPECT_EQ(Names(dir.path()).size(), 2u);
  }
  EXPECT_EQ(test::TempDir::Read(Target()), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"design.oyp"});

  FileReplacement replacement;
  ASSERT_TRUE(replacement.Create(Target()).ok());
  std::fputs("first line\nrest", replacement.stream());
  std::fseek(replacement.stream(), 0, SEEK_SET);
  std::fputs("FIRST", replacement.stream());
  ASSERT_TRUE(replacement.Commit().ok());
  EXPECT_EQ(test::TempDir::Read(Target()), "FIRST line\nrest");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"design.oyp"});
  EXPECT_FALSE(replacement.Commit().ok());  // nothing is open any more
}

TEST(MappedFile, MapsTheWholeFile) {
  test::TempDir dir;
  std::string content(100000, 'm');
  content[99999] = 'E';
  MappedFile file;
  ASSERT_TRUE(file.Open(dir.Write("big", content)).ok());
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(file.size(), content.size());
  EXPECT_EQ(file.view(), content);
  EXPECT_EQ(file.data()[99999], 'E');

  MappedFile moved = std::move(file);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(moved.view(), content);

  ASSERT_TRUE(moved.Open(dir.Write("empty", "")).ok());
  EXPECT_TRUE(moved.isOpen());
  EXPECT_EQ(moved.size(), 0u);
  EXPECT_EQ(moved.view(), "");
}

TEST(MappedFile, ReportsFailures) {
  test::TempDir dir;
  MappedFile file;
  EXPECT_EQ(file.Open(dir.path() / "missing").error, FileError::kNotFound);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.Open(dir.path()).error, FileError::kIsFolder);
  EXPECT_FALSE(file.isOpen());
}

}  // namespace
}  // namespace caldrix::platform
