/*
 * Connects the guardrail's fields and its two material slots to property rows. BuildPropTemplate
 * lists the rows with the defaults for a new guardrail, GetProps lists them with an existing one's
 * values, and SetProp and GetProp write and read a single row by its id. Both offer the id to the
 * material slots first, then to the outline's rows and last to the field tables. A change that
 * takes effect marks the object dirty so that the model is rebuilt.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "walls/guardrail.h"
#include "walls/guardrailpage.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

constexpr int32_t kGuardrailAddTitleText = 6438;
constexpr int32_t kGuardrailEditTitleText = 6445;
constexpr int32_t kGuardrailRailGroupText = 8321;
constexpr int32_t kGuardrailPostGroupText = 8322;
constexpr int32_t kGuardrailOptionsText = 6229;
constexpr int32_t kGuardrailSwitchSidesText = 6395;
constexpr int32_t kGuardrailHeightText = 6303;
constexpr int32_t kGuardrailSpacingText = 6345;
constexpr int32_t kGuardrailLengthUnit = 1;

Prop GuardrailGroup(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", "Guardrail");
}

// Shared by the template and the live rows, so both show the same limits.
Prop HeightRow(float value) {
  return Prop::MakeFloat(Guardrail::kHeightRow, kGuardrailLengthUnit, value, 0,
                         Guardrail::kMinHeight, Guardrail::kMaxHeight,
                         GetResString(kGuardrailHeightText), 18.0f, 48.0f);
}

Prop SpacingRow(float value) {
  return Prop::MakeFloat(Guardrail::kPostSpacingRow, kGuardrailLengthUnit, value, 0,
                         Guardrail::kMinPostSpacing, Guardrail::kMaxPostSpacing,
                         GetResString(kGuardrailSpacingText));
}

void AddTemplateSlot(std::vector<Prop>& props, const LibrarySlotDefaults& slot) {
  // The texture row alone: building the template must not load the texture.
  AddLibrarySlotRow(props, Guardrail::TypeId, slot);
}

// A guardrail is never closed.
constexpr LineShapeRows kRailShapeRows{-1, Guardrail::kPointTypeRow};
// SetProp and GetProp reach plain fields through these tables. A new field needs an entry here as
// well as a row in both BuildPropTemplate and GetProps.
constexpr BoolFieldRow<Guardrail> kRailFlagRows[] = {
    {Guardrail::kSwitchSidesRow, &Guardrail::switchSides}};
constexpr FloatFieldRow<Guardrail> kRailNumberRows[] = {
    {Guardrail::kHeightRow, &Guardrail::height},
    {Guardrail::kPostSpacingRow, &Guardrail::postSpacing}};
constexpr FieldRows<Guardrail> kRailFieldRows{kRailFlagRows, kRailNumberRows, {}, {}};

}  // namespace

void Guardrail::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; later calls find it full and must not append the rows again.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kGuardrailAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(GuardrailGroup(kRailGroupRow, kGuardrailRailGroupText, false));
  AddTemplateSlot(props, kGuardrailRailDefaults);
  props.push_back(GuardrailGroup(kPostGroupRow, kGuardrailPostGroupText, false));
  AddTemplateSlot(props, kGuardrailPostDefaults);
  props.push_back(GuardrailGroup(kOptionsGroupRow, kGuardrailOptionsText, true));
  props.push_back(Prop::MakeCheck(kSwitchSidesRow, 0, GetResString(kGuardrailSwitchSidesText)));
  // A new guardrail starts 29 high with posts 75 apart.
  props.push_back(HeightRow(29.0f));
  props.push_back(SpacingRow(75.0f));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow, 0);
  RegisterPropTemplate(TypeId, &props);
}

void Guardrail::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list; a caller that has already put rows in keeps its own
  // heading.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kGuardrailEditTitleText, kNameText), Prop::kTitle));
  props.push_back(GuardrailGroup(kRailGroupRow, kGuardrailRailGroupText, false));
  railMaterial.GetProps(props);
  props.push_back(GuardrailGroup(kPostGroupRow, kGuardrailPostGroupText, false));
  postMaterial.GetProps(props);
  props.push_back(GuardrailGroup(kOptionsGroupRow, kGuardrailOptionsText, true));
  props.push_back(Prop::MakeCheck(kSwitchSidesRow, switchSides ? 1 : 0,
                                  GetResString(kGuardrailSwitchSidesText)));
  props.push_back(HeightRow(height));
  props.push_back(SpacingRow(postSpacing));
  // Point rows show the type the outline reports as common to its points, where the template
  // starts at 0.
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      outline.GetCommonPointType());
  AppendLengthInfoRows(props, kInfoGroupRow, kLengthRow, "Guardrail",
                       outline.outline.GetPlanLength());
}

// Stops at the first owner that knows the id. An unknown id, or a point row whose value did not
// change, returns early and causes no rebuild.
void Guardrail::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (railMaterial.SetProp(id, value, extra) || postMaterial.SetProp(id, value, extra)) {
    // The new look shows at once; the rebuild follows.
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  if (const PointRowSet set = SetLineShapeRow(kRailShapeRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (!SetLineFieldRow(kRailFieldRows, *this, id, value)) {
    return;
  }
  // Rows can carry numbers outside the allowed range, so the fields are clamped before the rebuild
  // reads them.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// Leaves kRailFieldRows for last; an id that the slots and the outline do not own is looked up
// there.
void Guardrail::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (railMaterial.GetProp(id, value, extra) || postMaterial.GetProp(id, value, extra) ||
      GetLineShapeRow(kRailShapeRows, outline, id, value, extra))
    return;
  kRailFieldRows.Get(*this, id, value);
}

PropDlg* Guardrail::CreatePropDlg(const std::vector<Object*>& selection) {
  return new GuardrailPropDlg(selection);
}

// Gives the existing meshes their slots' current materials without rebuilding them. The slot is
// found by the material type that the build gave the mesh; for another type the lookup returns
// null, so no slot is offered.
void Guardrail::ApplyMaterials() {
  RedressMeshes(*model_, true, [this](int32_t type) -> const ObjectMaterial* {
    return type == kPostMaterialType   ? &postMaterial
           : type == kRailMaterialType ? &railMaterial
                                       : nullptr;
  });
}

}  // namespace caldrix
