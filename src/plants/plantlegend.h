#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persist/objectref.h"

namespace caldrix {

class LayerTable;
class Object;
class Plant;
class Scene;
class SceneObjectList;

// The sort orders of a plant legend, in the order of its choices.
enum PlantLegendSort : int32_t {
  kLegendByCommonName = 0,
  kLegendByBotanicalName = 1,
  kLegendBySymbol = 2,
  kLegendBySize = 3,
  kLegendByQuantity = 4,
  kLegendByKey = 5,
};

// The columns a legend shows; a column that is off leaves its text empty (and the quantity
// 0), so plants that differ only there merge into one row.
struct PlantLegendColumns {
  bool key = true;
  bool common = true;
  bool botanical = true;
  bool quantity = true;
  bool size = true;
  bool symbol = true;
};

// One row of a plant legend: a plant's names, key, size and symbol, with the number of
// plants that share them.
struct PlantLegendRow {
  PlantLegendRow(Plant* plant, Object* container, int32_t sortMode, const PlantLegendColumns& on);

  // The row comes before `other` in the row's sort mode (texts compared without case).
  bool Less(const PlantLegendRow& other) const;

  ObjectRef plant{-1, 0};
  ObjectRef container{-1, 0};
  std::string symbolName;
  std::string common;
  std::string botanical;
  std::string size;
  std::string key;
  std::string symbolPath;
  std::string commonKey;
  std::string botanicalKey;
  std::string sizeKey;
  std::string keyKey;
  int32_t quantity = 1;
  int32_t sortMode = kLegendByCommonName;
};

bool ComparePlantLegendRows(const std::unique_ptr<PlantLegendRow>& a,
                            const std::unique_ptr<PlantLegendRow>& b);

// The plants of the design that a legend lists, with the row or fill that placed each (null
// for a stand-alone plant): the stand-alone plants in list order, then every plant row's
// plants, then every plant fill's (hedges are no plants here). A plant, row or fill takes
// part when it is listed in materials lists ("AdvFlags" bit 0x01) and, unless
// `includeHidden`, on a shown layer.
void CollectScenePlants(Scene& scene, std::vector<Plant*>& plants, std::vector<Object*>& containers,
                        bool includeHidden);
// The same over a list of objects and the layers they stand on.
void CollectScenePlants(SceneObjectList& objects, const LayerTable& layers,
                        std::vector<Plant*>& plants, std::vector<Object*>& containers,
                        bool includeHidden);
// The rows of `plants` (placed by `containers`, null for stand-alone ones): one per plant,
// sorted, then (with `merge`) equal rows merged into one with their count; by quantity the
// merged rows are sorted again.
std::vector<std::unique_ptr<PlantLegendRow>> MakeLegendRows(const std::vector<Plant*>& plants,
                                                            const std::vector<Object*>& containers,
                                                            int32_t sortMode,
                                                            const PlantLegendColumns& on,
                                                            bool merge);
// The legend's rows of the design's plants.
std::vector<std::unique_ptr<PlantLegendRow>> CollectLegendRows(Scene& scene, int32_t sortMode,
                                                               const PlantLegendColumns& on,
                                                               bool merge, bool includeHidden);

}  // namespace caldrix
