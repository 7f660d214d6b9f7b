/*
 * Implements the plan outline object, open or closed, with its fill material, transparency and
 * line style, and builds the creation templates of its derived kinds. Creation tools hand a
 * template's rows to InitFromPoints or InitFromCurve, which set the look and the points and mark
 * the object dirty. Update turns the points into a polyline, then into bounds and a drawable look,
 * which Draw and Pick use. The property methods reach the same fields through FillRows.
 */
#include "drawing/cadshape.h"

#include <cmath>

#include "drawing/cadshapepage.h"
#include "drawing/outlinerows.h"
#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "scene/planshadows.h"
#include "view/outlinedrawing.h"
#include "view/view.h"

namespace caldrix {

namespace {

// Ids of texts in the string table, for titles, group headings and row captions.
constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kGroupText = 6229;
constexpr uint32_t kMaterialCaption = 6321;
constexpr uint32_t kMaterialGroupCaption = 5305;
constexpr uint32_t kOutlineGroupText = 6233;
constexpr uint32_t kClosedCaption = 6265;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kCurveTypeItems = 6121;
constexpr uint32_t kInfoGroupText = 1928;
constexpr uint32_t kAreaCaption = 6248;
constexpr uint32_t kPerimeterCaption = 6358;
constexpr uint32_t kCreationGroupText = 6271;
// The material chooser's kind and the slot's option bits (offsets offered).
constexpr int32_t kChooserKind = 3;
// Unit codes for FormatUnitValue: this one for the area row, the next for the perimeter.
constexpr int32_t kAreaUnit = 9;
constexpr int32_t kLengthUnit = 1;

// The fill material and line style of a new outline from a creation template's values.
void ApplyLookValues(ObjectMaterial& material, LineStyle& style, const std::vector<Prop>& values) {
  material.ApplyPropValues(values);
  // Comes after the values are applied, since the transform is worked out from them.
  material.UpdateUVTransform();
  // The lookup gives null when the values hold no line style row, so an empty text is passed on in
  // its place.
  const std::string* text = FindRowValueOf(values, CadShape::kLineStyleProp);
  LineStyleFromText(style, text ? *text : std::string());
}

}  // namespace

// Derived kinds construct through here too, so the base receives CadShape's TypeId even for a pie;
// the kind itself is told by the virtual GetTypeId.
CadShape::CadShape(const ObjectRef& handle) : FilledOutline(handle, TypeId, kDefaultTexture) {}

CadShape::~CadShape() = default;

// Uses the same row id, folders, captions and chooser kind as the material row of the templates
// below, so keep the two in step. The owner's type id is the caller's choice.
void CadShape::SetUpMaterial(ObjectMaterial& slot, int32_t ownerTypeId) {
  slot.basePropId = kMaterialProp;
  slot.ownerTypeId = ownerTypeId;
  slot.libraryFolders = kMaterialFolders;
  slot.caption = GetResString(kMaterialCaption);
  slot.chooserText = GetResString(kMaterialGroupCaption);
  slot.chooserKind = kChooserKind;
  slot.optionBits = ObjectMaterial::kOffsetRows;
}

// ---- Templates ----------------------------------------------------------------------------

void CadShape::BuildPropTemplate() {
  // The list is held by reference and filled in place. Rows already in it mean an earlier call did
  // the work, so a repeated call adds nothing.
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  AppendObjectTemplate(props);
  PutProp(props, Prop(kGroupProp, GetResString(kGroupText), Prop::kGroup, "1", "CadShape"));
  AddMaterialProp(kMaterialProp, kDefaultTexture, kMaterialFolders, GetResString(kMaterialCaption),
                  GetResString(kMaterialGroupCaption), props, TypeId, kChooserKind);
  PutProp(props, MakeTransparencyRow(kTransparencyProp, 0.0f));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, kDefaultLineStyle));
  PutProp(props,
          Prop(kOutlineGroupProp, GetResString(kOutlineGroupText), Prop::kGroup, "1", "CadShape"));
  PutProp(props, Prop::MakeSimple(kEditPointsProp, Prop::kToggle, GetResString(kEditPointsText)));
  PutProp(props, Prop::MakeSimple(kShapeOptionsProp, Prop::kShapeOptions, ""));
  PutProp(props,
          Prop(kCurveTypeProp, "1", Prop::kCurveType, GetResString(kCurveTypeItems), "", "0"));
  // Registered last, once the list has its rows. A pointer to the list is handed over, not a copy
  // made here.
  RegisterPropTemplate(TypeId, &props);
}

// Ticks are kept as text: true gives "1" and false gives "0".
Prop CadShapeOption(int32_t id, bool ticked, uint32_t captionText) {
  return Prop(id, ticked ? "1" : "0", Prop::kCheck, GetResString(captionText), "", "0");
}

// Follows the plan of BuildPropTemplate, with the kind choosing its optional rows: material,
// transparency and curve type can each be left out. The list is filled once per type id.
void CadShape::BuildKindTemplate(const CadShapeKind& kind) {
  std::vector<Prop>& props = GetPropTemplate(kind.typeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kind.titleText), kTitleProp));
  // The creation group comes before the look, and a kind without options, such as the rectangle,
  // gets no empty heading.
  if (!kind.creationOptions.empty()) {
    PutProp(props, Prop(kCreationGroupProp, GetResString(kCreationGroupText), Prop::kGroup, "1",
                        kind.typeName));
    for (const Prop& option : kind.creationOptions) PutProp(props, option);
  }
  PutProp(props, Prop(kGroupProp, GetResString(kGroupText), Prop::kGroup, "1", kind.typeName));
  if (kind.material)
    AddMaterialProp(kMaterialProp, kDefaultTexture, kMaterialFolders,
                    GetResString(kMaterialCaption), GetResString(kMaterialGroupCaption), props,
                    TypeId, kChooserKind);
  if (kind.transparency)
    PutProp(props, MakeTransparencyRow(kTransparencyProp, kind.transparencyDefault));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, kDefaultLineStyle, kind.noLineFlag));
  // A kind may name its own unit for the outline group; null falls back to the type name.
  PutProp(props, Prop(kOutlineGroupProp, GetResString(kOutlineGroupText), Prop::kGroup, "1",
                      kind.outlineGroupUnit ? kind.outlineGroupUnit : kind.typeName));
  PutProp(props, Prop::MakeSimple(kEditPointsProp, Prop::kToggle, GetResString(kEditPointsText)));
  PutProp(props, Prop::MakeSimple(kShapeOptionsProp, Prop::kShapeOptions, ""));
  if (kind.curveType)
    PutProp(props,
            Prop(kCurveTypeProp, "1", Prop::kCurveType, GetResString(kCurveTypeItems), "", "0"));
  RegisterPropTemplate(kind.typeId, &props);
}

// ---- Set-up -------------------------------------------------------------------------------

void CadShape::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                              bool closed, float transparency, const std::vector<Prop>& values) {
  // The steps up to the dirty mark set every part of a new object: priority, look, points and
  // transparency. Update later builds the polyline and bounds from them.
  AssignRenderPriority();
  ApplyLookValues(material, lineStyle, values);
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // NaN or infinity would spread into drawing and the pick test, so it becomes 0; a finite value
  // is kept as given.
  Transparency = std::isfinite(transparency) ? transparency : 0.0f;
  MarkDirty(kDirtyFull);
}

// Does the same as InitFromPoints for points that carry their own handles, such as the arc of a
// pie. They are copied into a Curve because SetFromCurve takes one.
void CadShape::InitFromCurve(const std::vector<CurvePoint>& curve, bool closed, float transparency,
                             const std::vector<Prop>& values) {
  AssignRenderPriority();
  ApplyLookValues(material, lineStyle, values);
  Curve source;
  source.points.assign(curve.begin(), curve.end());
  source.closed = closed;
  outline.SetFromCurve(Matrix::Identity, source, closed, 1);
  Transparency = std::isfinite(transparency) ? transparency : 0.0f;
  MarkDirty(kDirtyFull);
}

// Takes over another object's outline and allows holes in it. With empty `values` the present look
// and transparency stay; otherwise both are replaced, with transparency falling back to 0 when its
// row is missing. The render priority is left alone.
void CadShape::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                         const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  outline.allowHoles = true;
  if (!values.empty()) {
    ApplyLookValues(material, lineStyle, values);
    Transparency = GetPropValueFloat(values, kTransparencyProp, 0.0f);
  }
  MarkDirty(kDirtyFull);
}

// ---- Persistence --------------------------------------------------------------------------

void CadShape::Save(PersistStream& stream) {
  SaveRecordHead(stream, kFileVersion);
  SaveRecordTail(stream);
}

// Reads head then tail, the order in which Save writes them. The dirty mark lets Update rebuild
// the polyline, bounds and look from what was read.
void CadShape::Load(PersistStream& stream) {
  LoadRecordHead(stream);
  LoadRecordTail(stream);
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void CadShape::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a caller that has already put rows there gets no
  // second one.
  if (props.empty())
    PutProp(props,
            Prop::MakeSimple(kTitleProp, Prop::kTitle, FormatResString(kEditTitleText, kNameText)));
  PutProp(props, Prop(kGroupProp, GetResString(kGroupText), Prop::kGroup, "1", "CadShape"));
  FillRows().PutFillRows(props);
  PutProp(props,
          Prop(kOutlineGroupProp, GetResString(kOutlineGroupText), Prop::kGroup, "1", "CadShape"));
  PutProp(props,
          Prop::MakeCheck(kClosedProp, IsClosed() ? 1 : 0, GetResString(kClosedCaption), "0"));
  PutProp(props, Prop::MakeSimple(kEditPointsProp, Prop::kToggle, GetResString(kEditPointsText)));
  PutProp(props, Prop::MakeSimple(kShapeOptionsProp, Prop::kShapeOptions, ""));
  PutProp(props, Prop::MakeInt(kCurveTypeProp, outline.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kCurveTypeItems), "1"));
  // Uses the virtual type name, so this group is "CadPie" for a pie, while the groups above are
  // "CadShape" for derived kinds too.
  PutProp(props,
          Prop(kInfoGroupProp, GetResString(kInfoGroupText), Prop::kGroup, "0", GetTypeName()));
  // An open outline encloses nothing, so its area row stays on the page with an empty value.
  const std::string area =
      IsClosed() ? FormatUnitValue(kAreaUnit, GetPolygonAreaXZ(outline.outline.points), 1) : "";
  PutProp(props, Prop(kAreaProp, area, Prop::kStatic, GetResString(kAreaCaption)));
  PutProp(props,
          Prop(kPerimeterProp, FormatUnitValue(kLengthUnit, outline.outline.GetPlanLength(), 0),
               Prop::kStatic, GetResString(kPerimeterCaption)));
}

// FilledOutlineRows has fixed ids for these two rows, while the closed and curve type ids are
// passed in by FillRows. Renumbering one side alone would send values to the wrong row, so the
// build stops instead.
static_assert(CadShape::kTransparencyProp == FilledOutlineRows::kTransparencyRow &&
              CadShape::kLineStyleProp == FilledOutlineRows::kLineStyleRow);

// Shared by GetProps, GetProp and SetProp, so showing, reading and writing a row use the same
// fields. The values are matched by position; keep their order.
FilledOutlineRows CadShape::FillRows() {
  return {material, Transparency, lineStyle, outline, kClosedProp, kCurveTypeProp};
}

void CadShape::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  FillRows().Get(id, value, extra);
}

void CadShape::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  FillRows().Set(*this, id, value, extra);
}

// Nothing here keeps the new page, so it belongs to the caller.
PropDlg* CadShape::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadShapePropDlg(selection);
}

// ---- Update and drawing -------------------------------------------------------------------

void CadShape::Update() {
  // The order matters: the bounds are measured on the fresh polyline, and the look is built from
  // both. The line style enters the bounds, so changing it calls for an Update just as moving a
  // point does.
  outline.UpdatePolyline(0, 0.0f);
  Bounds = OutlineLook::OutlineBounds(outline.outline, lineStyle);
  look.Rebuild(outline.outline, IsClosed(), Transparency, material, Bounds);
}

void CadShape::Draw() {
  RenderPass* pass = CurrentPass();
  // Draws nothing without a current pass or in a pass other than the plan's.
  if (!pass || pass->kind != kPassPlan) return;
  look.Draw(outline.outline, lineStyle, Transparency, material, DisplayElevation, DisplayOpacity);
  // Follows the fill and border, so that the selection frame is drawn after them.
  if (ShowsSelectionFrame()) DrawOutline(*this, outline);
}

Box2 CadShape::GetPlanBounds(RenderPass& pass) {
  return OutlineLook::ScreenRect(outline.outline, pass);
}

void CadShape::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  // Only a plain CadShape gets a text id. A derived kind gets 0 with the name left empty, so the
  // caller must be ready for neither.
  textId = GetTypeId() == TypeId ? static_cast<int32_t>(kNameText) : 0;
}

// ---- Picking ------------------------------------------------------------------------------

void CadShape::Pick(PickRecord& pick) {
  // The last argument is true only for a closed outline whose fill still shows: a transparency of
  // 99 passes, 100 does not.
  OutlineLook::Pick(pick, *this, outline.outline, Bounds, IsClosed() && Transparency < 100.0f);
}

// The creator is built on the first call and lives until the program ends; callers get a reference
// and must not delete it.
ControlCreator& GetCreatorCadShape() {
  static KindCreator<CadShape> creator("CadShape");
  return creator;
}

}  // namespace caldrix
