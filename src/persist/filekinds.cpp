/*
 * Finds the kind of a data path by looking its extension up in a fixed table. The resource suffix
 * is cut before the extension is split off, so it cannot hide the extension. An extension that the
 * table lacks, such as ".jpeg", gives kFileKindNone.
 */
#include "persist/filekinds.h"

#include <string>

#include "persist/datapaths.h"
#include "platform/text.h"

namespace caldrix {

namespace {

struct KindOfExtension {
  std::string_view extension;
  int32_t kind;
};

// Extensions are written with their dot, the form SplitPath returns. Each occurs once, so the
// order of the rows does not affect the result.
constexpr KindOfExtension kKinds[] = {
    {".jpg", kFileKindPicture}, {".bmp", kFileKindPicture},   {".dds", kFileKindPicture},
    {".tga", kFileKindPicture}, {".png", kFileKindPicture},   {".tif", kFileKindPicture},
    {".cxt", kFileKindPicture}, {".pdf", kFileKindPicture},   {".cxm", kFileKindModel},
    {".oyp", kFileKindDesign},  {".inf", kFileKindInfo},      {".txt", kFileKindText},
    {".wav", kFileKindSound},   {".cxa", kFileKindAnimation}, {".sty", kFileKindStyle},
    {".skp", kFileKindImport},  {".fbx", kFileKindImport},    {".obj", kFileKindImport},
    {".dae", kFileKindImport},  {".3ds", kFileKindImport},    {".shp", kFileKindOutline},
    {".sym", kFileKindSymbol},  {".fav", kFileKindFavourite}, {".hdt", kFileKindTree},
    {".ies", kFileKindLight},   {".mp4", kFileKindVideo},
};

}  // namespace

int32_t GetFileKind(std::string_view path) {
  if (path.empty()) return kFileKindNone;
  std::string extension = SplitPath(SplitResourcePath(path)).extension;
  // The prefix is sought at the start of the whole path, so a folder in front of the name makes
  // the answer kFileKindNone.
  if (extension.empty()) return StartsWithNoCase(path, "*0*C") ? kFileKindPicture : kFileKindNone;
  for (const KindOfExtension& entry : kKinds)
    if (platform::EqualsNoCase(extension, entry.extension)) return entry.kind;
  return kFileKindNone;
}

}  // namespace caldrix
