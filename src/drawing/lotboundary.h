#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class WideLine;
struct SegmentLengthLabel;

// The surveyed property line of the design: an editable outline drawn as a styled wide line,
// each edge labelled with its length and, when asked, its surveyor's bearing against the
// design's north (the compass angle). Closed, it reports its area (also in acres) and
// perimeter on its page and in the materials list. It changes nothing else in the scene: no
// terrain edits, no plan shadow. Drawn in plan passes and in the interactive 3D view, never
// during the walkthrough. The line and bounds are rebuilt in the update pass after MarkDirty;
// the label settings are read at each draw. UI thread only.
class LotBoundary : public Object {
 public:
  static constexpr int32_t TypeId = kLotBoundaryTypeId;
  static constexpr int32_t kFileVersion = 101;
  static constexpr uint32_t kNameText = 6457;
  static constexpr uint32_t kRenderPriority = 0x10000000u;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kClosedProp = 13;
  static constexpr int32_t kLineStyleProp = 14;
  static constexpr int32_t kEditPointsProp = 15;
  static constexpr int32_t kShapeOptionsProp = 16;
  static constexpr int32_t kCurveTypeProp = 17;
  static constexpr int32_t kAreaProp = 18;
  static constexpr int32_t kAcresProp = 19;
  static constexpr int32_t kPerimeterProp = 20;
  static constexpr int32_t kPlanGroupProp = 21;
  static constexpr int32_t kShowPlanProp = 22;
  static constexpr int32_t kBearingsProp = 23;
  static constexpr int32_t kUnitsProp = 24;
  static constexpr int32_t kFontProp = 25;
  static constexpr int32_t kStyleProp = 26;
  static constexpr int32_t kHeightProp = 27;
  static constexpr int32_t kColorProp = 28;

  // Solid, a tenth of an inch, mitred, centred, dark blue: the look of a boundary made
  // without the tool (loaded designs keep their own).
  static constexpr LineStyle kDefaultLineStyle{1, 0.1f, 1, 0, 0xFF004080u};
  // What the tool draws with until the user changes its page: the surveyor's dash, 4 inches.
  static constexpr LineStyle kToolLineStyle{5, 4.0f, 1, 0, 0xFF004080u};
  static constexpr uint32_t kBlack = 0xFF000000u;
  // Square inches per acre.
  static constexpr double kSquareInchesPerAcre = 144.0 * 43560.0;

  explicit LotBoundary(const ObjectRef& handle);
  ~LotBoundary() override;

  static void BuildPropTemplate();

  // The new object of the creation tool: one curve through `points` with `types`, closed as
  // asked (a closed one always winds with its normal up), the line and label settings from the
  // template rows that are present. Marks the object dirty.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, const std::vector<Prop>& values);

  bool IsClosed() const { return !Outline.curves.empty() && Outline.curves[0]->closed; }
  // Bits bold 1, italic 2, underline 4, strike-out 8 from `Style` ('2' sets a bit); a text of
  // another length than four gives none.
  uint32_t StyleBits() const;
  // The edge labels as the plan shows them: lengths, and bearings of straight edges when
  // `bearings` is on, against the design's north.
  void CollectEdgeLabels(bool bearings, std::vector<SegmentLengthLabel>& labels) const;
  // The area and perimeter texts of the page ("" for the area and acres of an open outline).
  std::string AreaText() const;
  std::string AcresText() const;
  std::string PerimeterText();

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "LotBoundary"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Rebuilds the polyline, the area and the bounds.
  void Update() override;
  void Draw() override;
  // It casts no plan shadow.
  void QueuePlanShadows(PlanShadows& /*shadows*/) override {}
  int32_t GetSurfaceDepth() override { return 0; }
  uint32_t GetRenderPriority() override { return kRenderPriority; }
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Shape* GetShape() override { return &Outline; }
  Box3 GetBox3() override { return Bounds; }
  Matrix GetXform() override { return Outline.matrix; }
  void SetXform(const Matrix& xform) override;
  // Only the selection's picks (mode 1): ground probes and surface picks pass through.
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;
  // Another outline replaces this one; holes are dropped, and the line style comes from row
  // 14 of `values` when they are given.
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Fields ---------------------------------------------------------------------------
  Shape Outline{0};
  Box3 Bounds;
  float Area = 0.0f;  // square inches; 0 while open
  LineStyle lineStyle = kDefaultLineStyle;
  int32_t FontIndex = 0;
  std::string Style;
  uint32_t Color = kBlack;  // packed, red in the low byte
  float Height = 12.0f;     // inches
  int32_t Units = 0;        // 0 program, 1 feet, 2 inches, 3 feet and inches, 4 metres
  bool ShowPlan = true;
  bool Bearings = true;

 private:
  void DrawLabels(bool own);
  std::unique_ptr<WideLine> line_;
};

ControlCreator& GetCreatorLotBoundary();

}  // namespace caldrix
