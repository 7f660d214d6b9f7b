#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accessories/accessory.h"
#include "objects/typeids.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {

class ControlCreator;

// The four corners of one falling sheet as the model's markers place them, numbered 0..3.
struct SheetCorners {
  static constexpr float kUnset = 9999999.0f;
  std::array<Point3, 4> corners{{{kUnset, 0, 0}, {kUnset, 0, 0}, {kUnset, 0, 0}, {kUnset, 0, 0}}};

  bool Complete() const;
};

// A placed library model from "data\waterfall\" whose hidden marker parts say where water
// falls: "fx_wf<n>_<k>" (or "fx_waterfall<n>_<k>") are corner k of sheet n, "fx_splash..."
// points where falling water lands, and the water effects ("fountain", "bubbler", "gusher",
// "cascade" ...) play. "AddFlowingWater" switches all of that off; the model and its timed
// light stay. The light values (timing, filter colour, intensity, colour temperature, effect)
// are kept with the design. Lengths in inches. UI thread only.
class Waterfall : public Accessory {
 public:
  static constexpr int32_t TypeId = kWaterfallTypeId;
  static constexpr uint32_t kNameText = 6484;
  static constexpr const char* kModelPath = "data\\waterfall\\waterfall44.cxm";
  static constexpr const char* kLibraryFolder = "data\\waterfall\\";
  static constexpr uint32_t kLibraryTitleText = 5340;
  // Sheet numbers from here on are read but make no sheet.
  static constexpr int32_t kMaxSheets = 1000;

  // Panel rows beside the accessory's.
  static constexpr int32_t kTitleRow = 29;
  static constexpr int32_t kFlowingWaterRow = 30;
  static constexpr int32_t kLightGroupRow = 31;
  static constexpr int32_t kOnTimeRow = 32;
  static constexpr int32_t kColorRow = 33;
  static constexpr int32_t kBrightnessRow = 34;
  static constexpr int32_t kTemperatureRow = 35;
  static constexpr int32_t kEffectRow = 36;
  static constexpr int32_t kEffectSpeedRow = 37;
  static constexpr int32_t kEffectOffsetRow = 38;

  explicit Waterfall(const ObjectRef& handle);
  ~Waterfall() override;

  // Places the object with the model at `path`, keeping the model's own size and proportions,
  // and takes the light values from the kind's current settings. AddFlowingWater stays.
  void Setup(std::string_view path, const Point3& point, float height);

  // ---- Object -------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Waterfall"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  // Forgets the last classification and the water, and classifies the rebuilt model's parts
  // again; the water follows in the frame's late step.
  void Update() override;
  bool UsesFrameHooks() override { return true; }
  // Builds the water when an update or a change nearby asked for it.
  void LateUpdate() override;
  // The model, then (in the 3D views) the falling water lit by the timed light.
  void Draw() override;
  // The model, then the falling water (only picks with the water bit).
  void Pick(PickRecord& pick) override;
  // A rebuild nearby (code 7) that reaches the water's box asks for the water again.
  void OnNotify(uint32_t code) override;
  // The model's water and the splashes go with the object.
  void OnRemovedFromScene() override;
  // While the walkthrough runs, flowing water sounds from the middle of the model (one sound
  // serves the water features near each other).
  void OnWalkthroughStart() override;
  void OnWalkthroughStop() override;

  // The falling water of every complete sheet and the splashes of the model's splash markers
  // on its own still water, with the random phase of this object. Nothing with the flowing
  // water off.
  virtual void BuildWater();
  // The random generator's start for this object's water: the same at every build.
  uint32_t WaterSeed() const;
  // The colour the timed light gives the water in the current pass: black while it is off.
  Point3 WaterLightColour() const;

  // ---- Accessory ----------------------------------------------------------------------------
  bool ClassifyPart(const EffectSetEntry& entry) override;

  // Corners collected so far for each sheet number, and the complete sheets in the order
  // they were completed.
  std::vector<SheetCorners> sheetSlots;
  std::vector<SheetCorners> sheets;
  // World positions of the model's splash markers.
  std::vector<Point3> splashPoints;
  bool rebuildPending = true;
  int32_t onTime = 0;
  uint32_t color = 0xFFFFFFFFu;  // red in the lowest byte
  float brightness = 100.0f;
  float temperature = 6500.0f;
  int32_t effect = 0;
  float effectSpeed = 100.0f;
  float effectOffset = 0.0f;
  // The splashes and the falling water of the last water build.
  WaterSplashList splashes;
  WaterList waterSheets;
  // Whether the model holds any water marker (set while its parts are classified).
  bool hasWaterParts = true;
  bool addFlowingWater = true;

 protected:
  // The kind's settings, for Setup; a derived kind answers its own.
  virtual const std::vector<Prop>& KindTemplate() const;
  // A sheet-corner marker name (without "fx_"): true with the sheet number and corner.
  static bool ParseCorner(std::string_view name, int32_t& sheet, int32_t& corner);
  // Refits the size to the model's proportions when the design is of a revision before models
  // kept their own and the model is one of `models`.
  void RefitOldModel(std::initializer_list<const char*> models);

 private:
  void AddCorner(int32_t sheet, int32_t corner, const Point3& position);

  std::vector<ObjectRef> walkSounds_;
};

ControlCreator& GetCreatorWaterfall();
// The model row of the water kinds' pages: the model chooser over `folder`.
Prop MakeWaterModelRow(const std::string& path, const char* folder, uint32_t titleText,
                       int32_t typeId);

}  // namespace caldrix
