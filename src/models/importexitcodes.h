#pragma once

// The exit codes of the model converter program (caldrix-import) and what the program that
// starts it reads from them. 1 is the starting side's own: the converter could not be
// started, its exit code could not be read, or it wrote no model.
namespace caldrix {

inline constexpr int kImportExitSuccess = 0;
inline constexpr int kImportExitFailed = 1;
inline constexpr int kImportExitUsage = 2;
inline constexpr int kImportExitSourceUnreadable = 3;
inline constexpr int kImportExitSourceInvalid = 4;
inline constexpr int kImportExitEmptyModel = 5;
// The two codes for a destination that cannot be written.
inline constexpr int kImportExitFolderNotWritable = 11;
inline constexpr int kImportExitFileNotWritable = 12;

// The converter's log line of a texture it left out because the model named a file outside
// the model's own folder, followed by the name as the model gives it; the importing program
// reports those names.
inline constexpr char kLeftOutMark[] = "Texture outside the model's folder left out: ";

}  // namespace caldrix
