/*
 * Fills an outlined area with plants: PlacePlants refreshes the kinds, asks ChoosePoints for
 * ground points on a grid fitted to the outline, then clones a randomly drawn kind onto each point
 * and widens the bounds. The draws come from one shared generator, seeded in ChoosePoints, so
 * their order is part of the result. A design stores the settings and the seed but not the placed
 * plants, so a changed draw order would plant saved fills differently on load. The fill's own
 * property setters store a value and mark the object dirty; the inherited Update then places the
 * plants again.
 */
#include "plants/plantfill.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/random.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "plants/plant.h"
#include "plants/plantgrouppage.h"

namespace caldrix {

namespace {

constexpr int32_t kFillEditTitleString = 6445;
constexpr int32_t kFillMoreOptionsString = 6229;
constexpr int32_t kFillElevationString = 6289;
constexpr int32_t kFillMaxPlantsString = 7092;
constexpr int32_t kFillMinSpacingString = 9927;
constexpr int32_t kFillSeedString = 7089;
constexpr int32_t kFillTotalString = 7093;
constexpr int32_t kFillSpaceEvenlyString = 7203;
constexpr int32_t kFillOffsetRowsString = 9776;
constexpr int32_t kFillExplodeString = 7204;
constexpr int32_t kFillEditPointsString = 6286;
constexpr int32_t kFillPlantsString = 7085;
constexpr int32_t kFillInfoString = 1928;
constexpr int32_t kFillAreaString = 6248;
constexpr int32_t kFillPerimeterString = 6358;
constexpr int32_t kFillLengthUnit = 1;
constexpr int32_t kFillAreaUnit = 9;
// The offsets tried for the grid's origin and drawn for each cell, in pitches, as (x, z).
constexpr float kFillOffsets[9][2] = {{0, 0},         {-0.25f, -0.25f}, {-0.25f, 0.25f},
                                      {0.25f, 0.25f}, {0.25f, -0.25f},  {-0.25f, 0},
                                      {0.25f, 0},     {0, 0.25f},       {0, -0.25f}};
// Cell states. A free cell can still take a plant; an outside one cannot, and also counts as an
// edge for its neighbours.
constexpr uint8_t kFillFree = 0;
constexpr uint8_t kFillPlanted = 1;
constexpr uint8_t kFillOutside = 0xFF;

// PutKindRows adds the rows to the panel in this order. The ids on the left share one number space
// with the fill's other rows, which SetProp and GetProp test first, so an id used twice would
// never reach the kind.
constexpr PlantGroup::KindRow kFillKindRows[] = {
    {PlantFill::kTabsRow, Plant::kTabsPropId},
    {PlantFill::kUseDefSymRow, Plant::kUseDefSymPropId},
    {PlantFill::kSymbolRow, Plant::kSymbolPropId},
    {PlantFill::kSymScaleRow, Plant::kSymScalePropId},
    {PlantFill::kSymTranspRow, Plant::kSymTranspPropId},
    {PlantFill::kSymWidthRow, Plant::kSymWidthPropId},
    {PlantFill::kModelRow, Plant::kModelPropId},
    {PlantFill::kClearanceRow, Plant::kClearancePropId},
    {PlantFill::kAlignRow, Plant::kAlignPropId},
    {PlantFill::kNoLimitsRow, Plant::kNoLimitsPropId},
    {31, Plant::kPlantGroupId},
    {32, Plant::kNamesPropId},
    {PlantFill::kSeasonRow, Plant::kSeasonPropId},
    {PlantFill::kStartAgeRow, Plant::kStartAgePropId},
    {38, Plant::kGrowthPropId},
    {39, Plant::kCurrentAgePropId},
    {37, Plant::kMatureAgePropId},
    {34, Plant::kWidthPropId},
    {36, Plant::kHeightPropId},
    {35, Plant::kMatureHeightPropId},
    {33, Plant::kZonesPropId},
    {50, Plant::kKeyPropId},
    {PlantFill::kSizeRow, Plant::kSizePropId},
};

// Filled by position, so the entries must keep the member order of PlantGroup::Rows. The ids are
// plain integers: two swapped ones would still compile and send values to the wrong row.
constexpr PlantGroup::Rows kFillRows{
    PlantFill::kCurrentPlantRow, PlantFill::kEnabledRow,      PlantFill::kStartAgeRow,
    PlantFill::kSymTranspRow,    PlantFill::kMaterialsButton, kFillKindRows,
    std::size(kFillKindRows),    PlantFill::kLineStyleRow,    PlantFill::kElevationRow,
    PlantFill::kPointTypeRow,    PlantFill::kNameText};

// The template and GetProps build their rows through the same helpers, so both show the same
// limits. The range of 3600 inches either way matches the clamps in SetOutlineProp and
// LoadElevation.
Prop FillElevationRow(float value) {
  return Prop::MakeFloat(PlantFill::kElevationRow, kFillLengthUnit, value, 2, -3600, 3600,
                         detail::GroupText(kFillElevationString), 0, 360);
}
Prop FillMaxPlantsRow(int32_t value) {
  return Prop::MakeFloat(PlantFill::kMaxPlantsRow, 0, static_cast<float>(value), 0,
                         PlantGroup::kMinPlantCount, PlantGroup::kMaxPlantCount,
                         detail::GroupText(kFillMaxPlantsString));
}
Prop FillMinSpacingRow(float value) {
  return Prop::MakeFloat(PlantFill::kMinSpacingRow, kFillLengthUnit, value, 2, 0, 600,
                         detail::GroupText(kFillMinSpacingString));
}
Prop FillSeedRow(int32_t value) {
  return Prop::MakeFloat(PlantFill::kSeedRow, 0, static_cast<float>(value), 0, 0, 100,
                         detail::GroupText(kFillSeedString));
}
Prop FillLineStyleRow(const LineStyle& style) {
  return Prop(PlantFill::kLineStyleRow, LineStyleToText(style), Prop::kLineStyle, "1,0,2");
}
Prop FillEditingRow() {
  return Prop(PlantFill::kEditPointsRow, detail::GroupText(kFillEditPointsString), Prop::kToggle);
}

class CreatorPlantFill : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PlantFill(handle); }
  int32_t GetTypeId() const override { return PlantFill::TypeId; }
  const char* GetTypeName() const override { return "PlantFill"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(PlantFill::TypeId);
    // Built once: the tool hands out this same vector as its default values, and a second pass
    // would add the rows again.
    if (!props.empty()) return;
    props.push_back(
        MakeTemplateTitle(detail::GroupText(PlantFill::kNameText), PlantFill::kTitleRow));
    AppendObjectTemplate(props);
    props.emplace_back(PlantFill::kOptionsGroupRow, detail::GroupText(kFillMoreOptionsString),
                       Prop::kGroup, "1", "PlantFill");
    // TakeSettings reads a missing number as 0, so these rows have to be present. Count, spacing
    // and seed equal the member defaults of a fresh PlantFill.
    props.push_back(FillElevationRow(0));
    props.push_back(FillMaxPlantsRow(200));
    props.push_back(FillMinSpacingRow(0));
    props.push_back(FillSeedRow(1));
    // Fills made with the tool draw no outline line until a style is chosen.
    props.push_back(FillLineStyleRow({0, 2, 1, 0, PlantGroup::kDefaultLineColor}));
    props.push_back(FillEditingRow());
    props.emplace_back(PlantFill::kShapeOptionsRow, "", Prop::kShapeOptions);
    Prop type =
        Prop::MakeInt(PlantFill::kPointTypeRow, 1, Prop::kCurveType, detail::GroupText(6121), "1");
    type.extra = "0";
    props.push_back(type);
    RegisterPropTemplate(PlantFill::TypeId, &props);
  }
};

// One grid cell. u (column) and v (row) give the plant's position in pitches from the grid's
// origin and mean something only once the state is planted.
struct FillCell {
  uint8_t state = kFillFree;
  float u = 0;
  float v = 0;
};

// A jitter of up to a quarter pitch either way.
float FillJitter() { return static_cast<float>(RandomDraw()) / 32767.0f * 0.5f - 0.25f; }

}  // namespace

ControlCreator& GetCreatorPlantFill() {
  static CreatorPlantFill creator;
  return creator;
}

// Builds the template on demand, so the caller gets filled rows even when nothing has used the
// creator before.
std::vector<Prop>& GetPlantFillTemplate() {
  GetCreatorPlantFill().BuildPropTemplate();
  return GetPropTemplate(PlantFill::TypeId);
}

PlantFill::PlantFill(const ObjectRef& handle)
    : PlantGroup(handle, kDefaultModel, true, kFillRows) {}

// ---- Placement ------------------------------------------------------------------------------

void PlantFill::PlacePlants() {
  ClearPlacedPlants();
  float minWidth = 0;
  // Has to run before ChoosePoints: it updates the enabled templates, so the width it reports
  // belongs to their current models and the clones start from up-to-date plants.
  const std::vector<int> kinds = BuildKindList(&minWidth);
  Spacing = 0;
  Bounds = Outline.outline.GetBounds();
  // With no kind enabled the fill stays empty and its bounds are those of the outline alone.
  if (kinds.empty()) return;
  const std::vector<Point3> points = ChoosePoints(minWidth);
  // RandomInt's upper bound is inclusive: with three enabled kinds it is called with 2 and gives
  // 0, 1 or 2, which `kinds` turns into a slot of Kinds. The kind is drawn before PlaceOnePlant
  // makes its own draws, and that order must stay.
  const auto pick = [this, &kinds]() -> Plant& {
    const int index = RandomInt(static_cast<int>(kinds.size()) - 1);
    return *Kinds[static_cast<size_t>(kinds[static_cast<size_t>(index)])].plant;
  };
  for (const Point3& point : points) {
    Plant& kind = pick();
    PlaceOnePlant(point, kind);
  }
  // When no grid point was usable, a single plant goes to the middle of the bounding box, so a
  // small or unfinished outline still shows something.
  if (Placed.empty()) {
    Plant& kind = pick();
    PlaceOnePlant({(Bounds.minX + Bounds.maxX) / 2, 0, (Bounds.minZ + Bounds.maxZ) / 2}, kind);
  }
  FinishBounds();
}

// Works in grid units, one column and row position per plant, and converts to inches at the end.
// The steps build on each other: pitch, grid size, origin, outside cells, seed, planting,
// trimming.
std::vector<Point3> PlantFill::ChoosePoints(float minWidth) {
  Polyline& line = Outline.outline;
  Bounds = line.GetBounds();
  const int32_t maxPlants = ClampPlantCount(MaxPlants);
  struct Chosen {
    float u, v;
  };
  std::vector<Chosen> chosen;
  float ox = 0;
  float oz = 0;
  float pitch = 0;
  if (line.points.size() >= 3) {
    const float area = GetPolygonAreaXZ(line.points);
    // Gives each plant an equal square of the area: 120 by 120 inches for 200 plants is 14400 /
    // 200 = 72 square inches, a pitch of about 8.49. The next lines can only raise it, to half the
    // narrowest kind's width and to MinSpacing, so a small area can end up with fewer plants than
    // MaxPlants.
    Spacing = std::sqrt(area / static_cast<float>(maxPlants));
    // The negated comparison also sends a NaN to the lower bound.
    if (!(Spacing > 0.5f * minWidth)) Spacing = 0.5f * minWidth;
    if (MinSpacing > 0) Spacing = std::max(Spacing, MinSpacing);
    // Templates without a model have no width: one inch keeps the grid finite.
    if (!(Spacing > 0) || !std::isfinite(Spacing)) Spacing = 1.0f;
    // The two extra pitches let the origin shift by half a pitch and the grid still reach the far
    // side. In the 120 inch example the width is about 137, which is 16.1 pitches, so the grid
    // gets 17 columns. The 1e7 cap keeps the conversion to int in range.
    const float width = std::max(Bounds.maxX - Bounds.minX, 1.0f) + 2 * Spacing;
    const float depth = std::max(Bounds.maxZ - Bounds.minZ, 1.0f) + 2 * Spacing;
    int cols = static_cast<int>(std::min(width / Spacing, 1e7f)) + 1;
    int rows = static_cast<int>(std::min(depth / Spacing, 1e7f)) + 1;
    // Past kMaxCells the count is cut and the pitch widened to match, so the grid still spans the
    // outline. Both axes share the pitch, but a count already computed is not lowered when the
    // other axis widens it; the surplus cells fall outside the outline.
    if (cols > kMaxCells) {
      cols = kMaxCells;
      Spacing = std::max(Spacing, width / kMaxCells);
    }
    if (rows > kMaxCells) {
      rows = kMaxCells;
      Spacing = std::max(Spacing, depth / kMaxCells);
    }
    pitch = Spacing;
    const float g = pitch;
    auto inside = [&line](float x, float z) { return IsPointInPolygonXZ(line, Point2{x, z}); };

    // The origin whose grid leaves the fewest points outside.
    long best = -1;
    // The table's offsets are doubled here, so an origin moves by up to half a pitch along each
    // axis. On a tie the strict comparison keeps the earlier one, and the unshifted origin is
    // tried first. Each try tests the whole grid, which at the largest size adds up to nine
    // million polygon tests.
    for (const auto& offset : kFillOffsets) {
      const float cx = Bounds.minX + 2 * g * offset[0];
      const float cz = Bounds.minZ + 2 * g * offset[1];
      long outside = 0;
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
          if (!inside(cx + static_cast<float>(c) * g, cz + static_cast<float>(r) * g)) ++outside;
        }
      }
      if (best < 0 || outside < best) {
        best = outside;
        ox = cx;
        oz = cz;
      }
    }
    std::vector<FillCell> cells(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    auto at = [&cells, cols](int r, int c) -> FillCell& {
      return cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
    };
    // Outside cells are marked before planting starts because the edge test looks at neighbours on
    // all four sides, including cells the planting loop has not reached.
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        if (!inside(ox + static_cast<float>(c) * g, oz + static_cast<float>(r) * g))
          at(r, c).state = kFillOutside;
      }
    }
    // Must come before the first draw; the origin search above draws nothing.
    RandomState = static_cast<uint32_t>(RandomSeed);
    // Offsets towards a missing or outside neighbour are dropped, so plants keep off the edge.
    auto clamp = [&](int r, int c, float& dx, float& dz) {
      // In column 0 a dx of -0.25 becomes 0, while +0.25 survives if column 1 exists and is
      // inside. A zero offset enters both tests of its axis and stays zero.
      if (dx <= 0 && (c == 0 || at(r, c - 1).state == kFillOutside)) dx = 0;
      if (dx >= 0 && (c == cols - 1 || at(r, c + 1).state == kFillOutside)) dx = 0;
      if (dz <= 0 && (r == 0 || at(r - 1, c).state == kFillOutside)) dz = 0;
      if (dz >= 0 && (r == rows - 1 || at(r + 1, c).state == kFillOutside)) dz = 0;
    };
    // Grid mode visits the free cells row by row. It also serves SpaceEvenly with a minimum
    // spacing, because the pitch has already been raised to at least that spacing.
    if (std::fabs(MinSpacing) < 1e-5f || SpaceEvenly) {
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
          FillCell& cell = at(r, c);
          if (cell.state != kFillFree) continue;
          float dx = 0;
          float dz = 0;
          if (!SpaceEvenly) {
            // The argument 8 covers all nine table entries; the first leaves the plant on its grid
            // point.
            const auto& offset = kFillOffsets[RandomInt(8)];
            dx = offset[0];
            dz = offset[1];
          } else if (OffsetRows) {
            // Even rows move a quarter pitch towards lower x and odd rows a quarter towards higher
            // x, so neighbouring rows lie half a pitch apart. OffsetRows has no effect unless
            // SpaceEvenly is on.
            dx = r % 2 == 0 ? -0.25f : 0.25f;
          }
          // From half a pitch of minimum spacing upwards the offsets are kept whole, so staggered
          // rows stay regular up to the edge. A point this pushes out of the outline is skipped by
          // the test below, and its cell stays free rather than turning into an edge.
          if (MinSpacing < 0.5f * g) clamp(r, c, dx, dz);
          const float u = static_cast<float>(c) + dx;
          const float v = static_cast<float>(r) + dz;
          if (!inside(ox + u * g, oz + v * g)) continue;
          cell = {kFillPlanted, u, v};
          chosen.push_back({u, v});
        }
      }
    } else {
      // Random mode. A planted cell leaves this list, so the loop ends when the list is empty or
      // when kMaxAttempts draws in a row find no room.
      std::vector<std::pair<int, int>> free;
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
          if (at(r, c).state == kFillFree) free.emplace_back(r, c);
        }
      }
      while (!free.empty()) {
        bool planted = false;
        for (int attempt = 0; attempt < kMaxAttempts && !planted; ++attempt) {
          const size_t index = static_cast<size_t>(RandomInt(static_cast<int>(free.size()) - 1));
          const auto [r, c] = free[index];
          // The z jitter is drawn before the x jitter; swapping the two lines would move the
          // plants of existing fills.
          float dz = FillJitter();
          float dx = FillJitter();
          clamp(r, c, dx, dz);
          const float u = static_cast<float>(c) + dx;
          const float v = static_cast<float>(r) + dz;
          bool near = false;
          // The surrounding eight cells are enough: a jitter is at most a quarter pitch, so plants
          // two cells apart still keep at least 2 - 0.5 = 1.5 pitches between them.
          for (int nr = std::max(r - 1, 0); nr <= std::min(r + 1, rows - 1) && !near; ++nr) {
            for (int nc = std::max(c - 1, 0); nc <= std::min(c + 1, cols - 1); ++nc) {
              const FillCell& other = at(nr, nc);
              if (other.state != kFillPlanted) continue;
              const float du = other.u - u;
              const float dv = other.v - v;
              // Measured in pitches, so 1 is one full pitch. Plants at columns 3.25 and 3.75 of
              // the same row give 0.5 * 0.5 = 0.25, and the new one is refused.
              if (du * du + dv * dv < 1.0f) {
                near = true;
                break;
              }
            }
          }
          if (near) continue;
          at(r, c) = {kFillPlanted, u, v};
          chosen.push_back({u, v});
          free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
          planted = true;
        }
        if (!planted) break;
      }
    }
    // The pitch comes from the area, not from a count of cells, so the grid can hold more points
    // than allowed: 225 points with a bound of 200 lose 25. They are drawn at random so the
    // thinning spreads over the whole fill.
    while (chosen.size() > static_cast<size_t>(maxPlants)) {
      const int index = RandomInt(static_cast<int>(chosen.size()) - 1);
      chosen.erase(chosen.begin() + index);
    }
  } else {
    // Seeded here too, because PlacePlants still draws a kind, a flip and a heading for its single
    // fallback plant.
    RandomState = static_cast<uint32_t>(RandomSeed);
  }
  std::vector<Point3> points;
  points.reserve(chosen.size());
  for (const Chosen& cell : chosen) points.push_back({ox + pitch * cell.u, 0, oz + pitch * cell.v});
  return points;
}

// ---- Creation -------------------------------------------------------------------------------

void PlantFill::TakeSettings(const std::vector<Prop>& values) {
  // A missing count reads as 0 and is raised to the smallest allowed count, while a missing line
  // style leaves the present one in place.
  MaxPlants =
      ClampPlantCount(static_cast<int64_t>(detail::GroupTemplateNumber(values, kMaxPlantsRow)));
  MinSpacing = detail::GroupTemplateNumber(values, kMinSpacingRow);
  RandomSeed = static_cast<int32_t>(detail::GroupTemplateNumber(values, kSeedRow));
  if (const std::string* style = FindRowValueOf(values, kLineStyleRow)) {
    LineStyleFromText(lineStyle, *style);
  }
  Elevation = detail::GroupTemplateNumber(values, kElevationRow);
}

// SpaceEvenly and OffsetRows are not among the tool's values, so a new fill keeps their member
// defaults.
void PlantFill::ApplyToolSettings(const std::vector<Point3>& points,
                                  const std::vector<int32_t>& types) {
  TakeSettings(GetPlantFillTemplate());
  Outline.SetFromPoints(Matrix::Identity, points, types, true);
  MarkDirty(kDirtyFull);
}

// Only the first curve is closed here; holes are allowed before that. `values` acts as a switch:
// if it has rows, the settings are taken from the tool's template, otherwise the fill keeps its
// own.
void PlantFill::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                          const std::vector<Prop>& values) {
  Outline.CopyFrom(shape, 0);
  Outline.allowHoles = true;
  if (!Outline.curves.empty()) Outline.curves[0]->SetClosed(true, false);
  if (!values.empty()) TakeSettings(GetPlantFillTemplate());
  MarkDirty(kDirtyFull);
}

// ---- Design file ----------------------------------------------------------------------------

void PlantFill::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  SaveLineStyle(stream, lineStyle);
  stream.WriteInt("MaxPlants", MaxPlants);
  stream.WriteFloat("MinSpacing", MinSpacing);
  stream.WriteInt("RandomSeed", RandomSeed);
  stream.WriteInt("CurPlant", CurPlant);
  stream.WriteInt("SpaceEvenly", SpaceEvenly ? 1 : 0);
  stream.WriteInt("OffsetRows", OffsetRows ? 1 : 0);
  stream.WriteFloat("Elevation", Elevation);
  Outline.SaveCurves(stream);
  SaveKinds(stream);
}

void PlantFill::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t ignored = 0;
  stream.ReadInt("Version", ignored);
  LoadLineStyle(stream, lineStyle);
  // Read through a local, so an absent value keeps the current setting and a stored one is brought
  // into range before it is used.
  int32_t count = MaxPlants;
  if (stream.ReadInt("MaxPlants", count)) MaxPlants = ClampPlantCount(count);
  float spacing = MinSpacing;
  if (detail::ReadFiniteFloat(stream, "MinSpacing", spacing)) MinSpacing = std::max(spacing, 0.0f);
  stream.ReadInt("RandomSeed", RandomSeed);
  int32_t current = CurPlant;
  // CurPlant indexes Kinds, so a stored value is held to 0 up to kKindCount - 1.
  if (stream.ReadInt("CurPlant", current)) CurPlant = std::clamp(current, 0, kKindCount - 1);
  SpaceEvenly = detail::ReadFlagValue(stream, "SpaceEvenly", SpaceEvenly);
  // Without a stored value this flag is off, unlike the member's default of true.
  OffsetRows = detail::ReadFlagValue(stream, "OffsetRows", false);
  LoadElevation(stream);
  Outline.LoadCurves(stream);
  LoadKinds(stream);
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------------

void PlantFill::GetProps(std::vector<Prop>& props) {
  if (props.empty()) {
    PutProp(props, Prop(kTitleRow, FormatResString(kFillEditTitleString, kNameText), Prop::kTitle));
  }
  PutProp(props, Prop(kOptionsGroupRow, detail::GroupText(kFillMoreOptionsString), Prop::kGroup,
                      "1", "PlantFill"));
  PutProp(props, FillElevationRow(Elevation));
  PutProp(props, FillMaxPlantsRow(MaxPlants));
  PutProp(props, FillMinSpacingRow(MinSpacing));
  PutProp(props, FillSeedRow(RandomSeed));
  // Shows the result of the last placement, which can be lower than MaxPlants.
  PutProp(props, Prop(kTotalRow, std::to_string(Placed.size()), Prop::kStatic,
                      detail::GroupText(kFillTotalString)));
  PutProp(props, Prop::MakeCheck(kSpaceEvenlyRow, SpaceEvenly ? 1 : 0,
                                 detail::GroupText(kFillSpaceEvenlyString)));
  PutProp(props, Prop::MakeCheck(kOffsetRowsRow, OffsetRows ? 1 : 0,
                                 detail::GroupText(kFillOffsetRowsString)));
  PutProp(props, FillLineStyleRow(lineStyle));
  PutProp(props, Prop(kExplodeRow, detail::GroupText(kFillExplodeString), Prop::kButton, "1,2"));
  PutProp(props, FillEditingRow());
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, PointTypeRow(kPointTypeRow));
  PutProp(props, Prop(kPlantsGroupRow, detail::GroupText(kFillPlantsString), Prop::kGroup, "1",
                      "PlantFill"));
  PutKindRows(props);
  PutProp(props,
          Prop(kInfoGroupRow, detail::GroupText(kFillInfoString), Prop::kGroup, "0", "PlantFill"));
  PutProp(props, Prop(kAreaRow,
                      FormatUnitValue(kFillAreaUnit, GetPolygonAreaXZ(Outline.outline.points), 1),
                      Prop::kStatic, detail::GroupText(kFillAreaString)));
  PutProp(props,
          Prop(kPerimeterRow, FormatUnitValue(kFillLengthUnit, Outline.outline.GetLength(), 1),
               Prop::kStatic, detail::GroupText(kFillPerimeterString)));
}

void PlantFill::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // Shared outline rows come first, then the fill's own rows, then the kind section. The default
  // case returns early because SetKindProp decides for itself whether a new placement is needed;
  // choosing another current plant, for instance, needs none.
  if (SetOutlineProp(id, value, extra)) return;
  switch (id) {
    case kMaxPlantsRow:
      // Rounded before it is clamped, so 199.6 becomes 200.
      MaxPlants = ClampPlantCount(static_cast<int64_t>(std::llround(RowValueNumber(value))));
      break;
    case kMinSpacingRow:
      MinSpacing = std::max(RowValueNumber(value), 0.0f);
      break;
    case kSeedRow:
      RandomSeed = static_cast<int32_t>(std::llround(RowValueNumber(value)));
      break;
    case kSpaceEvenlyRow:
      SpaceEvenly = RowValueWhole(value) > 0;
      break;
    case kOffsetRowsRow:
      OffsetRows = RowValueWhole(value) > 0;
      break;
    default:
      SetKindProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void PlantFill::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetOutlineProp(id, value, extra)) return;
  switch (id) {
    case kMaxPlantsRow:
      value = std::to_string(MaxPlants);
      break;
    case kSeedRow:
      value = std::to_string(RandomSeed);
      break;
    case kSpaceEvenlyRow:
      value = SpaceEvenly ? "1" : "0";
      break;
    case kOffsetRowsRow:
      value = OffsetRows ? "1" : "0";
      break;
    case kMinSpacingRow:
      value = FormatFixed(MinSpacing, 6);
      break;
    default:
      GetKindProp(id, value, extra);
      break;
  }
}

PropDlg* PlantFill::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PlantFillPropDlg(selection);
}

void PlantFill::Pick(PickRecord& pick) {
  PlantGroup::Pick(pick);
  // The area inside the outline picks the fill, on the ground plane.
  if (!Outline.outline.closed || !(std::fabs(pick.direction.y) > 1e-9f)) return;
  // Solves start.y + t * direction.y = 0: a ray from height 120 pointing straight down with
  // direction.y = -1 gives t = 120.
  const float t = -pick.start.y / pick.direction.y;
  // Rejects ground behind the ray's start or beyond its length; the negated comparisons also
  // reject a NaN.
  if (!(t >= 0) || !(t < pick.length)) return;
  const Point3 ground = pick.start + pick.direction * t;
  if (!IsPointInPolygonXZ(Outline.outline, Point2{ground.x, ground.z})) return;
  pick.AddHit(this, ground, {0, 1, 0}, t, -1);
}

}  // namespace caldrix
