/*
 * Runs the designer and the picture editor as separate processes and exchanges work with them
 * through temporary files. EditDesign and EditPictureInEditor prepare a working copy and a status
 * file name, pass both on the command line, block in RunProcessAndWait, and then learn the outcome
 * from ReadStatusLine. NoteEditedDesignSaved is the other end of the design exchange: the instance
 * started with "-editdesign" writes the "1" that EditDesign waits for. The status file is deleted
 * after each run, while a successfully edited design is left to the caller.
 */
#include "app/companionprograms.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>

#include "foundation/log.h"
#include "objects/resourceinfo.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/filestream.h"
#include "persist/fileutils.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/startupoptions.h"
#include "persist/textcodec.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/text.h"
#include "render/textures/texutils.h"

namespace caldrix {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kStrOpenError = 6138;  // "Chyba při otevření %s"
// The status line keeps what a line buffer of 260 characters holds.
constexpr size_t kStatusLineLimit = 259;
// Whatever follows the first line is never read.
constexpr size_t kStatusReadLimit = 4 * (kStatusLineLimit + 1) + 3;
// The folder into which a design's custom-data package is unpacked: this text, an id, "_",
// a number, "\" and the rest of the path.
constexpr std::string_view kUnpackedDesignFolder = "Custom Data\\scene\\custom";

// A portable path as the companion, a program of this system, names it.
std::string Native(std::string_view path) { return NativeDisplayPath(path); }

// Does nothing for an empty or unconvertible path and ignores a failed removal, so callers may
// pass names for which no file was ever made.
void DeleteFile(std::string_view path) {
  if (path.empty()) return;
  std::error_code error;
  if (const std::optional<fs::path> native = NativeFromPortable(path)) fs::remove(*native, error);
}

// The command line as the user reads it in a message: every part in double quotes.
std::string CommandLineText(const fs::path& program, const std::vector<std::string>& arguments) {
  std::string text = "\"" + program.string() + "\"";
  for (const std::string& argument : arguments) text += " \"" + argument + "\"";
  return text;
}

// The run-time's wide-string-to-integer reading: leading blanks, an optional sign, decimal
// digits; 0 when none follow.
int ReadLeadingInteger(std::string_view text) {
  size_t at = text.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string_view::npos) return 0;
  bool negative = false;
  // The sign is taken by hand because std::from_chars does not accept "+".
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  int value = 0;
  const char* begin = text.data() + at;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // A number too large for int also ends here and reads as 0.
  if (error != std::errc()) return 0;
  return negative ? -value : value;
}

// The position of `part` in `text` compared without regard to case; npos when absent.
size_t FindNoCase(std::string_view text, std::string_view part) {
  // The sum is compared, not a difference of sizes, which would wrap around when `part` is longer
  // than `text`.
  for (size_t at = 0; at + part.size() <= text.size(); ++at)
    if (platform::EqualsNoCase(text.substr(at, part.size()), part)) return at;
  return std::string_view::npos;
}

// A start beyond the end comes back unchanged, so callers can step over a separator without
// testing the length first.
size_t SkipDigits(std::string_view text, size_t at) {
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

// The saved picture gets the description of the picture it was made from, unless it has one.
void CopyResourceInfo(std::string_view source, const std::string& saved) {
  ResourceInfoTable* table = GetResourceInfoTable();
  if (!table) return;
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* entry = FindResourceInfo(*table, source, kFileKindPicture, &folder);
  // The entry is copied only when the folder has exactly two more columns than the entry has
  // values: 3 values need 5 columns.
  if (!entry || entry->values.empty() || !folder ||
      folder->columns.size() != entry->values.size() + 2)
    return;
  // A description table holding just this one entry, under the columns of the source's folder.
  ResourceInfoFolder copy;
  copy.folder = folder->folder;
  copy.kind = folder->kind;
  copy.columns = folder->columns;
  copy.entries = {*entry};
  const PathParts parts = SplitPath(saved);
  const std::string info = parts.drive + parts.folder + parts.name + ".inf";
  // A description that already stands beside the saved picture is kept; only a missing one is
  // written.
  if (PortablePathKind(info) != platform::PathKind::kMissing) return;
  if (!WriteResourceInfo(*table, info, copy)) LogWarning("Could not write %s", info.c_str());
}

}  // namespace

fs::path CompanionProgramPath(std::string_view partialName) {
  const std::string path = GetProgramFolder() + std::string(partialName) + ".exe";
  // When the path cannot be converted, its raw text is returned, so the caller still has something
  // to show in an error message.
  return NativeFromPortable(path).value_or(fs::path(path));
}

fs::path DesignerProgramPath() {
  const std::string& partial = GetInstallation().DesignerAppPartial;
  // With no designer named, this same program is started as the designer.
  if (partial.empty()) return platform::ExecutablePath();
  return CompanionProgramPath(partial);
}

bool NoteEditedDesignSaved(const StartupOptions& options, std::string_view saved) {
  // Both names are set only in a session started for an edit request; in others a save has nobody
  // to tell.
  if (options.EditTempFile.empty() || options.EditDesignFile.empty()) return false;
  const std::optional<fs::path> written = NativeFromPortable(saved);
  std::error_code error;
  // Compares the files on disk, so two spellings of one file match. An error, such as a missing
  // file, counts as a different file.
  if (!written || !fs::equivalent(*written, fs::path(options.EditDesignFile), error)) return false;
  if (!platform::WriteFileAtomic(fs::path(options.EditTempFile), "1\r\n").ok()) {
    LogError("Edit status %s could not be written", options.EditTempFile.c_str());
    return false;
  }
  LogMessage("Edited design saved; status written to %s", options.EditTempFile.c_str());
  return true;
}

// Blocks until the companion ends. `failure` may be null and is filled only when the result is
// false, either because the start failed or because the wait did.
bool RunProcessAndWait(CompanionFrame& frame, const fs::path& program,
                       const std::vector<std::string>& arguments, bool minimize,
                       StartFailure* failure) {
  platform::Process process;
  // The companion starts in the program folder; ours stays where it is.
  const fs::path folder = platform::ProgramFolder().value_or(fs::path());
  if (!process.Start(program, arguments, folder)) {
    if (failure) *failure = {process.errorCode(), process.errorText()};
    return false;
  }
  // Minimized only after a successful start, so a failed one leaves the frame as it was.
  // RestoreFrame then runs whether or not the wait succeeded.
  if (minimize) frame.MinimizeFrame();
  const bool ended = process.Wait([&frame] { frame.PumpWithoutInput(); });
  if (minimize) frame.RestoreFrame();
  if (!ended && failure) *failure = {process.errorCode(), process.errorText()};
  return ended;
}

// Tries three encodings: UTF-16 little-endian when the file starts with FF FE, UTF-8 when the
// bytes are valid as such, otherwise the ANSI code page. A file that cannot be opened gives the
// same empty result as an empty line.
std::string ReadStatusLine(std::string_view path) {
  FileStream file;
  // Raw bytes: the encoding is decided here.
  if (!file.Open(path, FileStream::kRead, TextMode::kAnsi)) return {};
  std::string bytes(kStatusReadLimit, '\0');
  // Cut to the bytes really read, so that the zero fill is not taken for text.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  std::string line;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    std::u16string units;
    // An odd byte at the end is left out, as it makes no whole unit.
    for (size_t at = 2; at + 1 < bytes.size() && units.size() < kStatusLineLimit; at += 2) {
      const char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[at]) |
                                                  static_cast<uint8_t>(bytes[at + 1]) << 8);
      if (unit == u'\n' || unit == u'\r') break;
      units.push_back(unit);
    }
    detail::AppendUtf16AsUtf8(line, units.data(), units.size());
    return line;
  }
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  text = text.substr(0, text.find_first_of("\r\n"));
  const std::string sanitized = platform::SanitizeUtf8(text);
  // Sanitizing changes nothing in valid UTF-8, so a difference means the bytes are in another
  // encoding.
  if (sanitized == text) {
    // Cut by characters as the wide text is, never inside one.
    line = sanitized.substr(0, detail::Utf8PrefixForUtf16Units(sanitized, kStatusLineLimit));
  } else {
    text = text.substr(0, kStatusLineLimit);
    detail::AppendAnsiAsUtf8(line, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  return line;
}

// On true, `tempDesign` names the edited file and the caller must remove it. On false the file is
// gone, though the string may still hold its name.
bool EditDesign(CompanionFrame& frame, std::string_view source, std::string& tempDesign) {
  tempDesign = MakeUniqueTempFileName(".tmp");
  if (tempDesign.empty()) return false;
  bool copied = false;
  if (!source.empty()) {
    const std::string relative = MakeRelativeDataPath(source);
    const std::optional<fs::path> from =
        relative.empty() ? std::nullopt : NativeFromPortable(GetFullDataPath(relative));
    const std::optional<fs::path> to = NativeFromPortable(tempDesign);
    std::error_code error;
    copied = from && to && fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, error);
  }
  // A new design: the designer gets a name that holds no file.
  if (!copied) DeleteFile(tempDesign);
  const std::string status = MakeUniqueTempFileName(".tmp");

  const InstallationConstants& installation = GetInstallation();
  const fs::path designer = DesignerProgramPath();
  // The order is the one CmdLine::ParseParam expects after "editdesign": status file, caller's
  // name, design.
  const std::vector<std::string> arguments = {"-editdesign", Native(status),
                                              installation.PhotoAppFull, Native(tempDesign)};
  StartFailure failure;
  int result = 0;
  if (!RunProcessAndWait(frame, designer, arguments, true, &failure)) {
    ShowErrorById(kStrOpenError, StringPrintf("err=%d (%s), path=\"%s\", parms=%s", failure.code,
                                              failure.text.c_str(), designer.c_str(),
                                              CommandLineText(designer, arguments).c_str()));
  } else {
    // A missing or empty status file reads as 0, which means the design was not saved.
    result = ReadLeadingInteger(ReadStatusLine(status));
  }
  DeleteFile(status);
  if (result == 1) {
    FileStream design;
    // The status alone is not enough; the design must also open for reading.
    if (design.Open(tempDesign, FileStream::kRead, TextMode::kDetect)) return true;
    LogError("AppWin::EditDesign: Error reading %s (%s)", tempDesign.c_str(), std::strerror(errno));
  }
  DeleteFile(tempDesign);
  return false;
}

bool ProposePictureDestination(std::string_view picture, std::string_view customData,
                               std::string_view programFolder, std::string& folder,
                               std::string& file) {
  const std::string pictureFolder = GetFullFolderOfPath(picture);
  folder = std::string(customData);
  file = std::string(picture);
  // Custom data is tested first, so a custom folder inside the program folder is not treated as
  // library.
  if (!StartsWithNoCase(pictureFolder, customData)) {
    if (!StartsWithNoCase(pictureFolder, programFolder)) {
      folder = pictureFolder;
    } else {
      // The part of the folder after "<program folder>data\".
      const size_t libraryStart = programFolder.size() + 5;
      if (pictureFolder.size() <= libraryStart) return false;
      // With program folder "P\" and custom data "C\", "P\data\Img\a.jpg" has its library part at
      // 2 + 5 = 7, giving folder "C\Img\Custom\" and file "C\Img\Custom\a.bmp".
      folder = std::string(customData) + pictureFolder.substr(libraryStart) + "Custom\\";
      std::string extension = GetResourcePathExtension(picture);
      if (platform::EqualsNoCase(extension, ".jpg")) extension = ".bmp";
      if (platform::EqualsNoCase(extension, ".dds")) extension = ".tga";
      file = folder + GetFileTitle(picture) + extension;
    }
  } else {
    folder = pictureFolder;
    const size_t unpacked = FindNoCase(pictureFolder, kUnpackedDesignFolder);
    if (unpacked != std::string::npos) {
      // For "...\custom12_3\Img\" this skips "12", then "_" and "3", leaving "\Img\". Only
      // `folder` changes; `file` keeps the picture's own path.
      size_t at = SkipDigits(pictureFolder, unpacked + kUnpackedDesignFolder.size());
      at = SkipDigits(pictureFolder, at + 1);
      // The rest begins with "\": the same place under the custom data folder.
      std::string_view rest =
          std::string_view(pictureFolder).substr(std::min(at, pictureFolder.size()));
      if (rest.starts_with("\\")) rest.remove_prefix(1);
      folder = std::string(customData) + std::string(rest);
    }
  }
  if (platform::EqualsNoCase(GetResourcePathExtension(file), ".cxt"))
    file = GetFullFolderOfPath(file) + GetFileTitle(file) + ".png";
  return true;
}

std::string EditPictureInEditor(CompanionFrame& frame, std::string_view source, bool symbol) {
  const std::string relative = MakeRelativeDataPath(source);
  if (relative.empty()) return {};
  const std::string sourcePath = SplitResourcePath(relative);
  const std::string picture = GetFullDataPath(sourcePath);
  std::string folder;
  std::string proposed;
  if (!ProposePictureDestination(picture, GetCustomDataFolder(), GetProgramFolder(), folder,
                                 proposed))
    return {};
  CreateFolderPath(folder);
  // The editor works on this copy; the proposed name only tells it where to save.
  const std::string copy = MakeUniqueTempFileName(".tga");
  if (copy.empty() || !SaveTextureSpecImage(copy, sourcePath)) {
    DeleteFile(copy);
    return {};
  }
  const std::string status = MakeUniqueTempFileName(".tmp");
  // Done only now, since the proposal and CreateFolderPath used the folder with its backslash.
  RemoveTrailingBackslash(folder);

  const InstallationConstants& installation = GetInstallation();
  const fs::path editor = CompanionProgramPath(installation.PicEdAppPartial);
  const std::vector<std::string> arguments = {
      "-exec",        Native(status),   installation.PhotoAppFull,
      Native(folder), Native(proposed), Native(copy)};
  StartFailure failure;
  if (!RunProcessAndWait(frame, editor, arguments, false, &failure)) {
    ShowErrorById(kStrOpenError, StringPrintf("%s (%s)", editor.c_str(), failure.text.c_str()));
    DeleteFile(status);
    DeleteFile(copy);
    return {};
  }
  const std::string line = ReadStatusLine(status);
  DeleteFile(status);
  DeleteFile(copy);
  // An empty line means that no saved file was reported.
  if (line.empty()) return {};
  // The editor names the file natively; a data path also does.
  const std::string saved =
      line.starts_with('/') ? PortableFromNative(line) : GetFullDataPath(line);
  CopyResourceInfo(sourcePath, saved);
  // Textures are reloaded before the preview is drawn, so that it can show the new picture.
  frame.ReloadTexturesInFolder(saved);
  frame.RenderPreview(saved, symbol);
  return saved;
}

}  // namespace caldrix
