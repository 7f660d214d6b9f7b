#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decks/railingstyle.h"
#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "materials/custommateriallist.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "objects/cellrect.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class MeshDrawSink;
class Model;
class WideLine;

// One piece of ground a flight cuts down: the cells it may change, the height it lowers them
// to, and which of them lie inside its polygon.
struct TerrainCutRecord {
  CellRect cells;
  float cutHeight = 0.0f;
  std::vector<uint8_t> inside;  // one byte per cell of `cells`, row by row
  std::vector<Point2> polygon;  // world x, z
};

// A flight of garden stairs whose steps follow a path drawn in plan. The path is one side
// edge of the flight; the flight is Width wide, every step Run long along the path and one
// Rise below the one before, the first tread top at BaseHeight (Elevation above the ground
// under the first path point). An optional closed outline trims the steps; the flight can cut
// the ground down under itself. The update pass rebuilds the models through
// PathStairsBuilder. UI thread only.
class PathStairs : public Object, public RailingLook, public RailingTextures {
 public:
  static constexpr int32_t TypeId = kPathStairsTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr int32_t kNameText = 10644;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kMaterialGroupRow = 12;
  static constexpr int32_t kMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kRiseRow = 38;
  static constexpr int32_t kRunRow = 39;
  static constexpr int32_t kWidthRow = 40;
  static constexpr int32_t kElevationRow = 41;
  static constexpr int32_t kCutTerrainRow = 42;
  static constexpr int32_t kSwitchSidesRow = 43;
  static constexpr int32_t kReverseDirRow = 44;
  static constexpr int32_t kEditPointsRow = 45;
  static constexpr int32_t kShapeOptionsRow = 46;
  static constexpr int32_t kPointTypeRow = 47;
  static constexpr int32_t kOutlineGroupRow = 48;
  static constexpr int32_t kUseProfileRow = 49;
  static constexpr int32_t kEditOutlineRow = 50;
  static constexpr int32_t kResetOutlineRow = 51;
  static constexpr int32_t kOutlinePointTypeRow = 52;
  static constexpr int32_t kTreadGroupRow = 53;
  static constexpr int32_t kTreadDefaultRow = 54;
  static constexpr int32_t kTreadMaterialRow = 55;
  static constexpr int32_t kTreadDividerRow = 65;
  static constexpr int32_t kTreadTypeRow = 66;
  static constexpr int32_t kTreadHeightRow = 67;
  static constexpr int32_t kTreadOverhangRow = 68;
  static constexpr int32_t kRiserGroupRow = 69;
  static constexpr int32_t kAddRisersRow = 70;
  static constexpr int32_t kRiserDefaultRow = 71;
  static constexpr int32_t kRiserMaterialRow = 72;
  static constexpr int32_t kBorderGroupRow = 82;
  static constexpr int32_t kAddBorderRow = 83;
  static constexpr int32_t kBorderDefaultRow = 84;
  static constexpr int32_t kBorderMaterialRow = 85;
  static constexpr int32_t kBorderDividerRow = 95;
  static constexpr int32_t kBorderWidthRow = 96;
  static constexpr int32_t kRailingGroupRow = 97;
  static constexpr int32_t kRailingStyleRow = 98;
  static constexpr int32_t kSaveStyleRow = 103;
  static constexpr int32_t kDefaultBalustersRow = 122;
  static constexpr int32_t kBalusterModelRow = 123;
  // The baluster model row's materials button: the custom-material editor.
  static constexpr int32_t kBalusterMaterialsCommand = 126;
  static constexpr int32_t kInfoGroupRow = 127;
  static constexpr int32_t kStepCountRow = 128;

  // Edit modes: which shape the point tools act on.
  static constexpr int32_t kEditNone = 0;
  static constexpr int32_t kEditPath = 1;
  static constexpr int32_t kEditOutline = 2;

  // Material types of the built meshes: which slot dresses them.
  static constexpr int32_t kMainKind = 11;
  static constexpr int32_t kTreadKind = 30;
  static constexpr int32_t kRoughTreadKind = 47;
  static constexpr int32_t kRiserKind = 31;
  static constexpr int32_t kBorderKind = 45;
  static constexpr int32_t kRailKind = 26;

  // The rows' limits; loads and edits keep the sizes within them (a Run of 0 would lay an
  // endless number of steps).
  static constexpr float kMinRise = 4.0f, kMaxRise = 36.0f;
  static constexpr float kMinRun = 4.0f, kMaxRun = 144.0f;
  static constexpr float kMinWidth = 12.0f, kMaxWidth = 24000.0f;
  static constexpr float kMaxElevation = 3600.0f;

  static constexpr std::string_view kBalusterFolder = "data\\deck_fence\\baluster\\";
  static constexpr std::string_view kRailingStyleFolder = "data\\deck_fence\\railing_style\\";
  static constexpr std::string_view kDefaultRailingStyle =
      "data\\deck_fence\\railing_style\\Railing Style4.sty";

  explicit PathStairs(const ObjectRef& handle);
  ~PathStairs() override;

  // ---- Creation -----------------------------------------------------------------------------
  // A new flight along `points` (two at least) with the creation template's settings.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types);
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Outline, base height, terrain cut ------------------------------------------------------
  // Replaces the outline by one generated from the path: the band Width wide on the path's
  // right, grown by 12.
  void ResetOutline();
  // Refreshes the base height (unless the ground is cut), both polylines and OutlineInvalid.
  void PrepareShapes();
  // BaseHeight = Elevation + the ground under the first path point; returns PlanHeight.
  float ComputeBaseHeight();
  // One region of ground to lower to `cutHeight` (grown by the borders when they are on).
  void AddTerrainCut(const std::vector<Point2>& polygon, float cutHeight);
  const std::vector<TerrainCutRecord>& terrainCuts() const { return terrainCuts_; }

  // ---- Railing style --------------------------------------------------------------------------
  void WriteRailing(PersistStream& stream) const;
  void ReadRailing(PersistStream& stream);
  // Applies the style file RailingStyle names; tells the user when it cannot be opened.
  bool LoadRailingStyle();
  // Writes the railing to `path` (UTF-16 with its mark) through a replacement file;
  // RailingStyle takes the path only after success. False, with the user told, on failure.
  bool SaveRailingStyleFile(std::string_view path);

  // ---- Baluster model ------------------------------------------------------------------------
  // Takes the baluster model of `path` (kept relative) from the model cache and lays the
  // baluster custom materials on it; a BalusterWidth of exactly 0 becomes the model's width.
  void SetBalusterModel(std::string_view path);
  // The flight's instance of the baluster model; null with the standard balusters or without
  // a model.
  Model* GetBalusterInstance() const;
  void SetCustomMaterials(const MaterialEditList& edits) override;
  MaterialEditList* GetCustomMaterialEdits() override;

  // ---- Properties -----------------------------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object ---------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PathStairs"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Its railing's style names come from the model lists, read on first use.
  bool SavesBesideOthers() const override { return false; }
  void Update() override;
  uint32_t GetUpdatePriority() override { return 0x5000000u; }
  int32_t GetSurfaceDepth() override { return 3; }
  bool AffectsTerrain() override { return CutTerrain; }
  void ComputeCellRect() override;
  void PrepareGrading(const CellRect& work) override;
  void ApplyGrading(const CellRect& work) override;
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  // The snow lies on the whole flight, treads, risers and railings.
  void QueueSnowBlocker() override;
  // The plan-shadow casters into `sink`: with the custom plan look only the treads (the plan
  // shows them flat), else every mesh of the flight.
  void CastPlanShadows(MeshDrawSink& sink);
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetObjectCount() override { return 1; }
  void AddToMaterialList(MaterialList& list) override;

  Shape* GetShape() override { return EditMode == kEditOutline ? &OutlineShape : &PathShape; }
  Shape* GetShapeOf(int32_t id) override;
  // The screen rectangle of the path's or the outline's point the id names, whichever shape
  // is being edited (rubber-band selection asks for both).
  Box2 GetSubObjectScreenRect(RenderPass& pass, int32_t id) override;
  void ClearSubSelection() override;
  bool RestoreSubObject(ShapeSubObjectInfo& info) override;
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;
  void TransformShape(const Matrix& matrix) override;
  Box3 GetBox3() override { return StairsBounds; }
  Matrix GetXform() override { return PathShape.matrix; }
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override;
  bool HasElevation() override { return true; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;

  // StairsBounds from the path, the outline (with UseProfile) and the built model.
  void UpdateBounds();
  // Dresses the built meshes from the slots, by their material types.
  void ApplyMaterials();

  Model& GetStairsModel() { return *stairsModel_; }
  Model& GetRailingSelectionModel() { return *selModel_; }
  float GetPlanHeight() const { return PlanHeight; }

  // ---- Fields ---------------------------------------------------------------------------------
  ViewMaterial material;
  ObjectMaterial treadMaterial;
  ObjectMaterial riserMaterial;
  ObjectMaterial borderMaterial;
  Shape PathShape{0};
  Shape OutlineShape{1};
  int32_t EditMode = kEditNone;
  float Rise = 7.0f;
  float Run = 11.0f;
  float Width = 36.0f;
  float Elevation = 0.0f;
  float BaseHeight = 0.0f;
  int32_t StepCount = 0;
  Polyline PlanOutline;
  Polyline OutlineBand;
  std::vector<Polyline> PlanStepLines;
  float PlanHeight = 0.0f;
  bool TreadUseDefault = false;
  bool RiserUseDefault = true;
  bool BorderUseDefault = true;
  bool OutlineInvalid = false;
  Box3 StairsBounds;
  int32_t TreadType = 0;
  float TreadHeight = 2.0f;
  float TreadOverhang = 0.0f;
  bool UseProfile = false;
  bool AddBorder = false;
  float BorderWidth = 3.0f;
  bool CutTerrain = true;
  bool SwitchSides = false;
  bool ReverseDir = false;
  bool AddRisers = true;
  bool LeftRailing = true;
  bool RightRailing = true;
  bool UpperPost = true;
  bool LowerPost = true;
  std::string RailingStyle;
  float RailingLength = 0.0f;
  float ExtendTopRail = 0.0f;
  float ExtendBottomRail = 0.0f;
  // The railing style record's fields are RailingLook's and RailingTextures'.
  // The user's replacements of the baluster model's materials.
  CustomMaterialList balusterMaterials;

 private:
  void SetUpShapes();
  // SetBalusterModel without marking the flight for a rebuild (the constructor's).
  void TakeBalusterModel(std::string_view path);
  // Takes the settings of a creation template (or of an outline command).
  void ApplyTemplateValues(const std::vector<Prop>& values);
  // The rows of the railing's look, after the style row.
  void AppendRailingRows(std::vector<Prop>& props);
  // Keeps every size within its row's limits.
  void ClampSizes();

  std::unique_ptr<Model> stairsModel_;
  std::unique_ptr<Model> selModel_;
  ResRef<Model> baluster_;
  // The plan look: the lines across the steps and, with a custom plan look, the footprint.
  void BuildPlanLines();
  LineStyle StepLineStyle() const;
  // The tread meshes of the flight (all parts), which the custom plan look shows flat.
  std::vector<const Mesh*> TreadMeshes() const;
  // The custom plan look: the treads flat in the plan material (or the tread material where
  // the user dressed the treads and the main material shows its 3D picture in plan too).
  void DrawTreadsInPlan();

  std::unique_ptr<WideLine> planSteps_;
  std::unique_ptr<WideLine> planOutline_;
  std::vector<TerrainCutRecord> terrainCuts_;
  // Set once the terrain pass has laid this rebuild's cuts.
  bool cutsComputed_ = false;
};

// The factory of PathStairs, for the family's registration.
ControlCreator& GetCreatorPathStairs();

}  // namespace caldrix
