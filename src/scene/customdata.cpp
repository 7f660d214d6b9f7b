/*
 * Packs the user's own files that a design uses into the design stream and unpacks them again on
 * opening. On saving, Write copies the files into a scratch file, models before the rest, and
 * Append then puts headers, masked names and the scratch bytes into the design. On opening, Open
 * keeps only the digits of the stored path, writes the package to the path rebuilt from them and
 * probes the result. The writer for models is shared behind a mutex. The hooks at the end connect
 * mounting and name lookup to the data-file stack and apply the same digits rule.
 */
#include "scene/customdata.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "foundation/littleendian.h"
#include "foundation/log.h"
#include "persist/datafilemgr.h"
#include "persist/datapaths.h"
#include "persist/datpackageformat.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/filestream.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/scenefilemgr.h"
#include "persist/superfilemgr.h"
#include "platform/files.h"
#include "platform/text.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPackagePrefix = "Custom Data\\scene\\custom";
constexpr std::string_view kPreviewPrefix = "Custom Data\\Preview\\scene\\custom";
constexpr std::string_view kPackageFolder = "Custom Data\\scene\\";
// The largest 64-bit number, 18446744073709551615, has 20 digits.
constexpr size_t kMaxIdDigits = 20;

// Built at first use, like the writer below, so one can be installed during static initialisation
// whatever the order of the files.
std::mutex& WriterMutex() {
  static std::mutex mutex;
  return mutex;
}

ModelStreamWriter& Writer() {
  static ModelStreamWriter writer;
  return writer;
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.size() <= kMaxIdDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True when a path component is "..".
bool HasParentStep(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    // Components are compared whole: "a\..\b" is caught at its second one, while "a..b" passes.
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// The native form of a data path with links followed as far as the path exists.
std::optional<fs::path> CanonicalNative(std::string_view path) {
  std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(path));
  if (!native) return std::nullopt;
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(*native, error);
  if (error) return std::nullopt;
  return canonical;
}

// Compares component by component, so a folder "Custom Data2" is not taken for one inside "Custom
// Data"; the folder itself does not count as inside it.
bool IsInside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto it = folder.begin(); it != folder.end(); ++it, ++f) {
    if (it->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *it) return false;
  }
  return f != file.end();
}

// Previews and resource-information files are entered for every packed file whether they
// exist or not.
bool IsCompanion(std::string_view key) {
  return StartsWithNoCase(key, "Custom Data\\Preview\\") || GetFileKind(key) == kFileKindInfo;
}

bool IsMountedPackage(const std::string& fullPath) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return false;
  for (const auto& layer : files->layers()) {
    if (!layer->IsDesignPackage()) continue;
    const auto* package = dynamic_cast<const DataFileMgr*>(layer.get());
    if (package && platform::EqualsNoCase(package->packagePath(), fullPath)) return true;
  }
  return false;
}

void Append32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

void SetModelStreamWriter(ModelStreamWriter writer) {
  std::lock_guard lock(WriterMutex());
  Writer() = std::move(writer);
}

std::string DesignPackagePath(std::string_view id) {
  if (!IsDigits(id)) return {};
  return std::string(kPackagePrefix) + std::string(id) + ".dat";
}

std::string DesignPackageId(std::string_view storedPath) {
  // Longer than prefix and ".dat" together means that at least one character is left for the id,
  // and that the subtraction of 4 below cannot wrap.
  if (storedPath.size() <= kPackagePrefix.size() + 4) return {};
  if (!StartsWithNoCase(storedPath, kPackagePrefix)) return {};
  std::string_view rest = storedPath.substr(kPackagePrefix.size());
  if (!platform::EqualsNoCase(rest.substr(rest.size() - 4), ".dat")) return {};
  std::string_view id = rest.substr(0, rest.size() - 4);
  return IsDigits(id) ? std::string(id) : std::string();
}

bool IsSafeCustomDataFile(std::string_view path) {
  if (path.empty() || HasParentStep(path)) return false;
  // Both paths are resolved the same way, so a custom data folder that is itself reached through a
  // link still matches its files.
  std::optional<fs::path> file = CanonicalNative(path);
  std::optional<fs::path> folder = CanonicalNative(GetCustomDataFolder());
  return file && folder && IsInside(*file, *folder);
}

std::string NewDesignPackageId() {
  // Seeded once per run; the clock still varies the seed where random_device repeats its values.
  static std::mt19937_64 generator{[] {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device() ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }()};
  for (;;) {
    std::string id = std::to_string(generator());
    const std::string full = GetFullDataPath(DesignPackagePath(id));
    if (full.empty() || IsMountedPackage(full)) continue;
    std::optional<fs::path> native = NativeFromPortable(full);
    std::error_code error;
    if (native && fs::exists(*native, error)) continue;
    return id;
  }
}

// ---- Writing ---------------------------------------------------------------------------

CustomDataPackage::CustomDataPackage() = default;

CustomDataPackage::~CustomDataPackage() { CloseScratch(); }

// The file is closed before it is removed, as an open one may not be deletable. A second call does
// nothing, so the destructor may follow Write.
void CustomDataPackage::CloseScratch() {
  if (scratch_) scratch_->Close();
  scratch_.reset();
  if (!scratchPath_.empty()) {
    if (std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(scratchPath_))) {
      std::error_code error;
      fs::remove(*native, error);
    }
    scratchPath_.clear();
  }
}

// True means the save may go on, also when this file was left out; false ends the whole package.
// Kept files are appended to the scratch file, and an entry records where each one starts.
bool CustomDataPackage::AddFile(const std::string& key, const std::string& source,
                                const std::string& name, bool model, PersistStream& design) {
  if (name.empty()) {  // the stream refused to give it a packaged name
    skipped_.push_back(key);
    return true;
  }
  const bool packagedName =
      StartsWithNoCase(name, kPackagePrefix) || StartsWithNoCase(name, kPreviewPrefix);
  if (!IsSafeCustomDataFile(source) || !packagedName || HasParentStep(name) ||
      EncodePackageEntryName(name).size() > kPackageMaxNameBytes) {
    LogWarning("Not packing %s: it does not lie inside the user's custom data folder", key.c_str());
    skipped_.push_back(key);
    return true;
  }
  SuperFileMgr* files = GetSuperFileMgr();
  const bool exists =
      files ? files->Exists(source)
            : CanonicalNative(source).has_value() && fs::is_regular_file(*CanonicalNative(source));
  if (!exists) {
    if (!IsCompanion(key)) {
      LogWarning("Not packing %s: the file does not exist", key.c_str());
      skipped_.push_back(key);
    }
    return true;
  }
  const uint64_t start = scratch_->Tell();
  bool masked = false;
  bool copied = false;
  ModelStreamWriter writer;
  if (model) {
    std::lock_guard lock(WriterMutex());
    // Copied under the lock but called outside it, so a long write does not hold the mutex. A file
    // that is no model leaves the writer empty and takes the plain copy.
    writer = Writer();
  }
  if (writer) {
    if (!writer(source, *scratch_, design)) {
      LogError("Error writing model %s into the design package", source.c_str());
      return false;
    }
    copied = true;
  } else if (files) {
    copied = files->CopyData(*scratch_, source, masked);
  } else {
    FileStream in;
    if (in.Open(source, FileStream::kRead, TextMode::kAnsi)) {
      const uint64_t size = in.Size();
      copied = scratch_->CopyFrom(in, size) == size;
    }
  }
  // Bytes the scratch file refused are a full disk, not an unreadable file: leaving the
  // file out would replace a design that has it with one that has not.
  if (scratch_->HadWriteError()) {
    LogError("Error writing %s into the design package's scratch file", key.c_str());
    return false;
  }
  const uint64_t end = scratch_->Tell();
  // The entry's size field has 32 bits, so a file of 4 GiB or more is left out.
  if (!copied || end - start > 0xFFFFFFFFull) {
    LogWarning("Not packing %s: the file could not be read", key.c_str());
    skipped_.push_back(key);
    // The next file overwrites the partial bytes; if none follows they stay behind the last entry,
    // where Append's size leaves them out.
    scratch_->Seek(start);
    return true;
  }
  Entry entry;
  entry.name = name;
  entry.offset = start;
  entry.size = static_cast<uint32_t>(end - start);
  entry.kind = GetFileKind(name) == kFileKindInfo ? kPackageEntryKindInfo : kPackageEntryKindFile;
  entry.masked = masked && !writer;
  entries_.push_back(std::move(entry));
  return true;
}

bool CustomDataPackage::Write(PersistStream& design) {
  if (design.customFiles().empty()) return true;
  scratchPath_ = MakeUniqueTempFileName(".tmp");
  scratch_ = std::make_unique<FileStream>();
  if (scratchPath_.empty() ||
      !scratch_->Open(scratchPath_, FileStream::kCreateReadWrite, TextMode::kAnsi)) {
    LogError("Error creating the scratch file of the design package");
    CloseScratch();
    return false;
  }
  // Models first: writing one may add the files its materials use to the map.
  std::set<std::string, PathLessNoCase> done;
  // A copy, because the model writers called in the loop may add to the stream's map while it is
  // walked.
  const auto firstPass = design.customFiles();
  for (const auto& [key, names] : firstPass) {
    if (GetFileKind(key) != kFileKindModel) continue;
    done.insert(key);
    if (!AddFile(key, names.source, names.packaged, true, design)) {
      CloseScratch();
      return false;
    }
  }
  // Read again to pick up the files those writers added; the set keeps a model from being packed
  // twice.
  const auto secondPass = design.customFiles();
  for (const auto& [key, names] : secondPass) {
    if (done.count(key)) continue;
    if (!AddFile(key, names.source, names.packaged, false, design)) {
      CloseScratch();
      return false;
    }
  }
  const bool appended = Append(design);
  CloseScratch();
  return appended;
}

bool CustomDataPackage::Append(PersistStream& design) {
  DataStream* out = design.stream();
  if (!out || !scratch_) return false;
  uint64_t dataSize = 0;
  // Measured from the entries and not from the scratch file's length: entries at 0 with 500 bytes
  // and at 500 with 300 give 800, whatever lies behind.
  for (const Entry& entry : entries_) dataSize = std::max(dataSize, entry.offset + entry.size);
  design.WriteEntry("CustomDataPath", design.packagePath());
  if (design.Failed()) return false;

  std::vector<std::string> names;
  uint64_t nameBytes = 0;
  for (const Entry& entry : entries_) {
    names.push_back(EncodePackageEntryName(entry.name));
    nameBytes += names.back().size();
  }
  const uint64_t count = entries_.size();
  // The size is tested with 24 bytes per entry, the 16-byte header plus a 64-bit offset, so the
  // choice of form does not depend on itself.
  const bool large = kPackageHeaderSize + 24 * count + nameBytes + dataSize >= kLargePackage;
  // Offsets count from the package header, not from the design's start. One entry with a 30-byte
  // name puts the data at 12 + 16 + 30 = 58, or at 66 in a large package.
  const uint64_t dataStart =
      kPackageHeaderSize + kPackageEntryHeaderSize * count + nameBytes + (large ? 8 * count : 0);

  std::string header;
  Append32(header, kPackageTag);
  Append32(header, kVersion);
  Append32(header, static_cast<uint32_t>(count));
  if (out->Write(header.data(), header.size()) != header.size()) return false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    PackageEntryHeader record;
    record.masked = entry.masked;
    record.size = entry.size;
    // A large package holds 0 here and the full offset right behind this header.
    record.offset = large ? 0 : static_cast<uint32_t>(dataStart + entry.offset);
    record.kind = entry.kind;
    record.nameLength = static_cast<uint32_t>(names[i].size());
    uint8_t raw[kPackageEntryHeaderSize];
    EncodePackageEntryHeader(record, raw);
    MaskPackageEntryHeader(raw, false);
    if (out->Write(raw, sizeof raw) != sizeof raw) return false;
    if (large) {
      std::string wide;
      const uint64_t offset = dataStart + entry.offset;
      Append32(wide, static_cast<uint32_t>(offset));
      Append32(wide, static_cast<uint32_t>(offset >> 32));
      if (out->Write(wide.data(), wide.size()) != wide.size()) return false;
    }
    // The key comes from the entry's size, which a reader already has from the header before the
    // name.
    MaskPackageBytes(reinterpret_cast<uint8_t*>(names[i].data()), names[i].size(),
                     PackageMaskKey(entry.size, false));
    if (out->Write(names[i].data(), names[i].size()) != names[i].size()) return false;
  }
  // Rewound because packing left the position behind the packed data. A short copy fails the save,
  // and so does a write the scratch file refused.
  scratch_->Seek(0);
  return out->CopyFrom(*scratch_, dataSize) == dataSize && !scratch_->HadWriteError();
}

// ---- Reading ---------------------------------------------------------------------------

bool CustomDataPackage::Open(PersistStream& design, uint64_t offset) {
  DeleteOldFiles();
  DataStream* in = design.stream();
  if (!in) return false;
  in->Seek(offset);
  std::string stored;
  if (!design.ReadString("CustomDataPath", stored) || stored.empty()) return false;
  const std::string id = DesignPackageId(stored);
  if (id.empty()) {
    LogWarning("Refusing the custom data path %s: a design names its package by number only",
               stored.c_str());
    return false;
  }
  const std::string full = GetFullDataPath(DesignPackagePath(id));
  if (full.empty()) return false;
  LogMessage("Creating custom data file: %s", GetFileNameOfPath(full).c_str());
  if (IsMountedPackage(full)) {
    extractedPath_ = full;
    return true;
  }
  // Remembered so that the header, read here just for checking, is read again as the first bytes
  // of the extracted file.
  const uint64_t start = in->Tell();
  uint8_t header[kPackageHeaderSize];
  if (in->Read(header, sizeof header) != sizeof header || ReadLe32(header) != kPackageTag ||
      ReadLe32(header + 4) != kVersion) {
    LogWarning("The custom data package of this design is damaged or of an unknown version");
    return false;
  }
  in->Seek(start);
  // Takes everything up to the stream's end, so the package has to be the last thing in the
  // design.
  std::string bytes(static_cast<size_t>(in->Remaining()), '\0');
  if (in->Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  CreateFolderPath(full);
  std::optional<fs::path> native = NativeFromPortable(full);
  if (!native) return false;
  platform::FileStatus status = platform::WriteFileAtomic(*native, bytes);
  if (!status.ok()) {
    LogWarning("%s", status.message.c_str());
    // An earlier open may have left the same package; it serves as well.
    std::error_code error;
    if (!fs::is_regular_file(*native, error)) return false;
  }
  // A package whose directory does not hold together (cut short, changed) would be refused
  // when its files are first looked up; the design's reader must know now.
  SceneFileMgr probe;
  if (!probe.OpenPackage(full)) return false;
  extractedPath_ = full;
  return true;
}

void CustomDataPackage::DeleteOldFiles() {
  std::optional<fs::path> folder = NativeFromPortable(GetFullFolderOfPath(kPackageFolder));
  std::error_code error;
  if (!folder || !fs::is_directory(*folder, error)) return;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& item : fs::directory_iterator(*folder, error)) {
    if (!item.is_regular_file(error) ||
        !platform::EqualsNoCase(item.path().extension().string(), ".dat"))
      continue;
    const auto written = item.last_write_time(error);
    // 864000 seconds are 10 days of 86400. A file whose time cannot be read is kept, and so is one
    // dated in the future, whose age is negative.
    if (error || now - written <= std::chrono::seconds(kStaleSeconds)) continue;
    if (IsMountedPackage(PortableFromNative(item.path()))) continue;
    LogMessage("Deleting old data file %s", item.path().filename().string().c_str());
    fs::remove(item.path(), error);
  }
}

// The hooks hold the bare pointer, so they must be removed with null before the file manager goes
// away.
void InstallCustomDataHooks(SuperFileMgr* files) {
  if (!files) {
    SetCustomDataHooks({});
    return;
  }
  CustomDataHooks hooks;
  hooks.realFileOfTex = [files](const std::string& texPath) {
    std::string real = files->GetRealPath(texPath);
    // An unchanged path means no other file stands behind the name, which is reported as an empty
    // string.
    return real == texPath ? std::string() : real;
  };
  hooks.mountPackage = [files](const std::string& packageFullPath) {
    // The given path is not mounted as it stands: its digits are taken out and the path rebuilt,
    // as on opening, so a package elsewhere is refused.
    const std::string id = DesignPackageId(MakeRelativeDataPath(packageFullPath));
    if (id.empty()) {
      LogWarning("Refusing to mount %s as a design package", packageFullPath.c_str());
      return;
    }
    files->MountDesignPackage(GetFullDataPath(DesignPackagePath(id)));
  };
  SetCustomDataHooks(std::move(hooks));
}

}  // namespace caldrix
