#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/buildingchild.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "materials/custommateriallist.h"
#include "models/model.h"
#include "objects/resref.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class MaterialList;

// How a detail hangs on its building.
enum DetailAttach : int32_t {
  kAttachWall = 0,
  kAttachCorner = 1,
  kAttachGable = 2,
  kAttachRoofSlope = 3,
  kAttachRoofUpright = 4,
};

// What a detail model is, from its "_Type" column: 0 wall, 1 gable, 2 cupola, 3 finial,
// 4 corner, 5 slope, 6 upright.
int32_t GetDetailKind(std::string_view path, int32_t* attach, float* elevation);
// The kind, attach mode and default elevation of one "_Type" value (unknown: a wall detail
// at elevation 0).
int32_t DetailKindOfType(std::string_view type, int32_t* attach, float* elevation);
// Library "trim" parts get a low second PBR value, as the house's own trim.
void PrepareTrimParts(Model& model);

// A roof detail's plan offset from its wall point is kept in the house's own axes, so that it
// turns and scales with the house: the world plan vector of a kept offset, and the kept offset
// of a world plan vector.
Point3 RoofOffsetInWorld(const Building& building, const std::array<float, 2>& offset);
std::array<float, 2> RoofOffsetOfWorld(const Building& building, const Point3& v);

// The frames a detail sits in (rows: x, y, z axes, then the origin). A wall frame stands on
// the wall point of `where` at `elevation` above the house's base, x along the wall back
// towards its start, z into the house; with `veneer` it stands on the veneer's face. A roof
// frame lies on the roof above the plan point of `where` (its wall point plus its offset),
// its -z the roof's up (straight up for an upright detail). False when the wall or the roof
// is not there.
bool GetWallFrame(const Building& building, const BuildingAttachment& where, float elevation,
                  bool veneer, Matrix& frame);
bool GetRoofFrame(Building& building, int32_t attach, const BuildingAttachment& where, Matrix& frame);
// The attachment of the wall point nearest `point` and its plan distance.
bool FindWallAttachment(const Building& building, const Point3& point, BuildingAttachment& where,
                        float* distance);
// The attachment of the roof point above `point` (0 when it lies over the house, else its
// plan distance to the nearest wall).
bool FindRoofAttachment(Building& building, const Point3& point, BuildingAttachment& where,
                        float* distance);

// A library model fixed to a house: a corbel on a wall, a board on a corner, an ornament at a
// gable peak, a cupola or vent on the roof. Its model's "_Type" says where it goes; every
// rebuild of the house places it anew, cutting a standing roof detail to the roof beneath.
// UI thread only.
class BuildingDetail : public BuildingChild {
 public:
  static constexpr int32_t TypeId = kBuildingDetailTypeId;
  static constexpr const char* kDefaultModel = "data\\building\\detail\\Corbel1.cxm";
  static constexpr const char* kLibraryFolder = "data\\building\\detail\\";
  static constexpr uint32_t kNameText = 10691;
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kModelGroupRow = 12;
  static constexpr int32_t kModelRow = 13;
  static constexpr int32_t kMaterialsButton = 14;
  static constexpr int32_t kOptionsGroupRow = 15;
  static constexpr int32_t kAttachRow = 16;
  static constexpr int32_t kOffsetRow = 17;
  static constexpr int32_t kElevationRow = 18;
  static constexpr int32_t kWidthRow = 19;
  static constexpr int32_t kHeightRow = 20;
  static constexpr int32_t kDepthRow = 21;
  static constexpr int32_t kAngleRow = 22;
  static constexpr int32_t kRotateXRow = 23;
  static constexpr int32_t kRotateYRow = 24;
  static constexpr int32_t kRotateZRow = 25;
  static constexpr int32_t kScaleEvenlyRow = 26;
  static constexpr int32_t kClipRow = 27;
  static constexpr int32_t kMirrorRow = 28;
  static constexpr float kMaxSize = 600.0f;
  static constexpr float kMinSize = 0.1f;

  explicit BuildingDetail(const ObjectRef& handle);
  ~BuildingDetail() override;

  // Takes a new instance of the model at `path` and measures it; `resetFromModel` also takes
  // the model's attach mode and elevation when its mode differs.
  void SetModel(std::string_view path, bool resetFromModel);
  // SetModel without asking for a rebuild (the rebuild itself reloads the model).
  void LoadModel(std::string_view path, bool resetFromModel);
  std::string GetModelPath() const;
  // Attaches where `where` says when the house can frame the detail there.
  bool AttachTo(const BuildingAttachment& where);
  // Attaches to the nearest wall (or roof point) of `candidates` or of every visible house.
  bool AttachToHost(const Point3& point, const std::vector<Building*>* candidates, float maxDistance);
  // A new place on the current house for the world point `point`.
  void ReattachAt(const Point3& point);
  bool PlaceNear(const Point3& point) override;
  // A new detail from the tool's settings: its model, attach mode and elevation.
  void InitFromTemplate(const std::vector<Prop>& props);
  // The tool's settings on its preview: model, attach mode and elevation (a new model at its
  // own size).
  void ApplyTemplate(const std::vector<Prop>& props);
  // Width leads; height and depth follow in the model's proportions, none above 600.
  void ApplyScaleEvenly();
  bool IsRoofDetail() const { return attach == kAttachRoofSlope || attach == kAttachRoofUpright; }

  // Places the model on `building` for the attach mode; false (and the marker) when the
  // house cannot frame it.
  bool Build(Building& building);
  float GetTrimThickness();
  // Cuts the placed model by the roof planes under it; what lies below all of them goes.
  void ClipToRoof(Building& building);
  // The red marker of a detail without a house to sit on.
  void ShowErrorMarker();

  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void Pick(PickRecord& pick) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  Box3 GetBox3() override;
  Box3 GetRenderBox() override { return GetBox3(); }
  // The placed model's matrix with the detail's place on its house as the translation, so
  // that a move, turn or scale from it re-attaches where the detail is.
  Matrix GetXform() override;
  void SetXform(const Matrix& xform) override;
  // The place on the house at the detail's elevation: where a move starts from.
  Point3 GetPivot() override { return {pos.x, elevation, pos.z}; }
  Point3 GetScale() override;
  // Only a gable ornament cannot be lifted.
  bool HasElevation() override { return attach != kAttachGable; }
  // The scale handle always; a turn handle never (the house decides which way it faces).
  bool AllowsHandle(int32_t handleKind) override;
  // While the house is selected too, the detail goes with the house and these do nothing.
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                  const Point3& baseScale, const Point3& deltaScale) override;
  RotateObj* NewRotateObj() override;
  ScaleObj* NewScaleObj() override;
  void ApplyTranslate(TranslateObj& record) override;
  void RevertTranslate(TranslateObj& record) override;
  void RevertRotate(RotateObj& record) override;
  void RevertScale(ScaleObj& record) override;
  // The detail moved (or mirrored) on its own, its house staying.
  void TransformShape(const Matrix& matrix) override;
  // The house was transformed with `matrix`: a mirror counts the wall from its other end and
  // turns a wall detail over; a roof detail's plan offset goes with the roof.
  void OnHostTransformed(const Matrix& matrix) override;
  // The nearest wall point (wall, corner and gable details) at the point's own height; a roof
  // detail stays over the point.
  Point3 SnapPoint(const Point3& point, SnapEngine* snap) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  uint32_t GetRenderPriority() override { return kChildPriority; }
  uint32_t GetUpdatePriority() override { return kChildPriority; }
  void CollectModels(std::vector<Model*>& models) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "BuildingDetail"; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  MaterialEditList* GetCustomMaterialEdits() override;
  void SetCustomMaterials(const MaterialEditList& edits) override;
  Model* model() const { return model_.get(); }

  // --- Settings (saved) ---
  Point3 size{0.0f, 0.0f, 0.0f};
  Point3 naturalSize{1.0f, 1.0f, 1.0f};
  // Degrees about x, y and z; z is also the heading on a roof.
  Point3 angles{0.0f, 0.0f, 0.0f};
  float elevation = 36.0f;
  float offset = 0.0f;
  bool scaleEvenly = true;
  Point3 pos{0.0f, 0.0f, 0.0f};
  CustomMaterialList customMaterials;
  int32_t attach = kAttachWall;
  // 1 x, 2 y, 4 z.
  uint32_t mirror = 0;
  bool clipToRoof = true;

  // --- Derived from the model ---
  float trimThickness = 0.0f;
  Box3 localBounds;
  int32_t kind = 0;
  // The last build cut the model to the roof.
  bool clipped = false;

 private:
  static constexpr uint32_t kChildPriority = 0x0F000000u;
  bool BuildWallOrRoof(Building& building, const Point3& s);
  void BuildGable(Building& building, const Point3& s);

  // The model drawn: the marker when it stands in.
  Model* shown() const { return showMarker_ ? marker_.get() : model_.get(); }

  ResRef<Model> model_;
  std::unique_ptr<Model> marker_;
  bool showMarker_ = false;
  // The path of the model, kept while the marker stands in for it.
  std::string path_;
};

// Where a detail was when a turn or scale of it began, so that undo puts it back on the very
// wall point (a corner is as near the neighbouring wall) at its very size.
struct BuildingDetailStart {
  explicit BuildingDetailStart(const BuildingDetail& detail)
      : attachment(detail.attachment), size(detail.size) {}
  void Restore(BuildingDetail& detail) const;

  BuildingAttachment attachment;
  Point3 size;
};

class RotateBuildingDetail : public RotateObj {
 public:
  explicit RotateBuildingDetail(BuildingDetail& detail) : RotateObj(detail), start(detail) {}
  BuildingDetailStart start;
};

class ScaleBuildingDetail : public ScaleObj {
 public:
  explicit ScaleBuildingDetail(BuildingDetail& detail) : ScaleObj(detail), start(detail) {}
  BuildingDetailStart start;
};

// The factory of BuildingDetail, for the family's registration.
ControlCreator& GetCreatorBuildingDetail();

}  // namespace caldrix
