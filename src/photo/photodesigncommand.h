#pragma once

#include <string>
#include <string_view>

namespace caldrix {

class PhotoDesign;

// Embedded designs from design files: their bytes, and a new embedded design over the photograph.

// The bytes of the file at the data path `path`, exactly as stored; false when it cannot be
// read (nothing is shown).
bool ReadDesignBytes(std::string_view path, std::string& bytes);

// A new embedded design holding `bytes`, its objects centred over the photograph (over the
// origin without one). Not in the scene. Null without an object table.
PhotoDesign* MakePhotoDesign(std::string bytes);

}  // namespace caldrix
