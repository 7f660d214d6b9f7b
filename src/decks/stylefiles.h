#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/prop.h"

namespace caldrix {
class PersistStream;
}

// The ".sty" style files of a library folder as decks and railings offer them on their pages.

namespace caldrix {

// The data paths of the ".sty" files of the library's `folder`, by name.
std::vector<std::string> ListStyleFiles(std::string_view folder);

// The style row `rowId` (caption string `captionText`): the folder's styles by name (a name
// stands for its file in `folder`); a style from elsewhere (the user's own) shows as the
// list's last entry, by its path.
Prop StyleFileRow(int32_t rowId, uint32_t captionText, std::string_view folder,
                  const std::string& style);

// A style named by its title alone means the file of that title in `folder`.
std::string StyleFilePath(std::string_view folder, const std::string& text);

// Reads the style file at `path` through `read`. False, after the message that names the
// file, when it cannot be opened (an empty path too).
bool ReadStyleFile(std::string_view path, const std::function<void(PersistStream&)>& read);
// Writes the style file at `path` through `write` into a replacement file that takes the old
// file's place only when whole. False, after the message that names the file, when it cannot
// be written; the old file is then unchanged.
bool WriteStyleFile(std::string_view path, const std::function<void(PersistStream&)>& write);

// "Save Style...": asks for a style file in `customFolder` below the custom data folder (made
// when missing) until the user names one inside it, each path elsewhere refused with a
// message naming the folder. The full path in `path`; false when the user cancels.
bool AskCustomStylePath(std::string_view customFolder, std::string& path);

}  // namespace caldrix
