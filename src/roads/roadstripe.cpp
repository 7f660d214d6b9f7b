/*
 * Holds a painted line's settings and carries them between the property page, the saved design and
 * the drawing. Settings arrive from the creation tool's template, from edited rows or from a
 * stream; each of these paths runs ClampValues and then marks the stripe dirty, so the lengths are
 * bounded before a rebuild is asked for. Update fills model_ and box_, which drawing and picking
 * then read without rebuilding. The first curve's closed flag decides whether the line is a loop.
 */
#include "roads/roadstripe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/fieldrows.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "roads/roadstripepage.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

constexpr int32_t kStripeAddTitleText = 6438;
constexpr int32_t kStripeEditTitleText = 6445;
constexpr int32_t kStripeOptionsText = 6229;
constexpr int32_t kStripeColorText = 6266;
constexpr int32_t kStripeTranspText = 6409;
constexpr int32_t kStripeWidthText = 6425;
constexpr int32_t kStripeLengthText = 6310;
constexpr int32_t kStripeSpacingText = 7096;
constexpr int32_t kStripeClosedText = 6265;
constexpr int32_t kStripeLengthUnit = 1;
constexpr int32_t kStripeListGroupText = 7238;
constexpr int32_t kStripeListItemText = 8201;
// New stripes are splines unless the page says otherwise.
constexpr int32_t kStripeDefaultPointType = 1;
// Object flags: the stripe is on, not of the kinds 0x4 and 0x40000.
constexpr uint32_t kStripeSetFlags = 0x2u;
constexpr uint32_t kStripeClearedFlags = 0x4u | 0x40000u;

constexpr LineShapeRows kStripeShapeRows{RoadStripe::kClosedRow, RoadStripe::kPointTypeRow};
// A number that is not finite leaves its row as it was.
constexpr FloatFieldRow<RoadStripe> kStripeNumberRows[] = {
    {RoadStripe::kTranspRow, &RoadStripe::transp},
    {RoadStripe::kWidthRow, &RoadStripe::width},
    {RoadStripe::kLengthRow, &RoadStripe::length},
    {RoadStripe::kSpacingRow, &RoadStripe::spacing}};
// One table serves both SetProp and GetProp, so a new float setting needs a line above, a row in
// AppendStripeRows and its own lines in Save and Load.
constexpr FieldRows<RoadStripe> kStripeFieldRows{{}, kStripeNumberRows, {}, {}};

// Reads a colour written as a number, dropping any fraction. The range is tested before the cast
// because converting a double that does not fit uint32_t is undefined: 4294967295 is taken,
// 4294967296 or NaN gives the fallback.
uint32_t StripeColor(const std::string& text, uint32_t fallback) {
  const double value = ParseCDouble(text);
  return std::isfinite(value) && value >= 0.0 && value <= 4294967295.0
             ? static_cast<uint32_t>(value)
             : fallback;
}

// Shared by the tool's template and the page of an existing stripe, so both show the same rows.
// The limits for width, length and spacing match ClampValues; change them together, or a value the
// page accepts is altered afterwards.
void AppendStripeRows(std::vector<Prop>& props, uint32_t color, float transp, float width,
                      float length, float spacing) {
  PutProp(props, Prop(RoadStripe::kOptionsGroupRow, GetResString(kStripeOptionsText),
                      Prop::kGroup, "1", "RoadStripe"));
  PutProp(props, Prop::MakeColor(RoadStripe::kColorRow, color, GetResString(kStripeColorText)));
  PutProp(props, Prop::MakeFloat(RoadStripe::kTranspRow, 0, transp, 0, 0.0f, 80.0f,
                                 GetResString(kStripeTranspText)));
  PutProp(props, Prop::MakeFloat(RoadStripe::kWidthRow, kStripeLengthUnit, width, 1, 0.5f, 120.0f,
                                 GetResString(kStripeWidthText)));
  PutProp(props, Prop::MakeFloat(RoadStripe::kLengthRow, kStripeLengthUnit, length, 0, 1.0f,
                                 600.0f, GetResString(kStripeLengthText)));
  PutProp(props, Prop::MakeFloat(RoadStripe::kSpacingRow, kStripeLengthUnit, spacing, 0, 0.0f,
                                 600.0f, GetResString(kStripeSpacingText)));
}

}  // namespace

RoadStripe::RoadStripe(const ObjectRef& handle)
    : Object(handle), model_(std::make_unique<Model>("RoadStripe")) {
  model_->AddRef();
  model_->ResetRoot();
  outline.allowHoles = false;
  flags = (flags | kStripeSetFlags) & ~kStripeClearedFlags;
}

// Defined here, where Model is a complete type, as the unique_ptr member needs to delete it; the
// header only declares the class.
RoadStripe::~RoadStripe() = default;

// The finite test comes first because std::clamp hands NaN back unchanged. An infinite width
// therefore becomes 4, not 120, while a finite 500 becomes 120.
void RoadStripe::ClampValues() {
  // A dash walk must advance: lengths below the page's least would walk for ever.
  width = std::clamp(std::isfinite(width) ? width : 4.0f, 0.5f, 120.0f);
  length = std::clamp(std::isfinite(length) ? length : kDefaultLength, 1.0f, 600.0f);
  spacing = std::clamp(std::isfinite(spacing) ? spacing : kDefaultSpacing, 0.0f, 600.0f);
  if (!std::isfinite(transp)) transp = 0.0f;
}

void RoadStripe::SetupFromPoints(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types, bool closed) {
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // The template must have its rows before they are read. A number row not found reads as 0, which
  // ClampValues turns into width 0.5 or length 1, while spacing 0 stays and means a solid line.
  BuildPropTemplate();
  const std::vector<Prop>& values = GetPropTemplate(TypeId);
  const int colorRow = FindPropIndex(values, kColorRow);
  color = colorRow < 0 ? 0xFFFFFFFFu
                       : StripeColor(values[static_cast<size_t>(colorRow)].value, 0xFFFFFFFFu);
  transp = GetPropValueFloat(values, kTranspRow, 0.0f);
  width = GetPropValueFloat(values, kWidthRow, 0.0f);
  length = GetPropValueFloat(values, kLengthRow, 0.0f);
  spacing = GetPropValueFloat(values, kSpacingRow, 0.0f);
  ClampValues();
  MarkDirty(kDirtyFull);
}

// Only the outline is taken over; colour, sizes and transparency stay the stripe's own. The hole
// rule is set again after the copy, and holes that came with the source are dropped.
void RoadStripe::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                           const std::vector<Prop>& /*values*/) {
  outline.CopyFrom(source, 0);
  outline.allowHoles = false;
  outline.RemoveHoles();
  MarkDirty(kDirtyFull);
}

// ---- Properties -------------------------------------------------------------------------------

void RoadStripe::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; later calls return here, so settings changed on the tool's page
  // survive and no row is added twice.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kStripeAddTitleText, kNameText), Prop::kTitle));
  AppendStripeRows(props, 0xFFFFFFFFu, 10.0f, 4.0f, kDefaultLength, kDefaultSpacing);
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      kStripeDefaultPointType);
  RegisterPropTemplate(TypeId, &props);
}

void RoadStripe::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kStripeEditTitleText, kNameText), Prop::kTitle));
  AppendStripeRows(props, color, transp, width, length, spacing);
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  PutProp(props, Prop::MakeCheck(kClosedRow, closed ? 1 : 0, GetResString(kStripeClosedText)));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      outline.GetCommonPointType());
  AppendLengthInfoRows(props, kInfoGroupRow, kLengthInfoRow, "RoadStripe",
                       outline.outline.GetLength());
}

// The outline's rows are tried first, then colour, then the number table. An unchanged shape row
// or an id that no table takes returns early and so causes no rebuild; other edits are clamped and
// mark the stripe dirty.
void RoadStripe::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (const PointRowSet set = SetLineShapeRow(kStripeShapeRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (id == kColorRow) {
    color = StripeColor(value, color);
  } else if (!kStripeFieldRows.Set(*this, id, value)) {
    return;
  }
  ClampValues();
  MarkDirty(kDirtyFull);
}

void RoadStripe::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetLineShapeRow(kStripeShapeRows, outline, id, value, extra) ||
      kStripeFieldRows.Get(*this, id, value))
    return;
  if (id == kColorRow) value = std::to_string(color);
}

PropDlg* RoadStripe::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RoadStripePropDlg(selection);
}

// ---- Persistence ------------------------------------------------------------------------------

void RoadStripe::Save(PersistStream& stream) {
  Object::Save(stream);
  // The file holds red and blue the other way round from memory: 0x000000FF, red here, is written
  // as 16711680. Load swaps them back.
  stream.WriteText("Color", std::to_string(SwapRedBlue(color)));
  stream.WriteFloat("Transp", transp);
  stream.WriteFloat("Width", width);
  stream.WriteFloat("Length", length);
  stream.WriteFloat("Spacing", spacing);
  outline.SaveCurves(stream);
}

void RoadStripe::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string text;
  color = stream.ReadText("Color", text) ? SwapRedBlue(StripeColor(text, 0xFFFFFFFFu))
                                          : 0xFFFFFFFFu;
  // A design without the key is opaque, though new stripes get 10.
  transp = 0.0f;
  stream.ReadFloat("Transp", transp);
  // Each field gets its default before the read, so a missing key leaves that default instead of
  // the object's earlier value.
  width = 4.0f;
  stream.ReadFloat("Width", width);
  length = kDefaultLength;
  stream.ReadFloat("Length", length);
  spacing = kDefaultSpacing;
  stream.ReadFloat("Spacing", spacing);
  ClampValues();
  outline.curves.Clear();
  outline.LoadCurves(stream);
  outline.RemoveHoles();
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------------

void RoadStripe::Draw() {
  if (ShowsEditMarkers()) DrawOutline(*this, outline, true);
  const RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) {
    model_->Draw(this);
    return;
  }
  // In the plan the paint goes over the ground fills it lies on (a road's, a patio's), as
  // their edge lines do.
  std::vector<Mesh*> meshes;
  if (model_->Root()) model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  // The depth lies one unit beyond the top of the box: maxY 9 gives -10, an empty box -1.
  const float depth = -((box_.IsEmpty() ? 0.0f : box_.maxY) + 1.0f);
  for (const Mesh* mesh : meshes) DrawMesh(*mesh, this, nullptr, nullptr, Matrix::Identity, depth);
}

void RoadStripe::DrawSorted() { model_->DrawSorted(this); }

Box2 RoadStripe::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

void RoadStripe::Pick(PickRecord& pick) {
  // In mode 1 the line itself is tested before the painted mesh, which has nothing to hit in the
  // gaps between dashes.
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  model_->Pick(pick, this);
}

void RoadStripe::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void RoadStripe::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name.clear();
}

void RoadStripe::AddToMaterialList(MaterialList& list) {
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  // The centre line's full length is listed, gaps included: an open 500 inch line with default
  // dashes counts 500, though only 120 + 20 inches are painted.
  list.AddMaterialListItem(*this, kStripeListGroupText, kStripeListItemText, "",
                           GetPolylineLength(outline.outline.points, closed), kStripeLengthUnit,
                           0.0f);
}

// A move needs a full rebuild because the heights are sampled from the ground under the stripe;
// shifting the finished mesh would keep the heights of the old place.
void RoadStripe::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorRoadStripe() {
  static KindCreator<RoadStripe> creator("RoadStripe");
  return creator;
}

}  // namespace caldrix
