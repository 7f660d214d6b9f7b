/*
 * Keeps a painted patch of ground as height offsets and paint amounts per grid vertex, stretched
 * over the bounds of a rectangle. Strokes start from the brush settings, which are rasterised into
 * an alpha stamp; a stroke's paint amounts then yield new heights and mask that are handed back,
 * not stored. Grading runs in a fixed order: the covered terrain cells are found, the heights are
 * resampled into a cached offset per cell, and those offsets are added to the terrain. The cache
 * and its cell rectangle belong together, so a change to the painter drops both.
 */
#include "terrain/heightpainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "terrain/heightpainterpage.h"
#include "terrain/heightpainterregion.h"
#include "terrain/modifiergrids.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kPainterNameText = 1606;
constexpr uint32_t kBrushSizeText = 10051;
constexpr uint32_t kBrushHeightText = 10052;
constexpr uint32_t kBrushAngleText = 10053;
constexpr uint32_t kBrushTaperText = 10054;
constexpr uint32_t kClearAllText = 10055;
constexpr uint32_t kBrushGroupText = 10056;
constexpr uint32_t kBrushModeText = 10057;
constexpr uint32_t kBrushShapeText = 10061;
constexpr uint32_t kEditPointsText = 6286;
// The button captions of the modes 1 to 7, in mode order.
constexpr uint32_t kModeTexts[7] = {10005, 10006, 10059, 10060, 10007, 10008, 10009};
constexpr int32_t kLengthUnit = 1;
constexpr float kMaxBrushHeight = 3600.0f;
constexpr float kBrushHeightSlider = 240.0f;
constexpr float kMaxBrushSize = 6000.0f;
constexpr float kBrushSizeSlider = 600.0f;
// Blank cells on each side of the brush give the blur room to fade out; the margin is larger than
// the 64 smoothing passes BuildBrush asks for at most.
constexpr int32_t kStampMargin = 72;
constexpr int32_t kMinStamp = 32;
constexpr int32_t kMaxStamp = 2048;
constexpr int32_t kSmoothStrokePasses = 64;
constexpr int32_t kGroundPick = 0x10000;
constexpr float kBelowGround = 2.0f;

// The first line of the command text names the kind.
std::string PainterName() {
  const std::string text = GetResString(kPainterNameText);
  // Without a line break, find returns npos and substr keeps the whole text.
  return text.substr(0, text.find('\n'));
}

std::string ModeChoices() {
  // The "-" entry stands for mode 0, so the seven captions after it line up with modes 1 to 7.
  std::string text = GetResString(kBrushModeText) + ",-";
  for (uint32_t id : kModeTexts) text += "," + GetResString(id);
  return text;
}

// Shared by the template and GetProps, so both offer the same rows with the same limits. The
// slider ranges are narrower than the accepted ones: a height may reach 3600 either way, while its
// slider stops at 240.
void AddBrushRows(std::vector<Prop>& props, int32_t mode, float size, float height, float angle,
                  float taper) {
  props.push_back(Prop::MakeInt(HeightPainter::kBrushModeRow, mode, Prop::kListBox, ModeChoices()));
  props.push_back(Prop::MakeFloat(HeightPainter::kBrushSizeRow, kLengthUnit, size, 2, 1.0f,
                                  kMaxBrushSize, GetResString(kBrushSizeText), 1.0f,
                                  kBrushSizeSlider));
  props.push_back(Prop::MakeFloat(HeightPainter::kBrushHeightRow, kLengthUnit, height, 2,
                                  -kMaxBrushHeight, kMaxBrushHeight, GetResString(kBrushHeightText),
                                  -kBrushHeightSlider, kBrushHeightSlider));
  props.push_back(Prop::MakeFloat(HeightPainter::kBrushAngleRow, 0, angle, 0, 0.0f, 360.0f,
                                  GetResString(kBrushAngleText), 0.0f, 360.0f));
  props.push_back(Prop::MakeFloat(HeightPainter::kBrushTaperRow, 0, taper, 0, 0.0f, 99.0f,
                                  GetResString(kBrushTaperText), 0.0f, 99.0f));
}

class CreatorHeightPainter : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new HeightPainter(handle); }
  int32_t GetTypeId() const override { return HeightPainter::TypeId; }
  const char* GetTypeName() const override { return "HeightPainter"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(HeightPainter::TypeId);
    // A filled template is left alone, so ReadTemplateBrush can call this each time without
    // resetting values already in it.
    if (!props.empty()) return;
    props.push_back(Prop(HeightPainter::kTitleRow, PainterName(), Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(Prop(HeightPainter::kBrushGroupRow, GetResString(kBrushGroupText), Prop::kGroup,
                         "1", "HeightPainter"));
    // These defaults equal the initial values of the brush fields in HeightPainter.
    AddBrushRows(props, HeightPainter::kModeNone, 72.0f, 24.0f, 0.0f, 50.0f);
    RegisterPropTemplate(HeightPainter::TypeId, &props);
  }
};

// A value in [0, 1) that stays the same for a vertex from stroke to stroke.
float VertexNoise(int32_t x, int32_t z) {
  // The hash uses unsigned arithmetic because its products are meant to wrap, which would be
  // undefined for signed integers. Negative coordinates convert without trouble too.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Keeping 24 bits lets a float hold the number exactly, so the largest result, 16777215 /
  // 16777216, stays below 1.
  return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

}  // namespace

ControlCreator& GetCreatorHeightPainter() {
  static CreatorHeightPainter creator;
  return creator;
}

HeightPainter::HeightPainter(const ObjectRef& handle) : GroundModifier(handle, kRenderPriority) {
  outline.allowHoles = false;
}

HeightPainter::~HeightPainter() = default;

// The corners may come in any order and their heights do not count. A NaN coordinate fails the
// comparison and so gives false.
bool HeightPainter::IsLargeEnough(const Point3& a, const Point3& b) {
  return std::fabs(a.x - b.x) >= kMinSide && std::fabs(a.z - b.z) >= kMinSide;
}

void HeightPainter::ReadTemplateBrush() {
  // The template may not have been built yet, and its rows must exist before they are read.
  GetCreatorHeightPainter().BuildPropTemplate();
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  brushMode = static_cast<int32_t>(GetPropValueFloat(props, kBrushModeRow, kModeNone));
  // The current field value is passed as the fallback for a missing row. The brush shape has no
  // template row and keeps its value.
  brushSize = GetPropValueFloat(props, kBrushSizeRow, brushSize);
  brushHeight = GetPropValueFloat(props, kBrushHeightRow, brushHeight);
  brushAngle = GetPropValueFloat(props, kBrushAngleRow, brushAngle);
  brushTaper = GetPropValueFloat(props, kBrushTaperRow, brushTaper);
}

bool HeightPainter::Setup(const Point3& a, const Point3& b) {
  if (!IsLargeEnough(a, b)) return false;
  const float x0 = std::min(a.x, b.x);
  const float x1 = std::max(a.x, b.x);
  const float z0 = std::min(a.z, b.z);
  const float z1 = std::max(a.z, b.z);
  // The corners run round the rectangle in order, so the closed outline does not cross itself.
  const std::vector<Point3> corners = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
  outline.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(4, 0), true);
  // Counts the vertices along a side, one more than its cells. A span of 100 gives round(100 / 6)
  // = 17 cells and 18 vertices. Beyond 3066 units the limit of 512 vertices holds and the cells
  // grow wider than kCellSize instead.
  const auto side = [](float span) {
    const int32_t cells = static_cast<int32_t>(std::lround(span / kCellSize));
    return std::clamp(cells + 1, 2, kMaxGridSide);
  };
  gridWidth = side(x1 - x0);
  gridHeight = side(z1 - z0);
  // Must follow the two grid sizes, since it allocates from them.
  ClearGrids();
  ReadTemplateBrush();
  UpdateBounds();
  MarkDirty(kDirtyFull);
  return true;
}

// Sizes both grids from gridWidth and gridHeight as well as zeroing them, which keeps the
// invariant that each holds exactly one entry per vertex.
void HeightPainter::ClearGrids() {
  const size_t count = static_cast<size_t>(gridWidth) * gridHeight;
  heights.assign(count, 0.0f);
  mask.assign(count, 0);
}

// Rebuilds the polyline from the curves before measuring it. WorldToGrid and BuildBrush take their
// scale from these bounds, so they must be refreshed after the outline changes and before either
// is used.
void HeightPainter::UpdateBounds() {
  outline.UpdatePolyline(0, 0.0f);
  bounds = outline.outline.GetBounds();
}

std::vector<Point3> HeightPainter::OutlinePoints() const {
  return {{bounds.minX, 0, bounds.minZ},
          {bounds.maxX, 0, bounds.minZ},
          {bounds.maxX, 0, bounds.maxZ},
          {bounds.minX, 0, bounds.maxZ}};
}

Point2 HeightPainter::WorldToGrid(const Point3& point) const {
  const float spanX = bounds.maxX - bounds.minX;
  const float spanZ = bounds.maxZ - bounds.minZ;
  // A grid without cells or a rectangle without extent has no mapping. The negative result lies
  // off the grid, so PrepareGrading skips the point; the negated comparisons also catch NaN.
  if (gridWidth < 2 || gridHeight < 2 || !(spanX > 0.0f) || !(spanZ > 0.0f)) return {-1.0f, -1.0f};
  // Puts the far edge on the last vertex in units of gridWidth: with 18 vertices it maps to 17/18,
  // and multiplying by 18 gives vertex 17.
  const float fx = static_cast<float>(gridWidth - 1) / static_cast<float>(gridWidth);
  const float fz = static_cast<float>(gridHeight - 1) / static_cast<float>(gridHeight);
  return {(point.x - bounds.minX) / spanX * fx, (point.z - bounds.minZ) / spanZ * fz};
}

float HeightPainter::BrushSpacing() const {
  const float spacing = brushSize * 0.1f;
  // The finite test comes first because std::max does not reliably discard NaN. A size of 72 gives
  // a spacing of 7.2.
  return std::isfinite(spacing) ? std::max(spacing, kMinSpacing) : kMinSpacing;
}

namespace {

// The outline of a brush shape file in its own units, or false when the file cannot be read
// or holds no area.
bool ReadBrushOutline(const std::string& path, std::vector<Point3>& points) {
  Shape shape(0);
  int32_t classId = 0;
  if (!shape.LoadFile(path, &classId) || shape.curves.empty()) return false;
  shape.UpdatePolyline(0, 0.0f);
  points = shape.outline.points;
  // One non-finite coordinate rejects the file, since it would spread through the box and scale to
  // the whole brush. Only x and z matter; BuildBrush sets y to 0.
  for (const Point3& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return false;
  return points.size() >= 3;
}

// The stamp cells needed for a brush reaching `reach` cells either side of its centre.
int32_t StampExtent(float reach) {
  // The limit is applied while the value is still a float, because converting a huge reach to an
  // integer would be undefined. A reach of 6 cells gives 13, and the two margins bring it to 157.
  const float cells = std::min(2.0f * std::ceil(reach) + 1.0f, static_cast<float>(kMaxStamp));
  return std::clamp(static_cast<int32_t>(cells) + 2 * kStampMargin, kMinStamp, kMaxStamp);
}

}  // namespace

bool HeightPainter::CanReadBrushShape(const std::string& path) {
  std::vector<Point3> points;
  // Uses the same reader as BuildBrush, so both judge a file by the same rules.
  return ReadBrushOutline(path, points);
}

bool HeightPainter::BuildBrush(HeightPainterBrush& brush) const {
  brush.name = brushShape;
  const float size = std::isfinite(brushSize) ? std::max(brushSize, 0.1f) : 0.1f;
  std::vector<Point3> drawn;
  // An empty shape name counts as read: it asks for the round brush and is no failure.
  const bool read = brushShape.empty() || ReadBrushOutline(brushShape, drawn);
  if (!read) {
    LogWarning("Height painter: brush shape \"%s\" cannot be read; round brush",
               brushShape.c_str());
    // The reader may have copied points before it rejected the file. They must go, because an
    // empty list is what selects the round brush below.
    drawn.clear();
  }
  const bool round = drawn.empty();
  if (round) {
    // The round brush: no turn changes it.
    constexpr int kRingPoints = 32;
    // The ring serves only as the visible outline; the stamp of a round brush is tested against an
    // exact ellipse further down.
    for (int i = 0; i < kRingPoints; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kRingPoints;
      drawn.push_back({0.5f * size * std::cos(a), 0.0f, 0.5f * size * std::sin(a)});
    }
  } else {
    // Turned by the brush angle, centred, its larger side made the brush size.
    Matrix turn = Matrix::Identity;
    // The turn comes before the box is measured, so the size applies to the extent of the brush as
    // turned. The factor converts degrees to radians.
    turn.RotateY(-(std::isfinite(brushAngle) ? brushAngle : 0.0f) * 0.017453293f);
    turn.TransformPoints(drawn.data(), static_cast<int>(drawn.size()));
    Box3 box;
    for (const Point3& p : drawn) box.AddPoint(p);
    // An outline 4 by 2 at size 72 gets a scale of 18 and becomes 72 by 36. The floor of 0.1
    // avoids dividing by zero when all points coincide.
    const float scale = size / std::max({box.maxX - box.minX, box.maxZ - box.minZ, 0.1f});
    const float midX = 0.5f * (box.minX + box.maxX);
    const float midZ = 0.5f * (box.minZ + box.maxZ);
    for (Point3& p : drawn) p = {(p.x - midX) * scale, 0.0f, (p.z - midZ) * scale};
  }
  brush.shape.SetFromPoints(Matrix::Identity, drawn, std::vector<int32_t>(drawn.size(), 0), true);
  brush.outline = drawn;
  // A side with n vertices has n - 1 gaps. Stretching the rectangle can make cells longer one way
  // than the other, so x and z are handled separately and a round brush becomes an ellipse in
  // cells.
  const float cellX = gridWidth > 1 ? (bounds.maxX - bounds.minX) / (gridWidth - 1) : 1.0f;
  const float cellZ = gridHeight > 1 ? (bounds.maxZ - bounds.minZ) / (gridHeight - 1) : 1.0f;
  float reachX = round ? 0.5f * size : 0.0f;
  float reachZ = reachX;
  // The round brush already has its exact reach, so it loops over an empty list; a drawn outline
  // is measured point by point.
  for (const Point3& p : round ? std::vector<Point3>{} : drawn) {
    reachX = std::max(reachX, std::fabs(p.x));
    reachZ = std::max(reachZ, std::fabs(p.z));
  }
  // Converts the reach from world units to cells: 36 units over 6-unit cells is 6.
  const float rx = cellX > 0.0f ? reachX / cellX : 1.0f;
  const float rz = cellZ > 0.0f ? reachZ / cellZ : 1.0f;
  brush.width = StampExtent(rx);
  brush.height = StampExtent(rz);
  const int32_t dims[2] = {brush.width, brush.height};
  std::vector<float> stamp(static_cast<size_t>(brush.width) * brush.height, 0.0f);
  // Integer division puts the centre on a whole cell: a width of 157 gives cell 78, with 78 cells
  // on either side.
  const float cx = static_cast<float>(brush.width / 2);
  const float cz = static_cast<float>(brush.height / 2);
  std::vector<Point2> polygon;
  // The polygon is converted to cells around the origin so that it can be compared directly with
  // dx and dz.
  if (!round)
    for (const Point3& p : drawn) polygon.push_back({p.x / cellX, p.z / cellZ});
  for (int32_t j = 0; j < brush.height; ++j)
    for (int32_t i = 0; i < brush.width; ++i) {
      const float dx = static_cast<float>(i) - cx;
      const float dz = static_cast<float>(j) - cz;
      const bool inside = round ? (dx / rx) * (dx / rx) + (dz / rz) * (dz / rz) <= 1.0f
                                : IsPointInPolygon2D(polygon, {dx, dz});
      if (inside) stamp[static_cast<size_t>(j) * brush.width + i] = 255.0f;
    }
  // A higher taper blurs less and leaves a firmer edge: taper 0 gives 64 passes, 50 gives 33 and
  // 99 gives 4.
  const float taper = std::clamp(std::isfinite(brushTaper) ? brushTaper : 0.0f, 0.0f, 99.0f);
  SmoothHeightGrid(stamp.data(), dims, static_cast<int32_t>((1.0f - taper / 99.0f) * 60.0f + 4.0f));
  brush.alpha.resize(stamp.size());
  // Rounded and clamped before the narrowing, because a value outside 0 to 255 would wrap in a
  // byte. The limits are long to match what lround returns.
  for (size_t k = 0; k < stamp.size(); ++k)
    brush.alpha[k] = static_cast<uint8_t>(std::clamp(std::lround(stamp[k]), 0L, 255L));
  // The brush is complete even when this is false; it then holds the round replacement.
  return read;
}

void HeightPainter::ComputeStroke(std::vector<float>& newHeights, std::vector<uint8_t>& newMask,
                                  const int32_t rect[4], const HeightPainterRegion& overlay,
                                  int32_t modeIndex) const {
  // A reversed rectangle counts as empty, since a negative side would turn into a huge size in the
  // allocation.
  const int32_t w = std::max(rect[2] - rect[0], 0);
  const int32_t h = std::max(rect[3] - rect[1], 0);
  newHeights.assign(static_cast<size_t>(w) * h, 0.0f);
  newMask.assign(static_cast<size_t>(w) * h, 0);
  // A rectangle reaching off the grid, or an overlay of another size, would index outside the
  // arrays. The outputs then keep their zeros and do not hold the current painting.
  if (w == 0 || h == 0 || rect[0] < 0 || rect[1] < 0 || rect[2] > gridWidth ||
      rect[3] > gridHeight || overlay.width != gridWidth || overlay.height != gridHeight)
    return;
  // Starts from the present values, so vertices the stroke does not touch come back unchanged.
  for (int32_t z = 0; z < h; ++z)
    for (int32_t x = 0; x < w; ++x) {
      const size_t from = static_cast<size_t>(rect[1] + z) * gridWidth + rect[0] + x;
      newHeights[static_cast<size_t>(z) * w + x] = heights[from];
      newMask[static_cast<size_t>(z) * w + x] = mask[from];
    }
  std::vector<float> smoothed;
  if (modeIndex == kModeSmooth - 1) {
    // Smoothing works on a separate copy, so each vertex blends towards a surface computed from
    // the heights before the stroke. Only the vertices in the rectangle take part.
    smoothed = newHeights;
    const int32_t dims[2] = {w, h};
    SmoothHeightGrid(smoothed.data(), dims, kSmoothStrokePasses);
  }
  for (int32_t z = 0; z < h; ++z)
    for (int32_t x = 0; x < w; ++x) {
      const size_t k = static_cast<size_t>(z) * w + x;
      const int32_t a = overlay.AlphaAt(rect[0] + x, rect[1] + z);
      // Handled before the test for zero paint because zeros are written too: the overlay's amount
      // replaces the mask, and the height stays as it is.
      if (modeIndex == kModeErase - 1) {
        newMask[k] = static_cast<uint8_t>(a);
        continue;
      }
      if (a <= 0) continue;
      const float current = newHeights[k];
      float target = current;
      switch (modeIndex) {
        case kModeRaise - 1:
          // A negative brush height lowers the ground with the same formula.
          target = current + brushHeight;
          break;
        case kModeFlatten - 1:
          // Heights are offsets, so this evens out the offset; the shape of the terrain underneath
          // still shows through.
          target = brushHeight;
          break;
        case kModeClampMin - 1:
          target = std::max(current, brushHeight);
          break;
        case kModeClampMax - 1:
          target = std::min(current, brushHeight);
          break;
        case kModeSmooth - 1:
          target = smoothed[k];
          break;
        case kModeRoughen - 1:
          // The noise is keyed by the vertex's place in the whole grid, not in the rectangle, so
          // the pattern does not shift with the stroke's extent. It moves the ground only towards
          // the sign of the brush height.
          target = current + VertexNoise(rect[0] + x, rect[1] + z) * brushHeight;
          break;
        default:
          break;
      }
      // The paint amount blends between old and target height. Raising a height of 10 by 24 with
      // alpha 128 gives 10 + 24 * 128 / 255, about 22.05.
      newHeights[k] = current + (target - current) * static_cast<float>(a) / 255.0f;
      // The sum is taken as int, so 200 + 100 stops at 255 and does not wrap to 44.
      newMask[k] = static_cast<uint8_t>(std::min(255, newMask[k] + a));
    }
}

// ---- Ground modifier ------------------------------------------------------------------------

void HeightPainter::ComputeCellRect() {
  // The cached offsets are laid out by the width of cellRect, so the two are dropped together when
  // any of the low 16 dirty bits is set.
  if (GetDirtyBits() & 0xFFFFu) {
    offsetGrid.clear();
    cellRect = CellRect{0, 0, 0, 0};
  }
  // A filled cache means the cells are still valid; recomputing them could leave the cache with
  // the wrong layout.
  if (!offsetGrid.empty()) return;
  UpdateBounds();
  SetModifierCells(bounds, cellRect);
}

void HeightPainter::PrepareGrading(const CellRect& /*work*/) {
  // Samples all of cellRect whatever the work area, so the result can be reused for later gradings
  // until ComputeCellRect drops it.
  if (cellRect.IsEmpty() || !offsetGrid.empty()) return;
  const Terrain* terrain = Terrain::Current();
  if (!terrain) return;
  const size_t count = static_cast<size_t>(gridWidth) * gridHeight;
  // The sampler is given only the dimensions and a bare pointer, so the array must really have
  // that size.
  if (gridWidth < 2 || gridHeight < 2 || heights.size() != count) return;
  const TerrainGrid& grid = terrain->Grid();
  const int32_t width = cellRect.Width();
  const int32_t depth = cellRect.Depth();
  // Cells outside the painting keep an offset of 0 and leave the ground as it is.
  offsetGrid.assign(static_cast<size_t>(width) * depth, 0.0f);
  for (int32_t row = 0; row < depth; ++row)
    for (int32_t col = 0; col < width; ++col) {
      const Point3 world{static_cast<float>(cellRect.x0 + col) * grid.CellSizeX(), 0.0f,
                         static_cast<float>(cellRect.z0 + row) * grid.CellSizeZ()};
      const Point2 uv = WorldToGrid(world);
      // Undoes the division by the vertex count in WorldToGrid, giving a position in vertices.
      const float gx = uv.x * static_cast<float>(gridWidth);
      const float gz = uv.y * static_cast<float>(gridHeight);
      // Written as negated comparisons so that NaN is rejected along with points off the grid.
      if (!(gx >= 0.0f) || !(gz >= 0.0f) || gx > static_cast<float>(gridWidth - 1) ||
          gz > static_cast<float>(gridHeight - 1))
        continue;
      // Stops one short of the last vertex because the blend also needs the next one. With 18
      // vertices, gx = 17 gives i = 16 and the weight falls wholly on vertex 17.
      const int32_t i = std::min(static_cast<int32_t>(gx), gridWidth - 2);
      const int32_t j = std::min(static_cast<int32_t>(gz), gridHeight - 2);
      // The paint amounts play no part here; the stored heights already include their effect.
      offsetGrid[static_cast<size_t>(row) * width + col] =
          SampleGridBilinear(i, j, gx, gz, heights.data(), gridWidth, gridHeight);
    }
}

void HeightPainter::ApplyGrading(const CellRect& /*work*/) {
  Terrain* terrain = Terrain::Current();
  // Without the offsets from PrepareGrading there is nothing to add, and the ground stays
  // unchanged.
  if (!terrain || cellRect.IsEmpty() || offsetGrid.empty()) return;
  terrain->Grid().AddGrid(cellRect, offsetGrid.data());
}

// ---- Persistence ----------------------------------------------------------------------------

void HeightPainter::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  outline.SaveCurves(stream);
  stream.WriteInt("GridWidth", gridWidth);
  stream.WriteInt("GridHeight", gridHeight);
  stream.WriteInt("BrushMode", brushMode);
  stream.WriteFloat("BrushSize", brushSize);
  stream.WriteFloat("BrushHeight", brushHeight);
  stream.WriteFloat("BrushAngle", brushAngle);
  stream.WriteFloat("BrushTaper", brushTaper);
  stream.WritePath("BrushShape", brushShape);
  // Heights then paint amounts, in one blob.
  const size_t count = static_cast<size_t>(gridWidth) * gridHeight;
  // Each vertex takes 5 bytes, 4 for the height and 1 for the paint amount, so an 18 by 18 grid
  // takes 1620. If the arrays do not match the grid size, zeros of the same length are written,
  // which keeps the blob at the size Load expects.
  std::vector<uint8_t> bytes(count * 5);
  if (heights.size() == count && mask.size() == count && count > 0) {
    std::memcpy(bytes.data(), heights.data(), count * 4);
    std::memcpy(bytes.data() + count * 4, mask.data(), count);
  }
  stream.WriteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void HeightPainter::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  outline.LoadCurves(stream);
  outline.allowHoles = false;
  stream.ReadInt("GridWidth", gridWidth);
  stream.ReadInt("GridHeight", gridHeight);
  // The sizes come from the file and decide the allocations below, so they are checked first. A
  // bad pair is noted as damage and replaced by the smallest valid grid.
  if (gridWidth < 2 || gridHeight < 2 || gridWidth > kMaxGridSide || gridHeight > kMaxGridSide) {
    stream.NoteDamage("HeightPainter grid size");
    gridWidth = 2;
    gridHeight = 2;
  }
  stream.ReadInt("BrushMode", brushMode);
  // An unknown mode becomes none, whereas SetProp moves it to the nearest valid mode.
  if (brushMode < kModeNone || brushMode > kModeErase) brushMode = kModeNone;
  stream.ReadFloat("BrushSize", brushSize);
  stream.ReadFloat("BrushHeight", brushHeight);
  stream.ReadFloat("BrushAngle", brushAngle);
  stream.ReadFloat("BrushTaper", brushTaper);
  stream.ReadString("BrushShape", brushShape);
  // Gives both arrays the size the copies below rely on, and leaves a blank painting if the blob
  // fails.
  ClearGrids();
  const size_t count = heights.size();
  std::vector<uint8_t> bytes;
  // Only a blob of exactly the expected length is taken, as the mask's position in it follows from
  // the vertex count.
  if (stream.ReadBlob(bytes, static_cast<int64_t>(count * 5)) == count * 5) {
    std::memcpy(heights.data(), bytes.data(), count * 4);
    std::memcpy(mask.data(), bytes.data() + count * 4, count);
    // One NaN or infinite height would spread to its neighbours through smoothing and bilinear
    // sampling.
    for (float& value : heights)
      if (!std::isfinite(value)) value = 0.0f;
  } else {
    LogMessage("HeightPainter: the painted heights could not be read; the painting starts empty");
  }
  // The bounds still describe the outline from before loading, so they are measured again.
  UpdateBounds();
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------------

void HeightPainter::GetProps(std::vector<Prop>& props) {
  if (props.empty()) props.emplace_back(kTitleRow, PainterName(), Prop::kTitle);
  PutProp(props,
          Prop(kBrushGroupRow, GetResString(kBrushGroupText), Prop::kGroup, "1", GetTypeName()));
  std::vector<Prop> rows;
  AddBrushRows(rows, brushMode, brushSize, brushHeight, brushAngle, brushTaper);
  // The shape, clear and edit rows are added here and not in the template, which holds only the
  // brush values.
  rows.push_back(Prop(kBrushShapeRow, GetResString(kBrushShapeText), Prop::kButton, "0,2"));
  rows.push_back(Prop(kClearAllRow, GetResString(kClearAllText), Prop::kButton, "0,2"));
  rows.push_back(Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  for (Prop& row : rows) PutProp(props, std::move(row));
}

// An id not listed leaves the value as the caller passed it.
void HeightPainter::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  switch (id) {
    case kBrushModeRow:
      value = std::to_string(brushMode);
      break;
    case kBrushSizeRow:
      value = FormatFloatShort(brushSize);
      break;
    case kBrushHeightRow:
      value = FormatFloatShort(brushHeight);
      break;
    case kBrushAngleRow:
      value = FormatFloatShort(brushAngle);
      break;
    case kBrushTaperRow:
      value = FormatFloatShort(brushTaper);
      break;
    case kBrushShapeValue:
      value = brushShape;
      break;
    default:
      break;
  }
}

// No setting here marks the painter dirty: brush values shape later strokes, while the ground
// already painted stays as it is.
void HeightPainter::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  // The path is taken before the number parsing below, which has no use for text.
  if (id == kBrushShapeValue) {
    brushShape = value;
    return;
  }
  const float number = static_cast<float>(ParseCDouble(value));
  // Input that is not finite is ignored and the old setting stays.
  if (!std::isfinite(number)) return;
  switch (id) {
    case kBrushModeRow:
      brushMode = std::clamp(static_cast<int32_t>(number), kModeNone, kModeErase);
      return;
    case kBrushSizeRow:
      brushSize = std::clamp(number, 1.0f, kMaxBrushSize);
      return;
    case kBrushHeightRow:
      brushHeight = std::clamp(number, -kMaxBrushHeight, kMaxBrushHeight);
      return;
    case kBrushAngleRow:
      // Any finite angle is kept without wrapping; 370 turns the brush just as 10 does.
      brushAngle = number;
      return;
    case kBrushTaperRow:
      brushTaper = std::clamp(number, 0.0f, 99.0f);
      return;
    default:
      return;
  }
}

PropDlg* HeightPainter::CreatePropDlg(const std::vector<Object*>& selection) {
  return new HeightPainterPropDlg(selection);
}

void HeightPainter::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kPainterNameText);
  name.clear();
}

// ---- Update, transforms, drawing and picking ----------------------------------------------

void HeightPainter::Update() { UpdateBounds(); }

void HeightPainter::SetXform(const Matrix& xform) {
  // The heights need no change: WorldToGrid measures against the bounds, so the painting follows
  // once UpdateBounds has run for the moved outline.
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void HeightPainter::TransformShape(const Matrix& matrix) {
  outline.Transform(matrix);
  MarkDirty(kDirtyFull);
}

void HeightPainter::Draw() {
  const RenderPass* pass = CurrentPass();
  // The outline is drawn only in passes with the lowest mask bit set, and is left out of a
  // walkthrough.
  if (!pass || (pass->mask & 1u) == 0 || GetSceneServices().IsWalkthrough()) return;
  DrawOutline(*this, outline);
}

bool HeightPainter::AcceptsPick(PickRecord& pick) { return (pick.flags & kGroundPick) != 0; }

void HeightPainter::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || bounds.IsEmpty()) return;
  // The search is limited to the painter's bounds, so ground elsewhere does not select it.
  const PickRecord ground = terrain->PickOwnGround(pick, kGroundPick, bounds);
  if (!ground.hit) return;
  // The reported point lies 2 units under the ground, but the distance remains that of the real
  // ground hit.
  const Point3 below{ground.hitPoint.x, ground.hitPoint.y - kBelowGround, ground.hitPoint.z};
  pick.AddHit(this, below, ground.hitNormal, ground.bestDistance, -1);
}

}  // namespace caldrix
