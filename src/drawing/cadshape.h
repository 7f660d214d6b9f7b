#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/filledoutline.h"
#include "drawing/outlinelook.h"
#include "drawing/outlinerows.h"
#include "foundation/curves/curvepoint.h"
#include "foundation/polylines/linestyle.h"
#include "materials/objectmaterial.h"
#include "outline/shape.h"
#include "plan/cadobject.h"

namespace caldrix {

class ControlCreator;

// What a named kind of plan outline puts into its creation template: its type, its title,
// the creation-option rows it opens with, and which fill and line rows it offers.
struct CadShapeKind {
  int32_t typeId = 0;
  const char* typeName = "";
  uint32_t titleText = 0;
  std::vector<Prop> creationOptions;  // rows 35.. under the group row 34; none: no group
  bool material = true;
  bool transparency = true;
  float transparencyDefault = 0.0f;
  // The line-style row lets the user choose no line ("1") or not ("0").
  const char* noLineFlag = "1";
  bool curveType = false;
  const char* outlineGroupUnit = nullptr;  // the unit of group row 25; null: the type name
};

// A creation-option check box of a named kind, ticked or not at first.
Prop CadShapeOption(int32_t id, bool ticked, uint32_t captionText);

// A drawn outline of the plan: a line, curve, arc or free outline with holes, stroked in a
// LineStyle and, when closed, filled with a material at a chosen transparency. The first curve
// is the outer boundary, later ones holes; the outline's matrix places it. Drawn in plan passes
// only; the fill and the outline's line are rebuilt in the update pass after MarkDirty, never
// while drawing. The named kinds (line, curve, arc ...) are this object under their own type
// name and creation template. UI thread only.
class CadShape : public FilledOutline {
 public:
  static constexpr int32_t TypeId = kCadShapeTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 6434;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kMaterialProp = 13;
  static constexpr int32_t kTransparencyProp = 23;
  static constexpr int32_t kLineStyleProp = 24;
  static constexpr int32_t kOutlineGroupProp = 25;
  static constexpr int32_t kClosedProp = 26;
  static constexpr int32_t kEditPointsProp = 27;
  static constexpr int32_t kShapeOptionsProp = 28;
  static constexpr int32_t kCurveTypeProp = 29;
  static constexpr int32_t kInfoGroupProp = 30;
  static constexpr int32_t kAreaProp = 31;
  static constexpr int32_t kPerimeterProp = 32;
  static constexpr int32_t kCreationGroupProp = 34;
  static constexpr int32_t kFirstCreationOption = 35;

  static constexpr const char* kDefaultTexture = "data\\washes\\solid49.jpg";
  static constexpr const char* kMaterialFolders =
      "#material,data\\region\\,data\\retwall\\,data\\rock\\,data\\deck_fence\\board\\,"
      "data\\building\\wall,data\\building\\wall2,data\\washes\\,data\\hatch\\";

  explicit CadShape(const ObjectRef& handle);
  ~CadShape() override;

  // The generic outline's creation template (once; left alone when it already has rows).
  static void BuildPropTemplate();
  // A named kind's template from its description (once).
  static void BuildKindTemplate(const CadShapeKind& kind);
  // Sets up the fill material slot of a plan outline or cloud owned by `ownerTypeId`.
  static void SetUpMaterial(ObjectMaterial& slot, int32_t ownerTypeId);

  // The new object of a creation tool: one curve through `points` with `types`, closed as
  // asked, placed by the identity; the fill material and line style from `values` (rows 13
  // and 24; a missing row keeps the default). Refused points leave the outline empty. Marks the
  // object dirty.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, float transparency, const std::vector<Prop>& values);
  // As InitFromPoints from a curve's points, wound as an outer outline.
  void InitFromCurve(const std::vector<CurvePoint>& curve, bool closed, float transparency,
                     const std::vector<Prop>& values);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadShape"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Rebuilds the outline's polyline, the bounds (grown by half the line's width) and the fill.
  void Update() override;
  void Draw() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  // "Obrys" for the generic outline; the named kinds answer no name of their own.
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The outline's line near the ray (sub-object 0) and, for a filled outline, the ground
  // point inside it (sub-object -1); the nearer wins.
  void Pick(PickRecord& pick) override;
  // An outline file loaded into the selection: its curves, and with `values` the fill
  // material, line style (row 24) and transparency (row 23, 0 when missing).
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Fields ---------------------------------------------------------------------------

  // The fill, line, closed and curve-type rows over this object's fields.
  FilledOutlineRows FillRows();
};

// The factory of the generic outline.
ControlCreator& GetCreatorCadShape();

}  // namespace caldrix
