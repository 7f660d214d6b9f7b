#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// File chores that many commands share. Paths are portable (datapaths.h).

namespace caldrix {

// A new, empty file "<custom data folder>temp\temp<n>_<ms><extension>" (the extension with
// its dot, such as ".tmp"), created exclusively so that no existing file is ever truncated
// and no two callers get the same name; the caller owns and later removes it. The "temp"
// folder is created when missing. Empty (with a log line) when no name could be created
// after 50 attempts.
std::string MakeUniqueTempFileName(std::string_view extension);

// Creates the file `path` holding `bytes` only when no file stands there yet (exclusively, so
// of two callers only one succeeds). False when it exists or cannot be created; `existed`
// (may be null) tells the first case apart.
bool CreateNewFile(std::string_view path, std::string_view bytes, bool* existed = nullptr);

// The local date and time as "YYYY-MM-DD_HH-MM-SS", for file names that sort by age.
std::string LocalTimeStamp();

// True when the folder of `path` lies in the user's custom data folder; never for a path
// with a ".." component.
bool IsCustomDataPath(std::string_view path);

// False for NUL, tab and " * / : < > ? \ |.
bool IsValidFileNameChar(char32_t c);
// Removes / \ : * " < > | ? and then white space at both ends.
void RemoveInvalidFileNameChars(std::string& name);

// Shows the folder browser with `title`. Cancel: false and `path` unchanged. Otherwise
// `path` becomes the chosen folder (portable form) and the answer is whether there is one.
bool BrowseForFolder(std::string& path, std::string_view title);

// Copies the picture `path` into `destinationFolder` as `prefix` + its file name, replacing
// an older copy, making it writable and touching its time. A path without folder, or one
// that does not exist, is looked for in `sourceFolder`. Returns the copy's stored path (the
// caller loads its texture afresh), or empty when the path is not a picture, cannot be
// found or cannot be copied.
std::string ImportTextureFile(std::string_view path, std::string_view sourceFolder,
                              std::string_view destinationFolder, std::string_view prefix);

// Offers to open an exported `file` in the spreadsheet program (question `questionId`), when
// the desktop's program for ".xls" files is one; otherwise shows nothing.
void OpenInSpreadsheetProgram(uint32_t questionId, std::string_view file);
// Asks whether to open an exported `file` (message 9643) and opens it with the desktop's
// program for it; error 9644 when there is none.
void OpenFileWithAssociatedProgram(std::string_view file);

// Deletes every file (not sub-folder) of `folder`, logging "Deleting %s" for each; failures
// are ignored.
void DeleteFilesInFolder(std::string_view folder);

// Sets the last-write time of an existing file to now. False when the file is missing or
// its time cannot be set.
bool TouchFile(std::string_view path);

// Tells the user that writing `path` failed, by the likely cause: 7033 when the file is
// read-only, 7032 (check the path and name) when it, or a new file beside it, could be
// written, else 6208 (another program may be using it). Then logs "Last: <reason>" with the
// system's reason for the last failed call.
void ReportFileWriteError(std::string_view path);

}  // namespace caldrix
