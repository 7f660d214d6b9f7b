#pragma once

#include <cstdint>
#include <string_view>

namespace caldrix {

// File kinds, as the file layers list library folders and the design package stores files.
enum FileKind : int32_t {
  kFileKindNone = -1,
  kFileKindPicture = 0,     // ".jpg", ".bmp", ".dds", ".tga", ".png", ".tif", ".cxt", ".pdf"
  kFileKindModel = 2,       // ".cxm"
  kFileKindDesign = 3,      // ".oyp"
  kFileKindInfo = 4,        // ".inf"
  kFileKindText = 5,        // ".txt"
  kFileKindSound = 6,       // ".wav"
  kFileKindAnimation = 7,   // ".cxa"
  kFileKindStyle = 8,       // ".sty"
  kFileKindImport = 10,     // ".skp", ".fbx", ".obj", ".dae", ".3ds"
  kFileKindOutline = 11,    // ".shp"
  kFileKindSymbol = 12,     // ".sym"
  kFileKindFavourite = 13,  // ".fav"
  kFileKindTree = 14,       // ".hdt"
  kFileKindLight = 15,      // ".ies"
  kFileKindVideo = 16,      // ".mp4"
};

// The kind of a data path by its extension (compared without case) after the resource
// suffix is cut. A name without extension is a picture when it begins with "*0*C" (a
// solid-colour texture name), else none; so is an empty path.
int32_t GetFileKind(std::string_view path);

}  // namespace caldrix
