/*
 * Works out the label of a library item from its path, falling back to the file title when nothing
 * better is known. GetResourceDisplayName strips the obsolete folder, looks the file up in the
 * installed description table and passes the entry to ReadProductColumns, which may supply the
 * manufacturer and, if there is no display name, the product name.
 */
#include "objects/resourcedisplayname.h"

#include "foundation/text/textutils.h"
#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"

namespace caldrix {

namespace {

// Items of an old library moved to this folder keep the names they had before.
constexpr std::string_view kObsoleteFolder = "obsolete\\cxm2014\\";
constexpr std::string_view kCompanyTag = "[#COMPANY]";

std::string WithoutObsoleteFolder(std::string file) {
  // Only the first match is cut out: "data\obsolete\cxm2014\plants\a.x" becomes "data\plants\a.x".
  if (const size_t at = FindSubstringNoCase(file, kObsoleteFolder); at != std::string::npos)
    file.erase(at, kObsoleteFolder.size());
  return file;
}

// The manufacturer and product columns of a description; `name` is taken from the product
// only while it is still empty.
void ReadProductColumns(const ResourceInfoTable& table, const ResourceInfoFolder& folder,
                        const ResourceInfo& info, std::string* manufacturer, std::string& name) {
  // The first two columns, file name and categories, have no counterpart in `values`, so column k
  // + 2 describes value k. Five columns need exactly three values; entries with two values or
  // fewer are passed over.
  if (folder.columns.size() != info.values.size() + 2 || info.values.size() <= 2) return;
  for (size_t k = 0; k < info.values.size(); ++k) {
    const std::string& column = table.Text(folder.columns[k + 2]);
    const std::string& value = table.Text(info.values[k]);
    if (value.empty()) continue;
    if (manufacturer && FindSubstringNoCase(column, "Manufacturer") != std::string::npos &&
        value.starts_with(kCompanyTag)) {
      *manufacturer = value.substr(kCompanyTag.size());
      StripNumericSuffix(*manufacturer);
    }
    // The first filled product column wins, while a later manufacturer column overwrites an
    // earlier one.
    if (FindSubstringNoCase(column, "Product") != std::string::npos && name.empty()) name = value;
  }
}

}  // namespace

std::string GetResourceDisplayName(std::string_view path, std::string* manufacturer,
                                   std::string* plainName) {
  if (manufacturer) manufacturer->clear();
  if (plainName) plainName->clear();
  if (path.empty()) return {};
  if (path.front() == '*') {
    if (plainName) *plainName = path;
    return std::string(path);
  }
  const std::string file = WithoutObsoleteFolder(SplitResourcePath(path));
  if (file.empty()) return {};
  const std::string title = GetFileTitle(file);
  std::string name;
  std::string plain = title;
  if (ResourceInfoTable* table = GetResourceInfoTable()) {
    const ResourceInfoFolder* folder = nullptr;
    if (const ResourceInfo* info = FindResourceInfo(*table, file, GetFileKind(file), &folder)) {
      if (info->displayName) {
        name = table->Text(info->displayName);
        // `plain` is settled before ReadProductColumns runs, so a product name reaches `name`
        // alone.
        if (!name.empty()) plain = name;
      }
      if (folder) ReadProductColumns(*table, *folder, *info, manufacturer, name);
    }
  }
  if (name.empty()) name = plain = title;
  if (plainName) *plainName = plain;
  return name;
}

}  // namespace caldrix
