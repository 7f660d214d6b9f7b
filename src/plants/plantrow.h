#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plants/plantgroup.h"

namespace caldrix {

class ControlCreator;

// A row of plants along a drawn line, open or closed: a given number of plants at equal steps
// of the line's ground length, cycling through the enabled kinds in slot order. An open row
// has a plant on each end. Flips and headings are drawn from the generator started at 0, so
// a row's plants depend only on its line, count and kinds. Lengths inches.
class PlantRow : public PlantGroup {
 public:
  static constexpr int32_t TypeId = kPlantRowTypeId;
  static constexpr int32_t kNameText = 7097;
  static constexpr const char* kDefaultModel = "data\\plant2\\Leopards Bane.cxm";
  // The most plants a row places, whatever its count says.
  static constexpr int32_t kMaxPlacedPlants = 10000;

  // The panel's rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kNumPlantsRow = 13;
  static constexpr int32_t kSpacingRow = 14;
  static constexpr int32_t kClosedRow = 15;
  static constexpr int32_t kLineStyleRow = 16;
  static constexpr int32_t kExplodeRow = 17;
  static constexpr int32_t kEditPointsRow = 18;
  static constexpr int32_t kShapeOptionsRow = 19;
  static constexpr int32_t kPointTypeRow = 20;
  static constexpr int32_t kElevationRow = 21;
  static constexpr int32_t kPlantsGroupRow = 22;
  static constexpr int32_t kCurrentPlantRow = 23;
  static constexpr int32_t kEnabledRow = 24;
  static constexpr int32_t kModelRow = 25;
  static constexpr int32_t kHeadingRow = 26;
  static constexpr int32_t kFacingRow = 27;
  static constexpr int32_t kAlignRow = 28;
  static constexpr int32_t kNoLimitsRow = 29;
  static constexpr int32_t kStartAgeRow = 30;
  static constexpr int32_t kMaterialsButton = 31;
  static constexpr int32_t kSeasonRow = 41;
  static constexpr int32_t kClearanceRow = 42;
  static constexpr int32_t kTabsRow = 43;
  static constexpr int32_t kSymbolRow = 44;
  static constexpr int32_t kSymScaleRow = 45;
  static constexpr int32_t kSymTranspRow = 46;
  static constexpr int32_t kSymWidthRow = 47;
  static constexpr int32_t kUseDefSymRow = 48;
  static constexpr int32_t kSizeRow = 50;
  static constexpr int32_t kInfoGroupRow = 51;
  static constexpr int32_t kLengthRow = 52;

  explicit PlantRow(const ObjectRef& handle);

  // A new row from the creation tool: the template's values and a line through `points` of
  // `types`, closed as the tool says.
  void ApplyToolSettings(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                         bool closed);
  bool IsClosed() const;

  // ---- PlantGroup ---------------------------------------------------------------------
  void PlacePlants() override;
  bool IsLineClosed() const override { return IsClosed(); }

  // ---- Object -------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PlantRow"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  int32_t NumPlants = 10;

 private:
  void TakeSettings(const std::vector<Prop>& values);
};

ControlCreator& GetCreatorPlantRow();
std::vector<Prop>& GetPlantRowTemplate();

}  // namespace caldrix
