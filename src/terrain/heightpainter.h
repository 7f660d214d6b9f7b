#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "objects/cellrect.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "terrain/groundmodifier.h"

namespace caldrix {

class ControlCreator;
class HeightPainterRegion;

// The stamp a stroke lays down: the brush outline in world units centred on the origin and
// its alpha bytes in painter grid cells (width × height, row-major, 0..255).
struct HeightPainterBrush {
  std::string name;
  Shape shape{0};
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> alpha;
  // The outline centred on the origin (world units, y 0), drawn at the cursor.
  std::vector<Point3> outline;
};

// Ground shaped by painting: a rectangle holding its own grid of height offsets (added to the
// terrain under it) and a grid of paint amounts, changed stroke by stroke with a brush. The
// grid size is fixed when the painter is made; moving or stretching the rectangle carries the
// painting along. UI thread only.
class HeightPainter : public GroundModifier {
 public:
  static constexpr int32_t TypeId = kHeightPainterTypeId;
  static constexpr int32_t kVersion = 1;
  static constexpr uint32_t kNameText = 7584;
  static constexpr uint32_t kUpdatePriority = 0x03000000;
  static constexpr uint32_t kRenderPriority = 0x05000000;
  // The finest grid spacing and the most vertices along a side.
  static constexpr float kCellSize = 6.0f;
  static constexpr int32_t kMaxGridSide = 512;
  // The smallest side the creation tool accepts.
  static constexpr float kMinSide = 12.0f;
  // Stamps lie at least this far apart, whatever the brush size.
  static constexpr float kMinSpacing = 0.01f;

  // Brush modes.
  static constexpr int32_t kModeNone = 0;
  static constexpr int32_t kModeRaise = 1;
  static constexpr int32_t kModeFlatten = 2;
  static constexpr int32_t kModeClampMin = 3;
  static constexpr int32_t kModeClampMax = 4;
  static constexpr int32_t kModeSmooth = 5;
  static constexpr int32_t kModeRoughen = 6;
  static constexpr int32_t kModeErase = 7;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kBrushGroupRow = 12;
  static constexpr int32_t kBrushModeRow = 13;
  static constexpr int32_t kBrushSizeRow = 17;
  static constexpr int32_t kBrushHeightRow = 18;
  static constexpr int32_t kBrushAngleRow = 19;
  static constexpr int32_t kBrushTaperRow = 20;
  static constexpr int32_t kClearAllRow = 21;
  static constexpr int32_t kEditPointsRow = 22;
  // The button that picks the brush's shape file, and the property (not a row of its own)
  // that carries the file's path.
  static constexpr int32_t kBrushShapeRow = 23;
  static constexpr int32_t kBrushShapeValue = 24;

  explicit HeightPainter(const ObjectRef& handle);
  ~HeightPainter() override;

  // A new painter over the rectangle with corners `a` and `b` (plan), its grid zeroed and the
  // brush from the template. False (the painter unchanged) when a side is under kMinSide.
  bool Setup(const Point3& a, const Point3& b);
  static bool IsLargeEnough(const Point3& a, const Point3& b);

  // A world point's place across the grid: (0, 0) at the first vertex, (1, 1) one cell past
  // the last (vertex i lies at u = i / gridWidth).
  Point2 WorldToGrid(const Point3& point) const;
  // The corners of the rectangle in world space (y 0).
  std::vector<Point3> OutlinePoints() const;
  // The distance between stamps along a stroke: a tenth of the brush size, never less than
  // kMinSpacing (a brush size of 0 or less read from a file would otherwise stall a stroke).
  float BrushSpacing() const;

  // Fills `brush` from the brush settings: the outline of the BrushShape file (a circle when
  // none is named) turned by −BrushAngle, centred and scaled so that its larger side is
  // BrushSize, rasterised into grid cells with a margin of 72 cells, then blurred by the taper.
  // False when the named file cannot be read (damaged, missing, no area): the brush is then
  // the circle.
  bool BuildBrush(HeightPainterBrush& brush) const;
  // Whether `path` names a shape file a brush can be made from.
  static bool CanReadBrushShape(const std::string& path);
  // The heights and mask over `rect` {x0, z0, x1, z1} (grid vertices, end exclusive) after a
  // stroke whose paint amounts are the overlay's; the painter is not changed. `modeIndex` is
  // brushMode − 1.
  void ComputeStroke(std::vector<float>& newHeights, std::vector<uint8_t>& newMask,
                     const int32_t rect[4], const HeightPainterRegion& overlay,
                     int32_t modeIndex) const;
  // Empties both grids (every height and paint amount 0).
  void ClearGrids();

  // ---- Ground modifier --------------------------------------------------------------------
  void ComputeCellRect() override;
  void PrepareGrading(const CellRect& work) override;
  void ApplyGrading(const CellRect& work) override;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "HeightPainter"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  void SetUpdatePriority(uint32_t /*priority*/) override {}
  Shape* GetShape() override { return &outline; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void TransformShape(const Matrix& matrix) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  // Closed rectangle in plan.
  Shape outline{0};
  int32_t gridWidth = 0;
  int32_t gridHeight = 0;
  // Height offsets (inches) and paint amounts per grid vertex, row-major.
  std::vector<float> heights;
  std::vector<uint8_t> mask;
  int32_t brushMode = kModeNone;
  float brushSize = 72.0f;
  float brushHeight = 24.0f;
  float brushAngle = 0.0f;
  float brushTaper = 50.0f;
  std::string brushShape;

 private:
  void UpdateBounds();
  void ReadTemplateBrush();

  std::vector<float> offsetGrid;
};

ControlCreator& GetCreatorHeightPainter();

}  // namespace caldrix
