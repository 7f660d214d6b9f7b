#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plants/plantgroup.h"

namespace caldrix {

class ControlCreator;

// An area filled with plants: a closed outline (with holes) filled by a grid of plants drawn
// from up to eight kinds. The pitch follows the area and the plant count bound; the grid is
// placed where most of it falls inside; each cell then takes a random offset (or an even one)
// or, with a minimum spacing, cells are planted at random keeping a pitch apart; surplus
// plants are dropped at random. Everything is drawn from the generator seeded with
// RandomSeed, so an unchanged fill always re-places the same plants. Lengths inches.
class PlantFill : public PlantGroup {
 public:
  static constexpr int32_t TypeId = kPlantFillTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr int32_t kNameText = 7084;
  static constexpr const char* kDefaultModel = "data\\plant3\\Orange Gerbera Daisy.cxm";
  // The grid never exceeds this many cells a side: the pitch grows instead.
  static constexpr int kMaxCells = 1000;
  // Random mode gives up after this many rejected candidates in a row.
  static constexpr int kMaxAttempts = 10000;

  // The panel's rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kMaxPlantsRow = 13;
  static constexpr int32_t kMinSpacingRow = 14;
  static constexpr int32_t kSeedRow = 15;
  static constexpr int32_t kSpaceEvenlyRow = 16;
  static constexpr int32_t kOffsetRowsRow = 17;
  static constexpr int32_t kTotalRow = 18;
  static constexpr int32_t kLineStyleRow = 19;
  static constexpr int32_t kExplodeRow = 20;
  static constexpr int32_t kEditPointsRow = 21;
  static constexpr int32_t kShapeOptionsRow = 22;
  static constexpr int32_t kPointTypeRow = 23;
  static constexpr int32_t kElevationRow = 24;
  static constexpr int32_t kPlantsGroupRow = 25;
  static constexpr int32_t kCurrentPlantRow = 26;
  static constexpr int32_t kEnabledRow = 27;
  static constexpr int32_t kModelRow = 28;
  static constexpr int32_t kStartAgeRow = 29;
  static constexpr int32_t kMaterialsButton = 30;
  static constexpr int32_t kAlignRow = 40;
  static constexpr int32_t kNoLimitsRow = 41;
  static constexpr int32_t kSeasonRow = 42;
  static constexpr int32_t kClearanceRow = 43;
  static constexpr int32_t kTabsRow = 44;
  static constexpr int32_t kSymbolRow = 45;
  static constexpr int32_t kSymScaleRow = 46;
  static constexpr int32_t kSymTranspRow = 47;
  static constexpr int32_t kSymWidthRow = 48;
  static constexpr int32_t kUseDefSymRow = 49;
  static constexpr int32_t kSizeRow = 51;
  static constexpr int32_t kInfoGroupRow = 52;
  static constexpr int32_t kAreaRow = 53;
  static constexpr int32_t kPerimeterRow = 54;

  explicit PlantFill(const ObjectRef& handle);

  // A new fill from the creation tool: the template's values and a closed outline through
  // `points` of `types`.
  void ApplyToolSettings(const std::vector<Point3>& points, const std::vector<int32_t>& types);

  // The ground points of the plants (without the kinds, flips and headings, which are drawn
  // next): computes Spacing, seeds the generator with RandomSeed and leaves it where the
  // placement goes on. `minWidth`: the smallest enabled kind's width. Empty for an outline of
  // fewer than three points or without a grid point inside.
  std::vector<Point3> ChoosePoints(float minWidth);

  // ---- PlantGroup ---------------------------------------------------------------------
  void PlacePlants() override;
  bool IsLineClosed() const override { return true; }

  // ---- Object -------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PlantFill"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Pick(PickRecord& pick) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  int32_t RandomSeed = 1;
  int32_t MaxPlants = 200;
  float MinSpacing = 0.0f;
  bool SpaceEvenly = false;
  bool OffsetRows = true;

 private:
  // The tool's values (ids 13, 14, 15, 19, 24 of `values`; missing ones 0).
  void TakeSettings(const std::vector<Prop>& values);
};

ControlCreator& GetCreatorPlantFill();
std::vector<Prop>& GetPlantFillTemplate();

}  // namespace caldrix
