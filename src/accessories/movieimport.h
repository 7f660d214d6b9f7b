#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace caldrix {

enum class MovieImportResult { kImported, kUnplayable, kCopyFailed };

// Copies the video `source` into the custom data folder's "movie\Custom\" (under a name of
// its own when another file there has its name), checks that it plays, and lists it in the
// program's movie list. `dataPath` receives its data path. An unplayable copy is removed;
// `errorCode` receives the decoder's code for it.
MovieImportResult ImportMovie(const std::filesystem::path& source, std::string* dataPath,
                              int32_t* errorCode = nullptr);

// Whether a movie player can open the video at data path `path`; `errorCode` (may be null)
// receives the decoder's code when not.
bool IsValidMovieFile(const std::string& path, int32_t* errorCode = nullptr);

// The video import: the file dialog, the import and its message. True with the imported
// movie's data path in `dataPath`; false when cancelled or failed (the user was told).
bool RunMovieImport(std::string* dataPath);

}  // namespace caldrix
