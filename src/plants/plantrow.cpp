/*
 * Spreads plants evenly along an open or closed outline and carries the row's settings between the
 * tool's template, the property rows and the design file. Creation, loading and edits of the count
 * or the closed state change fields or the Outline and then mark the object with kDirtyFull; they
 * place nothing themselves. PlacePlants rebuilds the plants from NumPlants, the kinds and the
 * outline, and leaves the resulting gap in Spacing for the property page. What is common to plant
 * groups comes from PlantGroup, which is given this row's ids through kRowRows.
 */
#include "plants/plantrow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

constexpr int32_t kRowLengthUnit = 1;

// Each pair ties a row id of this object to the Plant property it stands for; the bare numbers are
// row ids as well. The ids differ between the two sides, so neither can be used in place of the
// other.
constexpr PlantGroup::KindRow kRowKindRows[] = {
    {PlantRow::kTabsRow, Plant::kTabsPropId},
    {PlantRow::kUseDefSymRow, Plant::kUseDefSymPropId},
    {PlantRow::kSymbolRow, Plant::kSymbolPropId},
    {PlantRow::kSymScaleRow, Plant::kSymScalePropId},
    {PlantRow::kSymTranspRow, Plant::kSymTranspPropId},
    {PlantRow::kSymWidthRow, Plant::kSymWidthPropId},
    {PlantRow::kModelRow, Plant::kModelPropId},
    {PlantRow::kHeadingRow, Plant::kHeadingPropId},
    {PlantRow::kClearanceRow, Plant::kClearancePropId},
    {PlantRow::kAlignRow, Plant::kAlignPropId},
    {PlantRow::kNoLimitsRow, Plant::kNoLimitsPropId},
    {PlantRow::kFacingRow, Plant::kFacingPropId},
    {32, Plant::kPlantGroupId},
    {33, Plant::kNamesPropId},
    {PlantRow::kSeasonRow, Plant::kSeasonPropId},
    {PlantRow::kStartAgeRow, Plant::kStartAgePropId},
    {39, Plant::kGrowthPropId},
    {40, Plant::kCurrentAgePropId},
    {38, Plant::kMatureAgePropId},
    {35, Plant::kWidthPropId},
    {37, Plant::kHeightPropId},
    {36, Plant::kMatureHeightPropId},
    {34, Plant::kZonesPropId},
    {49, Plant::kKeyPropId},
    {PlantRow::kSizeRow, Plant::kSizePropId},
};

// Filled by position, so the order has to follow the members of PlantGroup::Rows. The table of
// pairs decays to a pointer here and needs its size beside it.
constexpr PlantGroup::Rows kRowRows{
    PlantRow::kCurrentPlantRow, PlantRow::kEnabledRow,      PlantRow::kStartAgeRow,
    PlantRow::kSymTranspRow,    PlantRow::kMaterialsButton, kRowKindRows,
    std::size(kRowKindRows),    PlantRow::kLineStyleRow,    PlantRow::kElevationRow,
    PlantRow::kPointTypeRow,    PlantRow::kNameText};

// The template and GetProps both build the row here, which keeps the range and the label the same
// for the tool and for a placed row.
Prop RowElevationRow(float value) {
  return Prop::MakeFloat(PlantRow::kElevationRow, kRowLengthUnit, value, 2, -3600, 3600,
                         detail::GroupText(6289), 0, 360);
}
// A typed or template count as a whole number (the nearest, within the int range).
int32_t RowCount(float value) {
  // Clamped as a double because a float cannot hold INT32_MAX exactly: it would round up to
  // 2147483648 and overflow the cast. So 2.5 becomes 3, and 3e9 becomes 2147483647.
  return static_cast<int32_t>(
      std::clamp<double>(std::round(static_cast<double>(value)), INT32_MIN, INT32_MAX));
}

Prop RowCountRow(int32_t value) {
  return Prop::MakeFloat(PlantRow::kNumPlantsRow, 0, static_cast<float>(value), 0,
                         PlantGroup::kMinPlantCount, PlantGroup::kMaxPlantCount,
                         detail::GroupText(7095));
}
Prop RowLineStyleRow(const LineStyle& style) {
  return Prop(PlantRow::kLineStyleRow, LineStyleToText(style), Prop::kLineStyle, "1,0,2");
}
Prop RowEditingRow() {
  return Prop(PlantRow::kEditPointsRow, detail::GroupText(6286), Prop::kToggle);
}

class CreatorPlantRow : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PlantRow(handle); }
  int32_t GetTypeId() const override { return PlantRow::TypeId; }
  const char* GetTypeName() const override { return "PlantRow"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(PlantRow::TypeId);
    // GetPlantRowTemplate comes through here on each call. A template already filled is left
    // alone, so values the user has set in it survive and no row is added twice.
    if (!props.empty()) return;
    props.push_back(MakeTemplateTitle(detail::GroupText(PlantRow::kNameText), PlantRow::kTitleRow));
    AppendObjectTemplate(props);
    props.push_back(RowElevationRow(0));
    props.push_back(RowCountRow(10));
    props.push_back(RowLineStyleRow({0, 2, 1, 0, PlantGroup::kDefaultLineColor}));
    props.push_back(RowEditingRow());
    props.emplace_back(PlantRow::kShapeOptionsRow, "", Prop::kShapeOptions);
    Prop type =
        Prop::MakeInt(PlantRow::kPointTypeRow, 1, Prop::kCurveType, detail::GroupText(6121), "1");
    type.extra = "0";
    props.push_back(type);
    RegisterPropTemplate(PlantRow::TypeId, &props);
  }
};

}  // namespace

ControlCreator& GetCreatorPlantRow() {
  static CreatorPlantRow creator;
  return creator;
}

std::vector<Prop>& GetPlantRowTemplate() {
  // Built on demand, so callers get a filled template even if nothing has asked for it before.
  GetCreatorPlantRow().BuildPropTemplate();
  return GetPropTemplate(PlantRow::TypeId);
}

PlantRow::PlantRow(const ObjectRef& handle) : PlantGroup(handle, kDefaultModel, false, kRowRows) {}

// The first curve alone decides; an outline without curves counts as open.
bool PlantRow::IsClosed() const { return !Outline.curves.empty() && Outline.curves[0]->closed; }

// ---- Placement ------------------------------------------------------------------------------

void PlantRow::PlacePlants() {
  // Old plants and spacing are cleared before the early return below, so a row without kinds or
  // with a count under 1 ends up empty, with Spacing 0 and the line's own bounds.
  ClearPlacedPlants();
  const std::vector<int> kinds = BuildKindList(nullptr);
  Spacing = 0;
  Polyline& line = Outline.outline;
  Bounds = line.GetBounds();
  // NumPlants is kept as given (1 puts one plant on the first point, 0 or less none); only
  // the number placed is bounded, so that a damaged file cannot ask for billions of plants.
  const int32_t count = std::min(NumPlants, kMaxPlacedPlants);
  if (kinds.empty() || count < 1) return;
  const bool closed = IsClosed();
  const std::vector<Point3>& points = line.points;
  const float length = GetPolylineLengthXZ(points.data(), static_cast<int>(points.size()), closed);
  // A closed line has as many gaps as plants, an open one a gap fewer because both ends carry a
  // plant. For 1200 inches and 5 plants that is 240 closed and 300 open. The max keeps a single
  // plant from dividing by zero.
  Spacing = closed ? length / static_cast<float>(count)
                   : length / static_cast<float>(std::max(count - 1, 1));
  // Flips and headings depend only on the count and the kinds.
  RandomState = 0;
  float distance = 0;
  // The cursor and its distance are carried from one lookup to the next along the line, so they
  // start at zero together with distance and belong to this walk only.
  int cursor = 0;
  float cursorDistance = 0;
  size_t kind = 0;
  while (static_cast<int32_t>(Placed.size()) < count) {
    Point3 at{0, 0, 0};
    // Without points the position stays at the origin, and the whole count is placed there.
    if (!points.empty()) {
      GetPolylinePointAtDistance(points, distance, at, cursor, cursorDistance, closed);
    }
    const size_t before = Placed.size();
    PlaceOnePlant({at.x, 0, at.z}, *Kinds[static_cast<size_t>(kinds[kind])].plant);
    // A plant that could not be copied ends the walk rather than looping on it.
    if (Placed.size() == before) break;
    // The kinds take turns along the line: with three kinds, five plants use entries 0, 1, 2, 0, 1
    // of the list.
    kind = (kind + 1) % kinds.size();
    distance += Spacing;
  }
  FinishBounds();
}

// ---- Creation -------------------------------------------------------------------------------

void PlantRow::TakeSettings(const std::vector<Prop>& values) {
  NumPlants = RowCount(detail::GroupTemplateNumber(values, kNumPlantsRow));
  // A list without a line style row leaves the current style unchanged.
  if (const std::string* style = FindRowValueOf(values, kLineStyleRow)) {
    LineStyleFromText(lineStyle, *style);
  }
  Elevation = detail::GroupTemplateNumber(values, kElevationRow);
}

void PlantRow::ApplyToolSettings(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types, bool closed) {
  TakeSettings(GetPlantRowTemplate());
  Outline.SetFromPoints(Matrix::Identity, points, types, closed);
  MarkDirty(kDirtyFull);
}

void PlantRow::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                         const std::vector<Prop>& values) {
  Outline.CopyFrom(shape, 0);
  // Plants follow a single line, so inner curves of the source shape are dropped and further ones
  // disallowed.
  Outline.allowHoles = false;
  Outline.RemoveHoles();
  if (!values.empty()) TakeSettings(GetPlantRowTemplate());
  MarkDirty(kDirtyFull);
}

// ---- Design file ----------------------------------------------------------------------------

void PlantRow::Save(PersistStream& stream) {
  // Load reads the parts back in this same order; a change to one needs the same change in the
  // other.
  Object::Save(stream);
  SaveLineStyle(stream, lineStyle);
  stream.WriteInt("NumPlants", NumPlants);
  stream.WriteInt("CurPlant", CurPlant);
  stream.WriteFloat("Elevation", Elevation);
  Outline.SaveCurves(stream);
  SaveKinds(stream);
}

void PlantRow::Load(PersistStream& stream) {
  Object::Load(stream);
  LoadLineStyle(stream, lineStyle);
  // Read through a local, so a file without the entry keeps the present count. The value is not
  // limited here; PlacePlants bounds what it places.
  int32_t count = NumPlants;
  if (stream.ReadInt("NumPlants", count)) NumPlants = count;
  int32_t current = CurPlant;
  // Held between 0 and kKindCount - 1, so a damaged file cannot select a kind that does not exist.
  if (stream.ReadInt("CurPlant", current)) CurPlant = std::clamp(current, 0, kKindCount - 1);
  LoadElevation(stream);
  Outline.LoadCurves(stream);
  LoadKinds(stream);
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------------

void PlantRow::GetProps(std::vector<Prop>& props) {
  // Only an empty list gets the title; one that already holds rows keeps its own.
  if (props.empty()) {
    PutProp(props, Prop(kTitleRow, FormatResString(6445, kNameText), Prop::kTitle));
  }
  PutProp(props, Prop(kOptionsGroupRow, detail::GroupText(6229), Prop::kGroup, "1", "PlantRow"));
  PutProp(props, RowElevationRow(Elevation));
  PutProp(props, RowCountRow(NumPlants));
  // Shown as plain text because it is a result of the last PlacePlants, not a setting.
  PutProp(props, Prop(kSpacingRow, FormatUnitValue(kRowLengthUnit, Spacing, 1), Prop::kStatic,
                      detail::GroupText(7096)));
  PutProp(props, Prop::MakeCheck(kClosedRow, IsClosed() ? 1 : 0, detail::GroupText(6265)));
  PutProp(props, RowLineStyleRow(lineStyle));
  PutProp(props, Prop(kExplodeRow, detail::GroupText(7204), Prop::kButton, "1,2"));
  PutProp(props, RowEditingRow());
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, PointTypeRow(kPointTypeRow));
  PutProp(props, Prop(kPlantsGroupRow, detail::GroupText(7085), Prop::kGroup, "1", "PlantRow"));
  PutKindRows(props);
  PutProp(props, Prop(kInfoGroupRow, detail::GroupText(1928), Prop::kGroup, "0", "PlantRow"));
  PutProp(props, Prop(kLengthRow, FormatUnitValue(kRowLengthUnit, Outline.outline.GetLength(), 1),
                      Prop::kStatic, detail::GroupText(6310)));
}

void PlantRow::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The outline's rows get the first chance, then the row's own, and what remains goes to the
  // kinds. GetProp asks in the same order, so an id is read from where it was written.
  if (SetOutlineProp(id, value, extra)) return;
  switch (id) {
    case kNumPlantsRow:
      NumPlants = RowCount(RowValueNumber(value));
      break;
    case kClosedRow: {
      const bool closed = RowValueNumber(value) > 0;
      // Holes make sense only inside a closed curve, so they go before the line is opened.
      if (!closed) Outline.RemoveHoles();
      if (!Outline.curves.empty()) Outline.curves[0]->SetClosed(closed, false);
      break;
    }
    default:
      // Returns without marking the object here; what a kind's change makes dirty is left to
      // SetKindProp.
      SetKindProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void PlantRow::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetOutlineProp(id, value, extra)) return;
  switch (id) {
    case kNumPlantsRow:
      // Gives the count as set, which may be more than the number of plants placed.
      value = std::to_string(NumPlants);
      break;
    case kClosedRow:
      value = IsClosed() ? "1" : "0";
      break;
    default:
      GetKindProp(id, value, extra);
      break;
  }
}

PropDlg* PlantRow::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PlantRowPropDlg(selection);
}

}  // namespace caldrix
