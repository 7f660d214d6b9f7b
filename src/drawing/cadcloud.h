#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/filledoutline.h"
#include "drawing/outlinelook.h"
#include "drawing/outlinerows.h"
#include "foundation/polylines/linestyle.h"
#include "materials/objectmaterial.h"
#include "outline/shape.h"
#include "plan/cadobject.h"

namespace caldrix {

class ControlCreator;
class Curve;

// The revision cloud of the plan: the user draws an ordinary outline (open or closed, with
// holes) and the cloud shows a chain of scallops (three-point arcs) along it instead, "Spacing"
// inches apart with "Variation" percent of randomness, bulging away from the filled area (into
// the holes), or towards it with "Reverse". A closed cloud is filled like a plan outline. The
// scallops are generated anew in every update from a reset random state, so an unchanged cloud
// always looks the same. UI thread only.
class CadCloud : public FilledOutline {
 public:
  static constexpr int32_t TypeId = kCadCloudTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 10679;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kMaterialProp = 13;
  static constexpr int32_t kTransparencyProp = 23;
  static constexpr int32_t kLineStyleProp = 24;
  static constexpr int32_t kOutlineGroupProp = 25;
  static constexpr int32_t kSpacingProp = 26;
  static constexpr int32_t kVariationProp = 27;
  static constexpr int32_t kReverseProp = 28;
  static constexpr int32_t kClosedProp = 29;
  static constexpr int32_t kToShapeProp = 30;
  static constexpr int32_t kEditPointsProp = 31;
  static constexpr int32_t kShapeOptionsProp = 32;
  static constexpr int32_t kCurveTypeProp = 33;

  // The ranges of the creation template: a spacing below 4 inches or a variation beyond 100 %
  // would make the scallop walk stand still, so stored values are held inside them too.
  static constexpr float kMinSpacing = 4.0f;
  static constexpr float kMaxVariation = 100.0f;
  static constexpr const char* kDefaultTexture = "data\\default\\default_white.dds";

  explicit CadCloud(const ObjectRef& handle);
  ~CadCloud() override;

  static void BuildPropTemplate();

  // The new cloud of the creation tool: its outline through `points` with `types`, closed as
  // asked; spacing, variation, reverse (rows 26 to 28), fill material and line style (rows 13
  // and 24) from `values`. Marks the object dirty.
  void InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                       bool closed, float transparency, const std::vector<Prop>& values);

  // Regenerates the scalloped outline from the drawn one (the random state reset first); an
  // outline that leaves no area seen from above becomes the ellipse in its bounds.
  void BuildCloudShape();
  // The scallops along one curve's points (already placed in the world) into `out`; the first
  // curve is wound as an outer outline, the others as holes.
  void BuildCloudCurve(Curve& out, const Curve& source, bool isFirst) const;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadCloud"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The scalloped line near the ray (sub-object 0) and, filled, the ground inside it (-1).
  void Pick(PickRecord& pick) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Fields ---------------------------------------------------------------------------
  Shape cloudOutline{0};    // the scallops in the world, rebuilt by every update
  float Spacing = 36.0f;    // inches between scallop ends along the outline
  float Variation = 50.0f;  // percent
  bool Reverse = false;

  // The fill, line, closed and curve-type rows over this object's fields.
  FilledOutlineRows FillRows();

 private:
  // Holds spacing and variation inside the ranges that let the generator end.
  void ClampSettings();
  // Spacing, variation, reverse, fill material and line style from a template's values.
  void ApplyValues(const std::vector<Prop>& values);
};

ControlCreator& GetCreatorCadCloud();

}  // namespace caldrix
