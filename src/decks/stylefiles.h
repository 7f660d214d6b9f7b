#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/prop.h"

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

}  // namespace caldrix
