/*
 * Lists the library's described plants with their catalogue codes and saves the list as a text
 * file. ExportPlantLibraryList drives the work: it asks for a path, has CollectPlantLibraryCodes
 * read the description table folder by folder, and passes the plants to WritePlantCodeList, which
 * formats them and hands the bytes to one atomic write. The plants travel as a plain vector, so
 * formatting and writing need neither the table nor the library folders.
 */
#include "plants/plantlistexport.h"

#include <algorithm>

#include "foundation/log.h"
#include "objects/resourceinfo.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/filekinds.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "persist/textcodec.h"
#include "platform/files.h"
#include "platform/text.h"
#include "scene/commands/commandenv.h"

namespace caldrix {

namespace {

struct PlantFolder {
  const char* folder;
  int32_t kind;
};

// The library folders that hold plants, with the kind of file each holds.
constexpr PlantFolder kPlantFolders[] = {
    {"data\\plant\\", kFileKindModel},
    {"data\\plant2\\", kFileKindModel},
    {"data\\plant3\\", kFileKindModel},
    {"data\\shrub\\", kFileKindModel},
    {"data\\shrub2\\", kFileKindModel},
    {"data\\tree\\", kFileKindModel},
    {"data\\tree2\\", kFileKindModel},
    {"data\\plant_picture\\", kFileKindPicture},
    {"data\\plant_picture2\\", kFileKindPicture},
    {"data\\plant_picture3\\", kFileKindPicture},
    {"data\\hdplant\\", kFileKindTree},
};

constexpr std::string_view kCodeColumn = "_IMAG";

}  // namespace

std::vector<PlantCode> CollectPlantLibraryCodes(ResourceInfoTable& table) {
  std::vector<PlantCode> plants;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return plants;
  for (const PlantFolder& folder : kPlantFolders) {
    std::vector<std::string> listed;
    files->ListFilesOfKind(folder.kind, GetFullDataPath(folder.folder), listed);
    for (const std::string& file : listed) {
      const std::string path = MakeRelativeDataPath(file);
      const ResourceInfoFolder* columns = nullptr;
      const ResourceInfo* info = FindResourceInfo(table, path, GetFileKind(path), &columns);
      // A row holds two values fewer than its folder has columns: with 6 columns there must be 4
      // values. The column search below relies on this when it reads values[c - 2].
      if (!info || !columns || columns->columns.empty() ||
          columns->columns.size() != info->values.size() + 2)
        continue;
      PlantCode plant;
      plant.botanicalName = table.Text(info->values[0]);
      if (plant.botanicalName.empty()) continue;
      for (size_t c = 2; c < columns->columns.size(); ++c) {
        // The first column with this name wins. A folder without one leaves the code empty but the
        // plant still listed, which the export counts as missing.
        if (platform::EqualsNoCase(table.Text(columns->columns[c]), kCodeColumn)) {
          plant.code = table.Text(info->values[c - 2]);
          break;
        }
      }
      plants.push_back(std::move(plant));
    }
  }
  // Stable, so plants whose names differ only in case keep the order in which the folders and
  // files gave them.
  std::stable_sort(plants.begin(), plants.end(), [](const PlantCode& a, const PlantCode& b) {
    return platform::CompareNoCase(a.botanicalName, b.botanicalName) < 0;
  });
  return plants;
}

std::string FormatPlantCodeList(const std::vector<PlantCode>& plants) {
  std::string bytes;
  // A plant without a code still gets its TAB, so the columns stay aligned: "Rosa", TAB, CR LF.
  for (const PlantCode& plant : plants)
    detail::AppendUtf8AsUtf16Le(bytes, plant.botanicalName + '\t' + plant.code + "\r\n");
  return bytes;
}

bool WritePlantCodeList(std::string_view path, const std::vector<PlantCode>& plants) {
  std::string whyNot;
  const auto native = NativeFromPortable(path, &whyNot);
  if (!native) {
    LogWarning("Plant list: %.*s cannot be written: %s", static_cast<int>(path.size()), path.data(),
               whyNot.c_str());
    return false;
  }
  const platform::FileStatus status =
      platform::WriteFileAtomic(*native, FormatPlantCodeList(plants));
  if (!status.ok()) {
    LogWarning("Plant list: %s cannot be written: %s", native->string().c_str(),
               status.message.c_str());
  }
  return status.ok();
}

void ExportPlantLibraryList() {
  std::string path;
  if (!ShowSaveTextDialog(path)) return;
  std::vector<PlantCode> plants;
  {
    // The inner block confines the wait object to the collecting, so it is gone before the write
    // and any message.
    CommandWaitCursor wait;
    // Without a table the list stays empty; an empty file is then written and 0 plants are
    // reported.
    if (ResourceInfoTable* table = GetResourceInfoTable())
      plants = CollectPlantLibraryCodes(*table);
  }
  if (!WritePlantCodeList(path, plants)) {
    ReportFileWriteError(path);
    return;
  }
  const auto missing = std::count_if(plants.begin(), plants.end(),
                                     [](const PlantCode& p) { return p.code.empty(); });
  ShowMessageText(MessageKind::kInformation,
                  StringPrintf("%d plants total, %d were missing IMAG codes",
                               static_cast<int>(plants.size()), static_cast<int>(missing)));
}

}  // namespace caldrix
