#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class RenderPass;

// A chain of ground points dimensioned in the plan and the 3D views. The dimension line runs
// level through the points at the highest ground height under them raised by the elevation;
// in 3D every point has an extension line from the ground under it to 6 inches above the
// line. Each segment has two outward arrow heads and a text whose "<>" shows the segment's
// length in the ground plane. Colours are held with red in the low byte; the saved keys and
// the colour rows (as every colour row of the panel) carry red and blue exchanged. UI thread
// only.
class Dimension : public Object {
 public:
  static constexpr int32_t TypeId = kDimensionTypeId;
  static constexpr int32_t kVersion = 102;
  static constexpr uint32_t kNameText = 6442;
  static constexpr uint32_t kDefaultLineColor = 0xFF00FFFFu;
  static constexpr uint32_t kDefaultTextColor = 0xFFFFFFFFu;
  // Extension lines end this far above the dimension line.
  static constexpr float kExtensionOvershoot = 6.0f;
  static constexpr float kElevationLimit = 3600.0f;

  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kGroupRow = 12;
  static constexpr int32_t kTextRow = 13;
  static constexpr int32_t kUnitsRow = 14;
  static constexpr int32_t kLineColorRow = 15;
  static constexpr int32_t kTextColorRow = 16;
  static constexpr int32_t kElevationRow = 17;
  static constexpr int32_t kWalkthroughRow = 18;
  static constexpr int32_t kEditPointsRow = 19;
  static constexpr int32_t kShapeOptionsRow = 20;
  static constexpr int32_t kCurveCmdsRow = 21;
  static constexpr int32_t kInfoGroupRow = 22;
  static constexpr int32_t kTotalLengthRow = 23;

  explicit Dimension(const ObjectRef& handle);
  ~Dimension() override;

  // The kind's creation template (once).
  static void BuildPropTemplate();
  // A new dimension through `points` (corner points, identity matrix) with the creation
  // defaults.
  void InitFromTool(const std::vector<Point3>& points);

  // One text per segment: the template with every "<>" replaced by the segment's plan length.
  std::vector<std::string> SegmentTexts() const;
  // The height of the dimension line found by the last update.
  float LineHeight() const { return lineHeight_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Dimension"; }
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
  Shape* GetShape() override { return &outline; }
  // Ground heights are probed in the update only: a terrain change does not rebuild it.
  int32_t GetSurfaceDepth() override { return 0; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override;
  // A vertical move changes the elevation (clamped to +-3600); any other moves the points in
  // the ground plane.
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void TransformShape(const Matrix& matrix) override;
  void Pick(PickRecord& pick) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Fields ---------------------------------------------------------------------------
  Shape outline{0};
  std::string text = "<>";
  uint32_t lineColor = kDefaultLineColor;
  uint32_t textColor = kDefaultTextColor;
  float elevation = 48.0f;
  Box3 box;
  std::vector<Point3> groundPoints;
  std::vector<Point3> topPoints;
  bool showInWalkthrough = false;
  int32_t units = 0;

 private:
  void DrawLineAndArrows(const RenderPass& pass, const std::vector<Point3>& points,
                         float arrowLength);

  float lineHeight_ = 0.0f;
  uint32_t boundsPass_ = 0;
  Box2 planBounds_;
};

ControlCreator& GetCreatorDimension();

// Whether a 3D dimension drawn in 3D views shows in `pass`: always in the on-screen views
// outside the walkthrough, in the walkthrough and movie frames only with `showInWalkthrough`,
// in off-screen images while output runs when "PrintPerspDetail" is on or the flag is set.
bool ShouldDrawDimensionIn3D(const RenderPass& pass, bool showInWalkthrough);
// The arrow-head length of the dimensions in `pass`: 6 inches in 3D, 0.1 inch on paper while
// output runs, else 16 pixels.
float DimensionArrowLength(const RenderPass& pass);
// The texts of the 3D dimensions beside the segments of `points` in the settings' label font
// and size; `horizontal` writes each one level from the segment's middle.
void DrawDimensionTexts(const std::vector<Point3>& points, const std::vector<std::string>& texts,
                        uint32_t colour, bool horizontal);

// Colours are saved with red and blue exchanged; a missing key gives `fallback`.
uint32_t ReadSavedColor(PersistStream& stream, std::string_view key, uint32_t fallback);
// Text rows of the kinds: "<>" replaced, line feeds kept.
std::string ReadDimensionText(PersistStream& stream, std::string_view fallback);

}  // namespace caldrix
