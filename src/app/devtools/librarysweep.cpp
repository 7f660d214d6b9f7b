/*
 * Lists library files and turns them into objects laid out over a test scene. A row of kSweeps
 * ties a command to its folders, file kind, object type, placement and layout; ListSweepItems
 * produces the paths and FillSweepScene makes one object per path on a grid or in width-packed
 * rows. Tree seeds take their own route: NumberTreeSeeds gives them numbers and FillSeedSweep
 * grows the chosen ones in four seasons at two ages. PrepareTestScene must run before a fill, as
 * it replaces the open design, and SpreadTestLot then enlarges the lot where a layout needs it.
 */
#include "app/devtools/librarysweep.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <set>

#include "accessories/accessory.h"
#include "foundation/log.h"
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
#include "plants/plantdefaults.h"
#include "platform/text.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "solids/textobj.h"
#include "trees/hdtreeseed.h"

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
    {1199, "data\\hdplant\\", kFileKindTree, "", "Plant", P::kPlant, L::kSeasonRows, 0},
};

// The tree-seed sweep's labels: small flat lettering, white.
constexpr float kSeedLabelHeight = 16.0f;
constexpr float kSeedLabelDepth = 1.0f;
constexpr const char* kSeasonNames[] = {"Winter", "Spring", "Summer", "Fall"};
constexpr float kYoungestAge = 3.0f;  // months
constexpr float kSecondAge = 36.0f;   // months: three years
constexpr float kSeedRowsStartZ = 260.0f;

// Library items have their preview pictures in "preview\" folders beside them: those are
// not items.
bool IsPreviewFile(std::string_view path) {
  // Both slash styles are tested, so paths from either source are recognised, whatever their case.
  const std::string lower = platform::ToLowerCase(path);
  return lower.find("\\preview\\") != std::string::npos ||
         lower.find("/preview/") != std::string::npos;
}

// Changes an existing row and does nothing when the list has no row with this id; a caller that
// needs the value must add the row first.
void SetPropValue(std::vector<Prop>& props, int32_t id, std::string_view value) {
  const int row = FindPropIndex(props, id);
  if (row >= 0) props[static_cast<size_t>(row)].value = std::string(value);
}

// A null `bounds` means the caller does not want the extent. Empty boxes are passed over so that
// they cannot stretch it.
void GrowBounds(Box3* bounds, const Box3& box) {
  if (!bounds || box.IsEmpty()) return;
  bounds->AddPoint(box.Min());
  bounds->AddPoint(box.Max());
}

// The file title as a decimal number, when it is one.
bool TitleNumber(std::string_view path, int32_t& number) {
  const std::string title = GetFileTitle(path);
  const char* end = title.data() + title.size();
  // The whole title must parse: "12" is a number, "12a" stops early and "+12" is refused by
  // from_chars. A value too large for 32 bits reports an error and counts as a name. `number` may
  // be changed even when the result is false.
  const auto [at, error] = std::from_chars(title.data(), end, number);
  return !title.empty() && error == std::errc() && at == end;
}

// The age of the seed's first growth stage, at least the youngest a plant is shown at.
float FirstStageAge(const std::string& path) {
  HDTreeSeed seed(path);
  seed.LoadFile();
  // A seed without growth stages counts as age 0 and so ends up at 3 months. A first stage at 8
  // months keeps its 8.
  const float age = seed.styles.empty() ? 0.0f : seed.styles.front()->age;
  return std::max(age, kYoungestAge);
}

// One plant of the seed sweep: the seed in `season` at `ageMonths`, which also becomes the
// seed's remembered start age; added and updated. Null when no plant can be made.
Plant* MakeSeasonPlant(Scene& scene, const std::string& path, const Point3& position,
                       int32_t season, float ageMonths) {
  ObjectTable* table = GetObjectTable();
  if (!table) return nullptr;
  // The entry belongs to the seed's path and outlives the plant, so the age of the last plant made
  // from a seed is the one remembered.
  if (PlantDefaultsEntry* defaults = GetPlantDefaults().Get(path))
    defaults->StartAge = ageMonths;
  auto* plant = dynamic_cast<Plant*>(table->CreateObject(Plant::TypeId));
  if (!plant) return nullptr;
  plant->Setup(path, position, 0.0f, 0.0f);
  // Age and season are set on the plant after Setup; marking it fully dirty makes the Update below
  // rebuild it with them. Callers read its box right after this function returns.
  plant->StartingAge = ageMonths;
  plant->Season = season;
  plant->MarkDirty(Object::kDirtyFull);
  scene.AddObject(plant);
  plant->Update();
  return plant;
}

// The 3D label "<season> (<years> yrs)" at `position`.
void AddSeasonLabel(Scene& scene, const Point3& position, int32_t season, float ageMonths) {
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  auto* label = dynamic_cast<Text*>(table->CreateObject(Text::TypeId));
  if (!label) return;
  // The text tool's own settings with the labels' size and colour; the tool keeps its own.
  std::vector<Prop> values = GetPropTemplate(Text::TypeId);
  // Adds the row when the template lacks it, because SetPropValue would otherwise drop the value
  // without notice.
  const auto put = [&values](int32_t id, const std::string& value) {
    if (FindPropIndex(values, id) < 0) values.push_back(Prop::MakeSimple(id, Prop::kFloat, {}));
    SetPropValue(values, id, value);
  };
  put(Text::kHeightRow, std::to_string(static_cast<int>(kSeedLabelHeight)));
  put(Text::kDepthRow, std::to_string(static_cast<int>(kSeedLabelDepth)));
  put(Text::kColorRow, "-1");
  // `season` runs from 1 to 4, hence the - 1 for the name table. Season 2 at 36 months gives 36 /
  // 12 = 3 and the caption "Spring (3 yrs)".
  const std::string caption =
      StringPrintf("%s (%d yrs)", kSeasonNames[season - 1],
                   static_cast<int>(std::lround(ageMonths / 12.0f)));
  label->Setup(position, caption, values);
  scene.AddObject(label);
  label->Update();
}

// Extent along x; an empty box counts as 0, since its limits describe no real size.
float Width(const Box3& box) { return box.IsEmpty() ? 0.0f : box.maxX - box.minX; }
float Depth(const Box3& box) { return box.IsEmpty() ? 0.0f : box.maxZ - box.minZ; }

}  // namespace

const std::vector<LibrarySweep>& LibrarySweeps() { return kSweeps; }

// Returns a pointer into kSweeps, which stays valid while the program runs, or null for a command
// that has no sweep.
const LibrarySweep* FindLibrarySweep(int command) {
  for (const LibrarySweep& sweep : kSweeps) {
    if (sweep.command == command) return &sweep;
  }
  return nullptr;
}

// Appends to `items`, so repeated calls build one list. Paths are made relative to the data folder
// before they are stored.
void ListLibraryFiles(int32_t kind, std::string_view folder, std::vector<std::string>& items) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return;
  const std::string full = GetFullDataPath(folder);
  std::vector<std::string> folders = {full};
  files->ListSubFolders(full, folders);
  // Compares in lower case and keeps the first spelling found. The set lives for one call, so
  // duplicates are dropped within a folder tree but not between separate calls.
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
    // Empty parts, such as one after a trailing comma, are skipped; otherwise they would be looked
    // up as a folder.
    if (!folder.empty()) ListLibraryFiles(sweep.fileKind, folder, items);
  }
  return items;
}

// Hands out the current place and then moves on. The test is "greater than", so the row's end
// itself is still used: with step 120 and row length 240 a row has x 0, 120 and 240, and the next
// starts at x 0 with z 120 higher.
Point3 SweepGrid::Next() {
  const Point3 position{x_, 0.0f, z_};
  x_ += step_;
  if (x_ > rowLength_) {
    x_ = 0.0f;
    z_ += step_;
  }
  return position;
}

// Returns the middle of the next item's place. With a lot width of 1500 and items 100 wide and 40
// deep, the middles fall at x 50, 300, 550 and so on to 1300. The next would be 1550, and 1550 +
// 150 exceeds 1500, so a new row starts at x 50 with z raised by 80, twice the deepest item. An
// item wider than the lot is still placed, at the start of a row.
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

// Makes one object of the sweep's type and sets it up in the way its placement asks. An object
// whose class does not match the placement is queued for deletion and null is returned. A returned
// object is not in the scene yet; the caller has to add it.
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
  // Indices outside the list are pulled in, so a caller may pass a wider range. A first above the
  // last makes nothing.
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(items.size()) - 1);
  SweepGrid grid(sweep.step, sweep.rowLength);
  WidthPackedRows rows(kSweepLotSize);
  int added = 0;
  for (int i = first; i <= last; ++i) {
    const std::string& item = items[static_cast<size_t>(i)];
    if (sweep.layout == L::kGrid) {
      // The grid moves on before the object is made, so an item that fails leaves a gap and the
      // others keep their places.
      Object* object = MakeSweepObject(sweep, item, grid.Next());
      if (!object) continue;
      GrowBounds(bounds, object->GetBox3());
      scene.AddObject(object);
    } else {
      // Packing needs the item's size, which is known once the object is built. It is therefore
      // made at the origin, measured, and set up a second time at the place the rows give it. A
      // failed item takes no place here.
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
        // The box must be read at the final place, so the object is updated first; without
        // `bounds` this step is not needed.
        object->Update();
        GrowBounds(bounds, object->GetBox3());
      }
      scene.AddObject(object);
    }
    ++added;
  }
  return added;
}

// Returns the seeds in ascending number order. Titles 7, oak, 3 and Elm become 3, 7, Elm as 8 and
// oak as 9: names follow the highest number, sorted without regard to case. With no numbered seed
// the names start at 0. Seeds sharing a number are both kept, in the order they were listed.
std::vector<NumberedSeed> NumberTreeSeeds(const std::vector<std::string>& seeds) {
  std::vector<NumberedSeed> numbered;
  std::vector<std::string> named;
  for (const std::string& path : seeds) {
    int32_t number = 0;
    if (TitleNumber(path, number))
      numbered.push_back({number, path});
    else
      named.push_back(path);
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const NumberedSeed& a, const NumberedSeed& b) { return a.number < b.number; });
  std::sort(named.begin(), named.end(), [](const std::string& a, const std::string& b) {
    return platform::ToLowerCase(a) < platform::ToLowerCase(b);
  });
  int64_t next = numbered.empty() ? 0 : int64_t{numbered.back().number} + 1;
  for (const std::string& path : named) {
    // Counting in 64 bits lets the number pass INT32_MAX without overflow; names beyond that point
    // get no number and are left out.
    if (next > INT32_MAX) break;
    numbered.push_back({static_cast<int32_t>(next++), path});
  }
  return numbered;
}

// Uses the same inclusive test as FillSeedSweep, so the count matches the seeds that one visits. A
// start above the end gives 0.
int CountSeedsInRange(const std::vector<NumberedSeed>& seeds, int32_t start, int32_t end) {
  return static_cast<int>(std::count_if(seeds.begin(), seeds.end(), [&](const NumberedSeed& s) {
    return s.number >= start && s.number <= end;
  }));
}

// Walks along x with one step per season, young plant and older plant sharing an x. If the plants
// of each season are at most 40 wide, the seasons stand at x 0, 40, 80 and 120, and the next seed
// at 160 + 40 = 200. The result counts plants, not labels, so a seed adds up to eight.
int FillSeedSweep(Scene& scene, const std::vector<NumberedSeed>& seeds, int32_t start,
                  int32_t end, Box3* bounds) {
  int made = 0;
  float x = 0.0f;
  float z = kSeedRowsStartZ;
  float widest = 0.0f;
  for (const NumberedSeed& seed : seeds) {
    if (seed.number < start || seed.number > end) continue;
    const float firstAge = FirstStageAge(seed.path);
    for (int32_t season = 1; season <= 4; ++season) {
      Plant* young = MakeSeasonPlant(scene, seed.path, {x, 0.0f, z}, season, firstAge);
      // Without the young plant this season gets no older one either, and x does not move.
      if (!young) continue;
      const Box3 youngBox = young->GetBox3();
      const float youngDepth = Depth(youngBox);
      AddSeasonLabel(scene, {x, 0.0f, z - youngDepth / 2.0f}, season, firstAge);
      GrowBounds(bounds, youngBox);
      ++made;
      // The older plant stands one young depth lower in z, with the young plant's label halfway: a
      // depth of 40 at z 260 puts the label at 240 and the older plant at 220.
      const float olderZ = z - youngDepth;
      Plant* older = MakeSeasonPlant(scene, seed.path, {x, 0.0f, olderZ}, season, kSecondAge);
      Box3 olderBox;
      if (older) {
        olderBox = older->GetBox3();
        AddSeasonLabel(scene, {x, 0.0f, olderZ - Depth(olderBox) / 2.0f}, season, kSecondAge);
        GrowBounds(bounds, olderBox);
        ++made;
      }
      const float width = std::max(Width(youngBox), Width(olderBox));
      x += width;
      widest = std::max(widest, width);
    }
    x += widest;
    // Tested between seeds, so the four seasons of one seed stay in the same row even when they
    // pass the lot's edge.
    if (x > kSeedSweepLotSize) {
      x = 0.0f;
      z += 2.0f * widest;
    }
  }
  return made;
}

// False means the save question was cancelled and the open design is untouched. The question has
// to come before NewDocument, which discards that design.
bool PrepareTestScene(DesignFile& design) {
  if (!design.QuerySaveChanges(kSweepSaveChangesText)) return false;
  design.NewDocument();
  if (Settings* settings = Settings::Global()) settings->CompassAngle = kTestCompassAngle;
  // The angle was written straight into the settings, so the scene has to be told here.
  design.scene().OnNotify(kNorthChanged);
  return true;
}

void SpreadTestLot(DesignFile& design, float size) {
  Settings* settings = Settings::Global();
  if (!settings) return;
  // Either scale value being 0 falls back to 1, which avoids dividing by zero here and below.
  // World 120 over paper 1 gives 120, so a size of 2400 makes a drawing 20 by 20 while the terrain
  // is resized to the full 2400.
  const float scale = settings->PrintScalePaper != 0.0f && settings->PrintScaleWorld != 0.0f
                          ? settings->PrintScaleWorld / settings->PrintScalePaper
                          : 1.0f;
  settings->DrawingSize = {size / scale, size / scale};
  design.host().ResizeTerrain(size, size);
  design.scene().BuildGrid();
}

}  // namespace caldrix
