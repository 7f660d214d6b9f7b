/*
 * Tests the loose-file layer alone: files, or pipes, are put into a temporary program folder, and
 * a fresh StdFileMgr is asked for them by backslash paths, often in another letter case than on
 * disk. Misses are checked beside hits, because callers tell them apart by the value alone: null
 * from an opener, 0 for a time, an empty string for a real path. The .tex test builds its input
 * with the mask and wrapper functions and expects the layer to undo both.
 */
#include "persist/stdfilemgr.h"

#include <gtest/gtest.h>

#include "filemgrtestutil.h"
#include "persist/filekinds.h"
#include "persist/memstream.h"
#include "support/deadline.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

using LooseFiles = test::FileLibrary;

TEST_F(LooseFiles, OpensWithLimitAndSettlesTheTextForm) {
  Put("data/Text/Notes.TXT", "0123456789");
  // The length is passed because the text holds zero bytes: FF FE, then two bytes each for "h" and
  // "i", make 6.
  Put("data/Text/wide.txt", std::string("\xFF\xFEh\0i\0", 6));
  StdFileMgr files;
  EXPECT_EQ(Content(files.Open(program() + "data\\text\\notes.txt", TextMode::kUtf16)),
            "0123456789");
  // The limit cuts the file instead of refusing it: 10 bytes on disk with a limit of 4 give a
  // stream of size 4.
  auto cut = files.Open(program() + "DATA\\TEXT\\NOTES.TXT", TextMode::kUtf16, 4);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Size(), 4u);

  // Detection goes by the leading bytes. Without a mark the stream becomes kAnsi and stays at 0;
  // after FF FE it stands at 2, so the first read gets text and not the mark.
  auto ansi = files.Open("data\\text\\notes.txt", TextMode::kDetect);
  auto wide = files.Open("data\\text\\wide.txt", TextMode::kDetect);
  ASSERT_TRUE(ansi && wide);
  EXPECT_EQ(static_cast<MemStream&>(*ansi).textMode(), TextMode::kAnsi);
  EXPECT_EQ(ansi->Tell(), 0u);
  EXPECT_EQ(wide->Tell(), 2u);

  EXPECT_EQ(files.Open("data\\text\\missing.txt", TextMode::kUtf16), nullptr);
  // The name exists but is a folder, which has to count as a miss.
  EXPECT_EQ(files.Open("data\\text", TextMode::kUtf16), nullptr);
}

// A pipe where a data file should be holds the reader until a writer comes: every read of
// the layer finds nothing there instead, at once.
TEST_F(LooseFiles, PipesAreNeverWaitedFor) {
  std::filesystem::create_directories(programNative() / "data/lib");
  for (const char* name : {"data/lib/pipe.txt", "data/lib/pipe.tex"})
    ASSERT_TRUE(test::MakePipe(programNative() / name));
  StdFileMgr files;
  // Both endings are tried because a .tex name is also unwrapped, which takes reads of its own.
  for (const std::string path : {"data\\lib\\pipe.txt", "data\\lib\\pipe.tex"}) {
    test::FinishWithin(20, "reading " + path, [&] {
      EXPECT_EQ(files.Open(path, TextMode::kDetect), nullptr);
      EXPECT_EQ(files.OpenMapped(path), nullptr);
      MemStream copy;
      ASSERT_TRUE(copy.Create(16, TextMode::kUtf16));
      bool masked = true;
      EXPECT_FALSE(files.CopyData(copy, path, masked));
      EXPECT_FALSE(files.ExtractTo("Custom Data\\out.txt", path, true));
      EXPECT_EQ(files.GetRealPath(path), "");
    });
  }
}

TEST_F(LooseFiles, MapsWholeFilesButNotEmptyOnes) {
  Put("data/a.bin", "abc");
  Put("data/empty.bin", "");
  StdFileMgr files;
  std::unique_ptr<MappedFile> mapped = files.OpenMapped("data\\A.BIN");
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->dataOffset(), 0u);
  EXPECT_EQ(mapped->bytes(), "abc");
  // An empty file gives null just like a missing one, so a null mapping doesn't prove that the
  // file is absent.
  EXPECT_EQ(files.OpenMapped("data\\empty.bin"), nullptr);
  EXPECT_EQ(files.OpenMapped("data\\none.bin"), nullptr);
}

TEST_F(LooseFiles, WritableAsksForAccessAndCreatesNothing) {
  fs::path existing = Put("data/own/file.txt", "x");
  fs::path locked = Put("data/own/locked.txt", "x");
  fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  StdFileMgr files;
  EXPECT_TRUE(files.IsWritable("data\\own\\file.txt"));
  // A file that doesn't exist yet counts as writable if its folder exists; in the next line the
  // folder is missing too, so the answer turns to false.
  EXPECT_TRUE(files.IsWritable("data\\own\\new.txt"));
  EXPECT_FALSE(files.IsWritable("data\\missing\\new.txt"));
  EXPECT_FALSE(files.IsWritable("data\\own\\locked.txt"));
  EXPECT_TRUE(files.IsReadOnly("data\\own\\locked.txt"));
  EXPECT_FALSE(files.IsReadOnly("data\\own\\file.txt"));
  EXPECT_FALSE(files.IsReadOnly("data\\own\\new.txt"));
  // Counting the entries shows that the questions above left nothing behind: only file.txt and
  // locked.txt may be there.
  size_t count = 0;
  for (auto& item : fs::directory_iterator(programNative() / "data/own")) {
    (void)item;
    ++count;
  }
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(fs::exists(programNative() / "data/own/new_tmp.txt"));
}

TEST_F(LooseFiles, FileTimesAreWindowsFileTimes) {
  Put("data/t.txt", "x");
  // 1577836800 seconds since 1970 plus the 11644473600 seconds from 1601 to 1970 make 13222310400,
  // which times 10,000,000 is the value expected below.
  fs::last_write_time(programNative() / "data/t.txt",
                      std::chrono::file_clock::from_sys(
                          std::chrono::sys_seconds{std::chrono::seconds{1577836800}}));
  StdFileMgr files;
  // 2020-01-01 00:00 UTC in 100-nanosecond units since 1601.
  EXPECT_EQ(files.GetFileTime("data\\T.txt"), 132223104000000000ull);
  EXPECT_EQ(files.GetFileTime("data\\none.txt"), 0u);
}

TEST_F(LooseFiles, ListsFoldersByKindTextAndDepth) {
  Put("data/lib/b.cxm", "");
  Put("data/lib/A.jpg", "");
  Put("data/lib/rose.cxm", "");
  Put("data/lib/sub/c.cxm", "");
  Put("data/lib/sub/deep/d.cxm", "");
  StdFileMgr files;
  std::vector<std::string> list;
  // Only the folder itself is searched, so sub\c.cxm is left out, and A.jpg is dropped for its
  // kind. The results keep the caller's "LIB".
  files.ListFilesOfKind(kFileKindModel, program() + "data\\LIB\\", list);
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\LIB\\b.cxm",
                                            program() + "data\\LIB\\rose.cxm"}));
  list.clear();
  // An empty folder name searches at every depth: b, rose, c and d make 4.
  files.ListFilesOfKind(kFileKindModel, "", list);
  EXPECT_EQ(list.size(), 4u);
  list.clear();
  files.ListFilesContaining("OS", program() + "data\\lib\\", list);
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\lib\\rose.cxm"}));
  list.clear();
  // Subfolders come from all depths, parents before children, each ending in a backslash; the
  // folder asked about isn't listed.
  files.ListSubFolders(program() + "data\\", list);
  EXPECT_EQ(list,
            (std::vector<std::string>{program() + "data\\lib\\", program() + "data\\lib\\sub\\",
                                      program() + "data\\lib\\sub\\deep\\"}));
}

TEST_F(LooseFiles, TexWrappersReadAsTheFileTheyWrap) {
  std::string data = "pixels";
  // Masking works in place, so it is done on a copy; the plain text is still needed for the
  // comparisons.
  std::string stored = data;
  MaskPackageBytes(reinterpret_cast<uint8_t*>(stored.data()), stored.size(),
                   PackageMaskKey(stored.size(), false));
  Put("data/t/wood.tex", BuildTexWrapper("data\\t\\wood.png", stored, kPackageEntryKindFile));
  Put("data/t/fake.tex", "not a wrapper at all");
  StdFileMgr files;
  EXPECT_EQ(Content(files.Open("data\\t\\WOOD.tex", TextMode::kUtf16)), data);
  // The limit counts bytes of the wrapped file, not of the wrapper: 3 of "pixels" leave "pix".
  EXPECT_EQ(Content(files.Open("data\\t\\wood.tex", TextMode::kUtf16, 3)), "pix");
  EXPECT_EQ(files.Open("data\\t\\fake.tex", TextMode::kUtf16), nullptr);
  EXPECT_TRUE(files.IsTexFile("data\\t\\wood.tex"));
  // No wood.png exists on disk; the name is read from the wrapper and gets the program folder in
  // front.
  EXPECT_EQ(files.GetRealPath(program() + "data\\t\\wood.tex"), program() + "data\\t\\wood.png");
  EXPECT_EQ(files.GetRealPath(program() + "data\\t\\fake.tex"), "");

  // Copying hands out the stored bytes without the wrapper; extracting the plain ones.
  MemStream copy;
  ASSERT_TRUE(copy.Create(data.size(), TextMode::kUtf16));
  // Starts as false so that the true expected below must come from CopyData, which tells the
  // caller that the bytes are still masked.
  bool masked = false;
  ASSERT_TRUE(files.CopyData(copy, "data\\t\\wood.tex", masked));
  EXPECT_TRUE(masked);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.data()), data.size()), stored);
  ASSERT_TRUE(files.ExtractTo("Custom Data\\wood.png", "data\\t\\wood.tex", false));
  EXPECT_EQ(ReadBytes(userNative() / "Custom Data/wood.png"), data);
}

}  // namespace
}  // namespace caldrix
