/*
 * Implements a text drawing on the plan: setup from a tool's values or a file, bounds, drawing,
 * picking, transforms and property rows. Position, Height and Angle are the source of truth, and a
 * change to them marks the object dirty; Update then derives the transform, the bounds and the
 * outline that picking, the selection frame and TransformShape rely on. The text lies in the XZ
 * plane, its baseline along x and its lines stacked along z, with sizes measured in units of
 * Height. Angle is kept in degrees, while GetAngle and RotateAbout work in radians.
 */
#include "plan/cadtext.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "plan/cadtextpage.h"
#include "plan/richtextrows.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditTitleText = 6445;
// The ids are matched by position: group, text, font, style, alignment, colour. The shared rich
// text row functions use this table to tell which rows are theirs.
constexpr RichTextRowIds kCadTextRows{CadText::kGroupProp, CadText::kTextProp,
                                      CadText::kFontProp,  CadText::kStyleProp,
                                      CadText::kAlignProp, CadText::kColorProp};
constexpr uint32_t kSizeCaption = 6372;
constexpr uint32_t kAngleCaption = 6244;
constexpr uint32_t kSpacingCaption = 10146;
constexpr uint32_t kTransparencyCaption = 6409;
constexpr uint32_t kColorCaption = 6266;
constexpr uint32_t kDefaultText = 10142;
constexpr int32_t kLengthUnit = 1;
constexpr int32_t kAngleUnit = 3;
constexpr int32_t kSpacingUnit = 19;
constexpr int32_t kPercentUnit = 0;
constexpr float kSizeSliderMax = 960.0f;
// Texts no more than this many pixels tall are not drawn: they could not be read.
constexpr float kLeastPixelHeight = 2.0f;
// The bounds reach this share of the height beyond the text's box on each side.
constexpr float kBoundsMargin = 0.01f;

// The row-vector transform of text units: scale, then turn about Y by -angle, then move.
Matrix PlacementMatrix(float scaleX, float scaleZ, float angle, const Point3& position) {
  Matrix m;
  m.ScaleXYZ(scaleX, 1.0f, scaleZ);
  m.RotateY(-RadiansFromDegrees(angle));
  m.Translate(position);
  return m;
}

// Reads up to three numbers separated by commas and leaves the missing ones zero: "3,4" gives (3,
// 4, 0). Anything after the third number is ignored.
Point3 ParsePoint(std::string_view text) {
  float values[3] = {0.0f, 0.0f, 0.0f};
  for (float& value : values) {
    value = static_cast<float>(ParseCDouble(text));
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return {values[0], values[1], values[2]};
}

}  // namespace

CadText::CadText(const ObjectRef& handle) : CadObject(handle) {
  // Plan text throws no plan shadow.
  flags &= ~kCapPlanShadow;
}

CadText::~CadText() = default;

// Fills the shared template once; a template that already has rows is left alone. The rows come
// from a temporary CadText, so a new text starts with the same defaults as the class fields.
void CadText::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  AppendObjectTemplate(props);
  CadText defaults{ObjectRef{}};
  defaults.text.SetPlainText(GetResString(kDefaultText),
                             GetFontList().FindFontWithFallback("Arial"), 0, 0, RichText::kBlack);
  defaults.PutTextRows(props, GetResString(kDefaultText));
  RegisterPropTemplate(TypeId, &props);
}

// Serves both the template and a live object. The caller chooses the text value: the template
// passes plain characters, GetProps the formatted text as hex.
void CadText::PutTextRows(std::vector<Prop>& props, const std::string& textValue) {
  PutRichTextRows(props, kCadTextRows, text, textValue, GetTypeName());
  PutProp(props, Prop::MakeFloat(kHeightProp, kLengthUnit, Height, 0, kMinHeight, kMaxHeight,
                                 GetResString(kSizeCaption), kMinHeight, kSizeSliderMax));
  PutProp(props, Prop::MakeFloat(kAngleProp, kAngleUnit, Angle, 2, 0.0f, 360.0f,
                                 GetResString(kAngleCaption), 0.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(kLineSpacingProp, kSpacingUnit, LineSpacing, 2, 1.0f, 2.0f,
                                 GetResString(kSpacingCaption), 1.0f, 2.0f));
  PutProp(props,
          Prop::MakeFloat(kTransparencyProp, kPercentUnit, Transparency, 0, 0.0f, kMaxTransparency,
                          GetResString(kTransparencyCaption), 0.0f, kMaxTransparency));
  // The colour row shows the colour with blue in the low byte, as every colour row does.
  PutProp(props,
          Prop::MakeColor(kColorProp, SwapRedBlue(text.GetColor()), GetResString(kColorCaption)));
}

// ---- Placement ----------------------------------------------------------------------------

void CadText::Setup(const Point3& position, std::string_view plain, int32_t font, int32_t style,
                    uint32_t color, float height, float angle, int32_t alignment, float lineSpacing,
                    float transparency) {
  // Taken at placement, so a new text lies above the plan drawings that are already there.
  AssignRenderPriority();
  Pos = position;
  // FiniteOr has to come before clamp, because clamp lets a NaN through: its comparisons with the
  // limits are all false.
  Height = std::clamp(FiniteOr(height, kMinHeight), kMinHeight, kMaxHeight);
  Angle = FiniteOr(angle, 0.0f);
  LineSpacing = FiniteOr(lineSpacing, 1.0f);
  Transparency = std::clamp(FiniteOr(transparency, 0.0f), 0.0f, kMaxTransparency);
  text.SetPlainText(plain, font, style, alignment, color);
  MarkDirty(kDirtyFull);
}

// Turns the rows of the creation page into a Setup call. A missing row falls back to a default, or
// for the numeric rows to the value this object already has.
void CadText::SetupFromValues(const Point3& position, const std::vector<Prop>& values) {
  const std::string* plain = FindRowValueOf(values, kTextProp);
  const std::string* font = FindRowValueOf(values, kFontProp);
  const std::string* style = FindRowValueOf(values, kStyleProp);
  const std::string* alignment = FindRowValueOf(values, kAlignProp);
  const std::string* color = FindRowValueOf(values, kColorProp);
  Setup(position, plain ? *plain : GetResString(kDefaultText),
        GetFontList().FindFontWithFallback(font ? *font : "Arial"),
        style ? StyleMaskFromText(*style) : 0,
        color ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(*color))) : 0xFFFFFFFFu,
        GetPropValueFloat(values, kHeightProp, Height),
        GetPropValueFloat(values, kAngleProp, Angle),
        alignment ? static_cast<int32_t>(ParseCInteger(*alignment)) : 0,
        GetPropValueFloat(values, kLineSpacingProp, LineSpacing),
        GetPropValueFloat(values, kTransparencyProp, Transparency));
}

// Callers that need text.width or text.height run this first, since both come from the layout.
void CadText::EnsureLayout() {
  if (text.HasLayout()) return;
  text.BuildGlyphRuns(nullptr, LineSpacing, 1.0f, false);
}

// Without a layout this answers a shared empty one, so the caller gets a valid reference in either
// case.
const RichTextLayout& CadText::Layout() const {
  static const RichTextLayout kNone;
  const RichTextLayout* layout = text.Layout();
  return layout ? *layout : kNone;
}

// Example: Height 10, a text 4 wide and 1 high, Angle 0 and Pos (100, 0, 50). The box runs from x
// 100 to 140 and from z 40 to 50, and the margin of 0.1 widens it to 99.9..140.1 and 39.9..50.1.
void CadText::Update() {
  EnsureLayout();
  // Scaled by Height alone, not by the text's extent, so that SetXform can read the height back
  // from the length of the z axis.
  transform_ = PlacementMatrix(Height, Height, Angle, Pos);
  const float w = Height * text.width;
  const float h = Height * text.height;
  const Matrix corners = PlacementMatrix(w, h, Angle, Pos);
  std::array<Point3, 4> box = {Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{1, 0, -1},
                               Point3{0, 0, -1}};
  corners.TransformPoints(box.data(), static_cast<int>(box.size()));
  // Starts from an empty box, or the extent of the earlier position would stay in it. The box is
  // parallel to the axes, so for a turned text it is larger than the text itself.
  Bounds = Box3{};
  for (const Point3& p : box) Bounds.AddPoint(p);
  const float margin = kBoundsMargin * Height;
  Bounds.minX -= margin;
  Bounds.maxX += margin;
  Bounds.minZ -= margin;
  Bounds.maxZ += margin;
  outline_ = {Point3{Bounds.minX, 0.0f, Bounds.maxZ}, Point3{Bounds.maxX, 0.0f, Bounds.maxZ},
              Point3{Bounds.maxX, 0.0f, Bounds.minZ}, Point3{Bounds.minX, 0.0f, Bounds.minZ}};
}

// ---- Drawing ------------------------------------------------------------------------------

void CadText::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  const ViewRect view = ViewRectOf(*pass);
  // The text's corner on the screen and its baseline and line directions there, so the plan's
  // zoom and turn carry over.
  Matrix turn;
  turn.RotateY(-RadiansFromDegrees(Angle));
  // With row vectors the rows of the matrix are the turned axes. One text height along the
  // baseline and one along minus z, the way the text extends from Pos, are enough to find its size
  // and direction on the screen.
  const Point3 along{turn.m[0][0] * Height, turn.m[0][1] * Height, turn.m[0][2] * Height};
  const Point3 away{-turn.m[2][0] * Height, -turn.m[2][1] * Height, -turn.m[2][2] * Height};
  Point2 origin, alongEnd, awayEnd;
  const int clip = ProjectToScreen(Pos, origin, view, pass->viewProjection);
  ProjectToScreen(Pos + along, alongEnd, view, pass->viewProjection);
  ProjectToScreen(Pos + away, awayEnd, view, pass->viewProjection);
  const Point2 down = awayEnd - origin;
  const Point2 across = alongEnd - origin;
  // The length on the screen of one text height, so it already includes the plan's zoom.
  const float pixelHeight = std::sqrt(Dot(down, down));
  if (!(clip & kClipNear) && pixelHeight > kLeastPixelHeight) {
    // Both sources of fading multiply: Transparency 40 inside a symbol drawn at opacity 0.5 gives
    // 0.6 * 0.5 = 0.3.
    const float opacity = (1.0f - Transparency / 100.0f) * DisplayOpacity;
    text.Draw(origin, pixelHeight, std::atan2(across.y, across.x), LineSpacing, opacity,
              kPlanTextDepth);
  }
  // Stands outside the size test above, so a selected text keeps its frame even when it is too
  // small to be drawn.
  if (ShowsSelectionFrame()) {
    const Box2 frame = GetPlanBounds(*pass);
    if (!frame.IsEmpty()) DrawSelectionRect(frame, (flags & kHighlighted) != 0);
  }
}

// Before the first Update the bounds are empty and so is the answer, which Draw checks before it
// draws the frame.
Box2 CadText::GetPlanBounds(RenderPass& pass) {
  Box2 rect;
  if (Bounds.IsEmpty()) return rect;
  const ScreenView view = ScreenViewOf(pass);
  return GetScreenBoundsOfBox(rect, Bounds, view);
}

// Answers with a string id and clears the name, so no text left in it by the caller is taken for
// the name.
void CadText::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

// ---- Picking ------------------------------------------------------------------------------

bool CadText::AcceptsPick(PickRecord& /*pick*/) {
  // With no view at all the pick is accepted; otherwise only a plan view may pick the text.
  const View* view = View::Global();
  return !view || view->ViewKind() == View::kPlan;
}

// Cuts the pick segment with the ground plane y = 0 and tests the point against the bounds. From y
// = 10 to y = -10, dy is -20 and t is 0.5, the middle of the segment. The whole box counts as a
// hit, also the gaps between letters.
void CadText::Pick(PickRecord& pick) {
  const float dy = pick.end.y - pick.start.y;
  // A segment parallel to the ground has no single crossing point, and the division below would
  // fail.
  if (dy == 0.0f) return;
  const float t = -pick.start.y / dy;
  // Written as a negated test so that a NaN is refused too.
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const Point3 at = pick.start + (pick.end - pick.start) * t;
  if (Bounds.IsEmpty() || at.x < Bounds.minX || at.x > Bounds.maxX || at.z < Bounds.minZ ||
      at.z > Bounds.maxZ)
    return;
  const Point3 d = at - pick.start;
  pick.AddHit(this, at, {0.0f, 1.0f, 0.0f}, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
}

// Passes the angle with the same sign as PlacementMatrix, so the exported lines turn the same way
// as the drawn text.
void CadText::ExportLines() { text.ExportLines(Height, -RadiansFromDegrees(Angle), LineSpacing); }

// ---- Transforms ---------------------------------------------------------------------------

float CadText::GetAngle() { return RadiansFromDegrees(Angle); }

void CadText::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                            const Point3& delta, bool /*flag*/, bool /*snap*/) {
  // Counts from the position at the start of the drag, not the present one, so repeated calls with
  // a growing delta do not add up. The height above the ground is then dropped to keep the text on
  // the plan.
  Pos = startPosition + delta;
  Pos.y = 0.0f;
  MarkDirty(kDirtyFull);
}

void CadText::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                          float baseAngle, float deltaAngle) {
  Matrix m;
  // Moves the centre to the origin, turns, and moves it back; only the corner goes through the
  // matrix, the direction is handled by the angle below.
  m.Translate(-center);
  m.RotateY(deltaAngle);
  m.Translate(center);
  Point3 p = startPoint;
  m.TransformPoints(&p, 1);
  Pos = p;
  constexpr float kTurn = 2.0f * kPiF;
  // The delta is subtracted because PlacementMatrix turns by minus Angle. A base of 30 degrees and
  // a delta of 50 give -20, which the loop below brings to 340.
  float r = FiniteOr(baseAngle - deltaAngle, 0.0f);
  // An angle typed or read far out of range: whole turns come off at once, or the steps below
  // would not change it and never end.
  if (std::fabs(r) > 2.0f * kTurn) r = std::fmod(r, kTurn);
  while (r < 0.0f) r += kTurn;
  while (r > kTurn) r -= kTurn;
  Angle = DegreesFromRadians(r);
  MarkDirty(kDirtyFull);
}

void CadText::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                         const Point3& startSize, const Point3& delta) {
  // Here startSize.x carries the text height at the start of the drag. Holding it at kMinHeight or
  // more also keeps the divisions below away from zero.
  const float h0 = std::max(FiniteOr(startSize.x, kMinHeight), kMinHeight);
  float change = FiniteOr(std::max(delta.x, delta.y), 0.0f);
  // The limits are applied to the growth before the corner is moved, so position and height scale
  // by the same factor. With a starting height of 100 and a delta of (0.5, 0.2), k is 1.5 and the
  // height 150 if the limits allow it.
  change = std::min(change, kMaxHeight / h0 - 1.0f);
  change = std::max(change, kMinHeight / h0 - 1.0f);
  const float k = 1.0f + change;
  Matrix m;
  m.Translate(-center);
  m.ScaleXYZ(k, 1.0f, k);
  m.Translate(center);
  Point3 p = startPoint;
  m.TransformPoints(&p, 1);
  Pos = p;
  Height = std::clamp(k * h0, kMinHeight, kMaxHeight);
  MarkDirty(kDirtyFull);
}

void CadText::TransformShape(const Matrix& matrix) {
  // Builds on the transform from the last Update, so Update must have run since the last change of
  // position, height or angle. SetXform does not refresh transform_ itself.
  Matrix m = transform_;
  m.Multiply(matrix);
  SetXform(m);
}

// Takes a matrix apart into position, height and angle. The height comes from the length of the z
// axis; the length of the x axis is ignored, as text has no separate width scale.
void CadText::SetXform(const Matrix& xform) {
  Pos = {xform.m[3][0], xform.m[3][1], xform.m[3][2]};
  Point3 ax{xform.m[0][0], xform.m[0][1], xform.m[0][2]};
  Point3 az{xform.m[2][0], xform.m[2][1], xform.m[2][2]};
  ax.Normalize();
  const float length = std::sqrt(az.x * az.x + az.y * az.y + az.z * az.z);
  Height = std::clamp(FiniteOr(length, kMinHeight), kMinHeight, kMaxHeight);
  az.Normalize();
  // The mirror branches shift the corner by the text's width or height, which exist only with a
  // layout.
  EnsureLayout();
  // Tells a mirrored pair of axes from a turned one: the identity gives -1, and x flipped alone
  // gives 1.
  if (az.x * ax.z - az.z * ax.x > 0.0f) {
    // A mirror: keep the text readable.
    if (az.z < 0.0f) {
      // The flipped text extends to the other side of Pos, so the corner moves across by the full
      // text height and the axis is turned back.
      Pos = Pos - az * (Height * text.height);
      az = -az;
    } else {
      // Moves the corner to the other end of the baseline and swaps alignments 0 and 2. A text 40
      // wide at x = 100, mirrored about x = 0, arrives with its corner at -100; the shift gives
      // -140, so it covers -140 to -100.
      Pos = Pos + ax * (Height * text.width);
      text.SetAlignment(text.alignment == 0 ? 2 : text.alignment == 2 ? 0 : text.alignment);
    }
  }
  // The quarter turn leads from the heading of the z axis to that of the baseline. The loops leave
  // an angle from 0 up to, but not including, 360.
  float angle = FiniteOr(-DegreesFromRadians(GetHeadingXZ(az) + kPiF / 2.0f), 0.0f);
  while (angle < 0.0f) angle += 360.0f;
  while (angle >= 360.0f) angle -= 360.0f;
  Angle = angle;
  MarkDirty(kDirtyFull);
}

// ---- Persistence --------------------------------------------------------------------------

void CadText::Save(PersistStream& stream) {
  CadObject::Save(stream);
  // Load chooses the text format by this number, so it has to change together with what
  // WriteToStream puts out.
  stream.WriteInt("Version", kFileVersion);
  stream.WriteEntry("Pos", detail::PointText(Pos));
  stream.WriteFloat("Height", Height);
  text.WriteToStream(stream);
  stream.WriteFloat("Angle", Angle);
  stream.WriteFloat("Transparency", Transparency);
  stream.WriteFloat("LineSpacing", LineSpacing);
  // The plain characters, for readers that do not decode the formatted text.
  stream.WriteText("Text", text.GetPlainText());
}

void CadText::Load(PersistStream& stream) {
  CadObject::Load(stream);
  int32_t version = 0;
  // A record without the key counts as version 0 and is read by the older branch below.
  stream.ReadInt("Version", version);
  std::string pos;
  Pos = stream.ReadString("Pos", pos) ? ParsePoint(pos) : Point3{};
  Height = 0.0f;
  if (version >= kFileVersion) {
    stream.ReadFloat("Height", Height);
    text.ReadFromStream(stream);
  } else {
    // Earlier records kept the text in one format as keys; their colour has red in the third
    // byte and style 1 meant italic, 2 bold.
    std::string plain;
    std::string font;
    uint32_t alignment = 0;
    uint32_t style = 0;
    uint32_t color = 0;
    stream.ReadText("Text", plain);
    stream.ReadString("Font", font);
    stream.ReadUInt("Align", alignment);
    stream.ReadUInt("Style", style);
    stream.ReadFloat("Height", Height);
    stream.ReadUInt("Color", color);
    // The old style number is converted to the style bits SetPlainText expects; passed on as it
    // is, it could select the wrong style.
    const int32_t bits = RichRun::StyleOfNumber(style);
    text.SetPlainText(plain, GetFontList().FindFontWithFallback(font), bits,
                      static_cast<int32_t>(alignment), SwapRedBlue(color));
  }
  // The defaults are set before reading, so a key absent from the record does not leave the value
  // this object held earlier.
  Angle = 0.0f;
  Transparency = 0.0f;
  LineSpacing = 1.0f;
  stream.ReadFloat("Angle", Angle);
  stream.ReadFloat("Transparency", Transparency);
  stream.ReadFloat("LineSpacing", LineSpacing);
  std::string plain;
  stream.ReadText("Text", plain);
  // A NaN or infinity from the file would otherwise spread through the placement matrix into the
  // bounds and the picking.
  Pos = {FiniteOr(Pos.x, 0.0f), FiniteOr(Pos.y, 0.0f), FiniteOr(Pos.z, 0.0f)};
  Height = FiniteOr(Height, 0.0f);
  Angle = FiniteOr(Angle, 0.0f);
  Transparency = FiniteOr(Transparency, 0.0f);
  LineSpacing = FiniteOr(LineSpacing, 1.0f);
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void CadText::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list; a list that already has rows gets the text rows alone.
  if (props.empty())
    props.push_back(
        Prop::MakeSimple(kTitleProp, Prop::kTitle, FormatResString(kEditTitleText, kNameText)));
  PutTextRows(props, text.SaveToHex());
}

void CadText::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The shared text rows are tried first. A row handled there must not reach the switch, whose
  // default leaves without marking anything dirty.
  if (SetRichTextRow(text, kCadTextRows, id, value, extra)) {
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kAlignProp:
      text.SetAlignment(static_cast<int32_t>(ParseCInteger(value)));
      RestoreWholeTextFormat(text, extra);
      break;
    case kHeightProp:
      // A value that is not finite leaves the present height as it was; a finite one is brought
      // into the allowed range.
      Height = std::clamp(FiniteOr(RowValueRaw(value), Height), kMinHeight, kMaxHeight);
      break;
    case kAngleProp:
      Angle = FiniteOr(RowValueRaw(value), Angle);
      break;
    case kLineSpacingProp:
      LineSpacing = FiniteOr(RowValueRaw(value), LineSpacing);
      break;
    case kTransparencyProp:
      Transparency = std::clamp(FiniteOr(RowValueRaw(value), Transparency), 0.0f, kMaxTransparency);
      break;
    default:
      // An id that is not a row of this kind changes nothing, so no update is asked for.
      return;
  }
  MarkDirty(kDirtyFull);
}

void CadText::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Rows that are not text rows are written with six decimals, so an Angle of 45 reads
  // "45.000000". An unknown id leaves the value untouched.
  if (GetRichTextRow(text, kCadTextRows, id, value, extra)) return;
  switch (id) {
    case kHeightProp:
      value = FormatFixed(Height, 6);
      break;
    case kAngleProp:
      value = FormatFixed(Angle, 6);
      break;
    case kLineSpacingProp:
      value = FormatFixed(LineSpacing, 6);
      break;
    case kTransparencyProp:
      value = FormatFixed(Transparency, 6);
      break;
    default:
      break;
  }
}

PropDlg* CadText::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadTextPropDlg(selection);
}

ControlCreator& GetCreatorCadText() {
  // Made on the first call and shared from then on, so its address stays valid for whoever
  // registers it.
  static KindCreator<CadText> creator("CadText");
  return creator;
}

}  // namespace caldrix
