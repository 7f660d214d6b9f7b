#include "app/devtools/librarysweep.h"

#include <algorithm>
#include <set>

#include "accessories/accessory.h"
#include "foundation/text/textutils.h"
#include "lights/light.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "plants/plant.h"
#include "platform/text.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// The scene notification the environment settings send when the north moves.
constexpr uint32_t kNorthChanged = 5;
// "Uložit změny ...?" before the open design is replaced.
constexpr uint32_t kSweepSaveChangesText = 6205;
constexpr float kTestCompassAngle = -90.0f;

using P = SweepPlacement;
using L = SweepLayout;

// The kinds this build can make. Folders the starter library does not hold list nothing, so
// their commands make nothing; kinds without a factory keep their commands grayed.
const std::vector<LibrarySweep> kSweeps = {
    {1205, "data\\column\\", kFileKindModel, "", "Column", P::kAccessory, L::kGrid, 48},
    {1250, "data\\part\\", kFileKindModel, "", "PartObj", P::kAccessory, L::kGrid, 48},
    {1207, "data\\fountain\\", kFileKindModel, "Fountain", "Fountain", P::kAccessory, L::kGrid, 96},
    {1220, "data\\waterfall\\", kFileKindModel, "Waterfall", "Waterfall", P::kAccessory, L::kGrid,
     120},
    {1229, "data\\pool\\accessory\\", kFileKindModel, "PoolAccessory", "PoolAccessory",
     P::kAccessory, L::kGrid, 120},
    {8451, "data\\road\\accessory\\", kFileKindModel, "RoadAccessory", "RoadAccessory",
     P::kAccessory, L::kGrid, 120},
    {1215, "data\\rock\\model\\", kFileKindModel, "Rock", "Rock", P::kAccessory, L::kGrid, 96},
    {10528, "data\\plant3\\", kFileKindModel, "PlantModel3", "Plant", P::kPlant, L::kGrid, 96},
    {1248, "data\\plant_picture\\", kFileKindPicture, "PlantPicture", "Plant", P::kPlant, L::kGrid,
     96},
    {1249, "data\\plant_picture2\\", kFileKindPicture, "PlantPicture", "Plant",
     P::kSidePlantPicture, L::kGrid, 96},
    {1251, "data\\plant_picture3\\", kFileKindPicture, "PlantPicture", "Plant",
     P::kSidePlantPicture, L::kGrid, 96},
    {1209, "data\\light\\", kFileKindModel, "Light", "Light", P::kLight, L::kGrid, 60},
    {1230, "data\\pool\\light\\", kFileKindModel, "PoolLight", "PoolLight", P::kLight, L::kGrid,
     60},
    {8452, "data\\road\\light\\", kFileKindModel, "StreetLight", "StreetLight", P::kLight, L::kGrid,
     60},
    {1211, "data\\plant\\,data\\plant2\\,data\\shrub\\,data\\shrub2\\,data\\tree\\,data\\tree2\\",
     kFileKindModel, "PlantModel", "Plant", P::kPlant, L::kGrid, 96},
    {1200, "data\\accessory\\", kFileKindModel, "", "Accessory", P::kPackedAccessory,
     L::kWidthPacked, 0},
};

// Library items have their preview pictures in "preview\" folders beside them: those are
// not items.
bool IsPreviewFile(std::string_view path) {
  const std::string lower = platform::ToLowerCase(path);
  return lower.find("\\preview\\") != std::string::npos ||
         lower.find("/preview/") != std::string::npos;
}

void SetPropValue(std::vector<Prop>& props, int32_t id, std::string_view value) {
  const int row = FindPropIndex(props, id);
  if (row >= 0) props[static_cast<size_t>(row)].value = std::string(value);
}

void GrowBounds(Box3* bounds, const Box3& box) {
  if (!bounds || box.IsEmpty()) return;
  bounds->AddPoint(box.Min());
  bounds->AddPoint(box.Max());
}

}  // namespace

const std::vector<LibrarySweep>& LibrarySweeps() { return kSweeps; }

const LibrarySweep* FindLibrarySweep(int command) {
  for (const LibrarySweep& sweep : kSweeps) {
    if (sweep.command == command) return &sweep;
  }
  return nullptr;
}

void ListLibraryFiles(int32_t kind, std::string_view folder, std::vector<std::string>& items) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return;
  const std::string full = GetFullDataPath(folder);
  std::vector<std::string> folders = {full};
  files->ListSubFolders(full, folders);
  std::set<std::string> seen;
  for (const std::string& each : folders) {
    if (IsPreviewFile(each)) continue;
    std::vector<std::string> listed;
    files->ListFilesOfKind(kind, each, listed);
    for (const std::string& path : listed) {
      std::string relative = MakeRelativeDataPath(path);
      if (!seen.insert(platform::ToLowerCase(relative)).second) continue;
      items.push_back(std::move(relative));
    }
  }
}

std::vector<std::string> ListSweepItems(const LibrarySweep& sweep) {
  std::vector<std::string> items;
  std::vector<std::string> folders;
  SplitString(sweep.folders, folders, ',');
  for (const std::string& folder : folders) {
    if (!folder.empty()) ListLibraryFiles(sweep.fileKind, folder, items);
  }
  return items;
}

Point3 SweepGrid::Next() {
  const Point3 position{x_, 0.0f, z_};
  x_ += step_;
  if (x_ > rowLength_) {
    x_ = 0.0f;
    z_ += step_;
  }
  return position;
}

Point3 WidthPackedRows::Next(float width, float depth) {
  if (first_) {
    x_ = width / 2.0f;
    first_ = false;
  } else {
    x_ += width;
  }
  if (x_ + 1.5f * width > lotWidth_) {
    x_ = width / 2.0f;
    z_ += 2.0f * rowDepth_;
    rowDepth_ = 0.0f;
  }
  const Point3 position{x_, 0.0f, z_};
  rowDepth_ = std::max(rowDepth_, depth);
  x_ += 1.5f * width;
  return position;
}

Object* MakeSweepObject(const LibrarySweep& sweep, std::string_view item, const Point3& position) {
  ObjectTable* table = GetObjectTable();
  if (!table) return nullptr;
  Control* control = table->CreateObjectByName(sweep.typeName);
  auto* object = dynamic_cast<Object*>(control);
  if (!object) {
    if (control) table->QueueDelete(control);
    return nullptr;
  }
  const Point3 zero{0, 0, 0};
  switch (sweep.placement) {
    case P::kAccessory:
    case P::kPackedAccessory:
      if (auto* accessory = dynamic_cast<Accessory*>(object)) {
        accessory->Setup(item, position, zero, zero, 0.0f, false, false, true);
        object->Update();
        return object;
      }
      break;
    case P::kPlant:
    case P::kSidePlantPicture:
      if (auto* plant = dynamic_cast<Plant*>(object)) {
        // Photo plants that are not turned to the viewer show their side a quarter turned.
        const bool side = sweep.placement == P::kSidePlantPicture;
        plant->Setup(item, position, 0.0f, side ? 90.0f : 0.0f);
        if (side) plant->Facing = false;
        object->Update();
        return object;
      }
      break;
    case P::kLight:
      if (auto* light = dynamic_cast<Light*>(object)) {
        // The kind's creation list with the item as its model, as its tool would place it.
        std::vector<Prop> props = GetPropTemplate(light->GetTypeId());
        SetPropValue(props, Accessory::kModelPropId, item);
        light->Setup(position, props);
        object->Update();
        return object;
      }
      break;
  }
  table->QueueDelete(object);
  return nullptr;
}

int FillSweepScene(Scene& scene, const LibrarySweep& sweep, const std::vector<std::string>& items,
                   int first, int last, Box3* bounds) {
  if (items.empty()) return 0;
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(items.size()) - 1);
  SweepGrid grid(sweep.step, sweep.rowLength);
  WidthPackedRows rows(kSweepLotSize);
  int added = 0;
  for (int i = first; i <= last; ++i) {
    const std::string& item = items[static_cast<size_t>(i)];
    if (sweep.layout == L::kGrid) {
      Object* object = MakeSweepObject(sweep, item, grid.Next());
      if (!object) continue;
      GrowBounds(bounds, object->GetBox3());
      scene.AddObject(object);
    } else {
      Object* object = MakeSweepObject(sweep, item, {0, 0, 0});
      if (!object) continue;
      const Box3 box = object->GetBox3();
      const float width = box.IsEmpty() ? 0.0f : box.maxX - box.minX;
      const float depth = box.IsEmpty() ? 0.0f : box.maxZ - box.minZ;
      const Point3 position = rows.Next(width, depth);
      if (auto* accessory = dynamic_cast<Accessory*>(object)) {
        const Point3 zero{0, 0, 0};
        accessory->Setup(item, position, zero, zero, 0.0f, false, false, true);
      }
      object->MarkDirty(Object::kDirtyFull);
      if (bounds) {
        object->Update();
        GrowBounds(bounds, object->GetBox3());
      }
      scene.AddObject(object);
    }
    ++added;
  }
  return added;
}

bool PrepareTestScene(DesignFile& design) {
  if (!design.QuerySaveChanges(kSweepSaveChangesText)) return false;
  design.NewDocument();
  if (Settings* settings = Settings::Global()) settings->CompassAngle = kTestCompassAngle;
  design.scene().OnNotify(kNorthChanged);
  return true;
}

void SpreadTestLot(DesignFile& design) {
  Settings* settings = Settings::Global();
  if (!settings) return;
  const float scale = settings->PrintScalePaper != 0.0f && settings->PrintScaleWorld != 0.0f
                          ? settings->PrintScaleWorld / settings->PrintScalePaper
                          : 1.0f;
  settings->DrawingSize = {kSweepLotSize / scale, kSweepLotSize / scale};
  design.host().ResizeTerrain(kSweepLotSize, kSweepLotSize);
  design.scene().BuildGrid();
}

}  // namespace caldrix
