#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "materials/custommateriallist.h"
#include "objects/object.h"
#include "plants/plantmodelref.h"
#include "plants/plantsymbolquad.h"

namespace caldrix {

class ControlCreator;
class Model;

// One library plant placed in a garden: a 3D model file, a procedural tree seed or a picture,
// standing on the ground at its position, planted at a starting age and grown with the
// design's growth setting, shown for a season, turned and tilted; in plan it shows as its
// symbol. Everything drawn (the model variant for the age and season, the symbol, the bounds)
// is derived from these values at each update. Lengths inches, ages months, stored angles
// degrees. UI thread only.
class Plant : public Object {
 public:
  static constexpr int32_t TypeId = kPlantTypeId;
  static constexpr uint32_t kAddedFlags = 0x800000 | 0x80000 | 0x4 | 0x2;
  static constexpr int32_t kVersion = 102;
  // The plant new plants show until the tool's panel picks another: the starter maple.
  static constexpr const char* kDefaultPlantPath = "data\\hdplant\\form\\maple.hdt";

  // The ids of the panel rows.
  static constexpr int32_t kTitlePropId = 11;
  static constexpr int32_t kOptionsGroupId = 12;
  static constexpr int32_t kModelPropId = 13;
  static constexpr int32_t kElevationPropId = 14;
  static constexpr int32_t kHeadingPropId = 15;
  static constexpr int32_t kTiltPropId = 16;
  static constexpr int32_t kFacingPropId = 17;
  static constexpr int32_t kFlipHorizPropId = 18;
  static constexpr int32_t kFlipVertPropId = 19;
  static constexpr int32_t kAlignPropId = 20;
  static constexpr int32_t kNoLimitsPropId = 21;
  static constexpr int32_t kMaterialsButtonId = 22;
  static constexpr int32_t kRandomHeadingPropId = 23;
  static constexpr int32_t kPlantGroupId = 24;
  static constexpr int32_t kNamesPropId = 25;
  static constexpr int32_t kSeasonPropId = 26;
  static constexpr int32_t kStartAgePropId = 27;
  static constexpr int32_t kGrowthPropId = 28;
  static constexpr int32_t kCurrentAgePropId = 29;
  static constexpr int32_t kMatureAgePropId = 30;
  static constexpr int32_t kWidthPropId = 31;
  static constexpr int32_t kHeightPropId = 32;
  static constexpr int32_t kMatureHeightPropId = 33;
  static constexpr int32_t kZonesPropId = 34;
  static constexpr int32_t kSeedPropId = 35;
  static constexpr int32_t kClearancePropId = 36;
  static constexpr int32_t kKeyPropId = 37;
  static constexpr int32_t kSizePropId = 38;
  static constexpr int32_t kTabsPropId = 39;
  static constexpr int32_t kSymbolPropId = 40;
  static constexpr int32_t kSymScalePropId = 41;
  static constexpr int32_t kSymTranspPropId = 42;
  static constexpr int32_t kSymWidthPropId = 43;
  static constexpr int32_t kUseDefSymPropId = 44;
  static constexpr int32_t kCustomPlantPropId = 45;
  static constexpr int32_t kMoreGroupId = 46;
  static constexpr int32_t kAngleXPropId = 47;
  static constexpr int32_t kAngleYPropId = 48;
  static constexpr int32_t kAngleZPropId = 49;
  // The size list's last entry, which asks for a size of the user's own.
  static constexpr int32_t kCustomSizeTextId = 6691;

  explicit Plant(const ObjectRef& handle);
  ~Plant() override;

  // ---- Placement ---------------------------------------------------------------------
  // Places the plant: only changed values mark it dirty; another plant file takes that
  // plant's per-plant defaults and a new model. The tool panel's "use default symbol" and
  // symbol transparency reach every newly placed plant.
  void Setup(std::string_view path, const Point3& position, float elevation, float heading);
  // Takes the per-plant defaults of `path` (start age, key, size, names, symbol choices).
  void ApplyPlantDefaults(std::string_view path);
  // Keeps the model reference when it still shows the right variant, else makes both anew.
  void RebuildModel(std::string_view path);
  // The symbol picture path: "" for a generated symbol, the default symbol for pictures, or
  // the per-plant default symbol.
  std::string GetSymbolPath();
  // The age shown: start age plus the design's growth, at least 3 months and, unless growth
  // limits are ignored, at most 1.5 times the mature age.
  float GetRequestedAge() const;
  // The season bits shown: the plant's own season, else the design's.
  uint32_t GetSeasonBits() const;
  // The plant file path, "" before the first setup.
  std::string GetModelPath() const { return model ? model->path : std::string(); }
  // Tilts the plant to follow the ground around it; the heading stays.
  void AlignToTerrain();
  // The height of the ground under `point` (0 without ground or with absolute height) and
  // its normal.
  float GetGroundHeight(const Point3& point, Point3& normal, int32_t mask);
  void BuildSymbolQuad();

  // ---- Object ------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Plant"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  // In the walkthrough, with falling leaves on, an autumn tree drops a leaf every 0.5 to 2
  // seconds of the animation clock.
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  std::string GetSourcePath() override { return GetModelPath(); }
  // A plant of the file at `path` shows what that file holds now.
  void OnModelFileChanged(const std::string& path) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Box3 GetBox3() override { return bounds; }
  Matrix GetXform() override;
  bool HasElevation() override { return true; }
  void SetElevation(float height) override;
  int32_t GetObjectCount() override { return 1; }
  Point3 GetPivot() override { return {Pos.x, Pos.y + Elevation, Pos.z}; }
  Point3 GetRotatePivot() override { return GetPivot(); }
  Point3 GetScalePivot() override { return GetPivot(); }
  Point3 GetTransformState() const { return {Pos.x, Elevation, Pos.z}; }
  Point3 GetScale() override { return {StartingAge, StartingAge, StartingAge}; }
  float GetAngle() override;
  RotateObj* NewRotateObj() override;
  ScaleObj* NewScaleObj() override;
  void TranslateFrom(const Matrix& startXform, const Point3& start, const Point3& delta, bool flag,
                     bool snap) override;
  void RotateAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                   float baseAngle, float deltaAngle) override;
  // Scaling a plant changes its starting age (3 to 1200 months); its size follows.
  void ScaleAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                  const Point3& baseScale, const Point3& deltaScale) override;
  void TransformShape(const Matrix& transform) override;
  void Draw() override;
  void DrawSorted() override;
  void DrawSelectionGlow() override;
  // The symbol casts the plan shadow; one 30 % transparent or more casts none.
  void QueuePlanShadows(PlanShadows& shadows) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  // Code 4 (the design's season changed) rebuilds the plant for it; others do nothing.
  void OnNotify(uint32_t code) override;
  static constexpr uint32_t kNotifySeasonChanged = 4;
  // One line by count under the plants, named by the names the materials-list options show.
  void AddToMaterialList(MaterialList& list) override;
  void SetCustomMaterials(const MaterialEditList& edits) override;
  MaterialEditList* GetCustomMaterialEdits() override;

  std::unique_ptr<PlantModelRef> model;
  std::unique_ptr<PlantModelRef> symbolModel;
  // The card the plant stands as far from the screen's camera (PlantCards), made on first use.
  std::unique_ptr<Model> card;
  Point3 Pos{0, 0, 0};
  float Elevation = 0;
  float baseElevation = 0;
  Point3 Angles{0, 0, 0};
  bool Mirror = false;
  float StartingAge = 120;
  bool Facing = true;
  float Tilt = 0;
  bool FlipHoriz = false;
  bool FlipVert = false;
  bool UseDefSym = true;
  float SymTransp = 0;
  float topHeight = 0;
  std::string PlantKey;
  std::string PlantSize;
  std::string CustCommon;
  std::string CustBot;
  bool NoLimits = false;
  bool AlignToTerrainOn = false;
  float SymScale = 100;
  std::string Symbol;
  // 0 the design's season, 1 winter, 2 spring, 3 summer, 4 fall.
  int32_t Season = 0;
  CustomMaterialList CustomMaterials;
  std::unique_ptr<PlantSymbolQuad> symbolQuad;
  Box3 bounds;
  int32_t Seed = 0;
  float BaseClearance = 0;
  float nextLeafTime = 0;  // animation clock, seconds

 private:
  // The symbol's diameter: the symbol scale of the plant's current width.
  float SymbolDiameter() const;
  // Keeps CustomMaterials in step with a new reference's model.
  void AdaptMaterials(PlantModelRef& ref);
};

// The age a plant is shown at, in months: its start age grown by the design's growth, at least
// 3 months and, unless growth limits are ignored, at most 1.5 times the mature age (a library
// plant without a mature age has no limit).
float PlantShownAge(float growth, float startingAge, bool noLimits, float matureAge);

// The tree that a new plant of the library seed at `path` asks for in the open design: its
// start age from the plant defaults grown as PlantShownAge says and rounded as seed variants
// are (months), and the design's season. Such a plant's variation is 0.
struct NewPlantTree {
  float ageMonths = 0;
  uint32_t seasons = 0;
};
NewPlantTree GetNewPlantTree(std::string_view path);

// The factory of Plant, for the family's registration.
ControlCreator& GetCreatorPlant();
// The property template of new plants, built on first use.
std::vector<Prop>& GetPlantTemplate();

}  // namespace caldrix
