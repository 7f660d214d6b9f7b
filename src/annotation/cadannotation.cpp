/*
 * Gives plan annotations their shared behaviour: leader and arrow geometry, line pieces, text
 * drawing, picking, and the stored and row forms of their look. Building steps such as AddPiece
 * and BuildLeaderLine widen Bounds as they go, and GetPlanBounds projects that box for the
 * selection frame. BuildLeaderLine needs at least two points, which ThinLeader guarantees. Drawing
 * of pieces and text happens in plan passes only. DimensionLook moves a dimension's arrow, line
 * and text settings between property rows and fields, using the same text format helpers as the
 * annotations.
 */
#include "annotation/cadannotation.h"

#include <algorithm>
#include <cmath>

#include "annotation/arrowshapes.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/lines.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polyline.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "mesh/plangeometry.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "plan/richtext.h"
#include "plan/uirtext.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/shaders/lines/wideline.h"
#include "view/outlinedrawing.h"
#include "view/view.h"

namespace caldrix {

namespace {

// Annotation lines sort with the plan's other line work, over everything at its own height.
constexpr float kAnnotationDepth = -9999999.0f;
// Texts no more than this many pixels tall are not drawn: they could not be read.
constexpr float kLeastTextPixels = 2.0f;

}  // namespace

CadAnnotation::CadAnnotation(const ObjectRef& handle) : CadObject(handle) {
  // Annotations throw no plan shadow.
  flags &= ~kCapPlanShadow;
}

CadAnnotation::~CadAnnotation() = default;

void CadAnnotation::OnNotify(uint32_t code) {
  // A change of units matters only to an annotation that shows a measured value; others keep their
  // geometry.
  if (code == kUnitsChangedCode && measures_) MarkDirty(kDirtyFull);
}

// The projected box is kept for the pass whose number it carries, so repeated calls in one pass
// cost nothing. An empty box does not count as kept and is worked out again at the next call.
Box2 CadAnnotation::GetPlanBounds(RenderPass& pass) {
  if (planBoundsStamp != pass.passNumber || planBounds.IsEmpty()) {
    planBoundsStamp = pass.passNumber;
    planBounds = Box2{};
    if (!Bounds.IsEmpty()) {
      const ScreenView view = ScreenViewOf(pass);
      GetScreenBoundsOfBox(planBounds, Bounds, view);
    }
  }
  return planBounds;
}

void CadAnnotation::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void CadAnnotation::TransformShape(const Matrix& matrix) {
  outline.Transform(matrix);
  MarkDirty(kDirtyFull);
}

// Refuses the insertion: the shape and the undo record stay untouched, and -1 stands in place of a
// point id.
int32_t CadAnnotation::InsertShapePoint(const Point3& /*position*/, int32_t /*id*/,
                                        PropExtra& /*undo*/) {
  return -1;
}

// Picks count in the plan view only; with no global view at all they are let through.
bool CadAnnotation::AcceptsPick(PickRecord& /*pick*/) {
  const View* view = View::Global();
  return !view || view->ViewKind() == View::kPlan;
}

// Point editing shows the outline's markers instead of the frame and needs no pass. The frame does
// need one, because its rectangle is the bounds projected with that pass.
void CadAnnotation::DrawSelection() {
  if (!ShowsSelectionFrame()) return;
  if (GetSceneServices().GetSubObjectMode()) {
    DrawEditMarkers(outline);
    return;
  }
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const Box2 frame = GetPlanBounds(*pass);
  if (!frame.IsEmpty()) DrawSelectionRect(frame, (flags & kHighlighted) != 0);
}

// The row's value is the arrow's index, while its caption and the choices travel together in one
// comma-separated text.
Prop CadAnnotation::MakeArrowStyleRow(int32_t id, int arrowIndex) {
  return Prop(id, std::to_string(arrowIndex), Prop::kListBox,
              GetResString(kArrowStyleCaption) + "," + ArrowShapes::Get().ChoiceText(), {}, "0");
}

// The arrow is stored by name and its index looked up again on loading, so a different order of
// the arrow table does not change the arrow.
void CadAnnotation::SaveArrowName(PersistStream& stream, int arrowIndex) {
  stream.WriteText("ArrowName", ArrowShapes::Get().NameOf(arrowIndex));
}

int CadAnnotation::LoadArrowName(PersistStream& stream) {
  std::string name;
  stream.ReadText("ArrowName", name);
  return ArrowShapes::Get().FindByName(name);
}

// Names and order here match what LoadDimensionHead reads; a change to one has to be made in the
// other.
void CadAnnotation::SaveDimensionHead(PersistStream& stream, int32_t version, int arrowIndex,
                                      float arrowSize, const LineStyle& style) {
  stream.WriteInt("Version", version);
  SaveArrowName(stream, arrowIndex);
  stream.WriteFloat("ArrowSize", arrowSize);
  stream.WriteString("LineStyle", LineStyleToText(style));
}

int32_t CadAnnotation::LoadDimensionHead(PersistStream& stream, int& arrowIndex, float& arrowSize,
                                         LineStyle& style, const LineStyle& fallback) {
  int32_t version = 0;
  stream.ReadInt("Version", version);
  arrowIndex = LoadArrowName(stream);
  arrowSize = 0.0f;
  stream.ReadFloat("ArrowSize", arrowSize);
  // A size that is not a finite number becomes 0, which keeps it out of the arrow's matrix.
  if (!std::isfinite(arrowSize)) arrowSize = 0.0f;
  std::string text;
  stream.ReadString("LineStyle", text);
  // The fallback goes in first and the stored text is parsed over it, so the style has defined
  // values before parsing starts.
  style = fallback;
  LineStyleFromText(style, text);
  return version;
}

// Takes radians and gives degrees from 0 to 360, with delta turning against base. For base 0.5 and
// delta 1.0 the difference -0.5 gains a full turn, 5.783, and comes out as about 331.4 degrees. An
// exact full turn stays 360.
float CadAnnotation::TurnedTextDegrees(float base, float delta) {
  constexpr float kTurn = 2.0f * 3.14159265358979323846f;
  float turned = base - delta;
  while (turned < 0.0f) turned += kTurn;
  while (turned > kTurn) turned -= kTurn;
  return turned * 180.0f / 3.14159265358979323846f;
}

// Reads the early plain-text form in its stored order: text, font, whatever the caller's function
// reads, then colour. The callback exists because some kinds keep their own values between font
// and colour.
void CadAnnotation::ReadEarlyText(PersistStream& stream, RichText& text,
                                  const std::function<void()>& between) {
  std::string plain;
  std::string font;
  uint32_t color = 0;
  stream.ReadText("Text", plain);
  // The stored text holds its line breaks as backspace characters.
  std::replace(plain.begin(), plain.end(), '\b', '\n');
  stream.ReadString("Font", font);
  if (between) between();
  stream.ReadUInt("TextColor", color);
  text.SetPlainText(plain, GetFontList().FindFontWithFallback(font), 0, 0, SwapRedBlue(color));
}

// Runs `rows` at the place where its values lie in the stream: between font and colour in the
// early form, ahead of the rich text otherwise. In the later form it is called without a check, so
// it must hold a function.
void CadAnnotation::ReadTextAfterRows(PersistStream& stream, RichText& text, bool early,
                                      const std::function<void()>& rows) {
  if (early) {
    ReadEarlyText(stream, text, rows);
    return;
  }
  rows();
  text.ReadFromStream(stream);
}

// Outside point editing the annotation counts as a whole, so each index is reported as selected.
// In point editing the id is built for curve 0 of the outline's own shape and looked up in the
// selection.
bool CadAnnotation::PointSelected(int index) const {
  if (!GetSceneServices().GetSubObjectMode()) return true;
  const int32_t id = SubObjectId::Make(index, 0, outline.shapeIndex);
  return std::find(outline.selection.begin(), outline.selection.end(), id) !=
         outline.selection.end();
}

// Positions of the first curve only, without their handles, taken through the outline's matrix. An
// outline without curves gives an empty list.
std::vector<Point3> CadAnnotation::WorldPoints() const {
  std::vector<Point3> points;
  if (outline.curves.empty()) return points;
  for (const CurvePoint& p : outline.curves[0]->points) points.push_back(p.position);
  outline.matrix.TransformPoints(points.data(), static_cast<int>(points.size()));
  return points;
}

// The counterpart of WorldPoints: the inverse matrix brings the position back into the outline's
// own coordinates. An index out of range is ignored. Nothing is marked dirty here, so a caller
// that wants the derived geometry to follow has to do that itself.
void CadAnnotation::SetWorldPoint(int index, const Point3& world) {
  if (outline.curves.empty()) return;
  std::vector<CurvePoint>& points = outline.curves[0]->points;
  if (index < 0 || static_cast<size_t>(index) >= points.size()) return;
  Matrix inverse = outline.matrix;
  inverse.Invert();
  Point3 local = world;
  inverse.TransformPoints(&local, 1);
  CurvePoint& p = points[static_cast<size_t>(index)];
  p.position = local;
  // Both handles move onto the point, so no old handle position is left behind to bend the
  // neighbouring segments.
  p.handleIn = local;
  p.handleOut = local;
}

// Bounds does not shrink with the pieces; it keeps the extent they added.
void CadAnnotation::ClearPieces() { pieces_.clear(); }

void CadAnnotation::AddPiece(const LineStyle& style, const Point3& a, const Point3& b) {
  auto piece = std::make_unique<WideLine>(style, std::vector<std::vector<Point3>>{{a, b}}, false,
                                          kKeepHeight, 0.0f, true, false);
  // Each piece widens Bounds as it is made, so Bounds has to be reset before the pieces are built,
  // not after.
  piece->ExtendBounds(Bounds);
  pieces_.push_back(std::move(piece));
}

void CadAnnotation::AddLinePieces(const LineStyle& style, const std::vector<Point3>& line) {
  // Writing k + 1 < size rather than k < size - 1 keeps an empty line from wrapping round to a
  // huge count. Four points give three pieces; a closed line has to repeat its first point at the
  // end.
  for (size_t k = 0; k + 1 < line.size(); ++k) AddPiece(style, line[k], line[k + 1]);
}

void CadAnnotation::SetLeaderPoints(const std::vector<Point3>& points,
                                    const std::vector<int32_t>& types) {
  std::vector<Point3> leader = points;
  std::vector<int32_t> kinds = types;
  kinds.resize(leader.size(), 0);
  // A lone point is doubled so that the outline has a segment, though one of no length.
  if (leader.size() == 1) {
    leader.push_back(leader.front());
    kinds.push_back(kinds.front());
  }
  outline.SetFromPoints(Matrix::Identity, leader, kinds, false);
}

void CadAnnotation::AddLeaderBounds() {
  const Box3 leaderBounds = outline.outline.GetBounds();
  // An empty box has no meaningful corners, and adding them would spoil Bounds.
  if (leaderBounds.IsEmpty()) return;
  Bounds.AddPoint({leaderBounds.minX, leaderBounds.minY, leaderBounds.minZ});
  Bounds.AddPoint({leaderBounds.maxX, leaderBounds.maxY, leaderBounds.maxZ});
}

// Drops points that lie closer than 0.005 to the last one kept and returns at least two, repeating
// the first or using the fallback if need be.
std::vector<Point3> CadAnnotation::ThinLeader(const std::vector<Point3>& raw,
                                              const Point3& fallback) {
  constexpr float kLeaderSpacing = 0.005f;
  std::vector<Point3> kept;
  for (const Point3& p : raw) {
    // Distances are measured from the last kept point, not the previous raw one, so that small
    // steps add up: of points at 0, 0.003 and 0.006 on a line, 0 and 0.006 stay.
    const Point3 d = kept.empty() ? Point3{} : p - kept.back();
    if (kept.empty() || std::sqrt(Dot(d, d)) >= kLeaderSpacing) kept.push_back(p);
  }
  if (kept.empty()) kept.push_back(fallback);
  while (kept.size() < 2) kept.push_back(kept.front());
  return kept;
}

// Works out the visible leader and the arrow's placement from the raw points, and widens Bounds by
// the arrow head. With fewer than two points the leader is emptied and the arrow's matrix left as
// it was.
void CadAnnotation::BuildLeaderLine(const std::vector<Point3>& raw,
                                    const std::vector<Point3>& frame, int arrowIndex,
                                    float arrowSize, std::vector<Point3>& leader,
                                    Matrix& arrowXform) {
  auto length = [](const Point3& v) { return std::sqrt(Dot(v, v)); };
  leader.clear();
  if (raw.size() < 2) return;
  // The leader runs from the arrow tip until it first enters the frame.
  leader.push_back(raw.front());
  for (size_t k = 0; k + 1 < raw.size(); ++k) {
    // A frame of fewer than three points encloses nothing, so the segment is then taken whole.
    const Point3 q = frame.size() >= 3 ? FirstCrossing(raw[k], raw[k + 1], frame) : raw[k + 1];
    leader.push_back(q);
    // FirstCrossing gives back the segment's end when nothing is crossed. A point away from that
    // end therefore means the frame was reached, and the remaining points are left out.
    if (length(q - raw[k + 1]) > 1e-6f) break;
  }
  // The arrow looks along the leader from a point 0.75 head sizes down it.
  size_t i = raw.size() - 1;
  // Size 24 asks for more than 18 units: segments of 10, 5 and 8 add up to 10, 15 and 23, so the
  // arrow aims at the fourth point. A leader shorter than that aims at its last point, which is
  // the starting value of i. Looking this far ahead keeps a tiny first segment from deciding the
  // direction.
  float run = 0.0f;
  for (size_t k = 1; k < raw.size(); ++k) {
    run += length(raw[k] - raw[k - 1]);
    if (run > 0.75f * arrowSize) {
      i = k;
      break;
    }
  }
  arrowXform = Matrix{};
  // Scaling and turning come before the move to the tip; after it they would act on the tip's
  // position as well. Height is left unscaled.
  if (arrowSize != 1.0f) arrowXform.ScaleXYZ(arrowSize, 1.0f, arrowSize);
  arrowXform.RotateY(GetHeadingXZ(raw[i] - raw[0]));
  arrowXform.Translate(raw[0]);
  const std::vector<Point3> head = ArrowShapes::Get().TransformArrow(arrowIndex, arrowXform);
  for (const Point3& q : head) Bounds.AddPoint(q);
  const ArrowShape* arrow = ArrowShapes::Get().Entry(arrowIndex);
  // A closed head covers an area, so the line is cut back to the head's edge. The search runs from
  // the second leader point towards the tip to meet the side that faces the leader.
  if (arrow && arrow->Closed && head.size() >= 3 && leader.size() >= 2)
    leader[0] = FirstCrossing(leader[1], leader[0], head);
  // A leader of equal points shows nothing.
  const bool visible = std::any_of(leader.begin(), leader.end(), [&](const Point3& q) {
    // One point apart from the first is enough to keep the leader.
    return length(q - leader.front()) > 0.0f;
  });
  if (leader.size() < 2 || !visible) leader.clear();
}

// Style 0 means no line and so no width. Otherwise the width is at least one pixel: 0.1 at a pixel
// size of 0.5 gives 0.5.
float CadAnnotation::ArrowWidth(const LineStyle& style, float pixelSize) {
  return style.style == 0 ? 0.0f : std::max(style.width, pixelSize);
}

void CadAnnotation::DrawPiecesAndText(const LineStyle& style, RichText& text,
                                      const Point3& position, float angle, float size) {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  for (const std::unique_ptr<WideLine>& piece : pieces_) piece->Draw(style, kAnnotationDepth);
  DrawPlanText(text, position, angle, size);
}

// Draws the text in screen space with a height and angle measured from projected points. Nothing
// is drawn outside a plan pass or for an empty text.
void CadAnnotation::DrawPlanText(RichText& text, const Point3& position, float angle, float size) {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan || text.empty()) return;
  const ViewRect view = ViewRectOf(*pass);
  // The text's corner and its baseline and downward directions on the screen, so that the
  // plan's zoom and turn carry over.
  Matrix turn;
  turn.RotateY(angle);
  // Both directions are `size` long. At angle 0 and size 36, `along` is 36 units toward +x and
  // `down` 36 units toward -z.
  const Point3 along{turn.m[0][0] * size, 0.0f, turn.m[0][2] * size};
  const Point3 down{-turn.m[2][0] * size, 0.0f, -turn.m[2][2] * size};
  Point2 origin, alongEnd, downEnd;
  // Only the corner's clip result decides whether the text is drawn; the other two points serve to
  // measure direction and height.
  const int clip = ProjectToScreen(position, origin, view, pass->viewProjection);
  ProjectToScreen(position + along, alongEnd, view, pass->viewProjection);
  ProjectToScreen(position + down, downEnd, view, pass->viewProjection);
  const Point2 across = alongEnd - origin;
  const Point2 drop = downEnd - origin;
  // The projected length of `down` is the text height in pixels, so zooming out shrinks it until
  // the limit below drops the text.
  const float pixelHeight = std::sqrt(Dot(drop, drop));
  if (!(clip & kClipNear) && pixelHeight > kLeastTextPixels)
    text.Draw(origin, pixelHeight, std::atan2(across.y, across.x), 1.0f, DisplayOpacity,
              RichText::kOverlayDepth);
}

// A selected annotation is hit anywhere in its bounds box. An unselected one is hit near its
// outline or, on the ground plane, inside one of its text boxes.
void CadAnnotation::PickOutlineOrText(PickRecord& pick, const std::vector<Point3>& textBox,
                                      const std::vector<Point3>* otherBox) {
  if (IsSelected()) {
    const RenderPass* pass = CurrentPass();
    if (!pass || Bounds.IsEmpty()) return;
    const ScreenView view = ScreenViewOf(*pass);
    pick.HitBox(view, Bounds, this);
    return;
  }
  PickNearOutline(pick, *this, outline.outline);
  const float dy = pick.end.y - pick.start.y;
  // A ray parallel to the ground does not cross it, and the division below would fail.
  if (dy == 0.0f) return;
  // The share of the ray at which height 0 is reached: from y 100 to y -100 this is 0.5.
  const float t = -pick.start.y / dy;
  // Put as a negated test so that a value that is not a number is refused too.
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const Point3 ground = pick.start + (pick.end - pick.start) * t;
  auto inside = [&](const std::vector<Point3>& points) {
    if (points.size() < 3) return false;
    Polyline box;
    box.points = points;
    box.closed = true;
    return IsPointInPolygonXZ(box, {ground.x, ground.z});
  };
  if (!inside(textBox) && !(otherBox && inside(*otherBox))) return;
  const Point3 d = ground - pick.start;
  pick.AddHit(this, ground, {0.0f, 1.0f, 0.0f}, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), -1);
}

// The row shows one value for the whole text, while `extra` receives the complete rich text. That
// copy lets SetTextFormat bring back formatting that differs from run to run, which the single
// value cannot describe.
void CadAnnotation::GetTextFormat(const RichText& text, TextFormat which, std::string& value,
                                  PropExtra* extra) {
  switch (which) {
    case kTextFont:
      value = text.GetCommonFontName();
      break;
    case kTextStyle:
      value = text.GetCommonStyleText();
      break;
    case kTextColor:
      // Colour rows carry blue in the low byte.
      value = std::to_string(SwapRedBlue(text.GetColor()));
      break;
  }
  if (extra) extra->SetText(text.SaveToHex(), 0);
}

// Applies the value to the whole text first; a rich text saved in `extra` is then loaded over it
// and so has the last word.
void CadAnnotation::SetTextFormat(RichText& text, TextFormat which, const std::string& value,
                                  const PropExtra* extra) {
  switch (which) {
    case kTextFont:
      text.SetFont(GetFontList().FindFontWithFallback(value));
      break;
    case kTextStyle:
      text.SetStyleFromText(value);
      break;
    case kTextColor:
      text.SetColor(SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value))));
      break;
  }
  if (!extra) return;
  const std::string saved = extra->GetText(0);
  if (!saved.empty()) text.LoadFromHex(saved);
}

Prop CadAnnotation::MakeTextFormatRow(int32_t id, const RichText& text, TextFormat which) {
  constexpr uint32_t kStyleCaption = 6403;
  constexpr uint32_t kStyleItems = 10145;
  constexpr uint32_t kColorCaption = 6266;
  switch (which) {
    case kTextFont:
      return Prop(id, text.GetCommonFontName(), Prop::kFontList);
    case kTextStyle:
      return Prop(id, text.GetCommonStyleText(), Prop::kFontStyle,
                  GetResString(kStyleCaption) + "," + GetResString(kStyleItems));
    // Colour leaves the switch for the return at the end, which gives the function a result on
    // each path.
    case kTextColor:
      break;
  }
  return Prop::MakeColor(id, SwapRedBlue(text.GetColor()), GetResString(kColorCaption));
}

// Finds where the segment from a to b meets the closed outline as seen in plan, and returns b when
// there is no crossing or the outline has fewer than three points. Callers tell a hit by comparing
// the result with b.
Point3 FirstCrossing(const Point3& a, const Point3& b, const std::vector<Point3>& outline) {
  if (outline.size() < 3) return b;
  std::vector<Point2> polygon;
  polygon.reserve(outline.size());
  // The flat points carry z in their y member, and so do the crossings read below.
  for (const Point3& p : outline) polygon.push_back({p.x, p.z});
  std::vector<Point2> crossings;
  CollectSegmentCrossings({a.x, a.z}, {b.x, b.z}, polygon, crossings);
  if (crossings.empty()) return b;
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float length2 = dx * dx + dz * dz;
  // Projecting the crossing onto the segment gives the share t, which also interpolates the
  // height: from (0, 0, 0) to (10, 4, 0) with a crossing at x 5, t is 0.5 and the result (5, 2,
  // 0). A segment without length in plan uses t 0, avoiding a division by zero.
  const float t =
      length2 > 0.0f
          ? ((crossings.front().x - a.x) * dx + (crossings.front().y - a.z) * dz) / length2
          : 0.0f;
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// ---- The dimensions' shared look --------------------------------------------------------------

int RowWhole(const std::string& text) { return static_cast<int>(ParseCInteger(text)); }

// Returns false for an id that is not one of the look's rows, which leaves the caller free to
// handle it. The text row expects the rich text's hex form; `extra` matters to font, style and
// colour only.
bool DimensionLook::SetLookRow(const DimensionRowIds& ids, int32_t id, const std::string& value,
                               const PropExtra* extra) {
  if (id == ids.arrowStyle) {
    arrowIndex = RowWhole(value);
  } else if (id == ids.arrowSize) {
    arrowSize = RowValueNumber(value);
  } else if (id == ids.lineStyle) {
    LineStyleFromText(lineStyle, value);
  } else if (id == ids.text) {
    text.LoadFromHex(value);
  } else if (id == ids.units) {
    units = RowWhole(value);
  } else if (id == ids.align) {
    textAlign = RowWhole(value);
  } else if (id == ids.textHeight) {
    textHeight = RowValueNumber(value);
  } else if (id == ids.font) {
    CadAnnotation::SetTextFormat(text, CadAnnotation::kTextFont, value, extra);
  } else if (id == ids.style) {
    CadAnnotation::SetTextFormat(text, CadAnnotation::kTextStyle, value, extra);
  } else if (id == ids.color) {
    CadAnnotation::SetTextFormat(text, CadAnnotation::kTextColor, value, extra);
  } else {
    return false;
  }
  return true;
}

// Answers the same ids as SetLookRow, in forms that it reads back; a new row has to be added to
// both.
bool DimensionLook::GetLookRow(const DimensionRowIds& ids, int32_t id, std::string& value,
                               PropExtra* extra) const {
  if (id == ids.arrowStyle) {
    value = std::to_string(arrowIndex);
  } else if (id == ids.units) {
    value = std::to_string(units);
  } else if (id == ids.align) {
    value = std::to_string(textAlign);
  } else if (id == ids.arrowSize) {
    value = FormatFixed(arrowSize, 6);
  } else if (id == ids.textHeight) {
    value = FormatFixed(textHeight, 6);
  } else if (id == ids.lineStyle) {
    value = LineStyleToText(lineStyle);
  } else if (id == ids.text) {
    value = text.SaveToHex();
  } else if (id == ids.font) {
    CadAnnotation::GetTextFormat(text, CadAnnotation::kTextFont, value, extra);
  } else if (id == ids.style) {
    CadAnnotation::GetTextFormat(text, CadAnnotation::kTextStyle, value, extra);
  } else if (id == ids.color) {
    CadAnnotation::GetTextFormat(text, CadAnnotation::kTextColor, value, extra);
  } else {
    return false;
  }
  return true;
}

void DimensionLook::PutMeasureTextRows(std::vector<Prop>& props, const DimensionRowIds& ids,
                                       int32_t groupId, const char* owner,
                                       const std::string& textValue, uint32_t alignCaption,
                                       uint32_t alignItems, bool objectRows) const {
  constexpr uint32_t kMeasureTextGroupText = 6676;
  constexpr uint32_t kMeasureTextCaption = 6398;
  constexpr uint32_t kMeasureUnitsCaption = 9969;
  constexpr uint32_t kMeasureUnitsItems = 9970;
  constexpr uint32_t kMeasureSizeCaption = 6372;
  constexpr int32_t kMeasureLengthUnit = 1;
  PutProp(props, Prop(groupId, GetResString(kMeasureTextGroupText), Prop::kGroup, "1", owner));
  PutProp(props,
          Prop(ids.text, textValue, UIRText::kType, GetResString(kMeasureTextCaption), "1", "1"));
  PutProp(props, Prop(ids.align, std::to_string(textAlign), Prop::kListBox,
                      GetResString(alignCaption) + "," + GetResString(alignItems), {}, "0"));
  PutProp(props, Prop(ids.units, std::to_string(units), Prop::kListBox,
                      GetResString(kMeasureUnitsCaption) + "," + GetResString(kMeasureUnitsItems),
                      {}, "0"));
  // Font and style rows are put only when the caller asks for object rows. The colour row is not
  // put here in either case.
  if (objectRows) {
    PutProp(props, CadAnnotation::MakeTextFormatRow(ids.font, text, CadAnnotation::kTextFont));
    PutProp(props, CadAnnotation::MakeTextFormatRow(ids.style, text, CadAnnotation::kTextStyle));
  }
  PutProp(props, Prop::MakeFloat(ids.textHeight, kMeasureLengthUnit, textHeight, 0, 1.0f, 720.0f,
                                 GetResString(kMeasureSizeCaption), 1.0f, 720.0f));
}

// Fills the look from a template's values. A missing row gives 0, and the line style likewise
// starts from zeros instead of the default style; a missing colour gives opaque white bits.
void DimensionLook::SetupLabelLook(const DimensionRowIds& ids, const std::vector<Prop>& values,
                                   const std::string& shown, int paragraphAlign) {
  const std::string* arrow = FindRowValueOf(values, ids.arrowStyle);
  const std::string* size = FindRowValueOf(values, ids.arrowSize);
  const std::string* height = FindRowValueOf(values, ids.textHeight);
  const std::string* line = FindRowValueOf(values, ids.lineStyle);
  const std::string* font = FindRowValueOf(values, ids.font);
  const std::string* style = FindRowValueOf(values, ids.style);
  const std::string* colour = FindRowValueOf(values, ids.color);
  arrowIndex = arrow ? RowWhole(*arrow) : 0;
  arrowSize = size ? RowValueNumber(*size) : 0.0f;
  textHeight = height ? RowValueNumber(*height) : 0.0f;
  lineStyle = LineStyle{0, 0.0f, 0, 0, 0};
  if (line) LineStyleFromText(lineStyle, *line);
  // The colour row carries blue in the low byte, the text red.
  text.SetPlainText(
      shown, GetFontList().FindFontWithFallback(font ? *font : std::string{}), 0, paragraphAlign,
      colour ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(*colour))) : 0xFFFFFFFFu, true);
  // A text in hex form brings its own formatting, which the style row would overwrite, so the row
  // applies to plain text only.
  if (style && !RichText::IsHexForm(shown)) text.SetStyleFromText(*style);
}

// Reads the early form and then sets the text a second time, because style and alignment are known
// only after the callback has run. Plain text, font and colour are taken from the first pass
// beforehand, since the second call sets them all anew.
uint32_t CadAnnotation::LoadEarlyStyledText(PersistStream& stream, RichText& text,
                                            float& textHeight, int paragraphAlign, bool fitInkTop) {
  uint32_t style = 0;
  uint32_t align = 0;
  ReadEarlyText(stream, text, [&] {
    stream.ReadUInt("TextStyle", style);
    stream.ReadUInt("TextAlign", align);
    stream.ReadFloat("TextHeight", textHeight);
  });
  const std::string plain = text.GetPlainText();
  const int32_t font = text.GetCommonFont();
  const uint32_t colour = text.GetColor();
  // A negative common font falls back to font 0. A negative paragraphAlign takes the stored
  // alignment: -1 with a stored 2 gives 2, whereas 0 stays 0 whatever is stored.
  text.SetPlainText(plain, font < 0 ? 0 : font, RichRun::StyleOfNumber(style),
                    paragraphAlign < 0 ? static_cast<int32_t>(align) : paragraphAlign, colour,
                    fitInkTop);
  // The stored alignment is returned even when paragraphAlign overrode it, so the caller can still
  // use it.
  return align;
}

uint32_t DimensionLook::LoadEarlyLabelText(PersistStream& stream, int paragraphAlign) {
  return CadAnnotation::LoadEarlyStyledText(stream, text, textHeight, paragraphAlign, true);
}

// Unlike SetupLabelLook, this starts from the default line style and sets the text in black Arial
// without consulting the font, style or colour rows.
void DimensionLook::SetupLook(const DimensionRowIds& ids, const std::vector<Prop>& values) {
  auto number = [&values](int32_t id) {
    const std::string* value = FindRowValueOf(values, id);
    return value ? RowValueNumber(*value) : 0.0f;
  };
  const std::string* plain = FindRowValueOf(values, ids.text);
  const std::string* style = FindRowValueOf(values, ids.lineStyle);
  // List rows go through the same number reader as the sizes and are cut to whole numbers; a
  // missing row selects entry 0.
  arrowIndex = static_cast<int>(number(ids.arrowStyle));
  arrowSize = number(ids.arrowSize);
  text.SetPlainText(plain ? *plain : std::string(), GetFontList().FindFontWithFallback("Arial"), 0,
                    0, RichText::kBlack);
  textAlign = static_cast<int>(number(ids.align));
  textHeight = number(ids.textHeight);
  units = static_cast<int>(number(ids.units));
  lineStyle = kDefaultLineStyle;
  if (style) LineStyleFromText(lineStyle, *style);
}

}  // namespace caldrix
