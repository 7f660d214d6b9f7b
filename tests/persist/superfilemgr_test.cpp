/*
 * Tests the whole file stack over temporary program and user-data folders. A lookup goes through
 * the layers in order (overlays, loose folders, packages, virtual names) and the first one that
 * has the file answers, while listings gather from all of them. Packages in the program's data
 * folder are found while the SuperFileMgr is being constructed, so the tests write them first;
 * design packages, virtual names and remap tables are added later by calls. Loose files may change
 * at any time, and the last test checks that lookups keep up with that.
 */
#include "persist/superfilemgr.h"

#include <gtest/gtest.h>

#include "filemgrtestutil.h"
#include "foundation/log.h"
#include "persist/dynfilemgr.h"
#include "persist/filekinds.h"
#include "persist/memstream.h"
#include "platform/text.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class FileStack : public test::FileLibrary {
 protected:
  // Goes through Open, so in developer mode a Read also counts as a use of the file.
  std::string Read(SuperFileMgr& stack, std::string_view path) {
    return Content(stack.Open(path, TextMode::kUtf16));
  }
};

TEST_F(FileStack, FirstLayerThatHasTheFileAnswers) {
  // Each name sits in two layers, so each answer settles one precedence: a.txt overlay over
  // folder, b.txt folder over package, c.txt overlay package over plain package, d.txt a_lib over
  // b_lib, although b_lib is written first.
  Put("data/_orvek/common/it/data/ui/a.txt", "overlay");
  Put("data/ui/a.txt", "folder");
  Put("data/ui/b.txt", "folder");
  PutPackage("b_lib.dat", {{"data\\ui\\b.txt", "package b"},
                           {"data\\ui\\c.txt", "package b"},
                           {"data\\ui\\d.txt", "package b"}});
  PutPackage("a_lib.dat", {{"data\\ui\\d.txt", "package a"}});
  PutPackage("_z_over.dat", {{"data\\_orvek\\qd\\it\\data\\ui\\c.txt", "overlay package"}});
  SuperFileMgr stack;
  EXPECT_EQ(Read(stack, "data\\ui\\a.txt"), "overlay");
  EXPECT_EQ(Read(stack, "data\\ui\\b.txt"), "folder");
  EXPECT_EQ(Read(stack, "data\\ui\\c.txt"), "overlay package");
  EXPECT_EQ(Read(stack, "data\\ui\\d.txt"), "package a");

  // Four overlays, the folders, three packages (the "_" one first), the virtual names.
  ASSERT_EQ(stack.layers().size(), 9u);
  // Layers 0 to 3 are the overlays and 4 is the folders, so 5 is the first package. It stores
  // c.txt under the overlay prefix only, yet has to answer for the plain name.
  EXPECT_EQ(stack.layers()[5]->IsPackaged("data\\ui\\c.txt"), true);
  // Virtual names come after the layers with real contents, so a real file of the same name is
  // found first.
  EXPECT_EQ(&stack.virtualNames(), stack.layers().back().get());
}

TEST_F(FileStack, ResolvesEveryLayerWithoutRegardToCase) {
  Put("data/Textures/Bark.JPG", "folder");
  PutPackage("lib.dat", {{"data\\Models\\Bench.cxm", "package"}});
  SuperFileMgr stack;
  for (const char* path : {"data\\textures\\bark.jpg", "DATA/TEXTURES/BARK.JPG"})
    EXPECT_EQ(Read(stack, path), "folder") << path;
  EXPECT_EQ(Read(stack, program() + "DATA\\MODELS\\BENCH.CXM"), "package");
  // What follows the file name from the first "*" on must not keep the file from being found.
  EXPECT_TRUE(stack.Exists("data\\models\\bench.cxm*0*C0|x"));
  EXPECT_EQ(stack.Open("", TextMode::kUtf16), nullptr);
  EXPECT_EQ(stack.OpenMapped(""), nullptr);
  EXPECT_EQ(stack.OpenMapped("data\\models\\BENCH.cxm")->bytes(), "package");
}

TEST_F(FileStack, PackagesComeFromTheProgramFolderNotTheCurrentOne) {
  PutPackage("lib.dat", {{"data\\a.txt", "program"}});
  fs::path elsewhere = temp().path() / "Elsewhere";
  fs::create_directories(elsewhere / "data");
  WriteBytes(elsewhere / "data/other.dat", BuildDatPackage({{"data\\b.txt", "cwd"}}));
  fs::path before = fs::current_path();
  // The current folder is changed just around the constructor, which is when packages are looked
  // for. It belongs to the whole process, so it is put back before anything else runs.
  fs::current_path(elsewhere);
  SuperFileMgr stack;
  fs::current_path(before);
  EXPECT_EQ(Read(stack, "data\\a.txt"), "program");
  EXPECT_FALSE(stack.Exists("data\\b.txt"));
}

TEST_F(FileStack, ABrokenPackageIsSaidOnceAndTheRestStillWorks) {
  Put("data/broken.dat", "!!!!" + std::string(8, '\x01'));
  PutPackage("good.dat", {{"data\\g.txt", "good"}});
  // Has to exist before the stack, because the message about the broken package is logged during
  // construction. The count of 1 also shows that good.dat adds no line.
  LogCapture log;
  SuperFileMgr stack;
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("broken.dat"));
  EXPECT_EQ(Read(stack, "data\\g.txt"), "good");
}

TEST_F(FileStack, PackagedFilesAreReadOnlyWhateverTheFoldersSay) {
  PutPackage("lib.dat", {{"data\\p.txt", "p"}});
  Put("data/loose.txt", "l");
  // Put starts at the program folder, so ".." leads to the user-data folder beside it. This file
  // makes Custom Data exist, without which new.txt below could not be writable.
  Put("../User Data/Custom Data/old.txt", "o");
  SuperFileMgr stack;
  EXPECT_TRUE(stack.IsPackaged("data\\P.TXT"));
  EXPECT_TRUE(stack.IsReadOnly("data\\p.txt"));
  // The folder layer alone would say yes here, since data exists and holds no p.txt; the packaged
  // entry has to overrule it.
  EXPECT_FALSE(stack.IsWritable("data\\p.txt"));
  EXPECT_FALSE(stack.IsPackaged("data\\loose.txt"));
  EXPECT_FALSE(stack.IsReadOnly("data\\loose.txt"));
  EXPECT_TRUE(stack.IsWritable("Custom Data\\new.txt"));
}

TEST_F(FileStack, ExtractAndCopyLogAsTheyShould) {
  Put("data/a.txt", "a");
  SuperFileMgr stack;
  LogCapture log;
  // Source and target are the same file apart from letter case. That counts as success, and with
  // nothing copied there is nothing to log.
  EXPECT_TRUE(stack.ExtractTo("DATA\\A.TXT", "data\\a.txt", true));
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_TRUE(stack.ExtractTo("Custom Data\\a.txt", "data\\a.txt", true));
  // The log names both files as the system writes their paths.
  const std::string copied = NativeFromPortable(userData() + "Custom Data\\a.txt")->string();
  EXPECT_TRUE(log.Contains("Copy successful: '" + (programNative() / "data" / "a.txt").string() +
                           "' to '" + copied + "'"));
  EXPECT_FALSE(stack.ExtractTo("Custom Data\\b.txt", "data\\none.txt", true));
  EXPECT_TRUE(
      log.Contains("Copy failed: '" + (programNative() / "data" / "none.txt").string() + "'"));

  struct Case {
    const char* path;
    bool logged;
  };
  // None of these files exists, so every copy fails. Names starting with preview_ and .inf files
  // fail silently, in any letter case; other names, such as x.cxm, are logged.
  for (Case c : {Case{"data\\preview_x.jpg", false}, Case{"data\\PREVIEW_y.jpg", false},
                 Case{"data\\plants\\x.INF", false}, Case{"data\\plants\\x.cxm", true}}) {
    log.Clear();
    MemStream sink;
    // Starts as true so that the false expected below proves that a failed copy resets it.
    bool masked = true;
    EXPECT_FALSE(stack.CopyData(sink, c.path, masked)) << c.path;
    EXPECT_FALSE(masked);
    EXPECT_EQ(log.Contains("CopyData failed"), c.logged) << c.path;
  }
}

TEST_F(FileStack, NewerComparesTimesAndTreatsPackagesAsOld) {
  Put("data/old.txt", "o");
  Put("data/new.txt", "n");
  // Both times derive from one clock reading, so the files are exactly an hour apart however
  // slowly the test runs.
  auto now = fs::file_time_type::clock::now();
  fs::last_write_time(programNative() / "data/old.txt", now - std::chrono::hours(1));
  fs::last_write_time(programNative() / "data/new.txt", now);
  PutPackage("lib.dat", {{"data\\packed.txt", "p"}});
  SuperFileMgr stack;
  stack.virtualNames().Register("data\\tint_$T102030.jpg");
  EXPECT_TRUE(stack.IsDataFileNewer("data\\new.txt", "data\\old.txt"));
  EXPECT_FALSE(stack.IsDataFileNewer("data\\old.txt", "data\\new.txt"));
  EXPECT_FALSE(stack.IsDataFileNewer("data\\missing.txt", "data\\old.txt"));
  EXPECT_TRUE(stack.IsDataFileNewer("data\\old.txt", "data\\missing.txt"));
  // The package was written last, yet its entry loses to a loose file an hour old: the package's
  // own file time doesn't count. The next line shows that the entry still beats a missing file.
  EXPECT_FALSE(stack.IsDataFileNewer("data\\packed.txt", "data\\old.txt"));
  EXPECT_TRUE(stack.IsDataFileNewer("data\\packed.txt", "data\\missing.txt"));
  EXPECT_TRUE(stack.IsDataFileNewer("data\\old.txt", "data\\TINT_$T102030.jpg"));
}

TEST_F(FileStack, VirtualNamesExistButHoldNothing) {
  Put("data/textures/stone.jpg", "stone");
  SuperFileMgr stack;
  stack.virtualNames().Register("data\\textures\\stone_$T808080.jpg");
  EXPECT_TRUE(stack.Exists("DATA\\TEXTURES\\STONE_$T808080.JPG"));
  // The time is 1, not the 0 of a missing file, so a virtual name ranks above nothing at all and
  // below a loose file with a real time.
  EXPECT_EQ(stack.GetFileTime("data\\textures\\stone_$t808080.jpg"), 1u);
  // Exists answers true for a virtual name while Open gives null, so a caller must still check the
  // stream.
  EXPECT_EQ(stack.Open("data\\textures\\stone_$T808080.jpg", TextMode::kUtf16), nullptr);

  std::vector<std::string> list;
  stack.ListFilesOfKind(kFileKindPicture, "data\\textures", list);
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\textures\\stone.jpg",
                                            program() + "data\\textures\\stone_$T808080.jpg"}));
}

TEST_F(FileStack, ListingsCollectFromEveryLayerWithDuplicates) {
  Put("data/_orvek/pool/it/data/lib/a.cxm", "");
  Put("data/lib/a.cxm", "");
  Put("data/lib/b.sty", "");
  PutPackage("lib.dat", {{"data\\lib\\c.cxm", ""}, {"data\\lib\\sub\\d.cxm", ""}});
  SuperFileMgr stack;
  std::vector<std::string> list;
  // a.cxm is expected twice, once from the overlay and once from the plain folder, both under the
  // plain path. b.sty is dropped for its kind and sub\d.cxm for its depth. The backslash missing
  // after "LIB" is added in the results.
  stack.ListFilesOfKind(kFileKindModel, program() + "data\\LIB", list);
  // Folders answer under the caller's spelling of the folder, packages under their own.
  std::string asked = program() + "data\\LIB\\", stored = program() + "data\\lib\\";
  EXPECT_EQ(list, (std::vector<std::string>{asked + "a.cxm", asked + "a.cxm", stored + "c.cxm"}));
}

TEST_F(FileStack, GetRealPathNamesTheWrappedFileOrReturnsTheCallersText) {
  Put("data/t/w.tex", BuildTexWrapper("data\\t\\w.jpg", "x", kPackageEntryKindFile));
  SuperFileMgr stack;
  EXPECT_EQ(stack.GetRealPath("data\\t\\w.tex"), program() + "data\\t\\w.jpg");
  // Where the folder layer alone returns an empty string, the stack gives back the caller's text
  // unchanged, without the program folder in front.
  EXPECT_EQ(stack.GetRealPath("data\\t\\w.jpg"), "data\\t\\w.jpg");
  EXPECT_EQ(stack.GetRealPath("data\\t\\none.tex"), "data\\t\\none.tex");
}

TEST_F(FileStack, RemapTableLinesAndLookups) {
  std::string table =
      "  data\\old\\a.cxm\tdata\\new\\a.cxm\n"     // blanks before the key are dropped
      "data\\old\\b.cxm \t  \tdata\\new\\b.cxm\n"  // a blank before the tab stays in the key
      "data\\old\\c.cxm data\\new\\c.cxm\n"        // no tab: ignored
      "\tdata\\new\\d.cxm\n"                       // no key: ignored
      "data\\old\\e.cxm\t  \n"                     // no value: ignored
      "DATA\\OLD\\A.CXM\tdata\\newer\\a.cxm\n";    // a second line for the same key wins
  Put("data/default/import_pre2025.txt", table);
  SuperFileMgr stack;
  // Lookups ignore letter case and a leading program folder in the key, but values come back as
  // written in the table, still relative.
  stack.LoadPathRemapTable(kPre2025RemapTable);
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\a.cxm"), "data\\newer\\a.cxm");
  EXPECT_EQ(stack.FindRemappedPath(program() + "Data\\Old\\A.cxm"), "data\\newer\\a.cxm");
  // The lookup doesn't trim either: the key was stored with its trailing blank, so it is found
  // only when asked with that blank. The blanks and tabs before the value are dropped.
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\b.cxm "), "data\\new\\b.cxm");
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\b.cxm"), std::nullopt);
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\c.cxm"), std::nullopt);
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\e.cxm"), std::nullopt);
  EXPECT_EQ(stack.FindRemappedPath(""), std::nullopt);

  // A UTF-16 table adds to what is there; a missing one changes nothing; empty clears.
  std::string wide = "\xFF\xFE";
  // Each character gets a zero high byte, which is UTF-16LE for ASCII. The line ends in CR LF, and
  // the CR must not stay in the value.
  for (char c : std::string("data\\old\\f.cxm\tdata\\new\\f.cxm\r\n")) wide += {c, '\0'};
  Put("data/default/more.txt", wide);
  stack.LoadPathRemapTable("data\\default\\more.txt");
  stack.LoadPathRemapTable("data\\default\\missing.txt");
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\f.cxm"), "data\\new\\f.cxm");
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\a.cxm"), "data\\newer\\a.cxm");
  stack.LoadPathRemapTable("");
  EXPECT_EQ(stack.FindRemappedPath("data\\old\\a.cxm"), std::nullopt);
}

TEST_F(FileStack, DesignPackagesMountOnce) {
  Put("../User Data/Custom Data/design.dat", BuildDatPackage({{"data\\custom\\x.jpg", "mine"}}));
  Put("../User Data/Custom Data/broken.dat", "nothing");
  SuperFileMgr stack;
  // Taken before the mounts, so the checks below depend only on what MountDesignPackage adds.
  size_t layers = stack.layers().size();
  EXPECT_TRUE(stack.MountDesignPackage("Custom Data\\design.dat"));
  // The same package in other letters reports success but adds no second layer, and the broken one
  // fails without adding any; that is why the count grows by just 1.
  EXPECT_TRUE(stack.MountDesignPackage("CUSTOM DATA\\DESIGN.DAT"));
  EXPECT_FALSE(stack.MountDesignPackage("Custom Data\\broken.dat"));
  ASSERT_EQ(stack.layers().size(), layers + 1);
  // The new layer goes to the very end, behind the virtual names, so after a mount layers().back()
  // is no longer the virtual names.
  EXPECT_TRUE(stack.layers().back()->IsDesignPackage());
  EXPECT_EQ(Read(stack, "data\\custom\\x.jpg"), "mine");
  // No layer has been asked to close here, so the mounted package has to stay.
  stack.DropClosingLayers();
  EXPECT_EQ(stack.layers().size(), layers + 1);
}

TEST_F(FileStack, DeveloperModeRecordsUsedFiles) {
  Put("data/plants/Rose.cxm", "r");
  Put("data/ui/icon.png", "i");
  SuperFileMgr stack;
  // Read before developer mode is on, so it must leave no record.
  Read(stack, "data\\plants\\rose.cxm");
  std::vector<std::string> list;
  stack.ListUsedDataFiles(list);
  EXPECT_TRUE(list.empty());

  stack.SetDeveloperMode(true);
  Read(stack, "data\\plants\\Rose.cxm");
  Read(stack, "DATA\\PLANTS\\ROSE.CXM");
  Read(stack, "data\\ui\\icon.png");
  // Recording needs no file behind the name: this one is neither on disk nor registered. The list
  // below holds rose.cxm once for its two reads, and icon.png not at all although it was read.
  stack.RecordUsedFile("data\\textures\\stone_$T808080.jpg");
  stack.ListUsedDataFiles(list);
  // Recorded lower-cased; still found, since data paths resolve without regard to case.
  std::string lower = platform::ToLowerCase(program());
  EXPECT_EQ(list, (std::vector<std::string>{lower + "data\\plants\\rose.cxm",
                                            lower + "data\\textures\\stone_$t808080.jpg"}));
  EXPECT_EQ(Read(stack, list[0]), "r");
}

TEST_F(FileStack, LookupsSeeFilesWrittenOrRemovedSinceTheLastOne) {
  Put("data/ui/a.txt", "folder");
  PutPackage("lib.dat", {{"data\\ui\\p.txt", "package"}, {"data\\ui\\q.txt", "package q"}});
  SuperFileMgr stack;
  // Asked first, so that the folders are listed and the answers come from those listings.
  EXPECT_TRUE(stack.Exists("data\\ui\\a.txt"));
  EXPECT_FALSE(stack.Exists("data\\ui\\New.txt"));
  EXPECT_FALSE(stack.Exists("data\\extracted\\p.txt"));

  // Written through the stack: found by the very next lookup, in any letter case.
  ASSERT_TRUE(stack.ExtractTo("data\\extracted\\p.txt", "data\\ui\\p.txt", true));
  EXPECT_TRUE(stack.Exists("DATA\\EXTRACTED\\P.TXT"));
  EXPECT_EQ(Read(stack, "data\\Extracted\\P.txt"), "package");

  // Written by another program within the same clock tick as the listing (the folder's time
  // may not change) and spelled otherwise than asked: found as well.
  WriteBytes(programNative() / "data/ui/new.txt", "new");
  EXPECT_TRUE(stack.Exists("data\\ui\\New.txt"));
  EXPECT_EQ(Read(stack, "data\\ui\\NEW.TXT"), "new");

  // A loose file made over a packaged one shadows it at once, and the package answers again
  // once it is gone.
  Put("data/ui/Q.txt", "folder q");
  EXPECT_EQ(Read(stack, "data\\ui\\q.txt"), "folder q");
  fs::remove(programNative() / "data/ui/Q.txt");
  EXPECT_EQ(Read(stack, "data\\ui\\q.txt"), "package q");

  // Removed files and folders are not found any more.
  fs::remove(programNative() / "data/ui/a.txt");
  EXPECT_FALSE(stack.Exists("data\\ui\\a.txt"));
  EXPECT_EQ(stack.Open("data\\ui\\a.txt", TextMode::kUtf16), nullptr);
  fs::remove_all(programNative() / "data/extracted");
  EXPECT_FALSE(stack.Exists("data\\extracted\\p.txt"));
  EXPECT_TRUE(stack.Exists("data\\ui\\p.txt"));
}

}  // namespace
}  // namespace caldrix
