#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/polylines/linestyle.h"
#include "materials/objectmaterial.h"

namespace caldrix {

class PersistStream;
class PropExtra;
struct PlanMeshFill;
struct Prop;

// A surface's two looks: the perspective (3D) material and the plan-view material, with the
// switch that lets the user dress the plan look separately, a plan transparency and a plan
// outline line style. With the switch off the plan material follows every change of the
// perspective material (and the reverse). The owner answers 24 property ids from
// `basePropId`: the switch (+0), the tab bar (+1), the perspective rows (+2..+11), the plan
// rows (+12..+21), the transparency (+22) and the line style (+23). UI thread only.
class ViewMaterial {
 public:
  static constexpr int32_t kCustomViewRow = 0;
  static constexpr int32_t kTabRow = 1;
  static constexpr int32_t kPerspectiveBase = 2;
  static constexpr int32_t kPlanBase = 12;
  static constexpr int32_t kPlanTransparencyRow = 22;
  static constexpr int32_t kLineStyleRow = 23;
  // Flags of GetProps: the switch's value, the transparency row, the line-style row.
  static constexpr int32_t kCustomViewFlag = 2;
  static constexpr int32_t kOfferTransparency = 16;
  static constexpr int32_t kOfferLineStyle = 32;

  ViewMaterial();
  virtual ~ViewMaterial();
  ViewMaterial(const ViewMaterial&) = default;
  ViewMaterial& operator=(const ViewMaterial&) = default;

  // Appends the rows: switch, tab bar, both materials' rows, then the offered transparency
  // and line-style rows.
  virtual void ListProps(std::vector<Prop>& props) const;
  virtual void Load(PersistStream& stream);
  virtual void Save(PersistStream& stream) const;
  // False for ids not its own. Without the switch an edit of one material is mirrored to the
  // other. The transparency and line-style ids answer true even when not offered.
  virtual bool SetProp(int32_t id, std::string_view text, const PropExtra* extra);
  virtual bool GetProp(int32_t id, std::string& value, PropExtra* extra) const;

  // The rows of a look that does not exist yet, for a creation tool's settings: the switch
  // (its value from flag bit 2), the tab bar, a texture row for each look (the plan one takes
  // `planTexture`, or the perspective texture when null), and with the flags the
  // transparency row (value 0) and the line-style row (`lineStyleText`, or the default).
  static void GetProps(int32_t baseId, std::string_view texture, std::string_view libraryFolders,
                       std::string_view caption, std::string_view chooserText,
                       std::vector<Prop>& props, int32_t ownerTypeId,
                       const std::string* planTexture, const std::string* lineStyleText,
                       int32_t flags);
  // Applies a creation tool's settings list to both looks.
  void ApplyPropValues(const std::vector<Prop>& values);
  // A library texture of this name (compared without regard to case) was edited: each
  // material that shows it takes it again at its real-world size. True when either did.
  bool RefreshTexture(std::string_view textureName);

  // The plan look laid on meshes: `look` (the plan material when null) with its texture ready
  // to draw, its texture rows and the plan opacity. False, leaving `fill` alone, while the
  // switch is off: meshes then show in plan as in 3D.
  bool GetPlanFill(PlanMeshFill& fill, const ObjectMaterial* look = nullptr) const;
  // The same fill made of `look` whatever the switch says.
  void GetFillOf(const ObjectMaterial& look, PlanMeshFill& fill) const;

  // The line style of a new look: a thin solid black line.
  static LineStyle DefaultLineStyle();

  int32_t basePropId = 0;
  ObjectMaterial perspective;
  ObjectMaterial plan;
  bool customView = false;
  float planTransparency = 0.0f;  // percent
  LineStyle planLineStyle = DefaultLineStyle();
  bool offersPlanTransparency = true;
  bool offersPlanLineStyle = true;
};

}  // namespace caldrix
