/*
 * Keeps an outline, a fixed set of kinds with one template plant each, and the placed plants
 * cloned from those templates; the derived class decides where plants stand. A change marks the
 * group dirty, and Update rebuilds the outline and, outside a live change, calls PlacePlants,
 * which is built from ClearPlacedPlants, BuildKindList, PlaceOnePlant and FinishBounds. Drawing,
 * picking and material queries are passed on to the placed plants, so the group behaves as one
 * object. The Rows table given to the constructor translates panel ids into the ids the template
 * plant understands.
 */
#include "plants/plantgroup.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "materials/materialeditlist.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantsymbolquad.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kDisabledString = 7091;
constexpr int32_t kCurveTypesString = 6121;
constexpr float kGroupNoLimit = 9999999.0f;
// In months, like StartingAge; an age typed in years is multiplied by 12 before it is compared
// with this.
constexpr float kGroupMinStartAge = 3.0f;
// The vertical picks that drop the outline onto the terrain and the surfaces below.
constexpr uint32_t kOutlinePickMask = 0x70000;
// Plant rows the group shows as they are but never forwards (texts the plant computes).
constexpr int32_t kPlantStaticRows[] = {
    Plant::kTabsPropId,         Plant::kSymWidthPropId,  Plant::kPlantGroupId, Plant::kGrowthPropId,
    Plant::kCurrentAgePropId,   Plant::kMatureAgePropId, Plant::kWidthPropId,  Plant::kHeightPropId,
    Plant::kMatureHeightPropId, Plant::kZonesPropId};

// Lets SetKindProp and GetKindProp answer for such a row without touching the plant.
bool IsStaticPlantRow(int32_t plantId) {
  return std::find(std::begin(kPlantStaticRows), std::end(kPlantStaticRows), plantId) !=
         std::end(kPlantStaticRows);
}

// A template or placed plant: through the object table, so it has a handle that references
// can name and deferred deletion can end.
Plant* NewTemplatePlant() {
  if (ObjectTable* table = GetObjectTable()) {
    return dynamic_cast<Plant*>(table->CreateObject(Plant::TypeId));
  }
  return new Plant(ObjectRef{});
}

}  // namespace

namespace detail {

std::string GroupText(int32_t id) { return GetResString(static_cast<uint32_t>(id)); }

// A missing row gives 0, which the caller cannot tell from a stored 0.
float GroupTemplateNumber(const std::vector<Prop>& props, int32_t id) {
  const std::string* value = FindRowValueOf(props, id);
  return value ? RowValueNumber(*value) : 0.0f;
}

}  // namespace detail

// A plant made without the object table has no handle and is deleted at once. One with a handle is
// queued for deletion, and only while the table still resolves the handle to this very plant.
// Until then the pointer is merely compared, never followed, so a plant that has already gone does
// no harm.
void DropGroupPlant(Plant* plant, const ObjectRef& ref) {
  if (!plant) return;
  if (ref.IsNone()) {
    delete plant;
    return;
  }
  ObjectTable* table = GetObjectTable();
  if (table && table->ResolveObject(ref) == plant) table->QueueDelete(plant);
}

// Each kind gets a template plant with the default model, but only the first starts enabled, so a
// new group plants a single kind until others are switched on. The handle is kept beside the
// pointer because DropGroupPlant needs it later without reading the plant.
PlantGroup::PlantGroup(const ObjectRef& handle, const char* defaultModel, bool allowHoles,
                       const Rows& rows)
    : Object(handle), rows_(rows) {
  flags |= kAbsoluteHeightFlag;
  Outline.allowHoles = allowHoles;
  for (size_t i = 0; i < Kinds.size(); ++i) {
    PlantKind& kind = Kinds[i];
    kind.Enabled = i == 0;
    kind.plant = NewTemplatePlant();
    if (!kind.plant) continue;
    kind.ref = kind.plant->handle;
    kind.plant->Setup(defaultModel, {0, 0, 0}, 0, 0);
  }
}

// Placed entries point at the template they were cloned from, so they go before the kinds.
PlantGroup::~PlantGroup() {
  for (PlacedPlant& placed : Placed) DropGroupPlant(placed.plant, placed.ref);
  for (PlantKind& kind : Kinds) DropGroupPlant(kind.plant, kind.ref);
}

// Takes 64 bits so that a huge typed or stored count is clamped before it is narrowed, instead of
// wrapping around.
int32_t PlantGroup::ClampPlantCount(int64_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, kMinPlantCount, kMaxPlantCount));
}

// ---- Placement ------------------------------------------------------------------------------

void PlantGroup::ClearPlacedPlants() {
  for (PlacedPlant& placed : Placed) DropGroupPlant(placed.plant, placed.ref);
  Placed.clear();
}

// Returns the Kinds indices of the enabled kinds and brings their templates up to date on the way,
// since the model size is read right after. A kind's width is the larger of its x and z size:
// kinds of 12 by 10 and 8 by 9 inches give 12 and 9, so the minimum is 9. A plant without a model
// counts as 0, and with no kind enabled the minimum stays at kGroupNoLimit.
std::vector<int> PlantGroup::BuildKindList(float* minWidth) {
  std::vector<int> list;
  float smallest = kGroupNoLimit;
  for (size_t i = 0; i < Kinds.size(); ++i) {
    PlantKind& kind = Kinds[i];
    if (!kind.Enabled || !kind.plant) continue;
    kind.plant->MarkDirty(kDirtyFull);
    kind.plant->Update();
    kind.plant->SetLayer(layer);
    list.push_back(static_cast<int>(i));
    const Point3 size = kind.plant->model ? kind.plant->model->size : Point3{0, 0, 0};
    smallest = std::min(smallest, std::max(size.x, size.z));
  }
  if (minWidth) *minWidth = smallest;
  return list;
}

// Clones the template, then gives the copy its own flip, heading, position and height. A failed
// copy is logged and skipped, so callers should look at Placed rather than assume one plant per
// call.
void PlantGroup::PlaceOnePlant(const Point3& point, Plant& kind) {
  auto* plant = dynamic_cast<Plant*>(CloneObject(&kind));
  if (!plant) {
    LogError("A plant of the group could not be copied from its kind");
    return;
  }
  // The result is dropped on purpose: the flip is read from a bit of the generator's state after
  // this step. Removing the call would change the flips and headings of existing groups.
  RandomDraw();
  plant->FlipHoriz = (RandomState & 0x10000u) == 0;
  const int heading = RandomDraw();
  // Maps the draw to a full turn: 0 gives -180 degrees and 32767 gives 180.
  plant->Angles.y = static_cast<float>(heading) / 32767.0f * 360.0f - 180.0f;
  plant->Pos = {point.x, 0, point.z};
  // Height starts from zero, not from what the template carried, before the group's elevation is
  // applied.
  plant->Elevation = 0;
  // Taken after the flip and heading draws and put back at the end, so random numbers used while
  // the plant updates cannot shift the draws for the next plant.
  const uint32_t sequence = RandomState;
  plant->SetElevation(Elevation);
  if (IsAbsoluteHeight()) {
    plant->advFlags |= kAdvAbsoluteHeight;
  } else {
    plant->advFlags &= ~kAdvAbsoluteHeight;
  }
  plant->SetLayer(layer);
  plant->MarkDirty(kDirtyFull);
  plant->Update();
  Placed.push_back({&kind, plant, plant->handle});
  RandomState = sequence;
}

// Starts again from the outline and adds the placed plants, so it has to run after the last of
// them is placed and updated.
void PlantGroup::FinishBounds() {
  Bounds = Outline.outline.GetBounds();
  for (const PlacedPlant& placed : Placed) {
    const Box3 box = placed.plant->GetBox3();
    // A box with a minimum above its maximum holds nothing; adding its corners would stretch the
    // bounds to meaningless values.
    if (box.minX > box.maxX || box.minY > box.maxY || box.minZ > box.maxZ) continue;
    Bounds.AddPoint({box.minX, box.minY, box.minZ});
    Bounds.AddPoint({box.maxX, box.maxY, box.maxZ});
  }
}

std::vector<std::string> PlantGroup::GetKindLabels() const {
  std::vector<std::string> labels;
  for (size_t i = 0; i < Kinds.size(); ++i) {
    std::string label = std::to_string(i + 1);
    if (!Kinds[i].Enabled) label += " " + detail::GroupText(kDisabledString);
    labels.push_back(label);
  }
  return labels;
}

// The clamp keeps the index valid whatever CurPlant holds. The plant is dereferenced without a
// test, so the current kind must have a template.
Plant& PlantGroup::CurrentTemplate() const {
  return *Kinds[static_cast<size_t>(std::clamp(CurPlant, 0, kKindCount - 1))].plant;
}

// ---- Object ---------------------------------------------------------------------------------

void PlantGroup::OnNotify(uint32_t code) {
  if (code == kNotifyChanged) MarkDirty(kDirtyFull);
}

// Refreshes the outline and its drawn line each time. The plants are placed anew only outside a
// live change; during one they stay where they are, and only growth is passed on to them.
void PlantGroup::Update() {
  const uint32_t pending = GetDirtyBits();
  Outline.UpdatePolyline(IsAbsoluteHeight() ? 5 : 3, Elevation, Curve::kNoValue, false,
                         Curve::kNoValue, kOutlinePickMask);
  std::vector<std::vector<Point3>> curves;
  Outline.outline.SplitByCurve(curves);
  // Reset first, so choosing line style 0 or losing the curves also removes the old line.
  OutlineLine.reset();
  if (lineStyle.style != 0 && !curves.empty()) {
    OutlineLine = std::make_unique<WideLine>(lineStyle, std::move(curves), IsLineClosed(),
                                             kGroupNoLimit, 1.0f, false, false);
  }
  if (!IsInChange()) {
    // Placement reseeds the shared generator, so its state is put back afterwards and other users
    // of it continue their own sequence.
    const uint32_t saved = RandomState;
    PlacePlants();
    RandomState = saved;
    return;
  }
  if ((pending & kDirtyGrowth) == 0) return;
  for (PlacedPlant& placed : Placed) {
    placed.plant->MarkDirty(kDirtyGrowth);
    placed.plant->Update();
  }
}

void PlantGroup::Draw() {
  for (PlacedPlant& placed : Placed) placed.plant->Draw();
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (OutlineLine) {
    // The line shows in plan-like passes without a sub-pass bit and in the interactive perspective
    // pass. Other passes, depth-only among them, leave it out.
    const bool plan = pass->kind != kPassPerspective && pass->kind != kPassDepthOnly;
    if ((plan && (pass->mask & kRenderSubPassMask) == 0) ||
        (pass->kind == kPassPerspective && pass->mask == kRenderInteractive)) {
      OutlineLine->Draw(lineStyle, -(Bounds.maxY + 1.0f));
    }
  }
  if (ShowsEditMarkers()) DrawOutline(*this, Outline);
}

void PlantGroup::DrawSorted() {
  for (PlacedPlant& placed : Placed) placed.plant->DrawSorted();
}

void PlantGroup::QueuePlanShadows(PlanShadows& shadows) {
  for (PlacedPlant& placed : Placed) placed.plant->QueuePlanShadows(shadows);
}

void PlantGroup::DrawSelectionGlow() {
  const RenderPass* pass = CurrentPass();
  if (!pass || pass->kind == kPassPerspective) return;
  // The glow is queued under the outermost group, so a nested group lights up with the object that
  // contains it. Plants without a symbol quad add nothing.
  Object* owner = GetOutermostGroup(this);
  for (PlacedPlant& placed : Placed) {
    if (placed.plant->symbolQuad) placed.plant->symbolQuad->QueueSelectionGlow(owner, *pass);
  }
}

Box2 PlantGroup::GetPlanBounds(RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  // The outline alone is not enough, because plants near the edge can reach past it on the plan.
  Box2 rect = Outline.outline.GetScreenRect(pass.passNumber, view);
  for (PlacedPlant& placed : Placed) {
    const Box2 plant = placed.plant->GetPlanBounds(pass);
    if (plant.IsEmpty()) continue;
    rect.AddPoint(plant.minX, plant.minY);
    rect.AddPoint(plant.maxX, plant.maxY);
  }
  return rect;
}

void PlantGroup::Pick(PickRecord& pick) {
  PickNearOutline(pick, *this, Outline.outline);
  // Through any of the plants the group is picked as a whole.
  PickRecord copy = pick;
  // The plants are tested on a copy without the callback, so their own hits are not reported. The
  // copy begins with the outline's result, and only a change of its hit object counts as a plant
  // hit, which is then recorded for the group.
  copy.hitCallback = nullptr;
  Object* before = copy.hitObject;
  for (PlacedPlant& placed : Placed) placed.plant->Pick(copy);
  if (copy.hitObject != before && copy.hit) {
    pick.AddHit(this, copy.hitPoint, {0, 1, 0}, copy.bestDistance, 0);
  }
}

void PlantGroup::SetXform(const Matrix& xform) {
  Outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

// The centre of the bounds on the ground, with the elevation in y. TranslateFrom reads that y back
// as the elevation at the start of a move.
Point3 PlantGroup::GetTransformState() {
  return {(Bounds.minX + Bounds.maxX) * 0.5f, Elevation, (Bounds.minZ + Bounds.maxZ) * 0.5f};
}

void PlantGroup::TranslateFrom(const Matrix& start, const Point3& startPosition,
                               const Point3& delta, bool vertical, bool snap) {
  const Matrix m =
      MoveByElevation(start, startPosition.y, delta, vertical, snap, {3600.0f, 6.0f}, Elevation);
  // A height measured from the ground below cannot be dragged under it; an absolute height may go
  // negative.
  if (vertical && !IsAbsoluteHeight() && Elevation < 0) Elevation = 0;
  SetXform(m);
}

void PlantGroup::SetLayer(int32_t index) {
  Object::SetLayer(index);
  for (PlantKind& kind : Kinds) {
    // Disabled kinds are left out here; BuildKindList sets their layer once they are enabled.
    if (kind.Enabled && kind.plant) kind.plant->SetLayer(index);
  }
  for (PlacedPlant& placed : Placed) placed.plant->SetLayer(index);
}

// Edits go to the current kind's template only; the full update clones it again, which carries
// them to the placed plants.
void PlantGroup::SetCustomMaterials(const MaterialEditList& edits) {
  CurrentTemplate().SetCustomMaterials(edits);
  MarkDirty(kDirtyFull);
}

// The list belongs to the template plant, but its owner is set to the group before it is handed
// out.
MaterialEditList* PlantGroup::GetCustomMaterialEdits() {
  MaterialEditList* edits = CurrentTemplate().GetCustomMaterialEdits();
  if (edits) edits->owner = this;
  return edits;
}

std::string PlantGroup::GetDisplayText() const {
  std::string text;
  for (const PlantKind& kind : Kinds) {
    if (!kind.Enabled || !kind.plant) continue;
    std::string path = kind.plant->GetModelPath();
    // Drops what follows the first "*" or "|", then the folders. The default "data\\plant3\\Orange
    // Gerbera Daisy.cxm" becomes "Orange Gerbera Daisy.cxm:", and each further enabled kind adds
    // its own name and colon.
    path = path.substr(0, path.find_first_of("*|"));
    const size_t slash = path.find_last_of("\\/");
    text += (slash == std::string::npos ? path : path.substr(slash + 1)) + ":";
  }
  return text;
}

std::string PlantGroup::GetDisplayLabelText() const {
  std::string text;
  for (const PlantKind& kind : Kinds) {
    if (!kind.Enabled || !kind.plant) continue;
    // Unlike GetDisplayText, the path is not cut at "*" or "|", and the names are joined with ", "
    // without a trailing separator.
    const std::string path = kind.plant->GetModelPath();
    const size_t slash = path.find_last_of("\\/");
    if (!text.empty()) text += ", ";
    text += slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return text;
}

void PlantGroup::AddToMaterialList(MaterialList& list) {
  // Only placed plants contribute; the templates are never counted.
  for (PlacedPlant& placed : Placed) placed.plant->AddToMaterialList(list);
}

void PlantGroup::GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) {
  for (PlacedPlant& placed : Placed) placed.plant->GetMeshes(meshes, a, b);
}

// ---- Kind section ---------------------------------------------------------------------------

void PlantGroup::PutKindRows(std::vector<Prop>& props) {
  Plant& plant = CurrentTemplate();
  // The template writes its rows into a separate list, from which the table picks the ones to show
  // under the group's ids. The plant's ids therefore never mix with the group's in `props`.
  std::vector<Prop> own;
  own.emplace_back(Plant::kTitlePropId, "", Prop::kTitle);
  plant.GetProps(own);
  const size_t cur = static_cast<size_t>(std::clamp(CurPlant, 0, kKindCount - 1));
  std::string labels = detail::GroupText(7086);
  for (const std::string& label : GetKindLabels()) labels += "," + label;
  PutProp(props,
          Prop::MakeInt(rows_.currentPlant, static_cast<int32_t>(cur), Prop::kListBox, labels));
  PutProp(props,
          Prop::MakeCheck(rows_.enabled, Kinds[cur].Enabled ? 1 : 0, detail::GroupText(7090)));
  for (size_t i = 0; i < rows_.kindRowCount; ++i) {
    const KindRow& row = rows_.kindRows[i];
    if (row.id == rows_.startAge) {
      // Stored in months and shown in years: 30 months appear as 2.5.
      PutProp(props, Prop::MakeFloat(row.id, 0, plant.StartingAge / 12, 2, 0, 1200,
                                     detail::GroupText(6392)));
      continue;
    }
    const int index = FindPropIndex(own, row.plantId);
    // A row the plant does not offer at the moment is left out of the panel.
    if (index < 0) continue;
    Prop prop = own[static_cast<size_t>(index)];
    prop.id = row.id;
    // These fields are overwritten so the row names the group's type instead of the plant's.
    if (row.plantId == Plant::kPlantGroupId) prop.unit = GetTypeName();
    if (row.plantId == Plant::kModelPropId) {
      prop.int1 = GetTypeId();
      prop.int2 = rows_.materialsButton;
    }
    if (row.plantId == Plant::kSymbolPropId) prop.int1 = GetTypeId();
    PutProp(props, std::move(prop));
  }
}

bool PlantGroup::SetKindProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == rows_.currentPlant) {
    // Only changes which kind the panel shows, so nothing is marked dirty. Values out of range go
    // to the nearest kind.
    CurPlant = static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(value), 0, kKindCount - 1));
    return true;
  }
  Plant& plant = CurrentTemplate();
  if (id == rows_.enabled) {
    Kinds[static_cast<size_t>(std::clamp(CurPlant, 0, kKindCount - 1))].Enabled =
        ParseCInteger(value) > 0;
    MarkDirty(kDirtyFull);
    return true;
  }
  if (id == rows_.startAge && IsInChange()) {
    // A live drag regrows the plants in place instead of placing them anew.
    const double years = ParseCDouble(value);
    // 2.5 years become 30 months, while 0.1 years would be 1.2 and is raised to 3. A value that is
    // not finite counts as 0 and also ends at 3. Outside a live change the row takes the general
    // path below, and the plants are placed anew.
    const float months =
        std::max(static_cast<float>(std::isfinite(years) ? years * 12 : 0), kGroupMinStartAge);
    plant.StartingAge = months;
    GetPlantDefaults().Get(plant.GetModelPath())->StartAge = months;
    plant.MarkDirty(kDirtyFull);
    for (PlacedPlant& placed : Placed) {
      // Compared by template address, so plants of other kinds keep their age.
      if (placed.kind != &plant) continue;
      placed.plant->StartingAge = months;
      GetPlantDefaults().Get(placed.plant->GetModelPath())->StartAge = months;
      placed.plant->MarkDirty(kDirtyFull);
      placed.plant->Update();
    }
    return true;
  }
  if (id == rows_.symbolTransparency) {
    plant.SetProp(Plant::kSymTranspPropId, value, extra);
    const double parsed = ParseCDouble(value);
    // Turns percent into opacity: 30 gives 0.7. The placed plants of this kind are recoloured
    // where they stand, and the group itself is not marked dirty, so this branch causes no new
    // placement.
    const float alpha = 1.0f - static_cast<float>(std::isfinite(parsed) ? parsed : 0) / 100.0f;
    for (PlacedPlant& placed : Placed) {
      if (placed.kind != &plant) continue;
      placed.plant->SymTransp = plant.SymTransp;
      if (placed.plant->symbolQuad) placed.plant->symbolQuad->colour = {1, 1, 1, alpha};
      placed.plant->MarkDirty(kDirtyFull);
    }
    return true;
  }
  for (size_t i = 0; i < rows_.kindRowCount; ++i) {
    const KindRow& row = rows_.kindRows[i];
    if (row.id != id) continue;
    // Reported as handled, so the caller looks no further, though nothing changes.
    if (IsStaticPlantRow(row.plantId)) return true;
    plant.SetProp(row.plantId, value, extra);
    MarkDirty(kDirtyFull);
    return true;
  }
  return false;
}

bool PlantGroup::GetKindProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == rows_.currentPlant) {
    value = std::to_string(CurPlant);
    return true;
  }
  if (id == rows_.enabled) {
    value = Kinds[static_cast<size_t>(std::clamp(CurPlant, 0, kKindCount - 1))].Enabled ? "1" : "0";
    return true;
  }
  for (size_t i = 0; i < rows_.kindRowCount; ++i) {
    const KindRow& row = rows_.kindRows[i];
    if (row.id != id) continue;
    // For a computed row `value` is left as the caller passed it, yet the id still counts as
    // handled.
    if (!IsStaticPlantRow(row.plantId)) CurrentTemplate().GetProp(row.plantId, value, extra);
    return true;
  }
  return false;
}

Prop PlantGroup::PointTypeRow(int32_t id) const {
  return Prop::MakeInt(id, Outline.GetCommonPointType(), Prop::kCurveType,
                       detail::GroupText(kCurveTypesString), "1");
}

// ---- Design file ----------------------------------------------------------------------------

void PlantGroup::SaveKinds(PersistStream& stream) {
  // Disabled kinds are written too, so their settings survive. The names repeat for each kind, so
  // LoadKinds must read in this same order: flag, then plant.
  for (PlantKind& kind : Kinds) {
    stream.WriteInt("Enabled", kind.Enabled ? 1 : 0);
    if (kind.plant) kind.plant->Save(stream);
  }
}

void PlantGroup::LoadKinds(PersistStream& stream) {
  for (PlantKind& kind : Kinds) {
    // A missing flag keeps the current state, which in a new group means only the first kind is
    // on.
    kind.Enabled = detail::ReadFlagValue(stream, "Enabled", kind.Enabled);
    if (kind.plant) kind.plant->Load(stream);
  }
}

void PlantGroup::SaveLineStyle(PersistStream& stream, const LineStyle& style) {
  stream.WriteString("LineStyle", LineStyleToText(style));
}

void PlantGroup::LoadLineStyle(PersistStream& stream, LineStyle& style) {
  std::string text;
  if (stream.ReadString("LineStyle", text)) LineStyleFromText(style, text);
}

// ---- Rows both kinds have ---------------------------------------------------------------------

bool PlantGroup::SetOutlineProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == rows_.lineStyle) {
    LineStyleFromText(lineStyle, value);
  } else if (id == rows_.elevation) {
    Elevation = std::clamp(RowValueNumber(value), -3600.0f, 3600.0f);
  } else if (id == rows_.pointType) {
    // When the point type was not applied, the row still counts as handled but no update is
    // requested.
    if (!Outline.SetPointTypeFromText(value, extra)) return true;
  } else {
    return false;
  }
  MarkDirty(kDirtyFull);
  return true;
}

bool PlantGroup::GetOutlineProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == rows_.lineStyle) {
    value = LineStyleToText(lineStyle);
  } else if (id == rows_.elevation) {
    value = FormatFixed(Elevation, 6);
  } else if (id == rows_.pointType) {
    // Stands in when the caller passes no extra, since the outline needs somewhere to write the
    // list.
    PropExtra list;
    Outline.GetPointTypeText(value, extra ? *extra : list);
  } else {
    return false;
  }
  return true;
}

void PlantGroup::LoadElevation(PersistStream& stream) {
  float elevation = 0;
  // A missing elevation becomes 0 instead of keeping the current one.
  Elevation = detail::ReadFiniteFloat(stream, "Elevation", elevation)
                  ? std::clamp(elevation, -3600.0f, 3600.0f)
                  : 0.0f;
}

void PlantGroup::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = rows_.nameText;
  name = GetDisplayLabelText();
}

}  // namespace caldrix
