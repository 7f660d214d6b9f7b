#include "scene/designfile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <typeinfo>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/defaultprops.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/opaqueobject.h"
#include "objects/typetable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filestream.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "persist/textcodec.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "scene/customdata.h"
#include "scene/scene.h"
#include "scene/sidebysidesave.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

// Texts of the string table.
constexpr uint32_t kStrUntitled = 7031;
constexpr uint32_t kStrOpenError = 6138;
constexpr uint32_t kStrTooOld = 6178;
constexpr uint32_t kStrOtherProduct = 8586;
// The names of the family's design editions whose files this program does not open.
constexpr uint32_t kStrGardenEdition = 41010;     // version 200
constexpr uint32_t kStrLandscapeEdition = 41011;  // version 300
constexpr uint32_t kStrProEdition = 41012;        // version 500
constexpr uint32_t kStrNewerVersion = 8587;
constexpr uint32_t kStrUnsupportedVersion = 6167;
constexpr uint32_t kStrImportDone = 6176;
constexpr uint32_t kStrTerrainOff = 10602;
constexpr uint32_t kStrTemplateFolder = 10614;
constexpr uint32_t kStrSaving = 7219;
constexpr uint32_t kStrSavingBackup = 7220;
constexpr uint32_t kStrReadOnly = 7033;
constexpr uint32_t kStrInvalidName = 7032;
constexpr uint32_t kStrInUse = 6208;
constexpr uint32_t kStrBackupFailed = 9672;
constexpr uint32_t kStrDiskFull = 13001;
constexpr uint32_t kStrNotPacked = 13002;
constexpr uint32_t kStrUnopenedKindsKept = 13770;
constexpr uint32_t kStrCutObjects = 13771;
constexpr uint32_t kStrOpenMissing = 13773;
constexpr uint32_t kStrOpenFolder = 13774;
constexpr uint32_t kStrOpenNotAFile = 13775;
constexpr uint32_t kStrNoFolder = 13776;
constexpr uint32_t kStrKeptCopy = 13777;
constexpr uint32_t kStrOpenReason = 13778;
constexpr uint32_t kStrUnknownKindsKept = 13950;
constexpr uint32_t kStrDamagedObjectsKept = 13951;
// The kept copy of a design whose save failed: "unsaved_<process id>_<n>_<title>.oyp" in the
// custom data folder's "temp\".
constexpr std::string_view kUnsavedPrefix = "unsaved_";
constexpr uint32_t kStrDamaged = 13021;
constexpr uint32_t kStrIncompleteSource = 13022;
constexpr uint32_t kStrNoReadPermission = 13011;
constexpr uint32_t kStrNotADesign = 13012;
constexpr uint32_t kStrEntryTooLong = 13013;

constexpr std::string_view kNoPackage = "0000000000000000";
// More kinds than the table has cannot come from a design.
constexpr int32_t kMaxFilterEntries = 1000;

// Why a save failed, for the user's message.
enum SaveError : int {
  kSaveWriteFailed = 0,  // the temporary file did not take every byte
  kSaveReadOnly = 1,
  kSaveInvalidPath = 2,
  kSaveNoSpace = 3,
  kSaveOther = 4,
  kSaveEntryTooLong = 5,  // a value longer than a line of the file can hold
  kSaveNoFolder = 6,      // the folder to save into does not exist
};

// True when the folder that holds `path` (a full path) exists.
bool FolderExists(const std::string& path) {
  std::optional<fs::path> native = NativeFromPortable(path);
  if (!native) return true;  // refused paths fail and say so on their own way
  std::error_code error;
  return fs::is_directory(native->parent_path(), error);
}

int SaveErrorOf(platform::FileError error) {
  switch (error) {
    case platform::FileError::kAccessDenied:
      return kSaveReadOnly;
    case platform::FileError::kInvalidPath:
    case platform::FileError::kIsFolder:
    case platform::FileError::kNotFound:
      return kSaveInvalidPath;
    case platform::FileError::kNoSpace:
      return kSaveNoSpace;
    default:
      return kSaveOther;
  }
}

// Holds a nesting counter raised and the wait cursor shown for its lifetime.
class BusyScope {
 public:
  BusyScope(int32_t& counter, SceneHost& host) : counter_(counter), host_(host) {
    ++counter_;
    host_.BeginWaitCursor();
  }
  ~BusyScope() {
    --counter_;
    host_.EndWaitCursor();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int32_t& counter_;
  SceneHost& host_;
};

std::optional<uint64_t> ParseOffset(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void RemoveFile(const std::string& path) {
  if (std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(path))) {
    std::error_code error;
    fs::remove(*native, error);
  }
}

// True when both data paths name one file (links and letter case as the system sees them).
bool SameFile(const std::string& a, const std::string& b) {
  std::optional<fs::path> first = NativeFromPortable(GetFullDataPath(a));
  std::optional<fs::path> second = NativeFromPortable(GetFullDataPath(b));
  if (!first || !second) return false;
  std::error_code error;
  if (fs::exists(*first, error) && fs::exists(*second, error))
    return fs::equivalent(*first, *second, error);
  return *first == *second;
}

// Follows design text line by line and finds where it breaks the form every save gives it:
// each line ends with CR LF; up to "[PriceList]=" every line is an entry (it holds "=", no
// NUL, no broken UTF-16, at most the line limit of characters); the objects block ends with
// "[Class]=END_OBJECTS"; a price list ends with "[End]", the text's last line.
class DesignTextCheck {
 public:
  // `wide`: the text is UTF-16 (units are 16-bit), else 8-bit (units are bytes).
  explicit DesignTextCheck(bool wide) : wide_(wide) {}

  // Takes the next unit of the text; false once a fault was found.
  bool Add(char16_t unit) {
    if (afterCr_) {
      afterCr_ = false;
      if (unit != u'\n') return Fail("a line break that is not CR LF");
      return EndLine();
    }
    if (unit == u'\r') {
      afterCr_ = true;
    } else if (unit == u'\n') {
      return Fail("a line break that is not CR LF");
    } else if (line_.size() <= PersistStream::kLineCapacity) {
      line_.push_back(unit);
    }
    return true;
  }

  // True when the next unit must go through Add (it follows a CR).
  bool afterCr() const { return afterCr_; }
  // Takes `count` units that are neither CR nor LF, as that many calls of Add would: UTF-16LE
  // (two bytes each) or 8-bit.
  void AddRun(const uint8_t* bytes, size_t count) {
    const size_t at = line_.size();
    if (at > PersistStream::kLineCapacity) return;
    const size_t take = std::min(count, PersistStream::kLineCapacity + 1 - at);
    line_.resize(at + take);
    char16_t* out = line_.data() + at;
    if (wide_) {
      for (size_t i = 0; i < take; ++i)
        out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    } else {
      for (size_t i = 0; i < take; ++i) out[i] = bytes[i];
    }
  }

  // What is wrong once the whole text was taken; empty for a sound text.
  std::string Finish() {
    if (!fault_.empty()) return fault_;
    if (afterCr_ || !line_.empty()) return "the text is cut short";
    if (!objectsEnded_) return "the objects block has no end";
    if (part_ == Part::kPriceList) return "the price list has no end";
    return {};
  }

 private:
  enum class Part { kEntries, kPriceList, kAfterEnd };
  static constexpr std::string_view kObjectsEnd = "[Class]=END_OBJECTS";

  bool Fail(const char* fault) {
    fault_ = fault;
    return false;
  }

  bool EndLine() {
    const size_t units = line_.size();
    text_.clear();
    bool sound = true;
    if (wide_) {
      sound = detail::AppendUtf16AsUtf8(text_, line_.data(), line_.size());
    } else {
      std::string bytes(line_.begin(), line_.end());
      detail::AppendAnsiAsUtf8(text_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    line_.clear();
    switch (part_) {
      case Part::kEntries: {
        if (!sound) return Fail("broken UTF-16 text");
        if (text_.find('=') == std::string::npos) return Fail("a line that is no entry");
        if (text_.find('\0') != std::string::npos) return Fail("a NUL character");
        if (units >= PersistStream::kLineCapacity) return Fail("an over-long line");
        // A first character in ASCII other than "[" starts neither block (nearly every line).
        const bool bracket =
            !text_.empty() && (text_[0] == '[' || static_cast<unsigned char>(text_[0]) >= 0x80);
        if (bracket && StartsWithNoCase(text_, "[SceneObjects]=")) objectsStarted_ = true;
        // Equal text has as many UTF-16 units; most lines are longer or shorter.
        if (objectsStarted_ && units == kObjectsEnd.size() &&
            platform::EqualsNoCase(text_, kObjectsEnd))
          objectsEnded_ = true;
        if (bracket && StartsWithNoCase(text_, "[PriceList]=")) part_ = Part::kPriceList;
        return true;
      }
      case Part::kPriceList:
        if (platform::EqualsNoCase(text_, "[End]")) part_ = Part::kAfterEnd;
        return true;
      case Part::kAfterEnd:
        break;
    }
    return Fail("text after the price list's end");
  }

  bool wide_;
  Part part_ = Part::kEntries;
  bool objectsStarted_ = false;
  bool objectsEnded_ = false;
  bool afterCr_ = false;
  std::u16string line_;
  std::string text_;
  std::string fault_;
};

// Runs DesignTextCheck over the bytes from `textStart` (after the byte-order mark) to
// `textEnd` (the package, or the file's two closing bytes). Moves the stream's position.
std::string FindDamage(DataStream& file, uint64_t textStart, uint64_t textEnd, bool wide) {
  DesignTextCheck check(wide);
  file.Seek(textStart);
  uint8_t buffer[65536];
  uint64_t left = textEnd > textStart ? textEnd - textStart : 0;
  if (wide && left % 2 != 0) return "an odd number of bytes of UTF-16 text";
  while (left > 0) {
    const size_t got =
        file.Read(buffer, static_cast<size_t>(std::min<uint64_t>(left, sizeof buffer)));
    if (got == 0 || (wide && got % 2 != 0)) return "the file ended early";
    left -= got;
    const size_t step = wide ? 2 : 1;
    auto unitAt = [&](size_t i) {
      return wide ? static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8))
                  : static_cast<char16_t>(buffer[i]);
    };
    for (size_t i = 0; i < got; i += step) {
      if (!check.afterCr()) {
        // The text of a line goes in at once; only its end is taken unit by unit.
        size_t end = i;
        while (end < got) {
          if (wide && std::endian::native == std::endian::little && end + 8 <= got) {
            // Four units at once when none is below 0x000E, as CR and LF are (the "has less
            // than" test on 16-bit lanes).
            uint64_t four;
            std::memcpy(&four, buffer + end, 8);
            if (!((four - 0x000E000E000E000Eull) & ~four & 0x8000800080008000ull)) {
              end += 8;
              continue;
            }
          }
          const char16_t unit = unitAt(end);
          if (unit == u'\r' || unit == u'\n') break;
          end += step;
        }
        check.AddRun(buffer + i, (end - i) / step);
        i = end;
        if (i == got) break;
      }
      if (!check.Add(unitAt(i))) return check.Finish();
    }
  }
  return check.Finish();
}

// True when a custom-data package begins at `offset`: the text before it ends with a line
// end, and the package's "CustomDataPath" line and header tag stand there.
bool IsPackageAt(FileStream& file, PersistStream& stream, uint64_t offset, uint64_t textStart,
                 bool wide) {
  const uint64_t lineEnd = wide ? 4 : 2;
  if (offset < textStart + lineEnd || offset >= file.Size()) return false;
  uint8_t bytes[4];
  file.Seek(offset - lineEnd);
  if (file.Read(bytes, lineEnd) != lineEnd) return false;
  const bool endsLine =
      wide ? (bytes[0] == '\r' && bytes[1] == 0 && bytes[2] == '\n' && bytes[3] == 0)
           : (bytes[0] == '\r' && bytes[1] == '\n');
  if (!endsLine) return false;
  std::string packagePath;
  if (!stream.ReadString("CustomDataPath", packagePath) || packagePath.empty()) return false;
  return file.Read(bytes, 4) == 4 && std::memcmp(bytes, "!!!!", 4) == 0;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return platform::NoCaseKey(text).find(platform::NoCaseKey(part)) != std::string::npos;
}

int32_t TypeIdOfName(std::string_view name) {
  for (const TypeInfo& info : GetTypeTable()) {
    if (platform::EqualsNoCase(info.name, name)) return info.id;
  }
  return 0;
}

}  // namespace

DesignVersion DecodeDesignVersion(uint32_t fileVersion) {
  DesignVersion result;
  uint32_t version = fileVersion;
  if (version >= 2000) version -= 2000;
  if (version >= 1000) version -= 1000;
  result.version = version;
  result.major = version / 100 * 100;
  result.revision = version % 100;
  result.accepted = result.major == 400 && result.revision >= 12 && result.revision <= 16;
  return result;
}

void SaveTypeFilter(PersistStream& stream, const std::vector<uint32_t>& filter) {
  stream.WriteInt("FilterCount", static_cast<int32_t>(filter.size()));
  for (size_t i = 0; i < filter.size(); ++i) {
    const TypeInfo* info = FindTypeInfo(static_cast<int32_t>(filter[i] & 0xFFFF));
    const int32_t flags = static_cast<int32_t>(filter[i] & 0xFFFF0000u);
    std::string value = std::to_string(flags) + ",";
    if (info) value += info->name;
    stream.WriteString(std::to_string(i), value);
  }
}

void LoadTypeFilter(PersistStream& stream, std::vector<uint32_t>& filter) {
  filter.clear();
  int32_t count = 0;
  stream.ReadInt("FilterCount", count);
  if (count < 0 || count > kMaxFilterEntries) {
    LogWarning("Ignoring a type filter of %d entries", count);
    stream.NoteDamage("type filter");
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    // Entries are "%d" of their index; designs of earlier builds wrote "Filter%d".
    std::string text;
    if (!stream.ReadString(std::to_string(i), text) &&
        !stream.ReadString("Filter" + std::to_string(i), text))
      break;
    const size_t comma = text.find(',');
    int32_t flags = 0;
    const char* end = text.data() + (comma == std::string::npos ? text.size() : comma);
    const auto parsed = std::from_chars(text.data(), end, flags);
    const std::string_view name =
        comma == std::string::npos ? std::string_view() : std::string_view(text).substr(comma + 1);
    const int32_t typeId = name.empty() ? 0 : TypeIdOfName(name);
    const uint32_t bits = static_cast<uint32_t>(flags) & 0xFFFF0000u;
    // A kind that no longer exists, or no flags: nothing to keep. A save names every kind it
    // knows; a design of this version that names one no kind has is damaged.
    if (parsed.ec != std::errc() || parsed.ptr != end || bits == 0 || typeId <= 0) {
      if (!name.empty() && typeId <= 0 &&
          DecodeDesignVersion(stream.fileVersion()).version == DesignFile::kFileVersion)
        stream.NoteDamage("a type filter entry of an unknown kind");
      continue;
    }
    filter.push_back(static_cast<uint32_t>(typeId) | bits);
  }
}

DesignFile::DesignFile(Scene& scene, Settings& settings, DesignHost* host)
    : path(UntitledName()),
      scene_(scene),
      settings_(settings),
      host_(host ? host : &defaultHost_) {}

DesignFile::~DesignFile() = default;

std::string DesignFile::UntitledName() {
  std::string name(GetResString(kStrUntitled));
  return name.empty() ? "Untitled" : name;
}

bool DesignFile::IsUntitledPath(std::string_view path) {
  return platform::EqualsNoCase(path, UntitledName());
}

// ---- Saving ---------------------------------------------------------------------------

bool DesignFile::WriteDesignFile(FileStream& file, bool packCustomData, bool sideBySide,
                                 std::string* tooLongKey) {
  static constexpr uint8_t kMark[2] = {0xFF, 0xFE};
  if (file.Write(kMark, sizeof kMark) != sizeof kMark) return false;
  PersistStream stream(&file, PersistStream::kWrite, packCustomData);
  if (packCustomData) stream.SetUniqueId(NewDesignPackageId());

  stream.WriteString("CustomDataOffset", kNoPackage);
  stream.WriteUInt("FileVersion", kFileVersion);
  settings_.SaveDesignSettings(stream);
  scene_.layers.Save(stream);
  WriteDesignObjectBlock(stream, scene_.Objects().UpdateOrder(), sideBySide);
  SaveTypeFilter(stream, scene_.Objects().typeFilter);
  DefaultProps::Save(stream);
  host_->SaveViewSettings(stream);
  file.WriteLine("[PriceList]=");
  const bool priceListWritten = priceList.Save(file);

  const uint64_t end = file.Tell();
  static constexpr uint8_t kFinal[2] = {0x0A, 0x00};
  if (file.Write(kFinal, sizeof kFinal) != sizeof kFinal) {
    LogError("Error writing final data to %s", NativeDisplayPath(file.path()).c_str());
    return false;
  }
  if (packCustomData) {
    file.Seek(end);
    CustomDataPackage package;
    const bool packed = package.Write(stream);
    unpackedFiles_ = package.skipped();
    if (!packed) {
      LogError("Error writing the custom data of %s", NativeDisplayPath(file.path()).c_str());
      return false;
    }
    if (file.Tell() != end) {
      char offset[32];
      std::snprintf(offset, sizeof offset, "%*llu", 16, static_cast<unsigned long long>(end));
      file.Seek(2);
      stream.WriteEntry("CustomDataOffset", offset);
    }
  }
  // The file took every byte, yet an entry was refused: it was too long for a line.
  if (stream.Failed() && !file.HadWriteError() && tooLongKey) *tooLongKey = stream.failedKey();
  return priceListWritten && !stream.Failed() && !file.HadWriteError();
}

void DesignFile::ReportSaveFailure(const std::string& requested, bool autoBackup, int error,
                                   const std::string& tooLongKey, const std::string& keptCopy) {
  const std::string target = NativeDisplayPath(requested);
  uint32_t id = kStrInUse;
  if (autoBackup) {
    if (host_->IsShuttingDown()) return;
    SuperFileMgr* files = GetSuperFileMgr();
    const bool readOnly = error == kSaveReadOnly || (files && files->IsReadOnly(requested));
    id = readOnly ? kStrReadOnly : kStrBackupFailed;
  } else {
    switch (error) {
      case kSaveReadOnly:
        id = kStrReadOnly;
        break;
      case kSaveInvalidPath:
        id = kStrInvalidName;
        break;
      case kSaveNoFolder:
        id = kStrNoFolder;
        break;
      case kSaveWriteFailed:
      case kSaveNoSpace:
        id = kStrDiskFull;
        break;
      case kSaveEntryTooLong:
        id = kStrEntryTooLong;
        break;
      default:
        break;
    }
  }
  std::string text = FormatMessageById(id, target);
  if (id == kStrEntryTooLong) {
    // The file's name, then the key of the value that did not fit.
    text = FillTextPlaceholder(text, tooLongKey);
  }
  // Where the design that could not be saved waits meanwhile.
  if (!keptCopy.empty()) text += FormatMessageById(kStrKeptCopy, NativeDisplayPath(keptCopy));
  LogError("%s", text.c_str());
  ShowMessageText(MessageKind::kError, text);
}

std::string DesignFile::WriteUnsavedCopy(bool packCustomData) {
  static int32_t counter = 0;
  const std::string folder = GetCustomDataFolder() + "temp\\";
  CreateFolderPath(folder);
  const std::string copy =
      folder + std::string(kUnsavedPrefix) + std::to_string(platform::CurrentProcessId()) + "_" +
      std::to_string(++counter) + "_" + GetFileTitle(IsUntitled() ? UntitledName() : path) +
      std::string(kExtension);
  int error = kSaveWriteFailed;
  std::string tooLongKey;
  return WriteTo(GetFullDataPath(copy), packCustomData, true, error, tooLongKey) ? copy
                                                                                 : std::string();
}

void DesignFile::KeepUnsavedCopy(const std::string& temp) {
  if (!unsavedCopy_.empty() && unsavedCopy_ != temp) RemoveFile(unsavedCopy_);
  unsavedCopy_ = temp;
  if (!temp.empty()) LogMessage("The unsaved design stays in %s", NativeDisplayPath(temp).c_str());
}

bool DesignFile::WriteTo(const std::string& target, bool pack, bool sideBySide, int& error,
                         std::string& tooLongKey) {
  // The design is written once, straight into a new file beside the target, which takes the
  // target's place in one step only when it is complete and on the disk.
  FileStream file;
  platform::FileStatus status = file.OpenReplacement(target, TextMode::kUtf16);
  error = kSaveWriteFailed;
  if (!status.ok()) {
    error = SaveErrorOf(status.error);
    return false;
  }
  if (!WriteDesignFile(file, pack, sideBySide, &tooLongKey)) {
    file.Close();
    if (!tooLongKey.empty()) error = kSaveEntryTooLong;
    return false;
  }
  const std::string temp = file.ReplacementPath();
  status = file.Commit();
  if (!status.ok()) {
    LogError("Error moving %s to %s", NativeDisplayPath(temp).c_str(),
             NativeDisplayPath(target).c_str());
    if (!status.message.empty()) LogError("Last: %s", status.message.c_str());
    error = SaveErrorOf(status.error);
    return false;
  }
  return true;
}

bool DesignFile::ConfirmCutObjects() {
  // Kept objects with a line longer than a design file takes: the file they came from is
  // damaged, and a save writes them cut. Nearly always there is none anywhere, and looking at
  // every object would wait on memory for each of a large design's.
  if (!OpaqueObject::AnyIncomplete()) return true;
  std::vector<std::pair<std::string, int>> kinds;
  for (Object* object : scene_.Objects().UpdateOrder()) {
    // The class is final: comparing the type costs far less than a cast that walks the
    // classes of each of a large design's objects.
    auto* kept =
        typeid(*object) == typeid(OpaqueObject) ? static_cast<OpaqueObject*>(object) : nullptr;
    if (!kept || !kept->incomplete()) continue;
    auto same = [&](const auto& kind) {
      return platform::EqualsNoCase(kind.first, kept->GetTypeName());
    };
    auto it = std::find_if(kinds.begin(), kinds.end(), same);
    if (it == kinds.end()) it = kinds.insert(kinds.end(), {kept->GetTypeName(), 0});
    ++it->second;
  }
  if (kinds.empty()) return true;
  std::string list;
  for (const auto& [kind, count] : kinds)
    list += "\n" + KindDisplayName(kind) + ": " + std::to_string(count);
  LogWarning("Saving cuts objects whose lines are too long:%s", list.c_str());
  return ShowMessageById(kStrCutObjects, MessageKind::kQuestionYesNo, list) == kAnswerYes;
}

bool DesignFile::SaveDesign(std::string_view requested, bool autoBackup, bool saveCopy,
                            bool packCustomData, bool addToRecentFiles) {
  BusyScope busy(saveCounter, scene_.Host());
  unpackedFiles_.clear();
  const bool pack = hasCustomData || packCustomData;
  const std::string target = GetFullDataPath(requested);
  if (target.empty()) {
    ReportSaveFailure(std::string(requested), autoBackup, kSaveInvalidPath);
    return false;
  }
  if (!incompleteSource_.empty() && SameFile(target, incompleteSource_)) {
    LogWarning("Not saving over %s: the design was not opened whole",
               NativeDisplayPath(target).c_str());
    ShowErrorById(kStrIncompleteSource, NativeDisplayPath(target));
    return false;
  }
  if (!autoBackup && !ConfirmCutObjects()) return false;
  if (autoBackup) CreateFolderPath(target);
  LogMessage("Saving %s%s", NativeDisplayPath(target).c_str(), autoBackup ? " (auto backup)" : "");

  const std::string helpText = host_->HelpBarText();
  host_->SetHelpBarText(autoBackup ? FormatMessageById(kStrSavingBackup, {})
                                   : FormatMessageById(kStrSaving, GetFileNameOfPath(target)));
  std::string tooLongKey;
  int error = kSaveNoFolder;
  bool saved = false;
  if (autoBackup || FolderExists(target)) {
    saved = WriteTo(target, pack, true, error, tooLongKey);
  } else {
    LogError("Cannot save %s: its folder does not exist", NativeDisplayPath(target).c_str());
  }
  host_->SetHelpBarText(helpText);
  if (!saved) {
    // What the target could not take is kept in the temporary folder (the latest one only),
    // when it can be written whole there; a design with an entry too long never can.
    std::string copy;
    if (error != kSaveEntryTooLong) {
      copy = WriteUnsavedCopy(pack);
      if (!copy.empty()) KeepUnsavedCopy(copy);
    }
    ReportSaveFailure(target, autoBackup, error, tooLongKey, copy);
    return false;
  }
  KeepUnsavedCopy({});
  // Temporary files that interrupted saves (of any program that has ended) left beside it.
  if (std::optional<fs::path> native = NativeFromPortable(target)) {
    if (const int removed = platform::RemoveStaleReplacements(native->parent_path()))
      LogMessage("Removed %d files of interrupted saves beside %s", removed, target.c_str());
  }

  if (!saveCopy) {
    if (addToRecentFiles && !platform::EqualsNoCase(target, path) &&
        !platform::EqualsNoCase(target, UntitledName())) {
      host_->AddToRecentFileList(target);
      path = target;
      needsSaveAs = false;
    }
    host_->UpdateUI();
    host_->SavePlantDefaults();
    scene_.modified = false;
  }
  if (!unpackedFiles_.empty()) {
    std::string list;
    for (const std::string& file : unpackedFiles_) list += "\n" + file;
    LogWarning("%s was saved without %zu of its custom files", NativeDisplayPath(target).c_str(),
               unpackedFiles_.size());
    ShowMessageById(kStrNotPacked, MessageKind::kWarning, list);
  }
  LogMessage("%s saved successfully", NativeDisplayPath(target).c_str());
  if (!autoBackup) host_->DesignSaved(target);
  return true;
}

// ---- Opening --------------------------------------------------------------------------

// What checking a design file found before anything of it is read into the scene.
struct DesignFile::OpenCheck {
  // Where the text begins (after the byte-order mark), whether it is UTF-16, where the
  // reading goes on after the version, and the package's offset (0: none).
  uint64_t textStart = 0;
  bool wide = true;
  uint64_t afterVersion = 0;
  uint64_t packageOffset = 0;
  DesignVersion version;
  // What shows the file is not as a save left it (empty while nothing does).
  std::string damage;
};

bool DesignFile::OpenDesign(std::string_view requested, bool showImportNotice,
                            bool addToRecentFiles) {
  BusyScope busy(loadCounter, scene_.Host());
  const std::string full = GetFullDataPath(requested);
  const std::string shown = NativeDisplayPath(full.empty() ? requested : full);
  LogMessage("Opening %s", shown.c_str());
  FileStream file;
  if (!OpenDesignForReading(full, shown, file)) return false;
  PersistStream stream(&file, PersistStream::kRead);
  OpenCheck check;
  if (!CheckDesignFile(file, stream, full, shown, check)) return false;
  ObjectBlockReport objectsRead;
  std::vector<uint32_t> typeFilter;
  LoadDesignBlocks(file, stream, check, shown, objectsRead, typeFilter);
  ResolveOpenedDesign(full, check.version, typeFilter, showImportNotice, addToRecentFiles);
  ReportOpenedDesign(full, shown, check, stream, file, objectsRead, addToRecentFiles);
  return true;
}

bool DesignFile::OpenDesignForReading(const std::string& full, const std::string& shown,
                                      FileStream& file) {
  // What stands there decides the message: a folder cannot be opened, an unreadable file
  // says why.
  const platform::FileStatus opened =
      full.empty() ? platform::FileStatus{platform::FileError::kInvalidPath, 0, {}}
                   : file.TryOpen(full, FileStream::kRead, TextMode::kDetect);
  if (opened.ok()) return true;
  if (!opened.message.empty()) LogMessage("%s", opened.message.c_str());
  // The reason the log has, in the user's words where there are any.
  uint32_t id = kStrOpenReason;
  switch (opened.error) {
    case platform::FileError::kAccessDenied:
      id = kStrNoReadPermission;
      break;
    case platform::FileError::kNotFound:
      id = kStrOpenMissing;
      break;
    case platform::FileError::kIsFolder:
      id = kStrOpenFolder;
      break;
    default:
      if (!full.empty() && PortablePathKind(full) == platform::PathKind::kOther)
        id = kStrOpenNotAFile;
      else if (opened.message.empty())
        id = kStrOpenError;
      break;
  }
  std::string text = FormatMessageById(id, shown);
  if (id == kStrOpenReason) text = FillTextPlaceholder(text, opened.message);
  LogError("%s", text.c_str());
  ShowMessageText(MessageKind::kError, text);
  return false;
}

namespace {

// Tells the user why a design of `version` is not opened.
void ReportRefusedVersion(const DesignVersion& version, uint32_t fileVersionRead, bool wide,
                          const std::string& full, const std::string& shown) {
  if ((version.revision >= 8 && version.revision <= 11) ||
      (version.major == 400 && version.revision < 12)) {
    ShowMessageById(kStrTooOld, MessageKind::kError);
  } else if (version.major == 200) {
    ShowErrorById(kStrOtherProduct, GetResString(kStrGardenEdition));
  } else if (version.major == 300) {
    ShowErrorById(kStrOtherProduct, GetResString(kStrLandscapeEdition));
  } else if (version.major == 500) {
    ShowErrorById(kStrOtherProduct, GetResString(kStrProEdition));
  } else if (version.major == 400) {
    ShowErrorById(kStrNewerVersion, GetAppShortName());
  } else if (fileVersionRead == 0 && !wide) {
    // No UTF-16 byte-order mark: another kind of file, or text in an encoding designs never
    // have (UTF-16 without its mark, big-endian). A file with the mark is read as a design
    // of some version no one supports.
    ShowErrorById(kStrNotADesign, shown);
  } else {
    ShowErrorById(kStrUnsupportedVersion, GetFileNameOfPath(full));
  }
}

}  // namespace

bool DesignFile::CheckDesignFile(FileStream& file, PersistStream& stream, const std::string& full,
                                 const std::string& shown, OpenCheck& check) {
  // Opening settled the encoding and left the position after the byte-order mark.
  check.textStart = file.Tell();
  check.wide = file.textMode() != TextMode::kAnsi;
  std::string text;
  if (stream.ReadString("CustomDataOffset", text)) {
    std::optional<uint64_t> offset = ParseOffset(text);
    if (offset) {
      check.packageOffset = *offset;
    } else {
      LogWarning("Ignoring the custom data offset \"%s\" of %s", text.c_str(), shown.c_str());
      check.damage = "an unreadable custom data offset";
    }
  }
  const uint32_t fileVersionRead = stream.ReadFileVersion();
  check.version = DecodeDesignVersion(fileVersionRead);
  if (!check.version.accepted) {
    ReportRefusedVersion(check.version, fileVersionRead, check.wide, full, shown);
    return false;
  }

  // The package is looked at only once the version is known to be one this program reads.
  check.afterVersion = file.Tell();
  if (check.packageOffset != 0 &&
      !IsPackageAt(file, stream, check.packageOffset, check.textStart, check.wide)) {
    LogWarning("No custom data package at offset %llu of %s",
               static_cast<unsigned long long>(check.packageOffset), shown.c_str());
    if (check.damage.empty()) check.damage = "a custom data offset that leads to no package";
    check.packageOffset = 0;
  }
  if (check.packageOffset != 0) {
    CustomDataPackage package;
    if (!package.Open(stream, check.packageOffset) && check.damage.empty())
      check.damage = "a custom data package that cannot be read";
  }
  // The text part must be as a save leaves it; without a package the file ends with the two
  // bytes 0A 00.
  const uint64_t size = file.Size();
  uint64_t textEnd = check.packageOffset;
  if (check.packageOffset == 0) {
    uint8_t last[2] = {0, 0};
    textEnd = size >= check.textStart + 2 ? size - 2 : check.textStart;
    file.Seek(textEnd);
    if (file.Read(last, 2) != 2 || last[0] != 0x0A || last[1] != 0x00) {
      if (check.damage.empty()) check.damage = "a missing end";
    }
  }
  if (std::string found = FindDamage(file, check.textStart, textEnd, check.wide);
      check.damage.empty() && !found.empty())
    check.damage = std::move(found);
  file.Seek(check.afterVersion);
  return true;
}

void DesignFile::LoadDesignBlocks(FileStream& file, PersistStream& stream, const OpenCheck& check,
                                  const std::string& shown, ObjectBlockReport& objectsRead,
                                  std::vector<uint32_t>& typeFilter) {
  ResetDocument();
  fileVersion = check.version.version;
  hasCustomData = check.packageOffset != 0;
  needsSaveAs = false;
  incompleteSource_.clear();
  if (check.version.revision < 16) {
    if (SuperFileMgr* files = GetSuperFileMgr()) files->LoadPathRemapTable(kPre2025RemapTable);
  }

  // In a file of this version every key stands where its reader looks for it: a key that
  // does not is damage, and the reads after it must still find theirs.
  stream.SetRepairKeys(check.version.version == kFileVersion);
  settings_.LoadDesignSettings(stream);
  scene_.layers.Load(stream);
  objectsRead.ended = true;  // without a table nothing is read, and nothing is missed
  if (ObjectTable* table = GetObjectTable()) {
    std::vector<Object*> loaded = ReadObjectBlock(stream, *table, ObjectReading(), &objectsRead);
    // Each insert goes in front of its equals: inserting from the back keeps the file's order.
    // One batch files them all into the ordered lists in a single merge.
    ObjectListBatch batch(scene_.Objects());
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
      if (*it != scene_.TerrainObject()) scene_.AddObject(*it);
    }
  } else {
    LogError("No object table: the objects of %s are not read", shown.c_str());
  }
  LoadTypeFilter(stream, scene_.Objects().typeFilter);
  if (scene_.TerrainObject()) {
    // The heights are never saved: the ground is rebuilt flat for the loaded lot, and the next
    // update writes the modifiers into it again.
    float width = 0.0f;
    float depth = 0.0f;
    GetDrawingSize(settings_, width, depth);
    host_->ResizeTerrain(width, depth);
  }
  // After the objects, so that they keep the handles they always had.
  AddCompass();
  scene_.BuildGrid();
  typeFilter = scene_.Objects().typeFilter;

  if (check.version.version == kFileVersion) DefaultProps::Load(stream);
  host_->LoadViewSettings(stream);
  // The head where the reading stands (also damaged, when the stream repairs keys), else
  // further on.
  bool priceListFound = stream.ReadValue("[PriceList]");
  if (!priceListFound) {
    stream.SetSeekNextKey(true);
    priceListFound = stream.ReadValue("[PriceList]");
  }
  if (priceListFound) priceList.Load(file, check.packageOffset ? check.packageOffset : UINT64_MAX);
}

ObjectBlockOptions DesignFile::ObjectReading() {
  ObjectBlockOptions options;
  options.keepUnreadable = true;
  options.existingObject = [this](std::string_view className) -> Object* {
    return platform::EqualsNoCase(className, "Terrain") ? scene_.TerrainObject() : nullptr;
  };
  // A second object of a kind the design holds once is not taken.
  auto singleTypes = std::make_shared<std::vector<int32_t>>();
  options.accept = [this, singleTypes](Object& object) {
    if (!(object.flags & Object::kSingleInstance)) return true;
    const int32_t typeId = object.GetTypeId();
    for (int32_t seen : *singleTypes) {
      if (seen == typeId) return false;
    }
    for (Object* existing : scene_.Objects().UpdateOrder()) {
      if (existing != &object && existing->IsKindOf(typeId)) return false;
    }
    singleTypes->push_back(typeId);
    return true;
  };
  return options;
}

void DesignFile::ResolveOpenedDesign(const std::string& full, const DesignVersion& version,
                                     const std::vector<uint32_t>& typeFilter, bool showImportNotice,
                                     bool addToRecentFiles) {
  path = full;
  const std::string templateFolder(GetResString(kStrTemplateFolder));
  if (!templateFolder.empty() && ContainsNoCase(path, templateFolder)) {
    path = UntitledName();
  }
  host_->ReloadBackgroundPicture();
  host_->UpdateUI();
  for (int pass = 0; pass < updatePassesAfterOpen; ++pass) {
    scene_.Tick();
    loadFrame = scene_.Host().FrameNumber();
  }
  if (version.version == kFileVersion) {
    scene_.Objects().typeFilter = typeFilter;
  } else {
    scene_.Objects().typeFilter.clear();
  }

  if (addToRecentFiles && !IsUntitled() && !host_->IsEditingEmbeddedDesign()) {
    host_->AddToRecentFileList(path);
  }
  scene_.modified = false;
  lastBackupTime = scene_.Host().FrameClock();

  if (version.version < kFileVersion && !IsUntitled()) {
    if (showImportNotice) {
      ShowMessageById(kStrImportDone, MessageKind::kInformation, GetAppShortName());
    }
    const PathParts parts = SplitPath(path);
    if (version.major == 400 && ContainsNoCase(path, GetUserDataFolder())) {
      // An older design of the family becomes a document of this program beside it; when
      // such a document exists already the next save asks for a name instead of replacing it.
      path = parts.drive + parts.folder + parts.name + std::string(kExtension);
      std::optional<fs::path> native = NativeFromPortable(path);
      std::error_code error;
      needsSaveAs = native && fs::exists(*native, error);
    } else {
      path = UntitledName();
    }
    scene_.modified = true;
    modifiedTime = scene_.Host().FrameClock();
    changedSinceBackup = true;
  }
  fileVersion = kFileVersion;
}

namespace {

// "\n<kind>" for each kind, in the user's words, for a message; the log's names in `logged`.
std::string KindList(const std::vector<std::string>& kinds, std::string* logged = nullptr) {
  std::string shown;
  for (const std::string& kind : kinds) {
    shown += "\n" + KindDisplayName(kind);
    if (logged) *logged += "\n" + kind;
  }
  return shown;
}

}  // namespace

void DesignFile::ReportOpenedDesign(const std::string& full, const std::string& shown,
                                    const OpenCheck& check, const PersistStream& stream,
                                    const FileStream& file, const ObjectBlockReport& objectsRead,
                                    bool addToRecentFiles) {
  // A design that did not open whole must never replace its file as if it were complete:
  // File Save asks for a new name, and the file itself is never saved over.
  std::string damage = check.damage;
  if (damage.empty() && stream.damaged()) damage = stream.damage();
  if (damage.empty() && file.HadTextError()) damage = "broken UTF-16 text";
  if (damage.empty() && !objectsRead.ended) damage = "the objects block has no end";
  if (!damage.empty()) {
    LogWarning("%s is damaged (%s): opened as far as it could be read", shown.c_str(),
               damage.c_str());
    // The objects kept as read are named: nothing of them is lost, but nothing of them shows.
    std::string text = FormatMessageById(kStrDamaged, GetFileNameOfPath(full));
    if (!objectsRead.refusedKinds.empty())
      text += FormatMessageById(kStrDamagedObjectsKept, KindList(objectsRead.refusedKinds));
    ShowMessageText(MessageKind::kWarning, text);
  }
  if (!objectsRead.unknownKinds.empty()) {
    // No build has these kinds, but every line of them may be sound: kept, and saved back.
    std::string kinds;
    const std::string shownKinds = KindList(objectsRead.unknownKinds, &kinds);
    LogWarning("%s holds objects of kinds no build has, kept as read:%s", shown.c_str(),
               kinds.c_str());
    if (addToRecentFiles) ShowMessageById(kStrUnknownKindsKept, MessageKind::kWarning, shownKinds);
  }
  if (!objectsRead.unopenedKinds.empty()) {
    // Kept as they were read, and saved with the design: nothing to fear for the file.
    std::string kinds;
    const std::string shownKinds = KindList(objectsRead.unopenedKinds, &kinds);
    LogWarning("%s holds %zu objects of kinds this build cannot open, kept as read:%s",
               shown.c_str(), objectsRead.unopenedCount, kinds.c_str());
    // The user who opened the design hears why they do not show; opens the program makes by
    // itself (a template, an automatic test, a copy to edit) only log it.
    if (addToRecentFiles) ShowMessageById(kStrUnopenedKindsKept, MessageKind::kWarning, shownKinds);
  }
  if (!damage.empty()) {
    needsSaveAs = true;
    incompleteSource_ = full;
  }
  lastDamage = damage;

  if (addToRecentFiles && !host_->IsEditingEmbeddedDesign() && settings_.TerrainResIndex == 1) {
    ShowMessageById(kStrTerrainOff, MessageKind::kWarning);
  }
  host_->LayoutPanels();
  host_->UpdateUI();
}

namespace {

constexpr std::string_view kRecoveryMark = "_recovery_";

// When `fileName` is one of `title`'s recovery copies ("<title>_recovery_<stamp>[_<n>]" and
// the document extension, compared without case), its age as (stamp, n); nothing otherwise.
std::optional<std::pair<std::string, int32_t>> RecoveryCopyAge(const std::string& fileName,
                                                               const std::string& title) {
  constexpr size_t kStampLength = 19;  // "YYYY-MM-DD_HH-MM-SS"
  const std::string prefix = title + std::string(kRecoveryMark);
  const std::string extension(DesignFile::kExtension);
  if (fileName.size() < prefix.size() + kStampLength + extension.size()) return std::nullopt;
  if (!StartsWithNoCase(fileName, prefix)) return std::nullopt;
  if (!platform::EqualsNoCase(fileName.substr(fileName.size() - extension.size()), extension))
    return std::nullopt;
  const std::string stamp = fileName.substr(prefix.size(), kStampLength);
  for (size_t i = 0; i < stamp.size(); ++i) {
    const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
    if (separator ? (stamp[i] != '-' && stamp[i] != '_') : (stamp[i] < '0' || stamp[i] > '9'))
      return std::nullopt;
  }
  std::string_view rest(fileName);
  rest = rest.substr(prefix.size() + kStampLength,
                     fileName.size() - prefix.size() - kStampLength - extension.size());
  int32_t n = 1;
  if (!rest.empty()) {
    if (rest.front() != '_') return std::nullopt;
    auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  }
  return std::make_pair(stamp, n);
}

}  // namespace

std::string DesignFile::RecoveryCopyPath() const {
  std::string folder = IsUntitled() ? settings_.GetAutoBackupFolder() : GetFullFolderOfPath(path);
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  const std::string title = GetFileTitle(IsUntitled() ? UntitledName() : path);
  const std::string stamp = LocalTimeStamp();
  // Copies within one second (program runs that end at once) each get their own name, after
  // the last one of that second.
  int32_t n = 1;
  std::error_code error;
  if (std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(folder))) {
    for (const auto& entry : fs::directory_iterator(*native, error)) {
      auto age = RecoveryCopyAge(entry.path().filename().string(), title);
      if (age && age->first == stamp && age->second < 1000) n = std::max(n, age->second + 1);
    }
  }
  return folder + title + std::string(kRecoveryMark) + stamp +
         (n == 1 ? std::string() : "_" + std::to_string(n)) + std::string(kExtension);
}

bool DesignFile::WriteRecoveryCopy(std::string* written) {
  // While a design is read the scene is half made; while one is written the objects are whole
  // (a save only reads them), and the copy is written from them, apart from the save's own
  // half-written file. A copy being written is not written again from inside itself.
  if (loadCounter > 0 || writingRecoveryCopy_ || !scene_.modified) return false;
  writingRecoveryCopy_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{writingRecoveryCopy_};
  const std::string target = RecoveryCopyPath();
  // A copy of the design as it is, and nothing else: no wait cursor, help bar or message
  // (the program is ending, maybe from inside a paint), no package (its writers may reach
  // the renderer; the copy's references resolve from the packages unpacked on this machine).
  ++saveCounter;
  CreateFolderPath(target);
  LogMessage("Saving %s (recovery copy)", target.c_str());
  int failure = kSaveWriteFailed;
  std::string tooLongKey;
  // One thread: the program may be ending from a fault.
  const bool saved = WriteTo(target, false, false, failure, tooLongKey);
  --saveCounter;
  if (!saved) {
    LogError("The recovery copy %s could not be written", target.c_str());
    return false;
  }
  LogMessage("%s saved successfully", target.c_str());
  if (written) *written = target;
  // Only the newest few copies of this design stay: the stamps sort by age.
  std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(target));
  if (!native) return true;
  const std::string title = GetFileTitle(IsUntitled() ? UntitledName() : path);
  std::vector<std::pair<std::pair<std::string, int32_t>, fs::path>> copies;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(native->parent_path(), error)) {
    if (!entry.is_regular_file(error)) continue;
    if (auto age = RecoveryCopyAge(entry.path().filename().string(), title))
      copies.push_back({*age, entry.path()});
  }
  std::sort(copies.begin(), copies.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = kRecoveryCopiesKept; i < copies.size(); ++i) {
    LogMessage("Deleting old recovery copy %s", copies[i].second.filename().string().c_str());
    fs::remove(copies[i].second, error);
  }
  return true;
}

bool DesignFile::QuerySaveChanges(uint32_t messageId) {
  if (!scene_.modified) return true;
  const int answer = ShowMessageById(messageId, MessageKind::kQuestionYesNoCancel);
  if (answer == kAnswerNo) return true;
  if (answer != kAnswerYes) return false;
  std::string target = path;
  if (IsUntitled() || needsSaveAs) {
    if (!host_->AskSaveAsPath(target)) return false;
  }
  while (!SaveDesign(target, false, false, false, true)) {
    if (!host_->AskSaveAsPath(target)) return false;
  }
  return true;
}

}  // namespace caldrix
