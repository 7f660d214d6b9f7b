// Writes the seed corpora of the fuzz targets with the program's own writers:
// fuzz_seeds <corpus folder> fills <folder>/<target>/seed-*. Files already there (regression
// inputs) are kept. The mesh records' seeds come from fuzz_mesh_seeds, which reads and writes
// them with the mesh target's stand-in material record instead of the program's.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "designsupport.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/matrix.h"
#include "outline/shape.h"
#include "persist/appservices.h"
#include "persist/datpackageformat.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/streamtestutil.h"
#include "platform/profile.h"
#include "render/textures/ddsfile.h"
#include "render/textures/scratchimage.h"
#include "scene/designfile.h"
#include "scene/pricelist.h"
#include "seedwriter.h"

using namespace caldrix;

namespace {

using fuzz::Bytes;
using fuzz::Put;

// A UTF-16LE text file as the file writer leaves it: the byte-order mark, then the lines.
std::string Utf16File(const DynMemStream& lines) { return "\xFF\xFE" + Bytes(lines.bytes()); }

// The same lines as 8-bit text.
template <typename WriteFn>
std::string AnsiFile(WriteFn write) {
  // The block has a fixed size of 1 MiB, so whatever `write` stores must fit in it. The largest
  // record here carries blobs of 2000 and 300 bytes and stays far below that.
  MemStream stream;
  stream.Create(1 << 20, TextMode::kAnsi);
  {
    // The inner scope ends the persist stream before the block's bytes and position are taken.
    PersistStream out(&stream, PersistStream::kWrite);
    write(out);
  }
  // The write position is the length of the text. The rest of the block was never written and must
  // not reach the seed.
  return std::string(reinterpret_cast<const char*>(stream.data()), stream.Tell());
}

// ---- Persist stream -------------------------------------------------------------------------

void WriteRecord(PersistStream& out, bool withBlobs) {
  // The keys follow the order in which the persist stream target asks for them. Its searches only
  // run forward, so a key moved here without moving its read there would be passed over and the
  // values behind it missed.
  out.WriteUInt("FileVersion", 105);
  out.WriteInt("Count", -42);
  // The largest 32-bit value, which fits an unsigned reader but not a signed one.
  out.WriteUInt("Flags", 4294967295u);
  // Level 101 makes the target's first request for this key, at level 100, step over it; its
  // second request, at 101, then finds it.
  out.WriteFloat("Scale", 2.5f, 101);
  out.WriteVec2("Offset", 1.5f, -2.0f);
  out.WriteVec4("Color", 0.25f, 0.5f, 0.75f, 1.0f);
  // The letter after \xA5 is spelled \x61 because a hex escape takes in every hex digit that
  // follows: a plain "a" would become part of the escape.
  out.WriteString("Name", "Zahrada \xC5\xA0\xC5\xA5\x61stn\xC3\xA1");
  out.WriteText("Notes", "line one\nline two");
  Matrix m;
  m.TranslateXYZ(10.0f, -5.0f, 2.5f);
  out.WriteXform(m);
  out.WriteString("Texture", "data\\textures\\grass.jpg");
  out.WriteObjectRef({3, 77});
  // Without the blobs, the reader's blob and hex requests meet the "Tail" line instead, which
  // exercises their refusal.
  if (withBlobs) {
    std::string packable(2000, 'a');
    // Only every seventh byte changes, and only among five letters: index 0 gives 'a', 7 gives 'c'
    // (7 % 5 = 2), 14 gives 'e'. The long runs of 'a' between them keep the blob easy to compress.
    for (size_t i = 0; i < packable.size(); i += 7) packable[i] = static_cast<char>('a' + i % 5);
    out.WriteBlob(packable.data(), static_cast<uint32_t>(packable.size()));
    std::vector<uint8_t> noise(300);
    uint32_t state = 12345;
    // The top byte of a linear congruential generator gives bytes with little to compress. The
    // fixed start value makes the seed the same in every run.
    for (uint8_t& b : noise) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    // The length matches the 300 that the target passes to its second blob read.
    out.WriteBlob(noise.data(), static_cast<uint32_t>(noise.size()));
    // The count has to come before the lines, as the reader takes from it how many bytes to ask
    // for.
    out.WriteUInt("HexBytes", 40);
    out.WriteHexLines(noise.data(), 40);
  }
  out.WriteString("Tail", "end");
  out.stream()->WriteLine("");  // an empty line ends every forward search
  out.WriteString("After", "the empty line");
}

void PersistSeeds() {
  // Each record is written in both text forms, with and without blobs, which gives four seeds.
  for (bool blobs : {true, false}) {
    DynMemStream lines;
    {
      PersistStream out(&lines, PersistStream::kWrite);
      WriteRecord(out, blobs);
    }
    Put("persist_stream", blobs ? "utf16-blobs" : "utf16", Utf16File(lines));
    Put("persist_stream", blobs ? "ansi-blobs" : "ansi",
        AnsiFile([&](PersistStream& out) { WriteRecord(out, blobs); }));
  }
}

// ---- Outline files --------------------------------------------------------------------------

std::string ShapeFile(const Shape& shape, int32_t classId, bool selectedOnly) {
  DynMemStream lines;
  PersistStream out(&lines, PersistStream::kWrite);
  shape.Save(out, classId, selectedOnly);
  return Utf16File(lines);
}

void ShapeSeeds() {
  Shape square;
  square.allowHoles = true;
  // Each point has one entry in the type list, so the two lists must stay the same length. The
  // last argument closes the curve.
  square.SetFromPoints(Matrix(), {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, {0, 0, 0, 0},
                       true);
  Put("shape_file", "square", ShapeFile(square, 0x1234, false));

  Shape hole;
  // The triangle lies wholly within the square: its x and z run from 20 to 40, the square's from 0
  // to 100.
  hole.SetFromPoints(Matrix(), {{20, 0, 20}, {40, 0, 20}, {20, 0, 40}}, {0, 0, 0}, true);
  hole.curves.curves[0]->SetWinding(0);
  CurveList both;
  CopyCurves(both, square.curves);
  CopyCurves(both, hole.curves);
  Shape holed;
  holed.allowHoles = true;
  holed.TakeCurves(both);
  // The other shapes here keep the matrix they were given, so this offset is what puts a moved
  // shape into the corpus.
  holed.matrix.TranslateXYZ(50, 3, -20);
  Put("shape_file", "holed", ShapeFile(holed, 7, false));

  // Every point type on an open path: corner, free cubic, smooth, automatic, arc.
  Shape path;
  // The types run through 0 to 4 and end on a corner again. The heights differ too (0, 1, 2, 0, 5,
  // 0), so the path does not lie in one plane.
  path.SetFromPoints(Matrix(),
                     {{0, 0, 0}, {30, 1, 10}, {60, 2, 0}, {90, 0, 30}, {120, 5, 0}, {150, 0, 40}},
                     {0, 1, 2, 3, 4, 0}, false);
  Put("shape_file", "open-path", ShapeFile(path, 0, false));
  // Three of the path's sub-objects are selected, and the save below passes true to write the
  // selection instead of the whole path.
  path.selection = {SubObjectId::Make(1, 0), SubObjectId::Make(2, 0), SubObjectId::Make(3, 0)};
  Put("shape_file", "selected", ShapeFile(path, 0, true));
}

// ---- Data packages --------------------------------------------------------------------------

void PackageSeeds() {
  const std::vector<PackageSource> sources = {
      {"data\\default\\resinfo.txt", "\xFF\xFEn\0a\0m\0e\0=\0x\0\r\0\n\0", kPackageEntryKindInfo},
      {"data\\plants\\rose.cxm", "rose model bytes"},
      {"data\\textures\\Wood.jpg", std::string(600, '\x5A'), kPackageEntryKindFile, true},
      {"data\\plants\\sub\\oak.cxm", "oak"},
      {"data\\empty.txt", ""},
  };
  Put("dat_package", "library", BuildDatPackage(sources));
  Put("dat_package", "wide-offsets", BuildDatPackage(sources, true));
  Put("dat_package", "one-entry", BuildDatPackage({{"data\\a.txt", "a"}}));
  // A package without entries is the lower limit of what the reader has to accept.
  Put("dat_package", "empty", BuildDatPackage({}));
  // ".tex" wrappers: a masked file behind one entry header (the writer always masks).
  auto wrapper = [](const char* name, std::string bytes, uint32_t kind) {
    // The mask is applied in place to the lambda's own copy, before the wrapper is built around
    // it. The key is derived from the length, so the bytes must already have their final size
    // here.
    MaskPackageBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(),
                     PackageMaskKey(bytes.size(), false));
    return BuildTexWrapper(name, bytes, kind);
  };
  Put("dat_package", "wrapper-texture",
      wrapper("data\\textures\\bark.jpg", std::string(300, '\x33'), kPackageEntryKindFile));
  Put("dat_package", "wrapper-info",
      wrapper("data\\default\\resinfo.txt", "plain", kPackageEntryKindInfo));
}

// DDS files of every stored format, with mips, arrays and a cube, and a picture container.
void PictureSeeds() {
  namespace pf = pixelformat;
  auto picture = [](uint32_t format, uint32_t width, uint32_t height, uint32_t mips,
                    uint32_t items = 1, bool cube = false) {
    ScratchImage image;
    // The pixel storage exists only after this call, so the span must be taken afterwards.
    image.Initialize(format, width, height, mips, items, cube);
    std::span<uint8_t> pixels = image.pixels();
    // The pattern starts 11, 48, 85 and wraps at 256 (index 7 gives 270, stored as 14). As 37 is
    // odd, 256 bytes pass before it repeats, so a shifted or swapped row shows up in the
    // comparison.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    return WriteDds(image);
  };
  // Four levels are the full chain for this size: 8x4, 4x2, 2x1, 1x1.
  Put("picture_file", "rgba-mips", Bytes(picture(pf::kR8G8B8A8Unorm, 8, 4, 4)));
  // Odd sizes, so nothing can lean on even or power-of-two rows.
  Put("picture_file", "bgra", Bytes(picture(pf::kB8G8R8A8Unorm, 3, 5, 1)));
  // The last two levels, 2x2 and 1x1, are smaller than a 4x4 block, yet each still takes a whole
  // block.
  Put("picture_file", "bc1", Bytes(picture(pf::kBC1Unorm, 8, 8, 4)));
  Put("picture_file", "bc3-srgb", Bytes(picture(pf::kBC3UnormSrgb, 12, 4, 2)));
  Put("picture_file", "bc5", Bytes(picture(pf::kBC5Unorm, 4, 4, 1)));
  Put("picture_file", "r11g11b10", Bytes(picture(pf::kR11G11B10Float, 4, 2, 1)));
  Put("picture_file", "half", Bytes(picture(pf::kR16G16B16A16Float, 2, 2, 2)));
  Put("picture_file", "array", Bytes(picture(pf::kR8G8B8A8Unorm, 4, 4, 1, 3)));
  // A cube is stored as six items, one per face, each with its own three levels.
  Put("picture_file", "cube", Bytes(picture(pf::kR8G8B8A8Unorm, 4, 4, 3, 6, true)));
  Put("picture_file", "cube-bc1", Bytes(picture(pf::kBC1Unorm, 8, 8, 2, 6, true)));
  // A container of two DDS levels and an alpha plane.
  std::string container(256, '\0');
  // The lambda indexes the string anew on each call, so it stays valid when the appends below move
  // the storage.
  auto put32 = [&](size_t at, uint32_t value) { std::memcpy(&container[at], &value, 4); };
  const std::string level0 = Bytes(picture(pf::kR8G8B8A8Unorm, 8, 8, 1));
  const std::string level1 = Bytes(picture(pf::kR8G8B8A8Unorm, 4, 4, 1));
  const std::string alpha = "\xff\x03\x00\x07\xfe\x09\x09\x09";
  // The first two fields must hold exactly these values, or the picture target does not take the
  // bytes for a container and skips the texture load.
  put32(0, 0x12427898);
  put32(4, 100);
  put32(8, 6);
  put32(12, 5);
  // Offsets 16 and 20 hold the stored size. Their product, 64, is far below the target's limit of
  // 65536.
  put32(16, 8);
  put32(20, 8);
  // The level count tells the target to check two table entries, at 32 and 40.
  put32(24, 2);
  container[28] = 1;
  container[30] = 1;
  size_t at = container.size();
  // A table entry is an offset followed by a size. Level entries start at 32 with 8 bytes each,
  // and 144 is the place right after fourteen of them (32 + 8 * 14).
  for (auto [table, block] : {std::pair{size_t{32}, &level0}, std::pair{size_t{40}, &level1},
                              std::pair{size_t{144}, &alpha}}) {
    // The entry is filled before the block is appended, while `at` is still the end of the
    // container and so the block's start: 256 for the first level.
    put32(table, static_cast<uint32_t>(at));
    put32(table + 4, static_cast<uint32_t>(block->size()));
    container += *block;
    at = container.size();
  }
  Put("picture_file", "container", container);
}

// ---- Designs --------------------------------------------------------------------------------

std::string ReadSource(const char* relative) {
  return fuzz::ReadFile(std::filesystem::path(CALDRIX_SOURCE_DIR) / relative);
}

// `bytes` with the first line of `key` given the value `value` (UTF-16 text).
std::string WithValue(std::string bytes, std::string_view key, std::string_view value) {
  // The key is widened to UTF-16 so that it can be matched against the file's raw bytes.
  const size_t at = bytes.find(test::Wide(std::string(key) + "="));
  if (at == std::string::npos) {
    std::fprintf(stderr, "the sample has no %.*s\n", static_cast<int>(key.size()), key.data());
    // Stopping here prevents an unchanged sample from being stored under a name that promises a
    // changed value.
    std::exit(1);
  }
  // The line end itself is kept. If none follows, `end` is npos and the replacement runs to the
  // end of the text.
  const size_t end = bytes.find(test::Wide("\r\n"), at);
  return bytes.replace(at, end - at, test::Wide(std::string(key) + "=" + std::string(value)));
}

// The sample design saved again with a file of the user's custom data as its skyline, so that
// the save appends a package holding that file.
std::string PackagedDesign() {
  fuzz::DesignSession session;
  DesignFile& design = session.design();
  const std::string sample =
      (std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp");
  if (!design.OpenDesign(PortableFromNative(sample), false, false)) {
    std::fprintf(stderr, "the sample design does not open\n");
    std::exit(1);
  }
  const std::string skyline = GetCustomDataFolder() + "skyline\\mine.dds";
  const std::filesystem::path native = *NativeFromPortable(skyline);
  std::filesystem::create_directories(native.parent_path());
  std::FILE* out = std::fopen(native.c_str(), "wb");
  std::fputs("DDS pixels of the user's own skyline", out);
  // The file must be closed, and so complete on disk, before the save below packs it.
  std::fclose(out);
  design.settings().Skyline = skyline;
  // Saving into the private folder leaves the sample in the source tree untouched.
  const std::filesystem::path saved = fuzz::PrivateFolder() / "files" / "packaged.oyp";
  if (!design.SaveDesign(PortableFromNative(saved), false, true, true, false)) {
    std::fprintf(stderr, "the packaged design cannot be saved\n");
    std::exit(1);
  }
  return fuzz::ReadFile(saved);
}

void DesignSeeds() {
  const std::string sample = ReadSource("data/samples/sample.oyp");
  const std::string packaged = PackagedDesign();
  std::string changed = sample;
  uint32_t state = 61;
  for (int i = 0; i < 200; ++i) {
    state = state * 1103515245u + 12345u;
    // The index starts at 2, which keeps the byte-order mark. The mask is 1 to 255 and never 0, so
    // every hit alters its byte: a top byte of 172 gives 173, and 255 wraps to 1.
    changed[2 + (state >> 8) % (changed.size() - 2)] ^= static_cast<char>(1 + (state >> 24) % 255);
  }
  // The cut at 3000 is even, so it falls between two UTF-16 units. Dropping the last 20 bytes
  // damages the end of the packaged design, and dropping the first two removes the byte-order
  // mark.
  const std::pair<std::string, std::string> designs[] = {
      {"sample", sample},
      {"packaged", packaged},
      {"packaged-cut", packaged.substr(0, packaged.size() - 20)},
      {"cut-3000", sample.substr(0, 3000)},
      {"changed-200", changed},
      {"offset-100", WithValue(sample, "CustomDataOffset", "0000000000000100")},
      {"layers-million", WithValue(sample, "[Layers]", "1000000")},
      {"layers-negative", WithValue(sample, "[Layers]", "-5")},
      {"version-415", WithValue(sample, "FileVersion", "415")},
      {"no-mark", sample.substr(2)},
  };
  for (const auto& [name, bytes] : designs) {
    // Each target reads only its own folder, so the same bytes are stored three times.
    Put("design_file", name, bytes);
    Put("design_save", name, bytes);
    Put("design_load", name, bytes);
  }
  Put("design_load", "garden", ReadSource("data/samples/zahrada.oyp"));
}

// ---- Library files and outside replies --------------------------------------------------------

void LibrarySeeds() {
  const std::pair<const char*, const char*> styles[] = {
      {"deck", "data/deck_fence/deck_style/Deck Style1.sty"},
      {"deck-14", "data/deck_fence/deck_style/Deck Style14.sty"},
      {"railing", "data/deck_fence/railing_style/Railing Style1.sty"},
      {"fence", "data/deck_fence/fence_style/fence style39.sty"},
  };
  for (const auto& [name, path] : styles) {
    const std::string bytes = ReadSource(path);
    Put("style_file", name, bytes);
    // Half of the file ends the style in the middle of its content.
    Put("style_file", std::string(name) + "-cut", bytes.substr(0, bytes.size() / 2));
  }
  const std::string profile = ReadSource("data/light/profile/Wall Wash1.ies");
  Put("ies_profile", "wall-wash", profile);
  Put("ies_profile", "cut", profile.substr(0, profile.size() / 2));
  // The counts have to agree with the lists: two tilt pairs (angles 0 and 90, factors 1 and 1),
  // then three vertical angles and one horizontal, hence three candela values.
  Put("ies_profile", "tilt-include",
      "IESNA:LM-63-2002\r\nTILT=INCLUDE\r\n1\r\n2\r\n0 90\r\n1 1\r\n1 1000 1 3 1 1 2 0 0 0\r\n"
      "1 1 100\r\n0 45 90\r\n0\r\n1000 800 100\r\n");
  const std::string movie = ReadSource("data/movie/zahrada.mp4");
  Put("movie_file", "starter", movie);
  Put("movie_file", "head", movie.substr(0, 4096));
  const std::pair<const char*, const char*> replies[] = {
      {"list", R"([{"lat":"50.0875","lon":"14.4214","display_name":"Praha, Česko"}])"},
      {"object", R"({"lat":49.19,"lon":16.6,"display_name":"Br\u0000no\r\n"})"},
      {"empty", "[]"},
  };
  for (const auto& [name, text] : replies) Put("location_reply", name, text);
  // The first byte picks the converter's format: 0 OBJ, 1 STL, 2 glTF, 4 Collada.
  const std::pair<const char*, std::string> models[] = {
      {"obj", std::string(1, '\0') + "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1 2 3\n"},
      {"stl", std::string(1, '\1') +
                  "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                  "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n"},
      {"gltf", std::string(1, '\2') +
                   R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                   R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
                   R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
                   R"("min":[0,0,0],"max":[1,1,0]}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
                   R"("buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,)"
                   R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})"},
  };
  for (const auto& [name, bytes] : models) Put("model_convert", name, bytes);
}

// ---- Price lists, time of day, profile --------------------------------------------------------

void PriceListSeeds() {
  PriceList list;
  // Both entries have a price, so saving keeps them; a line without one, whose description equals
  // its key, would be left out.
  list.entries = {{"K\xC5\xAFra", "m3", "12.5", "Mul\xC4\x8D"},
                  {"\xC5\xA0t\xC4\x9Brk", "t", "30", ""}};
  for (TextMode mode : {TextMode::kUtf16, TextMode::kAnsi}) {
    MemStream stream;
    stream.Create(4096, mode);
    list.Save(stream);
    const std::string bytes(reinterpret_cast<const char*>(stream.data()), stream.Tell());
    // The first byte chooses where a design's package would begin (0: nowhere).
    const char* name = mode == TextMode::kAnsi ? "ansi" : "utf16";
    // The mark goes behind the choice byte because the target reads the list from the second byte
    // on.
    Put("price_list", name,
        std::string(1, '\0') + (mode == TextMode::kAnsi ? "" : "\xFF\xFE") + bytes);
    // 0x80 is 128, and the target ends the list at size * 128 / 255, about the middle: 256 for a
    // list of 510 bytes.
    Put("price_list", std::string(name) + "-package-half",
        std::string(1, '\x80') + (mode == TextMode::kAnsi ? "" : "\xFF\xFE") + bytes);
  }
}

void TimeOfDaySeeds() {
  std::string text = "// hour=sun,sky,sun kelvin,sky kelvin,aux,ev,fog r,fog g,fog b,sound\n\n";
  for (int hour = 0; hour < 24; ++hour) {
    // Both limits count as day, so hours 6 to 18 get the day values.
    const bool day = hour >= 6 && hour <= 18;
    // Ten values follow each hour, in the order of the heading line. Hour 6 becomes "6 = 1.5, 0.6,
    // 2900, 8000, 0.6, -6, 120, 130, 140, Ptaci.wav".
    text += std::to_string(hour) + " = " + (day ? "1.5" : "0.02") + ", " + (day ? "0.6" : "0.05") +
            ", " + std::to_string(2000 + hour * 150) + ", 8000, 0." + std::to_string(hour % 10) +
            ", " + std::to_string(hour - 12) + ", 120, 130, 140, " +
            (day ? "Ptaci.wav" : "Noc.wav") + "\n";
  }
  Put("time_of_day", "ansi", text);
  Put("time_of_day", "utf16", "\xFF\xFE" + test::Wide(text));
}

void ProfileSeeds() {
  const std::filesystem::path file = fuzz::PrivateFolder() / "files" / "seed-profile.ini";
  // A profile left from an earlier run would otherwise mix its keys into the seed.
  std::filesystem::remove(file);
  {
    platform::Profile profile(file);
    // The settings reach the file through this global pointer, so it must be set before the first
    // save.
    SetAppProfile(&profile);
    Settings settings;
    settings.SaveProgramSettings();
    // Three colours are given and the other thirteen are zero. Only the first has its top byte
    // set.
    const Colour colours[16] = {0xFF0000FFu, 0x00FF00u, 0x123456u};
    settings.SaveCustomColors(colours);
    settings.SetAutoBackupFolder("\\home\\user\\Z\xC3\xA1lohy");
    settings.SaveBitmapExtension(".png");
    // The pointer is cleared while the profile still exists; after the scope it would point at a
    // destroyed object.
    SetAppProfile(nullptr);
  }
  // The file is read only after the profile's scope has ended.
  Put("settings_profile", "saved", fuzz::ReadFile(file));
  // The doubled backslashes put the escapes into the file as typed text, not as raw bytes. The
  // quoted values hold a comma, which would otherwise be open to reading as a separator.
  Put("settings_profile", "typed",
      "[Settings]\nMetric=1\nDecimalSep=\",\"\nDeviceType=warp\n"
      "CustomColors=@ByteArray(\\0\\x1\\x2)\nAutoBackupDir=\"a, b\"\n");
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::PrivateFolder();
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  // This must be set before the first seed is written, as every seed's path is built from it.
  fuzz::corpus = argv[1];
  PersistSeeds();
  ShapeSeeds();
  PackageSeeds();
  PictureSeeds();
  DesignSeeds();
  LibrarySeeds();
  PriceListSeeds();
  TimeOfDaySeeds();
  ProfileSeeds();
  return 0;
}
