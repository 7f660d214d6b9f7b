/*
 * Builds a plan label from a leader, a plant picture and a text, and carries its settings between
 * property rows, the stream and the fields. Setup by the tool, loading and the path row all end in
 * SetPath, which sets up the picture symbol and finds the two names. Update then derives the
 * geometry in a fixed order: leader points, picture size, outline, leader cut at that outline,
 * text side, text place, line pieces and fill. Draw and Pick work from what the last Update left,
 * so a changed field needs MarkDirty before it shows.
 */
#include "annotation/cadplantlabel.h"

#include <algorithm>
#include <cmath>

#include "annotation/arrowshapes.h"
#include "annotation/cadplantlabelpage.h"
#include "annotation/plantpicturecache.h"
#include "drawing/cadsymbol.h"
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
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/persiststream.h"
#include "plan/uirtext.h"
#include "plants/plantinfo.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "scene/planshadows.h"

namespace caldrix {

namespace {

constexpr uint32_t kPlantLabelAddTitle = 6438;
constexpr uint32_t kPlantLabelEditTitle = 6445;
constexpr uint32_t kPlantLabelPlantGroupText = 6704;
constexpr uint32_t kPlantLabelPlantCaption = 6557;
constexpr uint32_t kPlantLabelBrowserTitle = 5328;
constexpr uint32_t kPlantLabelSizeCaption = 6372;
constexpr uint32_t kPlantLabelAngleCaption = 6244;
constexpr uint32_t kPlantLabelMoreGroupText = 6229;
constexpr uint32_t kPlantLabelArrowSizeCaption = 6584;
constexpr uint32_t kPlantLabelEditPointsText = 6286;
constexpr uint32_t kPlantLabelPointTypeItems = 6121;
constexpr uint32_t kPlantLabelTextGroupText = 6676;
constexpr uint32_t kPlantLabelTextCaption = 6398;
constexpr uint32_t kPlantLabelAlignCaption = 6705;
constexpr uint32_t kPlantLabelAlignItems = 6706;
constexpr uint32_t kPlantLabelCommonToken = 10176;
constexpr uint32_t kPlantLabelBotanicalToken = 10177;
// The plant chooser of the panel (the library browser over the plant folders).
constexpr int32_t kPlantLabelChooserType = 7;
constexpr float kPlantLabelBoxGrowth = 0.05f;

// The initializer is positional and its values are plain integers, so two swapped ids would still
// compile and tie a row to the wrong field. The -1 matches no row id of this label.
constexpr DimensionRowIds kPlantLabelRows = {CadPlantLabel::kArrowStyleProp,
                                             CadPlantLabel::kArrowSizeProp,
                                             CadPlantLabel::kLineStyleProp,
                                             CadPlantLabel::kTextProp,
                                             -1,
                                             CadPlantLabel::kFontProp,
                                             CadPlantLabel::kStyleProp,
                                             CadPlantLabel::kAlignProp,
                                             CadPlantLabel::kTextHeightProp,
                                             CadPlantLabel::kColorProp};
constexpr LabelFrameRowIds kPlantLabelFrame = {
    CadPlantLabel::kOutlineProp, CadPlantLabel::kPaddingProp, CadPlantLabel::kFillGroupProp,
    CadPlantLabel::kFillColorProp, CadPlantLabel::kFillTranspProp};

// The text a new label shows: both names on two lines.
std::string TwoNamesText() {
  // Update searches for these same two string table entries, so both places must use the same ids
  // or the names would not be filled in.
  return GetResString(kPlantLabelCommonToken) + "\n" + GetResString(kPlantLabelBotanicalToken);
}

}  // namespace

CadPlantLabel::CadPlantLabel(const ObjectRef& handle)
    : FramedLabel(handle, kAuto, kCircle, 0.0f, kNameText) {
  textFrame.closed = true;
  // The handle is kept beside the pointer because the destructor has to ask the table whether the
  // symbol still exists before it may use the pointer. If no symbol could be made, picture_ stays
  // null, which the later uses test for.
  picture_ = NewObjectOf<CadSymbol>();
  if (picture_) pictureRef_ = picture_->handle;
}

CadPlantLabel::~CadPlantLabel() {
  // The picture is no part of the design: invalid at once, deleted at the next frame.
  // Resolved first: while the table itself goes, the picture may already be gone.
  ObjectTable* table = GetObjectTable();
  if (table && table->Resolve(pictureRef_, CadSymbol::TypeId)) table->QueueDelete(picture_);
}

// ---- Templates and rows --------------------------------------------------------------------

void CadPlantLabel::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // Rows already present end the call here, so a second call neither doubles them nor registers
  // the template again.
  if (!props.empty()) return;
  props.push_back(
      Prop::MakeSimple(kTitleProp, Prop::kTitle, FormatResString(kPlantLabelAddTitle, kKindText)));
  AppendObjectTemplate(props);
  // A temporary label with an empty handle supplies the default values, so the template and the
  // panel of a real label share one row builder. Its path is assigned directly because the rows
  // need just the string, not the picture and names that SetPath would fetch.
  CadPlantLabel defaults{ObjectRef{}};
  defaults.path = kDefaultPath;
  defaults.text.SetPlainText(TwoNamesText(), GetFontList().FindFontWithFallback("Arial"), 0, 0,
                             RichText::kBlack);
  defaults.PutRows(props, false);
  RegisterPropTemplate(TypeId, &props);
}

// With objectRows the point type comes from the leader and the text keeps its formatting in hex
// form. The template has no leader points yet, so it gets point type 0 and plain text. The other
// rows are built the same way for both.
void CadPlantLabel::PutRows(std::vector<Prop>& props, bool objectRows) {
  PutProp(props, Prop(kPlantGroupProp, GetResString(kPlantLabelPlantGroupText), Prop::kGroup, "1",
                      "CadPlantLabel"));
  PutProp(props,
          Prop(kPathProp, path, kPlantLabelChooserType, GetResString(kPlantLabelPlantCaption),
               kFolders, GetResString(kPlantLabelBrowserTitle), TypeId, 0));
  PutProp(props, Prop::MakeFloat(kSizeProp, kUnitLength, size, 0, 1.0f, 720.0f,
                                 GetResString(kPlantLabelSizeCaption), 1.0f, 720.0f));
  PutProp(props, Prop::MakeFloat(kAngleProp, kUnitAngle, angle, 0, 0.0f, 360.0f,
                                 GetResString(kPlantLabelAngleCaption), 0.0f, 360.0f));
  PutProp(props, Prop(kMoreGroupProp, GetResString(kPlantLabelMoreGroupText), Prop::kGroup, "1",
                      "CadPlantLabel"));
  PutProp(props, OutlineRow(kPlantLabelFrame));
  PutProp(props, MakeArrowStyleRow(kArrowStyleProp, arrowIndex));
  PutProp(props, Prop::MakeFloat(kArrowSizeProp, kUnitLength, arrowSize, 1, 0.1f, 120.0f,
                                 GetResString(kPlantLabelArrowSizeCaption), 0.1f, 120.0f));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, lineStyle));
  PutProp(props, Prop(kEditPointsProp, GetResString(kPlantLabelEditPointsText), Prop::kToggle));
  PutProp(props, Prop::MakeInt(kPointTypeProp, objectRows ? outline.GetCommonPointType() : 0,
                               Prop::kCurveType, GetResString(kPlantLabelPointTypeItems)));
  PutProp(props, Prop(kTextGroupProp, GetResString(kPlantLabelTextGroupText), Prop::kGroup, "1",
                      "CadPlantLabel"));
  PutProp(props, Prop(kTextProp, objectRows ? text.SaveToHex() : text.GetPlainText(),
                      UIRText::kType, GetResString(kPlantLabelTextCaption), "0", "1"));
  PutProp(props, MakeTextFormatRow(kFontProp, text, kTextFont));
  PutProp(props, Prop::MakeInt(kAlignProp, textAlign, Prop::kListBox,
                               GetResString(kPlantLabelAlignCaption) + "," +
                                   GetResString(kPlantLabelAlignItems)));
  PutProp(props, MakeTextFormatRow(kStyleProp, text, kTextStyle));
  PutProp(props, Prop::MakeFloat(kTextHeightProp, kUnitLength, textHeight, 0, 1.0f, 720.0f,
                                 GetResString(kPlantLabelSizeCaption), 1.0f, 720.0f));
  PutProp(props, PaddingRow(kPlantLabelFrame));
  PutProp(props, MakeTextFormatRow(kColorProp, text, kTextColor));
  PutFillRows(props, kPlantLabelFrame, "CadPlantLabel");
}

// ---- Plant and placement ------------------------------------------------------------------

void CadPlantLabel::SetPath(const std::string& plantPath) {
  path = MakeRelativeDataPath(plantPath);
  // Models and trees go through the picture cache because the symbol needs an image to show. Any
  // other kind of file is handed to the symbol unchanged.
  const int32_t kind = GetFileKind(path);
  const std::string file = kind == kFileKindModel || kind == kFileKindTree
                               ? plantpicturecache::GetCachedPicture(path)
                               : path;
  if (picture_) picture_->Setup(file, {}, 1.0f, 1.0f, 0.0f, 0.0f, true, false);
  // The library describes every plant it has; any other file is named by its title.
  const PlantInfo info(path);
  commonName = info.commonName.empty() ? GetFileTitle(SplitResourcePath(path)) : info.commonName;
  // The botanical name has no fallback: if it is empty, Update puts an empty string in place of
  // its token.
  botanicalName = info.botanicalName;
  // Names change the size of the text and the picture's proportions change the outline, so a full
  // update is needed.
  MarkDirty(kDirtyFull);
}

void CadPlantLabel::SetupFromTool(const std::vector<Point3>& points,
                                  const std::vector<int32_t>& types, const std::string* plain,
                                  const std::vector<Prop>& values) {
  auto number = [&](int32_t id) {
    const std::string* v = FindRowValueOf(values, id);
    return v ? RowValueNumber(*v) : 0.0f;
  };
  const std::string* plantPath = FindRowValueOf(values, kPathProp);
  const std::string* align = FindRowValueOf(values, kAlignProp);
  size = number(kSizeProp);
  angle = number(kAngleProp);
  // A missing row gives 0, which is kLeft and not the automatic side.
  textAlign = align ? RowWhole(*align) : 0;
  SetupFrame(kPlantLabelFrame, values);
  SetupLabelLook(kPlantLabelRows, values, plain && !plain->empty() ? *plain : TwoNamesText(), 0);
  SetLeaderPoints(points, types);
  // SetPath also marks the label for a full update, which covers the fields set above it.
  SetPath(plantPath ? *plantPath : std::string{});
}

// ---- Update -------------------------------------------------------------------------------

void CadPlantLabel::BuildOutline(const Point3& c, float w, float& width, float& depth,
                                 Point3& centre) {
  // The box is laid out unturned about c, with w along x and size along z. For w = 45 and size =
  // 60 it reaches 22.5 and 30 from c, and the circle's radius becomes hypot(22.5, 30) = 37.5.
  float left = c.x - w / 2.0f;
  float right = c.x + w / 2.0f;
  float bottom = c.z - size / 2.0f;
  float top = c.z + size / 2.0f;
  const float cx = (left + right) / 2.0f;
  const float cz = (bottom + top) / 2.0f;
  // The circle runs through the picture box's corners; the other outlines keep a margin.
  const float r = std::hypot(cx - left, cz - bottom);
  // A negative size turns the box inside out; it then gets no margin.
  if (textOutline != kCircle && left <= right && bottom <= top) {
    // The longer side sets one margin for all four sides, so the centre stays put: 45 by 60 gives
    // max(2.25, 3) = 3 and a box of 51 by 66.
    const float grow = std::max(w * kPlantLabelBoxGrowth, size * kPlantLabelBoxGrowth);
    left -= grow, right += grow, bottom -= grow, top += grow;
  }
  centre = {cx, 0.0f, cz};
  // "None" builds the rectangle too: it cuts the leader, places the text, carries the fill.
  const std::vector<CurvePoint> points = FramePoints(textOutline, left, bottom, right, top, r);
  // The extent is measured on the unturned points because PlaceText sets the text beside the
  // unturned outline and applies the turn afterwards. Without points both stay 0.
  width = depth = 0.0f;
  if (!points.empty()) {
    float x0 = points.front().position.x, x1 = x0;
    float z0 = points.front().position.z, z1 = z0;
    for (const CurvePoint& q : points) {
      x0 = std::min(x0, q.position.x), x1 = std::max(x1, q.position.x);
      z0 = std::min(z0, q.position.z), z1 = std::max(z1, q.position.z);
    }
    width = x1 - x0;
    depth = z1 - z0;
  }
  TessellateFrame(points, textOutline == kNoOutline || textOutline == kRectangle,
                  TurnAbout(cx, cz, angle), outlineLine);
  // The bounds take the tessellated outline, which already includes the turn, and not the upright
  // box.
  for (const Point3& q : outlineLine.points) Bounds.AddPoint(q);
}

void CadPlantLabel::PlaceText(const Point3& c, float w, float d, const Matrix& turn) {
  // Update has released the layout, and width and height can be read only after it is built again.
  if (!displayText.HasLayout()) displayText.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  // The layout is measured at text height 1, so both extents are scaled here. The padding is a
  // percentage of the text height: a height of 10 with padding 20 gives a gap of 2.
  const float tw = displayText.width * textHeight;
  const float th = displayText.height * textHeight;
  const float p = textHeight * textPadding / 100.0f;
  int paragraph = 1;
  Point3 anchor = c;
  // The anchor is the upper left corner of the text block, the same for every side. With c.x = 0,
  // w = 66, tw = 40 and p = 2, a text on the left starts at -33 - 40 - 2 = -75 and ends at -35,
  // leaving the gap of 2 before the outline at -33.
  switch (effectiveAlign_) {
    case kLeft:
      anchor.x = c.x - w / 2.0f - tw - p, anchor.z = c.z + th / 2.0f, paragraph = 2;
      break;
    case kRight:
      anchor.x = c.x + w / 2.0f + p, anchor.z = c.z + th / 2.0f, paragraph = 0;
      break;
    case kTop:
      anchor.x = c.x - tw / 2.0f, anchor.z = c.z + d / 2.0f + th + p;
      break;
    default:
      anchor.x = c.x - tw / 2.0f, anchor.z = c.z - d / 2.0f - p;
      break;
  }
  // A layout made for another paragraph alignment no longer fits and is dropped. The block is not
  // measured again, so tw and th must not depend on the alignment.
  if (displayText.alignment != paragraph) {
    displayText.SetAlignment(paragraph);
    displayText.ReleaseLayout();
  }
  TessellateFrame(FramePoints(kRectangle, anchor.x, anchor.z - th, anchor.x + tw, anchor.z, 0.0f),
                  true, turn, textFrame);
  for (const Point3& q : textFrame.points) Bounds.AddPoint(q);
  textAnchor = anchor;
  // The frame above was built from the unturned anchor and turned by the same matrix. Turning the
  // anchor any earlier would turn the frame twice.
  turn.TransformPoints(&textAnchor, 1);
}

void CadPlantLabel::Update() {
  // This runs again and again on the same object, and the bounds grow by adding points, so results
  // of the previous run have to go first.
  ClearPieces();
  planBounds = Box2{};
  Bounds = Box3{};
  leaderLine.clear();
  // The names are filled into a copy. The stored text keeps its tokens, so another plant can fill
  // them later and Save writes them unchanged.
  displayText.CopyFrom(text);
  displayText.SetAlignment(1);
  displayText.ReleaseLayout();
  displayText.ReplaceText(GetResString(kPlantLabelCommonToken), commonName);
  displayText.ReplaceText(GetResString(kPlantLabelBotanicalToken), botanicalName);
  outline.UpdatePolyline(0, 0.0f);
  // The last leader point is the picture's centre. Calling back() requires at least one point from
  // ThinLeader, even for a leader without any.
  const std::vector<Point3> raw = ThinLeader(outline.outline.points, Point3{});
  const Point3 c = raw.back();
  // Line style 0 draws no leader, so the leader neither widens the bounds here nor gets pieces
  // further down.
  if (lineStyle.style != 0) AddLeaderBounds();
  // The picture fits a Size x Size square: a taller one is narrower.
  float aspect = 1.0f;
  // The lower limit of 1 prevents a division by zero. A picture of 300 by 400 gives 0.75, so size
  // 60 makes it 45 wide; one of 400 by 300 gives 1.33 and the width stays at 60. Without a picture
  // the box is square.
  if (picture_) aspect = picture_->NativeWidth / std::max(picture_->NativeDepth, 1.0f);
  const float w = aspect < 1.0f ? size * aspect : size;
  if (picture_) {
    // The symbol is not part of the design, so its owner places and updates it here. Clearing its
    // dirty bits afterwards records that this work is done.
    picture_->Pos = c;
    picture_->Width = w;
    picture_->Depth = size;
    picture_->Angle = angle;
    picture_->FitSize();
    picture_->Update();
    picture_->ClearDirtyBits(~0u);
  }
  float width = 0.0f, depth = 0.0f;
  Point3 centre;
  BuildOutline(c, w, width, depth, centre);
  // The leader is cut against the outline, so this must follow BuildOutline. The choice of side
  // below in turn reads the end of the cut leader.
  BuildLeaderLine(raw, outlineLine.points, arrowIndex, arrowSize, leaderLine, arrowXform);
  effectiveAlign_ = textAlign;
  // A number outside the enum, which a file may hold, is treated like kAuto.
  if (textAlign == kAuto || textAlign < kLeft || textAlign > kAuto) {
    // The text goes to the side the leader does not come from.
    const Point3 end = leaderLine.empty() ? c : leaderLine.back();
    // The leader has to end more than 1 above the centre to send the text below. With c.z = 0, an
    // end at z = 40 gives kBottom, while an end at 0.5, a level one or an empty leader gives kTop.
    effectiveAlign_ = end.z - 1.0f > c.z ? kBottom : kTop;
  }
  // Text and outline turn about the same centre, so the side is relative to the picture: at 180
  // degrees a text set to kTop stands below it in the plan.
  PlaceText(c, width, depth, TurnAbout(centre.x, centre.z, angle));
  if (lineStyle.style != 0) AddLinePieces(lineStyle, leaderLine);
  RebuildFill(look_, outlineLine, fillMaterial_, Bounds);
}

// ---- Drawing and picking ------------------------------------------------------------------

void CadPlantLabel::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  ArrowShapes::Get().DrawArrow(arrowIndex, arrowXform, lineStyle.color,
                               ArrowWidth(lineStyle, pass->pixelSize));
  // The fill under the picture, the outline (always solid, none for "None") over it.
  LineStyle frame = lineStyle;
  // The outline look is drawn twice, with the picture in between. Style 0 gives the fill without a
  // line; later, style 1 with a fill 100 % see-through gives the line alone. A single call would
  // hide the line under the picture or put the fill over it.
  frame.style = 0;
  look_.Draw(outlineLine, frame, fillTransp, fillMaterial_, OutlineLook::kNoElevation,
             DisplayOpacity);
  if (picture_) {
    // The symbol has an opacity of its own, so the label's current value is passed on before it
    // draws.
    picture_->DisplayOpacity = DisplayOpacity;
    picture_->Draw();
  }
  if (textOutline != kNoOutline && lineStyle.style != 0) {
    frame = lineStyle;
    frame.style = 1;
    look_.Draw(outlineLine, frame, 100.0f, fillMaterial_, OutlineLook::kNoElevation,
               DisplayOpacity);
  }
  // The field holds degrees and the text drawing takes radians of the opposite sign. ExportLines
  // passes the same expression, and the two must stay alike for exported text to match the drawn
  // one.
  DrawPiecesAndText(lineStyle, displayText, textAnchor, -angle * kDegreesToRadians, textHeight);
  DrawSelection();
}

void CadPlantLabel::Pick(PickRecord& pick) {
  // Both shapes are already turned. With outline "None" the first is still the rectangle round the
  // picture.
  PickOutlineOrText(pick, outlineLine.points, &textFrame.points);
}

void CadPlantLabel::ExportLines() {
  displayText.ExportLines(textHeight, -angle * kDegreesToRadians, 1.0f);
}

// ---- Transforms and points ----------------------------------------------------------------

void CadPlantLabel::TransformShape(const Matrix& matrix) {
  // The swap relies on kLeft being 0 and kRight being 1: 1 - 0 = 1 and 1 - 1 = 0. Top, bottom and
  // automatic placement are unaffected by mirroring left to right.
  if (matrix.m[0][0] < 0.0f && (textAlign == kLeft || textAlign == kRight))
    textAlign = kRight - textAlign;
  CadAnnotation::TransformShape(matrix);
}

// ---- Persistence --------------------------------------------------------------------------

void CadPlantLabel::Save(PersistStream& stream) {
  // The names and the chosen side are not written, since SetPath and Update produce them again
  // after loading. Load reads the entries in the order used here.
  CadObject::Save(stream);
  stream.WriteInt("Version", kFileVersion);
  stream.WritePath("Path", path);
  SaveArrowName(stream, arrowIndex);
  stream.WriteFloat("ArrowSize", arrowSize);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  stream.WriteUInt("TextAlign", static_cast<uint32_t>(textAlign));
  stream.WriteFloat("TextHeight", textHeight);
  text.WriteToStream(stream);
  SaveFill(stream);
  stream.WriteFloat("Size", size);
  stream.WriteFloat("Angle", angle);
  stream.WriteFloat("TextPadding", textPadding);
  outline.SaveCurves(stream);
}

void CadPlantLabel::Load(PersistStream& stream) {
  CadObject::Load(stream);
  // A stream without a version entry counts as version 0 and takes the branch for early texts
  // below.
  int32_t version = 0;
  stream.ReadInt("Version", version);
  std::string plantPath;
  if (stream.ReadString("Path", plantPath)) stream.MountCustomData(plantPath);
  arrowIndex = LoadArrowName(stream);
  // Fields are reset before reading, so a missing entry gives this value and not the one from the
  // constructor. It is 0 for the sizes and the angle, and 20 for the padding.
  arrowSize = 0.0f;
  stream.ReadFloat("ArrowSize", arrowSize);
  std::string lineText;
  stream.ReadString("LineStyle", lineText);
  textHeight = 0.0f;
  if (version >= kFileVersion) {
    uint32_t align = 0;
    stream.ReadUInt("TextAlign", align);
    textAlign = static_cast<int>(align);
    stream.ReadFloat("TextHeight", textHeight);
    text.ReadFromStream(stream);
  } else {
    // The early form keeps the text and its alignment together, so the helper reads the text and
    // returns the alignment.
    textAlign = static_cast<int>(LoadEarlyLabelText(stream, 1));
  }
  LoadFill(stream);
  size = 0.0f;
  stream.ReadFloat("Size", size);
  angle = 0.0f;
  stream.ReadFloat("Angle", angle);
  textPadding = 20.0f;
  stream.ReadFloat("TextPadding", textPadding);
  outline.LoadCurves(stream);
  // Zeroing the style first keeps constructor values out of a style whose text is missing.
  lineStyle = LineStyle{0, 0.0f, 0, 0, 0};
  LineStyleFromText(lineStyle, lineText);
  // One NaN or infinity would spread through the outline, the text place and the bounds, so such
  // values become 0 before anything is derived from them.
  for (float* v : {&arrowSize, &textHeight, &size, &angle, &fillTransp, &textPadding})
    if (!std::isfinite(*v)) *v = 0.0f;
  SetPath(plantPath);
}

// ---- Properties ---------------------------------------------------------------------------

void CadPlantLabel::GetProps(std::vector<Prop>& props) {
  // The title goes into an empty list only, so labels gathered one after another into the same
  // list share one title.
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kPlantLabelEditTitle, kKindText)));
  PutRows(props, true);
}

void CadPlantLabel::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = RowValueNumber(value);
  // Rows shared with other framed labels are tried first. A handled one returns here and does not
  // reach the MarkDirty at the end.
  if (SetFramedRow(kPlantLabelRows, kPlantLabelFrame, kPointTypeProp, id, value, extra)) return;
  switch (id) {
    case kPathProp:
      SetPath(value);
      // SetPath has already marked the label dirty, so this case returns instead of breaking.
      return;
    case kSizeProp:
      size = number;
      break;
    case kAngleProp:
      angle = number;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

void CadPlantLabel::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetFramedRow(kPlantLabelRows, kPlantLabelFrame, kPointTypeProp, id, value, extra)) return;
  switch (id) {
    case kPathProp:
      value = path;
      break;
    case kSizeProp:
      value = FormatFixed(size, 6);
      break;
    case kAngleProp:
      value = FormatFixed(angle, 6);
      break;
    // An unknown id leaves the caller's value as it was.
    default:
      break;
  }
}

PropDlg* CadPlantLabel::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadPlantLabelPropDlg(selection);
}

ControlCreator& GetCreatorCadPlantLabel() {
  // The creator is made on the first call and lives until the program ends, so callers may keep
  // the reference.
  static KindCreator<CadPlantLabel> creator("CadPlantLabel");
  return creator;
}

}  // namespace caldrix
