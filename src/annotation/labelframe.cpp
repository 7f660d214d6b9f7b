/*
 * Moves the frame's values between panel rows, tool values and saved keys, and builds the frame's
 * closed line. FramePoints gives the curve points of an outline, TessellateFrame makes a turned
 * polyline from such points, and RebuildFill fills such a line. The fill colour is held with red
 * in the low byte, so each way in or out through rows and keys swaps red and blue, while
 * RebuildFill takes it as held.
 */
#include "annotation/labelframe.h"

#include <algorithm>
#include <cmath>

#include "annotation/cadannotation.h"
#include "drawing/outlinelook.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/math/box3.h"
#include "foundation/math/colorbytes.h"
#include "foundation/polylines/polyline.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr uint32_t kFrameOutlineCaption = 6585;
constexpr uint32_t kFrameOutlineItems = 6586;
constexpr uint32_t kFramePaddingCaption = 10148;
constexpr uint32_t kFrameFillGroupText = 6223;
constexpr uint32_t kFrameFillColorCaption = 6266;
constexpr uint32_t kFrameTranspCaption = 6409;
// A rounded rectangle's corners take this share of its shorter side.
constexpr float kFrameCornerShare = 0.15f;
constexpr float kFrameDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace

Prop LabelFrame::OutlineRow(const LabelFrameRowIds& ids) const {
  // The list box text is the caption, a comma and then the items, all in one string.
  return Prop::MakeInt(ids.outline, textOutline, Prop::kListBox,
                       GetResString(kFrameOutlineCaption) + "," + GetResString(kFrameOutlineItems));
}

Prop LabelFrame::PaddingRow(const LabelFrameRowIds& ids) const {
  return Prop::MakeFloat(ids.padding, kUnitNumber, textPadding, 0, 0.0f, 100.0f,
                         GetResString(kFramePaddingCaption), 0.0f, 100.0f);
}

void LabelFrame::PutFillRows(std::vector<Prop>& props, const LabelFrameRowIds& ids,
                             const char* owner) const {
  PutProp(props, Prop(ids.fillGroup, GetResString(kFrameFillGroupText), Prop::kGroup, "0", owner));
  PutProp(props, Prop::MakeColor(ids.fillColor, SwapRedBlue(fillColor),
                                 GetResString(kFrameFillColorCaption)));
  PutProp(props, Prop::MakeFloat(ids.fillTransp, kUnitNumber, fillTransp, 0, 0.0f, 100.0f,
                                 GetResString(kFrameTranspCaption), 0.0f, 100.0f));
}

bool LabelFrame::SetFrameRow(const LabelFrameRowIds& ids, int32_t id, const std::string& value) {
  if (id == ids.outline) {
    textOutline = RowWhole(value);
  } else if (id == ids.padding) {
    textPadding = RowValueNumber(value);
  } else if (id == ids.fillColor) {
    // The exchange is its own inverse, so the same call serves both directions: red held as
    // 0xFF0000FF is 0xFFFF0000 in the row.
    fillColor = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
  } else if (id == ids.fillTransp) {
    fillTransp = RowValueNumber(value);
  } else {
    return false;
  }
  return true;
}

bool LabelFrame::GetFrameRow(const LabelFrameRowIds& ids, int32_t id, std::string& value) const {
  if (id == ids.outline) {
    value = std::to_string(textOutline);
  } else if (id == ids.padding) {
    value = FormatFixed(textPadding, 6);
  } else if (id == ids.fillColor) {
    // Written as an unsigned decimal, so opaque white reads 4294967295.
    value = std::to_string(SwapRedBlue(fillColor));
  } else if (id == ids.fillTransp) {
    value = FormatFixed(fillTransp, 6);
  } else {
    return false;
  }
  return true;
}

// Every field is overwritten, so a missing padding row gives 0 and not the 20 a new frame starts
// with.
void LabelFrame::SetupFrame(const LabelFrameRowIds& ids, const std::vector<Prop>& values) {
  const std::string* outline = FindRowValueOf(values, ids.outline);
  const std::string* padding = FindRowValueOf(values, ids.padding);
  const std::string* fill = FindRowValueOf(values, ids.fillColor);
  const std::string* transp = FindRowValueOf(values, ids.fillTransp);
  textOutline = outline ? RowWhole(*outline) : 0;
  textPadding = padding ? RowValueNumber(*padding) : 0.0f;
  fillColor = fill ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(*fill))) : 0xFFFFFFFFu;
  fillTransp = transp ? RowValueNumber(*transp) : 0.0f;
}

// The padding is not among these keys, and LoadFill leaves textPadding as it was.
void LabelFrame::SaveFill(PersistStream& stream) const {
  stream.WriteUInt("TextOutline", static_cast<uint32_t>(textOutline));
  stream.WriteUInt("FillColor", SwapRedBlue(fillColor));
  stream.WriteFloat("FillTransp", fillTransp);
}

void LabelFrame::LoadFill(PersistStream& stream) {
  uint32_t outlineKind = 0;
  stream.ReadUInt("TextOutline", outlineKind);
  textOutline = static_cast<int>(outlineKind);
  uint32_t fill = 0xFFFFFFFFu;
  stream.ReadUInt("FillColor", fill);
  fillColor = SwapRedBlue(fill);
  // Each default is set before its read so that a missing key keeps it. Here that is 100, fully
  // see-through, whereas a missing row in SetupFrame gives 0, an opaque fill.
  fillTransp = 100.0f;
  stream.ReadFloat("FillTransp", fillTransp);
}

void LabelFrame::RebuildFill(OutlineLook& look, const Polyline& frame,
                             const ObjectMaterial& material, Box3& bounds) const {
  look.tint = ColourFloats(fillColor, 1.0f);
  // An empty frame passes false, so the look is told that there is no outline to fill.
  look.Rebuild(frame, !frame.points.empty(), fillTransp, material, bounds);
}

std::vector<CurvePoint> LabelFrame::FramePoints(int kind, float left, float bottom, float right,
                                                float top, float radius) {
  std::vector<CurvePoint> points;
  Box3 box;
  switch (kind) {
    case kNoOutline:
    case kRectangle: {
      // The corners run from bottom left by way of the top to bottom right, and the curve closes
      // the last side itself. Plan height is z; y stays 0.
      Curve curve;
      curve.SetPoints(
          {{left, 0.0f, bottom}, {left, 0.0f, top}, {right, 0.0f, top}, {right, 0.0f, bottom}},
          nullptr, true);
      points.assign(curve.points.begin(), curve.points.end());
      break;
    }
    case kRoundRect:
      box.AddPoint({left, 0.0f, bottom});
      box.AddPoint({right, 0.0f, top});
      // The shorter side sets the corner size: a box 40 wide and 10 high gets 0.15 * 10 = 1.5.
      BuildRoundRectCurve(box, kFrameCornerShare * std::min(right - left, top - bottom), points);
      break;
    case kCircle: {
      // Only the centre comes from the box; the size is the caller's radius. For left 0, right 40
      // and radius 25 the circle spans x from -5 to 45.
      const float cx = (left + right) / 2.0f;
      const float cz = (bottom + top) / 2.0f;
      box.AddPoint({cx - radius, 0.0f, cz - radius});
      box.AddPoint({cx + radius, 0.0f, cz + radius});
      BuildEllipseCurve(box, points);
      break;
    }
    // An unknown kind gives no points, which TessellateFrame turns into an empty line.
    default:
      break;
  }
  return points;
}

void LabelFrame::TessellateFrame(const std::vector<CurvePoint>& points, bool corners,
                                 const Matrix& turn, Polyline& line) {
  // Cleared and closed before the size test, so a line used before never keeps its old points when
  // there are too few new ones.
  line.points.clear();
  line.closed = true;
  if (points.size() < 2) return;
  Curve curve;
  curve.closed = true;
  curve.points.assign(points.begin(), points.end());
  if (corners) {
    // Changes only the local copy: every point becomes a corner, and the tangents are then worked
    // out again to match the new types.
    for (CurvePoint& q : curve.points) q.type = 0;
    curve.UpdateAutoTangents();
  }
  curve.RenumberIds(Curve::kFirstId);
  // The winding must be set before tessellating, so that the line runs the same way round whatever
  // the order of the given points.
  curve.SetWinding(1);
  curve.Tessellate(line.points);
  // The turn is applied last, to the finished line, so the curve points passed in stay unturned.
  turn.TransformPoints(line.points.data(), static_cast<int>(line.points.size()));
}

Matrix LabelFrame::TurnAbout(float cx, float cz, float degrees) {
  Matrix turn;
  // The centre is moved to the origin, turned there and moved back; without the first move the
  // frame would swing round the world origin. The angle is negated for RotateY, so 90 degrees goes
  // in as about -1.571 radians.
  turn.Translate({-cx, 0.0f, -cz});
  turn.RotateY(-degrees * kFrameDegreesToRadians);
  if (cx != 0.0f || cz != 0.0f) turn.Translate({cx, 0.0f, cz});
  return turn;
}

}  // namespace caldrix
