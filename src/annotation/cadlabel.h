#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "annotation/cadannotation.h"
#include "annotation/framedlabel.h"
#include "annotation/labelframe.h"
#include "drawing/outlinelook.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"
#include "plan/richtext.h"

namespace caldrix {

class ControlCreator;

// A plan label that points at something: a leader drawn point by point (its outline's first
// curve, straight or curved), an arrow head at the first point and a rich text centred on the
// last one, turned by `textAngle` degrees. An outline (rectangle, rounded rectangle or circle)
// may surround the padded text and a colour may fill it; the leader stops where it meets that
// outline, drawn or not. Drawn in plan passes only; a fill less than 30 % see-through casts a
// plan shadow. UI thread only.
class CadLabel : public FramedLabel {
 public:
  static constexpr int32_t TypeId = kCadLabelTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 6489;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kArrowStyleProp = 13;
  static constexpr int32_t kArrowSizeProp = 14;
  static constexpr int32_t kLineStyleProp = 15;
  static constexpr int32_t kEditPointsProp = 16;
  static constexpr int32_t kPointTypeProp = 17;
  static constexpr int32_t kTextGroupProp = 18;
  static constexpr int32_t kTextProp = 19;
  static constexpr int32_t kFontProp = 20;
  static constexpr int32_t kAlignProp = 21;
  static constexpr int32_t kStyleProp = 22;
  static constexpr int32_t kTextHeightProp = 23;
  static constexpr int32_t kColorProp = 24;
  static constexpr int32_t kAngleProp = 25;
  static constexpr int32_t kPaddingProp = 26;
  static constexpr int32_t kOutlineProp = 27;
  static constexpr int32_t kFillGroupProp = 28;
  static constexpr int32_t kFillColorProp = 29;
  static constexpr int32_t kFillTranspProp = 30;

  explicit CadLabel(const ObjectRef& handle);
  ~CadLabel() override;

  // The kind's creation template (once; left alone when it already has rows).
  static void BuildPropTemplate();

  // A label from the creation tool's points (arrow tip first, text centre last), their point
  // types, the text (plain or in hex form; null gives "Text") and the tool's values (a missing
  // row gives 0, an empty text or white).
  void SetupFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                     const std::string* plain, const std::vector<Prop>& values);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadLabel"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Rebuilds the leader, the arrow, the outline with its fill and the text's place.
  void Update() override;
  void Draw() override;
  void Pick(PickRecord& pick) override;
  // Mirroring swaps left and right alignment of the text; centred text stays.
  void TransformShape(const Matrix& matrix) override;
  void ExportLines();

  // ---- Fields ---------------------------------------------------------------------------
  // The arrow, line, text and text height are the look's; its own alignment and units are
  // not used (the text's paragraph alignment is the label's). The outline, padding and fill
  // are the frame's.
  float textAngle = 0.0f;

 protected:
  float& TextTurn() override { return textAngle; }

 private:
  void BuildOutline(const Point3& c, float tw, float th);
  void PutRows(std::vector<Prop>& props, bool objectRows);
};

ControlCreator& GetCreatorCadLabel();

}  // namespace caldrix
