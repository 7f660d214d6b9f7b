/*
 * Gives a paved slab its property rows, creation, saving, drawing, picking and materials list
 * entries. An edit enters through SetProp, changes a material, a field or the outline, and marks
 * the patio dirty; Update rebuilds the meshes in model_, which mesh drawing, bounds and the
 * materials list read. The material kind of a mesh tells top, border and body apart, topHeight
 * places the flat drawing and picking, and row ids route a value to its owner. The settings
 * template and the page of a finished patio are filled separately but share their ids, so a row
 * wanted in both must be added twice.
 */
#include "hardscape/patio.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "hardscape/patiopage.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplanlook.h"
#include "objects/controlcreator.h"
#include "objects/fieldrows.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/typetable.h"
#include "outline/shaperows.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// String table ids for GetResString. The captions further down are literal text instead and do not
// go through the table.
constexpr uint32_t kPatioEditTitleText = 6445;
constexpr uint32_t kPatioMaterialCaptionText = 6321;
constexpr uint32_t kOptionsGroupText = 6229;
constexpr uint32_t kElevationText = 6289;
constexpr uint32_t kHeightText = 6407;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kPatioCurveTypeText = 6121;
constexpr uint32_t kCornerTypeText = 9311;
constexpr uint32_t kBaseGroupText = 10683;
constexpr uint32_t kDefaultBaseText = 8387;
constexpr uint32_t kLengthText = 6086;
constexpr uint32_t kOverhangText = 9234;
constexpr uint32_t kPatioEditBorderText = 9325;
constexpr uint32_t kPatioAreaText = 6072;
constexpr uint32_t kPatioPerimeterText = 6093;
// Captions the program shows as they stand.
constexpr const char* kSurfaceGroupCaption = "Vrchní materiál";
constexpr const char* kConformCaption = "Zasadit do terénu";
constexpr const char* kBorderGroupCaption = "Okraj";
// The row's number goes into copingType as it is, so the order of these words has to stay in step
// with the coping constants; a word inserted in the middle would shift the meaning of the stored
// numbers after it.
constexpr const char* kBorderTypeItems = "Žádný,Plochý,Zaoblený,Bezešvý,Hrubě opracovaný";
constexpr const char* kInfoCaption = "Informace";
// Materials list: the group and the items.
constexpr int32_t kListGroupText = 6064;
constexpr int32_t kListBorderText = 9312;
constexpr int32_t kListTopText = 6091;
constexpr int32_t kListAreaUnit = 9;

// One comma-separated list. The two literals are joined by the compiler, so the comma that ends
// the first line is needed: without it the last two folders would run together into one name.
constexpr const char* kLibrary =
    "#material,data\\region\\,data\\retwall\\,data\\deck_fence\\board\\,data\\washes\\,"
    "data\\hatch\\";
constexpr const char* kTopTexture = "data\\region\\paver_square.dds";
constexpr const char* kBorderTexture = "data\\region\\brick_running.dds";
constexpr int32_t kPatioMaterialRowFlags = ViewMaterial::kCustomViewFlag |
                                           ViewMaterial::kOfferTransparency |
                                           ViewMaterial::kOfferLineStyle;
// Unit codes passed along with the numbers to the rows and to FormatUnitValue; the numbers
// themselves are not converted here.
constexpr int32_t kPatioLengthUnit = 1;
constexpr int32_t kPatioAreaUnit = 9;
// Flags a patio adds to an object's defaults: among them the option of absolute height.
constexpr uint32_t kPatioFlags = 0x904C00u;

// The open state travels as the row's value, "1" for open and "0" for closed.
Prop GroupRow(int32_t id, const std::string& caption, bool open) {
  return Prop(id, caption, Prop::kGroup, open ? "1" : "0", "Patio");
}

// Gives both looks of a view material their row ids, owner, library and default texture. The looks
// sit at fixed offsets from baseId, which is how one material answers for a whole block of rows:
// the surface block has the ids 13 to 36 before the options group at 37, the border block 58 to 81
// before the divider at 82. UpdateUVTransform comes last because it has to see the texture just
// set.
void SetUpView(ViewMaterial& material, int32_t baseId, const char* texture) {
  material.basePropId = baseId;
  material.perspective.basePropId = baseId + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = baseId + ViewMaterial::kPlanBase;
  for (ObjectMaterial* look : {&material.perspective, &material.plan}) {
    look->ownerTypeId = Patio::TypeId;
    look->libraryFolders = kLibrary;
    look->caption = GetResString(kPatioMaterialCaptionText);
    look->SetTexture(GetTexture(texture, 0), true);
    look->UpdateUVTransform();
  }
}

// The body has a single look instead of a perspective and plan pair, so its block is shorter: ids
// 47 to 56, with the border group following at 57. It starts with the same texture as the top.
void SetUpBase(ObjectMaterial& material) {
  material.basePropId = Patio::kBaseMaterialRow;
  material.ownerTypeId = Patio::TypeId;
  material.libraryFolders = kLibrary;
  material.caption = GetResString(kPatioMaterialCaptionText);
  material.SetTexture(GetTexture(kTopTexture, 0), true);
  material.UpdateUVTransform();
}

// The rows from the border type on, for a patio or the settings of new ones.
void AppendBorderRows(std::vector<Prop>& props, int32_t type, float length, float height,
                      float overhang) {
  // Shared by the template and the page, so both show the same ranges. These ranges belong to the
  // rows only; ApplyValues does not apply them, and BuildSlab sets its own lower bounds on what it
  // hands to the builder.
  props.push_back(Prop(Patio::kDividerRow, "", Prop::kDivider));
  props.push_back(Prop::MakeInt(Patio::kCopingTypeRow, type, Prop::kListBox,
                                std::string("Druh okraje,") + kBorderTypeItems));
  props.push_back(Prop::MakeFloat(Patio::kCopingLengthRow, kPatioLengthUnit, length, 1, 2, 24,
                                  GetResString(kLengthText)));
  props.push_back(Prop::MakeFloat(Patio::kCopingHeightRow, kPatioLengthUnit, height, 1, 0.5f, 8,
                                  GetResString(kHeightText)));
  props.push_back(Prop::MakeFloat(Patio::kCopingOverhangRow, kPatioLengthUnit, overhang, 1, 0, 8,
                                  GetResString(kOverhangText)));
}

// The coping type is not here: a whole number read as such, not clamped into int32_t.
constexpr BoolFieldRow<Patio> kPatioFlagRows[] = {{Patio::kConformRow, &Patio::conformToTerrain},
                                                  {Patio::kDefaultBaseRow, &Patio::defaultBase}};
// Ties each number row to its field, so that Set and Get need no case per row. Elevation is the
// one entry that names limits of its own here.
constexpr FloatFieldRow<Patio> kPatioNumberRows[] = {
    {Patio::kElevationRow, &Patio::elevation, -Patio::kMaxElevation, Patio::kMaxElevation},
    {Patio::kHeightRow, &Patio::height},
    {Patio::kCopingLengthRow, &Patio::copingLength},
    {Patio::kCopingHeightRow, &Patio::copingHeight},
    {Patio::kCopingOverhangRow, &Patio::copingOverhang}};
constexpr FieldRows<Patio> kPatioFieldRows{kPatioFlagRows, kPatioNumberRows, {}, {}};
// The curve type and corner kind of the selected points; no height row.
constexpr WallPointRows kPatioPointRows{Patio::kPointTypeRow, Patio::kCornerTypeRow, -1,
                                        Patio::kCornerSlot, -1};
}  // namespace

// The patio's flags are added to those the base class has set, not put in their place. The
// materials get their row ids here because SetProp, GetProp and ApplyValues offer rows to them by
// id.
Patio::Patio(const ObjectRef& handle) : Slab(handle, "patio") {
  flags |= kPatioFlags;
  SetUpView(surfaceMaterial, kSurfaceMaterialRow, kTopTexture);
  SetUpView(borderMaterial, kBorderMaterialRow, kBorderTexture);
  SetUpBase(baseMaterial);
}

// Defined here and not in the header because the header only forward-declares WideLine, and
// destroying the unique_ptr members needs the complete type, which this file includes.
Patio::~Patio() = default;

// ---- Properties -------------------------------------------------------------------------

void Patio::BuildPropTemplate() {
  // This is a reference to the stored list for the type, filled in place. A list with rows in it
  // means the template was already made, so a repeated call adds nothing.
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(KindDisplayName("Patio"), kTitleRow));
  AppendObjectTemplate(props);
  props.push_back(GroupRow(kSurfaceGroupRow, kSurfaceGroupCaption, true));
  ViewMaterial::GetProps(kSurfaceMaterialRow, kTopTexture, kLibrary,
                         GetResString(kPatioMaterialCaptionText),
                         GetResString(kPatioMaterialCaptionText), props, TypeId, nullptr, nullptr,
                         kPatioMaterialRowFlags);
  props.push_back(GroupRow(kOptionsGroupRow, GetResString(kOptionsGroupText), true));
  props.push_back(Prop::MakeFloat(kElevationRow, kPatioLengthUnit, 0.0f, 0, -3600, 3600,
                                  GetResString(kElevationText), 0, 360));
  props.push_back(Prop::MakeFloat(kHeightRow, kPatioLengthUnit, 2.0f, 0, 1, 600,
                                  GetResString(kHeightText), 1, 240));
  props.push_back(Prop::MakeCheck(kConformRow, 0, kConformCaption));
  props.push_back(Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(
      Prop::MakeInt(kPointTypeRow, 0, Prop::kCurveType, GetResString(kPatioCurveTypeText)));
  props.push_back(GroupRow(kBaseGroupRow, GetResString(kBaseGroupText), false));
  props.push_back(Prop::MakeCheck(kDefaultBaseRow, 1, GetResString(kDefaultBaseText)));
  // The settings name the body's texture; nothing is loaded until a patio is made.
  ObjectMaterial base;
  base.basePropId = kBaseMaterialRow;
  base.ownerTypeId = TypeId;
  base.libraryFolders = kLibrary;
  base.caption = GetResString(kPatioMaterialCaptionText);
  // The rows come from a temporary material that has no texture, so the texture name is written
  // into its first row afterwards, as plain text. The index check covers a list in which that row
  // was not found.
  base.GetProps(props);
  const int textureRow = FindPropIndex(props, kBaseMaterialRow);
  if (textureRow >= 0) props[static_cast<size_t>(textureRow)].value = kTopTexture;
  props.push_back(GroupRow(kBorderGroupRow, kBorderGroupCaption, false));
  ViewMaterial::GetProps(kBorderMaterialRow, kBorderTexture, kLibrary,
                         GetResString(kPatioMaterialCaptionText),
                         GetResString(kPatioMaterialCaptionText), props, TypeId, nullptr, nullptr,
                         kPatioMaterialRowFlags);
  // New patios start with border type 1, length 12, height 2 and no overhang. These are the values
  // that reach a patio through ApplyValues if the user leaves the settings alone.
  AppendBorderRows(props, 1, 12.0f, 2.0f, 0.0f);
  RegisterPropTemplate(TypeId, &props);
}

void Patio::GetProps(std::vector<Prop>& props) {
  // The title goes in only when the list is empty; a caller that has already placed rows keeps its
  // own heading and gets the patio's rows appended.
  if (props.empty())
    props.push_back(Prop::MakeSimple(
        kTitleRow, Prop::kTitle,
        FillTextPlaceholder(GetResString(kPatioEditTitleText), KindDisplayName("Patio"))));
  props.push_back(GroupRow(kSurfaceGroupRow, kSurfaceGroupCaption, true));
  surfaceMaterial.ListProps(props);
  props.push_back(GroupRow(kOptionsGroupRow, GetResString(kOptionsGroupText), true));
  props.push_back(Prop::MakeFloat(kElevationRow, kPatioLengthUnit, elevation, 0, -3600, 3600,
                                  GetResString(kElevationText), 0, 360));
  props.push_back(Prop::MakeFloat(kHeightRow, kPatioLengthUnit, height, 0, 1, 600,
                                  GetResString(kHeightText), 1, 240));
  props.push_back(Prop::MakeCheck(kConformRow, conformToTerrain ? 1 : 0, kConformCaption));
  props.push_back(caldrix::Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  props.push_back(caldrix::Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  // Unlike the template, which has no outline to ask, the page takes the curve type and the corner
  // kind from the outline's points.
  props.push_back(Prop::MakeInt(kPointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                                GetResString(kPatioCurveTypeText)));
  props.push_back(Prop::MakeInt(kCornerTypeRow,
                                static_cast<int32_t>(outline.GetCommonPointData(kCornerSlot)),
                                Prop::kCornerType, GetResString(kCornerTypeText)));
  props.push_back(GroupRow(kBaseGroupRow, GetResString(kBaseGroupText), false));
  props.push_back(
      Prop::MakeCheck(kDefaultBaseRow, defaultBase ? 1 : 0, GetResString(kDefaultBaseText)));
  baseMaterial.GetProps(props);
  props.push_back(GroupRow(kBorderGroupRow, kBorderGroupCaption, false));
  borderMaterial.ListProps(props);
  AppendBorderRows(props, copingType, copingLength, copingHeight, copingOverhang);
  props.push_back(caldrix::Prop(kEditBorderRow, GetResString(kPatioEditBorderText), Prop::kToggle));
  props.push_back(GroupRow(kInfoGroupRow, kInfoCaption, false));
  // Area and perimeter are turned into text at the moment the list is built, so they show the
  // outline as it was then. No field stands behind them, and the field tables have no entry for
  // their ids.
  props.push_back(caldrix::Prop(kAreaRow, FormatUnitValue(kPatioAreaUnit, OutlineArea(), 0),
                                Prop::kStatic, GetResString(kPatioAreaText)));
  props.push_back(caldrix::Prop(kPerimeterRow,
                                FormatUnitValue(kPatioLengthUnit, OutlinePerimeter(), 0),
                                Prop::kStatic, GetResString(kPatioPerimeterText)));
}

// Offers the row to the materials first, then to the outline's points, the coping type and the
// field tables; the first taker ends the search. An id nobody takes returns without marking
// anything dirty, so an unknown row costs no rebuild.
void Patio::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (surfaceMaterial.SetProp(id, value, extra) || borderMaterial.SetProp(id, value, extra) ||
      baseMaterial.SetProp(id, value, extra)) {
    // Covers ids 47 to 56, the body material's block. Its texture transform is derived from the
    // values in these rows and has to be worked out again before the meshes are dressed below.
    if (id >= kBaseMaterialRow && id < kBaseMaterialRow + 10) baseMaterial.UpdateUVTransform();
    // Puts the changed material on the meshes that already exist, so they show it before the full
    // rebuild requested on the next line.
    RefreshMeshMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  // There are three outcomes: a row that is not a point row goes on to the branches below, a point
  // row that changed nothing returns without a rebuild, and a changed one falls through to
  // MarkDirty.
  if (const PointRowSet set = SetWallPointRow(kPatioPointRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (id == kCopingTypeRow) {
    copingType = static_cast<int32_t>(ParseCInteger(value));
  } else if (!kPatioFieldRows.Set(*this, id, value)) {
    return;
  }
  MarkDirty(kDirtyFull);
}

// Asks the same owners as SetProp and stops at the first that answers. For an id that none of them
// knows, this method itself leaves value as the caller passed it.
void Patio::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (surfaceMaterial.GetProp(id, value, extra) || borderMaterial.GetProp(id, value, extra) ||
      baseMaterial.GetProp(id, value, extra) || kPatioFieldRows.Get(*this, id, value) ||
      GetWallPointRow(kPatioPointRows, outline, id, value, extra))
    return;
  if (id == kCopingTypeRow) value = std::to_string(copingType);
}

PropDlg* Patio::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PatioPropDlg(selection);
}

// ---- Creation ---------------------------------------------------------------------------

void Patio::ApplyValues(const std::vector<Prop>& values, bool withOverhang) {
  surfaceMaterial.ApplyPropValues(values);
  borderMaterial.ApplyPropValues(values);
  baseMaterial.ApplyPropValues(values);
  // A row missing from the list gives back the fallback, which is the field's present value in
  // each call below. A partial list therefore changes just the rows it holds.
  auto number = [&values](int32_t id, float fallback) {
    const int index = FindPropIndex(values, id);
    return index < 0 ? fallback
                     : RowValueNumberOr(values[static_cast<size_t>(index)].value, fallback);
  };
  elevation = number(kElevationRow, elevation);
  height = number(kHeightRow, height);
  // The list number passes through a float on its way, which is exact for numbers as small as
  // these.
  copingType = static_cast<int32_t>(number(kCopingTypeRow, static_cast<float>(copingType)));
  copingHeight = number(kCopingHeightRow, copingHeight);
  copingLength = number(kCopingLengthRow, copingLength);
  if (withOverhang) copingOverhang = number(kCopingOverhangRow, copingOverhang);
  // Check rows are read as numbers, and anything above zero counts as on.
  conformToTerrain = number(kConformRow, conformToTerrain ? 1.0f : 0.0f) > 0.0f;
  defaultBase = number(kDefaultBaseRow, defaultBase ? 1.0f : 0.0f) > 0.0f;
}

void Patio::InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                            const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, true);
  ApplyValues(values, true);
  // Runs after SetFromPoints because the slots belong to the outline's points, which must exist
  // first. The value 1 in the border slot gives each edge a border; in the corner slot it selects
  // a mitre.
  outline.SetPointData(kBorderSlot, 1.0f, true);
  outline.SetPointData(kCornerSlot, 1.0f, true);
  MarkDirty(kDirtyFull);
}

// Takes the outline from another shape and, if settings are given, their values too. With an empty
// list the patio keeps its materials and measures. The comparison of type ids tells TakeOutline
// whether the source was something other than a patio.
void Patio::TakeShape(const Shape& source, int32_t sourceTypeId, const std::vector<Prop>& values) {
  TakeOutline(source, sourceTypeId != TypeId, kBorderSlot, kCornerSlot);
  // A taken-over outline keeps the overhang the patio had.
  if (!values.empty()) ApplyValues(values, false);
  MarkDirty(kDirtyFull);
}

// ---- Persistence ------------------------------------------------------------------------

void Patio::Save(PersistStream& stream) {
  // Load reads the same keys in the same sequence: base object, version, heights, the two view
  // materials, coping, terrain flag, then body and outline. A value added here needs its
  // counterpart there, with a default for designs that lack it.
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Height", height);
  surfaceMaterial.Save(stream);
  borderMaterial.Save(stream);
  SaveCoping(stream);
  stream.WriteInt("ConformToTerrain", conformToTerrain ? 1 : 0);
  SaveBaseAndOutline(stream);
}

void Patio::Load(PersistStream& stream) {
  Object::Load(stream);
  // Missing keys take the values old designs were written with, not the constructor's.
  int32_t version = 0;
  // Version stays 0 when the key is missing, so such a design counts as older than 303 and gets
  // its body material from the top material further down.
  stream.ReadInt("Version", version);
  elevation = 0.0f;
  height = 0.0f;
  stream.ReadFloat("Elevation", elevation);
  stream.ReadFloat("Height", height);
  surfaceMaterial.Load(stream);
  borderMaterial.Load(stream);
  LoadCoping(stream, 2.0f);
  int32_t value = 0;
  // The flag is on only if the key was found and is above zero; a design without the key gets a
  // flat slab, whatever the object held before.
  conformToTerrain = stream.ReadInt("ConformToTerrain", value) && value > 0;
  // Older designs dressed the body in the top material.
  LoadBaseAndOutline(stream, version >= kVersion, surfaceMaterial.perspective, kBaseMaterialRow);
}

// ---- Placement --------------------------------------------------------------------------

bool Patio::UsesAbsoluteHeight() { return !conformToTerrain && IsAbsoluteHeight(); }

Box3 Patio::GetBox3() { return model_->GetBounds(); }

// The signed area depends on which way the points run round; the absolute value makes a 10 by 20
// rectangle 200 in either direction.
float Patio::OutlineArea() const { return std::fabs(GetPolygonAreaXZ(outline.outline.points)); }

// The true closes the line from the last point to the first. For a 10 by 20 rectangle that gives
// 60; an open line would miss one side.
float Patio::OutlinePerimeter() const { return GetPolylineLength(outline.outline.points, true); }

// ---- Drawing and picking ----------------------------------------------------------------

void Patio::Draw() {
  // There may be no current pass, and then the patio is drawn as in a view that is not the plan.
  const RenderPass* pass = CurrentPass();
  const bool plan = pass && pass->kind == kPassPlan;
  // One custom plan look is enough to switch the whole slab to the flat fill, since top and border
  // are filled together.
  if (plan && (surfaceMaterial.customView || borderMaterial.customView)) {
    DrawPlanView();
  } else {
    model_->Draw(this);
  }
  accents_.Draw(&surfaceMaterial, topHeight + 1.0f);
  // Lines are offset by 1 from the top, like the accents, but take the depth negated: a top at 5
  // gives 6 for the accents and -6 here. The border line is made without regard to the coping
  // type, so the type is checked at this point to keep a patio without a border from showing one.
  if (plan) {
    // Lines go over the fills they edge.
    const float depth = -(topHeight + 1.0f);
    if (surfaceLine) surfaceLine->Draw(surfaceMaterial.planLineStyle, depth);
    if (borderLine && copingType != kCopingNone)
      borderLine->Draw(borderMaterial.planLineStyle, depth);
  }
  DrawEditOutline(editMode == kEditBorder);
}

void Patio::DrawPlanView() {
  // Both border kinds are passed because a rough border's meshes carry their own kind until
  // RefreshMeshMaterials gives them the ordinary one.
  DrawSlabPlanFill(*this, *model_, surfaceMaterial, borderMaterial, copingType == kCopingSeamless,
                   kTopKind, {kBorderKind, kRoughBorderKind}, topHeight);
}

// ---- Accents ----------------------------------------------------------------------------

bool Patio::GetAccentSurface(AccentSurfaceInfo& info) {
  return DescribeAccentSurface(info, *model_, kTopKind, topHeight);
}

void Patio::Pick(PickRecord& pick) {
  // In these modes a flat patio is picked as a plane at topHeight inside its outline, not by its
  // meshes. A draped slab has no single top height, so it goes through the model in all modes.
  const bool toolMode = pick.mode == 2 || pick.mode == 6 || pick.mode == 7;
  if (toolMode && !IsDraped()) {
    PickFlatTop(pick, *this, outline.outline, topHeight);
    return;
  }
  model_->Pick(pick, this);
  if (pick.mode == 1) accents_.HitTest(pick);
}

// The name is the file name of the top's perspective texture, so patios with the same paving share
// it; textId supplies the general word.
void Patio::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = GetFileNameOfPath(surfaceMaterial.perspective.TextureName());
}

namespace {

// The area of the mesh's faces turned up: the bottom of a floating slab is no paving.
double UpwardArea(const Mesh& mesh) {
  const MeshGeometry& g = mesh.Geometry();
  double area = 0.0;
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Point3& a = g.vertices[g.indices[i]].position;
    const Point3 n = Cross(g.vertices[g.indices[i + 1]].position - a,
                           g.vertices[g.indices[i + 2]].position - a);
    if (n.y > 0.0f) area += 0.5 * std::sqrt(static_cast<double>(Dot(n, n)));
  }
  return area;
}

}  // namespace

void Patio::AddToMaterialList(MaterialList& list) {
  double top = 0.0;
  double border = 0.0;
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    // A mesh without a material gets -1, which matches no kind, and is skipped along with the body
    // meshes.
    const int32_t kind = mesh->GetMaterial() ? mesh->GetMaterial()->type : -1;
    if (kind != kTopKind && kind != kBorderKind && kind != kRoughBorderKind) continue;
    (kind == kTopKind ? top : border) += UpwardArea(*mesh);
  }
  // What accents cover is not paved with the top material.
  for (size_t i = 0; i < accents_.Size(); ++i)
    for (const auto& piece : accents_.At(i).pieces) top -= UpwardArea(*piece);
  // Accent pieces can add up to more than the top they lie on, through rounding for instance; a
  // negative remainder becomes 0 and then produces no entry.
  top = std::max(top, 0.0);
  if (border > 0.0)
    list.AddMaterialListItem(*this, kListGroupText, kListBorderText,
                             borderMaterial.perspective.TextureName(), static_cast<float>(border),
                             kListAreaUnit, 0.0f);
  if (top > 0.0)
    list.AddMaterialListItem(*this, kListGroupText, kListTopText,
                             surfaceMaterial.perspective.TextureName(), static_cast<float>(top),
                             kListAreaUnit, 0.0f);
}

ControlCreator& GetCreatorPatio() {
  // Made on the first call and kept for the rest of the program; callers get a reference to that
  // one object.
  static KindCreator<Patio> creator("Patio");
  return creator;
}

}  // namespace caldrix
