#include "view/sphericalmetadata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "view/mp4boxes.h"

namespace caldrix {
namespace {

std::string Be(uint64_t value, int width) {
  std::string out(static_cast<size_t>(width), '\0');
  for (int i = width - 1; i >= 0; --i, value >>= 8) out[static_cast<size_t>(i)] = static_cast<char>(value & 0xff);
  return out;
}

// A box of `type` around `payload`, with a 64-bit size when `wide`.
std::string Box(const char* type, const std::string& payload, bool wide = false) {
  if (wide) return Be(1, 4) + type + Be(payload.size() + 16, 8) + payload;
  return Be(payload.size() + 8, 4) + type + payload;
}

std::string Offsets(const char* type, const std::vector<uint64_t>& entries) {
  const int width = std::string(type) == "co64" ? 8 : 4;
  std::string payload = Be(0, 4) + Be(entries.size(), 4);
  for (uint64_t entry : entries) payload += Be(entry, width);
  return Box(type, payload);
}

std::string Track(const std::string& table) {
  return Box("trak", Box("tkhd", std::string(12, 'h')) +
                         Box("mdia", Box("minf", Box("stbl", Box("stsd", "d") + table))));
}

// The injector run over `input` in a file; the output's bytes, or "" when it refused.
std::string Inject(const std::string& input) {
  test::TempDir dir;
  const std::filesystem::path in = dir.Write("in.mp4", input);
  const std::filesystem::path out = dir.path() / "out.mp4";
  if (!InjectSphericalMetadata(in, out, 1)) {
    EXPECT_FALSE(std::filesystem::exists(out));
    return {};
  }
  return test::TempDir::Read(out);
}

std::vector<uint64_t> TableOf(const std::string& file, const test::Mp4Box& box) {
  const int width = box.path.ends_with("co64") ? 8 : 4;
  const uint64_t count = test::Mp4Number(file, box.offset + box.header + 4, 4);
  std::vector<uint64_t> entries;
  for (uint64_t i = 0; i < count; ++i)
    entries.push_back(test::Mp4Number(file, box.offset + box.header + 8 + i * width, width));
  return entries;
}

TEST(SphericalVideoBoxTest, HoldsTheIdentifierAndTheStereoMode) {
  const std::string mono = SphericalVideoBox(1);
  EXPECT_EQ(test::Mp4Number(mono, 0, 4), mono.size());
  EXPECT_EQ(mono.substr(4, 4), "uuid");
  EXPECT_EQ(static_cast<uint8_t>(mono[8]), 0xff);
  EXPECT_EQ(static_cast<uint8_t>(mono[23]), 0xdd);
  EXPECT_NE(mono.find("<GSpherical:StereoMode>mono</GSpherical:StereoMode>"), std::string::npos);
  EXPECT_NE(SphericalVideoBox(2).find(">top-bottom<"), std::string::npos);
}

// Where the media data lies decides which chunk offsets move: behind the movie box, all of
// them by the inserted size; in front of it, none.
TEST(SphericalMetadataInjectorTest, MovesTheOffsetsBehindTheInsertion) {
  const uint64_t grow = SphericalVideoBox(1).size();
  const std::string ftyp = Box("ftyp", "isom0000");
  const struct {
    const char* name;
    const char* table;
    bool mediaFirst;
    bool wideMedia;
  } cases[] = {{"stco, media after", "stco", false, false},
               {"co64, media after", "co64", false, false},
               {"stco, media first", "stco", true, false},
               {"64-bit media box first", "stco", true, true}};
  for (const auto& c : cases) {
    const std::string mdat = Box("mdat", std::string(64, 'm'), c.wideMedia);
    // Offsets into the media data wherever it lies; the table has the same length either way.
    const uint64_t moovSize = Box("moov", Track(Offsets(c.table, {0, 0}))).size();
    const uint64_t media = c.mediaFirst ? ftyp.size() + 16 : ftyp.size() + moovSize + 8;
    const std::string moov = Box("moov", Track(Offsets(c.table, {media, media + 32})) +
                                             Box("udta", "u"));
    const std::string input = c.mediaFirst ? ftyp + mdat + moov : ftyp + moov + mdat;
    const std::string output = Inject(input);
    ASSERT_EQ(output.size(), input.size() + grow) << c.name;
    const std::vector<test::Mp4Box> boxes = test::WalkMp4(output);
    const test::Mp4Box* uuid = test::FindMp4Box(boxes, "moov/trak/uuid");
    const test::Mp4Box* trak = test::FindMp4Box(boxes, "moov/trak");
    ASSERT_TRUE(uuid && trak) << c.name;
    EXPECT_EQ(uuid->offset + uuid->size, trak->offset + trak->size) << "at the track's end";
    EXPECT_NE(test::FindMp4Box(boxes, "moov/udta"), nullptr) << c.name;
    const test::Mp4Box* table = test::FindMp4Box(boxes, std::string("moov/trak/mdia/minf/stbl/") + c.table);
    ASSERT_NE(table, nullptr) << c.name;
    const uint64_t moved = c.mediaFirst ? media : media + grow;
    EXPECT_EQ(TableOf(output, *table), (std::vector<uint64_t>{moved, moved + 32})) << c.name;
    const test::Mp4Box* data = test::FindMp4Box(boxes, "mdat");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->header, c.wideMedia ? 16 : 8) << "a 64-bit header stays 64-bit";
  }
}

// Broken files end the copy with false and leave no output: truncated, a size of 0, a size
// below its header, a size past the end.
TEST(SphericalMetadataInjectorTest, RefusesBrokenFiles) {
  const std::string good = Box("ftyp", "isom") + Box("moov", Track(Offsets("stco", {100}))) +
                           Box("mdat", std::string(40, 'm'));
  EXPECT_FALSE(Inject(good).empty());
  const std::string cases[] = {good.substr(0, good.size() - 10),
                               Be(0, 4) + "free" + good,
                               Be(4, 4) + "free" + good,
                               Box("ftyp", "isom") + Be(1000, 4) + "free"};
  for (const std::string& input : cases) EXPECT_EQ(Inject(input), "");
}

// A table whose length does not match its count, or of no entries, is left as it is.
TEST(SphericalMetadataInjectorTest, PatchesOnlyWellFormedTables) {
  const std::string well = Be(0, 4) + Be(2, 4) + Be(10, 4) + Be(50, 4);
  std::string patched = well;
  SphericalMetadataInjector::PatchChunkOffsets(patched, 4, 20, 7);
  EXPECT_EQ(patched, Be(0, 4) + Be(2, 4) + Be(10, 4) + Be(57, 4));
  for (std::string table : {Be(0, 4) + Be(3, 4) + Be(10, 4), Be(0, 4) + Be(0, 4)}) {
    const std::string before = table;
    SphericalMetadataInjector::PatchChunkOffsets(table, 4, 0, 7);
    EXPECT_EQ(table, before);
  }
}

}  // namespace
}  // namespace caldrix
