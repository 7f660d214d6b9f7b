/*
 * Builds, draws and edits a plan label that joins a leader with an arrow, a frame holding a camera
 * picture or a placeholder caption, and a text beside the frame. One curve holds its points in a
 * fixed order: the leader points first, then the frame centre, then the camera position, so much
 * of the code counts from the end of that list. Setters, loading and transforms change plain
 * fields and mark the label dirty. Update then derives the geometry step by step, each step
 * reading what the one before left in the members, and Draw and Pick work from those results.
 * Point editing is limited to the leader points, while the camera is edited as a key view.
 */
#include "annotation/cad3dlabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "annotation/arrowshapes.h"
#include "annotation/cad3dlabelpage.h"
#include "drawing/outlinerows.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "models/model.h"
#include "objects/kindcreator.h"
#include "objects/programconstants.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "plan/uirtext.h"
#include "render/device/renderpass.h"
#include "scene/groundheight.h"
#include "scene/planshadows.h"

namespace caldrix {

namespace {

// String resource ids for the property rows. For list boxes PutRows joins a Caption string and its
// Items string with a comma into one row text.
constexpr uint32_t kLabelEditTitle = 6445;
constexpr uint32_t kLabelGroupText = 6229;
constexpr uint32_t kLabelShapeCaption = 6508;
constexpr uint32_t kLabelShapeItems = 6509;
constexpr uint32_t kLabelPrintStyleCaption = 7163;
constexpr uint32_t kLabelPrintStyleItems = 7164;
constexpr uint32_t kLabelArrowSizeCaption = 6584;
constexpr uint32_t kLabelWidthCaption = 6425;
constexpr uint32_t kLabelDepthCaption = 6303;
constexpr uint32_t kLabelElevationCaption = 6289;
constexpr uint32_t kLabelHeadingCaption = 6280;
constexpr uint32_t kLabelPitchCaption = 6244;
constexpr uint32_t kLabelDofCaption = 10303;
constexpr uint32_t kLabelDofStartCaption = 10304;
constexpr uint32_t kLabelDofRangeCaption = 10305;
constexpr uint32_t kLabelDofBlurCaption = 10306;
constexpr uint32_t kLabelEditPointsText = 6286;
constexpr uint32_t kLabelViewText = 10298;
constexpr uint32_t kLabelPointTypeItems = 6121;
constexpr uint32_t kLabelTextGroupText = 6676;
constexpr uint32_t kLabelTextCaption = 6398;
constexpr uint32_t kLabelAlignCaption = 6705;
constexpr uint32_t kLabelAlignItems = 6706;
constexpr uint32_t kLabelSizeCaption = 6372;
constexpr uint32_t kLabelPaddingCaption = 10148;
constexpr uint32_t kLabelDefaultText = 10142;
constexpr int32_t kLabelLengthUnit = kUnitLength;
constexpr int32_t kLabelAngleUnit = kUnitAngle;
constexpr int32_t kLabelNumberUnit = kUnitNumber;
// The code the scene sends its objects when an output render starts or ends.
constexpr uint32_t kLabelOutputRenderCode = 8;
constexpr uint32_t kLabelCaptionColour = 0xFF787878u;
constexpr int32_t kLabelItalic = 2;
// Height of the placeholder caption in plan units when the frame has room for it; Update shrinks
// it for narrow frames.
constexpr float kLabelCaptionUnits = 24.0f;
constexpr float kLabelCornerShare = 0.15f;

// Takes the point by value because TransformPoints works in place, so the caller's point stays as
// it was.
Point3 LabelTurnedBy(const Matrix& m, Point3 p) {
  m.TransformPoints(&p, 1);
  return p;
}

// Degrees brought into [0, 360).
float WrapLabelDegrees(float degrees) {
  while (degrees < 0.0f) degrees += 360.0f;
  while (degrees >= 360.0f) degrees -= 360.0f;
  // The order of the two loops matters: a tiny negative angle such as -0.000001 rounds to exactly
  // 360 when 360 is added, and the second loop then brings it to 0.
  return degrees;
}

}  // namespace

// Sets up the grey italic placeholder once. Its glyph layout is left to Update, which builds it
// when it finds none.
Cad3DLabel::Cad3DLabel(const ObjectRef& handle)
    : CadAnnotation(handle),
      width(kCad3DLabelWidth),
      depth(kCad3DLabelHeight),
      elevation(kCad3DLabelElevation) {
  const int font = GetFontList().FindFontWithFallback("Arial");
  caption.SetPlainText(GetResString(kPlaceholderText), font, kLabelItalic, 1, kLabelCaptionColour);
  // Three is the smallest usable label: one leader point, the frame centre and the camera
  // position. Update, EditedKeyView and DeleteShapePoints rely on the same number.
  outline.minPoints = 3;
}

Cad3DLabel::~Cad3DLabel() = default;

// Picks the pixel size of the picture from the longer side of the frame and derives the shorter
// one from the aspect. On screen a 900 by 600 frame falls in the medium class: 1024 across and
// 1024 / 1.5, rounded to 683, down. For output the small and medium classes share 2048, so frames
// under 1200 come out equally fine.
std::pair<int, int> Cad3DLabel::PictureSize(float frameWidth, float frameDepth, bool output) {
  const int large = output ? 4096 : 2048;
  const int medium = output ? 2048 : 1024;
  const int small = output ? 2048 : 512;
  // The depth is raised to at least 1 so that a flat or missing frame can't divide by zero.
  const float aspect = frameWidth / std::max(frameDepth, 1.0f);
  const float limiting = aspect >= 1.0f ? frameWidth : frameDepth;
  const int size = limiting < 600.0f ? small : limiting < 1200.0f ? medium : large;
  const int other = static_cast<int>(
      std::lround(aspect >= 1.0f ? static_cast<float>(size) / aspect : size * aspect));
  // The longer side takes the class size, so a frame deeper than it is wide swaps the pair: 300 by
  // 900 on screen gives 341 by 1024.
  return aspect >= 1.0f ? std::pair{size, other} : std::pair{other, size};
}

// ---- Templates and rows --------------------------------------------------------------------

void Cad3DLabel::BuildPropTemplate() {
  // Filled on the first call only; a list that already has rows is left alone, so repeated calls
  // don't add the rows twice.
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  AppendObjectTemplate(props);
  // A temporary label supplies the starting values, so the creation page shows the constructor's
  // defaults. Its text is set here because the constructor gives a text to the caption only.
  Cad3DLabel defaults{ObjectRef{}};
  defaults.text.SetPlainText(GetResString(kLabelDefaultText),
                             GetFontList().FindFontWithFallback("Arial"), 0, 0, RichText::kBlack);
  defaults.PutRows(props, false);
  RegisterPropTemplate(TypeId, &props);
}

// Serves two lists: the creation page (objectRows false) and the properties of a placed label
// (objectRows true). The order of the calls is the order of the rows. A row added for the creation
// page also has to be read in SetupFromTool, and one for placed labels needs its case in SetProp
// and GetProp.
void Cad3DLabel::PutRows(std::vector<Prop>& props, bool objectRows) {
  PutProp(props, Prop(kGroupProp, GetResString(kLabelGroupText), Prop::kGroup, "1", "Cad3DLabel"));
  PutProp(props,
          Prop::MakeInt(kShapeProp, shapeType, Prop::kListBox,
                        GetResString(kLabelShapeCaption) + "," + GetResString(kLabelShapeItems)));
  PutProp(props, Prop::MakeInt(kPrintStyleProp, printStyle, Prop::kListBox,
                               GetResString(kLabelPrintStyleCaption) + "," +
                                   GetResString(kLabelPrintStyleItems)));
  PutProp(props, MakeArrowStyleRow(kArrowStyleProp, arrowIndex));
  PutProp(props, Prop::MakeFloat(kArrowSizeProp, kLabelLengthUnit, arrowSize, 1, 0.1f, 120.0f,
                                 GetResString(kLabelArrowSizeCaption), 0.1f, 120.0f));
  PutProp(props, Prop::MakeFloat(kWidthProp, kLabelLengthUnit, width, 0, 60.0f, 6000.0f,
                                 GetResString(kLabelWidthCaption), 60.0f, kCad3DLabelSliderMax));
  PutProp(props, Prop::MakeFloat(kDepthProp, kLabelLengthUnit, depth, 0, 60.0f, 6000.0f,
                                 GetResString(kLabelDepthCaption), 60.0f, kCad3DLabelSliderMax));
  PutProp(props, Prop::MakeFloat(kElevationProp, kLabelLengthUnit, elevation, 0, 12.0f, 7200.0f,
                                 GetResString(kLabelElevationCaption), 1.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(kHeadingProp, kLabelAngleUnit, heading, 0, 0.0f, 360.0f,
                                 GetResString(kLabelHeadingCaption), 0.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(kPitchProp, kLabelAngleUnit, pitch, 0, -45.0f, 89.0f,
                                 GetResString(kLabelPitchCaption), -45.0f, 89.0f));
  // The depth of field and view rows exist for placed labels only, which is why SetupFromTool
  // reads none of them and a new label keeps the defaults of those fields.
  if (objectRows) {
    PutProp(props, Prop::MakeCheck(kDofProp, enableDof ? 1 : 0, GetResString(kLabelDofCaption)));
    PutProp(props, Prop::MakeFloat(kDofStartProp, kLabelLengthUnit, dofStart, 0, 0.0f, 3600.0f,
                                   GetResString(kLabelDofStartCaption), 0.0f, 3600.0f));
    PutProp(props, Prop::MakeFloat(kDofRangeProp, kLabelLengthUnit, dofRange, 0, 96.0f, 1200.0f,
                                   GetResString(kLabelDofRangeCaption), 96.0f, 1200.0f));
    PutProp(props, Prop::MakeFloat(kDofBlurProp, kLabelNumberUnit, dofBlur, 0, 10.0f, 100.0f,
                                   GetResString(kLabelDofBlurCaption), 10.0f, 100.0f));
  }
  PutProp(props, MakeLineStyleRow(kLineStyleProp, lineStyle, objectRows ? "1,0,2" : "1"));
  PutProp(props, Prop(kEditPointsProp, GetResString(kLabelEditPointsText), Prop::kToggle,
                      objectRows ? "0,2" : ""));
  if (objectRows)
    PutProp(props, Prop(kViewProp, GetResString(kLabelViewText), Prop::kToggle, "1,2"));
  PutProp(props, Prop::MakeInt(kPointTypeProp, objectRows ? outline.GetCommonPointType() : 0,
                               Prop::kCurveType, GetResString(kLabelPointTypeItems), "1"));
  PutProp(props,
          Prop(kTextGroupProp, GetResString(kLabelTextGroupText), Prop::kGroup, "0", "Cad3DLabel"));
  // The two lists carry the text in different forms. A placed label passes its whole formatted
  // text as hex, which SetProp decodes with LoadFromHex; the creation page passes plain text,
  // which SetupFromTool hands to SetPlainText. Mixing them would show the hex digits as the
  // label's text.
  PutProp(props, Prop(kTextProp, objectRows ? text.SaveToHex() : text.GetPlainText(),
                      UIRText::kType, GetResString(kLabelTextCaption), "0", "1"));
  PutProp(props, MakeTextFormatRow(kFontProp, text, kTextFont));
  const Prop align =
      Prop::MakeInt(kAlignProp, textAlign, Prop::kListBox,
                    GetResString(kLabelAlignCaption) + "," + GetResString(kLabelAlignItems));
  const Prop style = MakeTextFormatRow(kStyleProp, text, kTextStyle);
  // The creation page lists the style before the alignment.
  PutProp(props, objectRows ? align : style);
  PutProp(props, objectRows ? style : align);
  // The same row has a different caption in each list, but the id and range are shared.
  PutProp(props, Prop::MakeFloat(kTextHeightProp, kLabelLengthUnit, textHeight, 0, 1.0f, 720.0f,
                                 GetResString(objectRows ? kLabelSizeCaption : kLabelDepthCaption),
                                 1.0f, 720.0f));
  PutProp(props, Prop::MakeFloat(kPaddingProp, kLabelNumberUnit, textPadding, 0, 0.0f, 100.0f,
                                 GetResString(kLabelPaddingCaption), 0.0f, 100.0f));
  PutProp(props, MakeTextFormatRow(kColorProp, text, kTextColor));
}

// ---- Placement ----------------------------------------------------------------------------

void Cad3DLabel::SetupFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                               const std::vector<Prop>& values) {
  // Reads a row of the creation page as a number. A row that isn't in the list gives 0 and not the
  // constructor's default, so a width left out would produce a label without a frame.
  auto number = [&](int32_t id) {
    const std::string* v = FindRowValueOf(values, id);
    return v ? RowValueNumber(*v) : 0.0f;
  };
  auto whole = [&](int32_t id) {
    const std::string* v = FindRowValueOf(values, id);
    return v ? RowWhole(*v) : 0;
  };
  shapeType = whole(kShapeProp);
  arrowIndex = whole(kArrowStyleProp);
  arrowSize = number(kArrowSizeProp);
  width = number(kWidthProp);
  depth = number(kDepthProp);
  textHeight = number(kTextHeightProp);
  elevation = number(kElevationProp);
  heading = number(kHeadingProp);
  pitch = number(kPitchProp);
  textPadding = number(kPaddingProp);
  printStyle = whole(kPrintStyleProp);
  textAlign = whole(kAlignProp);
  if (const std::string* v = FindRowValueOf(values, kLineStyleProp))
    LineStyleFromText(lineStyle, *v);
  const std::string* plain = FindRowValueOf(values, kTextProp);
  const std::string* font = FindRowValueOf(values, kFontProp);
  const std::string* style = FindRowValueOf(values, kStyleProp);
  const std::string* colour = FindRowValueOf(values, kColorProp);
  // An empty text would leave nothing to see beside the frame, so the default text takes its
  // place.
  const std::string shown = plain && !plain->empty() ? *plain : GetResString(kLabelDefaultText);
  // The colour row is a decimal number: "4278190080" is 0xFF000000. Without a font row an empty
  // name goes to the font search, which then falls back.
  text.SetPlainText(
      shown, GetFontList().FindFontWithFallback(font ? *font : std::string{}), 0, 0,
      colour ? static_cast<uint32_t>(std::strtoul(colour->c_str(), nullptr, 10)) : 0xFFFFFFFFu);
  // Comes after SetPlainText, which sets up the text with style 0 and would otherwise replace the
  // chosen style.
  if (style) text.SetStyleFromText(*style);
  // The identity matrix means that the tool's points are taken as they are. They have to arrive in
  // the curve's order, with the frame centre next to last and the camera last.
  outline.SetFromPoints(Matrix::Identity, points, types, false);
  MarkDirty(kDirtyFull);
}

// ---- Update -------------------------------------------------------------------------------

std::vector<Point3> Cad3DLabel::RawLeader() {
  // Finds the camera position and the frame centre, both stored in members for the later steps of
  // Update, and returns the leader from its first point to the frame centre. It needs at least
  // three points: the unsigned n - 2 would wrap around on a shorter curve, so Update checks the
  // count first.
  Curve& curve = *outline.curves[0];
  const size_t n = curve.points.size();
  // The frame centre and the camera are positions and not bends of the leader, so their type is
  // set to 0 again on each update, whatever a point type edit gave them. This changes the stored
  // curve itself.
  for (size_t k = n - 2; k < n; ++k) curve.points[k].type = 0;
  outline.UpdatePolyline(0, 0.0f);
  // The work goes on in a copy because the points are moved by the outline's matrix and the camera
  // is taken off the end; the stored curve has to keep its own coordinates and its last point.
  Curve copy = curve;
  copy.UpdateAutoTangents();
  for (CurvePoint& p : copy.points) {
    p.position = LabelTurnedBy(outline.matrix, p.position);
    p.handleIn = LabelTurnedBy(outline.matrix, p.handleIn);
    p.handleOut = LabelTurnedBy(outline.matrix, p.handleOut);
  }
  const Point3 camera = copy.points.back().position;
  // The stored height of the camera point isn't used. The camera stands above the ground under it:
  // ground at 30 with an elevation of 60 puts it at 90.
  cameraPosition = {camera.x, GetGroundHeightAt(camera, this) + elevation, camera.z};
  frameCentre = copy.points[n - 2].position;
  // Without this the leader would run on past the frame to the camera.
  copy.points.pop_back();
  std::vector<Point3> raw;
  copy.Tessellate(raw);
  return ThinLeader(raw, frameCentre);
}

// Builds the frame without its turn, centred on frameCentre, and measures it. RawLeader has to run
// first. cx and cz return the centre of the finished outline, about which Update turns it.
void Cad3DLabel::BuildFrame(float& cx, float& cz) {
  const Point3& f = frameCentre;
  Box3 rect;
  rect.AddPoint({f.x - width / 2.0f, f.y, f.z - depth / 2.0f});
  rect.AddPoint({f.x + width / 2.0f, f.y, f.z + depth / 2.0f});
  outlineLine.clear();
  Curve frame;
  frame.closed = true;
  if (shapeType == kRectangle) {
    frame.SetPoints({{rect.minX, f.y, rect.minZ},
                     {rect.minX, f.y, rect.maxZ},
                     {rect.maxX, f.y, rect.maxZ},
                     {rect.maxX, f.y, rect.minZ}},
                    nullptr, true);
    // Corner points, so that the sides stay straight when the tangents are worked out.
    for (CurvePoint& p : frame.points) p.type = 0;
    frame.UpdateAutoTangents();
  } else if (shapeType == kRoundRect) {
    BuildRoundRectCurve(rect, kLabelCornerShare * std::min(width, depth), frame.points);
  } else if (shapeType == kEllipse) {
    BuildEllipseCurve(rect, frame.points);
  }
  // An unknown shape leaves the curve without points, and a width or depth of zero leaves nothing
  // to enclose. In both cases outlineLine stays empty, the measured size becomes 0 and the centre
  // falls back to frameCentre.
  if (frame.points.size() >= 2 && width > 0.0f && depth > 0.0f) {
    frame.SetWinding(1);
    frame.Tessellate(outlineLine);
    for (Point3& p : outlineLine) p.y = f.y;
  }
  Box3 bounds;
  for (const Point3& p : outlineLine) bounds.AddPoint(p);
  // Measured from the tessellated line and not copied from width and depth, so a missing frame
  // reports 0. Update uses that to hide the caption, and PlaceText then sets the text close to the
  // centre.
  frameWidth = bounds.IsEmpty() ? 0.0f : bounds.maxX - bounds.minX;
  frameDepth = bounds.IsEmpty() ? 0.0f : bounds.maxZ - bounds.minZ;
  cx = bounds.IsEmpty() ? f.x : (bounds.minX + bounds.maxX) / 2.0f;
  cz = bounds.IsEmpty() ? f.z : (bounds.minZ + bounds.maxZ) / 2.0f;
}

// Chooses the side of the frame for the text, places the text box there as if the frame weren't
// turned, then turns it with the frame. The automatic choice reads the end of leaderLine, so
// BuildLeaderLine has to come before this.
void Cad3DLabel::PlaceText(const Matrix& frameTurn) {
  side_ = textAlign;
  // A value outside the list, for instance from a loaded record, is treated as automatic. This
  // also keeps side_ within the four entries of kRunAlign below.
  if (textAlign == kAuto || textAlign < 0 || textAlign > kAuto) {
    side_ = kTop;
    // The text goes above the frame unless the leader ends more than 1 unit above the centre; then
    // it goes below, out of the leader's way. The margin keeps a leader that ends level with the
    // centre from flipping the side.
    if (!leaderLine.empty() && leaderLine.back().z - 1.0f > frameCentre.z) side_ = kBottom;
  }
  // The padding is a percentage of the text height: a height of 12 with a padding of 50 leaves a
  // gap of 6.
  const float pad = textHeight * textPadding / 100.0f;
  if (!text.HasLayout()) text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  // The layout is built at size 1, so its width and height only need the text height as a factor.
  // A change of textHeight therefore doesn't call for a new layout.
  const float W = textHeight * text.width;
  const float H = textHeight * text.height;
  const float w = frameWidth;
  const float d = frameDepth;
  const Point3& f = frameCentre;
  // Run alignment for each side, indexed by side_, so its order has to follow the values of the
  // side constants.
  static constexpr int kRunAlign[] = {2, 0, 1, 1};
  switch (side_) {
    case kLeft:
      textAnchor = {f.x - w / 2.0f - W - pad, f.y, f.z + H / 2.0f};
      break;
    case kRight:
      textAnchor = {f.x + w / 2.0f + pad, f.y, f.z + H / 2.0f};
      break;
    case kBottom:
      textAnchor = {f.x - W / 2.0f, f.y, f.z - d / 2.0f - pad};
      break;
    default:
      // The anchor is the upper left corner of the text box, so H is added here. With the centre
      // at z 0, a depth of 400, H 12 and pad 6 the anchor lies at 218 and the text ends at 206, 6
      // above the frame's edge.
      textAnchor = {f.x - W / 2.0f, f.y, f.z + d / 2.0f + H + pad};
      break;
  }
  text.SetAlignment(kRunAlign[side_]);
  const Point3& a = textAnchor;
  // The four corners go round the box from the anchor. Pick tests this box.
  textFrame = {a, {a.x + W, a.y, a.z}, {a.x + W, a.y, a.z - H}, {a.x, a.y, a.z - H}};
  frameTurn.TransformPoints(textFrame.data(), static_cast<int>(textFrame.size()));
  for (const Point3& p : textFrame) Bounds.AddPoint(p);
  textAnchor = LabelTurnedBy(frameTurn, textAnchor);
}

// Rebuilds all derived geometry. The order of the steps is fixed: the camera and frame centre, the
// frame and its turn, the caption, the picture, the leader against the turned frame, and last the
// text, whose side depends on the leader.
void Cad3DLabel::Update() {
  ClearPieces();
  planBounds = Box2{};
  Bounds = Box3{};
  if (outline.curves.empty() || outline.curves[0]->points.size() < 3) {
    // A damaged record: nothing to draw until the outline holds its three points.
    leaderLine.clear();
    outlineLine.clear();
    textFrame.clear();
    captionSize = 0.0f;
    look_.RebuildMapped({}, 0.0f, nullptr, Matrix::Identity);
    return;
  }
  const std::vector<Point3> raw = RawLeader();
  cameraXform = Matrix{};
  // Pitch comes before heading. It tilts the camera about its own side axis while that still lies
  // along x; after the heading the same tilt would roll the view sideways.
  cameraXform.RotateX(pitch * kPiF / 180.0f);
  cameraXform.RotateY(-heading * kPiF / 180.0f);
  cameraXform.Translate(cameraPosition);
  float cx = 0.0f;
  float cz = 0.0f;
  BuildFrame(cx, cz);
  const Point3 c{cx, frameCentre.y, cz};
  Matrix frameTurn;
  // Moves the centre to the origin, turns there and moves back, so the frame turns in place. The
  // caption and the text reuse this matrix to stay attached to it.
  frameTurn.Translate(-c);
  frameTurn.RotateY(angle);
  frameTurn.Translate(c);
  frameTurn.TransformPoints(outlineLine.data(), static_cast<int>(outlineLine.size()));
  captionSize = frameWidth > 0.0f && frameDepth > 0.0f ? kLabelCaptionUnits : 0.0f;
  if (!caption.HasLayout()) caption.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  const float e = caption.width;
  // The caption needs its own width plus one caption height as margin, or it is scaled down to
  // fit. With e = 4 it needs 24 * 4 + 24 = 120; in a frame 60 wide the size becomes 60 / 120 * 24
  // = 12.
  if (frameWidth < kLabelCaptionUnits * e + kLabelCaptionUnits)
    captionSize = std::min(captionSize, frameWidth / (kLabelCaptionUnits * e + kLabelCaptionUnits) *
                                            kLabelCaptionUnits);
  captionAnchor =
      LabelTurnedBy(frameTurn, {c.x - captionSize * e / 2.0f, c.y, c.z + captionSize / 2.0f});
  UpdatePicture(frameTurn, c);
  for (const Point3& p : outline.outline.points) Bounds.AddPoint(p);
  for (const Point3& p : outlineLine) Bounds.AddPoint(p);
  Bounds.AddPoint(cameraPosition);
  // Receives the outline after its turn, so the leader is fitted to the frame as it is drawn.
  BuildLeaderLine(raw, outlineLine, arrowIndex, arrowSize, leaderLine, arrowXform);
  PlaceText(frameTurn);
  AddLinePieces(lineStyle, leaderLine);
  // The remainder joins the last point to the first and so closes the frame. Fewer than three
  // points enclose nothing and add no pieces.
  for (size_t k = 0; k < outlineLine.size() && outlineLine.size() >= 3; ++k)
    AddPiece(lineStyle, outlineLine[k], outlineLine[(k + 1) % outlineLine.size()]);
}

// ---- Drawing and picking ------------------------------------------------------------------

void Cad3DLabel::Draw() {
  // The label appears in the plan pass only. The order below is the stacking order: picture, lines
  // and text, arrow, caption, camera model, selection.
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  // The picture (or the placeholder) under the frame's line.
  LineStyle noLine = lineStyle;
  noLine.style = 0;
  look_.Draw(framePolyline_, noLine, 0.0f, pictureMaterial_, OutlineLook::kNoElevation,
             DisplayOpacity);
  // Update has already made the pieces with the label's own line style, so they are drawn here
  // with style 1 and not styled a second time.
  LineStyle solid = lineStyle;
  solid.style = 1;
  DrawPiecesAndText(solid, text, textAnchor, angle, textHeight);
  ArrowShapes::Get().DrawArrow(arrowIndex, arrowXform, lineStyle.color,
                               ArrowWidth(lineStyle, pass->pixelSize));
  // The caption stands in for the picture and is left out once there is one, or when Update gave
  // it no size because there is no frame.
  if (!ShowsPicture() && captionSize > 0.0f)
    DrawPlanText(caption, captionAnchor, angle, captionSize);
  if (IsSelected() && pass->mask == kRenderInteractive && cameraModel_) cameraModel_->Draw(this);
  DrawSelection();
}

void Cad3DLabel::QueuePlanShadows(PlanShadows& shadows) {
  look_.QueueShadow(shadows, 0.0f, OutlineLook::kNoElevation);
}

void Cad3DLabel::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

void Cad3DLabel::Pick(PickRecord& pick) {
  // The text box can be picked at any time, but the frame's outline is offered only while the
  // label isn't selected.
  PickOutlineOrText(pick, textFrame);
  if (!IsSelected()) PickOutlineOrText(pick, outlineLine);
}

void Cad3DLabel::ExportLines() { text.ExportLines(textHeight, angle, 1.0f); }

void Cad3DLabel::OnNotify(uint32_t code) {
  // PictureSize gives larger pictures for output than for the screen, so both the start and the
  // end of an output render call for an update.
  if (code == kLabelOutputRenderCode) MarkDirty(kDirtyFull);
}

void Cad3DLabel::SetSelected(bool selected) {
  // Compared before the base class call, while IsSelected() still gives the old state; afterwards
  // the two would be equal and the label would never be marked dirty.
  if (selected != IsSelected()) MarkDirty(kDirtyFull);
  CadAnnotation::SetSelected(selected);
}

// ---- Transforms and points ----------------------------------------------------------------

void Cad3DLabel::RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                             float baseAngle, float deltaAngle) {
  // Computed from the angle at the start of the turn and not from the current one, so repeated
  // calls during a drag don't add up. The base class turns the outline and gets 0 as its base
  // angle.
  angle = WrapAnglePi(baseAngle + deltaAngle);
  CadAnnotation::RotateAbout(start, center, pivot, 0.0f, deltaAngle);
}

void Cad3DLabel::TransformShape(const Matrix& matrix) {
  const bool mirrors = matrix.m[0][0] < 0.0f;
  if (mirrors && (textAlign == kLeft || textAlign == kRight))
    textAlign = textAlign == kLeft ? kRight : kLeft;
  outline.Transform(matrix);
  Matrix look;
  // The heading is carried over as a direction: a forward vector is turned by the old heading,
  // moved through the matrix and read back as an angle. The minus sign matches cameraXform in
  // Update, and the result is wrapped into 0 to 360, the range of the heading row.
  look.RotateY(-heading * kPiF / 180.0f);
  Point3 view{0.0f, 0.0f, 1.0f};
  look.TransformNormal(view, false);
  matrix.TransformNormal(view, false);
  heading = WrapLabelDegrees(-(GetHeadingXZ(view) + kPiF / 2.0f) * 180.0f / kPiF);
  if (mirrors) {
    // Left and right runs change places; centred ones stay.
    if (text.alignment == 0 || text.alignment == 2) text.SetAlignment(2 - text.alignment);
    // The existing glyph runs were laid out for the old alignment; without a layout PlaceText
    // builds them again.
    text.ReleaseLayout();
  }
  MarkDirty(kDirtyFull);
}

// ---- The camera as a key view -------------------------------------------------------------

int32_t Cad3DLabel::EditedKeyView() {
  // The camera is the last point: a label with four points answers 3. A curve too short for Update
  // has no view to edit and gives -1.
  if (outline.curves.empty() || outline.curves[0]->points.size() < 3) return -1;
  return static_cast<int32_t>(outline.curves[0]->points.size()) - 1;
}

CurvePoint Cad3DLabel::GetKeyView(int32_t index) {
  CurvePoint key;
  if (outline.curves.empty() || index < 0 ||
      index >= static_cast<int32_t>(outline.curves[0]->points.size()))
    return key;
  key = outline.curves[0]->points[static_cast<size_t>(index)];
  // The view is packed into fixed data slots that WriteKeyView unpacks again, so the slot numbers
  // in the two methods have to change together. An index out of range returned a default point
  // above.
  key.data[0] = heading;
  key.data[1] = pitch;
  key.data[2] = elevation;
  key.data[12] = enableDof ? 1.0f : 0.0f;
  key.data[13] = dofStart;
  key.data[14] = dofRange;
  key.data[15] = dofBlur;
  return key;
}

void Cad3DLabel::WriteKeyView(int32_t index, const CurvePoint& key, uint32_t dirtyBits) {
  if (outline.curves.empty() || index < 0 ||
      index >= static_cast<int32_t>(outline.curves[0]->points.size()))
    return;
  // The label's point carries only the ground position; the view lives in its own fields.
  CurvePoint& point = outline.curves[0]->points[static_cast<size_t>(index)];
  // Both handles are set onto the position, so a key edited elsewhere as a curve can't bring bends
  // into the label's outline.
  point.position = key.position;
  point.handleIn = key.position;
  point.handleOut = key.position;
  point.type = CurvePoint::kCorner;
  point.id = key.id;
  heading = key.data[0];
  pitch = key.data[1];
  elevation = key.data[2];
  // The flag travels as a float, hence the small threshold in place of a comparison with zero.
  enableDof = key.data[12] > 1e-5f;
  dofStart = key.data[13];
  dofRange = key.data[14];
  dofBlur = key.data[15];
  // The caller chooses how much has to be rebuilt.
  MarkDirty(dirtyBits);
}

// True for points before the frame centre and the camera. With five points the indices 0, 1 and 2
// pass; with three only index 0 does.
bool Cad3DLabel::IsLeaderPoint(int32_t id) const {
  if (outline.curves.empty() || SubObjectId::CurveIndex(id) != 0) return false;
  const int n = static_cast<int>(outline.curves[0]->points.size());
  const int index = SubObjectId::PointIndex(id);
  return index >= 0 && index < n - 2;
}

void Cad3DLabel::PickSubObjectPoints(PickRecord& pick, const ScreenView& view) {
  // The base class writes into a copy, which is taken over only for a leader point of this label.
  // A hit on the frame centre or the camera is thus dropped without spoiling what pick already
  // held.
  PickRecord trial = pick;
  CadAnnotation::PickSubObjectPoints(trial, view);
  if (trial.hit && trial.hitObject == this && IsLeaderPoint(trial.subObjectId)) pick = trial;
}

void Cad3DLabel::PickSubObjectSegments(PickRecord& pick, const ScreenView& view) {
  // Segments go through the same filter on a copy as points do.
  PickRecord trial = pick;
  CadAnnotation::PickSubObjectSegments(trial, view);
  if (trial.hit && trial.hitObject == this && IsLeaderPoint(trial.subObjectId)) pick = trial;
}

// One leader point among the entries is enough, because DeleteShapePoints sorts out the others.
bool Cad3DLabel::CanDeletePoints(const std::vector<SubObjectEntry>& entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const SubObjectEntry& e) { return IsLeaderPoint(e.id); }) &&
         CadAnnotation::CanDeletePoints(entries);
}

void Cad3DLabel::DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                                   std::vector<PropExtra>& undo) {
  // A three-point label keeps its one leader point: deleting it would take the whole curve.
  if (outline.curves.empty() || outline.curves[0]->points.size() <= 3) return;
  std::vector<SubObjectEntry> leader;
  for (const SubObjectEntry& e : entries)
    if (IsLeaderPoint(e.id)) leader.push_back(e);
  const size_t points = outline.curves[0]->points.size();
  // Three points have to remain. With five points and all three leader points chosen, 3 + 3 > 5
  // cuts the list to the first two entries and the third one stays.
  if (leader.size() + 3 > points) leader.resize(points - 3);
  if (!leader.empty()) CadAnnotation::DeleteShapePoints(leader, undo);
}

// ---- Persistence --------------------------------------------------------------------------

void Cad3DLabel::Save(PersistStream& stream) {
  CadObject::Save(stream);
  // The version tells Load which text layout and which print style numbers follow.
  stream.WriteInt("Version", kFileVersion);
  stream.WriteUInt("ShapeType", static_cast<uint32_t>(shapeType));
  SaveArrowName(stream, arrowIndex);
  stream.WriteFloat("ArrowSize", arrowSize);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  stream.WriteString("Size", FormatFloatShort(width) + "," + FormatFloatShort(depth));
  stream.WriteFloat("Angle", angle);
  stream.WriteUInt("TextAlign", static_cast<uint32_t>(textAlign));
  stream.WriteFloat("TextHeight", textHeight);
  text.WriteToStream(stream);
  stream.WriteInt("EnableDof", enableDof ? 1 : 0);
  stream.WriteFloat("DofStart", dofStart);
  stream.WriteFloat("DofRange", dofRange);
  stream.WriteFloat("DofBlur", dofBlur);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Heading", heading);
  stream.WriteFloat("Pitch", pitch);
  stream.WriteUInt("PrintStyle", static_cast<uint32_t>(printStyle));
  outline.SaveCurves(stream);
}

void Cad3DLabel::Load(PersistStream& stream) {
  CadObject::Load(stream);
  int32_t version = 0;
  uint32_t shape = 0;
  std::string lineText;
  std::string size;
  stream.ReadInt("Version", version);
  stream.ReadUInt("ShapeType", shape);
  arrowIndex = LoadArrowName(stream);
  // Fields are set to 0 before they are read, so a constructor default can't pass for a stored
  // value when the stream doesn't supply one.
  arrowSize = 0.0f;
  stream.ReadFloat("ArrowSize", arrowSize);
  stream.ReadString("LineStyle", lineText);
  stream.ReadString("Size", size);
  // Save writes both sizes into one string with a comma between them. Without a comma both stay 0,
  // and BuildFrame then makes no frame.
  width = depth = 0.0f;
  if (const size_t comma = size.find(','); comma != std::string::npos) {
    width = RowValueNumber(size.substr(0, comma));
    depth = RowValueNumber(size.substr(comma + 1));
  }
  angle = 0.0f;
  stream.ReadFloat("Angle", angle);
  uint32_t align = 0;
  textHeight = 0.0f;
  if (version >= kFileVersion) {
    stream.ReadUInt("TextAlign", align);
    stream.ReadFloat("TextHeight", textHeight);
    text.ReadFromStream(stream);
    int32_t dof = 0;
    stream.ReadInt("EnableDof", dof);
    enableDof = dof != 0;
    dofStart = dofRange = dofBlur = 0.0f;
    stream.ReadFloat("DofStart", dofStart);
    stream.ReadFloat("DofRange", dofRange);
    stream.ReadFloat("DofBlur", dofBlur);
  } else {
    // Earlier records hold the text in another form; the helper fills the text and its height and
    // returns the alignment. No depth of field is read for them, so those fields keep their
    // present values.
    align = LoadEarlyStyledText(stream, text, textHeight, 1, false);
  }
  elevation = heading = pitch = 0.0f;
  uint32_t style = 0;
  stream.ReadFloat("Elevation", elevation);
  stream.ReadFloat("Heading", heading);
  stream.ReadFloat("Pitch", pitch);
  stream.ReadUInt("PrintStyle", style);
  outline.LoadCurves(stream);
  shapeType = static_cast<int>(shape);
  textAlign = static_cast<int>(align);
  // Cleared first, so nothing of the default line style remains where the stored text sets no
  // value.
  lineStyle = LineStyle{0, 0.0f, 0, 0, 0};
  LineStyleFromText(lineStyle, lineText);
  printStyle = static_cast<int>(style);
  // Earlier records number the print styles differently: 5, 6 and 7 become 1, 2 and 3, and other
  // values become 0.
  if (version < kFileVersion) printStyle = style >= 5 && style <= 7 ? printStyle - 4 : 0;
  // One NaN or infinity would spread through the matrices and bounds in Update, so such values are
  // replaced by 0.
  for (float* v : {&arrowSize, &width, &depth, &angle, &textHeight, &elevation, &heading, &pitch,
                   &dofStart, &dofRange, &dofBlur})
    if (!std::isfinite(*v)) *v = 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void Cad3DLabel::GetProps(std::vector<Prop>& props) {
  // The title is added to an empty list only, so several labels can fill the same list without
  // repeating it.
  if (props.empty())
    props.push_back(
        Prop::MakeSimple(kTitleProp, Prop::kTitle, FormatResString(kLabelEditTitle, kNameText)));
  PutRows(props, true);
}

void Cad3DLabel::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // Parsed for each id, though only the numeric cases use it; the text cases work on value itself.
  const float number = RowValueNumber(value);
  switch (id) {
    case kShapeProp:
      shapeType = RowWhole(value);
      break;
    case kArrowStyleProp:
      arrowIndex = RowWhole(value);
      break;
    case kPrintStyleProp:
      printStyle = RowWhole(value);
      break;
    case kAlignProp:
      textAlign = RowWhole(value);
      break;
    case kArrowSizeProp:
      arrowSize = number;
      break;
    case kWidthProp:
      width = number;
      break;
    case kDepthProp:
      depth = number;
      break;
    case kElevationProp:
      elevation = number;
      break;
    case kHeadingProp:
      heading = number;
      break;
    case kPitchProp:
      pitch = number;
      break;
    case kDofStartProp:
      dofStart = number;
      break;
    case kDofRangeProp:
      dofRange = number;
      break;
    case kDofBlurProp:
      dofBlur = number;
      break;
    case kTextHeightProp:
      textHeight = number;
      break;
    case kPaddingProp:
      textPadding = number;
      break;
    case kDofProp:
      enableDof = number > 0.0f;
      break;
    case kLineStyleProp:
      LineStyleFromText(lineStyle, value);
      break;
    case kPointTypeProp:
      // A refused change returns here, and an unknown id returns below, so neither marks the label
      // dirty.
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    case kTextProp:
      text.LoadFromHex(value);
      break;
    case kFontProp:
      SetTextFormat(text, kTextFont, value, extra);
      break;
    case kStyleProp:
      SetTextFormat(text, kTextStyle, value, extra);
      break;
    case kColorProp:
      SetTextFormat(text, kTextColor, value, extra);
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

void Cad3DLabel::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Gives six decimals, so 12.5 is returned as "12.500000".
  auto decimal = [](float v) { return std::to_string(v); };
  switch (id) {
    case kShapeProp:
      value = std::to_string(shapeType);
      break;
    case kArrowStyleProp:
      value = std::to_string(arrowIndex);
      break;
    case kPrintStyleProp:
      value = std::to_string(printStyle);
      break;
    case kDofProp:
      value = enableDof ? "1" : "0";
      break;
    case kAlignProp:
      value = std::to_string(textAlign);
      break;
    case kArrowSizeProp:
      value = decimal(arrowSize);
      break;
    case kWidthProp:
      value = decimal(width);
      break;
    case kDepthProp:
      value = decimal(depth);
      break;
    case kElevationProp:
      value = decimal(elevation);
      break;
    case kHeadingProp:
      value = decimal(heading);
      break;
    case kPitchProp:
      value = decimal(pitch);
      break;
    case kDofStartProp:
      value = decimal(dofStart);
      break;
    case kDofRangeProp:
      value = decimal(dofRange);
      break;
    case kDofBlurProp:
      value = decimal(dofBlur);
      break;
    case kTextHeightProp:
      value = decimal(textHeight);
      break;
    case kPaddingProp:
      value = decimal(textPadding);
      break;
    case kLineStyleProp:
      value = LineStyleToText(lineStyle);
      break;
    case kPointTypeProp: {
      // GetPointTypeText needs an object to write to, so a local one stands in when the caller
      // passes none.
      PropExtra list;
      outline.GetPointTypeText(value, extra ? *extra : list);
      break;
    }
    case kTextProp:
      value = text.SaveToHex();
      break;
    case kFontProp:
      GetTextFormat(text, kTextFont, value, extra);
      break;
    case kStyleProp:
      GetTextFormat(text, kTextStyle, value, extra);
      break;
    case kColorProp:
      GetTextFormat(text, kTextColor, value, extra);
      break;
    default:
      // An unknown id leaves value as the caller had it.
      break;
  }
}

PropDlg* Cad3DLabel::CreatePropDlg(const std::vector<Object*>& selection) {
  // The new dialog is handed to the caller; the label keeps no pointer to it.
  return new Cad3DLabelPropDlg(selection);
}

ControlCreator& GetCreatorCad3DLabel() {
  // Created on the first call and kept until the program ends, so the returned reference stays
  // valid between calls.
  static KindCreator<Cad3DLabel> creator("Cad3DLabel");
  return creator;
}

}  // namespace caldrix
