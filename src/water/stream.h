#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point2.h"
#include "objects/typeids.h"
#include "water/dugwater.h"
#include "watersurfaces/watervertex.h"

namespace caldrix {

class ControlCreator;

// A garden stream: a ground area drawn as a widened centre line, which digs the ground by its
// depth, with a second editable line inside it (the flow path) along which its water runs
// over the dug bed, at a rate and in a direction of the user's choosing, and rocks along the
// edges flagged for them. Lengths in inches. UI thread only.
class Stream : public DugWater {
 public:
  static constexpr int32_t TypeId = kStreamTypeId;
  static constexpr int32_t kVersion = 302;
  static constexpr uint32_t kStreamUpdatePriority = 0x7000000u;
  static constexpr int32_t kNameText = 6480;
  static constexpr int32_t kFlowShapeIndex = 1;
  // Edit modes: the rock border with the rock-border tool, the flow path with the point tools.
  static constexpr int32_t kEditRockBorder = 5;
  static constexpr int32_t kEditFlowPath = 6;
  static constexpr float kMinDepth = 12.0f;
  static constexpr float kMaxDepth = 120.0f;
  static constexpr float kDefaultRockSize = 12.0f;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 82;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kWidthRow = 83;
  static constexpr int32_t kDepthRow = 38;
  static constexpr int32_t kTaperRow = 39;
  static constexpr int32_t kEdgeStyleRow = 40;
  static constexpr int32_t kWaterLevelRow = 84;
  static constexpr int32_t kFlowRateRow = 85;
  static constexpr int32_t kEditFlowRow = 86;
  static constexpr int32_t kReverseRow = 87;
  static constexpr int32_t kFlowPointTypeRow = 88;
  static constexpr RockEdgingRows kRockRows{89, 90, 91, 101, 103, 102, 104, 9320, "Stream"};

  explicit Stream(const ObjectRef& handle);
  ~Stream() override;

  // ---- Creation ---------------------------------------------------------------------------
  // The stream of the creation tool: the closed `outline` (the widened centre line), the
  // centre line itself as the flow path, the settings `values`, rocks on every edge.
  void InitFromCenterline(const std::vector<Point3>& outline,
                          const std::vector<int32_t>& outlineTypes,
                          const std::vector<Point3>& centre, const std::vector<int32_t>& centreTypes,
                          const std::vector<Prop>& values, const SceneObjectList* objects = nullptr);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Properties (streamprops.cpp) -------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Water, flow path, drawing and picking (streambuild.cpp) ----------------------------
  void Update() override;
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  // The terrain pass reached the streams: the water is laid before any of them digs.
  void PrepareGradingRun() override;
  // The flow path as a straight line: along x through the middle of the outline's box when
  // the outline is flat, else from its highest point to its lowest.
  void MakeDefaultFlowPath();
  // The water over the outline (clipped to the lot), following the ground, with flow
  // coordinates along the flow path; none at level 0, on flat ground or off the lot.
  void BuildWaterSurface() override;
  void Draw() override;
  // The arrows along the flow path, one a segment, pointing the way the water runs.
  void DrawFlowArrows();

  // ---- Two outlines: the area and the flow path (stream.cpp) ------------------------------
  Shape* GetShape() override;
  Shape* GetShapeOf(int32_t id) override;
  void ClearSubSelection() override;
  bool RestoreSubObject(ShapeSubObjectInfo& info) override;
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;
  void TransformShape(const Matrix& matrix) override;
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Stream"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void SetUpdatePriority(uint32_t /*priority*/) override { updatePriority = kStreamUpdatePriority; }

  // The flow rate handed to the water: 1 slow, 2 medium, 3 fast.
  int32_t WaterFlowRate() const;

  // --- Settings (saved) ---
  Shape flowPath{kFlowShapeIndex};
  int32_t flowRate = 1;
  bool reverseFlow = false;

  // --- Derived by the last build ---
  bool flowPathPending = false;
  // The water's vertices as last built (x, y, z, u across, v along the flow).
  std::vector<WaterPoolVertex> waterVertices;
  std::vector<uint32_t> waterIndices;

 protected:
  void PickWater(PickRecord& pick) override;
};

// The lot rectangle (0, 0)-(width, depth) cut out of a closed polygon, one side at a time;
// empty when fewer than 3 points remain.
std::vector<Point2> ClipPolygonToRect(const std::vector<Point2>& polygon, float width, float depth);

// The factory of Stream, for the family's registration.
ControlCreator& GetCreatorStream();

}  // namespace caldrix
