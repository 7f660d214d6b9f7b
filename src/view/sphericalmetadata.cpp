// The spherical-video description of 360-degree movies, put into the MP4 file's first track.
#include "view/sphericalmetadata.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <vector>

#include "foundation/log.h"
#include "platform/files.h"

namespace caldrix {

namespace {

// The Spherical Video V1 identifier ffcc8263-f855-4a93-8814-587a02521fdd.
constexpr std::array<uint8_t, 16> kSphericalUuid = {0xff, 0xcc, 0x82, 0x63, 0xf8, 0x55,
                                                    0x4a, 0x93, 0x88, 0x14, 0x58, 0x7a,
                                                    0x02, 0x52, 0x1f, 0xdd};
// Payloads are copied in pieces of at most 1 MiB, so memory use does not grow with the length of
// the movie.
constexpr size_t kCopyChunk = 1 << 20;
// A chunk-offset table larger than this is no table our writer makes.
constexpr uint64_t kMaxTableBytes = 256ull << 20;

uint64_t ReadBigEndian(const uint8_t* bytes, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | bytes[i];
  return value;
}

void WriteBigEndian(uint8_t* bytes, int width, uint64_t value) {
  for (int i = width - 1; i >= 0; --i) {
    bytes[i] = static_cast<uint8_t>(value & 0xff);
    value >>= 8;
  }
}

// The type is four bytes without a terminator, hence memcmp. For these boxes only the header is
// rewritten; their children are then met as the next boxes in the stream, which turns the nested
// structure into a flat walk.
bool IsContainer(const char* type) {
  for (const char* name : {"moov", "trak", "mdia", "minf", "stbl"})
    if (std::memcmp(type, name, 4) == 0) return true;
  return false;
}

}  // namespace

std::string SphericalVideoBox(int mode) {
  std::string text =
      "<?xml version=\"1.0\"?><rdf:SphericalVideo "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
      "xmlns:GSpherical=\"http://ns.google.com/videos/1.0/spherical/\">"
      "<GSpherical:Spherical>true</GSpherical:Spherical>"
      "<GSpherical:Stitched>true</GSpherical:Stitched>"
      "<GSpherical:StitchingSoftware>Spherical Metadata Tool</GSpherical:StitchingSoftware>"
      "<GSpherical:StereoMode>";
  // Mode 1 is mono; every other value is described as top-bottom stereo.
  text += mode == 1 ? "mono" : "top-bottom";
  text +=
      "</GSpherical:StereoMode>"
      "<GSpherical:ProjectionType>equirectangular</GSpherical:ProjectionType>"
      "</rdf:SphericalVideo>";
  // The 24 bytes are a 4-byte size, the 4-byte type and the 16-byte identifier. The size counts
  // the header too, so 400 bytes of text give 424.
  std::string box(24, '\0');
  WriteBigEndian(reinterpret_cast<uint8_t*>(box.data()), 4, text.size() + 24);
  std::memcpy(box.data() + 4, "uuid", 4);
  std::memcpy(box.data() + 8, kSphericalUuid.data(), kSphericalUuid.size());
  return box + text;
}

SphericalMetadataInjector::SphericalMetadataInjector(std::FILE* input, uint64_t inputSize,
                                                     std::FILE* output, std::string box)
    : input_(input), inputSize_(inputSize), output_(output), box_(std::move(box)) {}

bool SphericalMetadataInjector::Read(void* bytes, size_t count) {
  if (std::fread(bytes, 1, count, input_) != count) return false;
  // The position counts input bytes only, so offsets compared with it, such as the insertion
  // point, are places in the input and not in the output.
  position_ += count;
  return true;
}

bool SphericalMetadataInjector::Write(const void* bytes, size_t count) {
  return std::fwrite(bytes, 1, count, output_) == count;
}

bool SphericalMetadataInjector::WriteHeader(uint64_t size, const char* type, bool wide) {
  uint8_t header[16];
  // A wide header puts 1 in the 32-bit size field and the real size in the 8 bytes after the type.
  WriteBigEndian(header, 4, wide ? 1 : size);
  std::memcpy(header + 4, type, 4);
  if (wide) WriteBigEndian(header + 8, 8, size);
  return Write(header, wide ? 16 : 8);
}

bool SphericalMetadataInjector::CopyPayload(uint64_t count) {
  std::vector<char> chunk(static_cast<size_t>(std::min<uint64_t>(count, kCopyChunk)));
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, chunk.size()));
    if (!Read(chunk.data(), n) || !Write(chunk.data(), n)) return false;
    count -= n;
  }
  return true;
}

// Handles one box, or the insertion, per call and returns true while there is more to do. False
// means either the end or a failure; `ended_` is set only when the input stops exactly at a box
// boundary.
bool SphericalMetadataInjector::CopyNextBox() {
  // The insertion is tested before the end of the input because the first track may end exactly
  // where the file does, and the new box must still be written then.
  if (!inserted_ && insertAt_ != 0) {
    // A track whose boxes overran its own end is not a track we can extend.
    if (position_ > insertAt_) return false;
    if (position_ == insertAt_) {
      if (!Write(box_.data(), box_.size())) return false;
      inserted_ = true;
      return true;
    }
  }
  uint8_t header[16];
  if (position_ == inputSize_) {
    ended_ = true;
    return false;
  }
  if (position_ + 8 > inputSize_ || !Read(header, 8)) return false;
  char type[4];
  std::memcpy(type, header + 4, 4);
  uint64_t size = ReadBigEndian(header, 4);
  uint64_t headerSize = 8;
  const bool wide = size == 1;
  if (wide) {
    if (!Read(header + 8, 8)) return false;
    size = ReadBigEndian(header + 8, 8);
    headerSize = 16;
  }
  const uint64_t start = position_ - headerSize;
  // A size smaller than its own header is refused, including 0, which MP4 uses for a box reaching
  // to the end of the file. Comparing with the bytes left avoids a sum that could overflow on a
  // huge 64-bit size.
  if (size < headerSize || size > inputSize_ - start) return false;
  const uint64_t payload = size - headerSize;
  const auto grow = static_cast<uint64_t>(box_.size());
  // The new box ends up inside the first track, which lies inside the movie box, so both sizes
  // must grow by its length.
  if (std::memcmp(type, "moov", 4) == 0) size += grow;
  if (std::memcmp(type, "trak", 4) == 0 && !trakSeen_) {
    trakSeen_ = true;
    // This is the track's end in the input: a header at 500 with size 1000 leaves the position at
    // 508 and a payload of 992, giving 1500.
    insertAt_ = position_ + payload;
    size += grow;
  }
  // Growth can push a size past what a 32-bit field holds; the copy fails instead of writing a
  // truncated size.
  if (!wide && size > 0xffffffffull) return false;
  if (IsContainer(type)) return WriteHeader(size, type, wide);
  const bool stco = std::memcmp(type, "stco", 4) == 0;
  const bool co64 = std::memcmp(type, "co64", 4) == 0;
  if ((stco || co64) && payload <= kMaxTableBytes) {
    std::string table(static_cast<size_t>(payload), '\0');
    if (!Read(table.data(), table.size())) return false;
    // Tables of later tracks are patched as well, because the insertion moves the data of every
    // track that lies behind it.
    if (insertAt_ != 0) PatchChunkOffsets(table, co64 ? 8 : 4, insertAt_, box_.size());
    return WriteHeader(size, type, wide) && Write(table.data(), table.size());
  }
  return WriteHeader(size, type, wide) && CopyPayload(payload);
}

void SphericalMetadataInjector::PatchChunkOffsets(std::string& payload, int width,
                                                  uint64_t insertAt, uint32_t insertSize) {
  if (payload.size() < 8) return;
  auto* bytes = reinterpret_cast<uint8_t*>(payload.data());
  const uint64_t count = ReadBigEndian(bytes + 4, 4);
  // The payload is 4 bytes of version and flags, a 4-byte count and the entries, so 3 entries of
  // width 4 need exactly 20 bytes. A table that does not match its count is left unchanged.
  if (count == 0 || count >= 0x80000000ull || payload.size() != count * width + 8) return;
  for (uint64_t i = 0; i < count; ++i) {
    uint8_t* entry = bytes + 8 + i * width;
    const uint64_t offset = ReadBigEndian(entry, width);
    // Only data at or behind the insertion point moves. With the point at 1500 and a box of 424
    // bytes, offset 1200 stays and 2000 becomes 2424, so media data stored ahead of the track
    // keeps its offsets.
    if (offset >= insertAt) WriteBigEndian(entry, width, offset + insertSize);
  }
}

bool InjectSphericalMetadata(const std::filesystem::path& input,
                             const std::filesystem::path& output, int mode) {
  std::FILE* in = nullptr;
  uint64_t size = 0;
  if (!platform::OpenFileStream(input, "rb", in, size).ok()) {
    LogMessage("Error opening %s", input.string().c_str());
    return false;
  }
  std::FILE* out = nullptr;
  uint64_t ignored = 0;
  if (!platform::OpenFileStream(output, "wb", out, ignored).ok()) {
    std::fclose(in);
    LogMessage("Error creating %s", output.string().c_str());
    return false;
  }
  SphericalMetadataInjector injector(in, size, out, SphericalVideoBox(mode));
  while (injector.CopyNextBox()) {
  }
  bool ok = injector.CopiedWhole();
  std::fclose(in);
  // Closing flushes buffered output, so its failure counts as a failed write. The call stands
  // first in the expression so that the file is closed even when the copy has already failed.
  ok = std::fclose(out) == 0 && ok;
  // A partial movie is deleted, and only after the close, since Windows may refuse to remove an
  // open file. An error in the removal does not change the result.
  if (!ok) {
    std::error_code ignore;
    std::filesystem::remove(output, ignore);
  }
  return ok;
}

}  // namespace caldrix
