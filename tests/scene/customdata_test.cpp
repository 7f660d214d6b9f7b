/*
 * Checks how a design file carries the user's own pictures along: saving with packing appends a
 * package to the design, and opening it extracts that package to a custom<id>.dat under the Custom
 * Data folder and points the objects' textures into it. The fixture writes a picture with its two
 * companion files, saves a design that uses it, and picks the package offset and path line out of
 * the raw bytes. The tests then edit or cut those bytes and open the result, looking at the files
 * on disk, the messages and the state of the design.
 */
#include "scene/customdata.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "designfixture.h"
#include "support/unprivileged.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;

// Keeps the low byte of each two-byte character, which is enough for the plain ASCII compared
// here. An odd byte at the end is dropped.
std::string Narrow(std::string_view wide) {
  std::string out;
  for (size_t i = 0; i + 1 < wide.size(); i += 2) out.push_back(wide[i]);
  return out;
}

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> names;
  std::error_code error;
  // The error code forms do not throw: a root that cannot be opened gives an empty set, and a
  // failed increment ends the walk.
  for (auto it = fs::recursive_directory_iterator(root, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) names.insert(it->path().string());
  }
  return names;
}

class CustomDataTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    WriteBytes(Native("Custom Data\\Textures\\rock.jpg"), "ROCK-PICTURE");
    // The preview picture and the .inf file are named nowhere in the design; the packer has to
    // find them from the name of rock.jpg.
    WriteBytes(Native("Custom Data\\Preview\\Textures\\preview_rock.dds"), "PREVIEW");
    WriteBytes(Native("Custom Data\\Textures\\rock.inf"), "INFO");
  }

  // Saves a design whose one object uses the user's texture, with packing on.
  std::string SavePacked(const std::string& name, const std::string& texture) {
    DesignWorld world;
    world.design->NewDocument();
    world.Add(3.0f, 0x17000001, texture);
    EXPECT_TRUE(world.design->SaveDesign(PathOf(name), false, false, true, true));
    // Kept after the world is gone, so that a test can see which files the last save could not
    // pack.
    unpacked = world.design->unpackedFiles();
    return TempDir::Read(dir.path() / name);
  }
  // The package offset of line 1 and the package line's value.
  static uint64_t PackageOffset(const std::string& bytes) {
    // Two leading bytes and 17 two-byte characters come first, so the number starts at byte 36 and
    // takes 32 bytes. stoull skips the blanks that pad it on the left.
    return std::stoull(Narrow(bytes.substr(2 + 2 * 17, 2 * 16)));
  }
  // The key is still part of the result; callers cut it off with substr(15), the length of
  // "CustomDataPath=".
  static std::string PackageLine(const std::string& bytes) {
    const uint64_t at = PackageOffset(bytes);
    const size_t end = bytes.find(Wide("\r\n"), at);
    return Narrow(bytes.substr(at, end - at));
  }

  std::vector<std::string> unpacked;
};

TEST(DesignPackagePathTest, OnlyDigitIdsNameAPackage) {
  EXPECT_EQ(DesignPackagePath("12345"), "Custom Data\\scene\\custom12345.dat");
  EXPECT_EQ(DesignPackagePath(""), "");
  EXPECT_EQ(DesignPackagePath("12a"), "");
  EXPECT_EQ(DesignPackagePath("123456789012345678901"), "");  // 21 digits
  // The path is matched without regard to case, while the id has to be digits right up to the
  // extension.
  EXPECT_EQ(DesignPackageId("custom data\\SCENE\\Custom77.DAT"), "77");
  for (const char* hostile :
       {"Custom Data\\scene\\custom.dat", "Custom Data\\scene\\custom1\\..\\..\\x.dat",
        "..\\..\\evil.dat", "\\tmp\\evil.dat", "C:\\evil.dat", "Custom Data\\scene\\custom1.datx",
        "Custom Data\\scene\\custom1 .dat"}) {
    EXPECT_EQ(DesignPackageId(hostile), "") << hostile;
  }
  EXPECT_NE(NewDesignPackageId(), NewDesignPackageId());
}

TEST_F(CustomDataTest, PackedDesignCarriesItsFilesToTheNextOpen) {
  const std::string bytes = SavePacked("a.oyp", "Custom Data\\Textures\\rock.jpg");
  EXPECT_TRUE(unpacked.empty());
  const uint64_t offset = PackageOffset(bytes);
  ASSERT_GT(offset, 100u);
  const std::string line = PackageLine(bytes);
  ASSERT_EQ(line.rfind("CustomDataPath=Custom Data\\scene\\custom", 0), 0u) << line;
  const std::string id = DesignPackageId(line.substr(15));
  ASSERT_FALSE(id.empty());
  // Line 1 holds the offset right-aligned in 16 characters.
  const std::string value = Narrow(bytes.substr(2 + 2 * 17, 2 * 16));
  // An offset of 1234 would be written as twelve blanks and the four digits.
  EXPECT_EQ(value, std::string(16 - std::to_string(offset).size(), ' ') + std::to_string(offset));
  // The package data begins right behind the line: two bytes for each of its characters and for
  // the CR and LF, then four single-byte marks.
  EXPECT_EQ(bytes.substr(offset + 2 * (line.size() + 2), 4), "!!!!");

  DesignWorld world;
  ASSERT_TRUE(world.design->OpenDesign(PathOf("a.oyp"), false, false));
  EXPECT_TRUE(world.design->hasCustomData);
  EXPECT_FALSE(world.design->needsSaveAs);  // a sound package is no damage
  ASSERT_EQ(world.Objects().size(), 1u);
  const std::string texture = world.Objects()[0]->texture;
  // On opening, the texture is redirected into the package. The folder name carries the package id
  // and a generation number, 1 after the first packing.
  EXPECT_EQ(texture, "Custom Data\\scene\\custom" + id + "_1\\Textures\\rock.jpg");
  auto stream = files->Open(texture, TextMode::kAnsi);
  ASSERT_TRUE(stream);
  std::string read(static_cast<size_t>(stream->Size()), '\0');
  stream->Read(read.data(), read.size());
  EXPECT_EQ(read, "ROCK-PICTURE");
  // The preview goes to the parallel Preview tree under the same id and generation, so it is still
  // found from the texture's new path.
  EXPECT_TRUE(
      files->Exists("Custom Data\\Preview\\scene\\custom" + id + "_1\\Textures\\preview_rock.dds"));
  EXPECT_TRUE(files->Exists("Custom Data\\scene\\custom" + id + "_1\\Textures\\rock.inf"));

  // Saving again packs the files anew from the mounted package, one generation on.
  ASSERT_TRUE(world.design->SaveDesign(PathOf("b.oyp"), false, false, false, true));
  const std::string again = TempDir::Read(dir.path() / "b.oyp");
  const std::string id2 = DesignPackageId(PackageLine(again).substr(15));
  ASSERT_FALSE(id2.empty());
  EXPECT_NE(id2, id);
  EXPECT_NE(again.find(Wide("Custom Data\\scene\\custom" + id2 + "_2\\Textures\\rock.jpg")),
            std::string::npos);
  // The picture's bytes stand unchanged in the second file, although its texture was by then read
  // through the first package.
  EXPECT_NE(again.find("ROCK-PICTURE"), std::string::npos);
}

// The package's scratch file runs into the limit too: the save fails rather than leaving the
// file out of the package.
TEST_F(CustomDataTest, APackedSaveCutShortAtAnySizeFailsAndKeepsTheOldFile) {
  std::string picture;
  for (int i = 0; i < 20000; ++i) picture.push_back(static_cast<char>('A' + i % 23));
  WriteBytes(Native("Custom Data\\Textures\\big.jpg"), picture);
  DesignWorld world;
  world.design->NewDocument();
  world.Add(3.0f, 0x17000001, "Custom Data\\Textures\\big.jpg");
  const std::string target = PathOf("a.oyp");
  ASSERT_TRUE(world.design->SaveDesign(target, false, false, true, true));
  const std::string old = TempDir::Read(dir.path() / "a.oyp");
  // The design now differs from the one on disk, so a save that got through would change the old
  // file.
  world.Add(4.0f, 0x17000002);
  // This file serves only to measure: its size is the upper end of the limits tried below.
  ASSERT_TRUE(world.design->SaveDesign(PathOf("size.oyp"), false, true, true, false));
  const uint64_t size = fs::file_size(dir.path() / "size.oyp");
  // The code tells what happened: 0 when each limited save failed and kept the old file, 1 when a
  // save got through, 2 when the old file changed, 77 when the limit could not be set.
  const int code = RunUnprivileged([&] {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save has to notice.
    signal(SIGXFSZ, SIG_IGN);
    for (uint64_t cut = 0; cut < size; cut += 512) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit is lowered. The hard limit stays, so the next round may raise the soft
      // one again by 512 bytes.
      limit.rlim_cur = cut;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 77;
      if (world.design->SaveDesign(target, false, false, true, true)) {
        std::fprintf(stderr, "saved with a limit of %llu bytes\n",
                     static_cast<unsigned long long>(cut));
        return 1;
      }
      if (TempDir::Read(dir.path() / "a.oyp") != old) return 2;
    }
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "the file size limit could not be set";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(TempDir::Read(dir.path() / "a.oyp") == old);
}

TEST_F(CustomDataTest, AHostilePackagePathWritesNothingOutsideTheUsersFolder) {
  const std::string bytes = SavePacked("a.oyp", "Custom Data\\Textures\\rock.jpg");
  const uint64_t offset = PackageOffset(bytes);
  const std::string line = PackageLine(bytes);
  // All that follows the package line is kept, so the altered designs hold a sound package and
  // differ only in the path it names.
  const std::string rest = bytes.substr(offset + 2 * (line.size() + 2));
  const std::set<std::string> before = FilesUnder(TestRoot());
  for (const char* hostile :
       {"..\\..\\..\\evil.dat", "Custom Data\\scene\\..\\..\\..\\evil.dat",
        "Custom Data\\scene\\custom1\\..\\..\\..\\evil.dat", "\\tmp\\evil.dat", "C:\\evil.dat",
        "Custom Data\\scene\\custom12x.dat", "Custom Data\\Textures\\rock.jpg"}) {
    const std::string design =
        bytes.substr(0, offset) + Wide("CustomDataPath=") + Wide(hostile) + Wide("\r\n") + rest;
    WriteBytes(dir.path() / "hostile.oyp", design);
    DesignWorld world;
    EXPECT_TRUE(world.design->OpenDesign(PathOf("hostile.oyp"), false, false)) << hostile;
    std::set<std::string> after = FilesUnder(TestRoot());
    // The design under test was written after the first listing, so it is taken out before the two
    // sets are compared.
    after.erase((dir.path() / "hostile.oyp").string());
    EXPECT_EQ(after, before) << hostile;
    // The last path names a picture that already exists. The set of names would not show an
    // overwrite, so the content is compared as well.
    EXPECT_EQ(TempDir::Read(Native("Custom Data\\Textures\\rock.jpg")), "ROCK-PICTURE");
  }
}

TEST_F(CustomDataTest, PrivateFilesAreNeverPackedAndTheSaveSaysSo) {
  WriteBytes(Native(GetUserDataFolder() + "secret.txt"), "PRIVATE-KEY");
  std::error_code error;
  // The link lies inside the Custom Data folder while its target lies outside, so a check of the
  // path text alone would let it through.
  fs::create_symlink(Native(GetUserDataFolder() + "secret.txt"),
                     Native("Custom Data\\Textures\\link.jpg"), error);
  ASSERT_FALSE(error);
  for (const char* texture :
       {"Custom Data\\..\\secret.txt", "Custom Data\\Textures\\..\\..\\secret.txt",
        "Custom Data\\Textures\\link.jpg"}) {
    messages.clear();
    const std::string bytes = SavePacked("a.oyp", texture);
    EXPECT_EQ(bytes.find("PRIVATE-KEY"), std::string::npos) << texture;
    if (std::string_view(texture).find("..") != std::string_view::npos) {
      // Never taken for a custom file: the reference stays as it was written.
      EXPECT_EQ(bytes.find(Wide("Texture=Custom Data\\scene\\")), std::string::npos) << texture;
    } else {
      // Only the link is listed: it looks like a custom file by its path, and is turned down when
      // it comes to packing.
      EXPECT_EQ(unpacked.size(), 1u) << texture;
      EXPECT_TRUE(SawMessage("nebylo možné zabalit")) << texture;
    }
  }
  // A referenced file that is missing is said as well; its missing companions are not.
  messages.clear();
  SavePacked("b.oyp", "Custom Data\\Textures\\gone.jpg");
  ASSERT_EQ(unpacked.size(), 1u);
  EXPECT_EQ(unpacked[0], "Custom Data\\Textures\\gone.jpg");
  EXPECT_TRUE(SawMessage("gone.jpg"));
}

TEST_F(CustomDataTest, DamagedPackagesAreNotExtractedAndTheDesignStillOpens) {
  const std::string bytes = SavePacked("a.oyp", "Custom Data\\Textures\\rock.jpg");
  const uint64_t offset = PackageOffset(bytes);
  const std::string line = PackageLine(bytes);
  const uint64_t header = offset + 2 * (line.size() + 2);
  const fs::path package = Native(DesignPackagePath(DesignPackageId(line.substr(15))));

  std::string unknownVersion = bytes;
  // The byte behind the four marks is changed to a value the reader does not know. The package is
  // then refused as damaged, while the objects in front of it still load.
  unknownVersion[header + 4] = 101;
  WriteBytes(dir.path() / "v.oyp", unknownVersion);
  {
    DesignWorld world;
    messages.clear();
    EXPECT_TRUE(world.design->OpenDesign(PathOf("v.oyp"), false, false));
    EXPECT_EQ(world.Objects().size(), 1u);
    EXPECT_TRUE(SawMessage("je poškozený"));
    EXPECT_TRUE(world.design->needsSaveAs);
  }
  // The refusal has to come before anything is written under the package's name.
  EXPECT_FALSE(fs::exists(package));

  // The cuts fall shortly after the package begins, a little further in, and three bytes before
  // the end of the file. Each leaves the design text and the package line whole.
  for (uint64_t cut : {header + 6, header + 20, static_cast<uint64_t>(bytes.size() - 3)}) {
    WriteBytes(dir.path() / "cut.oyp", bytes.substr(0, cut));
    DesignWorld world;
    messages.clear();
    EXPECT_TRUE(world.design->OpenDesign(PathOf("cut.oyp"), false, false)) << cut;
    EXPECT_EQ(world.Objects().size(), 1u) << cut;
    EXPECT_TRUE(SawMessage("je poškozený")) << cut;
    EXPECT_TRUE(world.design->needsSaveAs) << cut;
  }
  // A price list cut before its end line stops where the package begins.
  std::string noEnd = bytes;
  const size_t endLine = noEnd.find(Wide("[End]\r\n"));
  ASSERT_NE(endLine, std::string::npos);
  // A line of as many characters, read as an entry.
  noEnd.replace(endLine, Wide("[End]\r\n").size(), Wide("X\tk\t1\r\n"));
  WriteBytes(dir.path() / "noend.oyp", noEnd);
  {
    DesignWorld world;
    EXPECT_TRUE(world.design->OpenDesign(PathOf("noend.oyp"), false, false));
    ASSERT_EQ(world.design->priceList.entries.size(), 1u);
    EXPECT_EQ(world.design->priceList.entries[0], (PriceList::Entry{"X", "k", "1", ""}));
  }
  // An offset past the end is passed over.
  std::string farOffset = bytes;
  // Eight blanks and eight digits fill the 16 characters, so nothing behind the number moves.
  farOffset.replace(2 + 2 * 17, 2 * 16, Wide("        99999999"));
  WriteBytes(dir.path() / "far.oyp", farOffset);
  DesignWorld world;
  EXPECT_TRUE(world.design->OpenDesign(PathOf("far.oyp"), false, false));
}

TEST_F(CustomDataTest, AMountedPackageIsNeverOverwritten) {
  SavePacked("a.oyp", "Custom Data\\Textures\\rock.jpg");
  const std::string bytes = TempDir::Read(dir.path() / "a.oyp");
  const fs::path package =
      Native(DesignPackagePath(DesignPackageId(PackageLine(bytes).substr(15))));
  {
    DesignWorld world;
    // The first open extracts the package. The world is closed before the file is changed behind
    // its back.
    ASSERT_TRUE(world.design->OpenDesign(PathOf("a.oyp"), false, false));
  }
  ASSERT_TRUE(fs::exists(package));
  const std::string extracted = TempDir::Read(package);
  // The added bytes show whether the second open writes the file again: a fresh extraction would
  // lose them.
  WriteBytes(package, extracted + "MARK");
  DesignWorld world;
  ASSERT_TRUE(world.design->OpenDesign(PathOf("a.oyp"), false, false));
  EXPECT_EQ(TempDir::Read(package), extracted + "MARK");
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(CustomDataTest, ExtractedPackagesOlderThanTenDaysAreRemoved) {
  const auto now = std::filesystem::file_time_type::clock::now();
  const fs::path old = Native("Custom Data\\scene\\custom1.dat");
  const fs::path recent = Native("Custom Data\\scene\\custom2.dat");
  const fs::path other = Native("Custom Data\\scene\\notes.txt");
  for (const fs::path& file : {old, recent, other}) WriteBytes(file, "x");
  // The ages stand one day to either side of the limit, 11 and 9 days. The text file is as old as
  // the removed package and stays, because its name is not that of a package.
  fs::last_write_time(old, now - std::chrono::hours(24 * 11));
  fs::last_write_time(other, now - std::chrono::hours(24 * 11));
  fs::last_write_time(recent, now - std::chrono::hours(24 * 9));
  CustomDataPackage::DeleteOldFiles();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(other));
}

}  // namespace
}  // namespace caldrix::test
