#pragma once

#include <filesystem>
#include <string>

#include "photo/backpicture.h"

namespace caldrix {

class Settings;

// The outcome of a background photo import.
enum class PhotoImportResult {
  kImported,    // copied, named by "BackPicTex" and loaded
  kCancelled,   // the user chose no file
  kCopyFailed,  // the photo could not be copied into the custom picture folder
  kUnreadable,  // the photo could not be read: "BackPicTex" and the picture stay as they were
};

// The custom folder of background photos (a portable folder path ending with "\").
std::string BackgroundPhotoFolder();

// Copies the photo `source` into the custom folder of background photos, makes it the
// design's background picture ("BackPicTex", stored relative to the user-data folder) and
// loads it. A photo the picture readers cannot read leaves the design's picture as it was.
// Shows no message; the caller says what happened.
PhotoImportResult ImportBackgroundPhoto(const std::filesystem::path& source, Settings& settings,
                                        BackPicture& picture);

}  // namespace caldrix
