/*
 * Implements the curb as a sidewalk whose property rows are rewritten. Both the template and the
 * rows of a live object start as the sidewalk's rows and then pass through the same helper, which
 * removes, replaces and renumbers them in place. The curb type shown in the list is one less than
 * the stored type, so code that moves a value between the two has to shift it. The material list
 * is charged by the length of the outline.
 */
#include "roads/curb.h"

#include <algorithm>

#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "roads/sidewalkpage.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr int32_t kCurbAddTitleText = 6438;
constexpr int32_t kCurbEditTitleText = 6445;
constexpr int32_t kCurbMaterialGroupText = 6227;
constexpr int32_t kCurbJointTypeText = 7249;
constexpr int32_t kCurbJointTypesText = 8438;
constexpr int32_t kCurbTypeText = 7251;
constexpr int32_t kCurbTypesText = 8439;
constexpr int32_t kCurbWidthText = 6425;
constexpr int32_t kCurbListGroupText = 7238;
constexpr int32_t kCurbListNameText = 8203;

// Both ends of the id range are included; passing the same id twice removes that one row.
void RemoveCurbRows(std::vector<Prop>& props, int32_t first, int32_t last) {
  std::erase_if(props, [&](const Prop& prop) { return prop.id >= first && prop.id <= last; });
}

// Replaces in place, so the row keeps its position in the list. A missing row is not added.
void ReplaceCurbRow(std::vector<Prop>& props, int32_t id, Prop prop) {
  const int index = FindPropIndex(props, id);
  if (index >= 0) props[static_cast<size_t>(index)] = std::move(prop);
}

// The sidewalk's rows turned into the curb's: no slab look, the curb's look under
// "Materiál", joint and curb types without "None" and one width, the curb width.
void MakeCurbRows(std::vector<Prop>& props, const std::string& typeName, int32_t jointType,
                  int32_t shownCurbType, float curbWidth) {
  RemoveCurbRows(props, Sidewalk::kSlabGroupRow, Sidewalk::kJointStyleRow);
  ReplaceCurbRow(props, Sidewalk::kCurbGroupRow,
                 Prop(Sidewalk::kCurbGroupRow, GetResString(kCurbMaterialGroupText), Prop::kGroup,
                      "0", typeName));
  Prop joints = Prop::MakeInt(Sidewalk::kJointTypeRow, jointType, Prop::kListBox,
                              GetResString(kCurbJointTypeText) + "," +
                                  GetResString(kCurbJointTypesText));
  joints.extra = "0";
  ReplaceCurbRow(props, Sidewalk::kJointTypeRow, std::move(joints));
  Prop types = Prop::MakeInt(Sidewalk::kCurbTypeRow, shownCurbType, Prop::kListBox,
                             GetResString(kCurbTypeText) + "," + GetResString(kCurbTypesText));
  types.extra = "0";
  ReplaceCurbRow(props, Sidewalk::kCurbTypeRow, std::move(types));
  // The old curb width row has to go first, because the sidewalk's width row is then replaced by
  // one with that same id. In the other order the removal would take the new row as well.
  RemoveCurbRows(props, Sidewalk::kCurbWidthRow, Sidewalk::kCurbWidthRow);
  ReplaceCurbRow(props, Sidewalk::kWidthRow,
                 Prop::MakeFloat(Sidewalk::kCurbWidthRow, 1, curbWidth, 1, Sidewalk::kMinCurbWidth,
                                 Sidewalk::kMaxCurbWidth, GetResString(kCurbWidthText),
                                 Sidewalk::kMinCurbWidth, Sidewalk::kMaxCurbWidth));
}

}  // namespace

// Stored type 1 is shown as entry 0, the first in the curb's list.
Curb::Curb(const ObjectRef& handle) : Sidewalk(handle) { curbType = 1; }

void Curb::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  // The sidewalk's template must exist before its rows can be copied.
  Sidewalk::BuildPropTemplate();
  const std::vector<Prop>& walk = GetPropTemplate(Sidewalk::TypeId);
  props.push_back(Prop(kTitleRow, FormatResString(kCurbAddTitleText, kNameText), Prop::kTitle));
  // The sidewalk's first row is skipped because the curb has just added its own title. The empty
  // test keeps begin() + 1 valid.
  if (!walk.empty()) props.insert(props.end(), walk.begin() + 1, walk.end());
  // Joint type 1, the first curb type shown and a width of 12 are the starting values of the
  // template.
  MakeCurbRows(props, "Curb", 1, 0, 12.0f);
  RegisterPropTemplate(TypeId, &props);
}

void Curb::GetProps(std::vector<Prop>& props) {
  // The curb's title goes in before the sidewalk adds its rows, so that it stands first. A list
  // that already has rows gets no second title.
  if (props.empty())
    props.push_back(
        Prop(kEditTitleRow, FormatResString(kCurbEditTitleText, kNameText), Prop::kTitle));
  Sidewalk::GetProps(props);
  MakeCurbRows(props, GetTypeName(), jointType, curbType - 1, curbWidth);
}

PropDlg* Curb::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CurbPropDlg(selection);
}

void Curb::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = GetResString(kNameText);
}

void Curb::AddToMaterialList(MaterialList& list) {
  // The quantity is the length of the outline, with the closing stretch taken into account through
  // IsClosed().
  list.AddMaterialListItem(*this, kCurbListGroupText, kCurbListNameText,
                           curbMaterial.perspective.TextureName(),
                           GetPolylineLength(shape.outline.points, IsClosed()), 1, 0);
}

ControlCreator& GetCreatorCurb() {
  static KindCreator<Curb> creator("Curb");
  return creator;
}

}  // namespace caldrix
