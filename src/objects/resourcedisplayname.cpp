#include "objects/resourcedisplayname.h"

#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"

namespace caldrix {

std::string GetResourceDisplayName(std::string_view path, std::string* manufacturer) {
  if (manufacturer) manufacturer->clear();
  const std::string file = SplitResourcePath(path);
  if (file.empty()) return {};
  if (ResourceInfoTable* table = GetResourceInfoTable()) {
    const ResourceInfoFolder* folder = nullptr;
    if (const ResourceInfo* info = FindResourceInfo(*table, file, GetFileKind(file), &folder)) {
      if (manufacturer && folder) {
        if (const std::string* value =
                FindResourceInfoValue(*table, *folder, *info, "Manufacturer")) {
          *manufacturer = *value;
        }
      }
      if (info->displayName) {
        const std::string& name = table->Text(info->displayName);
        if (!name.empty()) return name;
      }
    }
  }
  return GetFileTitle(file);
}

}  // namespace caldrix
