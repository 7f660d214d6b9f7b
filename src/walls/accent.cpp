/*
 * Implements a surface patch bounded by curves that lies on host objects: its property rows,
 * storage, placement, drawing, picking and measures. Edits, loading and a new transform only mark
 * the accent dirty; Update then flattens the outline, looks for hosts and flattens it again at the
 * host height. Surface pieces sit in two places, the accent's own meshes and the entries its hosts
 * keep for it, so a change of material or a removal has to reach both. In outlinePolylines the
 * first polyline is the outer boundary and the later ones are holes; picking and measuring both
 * rely on that order.
 */
#include "walls/accent.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/resample.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// How far above its host's top an accent's pieces are drawn in the plan (the margin the hosts
// give their accents' plan depth).
constexpr float kPlanLift = 1.0f;
// Ids of the captions in the string table, looked up through GetResString when rows are built.
constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kObjectText = 6461;
constexpr uint32_t kMaterialCaptionText = 6321;
constexpr uint32_t kChooserText = 9172;
constexpr uint32_t kMaterialGroupText = 6227;
constexpr uint32_t kOptionsGroupText = 6229;
constexpr uint32_t kMaxElevText = 9182;
constexpr uint32_t kAddBorderText = 9179;
constexpr uint32_t kBorderWidthText = 9181;
constexpr uint32_t kBorderColorText = 9180;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kCurveTypeText = 6121;
constexpr uint32_t kInfoGroupText = 1928;
constexpr uint32_t kAreaText = 6248;
constexpr uint32_t kPerimeterText = 6358;
constexpr uint32_t kAddTitleText = 6438;
// These two go to the material list as ids, not as looked-up text.
constexpr int32_t kListGroupText = 6066;
constexpr int32_t kListItemText = 9187;
// Unit codes for number rows and for FormatUnitValue; the area code also goes with the material
// list entry.
constexpr int32_t kLengthUnit = 1;
constexpr int32_t kAreaUnit = 9;
constexpr const char* kLibrary =
    "#material,data\\region\\,data\\retwall\\,data\\deck_fence\\board\\,data\\washes\\,"
    "data\\hatch\\";
constexpr const char* kDefaultTexture = "data\\region\\patio13.jpg";
// Accents keep the grass away under them; they cast no plan shadow.
constexpr uint32_t kNoPlanShadow = Object::kCapPlanShadow;
constexpr uint32_t kRemovesGrass = Object::kCapBlockGrass;
constexpr float kGroundRay = 7200.0f;

class CreatorAccent : public ControlCreator {
 public:
  // No accent is made through this creator; it supplies the type's id, name and property template.
  Control* Create(const ObjectRef& /*handle*/) override { return nullptr; }
  int32_t GetTypeId() const override { return Accent::TypeId; }
  const char* GetTypeName() const override { return "Accent"; }
  void BuildPropTemplate() override { Accent::BuildPropTemplate(); }
};

// A group row's value is its state: "1" is open, "0" closed.
Prop GroupRow(int32_t id, uint32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", "Accent");
}

// Shared by the template and by GetProps, so both show the same ids and limits: elevation from
// -3600 to 3600, border width from 0.1 to 24.
void AppendOptionRows(std::vector<Prop>& props, float maxElev, bool addBorder, float width,
                      uint32_t color) {
  props.push_back(Prop::MakeFloat(Accent::kMaxElevRow, kLengthUnit, maxElev, 0, -3600, 3600,
                                  GetResString(kMaxElevText), 0, 600));
  props.push_back(Prop::MakeCheck(Accent::kAddBorderRow, addBorder ? 1 : 0,
                                  GetResString(kAddBorderText)));
  props.push_back(Prop::MakeFloat(Accent::kBorderWidthRow, kLengthUnit, width, 1, 0.1f, 24,
                                  GetResString(kBorderWidthText)));
  props.push_back(Prop::MakeColor(Accent::kBorderColorRow, color, GetResString(kBorderColorText)));
  props.push_back(Prop(Accent::kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  props.push_back(Prop(Accent::kShapeOptionsRow, "", Prop::kShapeOptions));
}

}  // namespace

// Reversing the order of the points flips the polygon's normal. Fewer than two points are left as
// they are.
void FaceUpAccentPoints(std::vector<Point3>& points) {
  if (points.size() >= 2 && !IsPolygonNormalUp(points)) std::reverse(points.begin(), points.end());
}

// Heights are dropped and the test runs on x and z, so edges that pass over one another at
// different heights count as crossing.
bool AccentOutlineCrossesItself(const std::vector<Point3>& points, bool closed) {
  std::vector<Point2> flat;
  flat.reserve(points.size());
  for (const Point3& p : points) flat.push_back({p.x, p.z});
  return IsPolylineSelfIntersecting(flat, closed);
}

Accent::Accent(const ObjectRef& handle) : Object(handle) {
  flags &= ~kNoPlanShadow;
  flags |= kRemovesGrass;
  // The perspective and plan looks get their own offsets from the accent's material row, so a row
  // id tells which look it belongs to.
  material.basePropId = kMaterialRow;
  material.perspective.basePropId = kMaterialRow + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = kMaterialRow + ViewMaterial::kPlanBase;
  for (ObjectMaterial* look : {&material.perspective, &material.plan}) {
    look->ownerTypeId = TypeId;
    look->libraryFolders = kLibrary;
    look->caption = GetResString(kMaterialCaptionText);
    look->SetTexture(GetTexture(kDefaultTexture, 0), true);
    look->UpdateUVTransform();
  }
}

Accent::~Accent() = default;

// ---- Properties -------------------------------------------------------------------------

void Accent::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is one shared list per type, filled on the first call; later calls leave it
  // alone. The title must stay its first row, because AppendTemplate skips index 0.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kObjectText), kTitleRow));
  AppendObjectTemplate(props);
  props.push_back(GroupRow(kMaterialGroupRow, kMaterialGroupText, true));
  ViewMaterial::GetProps(kMaterialRow, kDefaultTexture, kLibrary,
                         GetResString(kMaterialCaptionText), GetResString(kChooserText), props,
                         TypeId, nullptr, nullptr, 0);
  props.push_back(GroupRow(kOptionsGroupRow, kOptionsGroupText, true));
  // The option values an accent starts with in the template: elevation limit 600, no border,
  // border width 0.5.
  AppendOptionRows(props, 600.0f, false, 0.5f, 0xFF000000u);
  props.push_back(Prop::MakeInt(kPointTypeRow, 0, Prop::kCurveType, GetResString(kCurveTypeText)));
  RegisterPropTemplate(TypeId, &props);
}

void Accent::AppendTemplate(std::vector<Prop>& props, int32_t kindText) {
  BuildPropTemplate();
  props.push_back(Prop::MakeSimple(
      kKindTitleRow, Prop::kTitle,
      FillTextPlaceholder(GetResString(kAddTitleText), GetResString(static_cast<uint32_t>(kindText)))));
  const std::vector<Prop>& base = GetPropTemplate(TypeId);
  // Starts at 1 because the title naming the kind, added above, takes the place of the template's
  // own.
  for (size_t i = 1; i < base.size(); ++i) props.push_back(base[i]);
}

void Accent::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a list that already has rows keeps its heading.
  if (props.empty())
    props.push_back(Prop::MakeSimple(
        kTitleRow, Prop::kTitle,
        FillTextPlaceholder(GetResString(kEditTitleText), GetResString(kObjectText))));
  PutProp(props, GroupRow(kMaterialGroupRow, kMaterialGroupText, true));
  std::vector<Prop> looks;
  material.ListProps(looks);
  for (Prop& row : looks) PutProp(props, std::move(row));
  PutProp(props, GroupRow(kOptionsGroupRow, kOptionsGroupText, true));
  std::vector<Prop> options;
  AppendOptionRows(options, maxElev, addBorder, borderWidth, borderColor);
  for (Prop& row : options) PutProp(props, std::move(row));
  PutProp(props, Prop::MakeInt(kPointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kCurveTypeText)));
  float area = 0.0f;
  float perimeter = 0.0f;
  GetAreaAndPerimeter(area, perimeter);
  // The measures are read-only text in a closed group, computed from outlinePolylines as they
  // stand at this call.
  PutProp(props, GroupRow(kInfoGroupRow, kInfoGroupText, false));
  PutProp(props, Prop(kAreaRow, FormatUnitValue(kAreaUnit, area, 0), Prop::kStatic,
                      GetResString(kAreaText)));
  PutProp(props, Prop(kPerimeterRow, FormatUnitValue(kLengthUnit, perimeter, 0), Prop::kStatic,
                      GetResString(kPerimeterText)));
}

void Accent::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The material is asked first. If the row is its own, existing pieces get the new surface at
  // once, and the full rebuild is still requested.
  if (material.SetProp(id, value, extra)) {
    RefreshMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kMaxElevRow:
      // The current value is the fallback for text that gives no number.
      maxElev = RowValueNumberOr(value, maxElev);
      break;
    case kAddBorderRow:
      addBorder = ParseCInteger(value) > 0;
      break;
    case kBorderWidthRow:
      borderWidth = RowValueNumberOr(value, borderWidth);
      break;
    case kBorderColorRow:
      // The cast keeps the low 32 bits, so -1 becomes 0xFFFFFFFF. GetProp writes the color back as
      // an unsigned decimal.
      borderColor = static_cast<uint32_t>(ParseCInteger(value));
      break;
    case kPointTypeRow:
      // Refused text returns before MarkDirty, so it causes no rebuild.
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    default:
      // An unknown row changes nothing and leaves the accent unmarked.
      return;
  }
  MarkDirty(kDirtyFull);
}

void Accent::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (material.GetProp(id, value, extra)) return;
  // Stands in when the caller passes no extra, since GetPointTypeText needs one to write to. An id
  // that matches no row leaves the caller's value untouched.
  PropExtra scratch;
  switch (id) {
    case kMaxElevRow:
      value = FormatFixed(maxElev, 6);
      break;
    case kBorderWidthRow:
      value = FormatFixed(borderWidth, 6);
      break;
    case kAddBorderRow:
      value = addBorder ? "1" : "0";
      break;
    case kBorderColorRow:
      value = std::to_string(borderColor);
      break;
    case kPointTypeRow:
      outline.GetPointTypeText(value, extra ? *extra : scratch);
      break;
    default:
      break;
  }
}

// Unlike SetProp, a missing or non-finite row does not keep the current value: it gives a fixed
// one, namely elevation 0, no border, color 0xFFFFFFFF and width 0. With withMaxElev false,
// maxElev is left alone. Nothing is marked dirty here, so that is up to the caller.
void Accent::ApplyValues(const std::vector<Prop>& values, bool withMaxElev) {
  material.ApplyPropValues(values);
  auto number = [&values](int32_t id, double fallback) {
    const int index = FindPropIndex(values, id);
    if (index < 0) return fallback;
    const double value = ParseCDouble(values[static_cast<size_t>(index)].value);
    return std::isfinite(value) ? value : fallback;
  };
  if (withMaxElev) maxElev = static_cast<float>(number(kMaxElevRow, 0.0));
  addBorder = number(kAddBorderRow, 0.0) > 0.0;
  // The color passes through a double, which holds every 32-bit value exactly.
  borderColor = static_cast<uint32_t>(number(kBorderColorRow, 4294967295.0));
  borderWidth = static_cast<float>(number(kBorderWidthRow, 0.0));
}

// ---- Persistence ------------------------------------------------------------------------

void Accent::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteUInt("RenderPriority", renderPriority);
  stream.WriteFloat("MaxElev", maxElev);
  stream.WriteInt("AddBorder", addBorder ? 1 : 0);
  // The file holds the color with red and blue exchanged; Load exchanges them again, so the two
  // calls must stay paired. 0x00102030 is written as 0x00302010.
  stream.WriteUInt("BorderColor", SwapRedBlue(borderColor));
  stream.WriteFloat("BorderWidth", borderWidth);
  material.Save(stream);
  outline.SaveCurves(stream);
}

void Accent::Load(PersistStream& stream) {
  Object::Load(stream);
  // The fields start from zero so that a value the stream does not supply ends up as zero and not
  // as what the accent had before.
  renderPriority = 0;
  maxElev = 0.0f;
  borderWidth = 0.0f;
  uint32_t color = 0;
  int32_t border = 0;
  stream.ReadUInt("RenderPriority", renderPriority);
  stream.ReadFloat("MaxElev", maxElev);
  stream.ReadInt("AddBorder", border);
  stream.ReadUInt("BorderColor", color);
  stream.ReadFloat("BorderWidth", borderWidth);
  addBorder = border > 0;
  borderColor = SwapRedBlue(color);
  material.Load(stream);
  // The old curves go first, so the loaded ones replace them.
  outline.curves.Clear();
  outline.LoadCurves(stream);
  // Only the low 24 bits of the stored priority count: 0x07000012 contributes 0x000012. The class
  // bits are set here whatever the file says.
  renderPriority = (renderPriority & 0x00FFFFFFu) | kRenderClass;
  MarkDirty(kDirtyFull);
}

// ---- Placement --------------------------------------------------------------------------

void Accent::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void Accent::RefreshMainPolyline(float height, float maxChord) {
  outline.UpdatePolyline(0, height, maxChord);
}

void Accent::Update() {
  invalid = false;
  // The outline is flattened twice. The first pass, at height 0 with chords of at most 24, gives
  // the host search a current outline; the second places it at hostHeight. Moving it before
  // FindHosts would use the height of the previous update.
  RefreshMainPolyline(0.0f, 24.0f);
  FindHosts();
  RefreshMainPolyline(hostHeight, Curve::kNoValue);
  // While a change is still going on, no build is due; the first update after it asks for one.
  buildDue_ = !IsInChange();
}

void Accent::OnRemovedFromScene() {
  // The hosts let go of the accent before the base class finishes the removal, so they do not keep
  // pieces of an accent that has left the scene.
  DetachFromHosts();
  Object::OnRemovedFromScene();
}

// Null when the scene services are not a Scene or it has no terrain; Pick then falls back to the
// plane at height 0.
Object* Accent::SceneTerrain() {
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  return scene ? scene->TerrainObject() : nullptr;
}

// ---- Drawing ----------------------------------------------------------------------------

void Accent::DrawAccentMeshes(const MeshList& list, const ViewMaterial* hostMaterial,
                              float heightOffset) {
  if (flags & kHidden) return;
  const RenderPass* pass = CurrentPass();
  // Outside the plan, or with no current pass, the pieces are drawn with their own materials, and
  // the host's look and the offset play no part.
  if (!pass || pass->kind != kPassPlan) {
    for (const auto& mesh : list) DrawMesh(*mesh, this, nullptr, nullptr, Matrix::Identity, 9999998.0f);
    return;
  }
  float opacity = 1.0f;
  if (hostMaterial && hostMaterial->customView)
    opacity = (100.0f - hostMaterial->planTransparency) / 100.0f;
  // Pieces lie on their host's top, where the host's own plan fill would hide them: they are
  // drawn a little above it, in the accent's plan look or else its 3D texture.
  PlanMeshFill surface;
  if (!material.GetPlanFill(surface)) material.GetFillOf(material.perspective, surface);
  surface.opacity *= opacity;
  Matrix lift = Matrix::Identity;
  // The lift is for pieces lying on a host. Draw passes an offset of 0 for the accent's own
  // meshes, which stay at their height.
  if (!list.empty() && heightOffset != 0.0f) lift.Translate({0.0f, kPlanLift, 0.0f});
  for (const auto& mesh : list) {
    const bool border = mesh->GetMaterial() && mesh->GetMaterial()->type == kBorderKind;
    if (border && opacity < 1.0f) continue;  // a see-through host shows its own plan look
    DrawPlanMesh(*mesh, this, border ? nullptr : &surface, lift, -heightOffset);
  }
}

void Accent::Draw() {
  // No host is involved here, so these meshes get neither a host's transparency nor a lift.
  DrawAccentMeshes(meshes, nullptr, 0.0f);
  if (ShowsEditMarkers()) DrawOutline(*this, outline, true, invalid ? 0xFF0000FFu : 0u);
}

Box2 Accent::GetPlanBounds(RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  const auto number = static_cast<int32_t>(pass.passNumber);
  Box2 bounds = outline.outline.GetScreenRect(number, view);
  for (Polyline& polyline : outlinePolylines) {
    const Box2 rect = polyline.GetScreenRect(number, view);
    // An empty rectangle has no usable corners; adding them would distort the bounds.
    if (rect.IsEmpty()) continue;
    bounds.AddPoint(rect.minX, rect.minY);
    bounds.AddPoint(rect.maxX, rect.maxY);
  }
  return bounds;
}

void Accent::QueueGrassBlocker() {
  for (const auto& mesh : meshes) DrawMesh(*mesh, this, nullptr, nullptr, Matrix::Identity, 9999998.0f);
}

void Accent::GetMeshes(std::vector<Mesh*>& out, int32_t /*a*/, int32_t /*b*/) {
  // The pointers are borrowed: the accent keeps the meshes, and DetachFromHosts drops them.
  for (const auto& mesh : meshes) out.push_back(mesh.get());
}

// ---- Picking ----------------------------------------------------------------------------

bool Accent::AcceptsPick(PickRecord& pick) { return pick.mode == 1; }

// Finds where the ray meets the ground, then records up to two kinds of hit: near an outline, and
// inside the surface. The terrain's own ground is preferred to the flat plane.
void Accent::Pick(PickRecord& pick) {
  Point3 ground;
  bool onGround = false;
  if (auto* terrain = dynamic_cast<Terrain*>(SceneTerrain())) {
    const PickRecord hit = terrain->PickOwnGround(pick, 0x10000, box);
    if (hit.hit) {
      ground = hit.hitPoint;
      onGround = true;
    }
  }
  if (!onGround) {
    const float dy = pick.end.y - pick.start.y;
    // A ray running almost level has no usable crossing with the plane. Returning here also skips
    // the outlines.
    if (std::fabs(dy) < 1e-9f) return;
    // Share of the way from start to end at which the height is 0: from y 10 to y -10 it is -10 /
    // -20 = 0.5. Outside 0 to 1 the segment does not reach the plane.
    const float t = -pick.start.y / dy;
    if (t < 0.0f || t > 1.0f) return;
    ground = pick.start + (pick.end - pick.start) * t;
  }
  for (Polyline& polyline : outlinePolylines) PickNearOutline(pick, *this, polyline, 0.0f, 0);
  // The outer boundary counts 1 and each hole takes 1 away. A point on the surface gives 1, a
  // point in a hole 1 - 1 = 0, and a point inside a hole that sticks out of the boundary -1; only
  // 1 is a hit.
  int count = 0;
  for (size_t i = 0; i < outlinePolylines.size(); ++i) {
    if (IsPointInPolygonXZ(outlinePolylines[i], {ground.x, ground.z})) count += i == 0 ? 1 : -1;
  }
  if (count != 1) return;
  const Point3 d = ground - pick.start;
  pick.AddHit(this, ground, {0.0f, 1.0f, 0.0f}, std::sqrt(Dot(d, d)), -1);
}

// ---- Measures and lists -----------------------------------------------------------------

void Accent::GetAreaAndPerimeter(float& area, float& perimeter) {
  area = 0.0f;
  perimeter = 0.0f;
  for (size_t i = 0; i < outlinePolylines.size(); ++i) {
    const float a = std::fabs(GetPolygonAreaXZ(outlinePolylines[i].points));
    // Holes reduce the area but add their edges to the perimeter. An outer area of 100 with holes
    // of 20 and 5 gives 75. Absolute values make the winding direction irrelevant.
    area += i == 0 ? a : -a;
    perimeter += outlinePolylines[i].GetLength();
  }
  // Holes larger than the boundary would otherwise give a negative area.
  area = std::max(area, 0.0f);
}

void Accent::AddToMaterialList(MaterialList& list) {
  // An accent without meshes of its own is not listed. The quantity comes from the outlines, not
  // from the meshes, and the entry is named after the perspective look's texture.
  if (meshes.empty()) return;
  float area = 0.0f;
  float perimeter = 0.0f;
  GetAreaAndPerimeter(area, perimeter);
  list.AddMaterialListItem(*this, kListGroupText, kListItemText, material.perspective.TextureName(),
                           area, kAreaUnit, 0.0f);
}

// Gives one new shared surface material to the pieces already built, without rebuilding their
// geometry. Hosts that no longer resolve are skipped, and border pieces keep their color.
void Accent::RefreshMaterials() {
  const auto surface = std::make_shared<Material>(
      Material::FromObjectMaterial(material.perspective, kSurfaceKind, -1));
  ObjectTable* table = GetObjectTable();
  for (const ObjectRef& ref : hosts) {
    Object* host = table ? table->ResolveObject(ref) : nullptr;
    if (!host) continue;
    std::vector<AccentRef*> entries;
    host->FindAccentRefs(this, entries);
    for (AccentRef* entry : entries)
      for (auto& piece : entry->pieces)
        if (piece->GetMaterial() && piece->GetMaterial()->type == kSurfaceKind)
          piece->SetMaterial(surface);
  }
  // Here a mesh with no material also gets the surface, while on the hosts only pieces already of
  // the surface kind are changed.
  for (auto& mesh : meshes)
    if (!mesh->GetMaterial() || mesh->GetMaterial()->type != kBorderKind) mesh->SetMaterial(surface);
}

// Each host that still resolves is told to drop the accent; then both lists are emptied, even when
// there is no object table. The accent has no pieces of its own until it is built again.
void Accent::DetachFromHosts() {
  if (ObjectTable* table = GetObjectTable()) {
    for (const ObjectRef& ref : hosts)
      if (Object* host = table->ResolveObject(ref)) host->DetachAccent(this);
  }
  hosts.clear();
  meshes.clear();
}

ControlCreator& GetCreatorAccent() {
  // Made at the first call and kept until the program ends; callers only borrow the reference.
  static CreatorAccent creator;
  return creator;
}

}  // namespace caldrix
