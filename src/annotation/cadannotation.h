#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "objects/prop.h"
#include "outline/shape.h"
#include "plan/cadobject.h"
#include "plan/richtext.h"
#include "render/shaders/lines/wideline.h"

namespace caldrix {

class PersistStream;
class RichText;

// The base of the plan annotations (dimensions, labels, legends): plan drawings whose points
// the user edits on one outline placed by its matrix, picked and framed only in the plan, and
// drawing arrow heads from the program's arrow library. Each annotation keeps only its own
// geometry, text and rows. Cast no plan shadow. UI thread only.
class CadAnnotation : public CadObject {
 public:
  // The code the scene sends every object when the unit system or the clock format changes.
  static constexpr uint32_t kUnitsChangedCode = 2;
  static constexpr uint32_t kArrowStyleCaption = 6582;

  explicit CadAnnotation(const ObjectRef& handle);
  ~CadAnnotation() override;

  // ---- Object ---------------------------------------------------------------------------
  // A measuring annotation rebuilds its texts in the new units.
  void OnNotify(uint32_t code) override;
  int32_t GetSurfaceDepth() override { return 0; }
  // The screen rectangle of the object's box, computed once per render pass.
  Box2 GetPlanBounds(RenderPass& pass) override;
  Shape* GetShape() override { return &outline; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void TransformShape(const Matrix& matrix) override;
  // An annotation's points are fixed in number.
  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override;
  // Picked only while the view shows the plan.
  bool AcceptsPick(PickRecord& pick) override;

  // ---- Shared drawing and rows ------------------------------------------------------------
  // At the end of the plan drawing: the edit points while the design is in point editing,
  // otherwise the selection frame (textured while the pointer is over the object).
  void DrawSelection();
  // The arrow-style list row with the library's heads, the current one chosen.
  static Prop MakeArrowStyleRow(int32_t id, int arrowIndex);
  // "ArrowName" of `arrowIndex` (empty past the library's end) and its reading (a name the
  // library lacks gives no arrow).
  static void SaveArrowName(PersistStream& stream, int arrowIndex);
  static int LoadArrowName(PersistStream& stream);
  // The keys every dimension starts with after the CadObject keys: "Version", "ArrowName",
  // "ArrowSize" and "LineStyle" (a missing size reads 0, a missing style `fallback`). Load
  // answers the version.
  static void SaveDimensionHead(PersistStream& stream, int32_t version, int arrowIndex,
                                float arrowSize, const LineStyle& style);
  static int32_t LoadDimensionHead(PersistStream& stream, int& arrowIndex, float& arrowSize,
                                   LineStyle& style, const LineStyle& fallback);
  // An angle of turned text after a turn by `delta` from `base` (radians), in degrees within
  // [0, 360].
  static float TurnedTextDegrees(float base, float delta);
  // The text of an early record: "Text" (character 8 a line break) and "Font", then what
  // `between` reads, then "TextColor" (red in the third byte); one plain run.
  static void ReadEarlyText(PersistStream& stream, RichText& text,
                            const std::function<void()>& between);
  // A record's text and the keys `rows` reads: the keys, then the rich text; in an `early`
  // record the early text around the keys (see ReadEarlyText).
  static void ReadTextAfterRows(PersistStream& stream, RichText& text, bool early,
                                const std::function<void()>& rows);
  // An early label record's text ("Text", "Font", "TextStyle", "TextAlign", "TextHeight",
  // "TextColor") into `text` and `textHeight` as one plain run of its style, aligned by
  // `paragraphAlign` (below 0: the record's alignment); answers the record's alignment.
  static uint32_t LoadEarlyStyledText(PersistStream& stream, RichText& text, float& textHeight,
                                      int paragraphAlign, bool fitInkTop);
  // Whether outline point `index` of the first curve is in the point selection; every point
  // counts as selected outside point editing.
  bool PointSelected(int index) const;
  // The outline's points in the world (first curve, through its matrix).
  std::vector<Point3> WorldPoints() const;
  // Writes world points back into the outline's first curve (position and both handles).
  void SetWorldPoint(int index, const Point3& world);

  // The straight lines the update builds: emptied at its start, each grows the bounds.
  void ClearPieces();
  void AddPiece(const LineStyle& style, const Point3& a, const Point3& b);
  // A piece for each segment of the open `line`.
  void AddLinePieces(const LineStyle& style, const std::vector<Point3>& line);
  const std::vector<std::unique_ptr<WideLine>>& Pieces() const { return pieces_; }
  // Queues the pieces, then `text` with the top left of its box at `position` (ground), turned
  // by `angle` about the vertical, `size` inches a text unit; a text under 2 pixels or behind
  // the eye is left out. Plan passes only.
  void DrawPiecesAndText(const LineStyle& style, RichText& text, const Point3& position,
                         float angle, float size);
  // Only the text part of DrawPiecesAndText.
  void DrawPlanText(RichText& text, const Point3& position, float angle, float size);
  // The dimensions' pick: a selected one anywhere in its box; otherwise near its outline
  // (sub-object 0) or on the ground inside `textBox`, or else inside `otherBox` when given
  // (sub-object -1).
  void PickOutlineOrText(PickRecord& pick, const std::vector<Point3>& textBox,
                         const std::vector<Point3>* otherBox = nullptr);
  // The rows and values of a text's whole-text format (font, style, colour), which every
  // annotation text offers. Reading one stores the whole formatted text in `extra`; setting
  // one with such an `extra` (an undo) brings every run's own format back from it.
  enum TextFormat { kTextFont, kTextStyle, kTextColor };
  static void GetTextFormat(const RichText& text, TextFormat which, std::string& value,
                            PropExtra* extra);
  static void SetTextFormat(RichText& text, TextFormat which, const std::string& value,
                            const PropExtra* extra);
  static Prop MakeTextFormatRow(int32_t id, const RichText& text, TextFormat which);

  // A leader's tessellated points with those nearer than 0.005 to the last kept one dropped;
  // at least two (one point, or `fallback` for none, given twice).
  static std::vector<Point3> ThinLeader(const std::vector<Point3>& raw, const Point3& fallback);
  // The drawn leader of the thinned `raw` (at least two points): from the tip until it first
  // enters the closed `frame` (all of it without a frame), then the arrow head of `arrowIndex`
  // scaled by `arrowSize` at the tip, looking back along the leader from the first point more
  // than 0.75 head sizes down it. A closed head cuts the line where it meets the head. The head
  // grows the bounds; a leader of less than two points, or of no length, is left empty.
  void BuildLeaderLine(const std::vector<Point3>& raw, const std::vector<Point3>& frame,
                       int arrowIndex, float arrowSize, std::vector<Point3>& leader,
                       Matrix& arrowXform);

  // The outline's first curve as the open leader through `points` (a missing type reads 0); a
  // single point stands for a leader of two equal points.
  void SetLeaderPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types);
  // Grows the bounds by the box of the outline's tessellated leader, when it has points.
  void AddLeaderBounds();

  // The arrow-head width of the drawing: none without a line, else the line's width but at
  // least a pixel.
  static float ArrowWidth(const LineStyle& style, float pixelSize);

  // ---- Fields ---------------------------------------------------------------------------
  Shape outline{0};

 protected:
  // Set by the kinds that show a measured value.
  bool measures_ = false;
  std::vector<std::unique_ptr<WideLine>> pieces_;
};

// The look every dimension shares: its arrow heads, line and text with the text's units,
// alignment and size, each a row of the kind's own id (`DimensionRowIds`), so that the rows
// are read, written and set up from a tool's values in one place. A kind adds its own rows.
struct DimensionRowIds {
  int32_t arrowStyle, arrowSize, lineStyle, text, units, font, style, align, textHeight, color;
};
struct DimensionLook {
  static constexpr LineStyle kDefaultLineStyle{1, 0.1f, 1, 0, 0xFF000000u};

  explicit DimensionLook(int align) : textAlign(align) {}

  // Sets or reads row `id` when it is one of the look's; false for every other row.
  bool SetLookRow(const DimensionRowIds& ids, int32_t id, const std::string& value,
                  const PropExtra* extra);
  bool GetLookRow(const DimensionRowIds& ids, int32_t id, std::string& value,
                  PropExtra* extra) const;
  // The look from a tool's values: a missing row gives 0, a missing line style the default;
  // the text becomes one plain run in the Arial face.
  void SetupLook(const DimensionRowIds& ids, const std::vector<Prop>& values);
  // A label's look from a tool's values: a missing row gives 0, a missing line style none; the
  // text `shown` becomes one run of the font, colour (else white) and, for a plain text, the
  // style of the rows, aligned by `paragraphAlign`.
  void SetupLabelLook(const DimensionRowIds& ids, const std::vector<Prop>& values,
                      const std::string& shown, int paragraphAlign);
  // An early label record's text ("Text", "Font", "TextStyle", "TextAlign", "TextHeight",
  // "TextColor") as one plain run of its style, aligned by `paragraphAlign` (below 0: the
  // record's alignment); answers the record's alignment.
  uint32_t LoadEarlyLabelText(PersistStream& stream, int paragraphAlign);
  // The rows of a measuring dimension's text group (named by `owner`), from its heading
  // `groupId` to the text size: the text `textValue`, the alignment list (`alignCaption` and
  // `alignItems`), the units list, on an object's page the font and style, and the size.
  void PutMeasureTextRows(std::vector<Prop>& props, const DimensionRowIds& ids, int32_t groupId,
                          const char* owner, const std::string& textValue, uint32_t alignCaption,
                          uint32_t alignItems, bool objectRows) const;

  int arrowIndex = 1;
  float arrowSize = 24.0f;
  RichText text;
  LineStyle lineStyle = kDefaultLineStyle;
  int textAlign;
  float textHeight = 36.0f;
  int units = 0;
};

// A row value as a whole number.
int RowWhole(const std::string& text);

// Where the ground-plane segment a-b first crosses the closed outline going from a; b when it
// crosses nothing. The part a to that point is what stays of a line cut there.
Point3 FirstCrossing(const Point3& a, const Point3& b, const std::vector<Point3>& outline);

}  // namespace caldrix
