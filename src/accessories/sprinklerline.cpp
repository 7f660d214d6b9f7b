/*
 * Keeps a run of points as a shape and derives from it, in Update, the polyline on the ground, its
 * length, its box and the wide line that draws it. The tool, another object's shape, a file or a
 * new matrix change only the source data and mark the object fully dirty. Drawing, plan bounds,
 * picking and the materials list then read what the last Update left. The creator fills the
 * property template from which a new line takes its style, so the template has to be built before
 * the tool sets a line up.
 */
#include "accessories/sprinklerline.h"

#include <utility>

#include "accessories/sprinklerlinepage.h"
#include "accessories/sprinklerrows.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "outline/shaperows.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kSprinklerAddTitleText = 6438;
constexpr uint32_t kSprinklerEditTitleText = 6445;
constexpr uint32_t kSprinklerViewMask = 3;
// Used for both the length row and the materials list, so the two show the same kind of length.
constexpr int32_t kSprinklerLengthUnit = 1;
constexpr float kSprinklerKeepHeights = 9999999.0f;
// The object's capability bits that a pipe on the ground does not offer: shadows, plan
// shadow and snow.
constexpr uint32_t kSprinklerClearedFlags = 0x2 | 0x4 | 0x40000 | 0x200000;
// The template's plan line: 2 inches wide.
constexpr const char* kSprinklerTemplateStyle = "1,2.0000,1,C4290141193,0";

constexpr SprinklerRows kLineSharedRows{SprinklerLine::kProductRow, SprinklerLine::kLineStyleRow};

// Shared by the tool's template and the page of a placed line, so both offer the same rows in the
// same order. The template passes type 0 with "0"; a placed line passes its points' common type
// with "1".
void AddSprinklerRows(std::vector<Prop>& props, const std::string& style, int32_t pointType,
                      const char* pointTypeExtra) {
  props.push_back(Prop(SprinklerLine::kLineStyleRow, style, Prop::kLineStyle, "0"));
  props.push_back(Prop(SprinklerLine::kEditPointsRow, GetResString(6286), Prop::kToggle));
  props.push_back(Prop(SprinklerLine::kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(Prop::MakeInt(SprinklerLine::kPointTypeRow, pointType, Prop::kCurveType,
                                GetResString(6121), pointTypeExtra));
}

class CreatorSprinklerLine : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new SprinklerLine(handle); }
  int32_t GetTypeId() const override { return SprinklerLine::TypeId; }
  const char* GetTypeName() const override { return "SprinklerLine"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(SprinklerLine::TypeId);
    // The list is the shared template itself, not a copy, so a second build would append every row
    // again without this test.
    if (!props.empty()) return;
    props.push_back(Prop(SprinklerLine::kTitleRow,
                         FormatResString(kSprinklerAddTitleText, SprinklerLine::kNameText),
                         Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(Prop(SprinklerLine::kOptionsGroupRow, GetResString(6229), Prop::kGroup, "1",
                         "SprinklerLine"));
    AddSprinklerRows(props, kSprinklerTemplateStyle, 0, "0");
    RegisterPropTemplate(SprinklerLine::TypeId, &props);
  }
};

}  // namespace

ControlCreator& GetCreatorSprinklerLine() {
  static CreatorSprinklerLine creator;
  return creator;
}

SprinklerLine::SprinklerLine(const ObjectRef& handle) : Object(handle) {
  viewMask = kSprinklerViewMask;
  // Clears just these four bits and leaves the other flags as the base constructor set them.
  flags &= ~kSprinklerClearedFlags;
  outline.allowHoles = false;
}

// Defined here because the header only forward declares WideLine, and the unique_ptr member needs
// the complete type to delete it.
SprinklerLine::~SprinklerLine() = default;

void SprinklerLine::InitFromTool(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  const int style = FindPropIndex(props, kLineStyleRow);
  // A negative index means the template has no line style row; the style is then parsed from empty
  // text instead of reading outside the list.
  LineStyleFromText(lineStyle, style < 0 ? std::string() : props[static_cast<size_t>(style)].value);
  outline.SetFromPoints(Matrix::Identity, points, types, false);
  MarkDirty(kDirtyFull);
}

void SprinklerLine::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                              const std::vector<Prop>& values) {
  // The copy comes first: the flag is set again and the holes removed afterwards, so nothing
  // brought over from the source shape can undo either.
  outline.CopyFrom(shape, 0);
  outline.allowHoles = false;
  outline.RemoveHoles();
  // The open line still covers the whole former loop.
  if (!outline.curves.empty()) outline.curves[0]->SetClosed(false, true);
  // With no values given, the line keeps the style it already has.
  if (!values.empty()) {
    const int style = FindPropIndex(values, kLineStyleRow);
    LineStyleFromText(lineStyle,
                      style < 0 ? std::string() : values[static_cast<size_t>(style)].value);
  }
  MarkDirty(kDirtyFull);
}

// ---- Persistence ---------------------------------------------------------------------------

void SprinklerLine::Save(PersistStream& stream) {
  // Load reads in this same order: base object, version, line style, curves, product. A new field
  // has to be added at the same place in both.
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  outline.SaveCurves(stream);
  stream.WriteString("Product", product);
}

void SprinklerLine::Load(PersistStream& stream) {
  Object::Load(stream);
  stream.ReadValue("Version");
  // Copied out of the stream before LoadCurves reads on, since value() belongs to the latest read.
  // A missing entry gives empty text, as it does for the product below.
  const std::string style = stream.ReadValue("LineStyle") ? stream.value() : std::string();
  outline.LoadCurves(stream);
  outline.allowHoles = false;
  product = stream.ReadValue("Product") ? stream.value() : std::string();
  LineStyleFromText(lineStyle, style);
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void SprinklerLine::GetProps(std::vector<Prop>& props) {
  // The title goes in only when the list arrives empty; a caller that already has rows keeps its
  // own beginning.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kSprinklerEditTitleText, kNameText),
                       Prop::kTitle);
  PutProp(props, Prop(kOptionsGroupRow, GetResString(6229), Prop::kGroup, "1", "SprinklerLine"));
  // Shows the length from the last Update, so an edit appears here only after the rebuild.
  PutProp(props, Prop(kLengthRow, FormatUnitValue(kSprinklerLengthUnit, length, 0), Prop::kStatic,
                      GetResString(6310)));
  PutProp(props, Prop(kProductRow, product, Prop::kString, GetResString(9301)));
  // Collected in a list of their own because the helper appends directly, while rows for this page
  // have to go through PutProp.
  std::vector<Prop> rows;
  AddSprinklerRows(rows, LineStyleToText(lineStyle), outline.GetCommonPointType(), "1");
  for (Prop& row : rows) PutProp(props, std::move(row));
}

void SprinklerLine::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetSprinklerRow(kLineSharedRows, product, lineStyle, id, value)) return;
  // The -1 matches none of this line's rows, which run from 11 to 18.
  GetLineShapeRow({-1, kPointTypeRow}, outline, id, value, extra);
}

void SprinklerLine::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (SetSprinklerRow(kLineSharedRows, *this, product, lineStyle, id, value)) return;
  switch (id) {
    case kPointTypeRow:
      // The type every point has already changes nothing.
      if (!extra && !value.empty() && outline.GetCommonPointType() == ParseCInteger(value)) return;
      // Reached for a different type, for empty text or whenever `extra` is given. If the outline
      // refuses the text, the method returns without marking a rebuild. With common type 0, the
      // text "0" and no `extra`, the test above has already returned.
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* SprinklerLine::CreatePropDlg(const std::vector<Object*>& selection) {
  return new SprinklerLinePropDlg(selection);
}

void SprinklerLine::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name.clear();
}

// ---- Rebuild and drawing -------------------------------------------------------------------

void SprinklerLine::Update() {
  // The line follows the terrain point by point.
  outline.UpdatePolyline(1, 0.0f);
  // Read after UpdatePolyline, as the length, box and plan line below all use the polyline it
  // builds. Only the first curve decides whether the line is closed, and a shape without curves
  // counts as open.
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  length = GetPolylineLength(outline.outline.points, closed);
  // Starts again from an empty box; adding to the old one could only enlarge it, never follow a
  // line that became shorter.
  box = Box3{};
  for (const Point3& p : outline.outline.points) box.AddPoint(p);
  // A new object each time, so changes of style, points or closing reach the drawn line only
  // through Update.
  planLine_ = std::make_unique<WideLine>(lineStyle, outline.outline, closed, kSprinklerKeepHeights,
                                         0.0f, false);
  planLine_->BuildGeometry();
}

void SprinklerLine::Draw() {
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  const bool walkthrough = GetSceneServices().IsWalkthrough();
  // Ordinary passes are the non-perspective ones without sub-pass bits. The other case below needs
  // a mask of exactly kRenderInteractive and no walkthrough.
  const bool ordinary = pass->kind != kPassPerspective && (pass->mask & kRenderSubPassMask) == 0;
  if (planLine_ && (ordinary || (!walkthrough && pass->mask == kRenderInteractive)))
    planLine_->Draw(lineStyle, -(box.IsEmpty() ? 0.0f : box.maxY + 1.0f));
  if (ShowsEditMarkers()) DrawOutline(*this, outline);
}

Box2 SprinklerLine::GetPlanBounds(RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  return outline.outline.GetScreenRect(static_cast<int32_t>(pass.passNumber), view);
}

// Stores the matrix only; the polyline, box and plan line stay at the old place until the next
// Update.
void SprinklerLine::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void SprinklerLine::Pick(PickRecord& pick) {
  // Selection picks (modes 1 and 2 here) see the line; placement and surface probes do not.
  if (pick.mode != 1 && pick.mode != 2) return;
  PickNearOutline(pick, *this, outline.outline, 0.0f, -1);
}

void SprinklerLine::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGroupText = 6069;
  constexpr int32_t kItemText = 6104;
  list.AddMaterialListItem(*this, kGroupText, kItemText, product, outline.outline.GetLength(),
                           kSprinklerLengthUnit, 0.0f);
}

}  // namespace caldrix
