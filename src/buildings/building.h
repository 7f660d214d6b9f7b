#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/wallopenings.h"
#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "persist/objectref.h"

namespace caldrix {

class ControlCreator;
class Model;
class WideLine;
class Material;

// A stretch of this building's outline that a dormer building's wall stands on: the dormer
// and the stretch's two ground points in world coordinates, in the order of this edge.
struct AdjoiningSegment {
  ObjectRef other;
  double x1 = 0.0, z1 = 0.0, x2 = 0.0, z2 = 0.0;
};

// A house drawn as one closed outline of straight walls: wall height and elevation, up to four
// siding materials chosen per wall, corner trim, a pitched (or flat) roof with overhang,
// fascia, ridge caps and an optional upper pitch, gutters and the interior surfaces. The
// per-wall choices are data values of the outline point the wall starts at. Every rebuild
// hands the building to the mesh builder, which fills the model's parts "Walls", "Roof",
// "Other" and "Floor". Lengths are inches, angles degrees. UI thread only.
class Building : public Object {
 public:
  static constexpr int32_t TypeId = kBuildingTypeId;
  static constexpr int32_t kVersion = 303;
  static constexpr uint32_t kPriority = 0x0E000000u;
  static constexpr uint32_t kObjectFlags = 0x904000u;

  // Per-wall data values of the outline points.
  static constexpr int32_t kRoofStyleSlot = 0;
  static constexpr int32_t kSidingSlot = 2;
  static constexpr int32_t kCornerTrimSlot = 3;
  static constexpr int32_t kGutterSlot = 4;
  static constexpr int32_t kVeneerSlot = 5;
  // Roof styles of a wall.
  static constexpr int32_t kHip = 0;
  static constexpr int32_t kGable = 1;
  static constexpr int32_t kGableNoEave = 2;
  static constexpr int32_t kHipUnderGable = 3;
  static constexpr int32_t kGableUnderHip = 4;

  // Material tags carried by the built meshes, naming the slot they were made from.
  static constexpr int32_t kFloorTag = 6;
  static constexpr int32_t kRoofTag = 17;
  static constexpr int32_t kCeilingTag = 18;
  static constexpr int32_t kInteriorWallTag = 19;
  static constexpr int32_t kGableTag = 53;
  static constexpr int32_t kRidgeCapTag = 54;
  static constexpr int32_t kVeneerTag = 55;
  static constexpr int32_t kVeneerCapTag = 56;
  static constexpr int32_t kSidingTag = 57;  // 57 .. 60
  static constexpr int32_t kGutterTag = 61;

  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kWallHeightRow = 13;
  static constexpr int32_t kElevationRow = 14;
  static constexpr int32_t kEditPointsRow = 15;
  static constexpr int32_t kShapeOptionsRow = 16;
  static constexpr int32_t kCurveCommandsRow = 17;
  static constexpr int32_t kWallDormerRow = 18;
  static constexpr int32_t kUseLegacyRow = 19;
  static constexpr int32_t kRoofGroupRow = 20;
  static constexpr int32_t kRoofMaterialRow = 21;
  static constexpr int32_t kRoofDividerRow = 45;
  static constexpr int32_t kRoofPitchRow = 46;
  static constexpr int32_t kRoofOverhangRow = 47;
  static constexpr int32_t kUpperOffsetRow = 48;
  static constexpr int32_t kRidgeWidthRow = 49;
  static constexpr int32_t kAddRidgeCapsRow = 50;
  static constexpr int32_t kAddUpperPitchRow = 51;
  static constexpr int32_t kUpperPitchRow = 52;
  static constexpr int32_t kEditRoofTypeRow = 53;
  static constexpr int32_t kWallsGroupRow = 54;
  static constexpr int32_t kCurrentSidingRow = 55;
  static constexpr int32_t kSidingEnabledRow = 56;
  static constexpr int32_t kSidingMaterialRow = 57;
  static constexpr int32_t kEditWallRow = 67;
  static constexpr int32_t kTrimGroupRow = 68;
  static constexpr int32_t kAddCornerTrimRow = 69;
  static constexpr int32_t kTrimColorRow = 70;
  static constexpr int32_t kUseOneTrimColorRow = 71;
  static constexpr int32_t kFasciaColorRow = 72;
  static constexpr int32_t kSoffitColorRow = 73;
  static constexpr int32_t kDoorWinColorRow = 74;
  static constexpr int32_t kTrimWidthRow = 75;
  static constexpr int32_t kFasciaWidthRow = 76;
  static constexpr int32_t kEditCornerRow = 77;
  static constexpr int32_t kGableGroupRow = 78;
  static constexpr int32_t kDefaultGableRow = 79;
  static constexpr int32_t kGableMaterialRow = 80;
  static constexpr int32_t kGableDividerRow = 90;
  static constexpr int32_t kAddGableEndsRow = 91;
  static constexpr int32_t kGableEndStyleRow = 92;
  static constexpr int32_t kGableEndLengthRow = 93;
  static constexpr int32_t kGutterGroupRow = 94;
  static constexpr int32_t kAddGuttersRow = 95;
  static constexpr int32_t kGutterUseTrimColorRow = 96;
  static constexpr int32_t kGutterColorRow = 97;
  static constexpr int32_t kGutterStyleRow = 98;
  static constexpr int32_t kDefaultGutterPbrRow = 99;
  static constexpr int32_t kGutterMetallicRow = 100;
  static constexpr int32_t kGutterRoughnessRow = 101;
  static constexpr int32_t kEditGutterRow = 102;
  static constexpr int32_t kInteriorGroupRow = 103;
  static constexpr int32_t kCurrentInteriorRow = 104;
  static constexpr int32_t kAddFloorRow = 105;
  static constexpr int32_t kDefaultFloorRow = 106;
  static constexpr int32_t kAddCeilingRow = 107;
  static constexpr int32_t kDefaultCeilingRow = 108;
  static constexpr int32_t kDefaultIntWallRow = 109;
  static constexpr int32_t kInteriorMaterialRow = 110;
  static constexpr int32_t kVeneerGroupRow = 120;
  static constexpr int32_t kAddVeneerRow = 121;
  static constexpr int32_t kVeneerMaterialRow = 122;
  static constexpr int32_t kVeneerDividerRow = 132;
  static constexpr int32_t kVeneerHeightRow = 133;
  static constexpr int32_t kVeneerThicknessRow = 134;
  static constexpr int32_t kEditVeneerRow = 135;
  static constexpr int32_t kVeneerCapGroupRow = 136;
  static constexpr int32_t kVeneerCapMaterialRow = 137;
  static constexpr int32_t kVeneerCapDividerRow = 147;
  static constexpr int32_t kVeneerCapTypeRow = 148;
  static constexpr int32_t kVeneerCapHeightRow = 149;
  static constexpr int32_t kVeneerCapOverhangRow = 150;
  static constexpr int32_t kInformationRow = 151;
  static constexpr int32_t kAreaRow = 152;
  static constexpr int32_t kPerimeterRow = 153;

  explicit Building(const ObjectRef& handle);
  ~Building() override;

  // ---- Creation and settings (building.cpp) ------------------------------------------------
  // One closed outline of corner points through `points`, the creation settings applied and
  // every wall's values reset; dirty.
  void SetFromPoints(const std::vector<Point3>& points);
  // The creation settings: the roof look, siding 0's texture, wall height, elevation, roof
  // pitch and overhang (0 where a row is absent); then every wall's values reset.
  void ApplyPropValues(const std::vector<Prop>& props);
  // Every wall: Hip, siding 0, corner trim, gutter and veneer on.
  void ResetEdgeData();
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // The outline's corners placed in the world, x and z rounded to 0.1, y = `height`.
  std::vector<Point3> GetOutlinePoints(float height) const;
  // Refills every built mesh's material from the slot its tag names, without a rebuild.
  void RefreshMeshMaterials();
  // The gutter surface: the style's colour and metal values, or this building's.
  void GetGutterMaterial(Material& material) const;
  // The ridge-cap texture: "ridge\<name>_ridge" beside the roof texture, else the roof texture.
  Texture* GetRidgeCapTexture();
  // Forgets the ridge-cap texture, so that the next build looks it up again.
  void ClearRidgeCapTexture();
  // The dormers whose walls stand on this building's walls; false (list kept) while one of
  // them waits for its own update.
  bool FindAdjoiningSegments();
  // The same among `objects` (the design's, or a test's).
  bool FindAdjoiningSegmentsAmong(const std::vector<Object*>& objects);
  // The wall top above the base.
  float GetWallTopHeight() const { return baseHeight + wallHeight; }
  // Whether the plan shows the house's own look (its walls as a drawn line, the doors and
  // windows by their plan symbols) in place of its model.
  bool ShowsPlanLook() const;
  // Slot k's material when that slot is enabled, else slot 0's, with its mesh tag.
  const ObjectMaterial& SidingFor(int32_t slot, int32_t* tag) const;

  // ---- Properties (buildingprops.cpp) ------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  // The names of the four sidings for the page's list: string 10710 split at its commas, a
  // disabled siding's name followed by "(vypnuto)".
  std::vector<std::string> GetSidingNames() const;
  // The same from `text`; a text that is not four names gives "Stěna 1" to "Stěna 4" (said
  // once in the log).
  std::vector<std::string> SidingNamesFrom(const std::string& text) const;
  // The house page: the rows with point editing and the roof's plan look.
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Drawing, picks and moves (buildingdraw.cpp) ------------------------------------------
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  void QueueGrassBlocker() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  Point3 GetPivot() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void StepSubObjectData(int32_t id, int32_t dataSlot) override;
  // The siding kind after `kind` in the order 0, 1, 2, 3, 0 ..., skipping disabled kinds.
  int32_t NextSidingKind(float kind) const;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Walls and the children on them (buildingwalls.cpp) -----------------------------------
  // The wall that starts at the outline point with id `id`: its two ends in the world at the
  // base height. False when no point has that id.
  bool GetWallSegment(int32_t id, Point3& start, Point3& end) const;
  // The wall point nearest `point` in plan: the wall's point id, the fraction along the wall
  // (0 at its start, 1 at its end, whatever the outline's winding) and the plan distance.
  bool FindNearestWallPoint(const Point3& point, int32_t* id, float* dist, float* distance) const;
  // The frame of a child at `dist` along wall `id`: its place on the wall line at the base and
  // its turn about the vertical, so that the child's +z looks out of the house (a clockwise
  // outline turns it by pi).
  bool GetChildFrame(int32_t id, float dist, Point3* position, float* angle) const;
  // The children's list (by handle); each child is marked dirty at every update.
  void AddChild(const ObjectRef& child);
  void RemoveChild(const ObjectRef& child);
  // Every live child on a wall (request -1 only), once: deleting, cutting or copying the
  // house takes them with it.
  void ListAttached(std::vector<Object*>& out, int32_t id) override;
  // Gathers `openings` from the children in the design that cut their walls.
  void CollectOpenings();
  std::vector<ObjectRef> children;

  // ---- Object (building.cpp) ---------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Building"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  // After an update pass (code 7): a moved dormer makes the house below it rebuild.
  void OnNotify(uint32_t code) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  Box3 GetBox3() override { return bounds; }
  Box3 GetRenderBox() override;
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  uint32_t GetUpdatePriority() override { return kPriority; }
  uint32_t GetRenderPriority() override { return kPriority; }
  // Rebuilds the meshes from the outline (no draping; the caller set baseHeight).
  void Build();

  // --- Settings (saved) ---
  Shape outline{0};
  float wallHeight = 120.0f;
  float elevation = 0.0f;
  float roofPitch = 35.0f;
  float roofOverhang = 12.0f;
  ViewMaterial roofMaterial;
  std::array<ObjectMaterial, 4> sidings;
  std::array<bool, 4> sidingEnabled{true, false, false, false};
  ObjectMaterial gableMaterial;
  uint32_t trimColor = 0xFFFFFFFFu;
  float trimWidth = 3.5f;
  float fasciaWidth = 4.0f;
  bool addUpperPitch = false;
  bool defaultGable = true;
  float upperPitch = 35.0f;
  float upperOffset = 36.0f;
  int32_t gutterStyle = 0;
  bool addRidgeCaps = true;
  bool useLegacy = false;
  bool useLegacyRoofElev = false;
  float ridgeWidth = 9.0f;
  bool useOneTrimColor = true;
  uint32_t gutterColor = 0xFFFFFFFFu;
  uint32_t fasciaColor = 0xFFFFFFFFu;
  uint32_t soffitColor = 0xFFFFFFFFu;
  uint32_t doorWinColor = 0xFFFFFFFFu;
  bool wallDormer = false;
  bool defaultGutterPbr = true;
  std::array<float, 3> gutterPbr{0.0f, 80.0f, 0.0f};
  ObjectMaterial floorMaterial;
  bool defaultFloor = true;
  ObjectMaterial ceilingMaterial;
  bool defaultCeiling = true;
  bool addCeiling = false;
  bool addFloor = true;
  ObjectMaterial interiorWallMaterial;
  bool defaultIntWall = true;
  ObjectMaterial veneerMaterial;
  float veneerHeight = 36.0f;
  float veneerThickness = 2.0f;
  ObjectMaterial veneerCapMaterial;
  int32_t veneerCapType = 1;
  float veneerCapHeight = 2.0f;
  float veneerCapOverhang = 1.0f;
  bool addGutters = true;
  bool gutterUseTrimColor = true;
  bool addCornerTrim = true;
  bool addGableEnds = false;
  float gableEndLength = 36.0f;
  int32_t gableEndStyle = 1;
  bool addVeneer = false;

  // --- Not saved ---
  int32_t editMode = 0;
  int32_t currentSiding = 0;
  int32_t currentInterior = 0;

  // --- Derived by the last update ---
  float baseHeight = 0.0f;
  bool invalidShape = false;
  Box3 bounds;
  MeshList wallMeshes;
  std::vector<Point3> veneerSegments;
  // The openings of the doors and windows on the walls, gathered before each rebuild; the
  // walls and the veneer are cut round them.
  std::vector<WallOpening> openings;
  Point2 outlineOrigin{0.0f, 0.0f};
  std::unique_ptr<Mesh> planFill;
  std::unique_ptr<WideLine> planOutline;
  std::vector<AdjoiningSegment> adjoiningSegments;
  std::vector<Point3> gableTriangles;
  // The id of the outline point that starts the edge of each gableTriangles triple.
  std::vector<int32_t> gableIds;
  std::vector<Point3> eaveSegments;
  // How many roof attempts the last build made (1 when the exact outline worked).
  int32_t roofAttempts = 0;

  Model& model() { return *model_; }

 private:
  void SetUpSlots();
  void BuildPlanLook();
  // The veneer of the marked walls into the part "Veneer" (gone when no wall is marked).
  void BuildVeneer();
  void KeepWallMeshes();
  void DrawPlanLook();

  std::unique_ptr<Model> model_;
  ResRef<Texture> ridgeCapTexture_;
};

// The factory of Building, for the family's registration.
ControlCreator& GetCreatorBuilding();

}  // namespace caldrix
