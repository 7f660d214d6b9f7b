#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "objects/cellrect.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "terrain/groundmodifier.h"

namespace caldrix {

class ControlCreator;
class WideLine;

// A sloping face of ground: a foot line across the lot, on one side of which the terrain rises
// by `rise` over `run` and stays raised out to the lot's edge. Each point of the foot line
// carries its own rise (data slot 0) and run (data slot 1), in inches. The rise is an offset,
// so slopes stack with each other and with every other modifier. UI thread only.
class Slope : public GroundModifier {
 public:
  static constexpr int32_t TypeId = kSlopeTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr uint32_t kNameText = 6477;
  static constexpr uint32_t kUpdatePriority = 0x03000000;
  static constexpr uint32_t kRenderPriority = 0x05000000;
  static constexpr int kRiseSlot = 0;
  static constexpr int kRunSlot = 1;
  // The shortest run the page accepts; the creation tool refuses two clicks closer than it.
  static constexpr float kMinRun = 12.0f;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kLineStyleRow = 13;
  static constexpr int32_t kEditPointsRow = 14;
  static constexpr int32_t kCurveCmdsRow = 15;
  static constexpr int32_t kRiseRow = 16;
  static constexpr int32_t kRunRow = 17;
  static constexpr int32_t kAngleRow = 18;
  static constexpr int32_t kGradeRow = 19;

  explicit Slope(const ObjectRef& handle);
  ~Slope() override;

  // A new slope from the creation tool's two clicks: the foot runs through `first` across the
  // lot, perpendicular to the direction towards `second`, and the ground rises towards
  // `second`; the run is their distance in plan, the rise the template's. False (the slope
  // unchanged) when the clicks are closer than kMinRun in plan.
  bool Setup(const Point3& first, const Point3& second);
  // Whether two clicks lie at least kMinRun apart in plan.
  static bool IsLongEnough(const Point3& first, const Point3& second);

  // The angle ("45°") and the grade ("100%") of a rise over a run; both empty when either is
  // unset (differs between points) or the run is not positive.
  static std::pair<std::string, std::string> SlopeTexts(float rise, float run);

  // ---- Ground modifier --------------------------------------------------------------------
  void ComputeCellRect() override;
  void PrepareGrading(const CellRect& work) override;
  void ApplyGrading(const CellRect& work) override;
  // The outlines and lines of the face from the foot line and the lot.
  void BuildGeometry();
  const std::vector<float>& OffsetGrid() const { return offsetGrid; }

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Slope"; }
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
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  void SetUpdatePriority(uint32_t /*priority*/) override {}
  Shape* GetShape() override { return &line; }
  Matrix GetXform() override { return line.matrix; }
  void SetXform(const Matrix& xform) override;
  // Moves the foot line; a mirroring matrix also turns the line round so that the ground
  // still rises on the mirrored side.
  void TransformShape(const Matrix& matrix) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  Shape line{0};
  LineStyle lineStyle{1, 2.0f, 1, 0, 0xFF323264u};
  // Closed: the foot and the far line, flat, clipped to the lot.
  Polyline areaOutline;
  // Closed: the foot at 0 and the run line at the rise: the sloping face.
  Polyline bandOutline;
  Polyline runLine;
  Polyline footLine;
  Polyline farLine;
  std::vector<std::pair<Point3, Point3>> riseArrows;

 private:
  void BuildOffsetGrid();
  void ConvertLegacyRuns();

  std::vector<float> offsetGrid;
  std::unique_ptr<WideLine> wideLine_;
};

ControlCreator& GetCreatorSlope();

}  // namespace caldrix
