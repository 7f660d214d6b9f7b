#pragma once

#include <string_view>

// Whole files on the clipboard under one of the program's own formats (styles, materials and
// other records that are kept as files). Paths are data paths (datapaths.h). UI thread only.

namespace caldrix {

// Puts the file's bytes on the clipboard under `format`. False when the file cannot be read
// or the clipboard refuses it (it keeps what it held then).
bool CopyFileToClipboard(std::string_view path, std::string_view format);

// Writes the clipboard's block of `format` to the file, replacing it whole or not at all.
// False when the clipboard holds no such block (another program's data, none, an empty
// block) or the file cannot be written; a file that was not written completely never stays.
bool PasteClipboardToFile(std::string_view path, std::string_view format);

}  // namespace caldrix
