#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "annotation/cadannotation.h"
#include "annotation/measuredim.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "plan/richtext.h"

namespace caldrix {

class ControlCreator;
class WideLine;

// The linear (aligned) dimension of the plan: two measured points P0 and P3, a dimension line
// P1-P2 parallel to them at an offset, extension lines from each measured point to the line,
// an arrow head at each end and a formatted text whose "<>" shows the measured length in the
// chosen units. Its outline holds exactly the four points P0, P1, P2, P3; len0 and len1 are
// the signed lengths of the extension lines, which the update keeps perpendicular to the
// dimension line whichever point the user drags. Short dimensions put their arrows outside;
// a text that does not fit moves above the line or beside its end; a text is never upside
// down. Drawn in plan passes only. UI thread only.
class CadDim : public MeasureDim {
 public:
  static constexpr int32_t TypeId = kCadDimTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 6494;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kArrowStyleProp = 13;
  static constexpr int32_t kArrowSizeProp = 14;
  static constexpr int32_t kLineStyleProp = 15;
  static constexpr int32_t kEditPointsProp = 16;
  static constexpr int32_t kTextGroupProp = 17;
  static constexpr int32_t kTextProp = 18;
  static constexpr int32_t kUnitsProp = 19;
  static constexpr int32_t kFontProp = 20;
  static constexpr int32_t kStyleProp = 21;
  static constexpr int32_t kAlignProp = 22;
  static constexpr int32_t kTextOffsetProp = 23;
  static constexpr int32_t kTextHeightProp = 24;
  static constexpr int32_t kColorProp = 25;

  // Alignments of the text.
  enum Align { kInLine = 0, kAbove = 1, kBelow = 2, kHorizontal = 3 };
  // Measured lengths below this are drawn as this length along +x.
  static constexpr float kLeastLength = 0.01f;

  explicit CadDim(const ObjectRef& handle);
  ~CadDim() override;

  // The kind's creation template (once; left alone when it already has rows).
  static void BuildPropTemplate();

  // A new dimension through P0..P3 with the values of a creation template (rows 13 to 24; a
  // missing row gives 0, a missing line style the default). The text becomes one plain run in
  // the Arial face, or the formatted text when row 18 holds one. Marks the object dirty.
  void Setup(const std::array<Point3, 4>& points, const std::vector<Prop>& values);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadDim"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Re-solves the points after a drag, then rebuilds the text, its box, the arrows' placements
  // and the line pieces.
  void Update() override;
  void Draw() override;
  // Moves the dragged point without snapping: the update snaps it and re-solves the others.
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  // The display text's lines at the text's size and turn (see RichText::ExportLines) and the
  // arrow heads' outlines; there is no plan exporter to take them.
  void ExportLines();

  // Whether the last update found the text too long for the line, and the alignment it used.
  bool TextFits() const { return fits_; }
  int AlignInEffect() const { return alignInEffect_; }
  bool ArrowsFlipped() const { return flipped_; }
  // The measured length of the last update (at least kLeastLength).
  float MeasuredLength() const { return length_; }

  // ---- Fields ---------------------------------------------------------------------------
  float textOffset = 0.0f;
  float len0 = 0.0f;
  float len1 = 0.0f;
  Matrix arrowMatrix0;
  Matrix arrowMatrix1;

 private:
  struct Frame;
  void EnsureFourPoints();
  void SnapDraggedPoints(std::array<Point3, 4>& p, const std::array<bool, 4>& s);
  void SolvePoints(std::array<Point3, 4>& p, const std::array<bool, 4>& s, const Frame& f);
  void PlaceText(const Frame& f);
  void PlaceArrows(const Frame& f);
  void BuildPieces(const std::array<Point3, 4>& p, const Frame& f);
  // The rows of the kind; `objectRows` adds the font, style and colour of the text.
  void PutRows(std::vector<Prop>& props, const std::string& textValue, bool objectRows) override;

  bool fits_ = true;
  bool flipped_ = false;
  int alignInEffect_ = kAbove;
  float length_ = kLeastLength;
};

ControlCreator& GetCreatorCadDim();

}  // namespace caldrix
