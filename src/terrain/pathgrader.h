#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/polylines/linestyle.h"
#include "objects/cellrect.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "terrain/groundmodifier.h"

namespace caldrix {

class ControlCreator;
class SceneObjectList;
class WideLine;

// Grades the ground inside a closed outline to follow a separate height line running through
// it: across the path the ground is level at the height of the nearest point of the line,
// along it the ground follows the line, beyond its ends the end heights hold. Taper 100 gives
// a hard edge with walls along the outline; below 100 the grading fades out over a band that
// widens as the taper falls. Heights in inches, absolute. UI thread only.
class PathGrader : public GroundModifier {
 public:
  static constexpr int32_t TypeId = kPathGraderTypeId;
  static constexpr int32_t kVersion = 401;
  static constexpr uint32_t kNameText = 6464;
  static constexpr uint32_t kDefaultUpdatePriority = 0x047FFFFF;
  static constexpr uint32_t kRenderPriority = 0x06000000;
  static constexpr int kHeightSlot = 0;
  // editMode values: which points the point tools work on.
  static constexpr int32_t kEditNone = 0;
  static constexpr int32_t kEditOutline = 1;
  static constexpr int32_t kEditHeights = 2;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kTaperRow = 13;
  static constexpr int32_t kLineStyleRow = 14;
  static constexpr int32_t kWidthRow = 15;
  static constexpr int32_t kEditPointsRow = 16;
  static constexpr int32_t kShapeOptionsRow = 17;
  static constexpr int32_t kPointTypeRow = 18;
  static constexpr int32_t kEditHeightsRow = 19;
  static constexpr int32_t kHeightPointTypeRow = 20;
  static constexpr int32_t kHeightRow = 21;

  explicit PathGrader(const ObjectRef& handle);
  ~PathGrader() override;

  // A new grader of the creation tool: the closed outline and the open height line through
  // the centre points (their heights in data slot 0), the line style and taper of `props`,
  // the update priority after every modifier of `objects` (when given).
  void Setup(const std::vector<Point3>& outlinePoints, const std::vector<int32_t>& outlineTypes,
             const std::vector<Point3>& centrePoints, const std::vector<int32_t>& centreTypes,
             const std::vector<Prop>& props, const SceneObjectList* objects);
  // The height line as a straight line across the middle of the outline at `height`.
  void MakeDefaultHeightLine(float height);
  // The smoothing passes of the taper weights: 4 for a taper of 99, 10 for 80, 32 for 0.
  static int32_t TaperPasses(float taper);
  bool IsHardEdge() const;

  // ---- Ground modifier --------------------------------------------------------------------
  void ComputeCellRect() override;
  void PrepareGrading(const CellRect& work) override;
  void ApplyGrading(const CellRect& work) override;
  void RebuildOutlines();
  void UpdateBounds();
  void FreeGrids();
  const std::vector<float>& TargetGrid() const { return targetGrid; }
  const std::vector<float>& WeightGrid() const { return weightGrid; }

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PathGrader"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  uint32_t GetUpdatePriority() override { return updatePriority; }
  void SetUpdatePriority(uint32_t priority) override { updatePriority = priority; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void TransformShape(const Matrix& matrix) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  // ---- Two shapes: the outline and the height line -----------------------------------------
  Shape* GetShape() override;
  Shape* GetShapeOf(int32_t id) override;
  void ClearSubSelection() override;
  bool RestoreSubObject(ShapeSubObjectInfo& info) override;
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;

  Shape outline{0};
  Shape heightLine{1};
  LineStyle lineStyle{1, 2.0f, 1, 0, 0xFF323264u};
  uint32_t updatePriority = kDefaultUpdatePriority;
  float taper = 80.0f;
  int32_t editMode = kEditNone;
  bool selfCrossing = false;

 private:
  void BuildTargetGrid();
  void BuildTaperWeights();

  std::vector<float> targetGrid;
  std::vector<float> weightGrid;
  std::vector<uint8_t> coverageMask;
  std::vector<Point2> outlinePoints;
  std::vector<std::vector<Point2>> outlineLoops;
  std::unique_ptr<WideLine> wideLine_;
};

ControlCreator& GetCreatorPathGrader();

}  // namespace caldrix
