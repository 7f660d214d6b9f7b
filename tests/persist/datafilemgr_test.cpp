/*
 * Builds small .dat packages, writes them into the test's data folder and checks what the file
 * managers read back. A package is a file header, then a masked header and name for each entry,
 * then the data blocks, which the entry headers find by offset. Applying a mask a second time
 * removes it, so the tests that alter stored bytes unmask, change and mask again in that order.
 * The key for a name or a masked data block comes from the entry's data size, so the header has to
 * be decoded first.
 */
#include "persist/datafilemgr.h"

#include <gtest/gtest.h>

#include "filemgrtestutil.h"
#include "foundation/log.h"
#include "persist/filekinds.h"
#include "persist/memstream.h"
#include "persist/scenefilemgr.h"
#include "persist/stdfilemgr.h"
#include "support/deadline.h"

namespace caldrix {
namespace {

class DataPackage : public test::FileLibrary {
 protected:
  // Returns the manager even when opening fails and leaves the result in opened_, so a test can
  // still look at the entries a refused package kept.
  std::unique_ptr<DataFileMgr> OpenPackage(const std::string& name,
                                           const std::vector<std::string>* prefixes = nullptr) {
    auto package = std::make_unique<DataFileMgr>();
    opened_ = package->OpenPackage("data\\" + name, prefixes);
    return package;
  }
  bool opened_ = false;
};

TEST_F(DataPackage, FindsEntriesWithoutRegardToCaseRelativeOrFull) {
  PutPackage("lib.dat", {{"data\\Plants\\Rose.cxm", "rose"}, {"data\\plants\\oak.cxm", "oak"}});
  auto package = OpenPackage("lib.dat");
  ASSERT_TRUE(opened_);
  for (const std::string& path :
       std::vector<std::string>{"data\\plants\\rose.cxm", "DATA/PLANTS/ROSE.CXM",
                                program() + "data\\PLANTS\\rose.CXM"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(package->Exists(path));
    EXPECT_TRUE(package->IsPackaged(path));
    EXPECT_TRUE(package->IsReadOnly(path));
    EXPECT_EQ(Content(package->Open(path, TextMode::kUtf16)), "rose");
  }
  EXPECT_FALSE(package->Exists("data\\plants\\elm.cxm"));
  EXPECT_EQ(package->Open("data\\plants\\elm.cxm", TextMode::kUtf16), nullptr);
  // IsReadOnly and IsWritable are both true for a packaged path, so neither can stand for the
  // opposite of the other.
  EXPECT_TRUE(package->IsWritable("data\\plants\\rose.cxm"));
  EXPECT_EQ(package->GetFileTime("data\\plants\\rose.cxm"), 0u);
}

TEST_F(DataPackage, APackageInMemoryReadsAsItsFileDoes) {
  const std::vector<PackageSource> sources = {
      {"data\\lib\\b.txt", "bee"}, {"data\\lib\\a.txt", "ant", kPackageEntryKindFile, true}};
  const std::string bytes = BuildDatPackage(sources);
  PutPackage("lib.dat", sources);
  auto fromFile = OpenPackage("lib.dat");
  ASSERT_TRUE(opened_);
  auto memory = std::make_unique<MemStream>();
  ASSERT_TRUE(memory->Create(bytes.size(), TextMode::kUtf16));
  memory->Write(bytes.data(), bytes.size());
  DataFileMgr fromMemory;
  // The manager takes over the stream, which is passed on as Write left it, without a seek back to
  // the start.
  ASSERT_TRUE(fromMemory.OpenPackage(std::move(memory), "data\\lib.dat"));
  EXPECT_EQ(fromMemory.rootFolder(), fromFile->rootFolder());
  ASSERT_EQ(fromMemory.entries().size(), 2u);
  for (const PackageSource& source : sources) {
    EXPECT_EQ(Content(fromMemory.Open(source.name, TextMode::kUtf16)), source.bytes);
    // Opens the same entry a second time, so a first read from the shared memory stream must not
    // disturb later ones.
    EXPECT_EQ(Content(fromMemory.Open(source.name, TextMode::kUtf16)),
              Content(fromFile->Open(source.name, TextMode::kUtf16)));
    // The mask decides here, not the extension: a.txt is stored masked and counts as a tex file,
    // b.txt does not.
    EXPECT_EQ(fromMemory.IsTexFile(source.name), source.masked);
  }
  EXPECT_NE(fromFile->OpenMapped("data\\lib\\a.txt"), nullptr);
  EXPECT_EQ(fromMemory.OpenMapped("data\\lib\\a.txt"), nullptr);  // no file to map

  LogCapture log;
  DataFileMgr none;
  EXPECT_FALSE(none.OpenPackage(nullptr, "data\\none.dat"));
  EXPECT_TRUE(none.entries().empty());
}

TEST_F(DataPackage, ReadsWideOffsetsAndAnsiNames) {
  PutPackage("wide.dat", {{"data\\a\\one.txt", "first"}, {"data\\a\\two.txt", "second"}}, true);
  auto wide = OpenPackage("wide.dat");
  ASSERT_TRUE(opened_);
  EXPECT_EQ(Content(wide->Open("data\\a\\two.txt", TextMode::kUtf16)), "second");

  // An 8-bit name in the ANSI code page ("č" is E8 there), ended by a zero byte.
  std::string package = BuildDatPackage({{"data\\x.txt", "ansi"}});
  // The explicit length keeps the closing zero: 5 bytes for the folder, 1 for E8, 4 for the
  // extension and 1 for the zero make 11.
  std::string ansiName("data\\\xE8.txt\0", 11);
  uint8_t header[kPackageEntryHeaderSize];
  std::copy_n(package.begin() + kPackageHeaderSize, kPackageEntryHeaderSize, header);
  MaskPackageEntryHeader(header, false);
  PackageEntryHeader entry = DecodePackageEntryHeader(header);
  size_t oldNameLength = entry.nameLength;
  entry.nameLength = static_cast<uint32_t>(ansiName.size());
  // The data block of this single entry comes right after its name, so its offset moves by the
  // difference between the two name lengths.
  entry.offset = static_cast<uint32_t>(entry.offset - oldNameLength + ansiName.size());
  EncodePackageEntryHeader(entry, header);
  MaskPackageEntryHeader(header, false);
  // The key comes from the size of the data, 4 bytes for "ansi", and not from the length of the
  // name being masked.
  MaskPackageBytes(reinterpret_cast<uint8_t*>(ansiName.data()), ansiName.size(),
                   PackageMaskKey(entry.size, false));
  std::string rebuilt = package.substr(0, kPackageHeaderSize) +
                        std::string(reinterpret_cast<char*>(header), sizeof header) + ansiName +
                        "ansi";
  Put("data/ansi.dat", rebuilt);
  auto ansi = OpenPackage("ansi.dat");
  ASSERT_TRUE(opened_);
  EXPECT_EQ(Content(ansi->Open("data\\\xC4\x8D.txt", TextMode::kUtf16)), "ansi");
}

TEST_F(DataPackage, MaskedEntriesReadBackUnmaskedAlsoWithALimit) {
  std::string data = "masked bytes of a texture";
  PutPackage("tex.dat", {{"data\\t\\wood.jpg", data, kPackageEntryKindFile, true}});
  auto package = OpenPackage("tex.dat");
  ASSERT_TRUE(opened_);
  EXPECT_TRUE(package->IsTexFile("data\\t\\wood.jpg"));
  EXPECT_EQ(Content(package->Open("data\\t\\wood.jpg", TextMode::kUtf16)), data);
  // The key belongs to the full size of 25 bytes, so a read limited to 6 must still derive it from
  // 25 to give "masked".
  EXPECT_EQ(Content(package->Open("data\\t\\wood.jpg", TextMode::kUtf16, 6)), data.substr(0, 6));

  // Mapping and copying hand out the stored (masked) bytes.
  std::unique_ptr<MappedFile> mapped = package->OpenMapped("data\\t\\wood.jpg");
  ASSERT_NE(mapped, nullptr);
  ASSERT_EQ(mapped->dataSize(), data.size());
  std::string stored(mapped->bytes());
  MaskPackageBytes(reinterpret_cast<uint8_t*>(stored.data()), stored.size(),
                   PackageMaskKey(data.size(), false));
  EXPECT_EQ(stored, data);

  MemStream copy;
  ASSERT_TRUE(copy.Create(data.size(), TextMode::kUtf16));
  bool masked = false;
  ASSERT_TRUE(package->CopyData(copy, "data\\t\\wood.jpg", masked));
  // Tells the caller that the copied bytes still carry the mask and have to be unmasked before
  // use.
  EXPECT_TRUE(masked);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.data()), data.size()),
            std::string(mapped->bytes()));
}

TEST_F(DataPackage, DetectsTheTextFormOfAnEntry) {
  PutPackage("text.dat",
             {{"data\\wide.txt", std::string("\xFF\xFEx\0", 4)}, {"data\\ansi.txt", "x"}});
  auto package = OpenPackage("text.dat");
  auto wide = package->Open("data\\wide.txt", TextMode::kDetect);
  auto ansi = package->Open("data\\ansi.txt", TextMode::kDetect);
  ASSERT_TRUE(wide && ansi);
  // Detection has read the two-byte order mark FF FE and leaves the stream behind it, at the first
  // character. The other entry has no mark and is taken as ANSI.
  EXPECT_EQ(wide->Tell(), 2u);
  EXPECT_EQ(static_cast<MemStream&>(*ansi).textMode(), TextMode::kAnsi);
}

TEST_F(DataPackage, ExtractsPlainOrAsWrapperThatReadsBack) {
  std::string data = "bark texture";
  PutPackage("tex.dat", {{"data\\t\\bark.jpg", data, kPackageEntryKindFile, true},
                         {"data\\t\\note.txt", "plain"}});
  auto package = OpenPackage("tex.dat");
  ASSERT_TRUE(package->ExtractTo("Custom Data\\out\\note.txt", "data\\t\\note.txt", false));
  EXPECT_EQ(ReadBytes(userNative() / "Custom Data/out/note.txt"), "plain");
  ASSERT_TRUE(package->ExtractTo("Custom Data\\out\\bark.jpg", "data\\t\\bark.jpg", true));
  EXPECT_EQ(ReadBytes(userNative() / "Custom Data/out/bark.jpg"), data);

  // With false as the last argument a masked entry is written as a wrapper instead of plain bytes.
  // OpenTexFile unwraps it, and GetRealPath gives the .jpg path for it.
  ASSERT_TRUE(package->ExtractTo("Custom Data\\out\\bark.tex", "data\\t\\bark.jpg", false));
  StdFileMgr loose;
  EXPECT_EQ(Content(loose.OpenTexFile("Custom Data\\out\\bark.tex")), data);
  EXPECT_EQ(loose.GetRealPath(userData() + "Custom Data\\out\\bark.tex"),
            userData() + "Custom Data\\out\\bark.jpg");
  EXPECT_FALSE(package->ExtractTo("Custom Data\\out\\x.jpg", "data\\t\\none.jpg", true));
}

TEST_F(DataPackage, ListsOnlyTheGivenFolderInsideItsRoot) {
  PutPackage("plants.dat", {{"data\\plants\\rose.cxm", "r"},
                            {"data\\plants\\rose.jpg", "p"},
                            {"data\\plants\\trees\\oak.cxm", "o"},
                            {"data\\plants\\Rosemary.CXM", "m"}});
  auto package = OpenPackage("plants.dat");
  EXPECT_EQ(package->rootFolder(), "data\\plants\\");

  std::vector<std::string> list;
  package->ListFilesOfKind(kFileKindModel, program() + "data\\PLANTS\\", list);
  // The folder matches without regard to case, but the results keep the stored spelling. oak.cxm
  // is left out because it lies in a subfolder.
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\plants\\rose.cxm",
                                            program() + "data\\plants\\Rosemary.CXM"}));
  list.clear();
  package->ListFilesOfKind(kFileKindModel, program() + "data\\models\\", list);
  EXPECT_TRUE(list.empty());
  package->ListFilesOfKind(kFileKindModel, "", list);
  // An empty folder sets no limit, so oak.cxm in the subfolder now counts too: rose, oak and
  // Rosemary make 3.
  EXPECT_EQ(list.size(), 3u);

  // Containing: the file name only, and no path twice.
  list = {program() + "data\\plants\\ROSE.cxm"};
  package->ListFilesContaining("rose", program() + "data\\plants\\", list);
  // rose.cxm is already in the list in another case, so the given spelling stays and just two
  // paths are added.
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\plants\\ROSE.cxm",
                                            program() + "data\\plants\\rose.jpg",
                                            program() + "data\\plants\\Rosemary.CXM"}));
}

TEST_F(DataPackage, OverlayPrefixesAreCutFromStoredNames) {
  PutPackage("_over.dat", {{"data\\_orvek\\photo\\it\\data\\ui\\logo.png", "over"},
                           {"data\\ui\\plain.png", "plain"}});
  std::vector<std::string> prefixes = {"data\\_orvek\\common\\it\\", "data\\_orvek\\photo\\it\\"};
  auto package = OpenPackage("_over.dat", &prefixes);
  EXPECT_EQ(Content(package->Open("data\\ui\\logo.png", TextMode::kUtf16)), "over");
  EXPECT_EQ(Content(package->Open("data\\ui\\plain.png", TextMode::kUtf16)), "plain");
  EXPECT_TRUE(package->rootFolder().empty());
}

// The package with every header, name and data block masked in the alternative variant.
std::string AlternativePackage(const std::vector<PackageSource>& sources) {
  std::string bytes = BuildDatPackage(sources);
  // Entry headers and names follow one another from here, so each step needs the nameLength of the
  // entry just decoded.
  size_t at = kPackageHeaderSize;
  for (const PackageSource& source : sources) {
    auto* header = reinterpret_cast<uint8_t*>(bytes.data() + at);
    // Takes the plain mask off so the fields can be decoded; the alternative mask goes on only
    // after that.
    MaskPackageEntryHeader(header, false);
    PackageEntryHeader entry = DecodePackageEntryHeader(header);
    MaskPackageEntryHeader(header, true);
    auto* name = header + kPackageEntryHeaderSize;
    uint8_t plain = PackageMaskKey(entry.size, false),
            alternative = PackageMaskKey(entry.size, true);
    // The first call removes the plain mask and the second puts on the alternative one. Both keys
    // come from the same data size.
    MaskPackageBytes(name, entry.nameLength, plain);
    MaskPackageBytes(name, entry.nameLength, alternative);
    // The data of other entries is stored as it is, so masking it here would spoil it.
    if (source.masked) {
      auto* data = reinterpret_cast<uint8_t*>(bytes.data() + entry.offset);
      MaskPackageBytes(data, entry.size, plain);
      MaskPackageBytes(data, entry.size, alternative);
    }
    at += kPackageEntryHeaderSize + entry.nameLength;
  }
  return bytes;
}

TEST_F(DataPackage, OnlyDesignPackagesAcceptTheAlternativeVariant) {
  // Sizes whose low byte keeps the plain key from reading the alternative header by chance.
  Put("data/alt.dat",
      AlternativePackage({{"data\\a.txt", "alternative!", kPackageEntryKindFile, true},
                          {"data\\b.txt", "second"}}));
  LogCapture log;
  auto plain = OpenPackage("alt.dat");
  EXPECT_FALSE(opened_);
  // DataFileMgr does not try the alternative variant and refuses the package with a single log
  // line; SceneFileMgr below opens the same file.
  EXPECT_EQ(log.Count(), 1u);

  SceneFileMgr design;
  ASSERT_TRUE(design.OpenPackage("data\\alt.dat"));
  EXPECT_TRUE(design.alternativeKey());
  EXPECT_EQ(Content(design.Open("data\\a.txt", TextMode::kUtf16)), "alternative!");
  EXPECT_EQ(Content(design.Open("data\\b.txt", TextMode::kUtf16)), "second");
}

// One way to spoil a good package, with the number of entries that must still be readable after
// the open has failed.
struct Damage {
  const char* name;
  // Changes the bytes of a good package of three entries.
  void (*apply)(std::string& bytes);
  // Counted in stored order from the first entry: 2 means that the first two can still be opened.
  size_t entriesKept;
};

// Changes the header of the entry with the given index, counted from 0. Reaching it means
// unmasking each header before it to learn the name length, and masking it again on the way. The
// index must be that of a stored entry, because nothing else ends the loop.
void SetHeaderField(std::string& bytes, size_t entry, void (*change)(PackageEntryHeader&)) {
  size_t at = kPackageHeaderSize;
  for (size_t i = 0;; ++i) {
    auto* header = reinterpret_cast<uint8_t*>(bytes.data() + at);
    MaskPackageEntryHeader(header, false);
    PackageEntryHeader decoded = DecodePackageEntryHeader(header);
    if (i == entry) {
      change(decoded);
      EncodePackageEntryHeader(decoded, header);
    }
    MaskPackageEntryHeader(header, false);
    if (i == entry) return;
    at += kPackageEntryHeaderSize + decoded.nameLength;
  }
}

// Writes the value with its lowest byte first: 101 becomes 65 00 00 00 in hexadecimal.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The first cases hit the file header, with the tag at byte 0, the version at 4 and the count at
// 8. Damage to the entry with index i keeps the i entries before it. A count of 4 still keeps the
// three real entries, while a count far beyond the file keeps none. Cutting the last byte takes
// the data of the third entry, so two remain.
const Damage kDamages[] = {
    {"wrong tag", [](std::string& b) { b[0] = 'X'; }, 0},
    {"wrong version", [](std::string& b) { Put32(b, 4, 101); }, 0},
    {"truncated header", [](std::string& b) { b.resize(7); }, 0},
    {"count past the end", [](std::string& b) { Put32(b, 8, 0x10000000); }, 0},
    {"one entry too many", [](std::string& b) { Put32(b, 8, 4); }, 3},
    {"entry tag", [](std::string& b) { SetHeaderField(b, 1, [](auto& h) { h.tag = 0; }); }, 1},
    {"entry kind", [](std::string& b) { SetHeaderField(b, 2, [](auto& h) { h.kind = 3; }); }, 2},
    {"name too long",
     [](std::string& b) { SetHeaderField(b, 1, [](auto& h) { h.nameLength = 521; }); }, 1},
    {"offset past the end",
     [](std::string& b) { SetHeaderField(b, 0, [](auto& h) { h.offset = 0x7FFFFFF0; }); }, 0},
    {"size past the end",
     [](std::string& b) { SetHeaderField(b, 2, [](auto& h) { h.size = 1000; }); }, 2},
    {"directory cut short", [](std::string& b) { b.resize(kPackageHeaderSize + 40); }, 0},
    {"name leaves the data folder",
     [](std::string& b) {
       // As long as the name it replaces, so the directory stays in step.
       std::string name = EncodePackageEntryName("data\\..\\..\\b.x");
       // Skips the file header, the first entry with its name and the second entry's header. The
       // new name's length can stand for the first name's because both have 14 characters.
       size_t at =
           kPackageHeaderSize + kPackageEntryHeaderSize + name.size() + kPackageEntryHeaderSize;
       // Each file in the good package holds one byte, so the key of this name is the one for size
       // 1.
       MaskPackageBytes(reinterpret_cast<uint8_t*>(name.data()), name.size(),
                        PackageMaskKey(1, false));
       b.replace(at, name.size(), name);
     },
     1},
    {"data cut off", [](std::string& b) { b.resize(b.size() - 1); }, 2},
};

TEST_F(DataPackage, DamagedPackagesAreRefusedWithOneLogLine) {
  // Stored out of name order, so the entries kept must be sorted to be found.
  const std::vector<PackageSource> good = {
      {"data\\lib\\c.txt", "c"}, {"data\\lib\\a.txt", "a"}, {"data\\lib\\b.txt", "b"}};
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    std::string bytes = BuildDatPackage(good);
    damage.apply(bytes);
    Put("data/bad.dat", bytes);
    LogCapture log;
    auto package = OpenPackage("bad.dat");
    EXPECT_FALSE(opened_);
    EXPECT_EQ(log.Count(), 1u);
    ASSERT_EQ(package->entries().size(), damage.entriesKept);
    for (size_t i = 0; i < damage.entriesKept; ++i) {
      // Looks entries up by name, because good is in stored order while the manager has sorted its
      // own list.
      EXPECT_EQ(Content(package->Open(good[i].name, TextMode::kUtf16)), good[i].bytes);
    }
  }
}

TEST_F(DataPackage, APipeIsNoPackage) {
  ASSERT_TRUE(test::MakePipe(programNative() / "data/pipe.dat"));
  // Opening a pipe that nobody writes to can wait forever, so a deadline makes such a hang fail
  // the test.
  test::FinishWithin(20, "opening a pipe as a package", [&] {
    LogCapture log;
    auto package = OpenPackage("pipe.dat");
    EXPECT_FALSE(opened_);
    EXPECT_TRUE(package->entries().empty());
    EXPECT_TRUE(log.Contains("a pipe"));
  });
}

}  // namespace
}  // namespace caldrix
