#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class Model;

// A flight of steps laid outward from a drawn top edge (an open or closed outline, typically
// the edge of a raised patio): each step one Run farther out and one rise lower, down to the
// ground. The number of steps follows from the total rise, typed or measured from the ground
// along the pitch of the stairs. Treads with a profiled front edge, risers, the back wall and,
// for an open edge, the two staircase sides are built into a model the object owns, with plan
// lines for the steps. Lengths are inches. UI thread only.
class PatioStairs : public Object {
 public:
  static constexpr int32_t TypeId = kPatioStairsTypeId;
  static constexpr int32_t kVersion = 301;
  static constexpr int32_t kNameText = 6467;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kMaterialGroupRow = 12;
  static constexpr int32_t kMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kRiseRow = 38;
  static constexpr int32_t kRunRow = 39;
  static constexpr int32_t kElevationRow = 40;
  static constexpr int32_t kAutoTotalRiseRow = 41;
  static constexpr int32_t kTotalRiseRow = 42;
  static constexpr int32_t kClosedRow = 43;
  static constexpr int32_t kSwitchSidesRow = 44;
  static constexpr int32_t kEditPointsRow = 45;
  static constexpr int32_t kShapeOptionsRow = 46;
  static constexpr int32_t kPointTypeRow = 47;
  static constexpr int32_t kTreadGroupRow = 48;
  static constexpr int32_t kTreadUseDefaultRow = 49;
  static constexpr int32_t kTreadMaterialRow = 50;
  static constexpr int32_t kDividerRow = 60;
  static constexpr int32_t kTreadTypeRow = 61;
  static constexpr int32_t kTreadHeightRow = 62;
  static constexpr int32_t kTreadOverhangRow = 63;
  static constexpr int32_t kRiserGroupRow = 64;
  static constexpr int32_t kRiserUseDefaultRow = 65;
  static constexpr int32_t kRiserMaterialRow = 66;
  static constexpr int32_t kInfoGroupRow = 76;
  static constexpr int32_t kComputedRiseRow = 77;
  static constexpr int32_t kStepCountRow = 78;
  // Material kinds of the built meshes.
  static constexpr int32_t kMainKind = 11;
  static constexpr int32_t kTreadKind = 30;
  static constexpr int32_t kRoughTreadKind = 47;
  static constexpr int32_t kRiserKind = 31;
  // Limits of the rows.
  static constexpr float kMinRise = 4.0f;
  static constexpr float kMaxRise = 36.0f;
  static constexpr float kMaxElevation = 3600.0f;
  static constexpr float kMaxTotalRise = 600.0f;

  explicit PatioStairs(const ObjectRef& handle);
  ~PatioStairs() override;

  // ---- Properties -------------------------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Creation ---------------------------------------------------------------------------
  // The stairs of the creation tool: the top edge through `points`, the tool's settings.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PatioStairs"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  uint32_t GetUpdatePriority() override { return 0xD000000u; }
  uint32_t GetRenderPriority() override { return 0xC000000u; }
  int32_t GetSurfaceDepth() override { return 3; }
  void Draw() override;
  void DrawSorted() override;
  void QueueSnowBlocker() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &shape; }
  Box3 GetBox3() override;
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override;
  bool HasElevation() override { return true; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  // A mirror or paste: an open top edge keeps its steps on the same side.
  void TransformShape(const Matrix& matrix) override;

  // Dresses the built meshes in the three materials by their kinds.
  void ApplyMaterials();
  // Keeps loaded or typed values within the rows' limits.
  void ClampValues();
  Model& model() { return *model_; }
  float GetTopHeight() const { return topHeight; }

  ViewMaterial material;
  ObjectMaterial treadMaterial;
  ObjectMaterial riserMaterial;
  Shape shape{0};
  float rise = 7.0f;
  float computedRise = 0.0f;
  float run = 11.0f;
  float elevation = 0.0f;
  bool autoTotalRise = false;
  float totalRise = 0.0f;
  bool switchSides = false;
  int32_t stepCount = 0;
  std::vector<Polyline> planLines;
  float topHeight = 0.0f;
  bool treadUseDefault = false;
  bool riserUseDefault = true;
  int32_t treadType = 3;
  float treadHeight = 2.0f;
  float treadOverhang = 0.0f;

 private:
  void ApplyValues(const std::vector<Prop>& values);

  std::unique_ptr<Model> model_;
};

ControlCreator& GetCreatorPatioStairs();

}  // namespace caldrix
