/*
 * Draws and edits a linear dimension held as four outline points: 1 and 2 end the dimension line
 * whose length is measured, 0 and 3 are the far ends of the two extension lines. Edits, row
 * changes and loading only change the stored values and mark the object dirty. Update then derives
 * everything drawn, in a fixed order: points, direction and measured text first, then the text,
 * the arrow heads and last the line pieces, since each step reads results of the ones before. Draw
 * and ExportLines use those results without working them out again.
 */
#include "annotation/caddim.h"

#include <algorithm>
#include <cmath>

#include "annotation/arrowshapes.h"
#include "annotation/caddimpage.h"
#include "drawing/outlinerows.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "view/outlinedrawing.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snapengine.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

constexpr uint32_t kGroupText = 6229;
constexpr uint32_t kArrowSizeCaption = 6584;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kAlignCaption = 6580;
constexpr uint32_t kAlignItems = 6581;
constexpr uint32_t kOffsetCaption = 6677;
constexpr int32_t kLengthUnit = 1;

// The ids are matched to the fields of DimensionRowIds by position alone and all have the same
// integer type, so a swapped pair would compile and silently edit the wrong value.
constexpr DimensionRowIds kDimRows = {
    CadDim::kArrowStyleProp, CadDim::kArrowSizeProp, CadDim::kLineStyleProp, CadDim::kTextProp,
    CadDim::kUnitsProp,      CadDim::kFontProp,      CadDim::kStyleProp,     CadDim::kAlignProp,
    CadDim::kTextHeightProp, CadDim::kColorProp};

float Length(const Point3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Point3 UnitOf(const Point3& v) {
  const float l = Length(v);
  return l > 0.0f ? v * (1.0f / l) : Point3{};
}
// The foot of p on the line through a along d (d of any length, not zero).
Point3 FootOnLine(const Point3& p, const Point3& a, const Point3& d) {
  const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
  // A zero direction has no line to project on, so the answer is a itself instead of a division by
  // zero.
  if (dd <= 0.0f) return a;
  const Point3 e = p - a;
  return a + d * ((e.x * d.x + e.y * d.y + e.z * d.z) / dd);
}

// Scaling x and z by a negative size turns the head half round on the ground, so a flipped head
// points the other way. The scale and turn come before the move, which keeps them centred on the
// head's own origin, and that origin lands on `at`.
Matrix ArrowPlacement(float size, bool flipped, float heading, const Point3& at) {
  Matrix m;
  if (flipped)
    m.ScaleXYZ(-size, -1.0f, -size);
  else if (size != 1.0f)
    m.ScaleXYZ(size, 1.0f, size);
  m.RotateY(heading);
  m.Translate(at);
  return m;
}

// Null when there is no global view. Callers must check, and they treat null as having no
// snapping.
Settings* HostSettings() {
  View* view = View::Global();
  return view ? view->host().GetSettings() : nullptr;
}

}  // namespace

// The dimension line's direction and its ground-plane normal, and the measured length.
struct CadDim::Frame {
  Point3 u{1.0f, 0.0f, 0.0f};
  Point3 n{0.0f, 0.0f, 1.0f};
  float length = kLeastLength;
  // Filled by Update only after SolvePoints, which may move both ends; the placement steps read
  // these and not the earlier positions.
  Point3 p1, p2;
};

CadDim::CadDim(const ObjectRef& handle) : MeasureDim(handle, kAbove, kNameText, kTitleProp) {}

CadDim::~CadDim() = default;

// ---- Templates and rows --------------------------------------------------------------------

void CadDim::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is left alone, so repeated calls neither double the rows nor register it
  // again.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  AppendObjectTemplate(props);
  CadDim defaults{ObjectRef{}};
  // The template starts in line, although the constructor's own alignment is kAbove. The throwaway
  // object only supplies default values for the rows.
  defaults.textAlign = kInLine;
  defaults.text.SetPlainText("<>", GetFontList().FindFontWithFallback("Arial"), 0, 0,
                             RichText::kBlack);
  defaults.PutRows(props, "<>", false);
  RegisterPropTemplate(TypeId, &props);
}

// Serves both the tool template and an object's page. With `objectRows` false the font, style and
// colour rows are left out.
void CadDim::PutRows(std::vector<Prop>& props, const std::string& textValue, bool objectRows) {
  PutProp(props, Prop(kGroupProp, GetResString(kGroupText), Prop::kGroup, "1", "CadDim"));
  PutProp(props, MakeArrowStyleRow(kArrowStyleProp, arrowIndex));
  PutProp(props, Prop::MakeFloat(kArrowSizeProp, kLengthUnit, arrowSize, 0, 1.0f, 120.0f,
                                 GetResString(kArrowSizeCaption), 1.0f, 120.0f));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, lineStyle, "1"));
  PutProp(props, Prop::MakeSimple(kEditPointsProp, Prop::kToggle, GetResString(kEditPointsText)));
  PutMeasureTextRows(props, kDimRows, kTextGroupProp, "CadDim", textValue, kAlignCaption,
                     kAlignItems, objectRows);
  // The offset is a percentage of the free room along the line and not a length, hence unit 0 and
  // the range -100 to 100.
  PutProp(props, Prop::MakeFloat(kTextOffsetProp, 0, textOffset, 0, -100.0f, 100.0f,
                                 GetResString(kOffsetCaption), -100.0f, 100.0f));
  if (objectRows) PutProp(props, MakeTextFormatRow(kColorProp, text, kTextColor));
}

// ---- Placement ----------------------------------------------------------------------------

void CadDim::Setup(const std::array<Point3, 4>& points, const std::vector<Prop>& values) {
  SetupLook(kDimRows, values);
  const std::string* offset = FindRowValueOf(values, kTextOffsetProp);
  textOffset = offset ? RowValueNumber(*offset) : 0.0f;
  // With the identity matrix the outline's local points equal the world points given.
  outline.SetFromPoints(Matrix::Identity, {points.begin(), points.end()}, {0, 0, 0, 0}, false);
  const Point3& p0 = points[0];
  const Point3& p1 = points[1];
  const Point3& p2 = points[2];
  const Point3& p3 = points[3];
  // Extension lengths are signed: the side gives the sign, so that SolvePoints can rebuild an end
  // as p1 + n * len0 on the same side of the line.
  len0 = GetSideXZ(p0, p1, p2) * Length(p1 - p0);
  len1 = GetSideXZ(p3, p1, p2) * Length(p3 - p2);
  MarkDirty(kDirtyFull);
}

// ---- Update -------------------------------------------------------------------------------

void CadDim::EnsureFourPoints() {
  // A damaged file may leave fewer points: the missing ones repeat the last (or the origin), so
  // the dimension stays editable instead of being lost.
  if (outline.curves.empty()) {
    outline.SetFromPoints(Matrix::Identity, std::vector<Point3>(4), {0, 0, 0, 0}, false);
    return;
  }
  std::vector<Point3> world = WorldPoints();
  if (world.size() == 4) return;
  // Also cuts a curve of more than four points down to its first four.
  world.resize(4, world.empty() ? Point3{} : world.back());
  // The outline stores its points in its own space, so the world points go back through the
  // inverse before the unchanged matrix is applied to them again.
  Matrix inverse = outline.matrix;
  inverse.Invert();
  inverse.TransformPoints(world.data(), 4);
  outline.SetFromPoints(outline.matrix, world, {0, 0, 0, 0}, false);
}

void CadDim::SnapDraggedPoints(std::array<Point3, 4>& p, const std::array<bool, 4>& s) {
  const Settings* settings = HostSettings();
  // Dragging the whole dimension line is not snapped. This also covers everything outside point
  // editing, where all four points count as selected.
  if (!settings || !settings->SnapEnabled || (s[1] && s[2])) return;
  // An extension end is snapped only when its neighbour on the dimension line is not selected too;
  // otherwise the line end is the one that snaps.
  const bool snap[4] = {s[0] && !s[1], s[1], s[2], s[3] && !s[2]};
  for (int k = 0; k < 4; ++k) {
    if (!snap[k]) continue;
    SnapEngine engine;
    p[static_cast<size_t>(k)] = engine.SnapFloatPoint(p[static_cast<size_t>(k)], kSnapLockNone, -1);
  }
}

// Makes the extension lines square to the dimension line again, and the selection decides what
// gives way. With both line ends selected they slide onto the perpendiculars through points 0 and
// 3; with one selected the extension ends follow at their kept lengths; with neither, a selected
// extension end sets a new length.
void CadDim::SolvePoints(std::array<Point3, 4>& p, const std::array<bool, 4>& s, const Frame& f) {
  const std::array<Point3, 4> before = p;
  bool moved = false;
  if (s[1] && s[2]) {
    // A length near zero is raised to the least length with its sign kept, because FootOnLine
    // needs a direction that is not zero.
    const float l0 =
        std::fabs(len0) < kLeastLength ? (len0 < 0.0f ? -kLeastLength : kLeastLength) : len0;
    const float l1 =
        std::fabs(len1) < kLeastLength ? (len1 < 0.0f ? -kLeastLength : kLeastLength) : len1;
    p[1] = FootOnLine(p[1], p[0], f.n * -l0);
    p[2] = FootOnLine(p[2], p[3], f.n * -l1);
    // An unselected extension end stayed put while the line moved, so its length is measured anew.
    // If it is selected as well, the old length stands.
    if (!s[0]) len0 = GetSideXZ(p[0], p[1], p[2]) * Length(p[1] - p[0]);
    if (!s[3]) len1 = GetSideXZ(p[3], p[1], p[2]) * Length(p[2] - p[3]);
    moved = true;
  } else if (s[1] || s[2]) {
    p[0] = p[1] + f.n * len0;
    p[3] = p[2] + f.n * len1;
    moved = true;
  } else {
    if (s[0]) {
      // Only the distance across the line counts; the part of the drag along it is dropped. With
      // p1 at (0,0,0), p2 at (10,0,0) and p0 dragged to (3,0,5), the foot is (3,0,0), the length
      // 5, and p0 goes back to straight across from p1.
      len0 = GetSideXZ(p[0], p[1], p[2]) * Length(p[0] - FootOnLine(p[0], p[1], f.u));
      p[0] = p[1] + f.n * len0;
      moved = true;
    }
    if (s[3]) {
      len1 = GetSideXZ(p[3], p[1], p[2]) * Length(p[3] - FootOnLine(p[3], p[2], f.u));
      p[3] = p[2] + f.n * len1;
      moved = true;
    }
  }
  if (!moved) return;
  // Projecting a point that already lies in place only adds rounding: it is left as it is, so
  // that a dimension read and written again keeps its numbers.
  bool written = false;
  for (size_t k = 0; k < 4; ++k) {
    // The tolerance grows with the coordinates, as float rounding does: near x = 1000 a shift of
    // up to 0.01 counts as none.
    const float scale = std::max({1.0f, std::fabs(before[k].x), std::fabs(before[k].z)});
    if (Length(p[k] - before[k]) <= 1e-5f * scale) {
      p[k] = before[k];
      continue;
    }
    SetWorldPoint(static_cast<int>(k), p[k]);
    written = true;
  }
  if (written) outline.UpdatePolyline(0, 0.0f);
}

void CadDim::Update() {
  ClearPieces();
  // The screen rectangle follows the new box at the next draw.
  planBounds = Box2{};
  EnsureFourPoints();
  outline.UpdatePolyline(0, 0.0f);
  const std::vector<Point3> world = WorldPoints();
  // Indexing without a check relies on EnsureFourPoints having run.
  std::array<Point3, 4> p = {world[0], world[1], world[2], world[3]};
  const std::array<bool, 4> s = {PointSelected(0), PointSelected(1), PointSelected(2),
                                 PointSelected(3)};
  SnapDraggedPoints(p, s);
  Frame f;
  const Point3 d = p[2] - p[1];
  f.length = Length(d);
  if (f.length != 0.0f) f.u = d * (1.0f / f.length);
  // Ends that nearly coincide give no usable direction, so the line is taken along x with the
  // least length, and that length is also the value shown.
  if (f.length < kLeastLength) {
    f.u = {1.0f, 0.0f, 0.0f};
    f.length = kLeastLength;
  }
  // The direction turned a quarter on the ground: (1,0,0) gives (0,0,1) and (0,0,1) gives
  // (-1,0,0). It is square to the line only while the line is level.
  f.n = {-f.u.z, f.u.y, f.u.x};
  length_ = f.length;
  // The placeholder "<>" is replaced in a copy, so the stored text keeps it and picks up a new
  // length or unit at the next update.
  displayText.CopyFrom(text);
  displayText.ReplaceText("<>", FormatUnitValue(MeasureUnitKind(units), f.length, 0));
  SolvePoints(p, s, f);
  f.p1 = p[1];
  f.p2 = p[2];
  // Assigns the box instead of growing it, so it must come before the heads and pieces add
  // themselves.
  Bounds = outline.outline.GetBounds();
  PlaceText(f);
  PlaceArrows(f);
  BuildPieces(p, f);
}

// Sets the text's top left corner, angle and box, and whether it fits between the heads.
// BuildPieces later reads the fit and the alignment in effect, which are set even when there is no
// text to place.
void CadDim::PlaceText(const Frame& f) {
  fits_ = true;
  alignInEffect_ = textAlign;
  if (!StartTextPlacement()) return;
  const float S = textHeight;
  const float A = arrowSize;
  const float h = S * displayText.height;
  const float m = 0.2f * S;
  // Text width plus a margin at each end. With text height 36 and a width of 3 units, m is 7.2 and
  // Y is 122.4; the text then starts 54 before the middle, half its bare width.
  const float Y = 2.0f * m + S * displayText.width;
  const Point3 mid = (f.p1 + f.p2) * 0.5f;
  float e = 0.0f;
  textPos = mid - f.u * (Y / 2.0f - m);
  textAngle = GetHeadingXZ(f.u);
  // With arrow size 24, Y = 122.4 and line width 0.1 the line must be at least 60 + 122.4 + 0.2 =
  // 182.6 long. Shorter lines put the text above, except horizontal text, which keeps its
  // alignment.
  fits_ = !(f.length < 2.5f * A + Y + 2.0f * lineStyle.width);
  if (!fits_ && textAlign != kHorizontal) alignInEffect_ = kAbove;
  switch (alignInEffect_) {
    case kInLine:
      textPos = textPos + f.n * (h / 2.0f);
      break;
    case kAbove:
      textPos = textPos + f.n * (h + m + (fits_ ? 0.0f : A / 2.0f));
      break;
    case kBelow:
      textPos = textPos - f.n * m;
      break;
    case kHorizontal:
      textAngle = 0.0f;
      if (!fits_) {
        const float g = GetHeadingXZ(f.u);
        // Half the upright box's reach across the line, plus half an arrow size. For a line along
        // x the reach is h; for one along z it is Y, so A = 24 and Y = 122.4 move the centre out
        // by 73.2.
        const float z = A / 2.0f + (h * std::fabs(std::cos(g)) + Y * std::fabs(std::sin(g))) / 2.0f;
        textPos = mid + f.n * z;
        textPos.x -= Y / 2.0f;
        textPos.z += h / 2.0f;
      } else {
        textPos = {mid.x - Y / 2.0f, 0.0f, mid.z + h / 2.0f};
        e = m;
      }
      break;
    default:
      break;
  }
  // The offset is a share of the free half length and cannot go negative. For a length of 400, Y =
  // 122.4 and A = 24 the room is 200 - 61.2 - 42 = 96.8, so 50 percent moves the text 48.4 towards
  // p2.
  textPos = textPos +
            f.u * ((textOffset / 100.0f) * std::max(0.0f, f.length / 2.0f - Y / 2.0f - 1.75f * A));
  Matrix box;
  // The box is wider than the text by the margin m at both ends. Margins above and below exist
  // only for horizontal text that fits, as e is 0 otherwise.
  box.ScaleXYZ(Y, 1.0f, 2.0f * e + h);
  box.TranslateXYZ(-m, 0.0f, e);
  if (textAngle != 0.0f) box.RotateY(textAngle);
  PlaceTextBox(box);
  // A line pointing left would give upside-down text: turn it half round about its box.
  if (std::fabs(textAngle) > kPiF / 2.0f + kPiF / 180.0f) {
    Matrix corner;
    corner.ScaleXYZ(Y - 2.0f * m, 1.0f, h);
    corner.RotateY(textAngle);
    corner.Translate(textPos);
    // The corner diagonally opposite the start becomes the new start. With the added half turn the
    // text covers the same area, so the box placed above stays valid.
    Point3 q{1.0f, 0.0f, -1.0f};
    corner.TransformPoints(&q, 1);
    textPos = q;
    textAngle += kPiF;
  }
}

void CadDim::PlaceArrows(const Frame& f) {
  const float A = arrowSize;
  // Too short for two heads inside: with arrow size 24 and line width 0.1, any length below 48.1
  // puts the heads outside, pointing inwards.
  flipped_ = 2.0f * A + lineStyle.width > f.length;
  const float heading = GetHeadingXZ(f.u);
  arrowMatrix0 = ArrowPlacement(A, flipped_, heading, f.p1);
  arrowMatrix1 = ArrowPlacement(A, flipped_, heading + kPiF, f.p2);
  ArrowShapes& arrows = ArrowShapes::Get();
  for (const Point3& q : arrows.TransformArrow(arrowIndex, arrowMatrix0)) Bounds.AddPoint(q);
  for (const Point3& q : arrows.TransformArrow(arrowIndex, arrowMatrix1)) Bounds.AddPoint(q);
}

void CadDim::BuildPieces(const std::array<Point3, 4>& p, const Frame& f) {
  const float A = arrowSize;
  // Extension lines run half an arrow size past the dimension line. If both points coincide UnitOf
  // gives zero, so nothing is added.
  AddPiece(lineStyle, p[0], p[1] + UnitOf(p[1] - p[0]) * (A / 2.0f));
  AddPiece(lineStyle, p[3], p[2] + UnitOf(p[2] - p[3]) * (A / 2.0f));
  struct Half {
    Point3 a, b;
    bool present = true;
  };
  Half halves[2];
  if (flipped_) {
    // With the heads outside, the line between them is left out and each gets a tail of one and a
    // half arrow sizes.
    halves[0] = {f.p1, f.p1 - f.u * (1.5f * A)};
    halves[1] = {f.p2, f.p2 + f.u * (1.5f * A)};
  } else {
    const Point3 split =
        !textBox.empty() && fits_ ? SegmentPointNearText(f.p1, f.p2) : (f.p1 + f.p2) * 0.5f;
    halves[0] = {f.p1, split};
    halves[1] = {f.p2, split};
    if (!textBox.empty() && (alignInEffect_ == kInLine || alignInEffect_ == kHorizontal)) {
      for (Half& half : halves) {
        half.b = FirstCrossing(half.a, half.b, textBox);
        // A stub between head and text shorter than 1.1 arrow sizes is dropped: below 26.4 for
        // size 24.
        half.present = Length(half.b - half.a) >= 1.1f * A;
      }
    }
  }
  const ArrowShape* arrow = ArrowShapes::Get().Entry(arrowIndex);
  if (arrow && !arrow->Points.empty() && arrow->Closed) {
    // No line inside a hollow head: each half runs from its far end up to the head's outline.
    for (int k = 0; k < 2; ++k) {
      Half& half = halves[k];
      const std::vector<Point3> head =
          ArrowShapes::Get().TransformArrow(arrowIndex, k == 0 ? arrowMatrix0 : arrowMatrix1);
      const Point3 start = half.b;
      // The search starts at the far end, so the first crossing is the back of the head. From the
      // tip it would begin on the outline itself.
      half.b = FirstCrossing(start, half.a, head);
      half.a = start;
    }
  }
  for (const Half& half : halves)
    if (half.present && Length(half.b - half.a) > 0.0f) AddPiece(lineStyle, half.a, half.b);
}

// ---- Drawing ------------------------------------------------------------------------------

void CadDim::Draw() {
  RenderPass* pass = CurrentPass();
  // Other passes draw nothing. The selection marks come last, after the lines, text and heads.
  if (!pass || pass->kind != kPassPlan) return;
  DrawPiecesAndText(lineStyle, displayText, textPos, textAngle, textHeight);
  const float width = ArrowWidth(lineStyle, pass->pixelSize);
  ArrowShapes& arrows = ArrowShapes::Get();
  arrows.DrawArrow(arrowIndex, arrowMatrix0, lineStyle.color, width);
  arrows.DrawArrow(arrowIndex, arrowMatrix1, lineStyle.color, width);
  DrawSelection();
}

void CadDim::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                            ShapeSubObjectInfo& result, bool rotateHandles) {
  Settings* settings = HostSettings();
  const bool snapping = settings && settings->SnapEnabled;
  // This is the host's shared setting, so it must be put back after the base edit or snapping
  // would stay off everywhere. Marking dirty after that lets the following update see the user's
  // own choice.
  if (settings) settings->SnapEnabled = false;
  CadAnnotation::ApplyShapeEdit(move, start, result, rotateHandles);
  if (settings) settings->SnapEnabled = snapping;
  MarkDirty(kDirtyFull);
}

void CadDim::ExportLines() {
  displayText.ExportLines(textHeight, textAngle, 1.0f);
  if (arrowIndex > 0) {
    ArrowShapes::Get().TransformArrow(arrowIndex, arrowMatrix0);
    ArrowShapes::Get().TransformArrow(arrowIndex, arrowMatrix1);
  }
}

// ---- Persistence --------------------------------------------------------------------------

void CadDim::Save(PersistStream& stream) {
  CadObject::Save(stream);
  SaveDimensionHead(stream, kFileVersion, arrowIndex, arrowSize, lineStyle);
  stream.WriteUInt("TextAlign", static_cast<uint32_t>(textAlign));
  stream.WriteFloat("TextOffset", textOffset);
  stream.WriteFloat("TextHeight", textHeight);
  // Writes the text with its "<>" placeholder and not the measured display text.
  text.WriteToStream(stream);
  stream.WriteFloat("Len0", len0);
  stream.WriteFloat("Len1", len1);
  SaveOutlineAndUnits(stream);
}

// Reads in the order Save writes, so a new key must be added to both. Missing numbers become 0,
// not the defaults of a new dimension.
void CadDim::Load(PersistStream& stream) {
  CadObject::Load(stream);
  const int32_t version =
      LoadDimensionHead(stream, arrowIndex, arrowSize, lineStyle, kDefaultLineStyle);
  uint32_t align = 0;
  textOffset = 0.0f;
  textHeight = 0.0f;
  // Versions below kFileVersion hold the early text form, with its parts on both sides of these
  // keys.
  ReadTextAfterRows(stream, text, version < kFileVersion, [&] {
    stream.ReadUInt("TextAlign", align);
    stream.ReadFloat("TextOffset", textOffset);
    stream.ReadFloat("TextHeight", textHeight);
  });
  textAlign = static_cast<int>(align);
  len0 = 0.0f;
  len1 = 0.0f;
  stream.ReadFloat("Len0", len0);
  stream.ReadFloat("Len1", len1);
  LoadOutlineAndUnits(stream);
  // A value that is not finite would spread through the placement into the points and the box, so
  // it is replaced by 0.
  if (!std::isfinite(textOffset)) textOffset = 0.0f;
  if (!std::isfinite(textHeight)) textHeight = 0.0f;
  if (!std::isfinite(len0)) len0 = 0.0f;
  if (!std::isfinite(len1)) len1 = 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void CadDim::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kTextOffsetProp) {
    textOffset = RowValueNumber(value);
  } else if (!SetLookRow(kDimRows, id, value, extra)) {
    // A row that belongs to neither group changes nothing, so no rebuild is asked for.
    return;
  }
  MarkDirty(kDirtyFull);
}

void CadDim::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kTextOffsetProp) {
    value = FormatFixed(textOffset, 6);
  } else {
    GetLookRow(kDimRows, id, value, extra);
  }
}

PropDlg* CadDim::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadDimPropDlg(selection);
}

ControlCreator& GetCreatorCadDim() {
  // Built on the first call and shared by all later ones, so the reference stays valid after the
  // return.
  static KindCreator<CadDim> creator("CadDim");
  return creator;
}

}  // namespace caldrix
