#include "persist/datafilemgr.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/littleendian.h"
#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/datpackageformat.h"
#include "persist/filekinds.h"
#include "persist/filelayerio.h"
#include "persist/memstream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Stored names are relative data paths; one that is empty, rooted, has a drive or climbs out
// with ".." could never be asked for and must not be listed as a path.
bool IsRelativeDataName(std::string_view name) {
  if (name.empty() || name.front() == '\\' || name.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = std::min(name.find('\\', start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool KeyLess(const PackageEntry& entry, const std::string& key) { return entry.key < key; }

// The order of a package's directory: names without regard to case. Comparing the names'
// case-free keys byte by byte gives one consistent order and lets a lookup fold the case of
// the requested name once instead of at every step of the search.
bool CompareEntryNames(const PackageEntry& a, const PackageEntry& b) { return a.key < b.key; }

}  // namespace

DataFileMgr::DataFileMgr() : stream_(std::make_unique<FileStream>()) {}

DataFileMgr::~DataFileMgr() = default;

bool DataFileMgr::OpenPackage(std::string_view path, const std::vector<std::string>* prefixes) {
  auto file = std::make_unique<FileStream>();
  if (!file->Open(GetFullDataPath(path), FileStream::kRead, TextMode::kUtf16)) {
    packagePath_ = GetFullDataPath(path);
    rootFolder_.clear();
    entries_.clear();
    stream_ = std::move(file);
    LogWarning("Data package %s refused: it cannot be opened", packagePath_.c_str());
    return false;
  }
  const bool opened = OpenPackage(std::move(file), path, prefixes);
  fromFile_ = true;
  return opened;
}

bool DataFileMgr::OpenPackage(std::unique_ptr<DataStream> stream, std::string_view path,
                              const std::vector<std::string>* prefixes) {
  packagePath_ = GetFullDataPath(path);
  rootFolder_.clear();
  entries_.clear();
  fromFile_ = false;
  stream_ = stream ? std::move(stream) : std::make_unique<FileStream>();
  DataStream& in = *stream_;
  if (!in.IsOpen()) {
    LogWarning("Data package %s refused: it cannot be opened", packagePath_.c_str());
    return false;
  }
  in.Seek(0);
  const uint64_t fileSize = in.Size();
  uint8_t head[kPackageHeaderSize];
  if (in.Read(head, sizeof head) != sizeof head) {
    LogWarning("Data package %s refused: truncated header", packagePath_.c_str());
    return false;
  }
  uint32_t tag = ReadLe32(head), version = ReadLe32(head + 4), count = ReadLe32(head + 8);
  if (tag != kPackageTag || version != kPackageVersion) {
    LogWarning("Data package %s refused: tag %08X version %u is not a data package",
               packagePath_.c_str(), tag, version);
    return false;
  }
  // Every entry needs at least its header: a count that cannot fit is nonsense, and trusting
  // it would allocate for it.
  if (count > (fileSize - kPackageHeaderSize) / kPackageEntryHeaderSize) {
    LogWarning("Data package %s refused: %u entries cannot fit in %llu bytes", packagePath_.c_str(),
               count, static_cast<unsigned long long>(fileSize));
    return false;
  }
  entries_.reserve(count);
  const char* failure = nullptr;
  for (uint32_t i = 0; i < count && !failure; ++i) {
    uint8_t raw[kPackageEntryHeaderSize];
    if (in.Read(raw, sizeof raw) != sizeof raw) {
      failure = "truncated entry header";
      break;
    }
    MaskPackageEntryHeader(raw, alternativeKey_);
    PackageEntryHeader header = DecodePackageEntryHeader(raw);
    if (IsDesignPackage() && !header.Plausible()) {
      MaskPackageEntryHeader(raw, alternativeKey_);
      alternativeKey_ = true;
      MaskPackageEntryHeader(raw, true);
      header = DecodePackageEntryHeader(raw);
    }
    uint64_t offset = header.offset;
    if (offset == 0) {
      uint8_t wide[8];
      if (in.Read(wide, sizeof wide) != sizeof wide) {
        failure = "truncated entry header";
        break;
      }
      offset = ReadLe32(wide) | (static_cast<uint64_t>(ReadLe32(wide + 4)) << 32);
    }
    if (!header.Plausible()) {
      failure = "entry header outside the format (tag, kind or name length)";
      break;
    }
    if (offset > fileSize || header.size > fileSize - offset) {
      failure = "entry data past the end of the file";
      break;
    }
    PackageEntry entry;
    if (!ReadEntryName(entry.name, in, header, alternativeKey_)) {
      failure = "truncated entry name";
      break;
    }
    std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
    if (!IsRelativeDataName(entry.name)) {
      failure = "entry name is not a relative data path";
      break;
    }
    if (prefixes) {
      for (const std::string& prefix : *prefixes) {
        size_t length = detail::PrefixLengthNoCase(entry.name, prefix);
        if (!prefix.empty() && length != std::string::npos) {
          entry.name.erase(0, length);
          break;
        }
      }
    }
    PathParts parts = SplitPath(entry.name);
    entry.folder = parts.drive + parts.folder;
    entry.key = platform::NoCaseKey(entry.name);
    entry.offset = offset;
    entry.size = header.size;
    entry.kind = header.kind;
    entry.masked = raw[4] != 0;
    entries_.push_back(std::move(entry));
  }

  if (!entries_.empty() && !prefixes) {
    // Every entry of a package is expected under the folder of its first entry, down to the
    // folder just inside "data\"; listings of other folders can then skip the package.
    std::string folder = SplitPath(entries_.front().name).folder;
    if (StartsWithNoCase(folder, "data\\")) {
      size_t cut = folder.find_first_of("\\/", 5);
      rootFolder_ = cut == std::string::npos ? folder : folder.substr(0, cut + 1);
    } else {
      rootFolder_ = folder;
    }
  }
  // Sorted even when the walk stopped early: lookups are binary searches.
  std::sort(entries_.begin(), entries_.end(), CompareEntryNames);
  if (failure) {
    LogWarning("Data package %s damaged at entry %zu of %u (%s); keeping the %zu entries before it",
               packagePath_.c_str(), entries_.size() + 1, count, failure, entries_.size());
    return false;
  }
  return true;
}

const PackageEntry* DataFileMgr::FindEntry(std::string_view path) const {
  if (entries_.empty() || path.empty()) return nullptr;
  std::string key = platform::NoCaseKey(MakeRelativeDataPath(path));
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key, KeyLess);
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

bool DataFileMgr::ReadStored(const PackageEntry& entry, uint64_t count, std::string& bytes) {
  uint64_t n = std::min<uint64_t>(entry.size, count);
  bytes.resize(static_cast<size_t>(n));
  stream_->Seek(entry.offset);
  return stream_->Read(bytes.data(), bytes.size()) == n;
}

std::unique_ptr<DataStream> DataFileMgr::Open(std::string_view path, TextMode textMode,
                                              uint64_t limit) {
  const PackageEntry* entry = FindEntry(path);
  if (!entry) return nullptr;
  uint64_t n = std::min<uint64_t>(entry->size, limit);
  auto* block = new uint8_t[n ? n : 1];
  stream_->Seek(entry->offset);
  if (stream_->Read(block, static_cast<size_t>(n)) != n) {
    delete[] block;
    return nullptr;
  }
  if (entry->masked) {
    MaskPackageBytes(block, static_cast<size_t>(std::min(n, kPackageMaxMaskedBytes)),
                     PackageMaskKey(entry->size, alternativeKey_));
  }
  auto stream = std::make_unique<MemStream>();
  // Adopt settles TextMode::kDetect from the byte-order mark.
  stream->Adopt(block, n, textMode);
  return stream;
}

std::unique_ptr<MappedFile> DataFileMgr::OpenMapped(std::string_view path) {
  const PackageEntry* entry = FindEntry(path);
  if (!entry || !fromFile_) return nullptr;
  std::optional<std::filesystem::path> native = detail::ExistingDataFile(packagePath_);
  platform::MappedFile view;
  if (!native || !view.Open(*native).ok() || view.size() == 0) return nullptr;
  // The package may have been replaced since its directory was read.
  if (entry->offset + entry->size > view.size()) return nullptr;
  return std::make_unique<MappedFile>(std::move(view), entry->offset, entry->size);
}

bool DataFileMgr::ExtractTo(std::string_view destination, std::string_view source, bool plain) {
  const PackageEntry* entry = FindEntry(source);
  std::string bytes;
  if (!entry || !ReadStored(*entry, entry->size, bytes)) return false;
  if (!entry->masked) return detail::WriteDataFile(destination, bytes);
  if (plain) {
    MaskPackageBytes(reinterpret_cast<uint8_t*>(bytes.data()),
                     static_cast<size_t>(std::min<uint64_t>(bytes.size(), kPackageMaxMaskedBytes)),
                     PackageMaskKey(entry->size, alternativeKey_));
    return detail::WriteDataFile(destination, bytes);
  }
  // Kept masked in a ".tex" wrapper that names the destination with the source's extension.
  // The wrapper is always in the plain variant, so data from an alternative package is
  // re-masked with the plain key.
  if (alternativeKey_) {
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    size_t n = static_cast<size_t>(std::min<uint64_t>(bytes.size(), kPackageMaxMaskedBytes));
    MaskPackageBytes(data, n, PackageMaskKey(entry->size, true));
    MaskPackageBytes(data, n, PackageMaskKey(entry->size, false));
  }
  PathParts target = SplitPath(MakeRelativeDataPath(destination));
  std::string storedName =
      target.drive + target.folder + target.name + GetResourcePathExtension(entry->name);
  return detail::WriteDataFile(destination, BuildTexWrapper(storedName, bytes, entry->kind));
}

bool DataFileMgr::CopyData(DataStream& destination, std::string_view path, bool& masked) {
  masked = false;
  const PackageEntry* entry = FindEntry(path);
  if (!entry) return false;
  stream_->Seek(entry->offset);
  if (destination.CopyFrom(*stream_, entry->size) != entry->size) return false;
  masked = entry->masked;
  return true;
}

bool DataFileMgr::IsTexFile(std::string_view path) {
  const PackageEntry* entry = FindEntry(path);
  return entry && entry->masked;
}

bool DataFileMgr::OutsideRoot(const std::string& relativeFolder) const {
  return !rootFolder_.empty() && !StartsWithNoCase(relativeFolder, rootFolder_);
}

template <typename Take>
void DataFileMgr::ForEachListed(std::string_view folder, Take take) {
  std::string relativeFolder;
  if (!folder.empty()) {
    relativeFolder = MakeRelativeDataPath(folder);
    if (!relativeFolder.empty() && relativeFolder.back() != '\\') relativeFolder.push_back('\\');
    if (OutsideRoot(relativeFolder)) return;
  }
  for (const PackageEntry& entry : entries_) {
    if (folder.empty() || platform::EqualsNoCase(entry.folder, relativeFolder)) take(entry);
  }
}

void DataFileMgr::ListFilesOfKind(int32_t kind, std::string_view folder,
                                  std::vector<std::string>& list) {
  ForEachListed(folder, [&](const PackageEntry& entry) {
    if (GetFileKind(entry.name) == kind) list.push_back(GetFullDataPath(entry.name));
  });
}

void DataFileMgr::ListFilesContaining(std::string_view text, std::string_view folder,
                                      std::vector<std::string>& list) {
  // Keys of what the list holds, so that a whole package is not compared with every path.
  std::unordered_set<std::string> held;
  for (const std::string& path : list) held.insert(platform::NoCaseKey(path));
  ForEachListed(folder, [&](const PackageEntry& entry) {
    if (!detail::ContainsNoCase(GetFileNameOfPath(entry.name), text)) return;
    std::string full = GetFullDataPath(entry.name);
    if (held.insert(platform::NoCaseKey(full)).second) list.push_back(std::move(full));
  });
}

}  // namespace caldrix
