#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "plan/cadobject.h"
#include "plan/richtext.h"
#include "plan/richtextlayout.h"

namespace caldrix {

class ControlCreator;

// Free-standing text of the plan: a formatted text lying on the ground plane with the top
// left of its box at Pos, turned by Angle degrees about the vertical (its baseline runs along
// (cos a, 0, sin a)), one line Height inches tall. It is drawn only in plan views, over
// everything else, and casts no plan shadow. Lines end only at the text's line breaks. UI
// thread only.
class CadText : public CadObject {
 public:
  static constexpr int32_t TypeId = kCadTextTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 6486;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kTextProp = 13;
  static constexpr int32_t kFontProp = 14;
  static constexpr int32_t kAlignProp = 15;
  static constexpr int32_t kStyleProp = 16;
  static constexpr int32_t kHeightProp = 17;
  static constexpr int32_t kAngleProp = 18;
  static constexpr int32_t kLineSpacingProp = 19;
  static constexpr int32_t kTransparencyProp = 20;
  static constexpr int32_t kColorProp = 21;

  static constexpr float kMinHeight = 1.0f;
  static constexpr float kMaxHeight = 2400.0f;
  static constexpr float kMaxTransparency = 80.0f;
  // The sort depth of plan text: after every other plan item, without depth test.
  static constexpr float kPlanTextDepth = RichText::kOverlayDepth;

  explicit CadText(const ObjectRef& handle);
  ~CadText() override;

  // The kind's creation template (once; left alone when it already has rows).
  static void BuildPropTemplate();

  // Places a new text: `text` is plain text in one format, or a formatted text's hex form
  // taken whole. Marks the object dirty.
  void Setup(const Point3& position, std::string_view text, int32_t font, int32_t style,
             uint32_t color, float height, float angle, int32_t alignment, float lineSpacing,
             float transparency);
  // Setup at `position` with the values of a creation template (text, font name, style,
  // alignment, size, angle, line spacing, transparency, colour); rows it lacks keep the
  // kind's defaults.
  void SetupFromValues(const Point3& position, const std::vector<Prop>& values);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadText"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Lays the text out when it changed and rebuilds transform, bounds and outline.
  void Update() override;
  void Draw() override;
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  Matrix GetXform() override { return transform_; }
  // Takes position, size and angle from a matrix; a mirror keeps the text readable by
  // flipping the box across its baseline or swapping left and right alignment.
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override { return Pos; }
  Point3 GetRotatePivot() override { return Pos; }
  Point3 GetScalePivot() override { return Pos; }
  Point3 GetScale() override { return {Height, Height, Height}; }
  float GetAngle() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool flag, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  // The height follows the larger of the x and y factors, within 1 to 2400 inches.
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;
  void TransformShape(const Matrix& matrix) override;
  // Picked only while the view shows the plan.
  bool AcceptsPick(PickRecord& pick) override;
  // A hit where the ray meets the ground plane inside the outline.
  void Pick(PickRecord& pick) override;
  // Hands the text's lines to a plan exporter at the text's size, turn and spacing; there is
  // none in this program, so the lines are only measured.
  void ExportLines();

  // The text as laid out by the last Update or draw (an empty layout before either).
  const RichTextLayout& Layout() const;
  // The closed rectangle around the text on the ground (axis-aligned even when turned).
  const std::array<Point3, 4>& Outline() const { return outline_; }
  // Drops the layout, so the next Update lays the text out again.
  void ReleaseLayout() { text.ReleaseLayout(); }

  // ---- Fields ---------------------------------------------------------------------------
  Point3 Pos;
  float Angle = 0.0f;
  RichText text;
  float Height = 48.0f;
  float LineSpacing = 1.0f;
  float Transparency = 0.0f;

 protected:
  // The rows of the kind with this text's values (the template's defaults for the template).
  void PutTextRows(std::vector<Prop>& props, const std::string& textValue);

 private:
  // Lays the text out for the view's pass when its layout was dropped.
  void EnsureLayout();

  Matrix transform_;
  std::array<Point3, 4> outline_{};
};

ControlCreator& GetCreatorCadText();

}  // namespace caldrix
