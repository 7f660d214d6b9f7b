#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/curves/curvepoint.h"
#include "foundation/math/matrix.h"
#include "objects/prop.h"

namespace caldrix {

class ObjectMaterial;
class OutlineLook;
class PersistStream;
class Polyline;
struct Box3;

// A kind's row ids of its frame: the outline list, the padding and the fill group with its
// colour and transparency.
struct LabelFrameRowIds {
  int32_t outline, padding, fillGroup, fillColor, fillTransp;
};

// The frame a plan label may draw around what it shows (a leader label's text, a plant
// label's picture): a rectangle, rounded rectangle or circle, the padding (percent of the text
// height) and a fill colour with its transparency. "None" still builds the rectangle: it cuts
// the leader, carries the fill and is picked. Each row has the kind's own id
// (`LabelFrameRowIds`), so that rows, keys and the frame's curve are made in one place.
struct LabelFrame {
  enum FrameOutline { kNoOutline = 0, kRectangle = 1, kRoundRect = 2, kCircle = 3 };

  LabelFrame(int outline, float transparency) : textOutline(outline), fillTransp(transparency) {}

  // The outline list and the padding row; the fill group, colour and transparency rows (the
  // group named by `owner`), put at the end of `props`.
  Prop OutlineRow(const LabelFrameRowIds& ids) const;
  Prop PaddingRow(const LabelFrameRowIds& ids) const;
  void PutFillRows(std::vector<Prop>& props, const LabelFrameRowIds& ids, const char* owner) const;
  // Sets or reads row `id` when it is one of the frame's; false for every other row.
  bool SetFrameRow(const LabelFrameRowIds& ids, int32_t id, const std::string& value);
  bool GetFrameRow(const LabelFrameRowIds& ids, int32_t id, std::string& value) const;
  // The frame from a tool's values: a missing row gives 0, a missing colour white.
  void SetupFrame(const LabelFrameRowIds& ids, const std::vector<Prop>& values);
  // "TextOutline", "FillColor" (blue in the low byte) and "FillTransp"; a missing key reads
  // no outline, white and 100.
  void SaveFill(PersistStream& stream) const;
  void LoadFill(PersistStream& stream);
  // Tints `look`'s fill with the fill colour and rebuilds it over `frame`.
  void RebuildFill(OutlineLook& look, const Polyline& frame, const ObjectMaterial& material,
                   Box3& bounds) const;

  // The curve points of outline `kind` over the box left..right, bottom..top on the ground (a
  // circle of `radius` about the box's centre); none for an unknown kind.
  static std::vector<CurvePoint> FramePoints(int kind, float left, float bottom, float right,
                                             float top, float radius);
  // `line` as the closed curve of `points` (corner points with `corners`), tessellated and
  // turned by `turn`; empty for less than two points.
  static void TessellateFrame(const std::vector<CurvePoint>& points, bool corners,
                              const Matrix& turn, Polyline& line);
  // The turn by `degrees` (clockwise seen from above) about (cx, 0, cz).
  static Matrix TurnAbout(float cx, float cz, float degrees);

  int textOutline;
  float textPadding = 20.0f;
  uint32_t fillColor = 0xFFFFFFFFu;  // red in the low byte
  float fillTransp;
};

}  // namespace caldrix
