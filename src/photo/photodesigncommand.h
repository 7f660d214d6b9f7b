#pragma once

#include <string>
#include <string_view>

namespace caldrix {

class PhotoDesign;

// Embedded designs from design files: their bytes, and a new embedded design over the photograph.

// The bytes of the file at the data path `path`, exactly as stored; false when it cannot be
// read (nothing is shown).
bool ReadDesignBytes(std::string_view path, std::string& bytes);

// A new embedded design holding `bytes`, standing on the photograph's ground: centred across
// the picture, its near side on the ground seen a tenth of the picture's height above its
// foot. Not in the scene. Null without an object table.
PhotoDesign* MakePhotoDesign(std::string bytes);

}  // namespace caldrix
