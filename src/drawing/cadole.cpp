/*
 * Keeps an embedded document on the plan as a rectangle with position, size, angle and flips, and
 * draws its picture through the embed shader with a border line. Property edits, transforms and
 * Load change the plain fields and mark the object dirty; Update then derives the corners,
 * outline_, Bounds, border_ and shadow_ that drawing and picking rely on. Without an item Update
 * and Draw return at once. Angle is in degrees and runs against Matrix::RotateY, hence the minus
 * signs.
 */
#include "drawing/cadole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "drawing/cadolepage.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "materials/objectmaterial.h"
#include "mesh/meshbuilder.h"
#include "objects/kindcreator.h"
#include "objects/pivotmoves.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/textures/embedtex.h"
#include "scene/planshadows.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kOleEditTitleText = 6445;
constexpr uint32_t kOleGroupText = 6229;
constexpr uint32_t kOleWidthCaption = 6425;
constexpr uint32_t kOleHeightCaption = 6303;
constexpr uint32_t kOleAngleCaption = 6244;
constexpr uint32_t kOleTranspCaption = 6409;
constexpr uint32_t kOleFlipHorizCaption = 6542;
constexpr uint32_t kOleFlipVertCaption = 6543;
constexpr uint32_t kOleAspectCaption = 6320;
constexpr uint32_t kOleTranspBackCaption = 6694;
constexpr uint32_t kOleOpenCaption = 7074;
constexpr int kOleEmbedShader = 116;
// How the embed program fades the picture's near-white background: with the transparent
// background, and without.
constexpr float kOleClearBackground = 2.996f;
constexpr float kOleSolidBackground = 10.0f;
constexpr double kOleDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr float kOleTurn = 2.0f * 3.14159265358979323846f;

// Angle is stored and shown in degrees, while the matrix calls and the shader call take radians.
float OleRadians(float degrees) { return static_cast<float>(degrees / kOleDegreesPerRadian); }
float OleDegrees(float radians) { return static_cast<float>(radians * kOleDegreesPerRadian); }

// Gives the fallback when no characters were consumed or the value is not finite, so a bad entry
// passed to SetProp keeps the present value.
float OleNumber(const std::string& text, float fallback) {
  size_t consumed = 0;
  const double number = ParseCDouble(text, &consumed);
  return consumed == 0 ? fallback : FiniteOr(static_cast<float>(number), fallback);
}

// Brings an angle into the range from 0 up to, but not including, a full turn. Large values are
// cut by fmod first, so the loops take only a few steps; fmod keeps the sign, which the first loop
// then removes. Minus 90 degrees becomes 270, and a value that is not finite becomes 0.
float OleWrapTurn(float radians) {
  radians = FiniteOr(radians, 0.0f);
  if (std::fabs(radians) > 2.0f * kOleTurn) radians = std::fmod(radians, kOleTurn);
  while (radians < 0.0f) radians += kOleTurn;
  while (radians >= kOleTurn) radians -= kOleTurn;
  return radians;
}

// Slot 0 of an undo record: the width and height that went with a value.
bool TakeOleSize(const PropExtra* extra, std::array<float, 2>& size) {
  // A record too short for both numbers is refused and `size` stays as it was; SetProp then works
  // out the second side itself.
  if (!extra || extra->buffers.empty() || extra->buffers[0].size() < sizeof(size)) return false;
  std::memcpy(size.data(), extra->buffers[0].data(), sizeof(size));
  return true;
}

// Counterpart of TakeOleSize. Width and height are kept together because an edit of one can change
// the other while the aspect is held, and an undo has to bring back both.
void KeepOleSize(PropExtra* extra, const std::array<float, 2>& size) {
  if (!extra) return;
  if (extra->buffers.empty()) extra->buffers.emplace_back();
  extra->buffers[0].resize(sizeof(size));
  std::memcpy(extra->buffers[0].data(), size.data(), sizeof(size));
}

// Serves the creation template as well as the page of a placed object. The open button is added
// only for placed objects, and the line style row gets different options there.
void PutOleRows(std::vector<Prop>& props, const CadOle& ole, bool forObjects) {
  PutProp(props,
          Prop(CadOle::kGroupProp, GetResString(kOleGroupText), Prop::kGroup, "1", "CadOle"));
  PutProp(props, Prop::MakeFloat(CadOle::kWidthProp, 1, ole.Size[0], 2, 1.0f, CadOle::kMaxSize,
                                 GetResString(kOleWidthCaption), 1.0f, CadOle::kMaxSize));
  PutProp(props, Prop::MakeFloat(CadOle::kHeightProp, 1, ole.Size[1], 2, 1.0f, CadOle::kMaxSize,
                                 GetResString(kOleHeightCaption), 1.0f, CadOle::kMaxSize));
  PutProp(props, Prop::MakeFloat(CadOle::kAngleProp, 3, ole.Angle, 2, 0.0f, 360.0f,
                                 GetResString(kOleAngleCaption), 0.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(CadOle::kTransparencyProp, 0, ole.Transp, 0, 0.0f,
                                 CadOle::kMaxTransparency, GetResString(kOleTranspCaption), 0.0f,
                                 CadOle::kMaxTransparency));
  PutProp(props, Prop::MakeCheck(CadOle::kFlipHorizProp, ole.FlipHoriz ? 1 : 0,
                                 GetResString(kOleFlipHorizCaption)));
  PutProp(props, Prop::MakeCheck(CadOle::kFlipVertProp, ole.FlipVert ? 1 : 0,
                                 GetResString(kOleFlipVertCaption)));
  PutProp(props, Prop::MakeCheck(CadOle::kAspectProp, ole.Aspect ? 1 : 0,
                                 GetResString(kOleAspectCaption)));
  PutProp(props, Prop::MakeCheck(CadOle::kTranspBackProp, ole.TranspBack ? 1 : 0,
                                 GetResString(kOleTranspBackCaption)));
  if (forObjects)
    PutProp(props, Prop(CadOle::kOpenProp, GetResString(kOleOpenCaption), Prop::kButton, "0,2"));
  PutProp(props, Prop(CadOle::kLineStyleProp, LineStyleToText(ole.lineStyle), Prop::kLineStyle,
                      forObjects ? "1,1,2" : "1"));
}

// The border gets this empty material because the picture, not the outline, fills the rectangle.
const ObjectMaterial& NoFill() {
  static const ObjectMaterial material;
  return material;
}

}  // namespace

ControlCreator& GetCreatorCadOle() {
  static KindCreator<CadOle> creator("CadOle");
  return creator;
}

// The texture exists from construction on, so Update and Draw use texture_ without a null check.
CadOle::CadOle(const ObjectRef& handle)
    : CadObject(handle), texture_(std::make_unique<OleTexture>(std::string())) {}

CadOle::~CadOle() = default;

void CadOle::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template that already has rows is left alone, so a second call does not reset values held in
  // it.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  // A temporary object supplies the class defaults as starting values for the rows.
  const CadOle defaults{ObjectRef{}};
  PutOleRows(props, defaults, false);
  // A new object comes with an opaque background unless the page says otherwise.
  SetPropValueInt(props, kTranspBackProp, 0);
  RegisterPropTemplate(TypeId, &props);
}

// Copies the template's values into a new object placed at `point`. A missing width reads as 0,
// which Update takes as a sign to use the default size.
void CadOle::ApplyToolSettings(const Point3& point) {
  AssignRenderPriority();
  Pos = point;
  const std::vector<Prop>& values = GetPropTemplate(TypeId);
  const auto flag = [&](int32_t id) { return ParseCInteger(GetPropValueText(values, id)) > 0; };
  Size = {GetPropValueFloat(values, kWidthProp, 0.0f),
          GetPropValueFloat(values, kHeightProp, 0.0f)};
  Angle = GetPropValueFloat(values, kAngleProp, 0.0f);
  Transp = GetPropValueFloat(values, kTransparencyProp, 0.0f);
  Aspect = flag(kAspectProp);
  TranspBack = flag(kTranspBackProp);
  FlipHoriz = flag(kFlipHorizProp);
  FlipVert = flag(kFlipVertProp);
  LineStyleFromText(lineStyle, GetPropValueText(values, kLineStyleProp));
  MarkDirty(kDirtyFull);
}

// Takes ownership of the item and ties it to this object's handle. Null is accepted and leaves the
// object without anything to draw.
void CadOle::SetItem(std::unique_ptr<OleItem> item) {
  item_ = std::move(item);
  if (item_) item_->owner = handle;
  MarkDirty(kDirtyFull);
}

// ---- Update and drawing -------------------------------------------------------------------

void CadOle::Update() {
  if (!item_) return;
  // The aspect is width over height, and a height extent below 1 counts as 1 to avoid a division
  // by zero. An extent of 200 by 100 gives 2, so with Aspect on a width of 500 gets a height of
  // 250.
  aspect_ = static_cast<float>(item_->extentX) / static_cast<float>(std::max(item_->extentY, 1));
  // A width extent of 0 would make the divisions below fail, so such a document is treated as
  // square.
  if (std::fabs(aspect_) < 1e-5f) aspect_ = 1.0f;
  // A width of exactly 0 means that no size is set yet. The height then follows from the
  // document's aspect even when Aspect is off.
  if (Size[0] == 0.0f) {
    Size = {kDefaultSize, kDefaultSize / aspect_};
  } else if (Aspect) {
    Size[1] = Size[0] / aspect_;
  }
  // The order matters: the square from -1 to 1 is scaled by half the size, turned about its own
  // centre and only then moved to Pos. Moving it before the turn would swing it round the origin.
  placement_ = Matrix::Identity;
  placement_.ScaleXYZ(Size[0] / 2.0f, 1.0f, Size[1] / 2.0f);
  placement_.RotateY(-OleRadians(Angle));
  placement_.Translate(Pos);
  std::vector<Point3> corners = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
  placement_.TransformPoints(corners.data(), static_cast<int>(corners.size()));
  // The box encloses the turned corners, not the plain size: a 100 by 100 picture at 45 degrees
  // has bounds about 141 wide.
  Bounds = Box3{};
  for (const Point3& p : corners) Bounds.AddPoint(p);
  outline_.Clear();
  outline_.closed = true;
  outline_.points = corners;
  border_.Rebuild(outline_, false, 100.0f, NoFill(), Bounds);
  shadow_.clear();
  // This quad is meant for QueuePlanShadows; Draw shows the picture through the shader and does
  // not use it.
  MeshBuilder builder(true);
  MeshVertex v[4];
  for (int k = 0; k < 4; ++k) v[k] = {corners[static_cast<size_t>(k)], {0, 1, 0}, 0.0f, 0.0f};
  builder.AddQuad(v[0], v[1], v[2], v[3]);
  builder.EmitMesh(
      shadow_, std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, 0, 0, true)),
      true);
  texture_->dirty = true;
  // If this flag stayed set, PostUpdate would mark the object dirty again after each update.
  item_->changed = false;
}

void CadOle::PostUpdate() {
  if (item_ && item_->changed) MarkDirty(kDirtyFull);
}

// Draws in the plan pass only. When the embed shader is not available the picture is left out, but
// the border and the selection frame still appear.
void CadOle::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan || !item_) return;
  texture_->picture = item_->picture;
  if (auto* shader = dynamic_cast<EmbedShader*>(GetShader(kOleEmbedShader))) {
    // The shader call takes opacity instead of transparency, so a Transp of 25 becomes 0.75. The
    // angle is negated as in Update, which keeps the picture in line with its border.
    QueueEmbedItem(*shader, *texture_, Pos, {Size[0], Size[1]}, -OleRadians(Angle),
                   1.0f - Transp / 100.0f, FlipHoriz, FlipVert, IsInChange(),
                   TranspBack ? kOleClearBackground : kOleSolidBackground,
                   OutlineLook::kOnTopDepth);
  }
  border_.Draw(outline_, lineStyle, 100.0f, NoFill(), DisplayElevation, DisplayOpacity);
  if (ShowsSelectionFrame()) {
    const Box2 frame = GetPlanBounds(*pass);
    if (!frame.IsEmpty()) DrawSelectionRect(frame, (flags & kHighlighted) != 0);
  }
}

void CadOle::QueuePlanShadows(PlanShadows& shadows) {
  if (!CastsPlanShadow() || shadow_.empty()) return;
  Matrix placement;
  // The mesh already holds its plan position, so the placement changes only the height. With the
  // eye at 1000 and a near plane of 10 it is raised by 989, which puts a mesh on the ground 1
  // below the near plane.
  if (const RenderPass* pass = CurrentPass())
    placement.Translate({0.0f, pass->eye.y - pass->nearPlane - 1.0f, 0.0f});
  shadows.AddObject(placement, *shadow_.front());
}

Box2 CadOle::GetPlanBounds(RenderPass& pass) {
  // Before the first update there is no outline; the empty box makes Draw skip the selection
  // frame.
  if (outline_.points.empty()) return Box2{};
  return OutlineLook::ScreenRect(outline_, pass);
}

void CadOle::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

// ---- Transforms ---------------------------------------------------------------------------

Point3 CadOle::GetRotatePivot() {
  if (Bounds.IsEmpty()) return Pos;
  return {(Bounds.minX + Bounds.maxX) / 2, (Bounds.minY + Bounds.maxY) / 2,
          (Bounds.minZ + Bounds.maxZ) / 2};
}

float CadOle::GetAngle() { return OleRadians(Angle); }

void CadOle::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                           const Point3& delta, bool /*flag*/, bool /*snap*/) {
  // The new place is computed from the start position and not from the current Pos, so repeated
  // calls with a growing delta do not add up.
  Pos = startPosition + delta;
  // The picture stays on the ground whatever height the movement brings.
  Pos.y = 0.0f;
  MarkDirty(kDirtyFull);
}

void CadOle::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                         float baseAngle, float deltaAngle) {
  Pos = TurnedAboutY(center, startPoint, deltaAngle);
  // Angle runs against the matrix rotation, so the turn is subtracted. Both arguments are radians:
  // a base of 10 degrees turned by 30 gives -20, which is wrapped to 340.
  Angle = OleDegrees(OleWrapTurn(baseAngle - deltaAngle));
  MarkDirty(kDirtyFull);
}

void CadOle::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                        const Point3& startSize, const Point3& delta) {
  Pos = ScaledAbout(center, startPoint, {1.0f + delta.x, 1.0f + delta.y, 1.0f + delta.z});
  // The delta is the change of the scale factor: 0.5 on x turns a width of 200 into 300. The
  // height of the picture follows z. With Aspect on, the next Update works out the height from the
  // new width again.
  Size = {(delta.x + 1.0f) * startSize.x, (delta.z + 1.0f) * startSize.z};
  MarkDirty(kDirtyFull);
}

void CadOle::SetXform(const Matrix& xform) {
  float angles[3] = {0.0f, 0.0f, 0.0f};
  Point3 translation;
  Point3 scale{1, 1, 1};
  xform.Decompose(angles, &translation, &scale);
  Pos = translation;
  // A scale that is not finite falls back to the default size and such an angle to 0, so a
  // degenerate matrix leaves usable numbers in both fields.
  Size = {FiniteOr(scale.x, kDefaultSize), FiniteOr(scale.z, kDefaultSize)};
  Angle = FiniteOr(-OleDegrees(angles[1]), 0.0f);
  MarkDirty(kDirtyFull);
}

// Applies a matrix that may mirror. The picture's two own axes are carried through it, and an axis
// that comes out pointing against its old direction toggles the matching flip. A half turn
// therefore toggles both flips, which shows the same picture as turning it.
void CadOle::TransformShape(const Matrix& matrix) {
  Matrix turn;
  turn.RotateY(-OleRadians(Angle));
  Point3 a{0, 0, 1};
  Point3 b{1, 0, 0};
  turn.TransformNormal(a, true);
  turn.TransformNormal(b, true);
  Point3 c = a;
  Point3 d = b;
  matrix.TransformNormal(c, true);
  matrix.TransformNormal(d, true);
  if (Dot(c, a) < 0.0f) FlipVert = !FlipVert;
  if (Dot(d, b) < 0.0f) {
    FlipHoriz = !FlipHoriz;
    // The axis is turned back because the flip already accounts for the reversal. A mirror in x at
    // angle 0 sends (1, 0, 0) to (-1, 0, 0); without this step the heading below would add half a
    // turn to the flip.
    d = -d;
  }
  Point3 p = Pos;
  matrix.TransformPoints(&p, 1);
  Pos = {p.x, 0.0f, p.z};
  Angle = -OleDegrees(OleWrapTurn(GetHeadingXZ(d)));
  MarkDirty(kDirtyFull);
}

// Picks are taken in a plan view only; when there is no view at all they are accepted.
bool CadOle::AcceptsPick(PickRecord& /*pick*/) {
  const View* view = View::Global();
  return !view || view->ViewKind() == View::kPlan;
}

void CadOle::Pick(PickRecord& pick) { OutlineLook::Pick(pick, *this, outline_, Bounds, true); }

// ---- Properties ---------------------------------------------------------------------------

void CadOle::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    PutProp(props, Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                    FormatResString(kOleEditTitleText, kNameText)));
  PutOleRows(props, *this, true);
}

void CadOle::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kWidthProp:
      value = FormatFixed(Size[0], 6);
      break;
    case kHeightProp:
      value = FormatFixed(Size[1], 6);
      break;
    case kAngleProp:
      value = FormatFixed(Angle, 6);
      break;
    case kTransparencyProp:
      value = FormatFixed(Transp, 6);
      break;
    case kTranspBackProp:
      value = TranspBack ? "1" : "0";
      break;
    case kFlipHorizProp:
      value = FlipHoriz ? "1" : "0";
      break;
    case kFlipVertProp:
      value = FlipVert ? "1" : "0";
      break;
    case kAspectProp:
      value = Aspect ? "1" : "0";
      break;
    case kLineStyleProp:
      value = LineStyleToText(lineStyle);
      break;
    // Another id leaves both `value` and `extra` untouched.
    default:
      return;
  }
  if (id == kWidthProp || id == kHeightProp || id == kAspectProp) KeepOleSize(extra, Size);
}

void CadOle::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const bool sized = id == kWidthProp || id == kHeightProp || id == kAspectProp;
  // When the record holds a size, both sides are restored from it, and `restored` keeps the aspect
  // from working one of them out anew, which could differ by rounding.
  const bool restored = sized && TakeOleSize(extra, Size);
  const bool flag = ParseCInteger(value) > 0;
  switch (id) {
    case kWidthProp:
      Size[0] = OleNumber(value, Size[0]);
      // Relies on aspect_ from the last Update. With an aspect of 2, a width of 300 gives a height
      // of 150, while a height of 300 gives a width of 600.
      if (!restored && Aspect) Size[1] = Size[0] / aspect_;
      break;
    case kHeightProp:
      Size[1] = OleNumber(value, Size[1]);
      if (!restored && Aspect) Size[0] = Size[1] * aspect_;
      break;
    case kAngleProp:
      Angle = OleNumber(value, Angle);
      break;
    case kTransparencyProp:
      Transp = std::clamp(OleNumber(value, Transp), 0.0f, kMaxTransparency);
      break;
    case kTranspBackProp:
      TranspBack = flag;
      break;
    case kFlipHorizProp:
      FlipHoriz = flag;
      break;
    case kFlipVertProp:
      FlipVert = flag;
      break;
    case kAspectProp:
      Aspect = flag;
      // Switching the aspect on keeps the width and adapts the height.
      if (!restored && Aspect) Size[1] = Size[0] / aspect_;
      break;
    case kLineStyleProp:
      LineStyleFromText(lineStyle, value);
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* CadOle::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadOlePropDlg(selection);
}

// ---- Persistence --------------------------------------------------------------------------

void CadOle::Save(PersistStream& stream) {
  CadObject::Save(stream);
  stream.WriteEntry("Pos", detail::PointText(Pos));
  stream.WriteEntry("Size", FormatFloatShort(Size[0]) + "," + FormatFloatShort(Size[1]));
  stream.WriteFloat("Angle", Angle);
  stream.WriteInt("Aspect", Aspect ? 1 : 0);
  stream.WriteInt("TranspBack", TranspBack ? 1 : 0);
  stream.WriteFloat("Transp", Transp);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  // Without an item 100 by 100 is written, the same numbers Load uses for an extent that is
  // missing or not positive.
  const int32_t cx = item_ ? item_->extentX : 100;
  const int32_t cy = item_ ? item_->extentY : 100;
  stream.WriteEntry("Extent", std::to_string(cx) + "," + std::to_string(cy));
  stream.WriteInt("FlipHoriz", FlipHoriz ? 1 : 0);
  stream.WriteInt("FlipVert", FlipVert ? 1 : 0);
  // The document goes back exactly as it was read.
  if (item_) stream.WriteBlob(item_->data.data(), static_cast<uint32_t>(item_->data.size()));
}

void CadOle::Load(PersistStream& stream) {
  CadObject::Load(stream);
  std::string text;
  // Position, size, angle, transparency and the flags fall back to zero or off when their entry is
  // missing, so nothing remains from before the load. The line style is different: it keeps its
  // present value.
  Pos = {};
  if (stream.ReadString("Pos", text)) {
    float p[3] = {0.0f, 0.0f, 0.0f};
    // One number is enough, and the rest stay 0: the text "5" loads as (5, 0, 0).
    if (std::sscanf(text.c_str(), "%f,%f,%f", &p[0], &p[1], &p[2]) >= 1)
      Pos = {FiniteOr(p[0], 0.0f), FiniteOr(p[1], 0.0f), FiniteOr(p[2], 0.0f)};
  }
  // A size that is missing or unreadable stays 0, and the first Update with an item replaces it by
  // the default size.
  Size = {0.0f, 0.0f};
  if (stream.ReadString("Size", text)) {
    float w = 0.0f;
    float h = 0.0f;
    if (std::sscanf(text.c_str(), "%f,%f", &w, &h) >= 1)
      Size = {FiniteOr(w, 0.0f), FiniteOr(h, 0.0f)};
  }
  Angle = 0.0f;
  stream.ReadFloat("Angle", Angle);
  Angle = FiniteOr(Angle, 0.0f);
  int32_t number = 0;
  Aspect = stream.ReadInt("Aspect", number) && number > 0;
  number = 0;
  TranspBack = stream.ReadInt("TranspBack", number) && number > 0;
  Transp = 0.0f;
  stream.ReadFloat("Transp", Transp);
  // Holds a stored transparency to the same range that SetProp allows.
  Transp = std::clamp(FiniteOr(Transp, 0.0f), 0.0f, kMaxTransparency);
  if (stream.ReadString("LineStyle", text)) LineStyleFromText(lineStyle, text);
  int cx = 0;
  int cy = 0;
  // Unreadable text leaves the numbers at 0, and the checks for a positive extent below then put
  // 100 in their place.
  if (stream.ReadString("Extent", text)) std::sscanf(text.c_str(), "%d,%d", &cx, &cy);
  number = 0;
  FlipHoriz = stream.ReadInt("FlipHoriz", number) && number > 0;
  number = 0;
  FlipVert = stream.ReadInt("FlipVert", number) && number > 0;
  std::vector<uint8_t> data;
  stream.ReadBlob(data);
  item_.reset();
  if (!data.empty()) {
    // There is no OLE here to turn the bytes into a live document: whatever they hold is kept
    // as it is and saved again, so that a design opened here loses nothing.
    auto item = std::make_unique<OleItem>();
    item->data = std::move(data);
    item->extentX = cx > 0 ? cx : 100;
    item->extentY = cy > 0 ? cy : 100;
    SetItem(std::move(item));
  }
  MarkDirty(kDirtyFull);
}

// Only item_ decides. Load creates an item just when document bytes were read, so an entry without
// them is turned down here.
bool CadOle::IsValidAfterLoad() {
  if (item_) return true;
  LogMessage("Deleting empty CadOle");
  return false;
}

}  // namespace caldrix
