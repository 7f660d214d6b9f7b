/*
 * Encodes and decodes package entries and assembles whole packages and wrappers in memory. The low
 * byte of an entry's size yields the key for its header, name and data, so the size itself stays
 * unmasked and a reader can derive the key before anything else. Reading therefore goes in a fixed
 * order: unmask the raw header, decode it, then read the name with the decoded size. Writing runs
 * the other way, and BuildDatPackage settles the offsets before it emits the first byte.
 */
#include "persist/datpackageformat.h"

#include <algorithm>
#include <cstring>

#include "foundation/littleendian.h"
#include "persist/datastream.h"
#include "persist/memstream.h"
#include "persist/textcodec.h"

namespace caldrix {

namespace {

// Fixed constants of the format: every writer and reader must use the same two values.
constexpr uint8_t kAlternativeMix = 0x6B;
constexpr uint8_t kFallbackKey = 0xA5;
// The longest 8-bit stored name a reader takes.
constexpr size_t kMaxAnsiNameBytes = 259;

void Append32(std::string& out, uint32_t value) {
  uint8_t bytes[4];
  WriteLe32(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

void Append64(std::string& out, uint64_t value) {
  Append32(out, static_cast<uint32_t>(value));
  Append32(out, static_cast<uint32_t>(value >> 32));
}

// Header (masked) and stored name (masked) of one entry; the 64-bit offset when asked for.
void AppendEntry(std::string& out, const std::string& storedName, uint32_t size, uint64_t offset,
                 uint32_t kind, bool masked, bool wideOffset) {
  PackageEntryHeader header;
  header.masked = masked;
  header.size = size;
  header.offset = wideOffset ? 0 : static_cast<uint32_t>(offset);
  header.kind = kind;
  header.nameLength = static_cast<uint32_t>(storedName.size());
  uint8_t raw[kPackageEntryHeaderSize];
  EncodePackageEntryHeader(header, raw);
  // Masking comes after encoding because the key is taken from raw byte 5, the low size byte,
  // which must already be in place.
  MaskPackageEntryHeader(raw, false);
  out.append(reinterpret_cast<const char*>(raw), sizeof raw);
  // The 64-bit offset stands unmasked between the header and the name.
  if (wideOffset) Append64(out, offset);
  std::string name = storedName;
  MaskPackageBytes(reinterpret_cast<uint8_t*>(name.data()), name.size(),
                   PackageMaskKey(size, false));
  out += name;
}

}  // namespace

// A size of 0x1200 has the low byte 0 and gets 0xA5, or 0x6B in the alternative variant. A size
// ending in 0x6B cancels to 0 in the alternative variant and gets 0xA5 there.
uint8_t PackageMaskKey(uint64_t size, bool alternative) {
  uint8_t key = static_cast<uint8_t>(size & 0xFF);
  if (alternative) key ^= kAlternativeMix;
  return key ? key : kFallbackKey;
}

void MaskPackageBytes(uint8_t* bytes, size_t count, uint8_t key) {
  for (size_t i = 0; i < count; ++i) bytes[i] ^= key;
}

void MaskPackageEntryHeader(uint8_t* header, bool alternative) {
  MaskPackageBytes(header + 9, 7, PackageMaskKey(header[5], alternative));
}

PackageEntryHeader DecodePackageEntryHeader(const uint8_t* header) {
  PackageEntryHeader entry;
  entry.tag = ReadLe32(header);
  entry.masked = header[4] != 0;
  entry.size = ReadLe32(header + 5);
  entry.offset = ReadLe32(header + 9);
  entry.kind = header[13];
  entry.nameLength = ReadLe16(header + 14);
  return entry;
}

void EncodePackageEntryHeader(const PackageEntryHeader& entry, uint8_t* header) {
  WriteLe32(header, entry.tag);
  header[4] = entry.masked ? 1 : 0;
  WriteLe32(header + 5, entry.size);
  WriteLe32(header + 9, entry.offset);
  header[13] = static_cast<uint8_t>(entry.kind);
  header[14] = static_cast<uint8_t>(entry.nameLength);
  header[15] = static_cast<uint8_t>(entry.nameLength >> 8);
}

std::string DecodePackageEntryName(std::string_view bytes) {
  std::string name;
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
      static_cast<uint8_t>(bytes[1]) == 0xFE) {
    std::u16string units;
    // The bound i + 1 leaves out a lone last byte, which cannot form a unit.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      char16_t unit = ReadLe16(reinterpret_cast<const uint8_t*>(bytes.data() + i));
      if (unit == 0) break;
      units.push_back(unit);
    }
    detail::AppendUtf16AsUtf8(name, units.data(), units.size());
    return name;
  }
  // Without a zero byte find answers npos, the largest size_t, so the minimum falls to the size or
  // the name limit.
  size_t length = std::min({bytes.find('\0'), bytes.size(), kMaxAnsiNameBytes});
  detail::AppendAnsiAsUtf8(name, reinterpret_cast<const uint8_t*>(bytes.data()), length);
  return name;
}

bool ReadEntryName(std::string& destination, DataStream& stream, const PackageEntryHeader& header,
                   bool alternative) {
  // The stream must already stand on the name: when the header's offset is 0, the caller has to
  // take the 8 offset bytes first. On a short read destination keeps its old value.
  std::string bytes(header.nameLength, '\0');
  if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  MaskPackageBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(),
                   PackageMaskKey(header.size, alternative));
  destination = DecodePackageEntryName(bytes);
  return true;
}

// The mark and the zero unit count in the stored length: "a" becomes 2 + 2 + 2 = 6 bytes.
std::string EncodePackageEntryName(std::string_view name) {
  std::string bytes("\xFF\xFE", 2);
  detail::AppendUtf8AsUtf16Le(bytes, name);
  bytes.append(2, '\0');
  return bytes;
}

void ApplyDataMask(MemStream& stream, uint64_t keySize, uint64_t count, bool alternative) {
  // Counting starts at the beginning of the block, wherever the position stands. The key follows
  // keySize even when fewer bytes are combined, and a second call with the same arguments undoes
  // the first.
  uint64_t n = std::min({keySize, count, stream.Size(), kPackageMaxMaskedBytes});
  // The block is the stream's own; masking in place keeps large files from being copied.
  MaskPackageBytes(const_cast<uint8_t*>(stream.data()), static_cast<size_t>(n),
                   PackageMaskKey(keySize, alternative));
  stream.Seek(n);
}

std::string BuildDatPackage(const std::vector<PackageSource>& sources, bool wideOffsets) {
  std::vector<std::string> names;
  names.reserve(sources.size());
  uint64_t directorySize = kPackageHeaderSize;
  for (const PackageSource& source : sources) {
    names.push_back(EncodePackageEntryName(source.name));
    directorySize += kPackageEntryHeaderSize + names.back().size();
    if (wideOffsets) directorySize += 8;
  }
  // A 32-bit offset of 0 means "64-bit offset follows", so only offsets that fit and are not
  // 0 are stored short; a directory this size always puts data past offset 0.
  std::vector<uint64_t> offsets;
  // The first block follows the directory: one source named "a" gives 12 + 16 + 6 = 34, or 42 with
  // the 64-bit offset.
  uint64_t offset = directorySize;
  bool anyWide = wideOffsets;
  for (const PackageSource& source : sources) {
    offsets.push_back(offset);
    offset += source.bytes.size();
  }
  // Here offset is the end of the last block, so the total size decides, and every entry then
  // takes the wide form. The second call passes true and cannot recurse again.
  if (!anyWide && offset > 0xFFFFFFFFull) {
    // Recompute with room for the 64-bit offsets that the far entries need.
    return BuildDatPackage(sources, true);
  }
  std::string out;
  out.reserve(offset);
  Append32(out, kPackageTag);
  Append32(out, kPackageVersion);
  Append32(out, static_cast<uint32_t>(sources.size()));
  for (size_t i = 0; i < sources.size(); ++i) {
    const PackageSource& source = sources[i];
    AppendEntry(out, names[i], static_cast<uint32_t>(source.bytes.size()), offsets[i], source.kind,
                source.masked, anyWide);
  }
  // The blocks must follow in the order used for the offsets, with nothing between them, or the
  // stored offsets would miss their data.
  for (const PackageSource& source : sources) {
    size_t start = out.size();
    out += source.bytes;
    if (source.masked) {
      size_t n = std::min<uint64_t>(source.bytes.size(), kPackageMaxMaskedBytes);
      // The copy in out is masked, so the caller's sources stay as they were.
      MaskPackageBytes(reinterpret_cast<uint8_t*>(out.data() + start), n,
                       PackageMaskKey(source.bytes.size(), false));
    }
  }
  return out;
}

std::string BuildTexWrapper(std::string_view storedName, std::string_view storedData,
                            uint32_t kind) {
  std::string name = EncodePackageEntryName(storedName);
  std::string out;
  // The data begins right after the name: for a stored name of 6 bytes the offset is 22.
  AppendEntry(out, name, static_cast<uint32_t>(storedData.size()),
              kPackageEntryHeaderSize + name.size(), kind, true, false);
  out.append(storedData);
  return out;
}

}  // namespace caldrix
