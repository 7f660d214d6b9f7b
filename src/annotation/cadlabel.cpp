/*
 * Draws a text at the end of a leader line with an arrow, optionally framed and filled. Tool
 * settings, property rows and stored records set the fields and mark the object dirty; Update then
 * derives the text anchor, frame, leader pieces, arrow placement and fill from them. Draw and Pick
 * use those derived values, so they depend on Update having run after a change. Rows common to
 * framed labels go through shared helpers driven by two id tables, while alignment and angle are
 * handled here.
 */
#include "annotation/cadlabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "annotation/arrowshapes.h"
#include "annotation/cadlabelpage.h"
#include "drawing/outlinerows.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "plan/uirtext.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "scene/planshadows.h"

namespace caldrix {

namespace {

constexpr uint32_t kLeaderLabelAddTitle = 6438;
constexpr uint32_t kLeaderLabelEditTitle = 6445;
constexpr uint32_t kLeaderLabelGroupText = 6229;
constexpr uint32_t kLeaderLabelArrowSizeCaption = 6584;
constexpr uint32_t kLeaderLabelEditPointsText = 6286;
constexpr uint32_t kLeaderLabelPointTypeItems = 6121;
constexpr uint32_t kLeaderLabelTextGroupText = 6676;
constexpr uint32_t kLeaderLabelTextCaption = 6398;
constexpr uint32_t kLeaderLabelAlignCaption = 6399;
constexpr uint32_t kLeaderLabelAlignItems = 6400;
constexpr uint32_t kLeaderLabelSizeCaption = 6372;
constexpr uint32_t kLeaderLabelAngleCaption = 6244;
constexpr uint32_t kLeaderLabelDefaultText = 10142;
// Stored strings are cut here, as the design file's reader expects.
constexpr size_t kLeaderLabelLongestString = 32668;

// An entry of -1 fills a slot for which this kind passes no row. Alignment and angle are missing
// from the table because SetProp and GetProp treat them themselves.
constexpr DimensionRowIds kLeaderLabelRows = {CadLabel::kArrowStyleProp,
                                              CadLabel::kArrowSizeProp,
                                              CadLabel::kLineStyleProp,
                                              CadLabel::kTextProp,
                                              -1,
                                              CadLabel::kFontProp,
                                              CadLabel::kStyleProp,
                                              -1,
                                              CadLabel::kTextHeightProp,
                                              CadLabel::kColorProp};
constexpr LabelFrameRowIds kLeaderLabelFrame = {CadLabel::kOutlineProp, CadLabel::kPaddingProp,
                                                CadLabel::kFillGroupProp, CadLabel::kFillColorProp,
                                                CadLabel::kFillTranspProp};

// The plain characters as the "Text" key holds them: cut, each line break as character 8.
std::string StoredPlainText(const RichText& text) {
  std::string plain = text.GetPlainText();
  // Only this plain copy is cut. Save writes the formatted text separately, before it.
  if (plain.size() > kLeaderLabelLongestString) plain.resize(kLeaderLabelLongestString);
  std::replace(plain.begin(), plain.end(), '\n', '\b');
  return plain;
}

}  // namespace

CadLabel::CadLabel(const ObjectRef& handle)
    : FramedLabel(handle, 0, kNoOutline, 100.0f, kNameText) {}

CadLabel::~CadLabel() = default;

// ---- Templates and rows --------------------------------------------------------------------

void CadLabel::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is shared, so a second call must neither append the rows again nor replace values
  // already in it.
  if (!props.empty()) return;
  props.push_back(
      Prop::MakeSimple(kTitleProp, Prop::kTitle, FormatResString(kLeaderLabelAddTitle, kNameText)));
  AppendObjectTemplate(props);
  // A temporary label supplies the field defaults, so the template and the rows of a real object
  // come from the same PutRows.
  CadLabel defaults{ObjectRef{}};
  defaults.text.SetPlainText(GetResString(kLeaderLabelDefaultText),
                             GetFontList().FindFontWithFallback("Arial"), 0, 0, RichText::kBlack);
  defaults.PutRows(props, false);
  RegisterPropTemplate(TypeId, &props);
}

void CadLabel::PutRows(std::vector<Prop>& props, bool objectRows) {
  PutProp(props,
          Prop(kGroupProp, GetResString(kLeaderLabelGroupText), Prop::kGroup, "1", "CadLabel"));
  PutProp(props, MakeArrowStyleRow(kArrowStyleProp, arrowIndex));
  PutProp(props, Prop::MakeFloat(kArrowSizeProp, kUnitLength, arrowSize, 1, 0.1f, 120.0f,
                                 GetResString(kLeaderLabelArrowSizeCaption), 0.1f, 120.0f));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, lineStyle));
  PutProp(props, Prop(kEditPointsProp, GetResString(kLeaderLabelEditPointsText), Prop::kToggle));
  // A template has no leader to inspect and gets point type 0; an object reports the type its
  // outline points have in common.
  PutProp(props, Prop::MakeInt(kPointTypeProp, objectRows ? outline.GetCommonPointType() : 0,
                               Prop::kCurveType, GetResString(kLeaderLabelPointTypeItems)));
  PutProp(props, Prop(kTextGroupProp, GetResString(kLeaderLabelTextGroupText), Prop::kGroup, "1",
                      "CadLabel"));
  // An object's row carries the formatted text as hex, so its formatting survives editing; the
  // template holds just the plain characters.
  PutProp(props, Prop(kTextProp, objectRows ? text.SaveToHex() : text.GetPlainText(),
                      UIRText::kType, GetResString(kLeaderLabelTextCaption), "1", "1"));
  PutProp(props, OutlineRow(kLeaderLabelFrame));
  PutProp(props, MakeTextFormatRow(kFontProp, text, kTextFont));
  PutProp(props, MakeTextFormatRow(kStyleProp, text, kTextStyle));
  PutProp(props,
          Prop(kAlignProp, std::to_string(text.alignment), Prop::kTextAlign,
               GetResString(kLeaderLabelAlignCaption) + "," + GetResString(kLeaderLabelAlignItems),
               {}, "0"));
  PutProp(props, Prop::MakeFloat(kTextHeightProp, kUnitLength, textHeight, 0, 1.0f, 720.0f,
                                 GetResString(kLeaderLabelSizeCaption), 1.0f, 720.0f));
  PutProp(props, Prop::MakeFloat(kAngleProp, kUnitAngle, textAngle, 0, 0.0f, 360.0f,
                                 GetResString(kLeaderLabelAngleCaption), 0.0f, 360.0f));
  PutProp(props, PaddingRow(kLeaderLabelFrame));
  PutProp(props, MakeTextFormatRow(kColorProp, text, kTextColor));
  PutFillRows(props, kLeaderLabelFrame, "CadLabel");
}

// ---- Placement ----------------------------------------------------------------------------

void CadLabel::SetupFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                             const std::string* plain, const std::vector<Prop>& values) {
  const std::string* angle = FindRowValueOf(values, kAngleProp);
  const std::string* align = FindRowValueOf(values, kAlignProp);
  // A row missing from the values gives angle 0 and, below, alignment 0. A null plain text selects
  // the default string instead.
  textAngle = angle ? RowValueNumber(*angle) : 0.0f;
  SetupFrame(kLeaderLabelFrame, values);
  SetupLabelLook(kLeaderLabelRows, values, plain ? *plain : GetResString(kLeaderLabelDefaultText),
                 align ? RowWhole(*align) : 0);
  SetLeaderPoints(points, types);
  MarkDirty(kDirtyFull);
}

// ---- Update -------------------------------------------------------------------------------

void CadLabel::BuildOutline(const Point3& c, float tw, float th) {
  // Padding is a percentage of the text height. Height 12 with padding 20 gives 2.4 on each side,
  // so a 40 by 12 text gets a 44.8 by 16.8 box.
  const float p = textHeight * textPadding / 100.0f;
  const float left = c.x - tw / 2.0f - p;
  const float right = c.x + tw / 2.0f + p;
  const float bottom = c.z - th / 2.0f - p;
  const float top = c.z + th / 2.0f + p;
  const float cx = (left + right) / 2.0f;
  const float cz = (bottom + top) / 2.0f;
  // Half the box diagonal, the radius at which a circle about the centre passes through all four
  // corners. For the 44.8 by 16.8 box it is about 23.9.
  const float r = std::hypot(cx - left, cz - bottom);
  // The box is built even without a visible outline, because the leader, the fill and picking all
  // take their shape from these points. The turn is about the box centre, which is also the text
  // centre.
  TessellateFrame(FramePoints(textOutline, left, bottom, right, top, r),
                  textOutline == kNoOutline || textOutline == kRectangle,
                  TurnAbout(cx, cz, textAngle), outlineLine);
  // The points are already turned here, so the bounds cover the rotated frame and not just the
  // upright box.
  for (const Point3& q : outlineLine.points) Bounds.AddPoint(q);
}

void CadLabel::Update() {
  // Everything derived is emptied first, since the steps below append to it and would otherwise
  // keep pieces and bounds of the previous state.
  ClearPieces();
  planBounds = Box2{};
  Bounds = Box3{};
  leaderLine.clear();
  outlineLine.points.clear();
  outlineLine.closed = true;
  outline.UpdatePolyline(0, 0.0f);
  // A record whose leader holds no point is treated as the single point at the origin.
  const std::vector<Point3> raw = ThinLeader(outline.outline.points, Point3{});
  // The last leader point is the centre of the text, and the fallback point above keeps back()
  // valid.
  const Point3 c = raw.back();
  // With the line switched off the leader adds nothing to the bounds, unless there is no text
  // either; then it is added so that the label still has an extent.
  if (lineStyle.style != 0 || text.empty()) AddLeaderBounds();
  // The layout is reused while it exists. A change that affects it has to release it, as
  // TransformShape does, to be laid out again here.
  if (!text.HasLayout()) text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  // Text sizes are kept relative to the text height: a width of 3.5 at height 12 becomes 42.
  const float tw = text.width * textHeight;
  const float th = text.height * textHeight;
  Matrix place;
  // Turn first, then move, so that the text rotates about its own centre. Draw and ExportLines
  // pass the same negated angle; a change of sign must be made in all three.
  place.RotateY(-textAngle * kDegreesToRadians);
  place.Translate(c);
  // The anchor is the corner at least x and greatest z before the turn. A 42 by 12 text centred at
  // (100, 0, 50) with angle 0 starts from (-21, 0, 6) and ends at (79, 0, 56).
  textAnchor = {-tw / 2.0f, 0.0f, th / 2.0f};
  place.TransformPoints(&textAnchor, 1);
  if (!text.empty()) BuildOutline(c, tw, th);
  // This must follow BuildOutline, because the leader is built against the frame's points. An
  // empty text leaves that list empty.
  BuildLeaderLine(raw, outlineLine.points, arrowIndex, arrowSize, leaderLine, arrowXform);
  if (lineStyle.style != 0) AddLinePieces(lineStyle, leaderLine);
  // The fill comes last, as it needs the finished frame and bounds.
  RebuildFill(look_, outlineLine, fillMaterial_, Bounds);
}

// ---- Drawing and picking ------------------------------------------------------------------

void CadLabel::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  // The outline is always drawn solid; "None" leaves it out.
  LineStyle frame = lineStyle;
  if (textOutline == kNoOutline)
    frame.style = 0;
  else if (frame.style != 0)
    frame.style = 1;
  // The fill and frame are drawn before the leader, text and arrow, which therefore come on top of
  // them.
  look_.Draw(outlineLine, frame, fillTransp, fillMaterial_, OutlineLook::kNoElevation,
             DisplayOpacity);
  DrawPiecesAndText(lineStyle, text, textAnchor, -textAngle * kDegreesToRadians, textHeight);
  // The arrow width depends on the pass's pixel size, so it is worked out at each draw and not
  // stored by Update.
  ArrowShapes::Get().DrawArrow(arrowIndex, arrowXform, lineStyle.color,
                               ArrowWidth(lineStyle, pass->pixelSize));
  DrawSelection();
}

void CadLabel::Pick(PickRecord& pick) { PickOutlineOrText(pick, outlineLine.points); }

void CadLabel::ExportLines() { text.ExportLines(textHeight, -textAngle * kDegreesToRadians, 1.0f); }

// ---- Transforms and points ----------------------------------------------------------------

void CadLabel::TransformShape(const Matrix& matrix) {
  // A matrix that reverses the x axis swaps alignments 0 and 2, since 2 - 0 is 2 and 2 - 2 is 0;
  // alignment 1 stays. Releasing the layout makes the next Update rebuild the glyph runs with the
  // new alignment.
  if (matrix.m[0][0] < 0.0f && (text.alignment == 0 || text.alignment == 2)) {
    text.SetAlignment(2 - text.alignment);
    text.ReleaseLayout();
  }
  CadAnnotation::TransformShape(matrix);
}

// ---- Persistence --------------------------------------------------------------------------

void CadLabel::Save(PersistStream& stream) {
  // Load reads the parts in this same order, so a field added here needs its counterpart at the
  // same place there.
  CadObject::Save(stream);
  SaveDimensionHead(stream, kFileVersion, arrowIndex, arrowSize, lineStyle);
  stream.WriteFloat("TextHeight", textHeight);
  text.WriteToStream(stream);
  stream.WriteFloat("TextAngle", textAngle);
  SaveFill(stream);
  stream.WriteFloat("TextPadding", textPadding);
  outline.SaveCurves(stream);
  stream.WriteText("Text", StoredPlainText(text));
}

void CadLabel::Load(PersistStream& stream) {
  CadObject::Load(stream);
  const int32_t version =
      LoadDimensionHead(stream, arrowIndex, arrowSize, lineStyle, LineStyle{0, 0.0f, 0, 0, 0});
  textHeight = 0.0f;
  // Records below kFileVersion hold their text in an earlier form, and no plain copy is read from
  // them at the end.
  if (version >= kFileVersion) {
    stream.ReadFloat("TextHeight", textHeight);
    text.ReadFromStream(stream);
  } else {
    LoadEarlyLabelText(stream, -1);
  }
  textAngle = 0.0f;
  stream.ReadFloat("TextAngle", textAngle);
  LoadFill(stream);
  textPadding = 20.0f;
  stream.ReadFloat("TextPadding", textPadding);
  outline.LoadCurves(stream);
  if (version >= kFileVersion) {
    // The plain copy of the text, kept for other readers.
    std::string plain;
    // The value read is dropped, because the formatted text has already been loaded.
    stream.ReadText("Text", plain);
  }
  // A NaN or infinity in a record becomes 0 here; otherwise it would spread through the sizes into
  // the frame, the anchor and the bounds.
  for (float* v : {&arrowSize, &textHeight, &textAngle, &fillTransp, &textPadding})
    if (!std::isfinite(*v)) *v = 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void CadLabel::GetProps(std::vector<Prop>& props) {
  // A list that already has rows keeps its own title.
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kLeaderLabelEditTitle, kNameText)));
  PutRows(props, true);
}

void CadLabel::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = RowValueNumber(value);
  // Shared rows are finished by the helper, which leaves just alignment and angle. An unknown id
  // returns below without marking the object dirty.
  if (SetFramedRow(kLeaderLabelRows, kLeaderLabelFrame, kPointTypeProp, id, value, extra)) return;
  switch (id) {
    case kAlignProp:
      text.SetAlignment(RowWhole(value));
      break;
    case kAngleProp:
      textAngle = number;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

void CadLabel::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetFramedRow(kLeaderLabelRows, kLeaderLabelFrame, kPointTypeProp, id, value, extra)) return;
  switch (id) {
    case kAngleProp:
      // The angle is given in degrees with six decimals, so 45 reads as 45.000000. An unknown id
      // leaves the value as the caller passed it.
      value = FormatFixed(textAngle, 6);
      break;
    case kAlignProp:
      value = std::to_string(text.alignment);
      break;
    default:
      break;
  }
}

PropDlg* CadLabel::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadLabelPropDlg(selection);
}

ControlCreator& GetCreatorCadLabel() {
  // The single creator is constructed on the first call and shared by later ones, so the reference
  // stays valid until program exit.
  static KindCreator<CadLabel> creator("CadLabel");
  return creator;
}

}  // namespace caldrix
