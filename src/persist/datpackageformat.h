#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The ".dat" data package and the ".tex" wrapper share one 16-byte entry header. All integers
// are little-endian. A package is a 12-byte header (tag, version, entry count) followed by the
// entry headers, each with its stored name; the data blocks lie anywhere at their offsets.
// Entry headers from byte 9 on, stored names and the data of masked entries are combined with
// a one-byte key taken from the low byte of the entry's size.

namespace caldrix {

class DataStream;
class MemStream;

inline constexpr uint32_t kPackageTag = 0x21212121;  // "!!!!"
inline constexpr uint32_t kPackageVersion = 100;
inline constexpr uint32_t kPackageEntryTag = 0x24242424;  // "$$$$"
inline constexpr size_t kPackageHeaderSize = 12;
inline constexpr size_t kPackageEntryHeaderSize = 16;
inline constexpr uint32_t kPackageMaxNameBytes = 520;
inline constexpr uint32_t kPackageMaxEntryKind = 2;
// Entry kinds the writers store: resource-information files, everything else.
inline constexpr uint32_t kPackageEntryKindInfo = 0;
inline constexpr uint32_t kPackageEntryKindFile = 2;
// Only this many leading data bytes are ever masked.
inline constexpr uint64_t kPackageMaxMaskedBytes = 2147483647;

// One entry header with its masked bytes already undone.
struct PackageEntryHeader {
  uint32_t tag = kPackageEntryTag;
  bool masked = false;
  uint32_t size = 0;
  uint32_t offset = 0;  // 0: a 64-bit offset follows the header
  uint32_t kind = kPackageEntryKindFile;
  uint32_t nameLength = 0;

  bool Plausible() const {
    return tag == kPackageEntryTag && kind <= kPackageMaxEntryKind &&
           nameLength <= kPackageMaxNameBytes;
  }
};

// The key for an entry of `size` bytes. The alternative variant (accepted only from design
// packages) mixes the size byte with a fixed constant first; a key of 0 would mask nothing,
// so it is replaced in both variants.
uint8_t PackageMaskKey(uint64_t size, bool alternative);

// Combines `count` bytes with `key` (masking and unmasking are the same operation).
void MaskPackageBytes(uint8_t* bytes, size_t count, uint8_t key);

// Masks or unmasks bytes 9 to 15 of a raw header in place, the key from its byte 5.
void MaskPackageEntryHeader(uint8_t* header, bool alternative);

// Reads a raw header whose bytes 9 to 15 are already unmasked, and the reverse.
PackageEntryHeader DecodePackageEntryHeader(const uint8_t* header);
void EncodePackageEntryHeader(const PackageEntryHeader& entry, uint8_t* header);

// The stored name from its unmasked bytes: FF FE and UTF-16LE up to a zero unit, or 8-bit
// text in the ANSI code page up to a zero byte and at most 259 bytes.
std::string DecodePackageEntryName(std::string_view bytes);
// Reads the stored name that follows `header` in `stream` (name length bytes), unmasks it with
// the header's key in the given variant and decodes it. False on a short read.
bool ReadEntryName(std::string& destination, DataStream& stream, const PackageEntryHeader& header,
                   bool alternative);
// FF FE, the UTF-16LE characters and a zero unit (what every writer stores).
std::string EncodePackageEntryName(std::string_view name);

// Combines the first min(keySize, count, stream size) bytes of the stream's block with the
// key of `keySize`, leaving the position after them.
void ApplyDataMask(MemStream& stream, uint64_t keySize, uint64_t count, bool alternative);

// One file for BuildDatPackage.
struct PackageSource {
  std::string name;  // relative data path, such as "data\plants\rose.cxm"
  std::string bytes;
  uint32_t kind = kPackageEntryKindFile;
  bool masked = false;
};

// The bytes of a package holding `sources` in the given order, in the plain variant. With
// `wideOffsets` every entry stores its offset in the 64-bit form (which the writer uses on its
// own only past 4 GiB). Headers and names come first, then the data blocks.
std::string BuildDatPackage(const std::vector<PackageSource>& sources, bool wideOffsets = false);

// The bytes of a ".tex" wrapper: an entry header with offset 16 + name length, the stored name,
// then `storedData` as it is (already masked by the caller when the file is masked).
std::string BuildTexWrapper(std::string_view storedName, std::string_view storedData,
                            uint32_t kind);

}  // namespace caldrix
