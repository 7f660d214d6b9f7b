#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "water/waterfall.h"

namespace caldrix {

// One nozzle of a fountain's model: where it sits (the marker part's centre), the box that sizes
// its spray and its shape (kNozzleRing, kNozzleBell, kNozzleTrumpet or kNozzleBubbler).
struct FountainNozzle {
  Point3 position;
  Box3 box;
  int32_t kind = 0;
};

// A waterfall placed from "data\fountain\" whose model also holds nozzles: "fx_bell...",
// "fx_trump...", "fx_bubbler...", "fx_gusher..." and "fx_wf" parts without a sheet number (a
// ring). Bells and trumpets are hidden and every nozzle sprays its own sheet of water; sheets,
// splash points, the light and "AddFlowingWater" work as for any waterfall. UI thread only.
class Fountain : public Waterfall {
 public:
  static constexpr int32_t TypeId = kFountainTypeId;
  static constexpr uint32_t kNameText = 6449;
  static constexpr const char* kModelPath = "data\\fountain\\Pillar84.cxm";
  static constexpr const char* kLibraryFolder = "data\\fountain\\";
  static constexpr uint32_t kLibraryTitleText = 5315;
  // The revision written under the fountain's own "Version".
  static constexpr int32_t kFountainVersion = 101;

  explicit Fountain(const ObjectRef& handle) : Waterfall(handle) {}
  ~Fountain() override;

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Fountain"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  // Forgets the nozzles, picks the sheet style from the model's parts and updates as a
  // waterfall, which finds the nozzles again.
  void Update() override;
  bool ClassifyPart(const EffectSetEntry& entry) override;
  // The waterfall's water, then a spray for every nozzle.
  void BuildWater() override;

  std::vector<FountainNozzle> nozzles;
  // Handed to the spray sheets: 3, or 1 for a model with a small bubbler.
  int32_t sheetStyle = 2;

 protected:
  const std::vector<Prop>& KindTemplate() const override;

 private:
  // Sets the visible flag of the model's "preview" and "placement" parts.
  void ShowEditParts(bool visible);
  // Adds or takes `flag` on the model's "nozzle" parts.
  void FlagNozzleParts(uint32_t flag, bool on);
};

ControlCreator& GetCreatorFountain();

}  // namespace caldrix
