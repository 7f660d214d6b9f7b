/*
 * Turns the library's description of a plant file into a PlantInfo record, and maps plant type
 * numbers to short codes and back. Read settles the file kind and the high-detail flag first, then
 * looks the path up through Describe in the shared resource table and takes the description's
 * values by position. Without a table or an entry it falls back to the file title and fixed age
 * and height.
 */
#include "plants/plantinfo.h"

#include <array>

#include "foundation/text/numbertext.h"
#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The index is the plant type number, so the order must stay; kDefaultTypeNumber is the index of
// "T".
constexpr std::array<const char*, 7> kTypeCodes = {"AN", "AP", "WG", "T", "S", "TR", "C"};
constexpr int32_t kDefaultTypeNumber = 3;
constexpr float kUndescribedAge = 20 * 12.0f;
constexpr float kUndescribedHeight = 240.0f;

// A non-null result implies that the table exists, which is why callers use GetResourceInfoTable()
// afterwards without a check.
const ResourceInfo* Describe(std::string_view path, int32_t kind,
                             const ResourceInfoFolder** folder) {
  ResourceInfoTable* table = GetResourceInfoTable();
  if (!table || path.empty()) return nullptr;
  return FindResourceInfo(*table, path, kind, folder);
}

}  // namespace

int32_t GetPlantFileKind(std::string_view path) {
  const int32_t kind = GetFileKind(path);
  return kind == kPlantPicture || kind == kPlantSeed ? kind : kPlantModel;
}

bool IsDensivoPlant(std::string_view path) {
  // Takes the raw kind, since GetPlantFileKind would count an unrelated file as a model.
  const int32_t kind = GetFileKind(path);
  if (kind == kPlantSeed) return true;
  if (kind != kPlantModel) return false;
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* entry = Describe(path, kind, &folder);
  // The values leave out the file name and category columns, so column 6 goes with value 4.
  if (!entry || !folder || entry->values.size() < 5 || folder->columns.size() < 7) return false;
  const ResourceInfoTable* table = GetResourceInfoTable();
  if (!platform::EqualsNoCase(table->Text(folder->columns[6]), "_DensivoCxm")) return false;
  return ParseCInteger(table->Text(entry->values[4])) > 0;
}

void PlantInfo::Read(std::string_view plantPath) {
  path = plantPath;
  kind = GetPlantFileKind(plantPath);
  densivo = IsDensivoPlant(plantPath);
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* entry = Describe(plantPath, kind, &folder);
  if (!entry) {
    commonName = GetFileTitle(plantPath);
    matureAge = kUndescribedAge;
    matureHeight = kUndescribedHeight;
    return;
  }
  const ResourceInfoTable* table = GetResourceInfoTable();
  commonName = entry->displayName ? table->Text(entry->displayName) : GetFileTitle(plantPath);
  if (entry->values.size() < 4) return;
  botanicalName = table->Text(entry->values[0]);
  zones = table->Text(entry->values[1]);
  // The description holds years, the record months: "2.50" becomes 30.
  matureAge = static_cast<float>(ParseCDouble(table->Text(entry->values[2])) * 12.0);
  matureHeight = static_cast<float>(ParseCDouble(table->Text(entry->values[3])));
  if (!entry->categories.empty()) category = table->Text(entry->categories.front());
}

std::string GetPlantTypeCode(int32_t number) {
  if (number < 0 || number >= static_cast<int32_t>(kTypeCodes.size())) {
    return kTypeCodes[kDefaultTypeNumber];
  }
  return kTypeCodes[static_cast<size_t>(number)];
}

int32_t GetPlantTypeNumber(std::string_view code) {
  for (size_t i = 0; i < kTypeCodes.size(); ++i) {
    if (platform::EqualsNoCase(code, kTypeCodes[i])) return static_cast<int32_t>(i);
  }
  return kDefaultTypeNumber;
}

}  // namespace caldrix
