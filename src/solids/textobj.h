#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/object.h"
#include "plan/richtext.h"

namespace caldrix {

class ControlCreator;
class Model;

// Solid 3D lettering placed in the garden: a formatted text (font, style and colour per run,
// one alignment), extruded to a depth, of a given letter height, lying on the ground (Tilt 90) or
// standing upright (Tilt 0), turned to a heading and raised by an elevation above the surface
// below. The text tool places it with one click. UI thread only.
class Text : public Object {
 public:
  static constexpr int32_t TypeId = kTextTypeId;
  static constexpr uint32_t kAddedFlags = 0x984000;
  static constexpr uint32_t kClearedFlags = 0x20000;
  static constexpr int32_t kFileVersion = 101;
  // While set, a plan pick hits only the strokes, not the lettering's rectangle.
  static constexpr uint32_t kNoPlanRectPick = 0x100;

  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kGroupRow = 12;
  static constexpr int32_t kTextRow = 13;
  static constexpr int32_t kFontRow = 14;
  static constexpr int32_t kAlignRow = 15;
  static constexpr int32_t kStyleRow = 16;
  static constexpr int32_t kHeightRow = 17;
  static constexpr int32_t kDepthRow = 18;
  static constexpr int32_t kAngleRow = 19;
  static constexpr int32_t kLineSpacingRow = 20;
  static constexpr int32_t kTiltRow = 21;
  static constexpr int32_t kElevationRow = 22;
  static constexpr int32_t kColorRow = 23;
  static constexpr int32_t kShowRow = 24;

  static constexpr uint32_t kLabelText = 6482;
  static constexpr uint32_t kDefaultText = 10143;
  static constexpr uint32_t kDefaultColor = 0xFFFF8000u;
  static constexpr float kMinHeight = 1.0f;
  static constexpr float kMaxHeight = 240.0f;
  static constexpr float kMaxElevation = 3600.0f;

  explicit Text(const ObjectRef& handle);
  ~Text() override;

  // A new text at `position` with the settings of the tool's template; an empty `initial`
  // gives the default "3D text", and a formatted text's hex form is taken whole. Marks the
  // object dirty.
  void Setup(const Point3& position, std::string_view initial, const std::vector<Prop>& values);
  // Lays the built lettering down (or stands it up) at Pos, on the surface below unless the
  // absolute-height option is set, turned by Angle and raised by Elevation.
  void UpdateTransform();

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Text"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Rebuilds the lettering and places it.
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetObjectCount() override { return 1; }
  int32_t GetSurfaceDepth() override { return 3; }
  Box3 GetBox3() override;
  Matrix GetXform() override;
  Point3 GetPivot() override { return {Pos.x, Elevation, Pos.z}; }
  Point3 GetRotatePivot() override { return {Pos.x, Pos.y + Elevation, Pos.z}; }
  Point3 GetScalePivot() override { return GetRotatePivot(); }
  float GetAngle() override;
  Point3 GetScale() override { return {Height, Height, Height}; }
  bool HasElevation() override { return true; }
  // Vertical moves change Elevation (within 6 of the ground it snaps to 0); others move Pos.
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  // Height follows the x factor within 1 to 240; Pos moves away from the pivot with it.
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;
  // A whole 4x4 transform; a mirror keeps the lettering readable by swapping left and right
  // alignment and moving the anchor across the block.
  void TransformShape(const Matrix& matrix) override;
  void Pick(PickRecord& pick) override;

  // ---- Fields ---------------------------------------------------------------------------
  // The lettering: characters with their runs, and the alignment (0 left, 1 centre, 2 right).
  RichText text;
  Point3 Pos;
  float Angle = 0.0f;
  float Tilt = 90.0f;
  float Height = 48.0f;
  float LineSpacing = 1.0f;
  float Depth = 12.0f;
  float Elevation = 0.0f;
  bool ShowTervalo = true;

  Model& model() { return *model_; }

 private:
  std::unique_ptr<Model> model_;
};

ControlCreator& GetCreatorText();

}  // namespace caldrix
