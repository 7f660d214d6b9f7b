#include "decks/stylefiles.h"

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

std::vector<std::string> ListStyleFiles(std::string_view folder) {
  std::vector<std::string> paths;
  if (SuperFileMgr* files = GetSuperFileMgr())
    files->ListFilesOfKind(kFileKindStyle, GetFullDataPath(folder), paths);
  std::vector<std::string> styles;
  for (const std::string& path : paths) styles.push_back(MakeRelativeDataPath(path));
  std::sort(styles.begin(), styles.end(), [](const std::string& a, const std::string& b) {
    return platform::NoCaseKey(a) < platform::NoCaseKey(b);
  });
  return styles;
}

Prop StyleFileRow(int32_t rowId, uint32_t captionText, std::string_view folder,
                  const std::string& style) {
  std::string limits = GetResString(captionText);
  std::string value = style;
  bool listed = false;
  for (const std::string& path : ListStyleFiles(folder)) {
    limits += "," + GetFileTitle(path);
    if (platform::EqualsNoCase(path, style)) {
      value = GetFileTitle(path);
      listed = true;
    }
  }
  return Prop(rowId, value, Prop::kListString, limits, listed ? std::string() : style);
}

std::string StyleFilePath(std::string_view folder, const std::string& text) {
  if (text.empty() || text.find_first_of("\\/") != std::string::npos) return text;
  return std::string(folder) + text + ".sty";
}

}  // namespace caldrix
