#pragma once

#include <string>
#include <string_view>

namespace caldrix {

class PhotoDesign;
class Scene;

// The embedded-design command: a design file chosen by the user placed over the photograph.

// The bytes of the file at the data path `path`, exactly as stored; false when it cannot be
// read (nothing is shown).
bool ReadDesignBytes(std::string_view path, std::string& bytes);

// A new embedded design holding `bytes`, its objects centred over the photograph (over the
// origin without one). Not in the scene. Null without an object table.
PhotoDesign* MakePhotoDesign(std::string bytes);

// Asks for a design file and places it over the photograph through an undoable addition,
// selected. A file that cannot be read shows error 6138 with its path. False when nothing was
// placed.
bool RunPlaceDesignCommand(Scene& scene);

}  // namespace caldrix
