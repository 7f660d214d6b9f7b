#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;

// A vertical measure in the 3D views: a line standing at a ground position from an elevation
// above the ground up by a height, an arrow head and a tick at each end and a level text beside
// it whose "<>" shows the height. Never drawn in the plan. The texts, units, colours and
// walkthrough flag are those of the 3D dimension. UI thread only.
class VertDim : public Object {
 public:
  static constexpr int32_t TypeId = kVertDimTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr uint32_t kNameText = 10685;
  static constexpr float kLeastHeight = 1.0f;
  static constexpr float kMostHeight = 3600.0f;
  // The box is at least this high, however short the line.
  static constexpr float kLeastBoxHeight = 12.0f;

  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kGroupRow = 12;
  static constexpr int32_t kTextRow = 13;
  static constexpr int32_t kUnitsRow = 14;
  static constexpr int32_t kLineColorRow = 15;
  static constexpr int32_t kTextColorRow = 16;
  static constexpr int32_t kElevationRow = 17;
  static constexpr int32_t kHeightRow = 18;
  static constexpr int32_t kWalkthroughRow = 19;

  explicit VertDim(const ObjectRef& handle);
  ~VertDim() override;

  static void BuildPropTemplate();
  // Stands the dimension at `point` with the creation defaults of `values` (the tool's).
  void InitFromTool(const Point3& point, const std::vector<Prop>& values);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "VertDim"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // Ground heights are probed in the update only: a terrain change does not rebuild it.
  int32_t GetSurfaceDepth() override { return 0; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return Matrix::Identity; }
  Point3 GetPivot() override { return {pos.x, height, pos.z}; }
  // A vertical move changes the height (clamped to 1..3600); any other moves the position.
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  // Turning and scaling move the position about the centre (`start` holds the start position
  // in x and z); the line stays upright and keeps its height.
  void RotateAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                   float baseAngle, float deltaAngle) override;
  void ScaleAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                  const Point3& baseScale, const Point3& deltaScale) override;
  void TransformShape(const Matrix& matrix) override;
  // No scale or turn handles: the line stays upright and its height is its own row.
  bool AllowsHandle(int32_t handleKind) override;
  void Pick(PickRecord& pick) override;

  // ---- Fields ---------------------------------------------------------------------------
  Point3 pos;
  std::string text = "<>";
  std::string displayText;
  uint32_t lineColor = 0xFF00FFFFu;
  uint32_t textColor = 0xFFFFFFFFu;
  float elevation = 0.0f;
  float height = 48.0f;
  float arrowSize = 6.0f;
  Box3 box;
  bool showInWalkthrough = false;
  int32_t units = 0;

 private:
  uint32_t boundsPass_ = 0;
  Box2 planBounds_;
};

ControlCreator& GetCreatorVertDim();

}  // namespace caldrix
