/*
 * Builds the rows of a plant legend from the plants in a scene. CollectScenePlants fills two
 * parallel lists, plants and the row or fill that placed each, and MakeLegendRows turns each pair
 * into a PlantLegendRow, sorts the rows and, on request, merges those with equal texts. The row
 * constructor blanks the columns that are switched off before anything is compared, so they affect
 * neither order nor merging. Rows refer to plants and containers by handle, not by pointer.
 */
#include "plants/plantlegend.h"

#include <algorithm>

#include "foundation/text/stringsorter.h"
#include "foundation/text/textutils.h"
#include "objects/layertable.h"
#include "persist/datapaths.h"
#include "plants/plant.h"
#include "plants/plantfill.h"
#include "plants/plantrow.h"
#include "platform/text.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

int CompareText(const std::string& a, const std::string& b) {
  return platform::CompareNoCase(a, b);
}

bool Listed(Object& object, const LayerTable& layers, bool includeHidden) {
  // This flag is tested first, so includeHidden cannot bring in an object that is kept out of
  // materials lists.
  if ((object.advFlags & Object::kAdvMaterialsList) == 0) return false;
  // An object whose layer index is not valid counts as shown.
  if (includeHidden || !layers.IsValidIndex(object.layer)) return true;
  return !layers.layers[static_cast<size_t>(object.layer)].hidden;
}

// Blanked columns compare equal here. The symbol counts by file name alone, so symbols of the same
// name in different folders do not keep rows apart.
bool SameTexts(const PlantLegendRow& a, const PlantLegendRow& b) {
  return platform::EqualsNoCase(a.symbolName, b.symbolName) &&
         platform::EqualsNoCase(a.common, b.common) &&
         platform::EqualsNoCase(a.botanical, b.botanical) &&
         platform::EqualsNoCase(a.size, b.size) && platform::EqualsNoCase(a.key, b.key);
}

// The placed plants of every listed group of kind `Group`, in list order.
template <class Group>
void CollectGroupPlants(SceneObjectList& objects, const LayerTable& layers, bool includeHidden,
                        std::vector<Plant*>& plants, std::vector<Object*>& containers) {
  ObjectListBatch batch(objects);
  for (Object* object : objects.UpdateOrder()) {
    auto* group = dynamic_cast<Group*>(object);
    // The test is on the group, so its flag and layer decide for all the plants it placed.
    if (!group || !Listed(*group, layers, includeHidden)) continue;
    for (const PlacedPlant& placed : group->Placed) {
      // Skipped before either push, which keeps both lists the same length.
      if (!placed.plant) continue;
      plants.push_back(placed.plant);
      containers.push_back(group);
    }
  }
}

}  // namespace

PlantLegendRow::PlantLegendRow(Plant* source, Object* owner, int32_t mode,
                               const PlantLegendColumns& on)
    : sortMode(mode) {
  if (source) {
    plant = source->handle;
    symbolName = GetFileNameOfPath(source->Symbol);
    key = source->PlantKey;
    size = source->PlantSize;
    symbolPath = source->Symbol;
    common = source->CustCommon;
    // Stripped before the sort key is made, so that names differing only in such a suffix sort and
    // merge as one.
    StripNumericSuffix(common);
    botanical = source->CustBot;
  }
  if (owner) container = owner->handle;
  // Blanking has to come before the sort keys below, or a hidden column would still affect the
  // order.
  if (!on.key) key.clear();
  if (!on.common) common.clear();
  if (!on.botanical) botanical.clear();
  if (!on.size) size.clear();
  if (!on.symbol) symbolName.clear();
  if (!on.quantity) quantity = 0;
  // Natural keys compare runs of digits as numbers, which puts "2 gal" before "10 gal".
  commonKey = MakeNaturalSortKey(common);
  botanicalKey = MakeNaturalSortKey(botanical);
  sizeKey = MakeNaturalSortKey(size);
  keyKey = MakeNaturalSortKey(key);
}

// Goes through the fields in the order of this row's sort mode, and the first difference decides.
// All rows of one sort must share the mode, or the comparison is not a consistent order.
bool PlantLegendRow::Less(const PlantLegendRow& other) const {
  enum Field { kCommon, kBotanical, kKey, kSize, kSymbol, kQuantity };
  // Indexed by PlantLegendSort, so the lists must follow the enum. Each starts with its own column
  // and uses the others to break ties.
  static const std::vector<Field> kOrders[] = {
      {kCommon, kBotanical, kKey, kSize, kSymbol, kQuantity},
      {kBotanical, kCommon, kKey, kSize, kSymbol, kQuantity},
      {kSymbol, kCommon, kBotanical, kKey, kSize, kQuantity},
      {kSize, kCommon, kBotanical, kKey, kSymbol, kQuantity},
      {kQuantity, kCommon, kBotanical, kKey, kSize, kSymbol},
      {kKey, kCommon, kBotanical, kSize, kSymbol, kQuantity},
  };
  // With an unknown mode no row comes before another, which std::sort accepts as all rows being
  // equal.
  if (sortMode < 0 || sortMode > kLegendByKey) return false;
  for (Field field : kOrders[sortMode]) {
    int c = 0;
    switch (field) {
      case kCommon:
        c = CompareText(commonKey, other.commonKey);
        break;
      case kBotanical:
        c = CompareText(botanicalKey, other.botanicalKey);
        break;
      case kKey:
        c = CompareText(keyKey, other.keyKey);
        break;
      case kSize:
        c = CompareText(sizeKey, other.sizeKey);
        break;
      case kSymbol:
        c = CompareText(symbolName, other.symbolName);
        break;
      case kQuantity:
        // Smaller quantities come first.
        c = quantity < other.quantity ? -1 : quantity > other.quantity ? 1 : 0;
        break;
    }
    if (c != 0) return c < 0;
  }
  return false;
}

bool ComparePlantLegendRows(const std::unique_ptr<PlantLegendRow>& a,
                            const std::unique_ptr<PlantLegendRow>& b) {
  return a->Less(*b);
}

void CollectScenePlants(Scene& scene, std::vector<Plant*>& plants, std::vector<Object*>& containers,
                        bool includeHidden) {
  CollectScenePlants(scene.Objects(), scene.GetLayerTable(), plants, containers, includeHidden);
}

void CollectScenePlants(SceneObjectList& objects, const LayerTable& layers,
                        std::vector<Plant*>& plants, std::vector<Object*>& containers,
                        bool includeHidden) {
  {
    // The enclosing braces end this batch before CollectGroupPlants opens its own on the same
    // list.
    ObjectListBatch batch(objects);
    for (Object* object : objects.UpdateOrder()) {
      auto* plant = dynamic_cast<Plant*>(object);
      if (!plant || !Listed(*plant, layers, includeHidden)) continue;
      plants.push_back(plant);
      // The null holds the place of a container, so that index i means the same plant in both
      // lists.
      containers.push_back(nullptr);
    }
  }
  // Then the plants of rows, then those of fills, each group's in its own order.
  CollectGroupPlants<PlantRow>(objects, layers, includeHidden, plants, containers);
  CollectGroupPlants<PlantFill>(objects, layers, includeHidden, plants, containers);
}

std::vector<std::unique_ptr<PlantLegendRow>> CollectLegendRows(Scene& scene, int32_t sortMode,
                                                               const PlantLegendColumns& on,
                                                               bool merge, bool includeHidden) {
  std::vector<Plant*> plants;
  std::vector<Object*> containers;
  CollectScenePlants(scene, plants, containers, includeHidden);
  return MakeLegendRows(plants, containers, sortMode, on, merge);
}

std::vector<std::unique_ptr<PlantLegendRow>> MakeLegendRows(const std::vector<Plant*>& plants,
                                                            const std::vector<Object*>& containers,
                                                            int32_t sortMode,
                                                            const PlantLegendColumns& on,
                                                            bool merge) {
  std::vector<std::unique_ptr<PlantLegendRow>> rows;
  for (size_t i = 0; i < plants.size(); ++i) {
    // A containers list shorter than plants is accepted; the plants beyond its end count as
    // stand-alone.
    Object* container = i < containers.size() ? containers[i] : nullptr;
    rows.push_back(std::make_unique<PlantLegendRow>(plants[i], container, sortMode, on));
  }
  // Quantities are still equal at this point, so sorting by quantity falls through to the common
  // name.
  std::sort(rows.begin(), rows.end(), ComparePlantLegendRows);
  if (!merge) return rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Each row is checked against all later ones, so equal rows need not be neighbours. The first
    // keeps its plant, container and symbol path.
    for (size_t j = i + 1; j < rows.size();) {
      if (!SameTexts(*rows[i], *rows[j])) {
        ++j;
        continue;
      }
      // Erasing moves the next row into place j, so j must not advance here.
      rows.erase(rows.begin() + static_cast<ptrdiff_t>(j));
      // Rows start at 1, so three equal plants end at 3; with the quantity column off the count
      // stays 0.
      if (on.quantity) ++rows[i]->quantity;
    }
  }
  // Merging has changed the quantities: counts of 1, 3 and 2 in name order now become 1, 2, 3.
  if (sortMode == kLegendByQuantity) std::sort(rows.begin(), rows.end(), ComparePlantLegendRows);
  return rows;
}

}  // namespace caldrix
