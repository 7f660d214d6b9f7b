/*
 * Pairs a perspective look with a plan look for one surface and keeps them in step while
 * customView is off. An edit goes to the slot that owns the id and is then repeated on the other
 * slot at the shifted id, which relies on the two slots' base ids lying kPlanBase -
 * kPerspectiveBase apart. The plan's transparency and line style belong to the pair, not to a
 * slot. Drawing code gets the plan look through GetPlanFill, which declines while no custom view
 * is set.
 */
#include "materials/viewmaterial.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "objects/prop.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr int32_t kViewSaveVersion = 100;
// String numbers of the two tabs, Plan and Perspective.
constexpr const char* kTabLimits = "5104,5105";

Prop TabBarRow(int32_t id) { return Prop(id, "0", Prop::kTabbar, kTabLimits, "", "0"); }

}  // namespace

LineStyle ViewMaterial::DefaultLineStyle() {
  LineStyle style;
  style.style = 1;
  style.width = 0.1f;
  style.corner = 1;
  style.offset = 0;
  style.color = 0xFF000000u;
  return style;
}

ViewMaterial::ViewMaterial() = default;
ViewMaterial::~ViewMaterial() = default;

void ViewMaterial::ListProps(std::vector<Prop>& props) const {
  PutProp(props,
          Prop::MakeCheck(basePropId + kCustomViewRow, customView ? 1 : 0, GetResString(6488)));
  PutProp(props, TabBarRow(basePropId + kTabRow));
  perspective.GetProps(props);
  plan.GetProps(props);
  if (offersPlanTransparency) {
    PutProp(props, Prop::MakeFloat(basePropId + kPlanTransparencyRow, 0, planTransparency, 0, 0.0f,
                                   100.0f, GetResString(6409), 0.0f, 100.0f));
  }
  if (offersPlanLineStyle) {
    PutProp(props, Prop(basePropId + kLineStyleRow, LineStyleToText(planLineStyle),
                        Prop::kLineStyle, "1"));
  }
}

// Builds the rows from the arguments alone, without reading a slot. Unlike ListProps it adds just
// the texture row of each look, and a null `planTexture` shows the perspective texture in both.
void ViewMaterial::GetProps(int32_t baseId, std::string_view texture,
                            std::string_view libraryFolders, std::string_view caption,
                            std::string_view chooserText, std::vector<Prop>& props,
                            int32_t ownerTypeId, const std::string* planTexture,
                            const std::string* lineStyleText, int32_t flags) {
  PutProp(props, Prop::MakeCheck(baseId + kCustomViewRow, (flags & kCustomViewFlag) ? 1 : 0,
                                 GetResString(6488)));
  PutProp(props, TabBarRow(baseId + kTabRow));
  AddMaterialProp(baseId + kPerspectiveBase, texture, libraryFolders, caption, chooserText, props,
                  ownerTypeId, 2);
  AddMaterialProp(baseId + kPlanBase, planTexture ? std::string_view(*planTexture) : texture,
                  libraryFolders, caption, chooserText, props, ownerTypeId, 3);
  if (flags & kOfferTransparency) {
    PutProp(props, Prop::MakeFloat(baseId + kPlanTransparencyRow, 0, 0.0f, 0, 0.0f, 100.0f,
                                   GetResString(6409), 0.0f, 100.0f));
  }
  if (flags & kOfferLineStyle) {
    PutProp(props, Prop(baseId + kLineStyleRow,
                        lineStyleText ? *lineStyleText : LineStyleToText(DefaultLineStyle()),
                        Prop::kLineStyle, "1"));
  }
}

bool ViewMaterial::SetProp(int32_t id, std::string_view text, const PropExtra* extra) {
  if (perspective.SetProp(id, text, extra)) {
    // The result of the mirrored call is ignored: the edit already counts as handled by the slot
    // that owns the id.
    if (!customView) plan.SetProp(id + (kPlanBase - kPerspectiveBase), text, extra);
    return true;
  }
  if (plan.SetProp(id, text, extra)) {
    if (!customView) perspective.SetProp(id - (kPlanBase - kPerspectiveBase), text, extra);
    return true;
  }
  const int32_t row = id - basePropId;
  if (row == kCustomViewRow) {
    // Only the flag changes here. Turning it off does not copy one look to the other; later edits
    // are what get mirrored.
    customView = ParseCInteger(text) > 0;
    return true;
  }
  if (row == kPlanTransparencyRow) {
    // A row that is not offered still answers true, so the caller stops searching, but its text is
    // dropped.
    if (offersPlanTransparency) planTransparency = static_cast<float>(ParseCDouble(text));
    return true;
  }
  if (row == kLineStyleRow) {
    if (offersPlanLineStyle) LineStyleFromText(planLineStyle, text);
    return true;
  }
  return false;
}

bool ViewMaterial::GetProp(int32_t id, std::string& value, PropExtra* extra) const {
  if (perspective.GetProp(id, value, extra)) return true;
  if (plan.GetProp(id, value, extra)) return true;
  const int32_t row = id - basePropId;
  if (row == kCustomViewRow) {
    value = customView ? "1" : "0";
    return true;
  }
  if (row == kPlanTransparencyRow) {
    value = FormatFixed(planTransparency, 6);
    return true;
  }
  if (row == kLineStyleRow) {
    value = LineStyleToText(planLineStyle);
    return true;
  }
  return false;
}

void ViewMaterial::ApplyPropValues(const std::vector<Prop>& values) {
  perspective.ApplyPropValues(values);
  plan.ApplyPropValues(values);
  const Prop* custom = FindRowOf(values, basePropId + kCustomViewRow);
  // A missing row counts as no custom view.
  customView = custom && ParseCInteger(custom->value) > 0;
  if (!customView) {
    // The plan look takes the perspective texture as a fresh slot would.
    const int32_t planBase = plan.basePropId;
    // The slot finds its texture by basePropId, so it borrows the perspective id for this one
    // call. The old id must be put back, or the plan slot would afterwards answer for the
    // perspective rows.
    plan.basePropId = perspective.basePropId;
    plan.ApplyPropValues(values);
    plan.basePropId = planBase;
  }
  if (offersPlanTransparency) {
    const Prop* row = FindRowOf(values, basePropId + kPlanTransparencyRow);
    // A missing row resets transparency to 0, whereas a missing line style row below keeps the
    // current style.
    planTransparency = row ? static_cast<float>(ParseCDouble(row->value)) : 0.0f;
  }
  if (offersPlanLineStyle) {
    if (const Prop* row = FindRowOf(values, basePropId + kLineStyleRow))
      LineStyleFromText(planLineStyle, row->value);
  }
}

void ViewMaterial::Save(PersistStream& stream) const {
  // Both slots write the same key names, so their order is what tells them apart; Load must read
  // in exactly this sequence.
  perspective.Save(stream);
  stream.WriteInt("Version", kViewSaveVersion);
  stream.WriteInt("PlanView", 1);
  plan.Save(stream);
  stream.WriteInt("CustomView", customView ? 1 : 0);
  stream.WriteFloat("PlanTransp", planTransparency);
  stream.WriteString("PlanLineStyle", LineStyleToText(planLineStyle));
}

void ViewMaterial::Load(PersistStream& stream) {
  perspective.Load(stream);
  // The number is read but not used; the PlanView key decides whether a plan look follows.
  stream.ReadValue("Version");
  int32_t planView = 0;
  if (stream.ReadInt("PlanView", planView) && planView > 0) {
    plan.Load(stream);
    int32_t custom = 0;
    stream.ReadInt("CustomView", custom);
    customView = custom > 0;
    stream.ReadFloat("PlanTransp", planTransparency);
    std::string text;
    if (stream.ReadString("PlanLineStyle", text)) LineStyleFromText(planLineStyle, text);
  } else {
    // A surface saved before plan looks existed shows its texture in the plan too.
    plan.SetTexture(perspective.colorTex.get(), false);
    // SetTexture leaves the size alone, so it is copied before the matrix is rebuilt.
    plan.size = perspective.size;
    plan.UpdateUVTransform();
  }
  // Values for features this surface does not offer are cleared after loading, whichever branch
  // ran. Transparency 0 then makes GetFillOf yield full opacity.
  if (!offersPlanLineStyle) planLineStyle.style = 0;
  if (!offersPlanTransparency) planTransparency = 0.0f;
}

bool ViewMaterial::GetPlanFill(PlanMeshFill& fill, const ObjectMaterial* look) const {
  // On false `fill` is left untouched, so the caller needs a fill of its own.
  if (!customView) return false;
  // `look` replaces the plan slot for texture and mapping, while the opacity still comes from this
  // object's planTransparency.
  GetFillOf(look ? *look : plan, fill);
  return true;
}

void ViewMaterial::GetFillOf(const ObjectMaterial& source, PlanMeshFill& fill) const {
  fill.texture = ReadyTextureView(source.colorTex.get());
  const Matrix& m = source.uvMatrix;
  // Each fill row is a column of the matrix, with the translation last, so U is the dot product of
  // (x, y, z, 1) with row 0 and V the one with row 1.
  fill.uvRows[0] = {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0]};
  fill.uvRows[1] = {m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]};
  // Transparency 25 gives opacity 0.75; the clamp turns a stored 130 into 0 where it would
  // otherwise go negative.
  fill.opacity = 1.0f - std::clamp(planTransparency, 0.0f, 100.0f) / 100.0f;
}

bool ViewMaterial::RefreshTexture(std::string_view textureName) {
  bool found = false;
  for (ObjectMaterial* slot : {&perspective, &plan}) {
    if (!slot->colorTex || !platform::EqualsNoCase(slot->colorTex->name(), textureName)) continue;
    // Zero makes UpdateUVTransform take the width the library entry now gives, which also replaces
    // a size the user had set.
    slot->size = 0.0f;
    // The pointer is the one already held, so without `force` the call would return early and keep
    // the old companions.
    slot->SetTexture(slot->colorTex.get(), true);
    slot->UpdateUVTransform();
    found = true;
  }
  return found;
}

}  // namespace caldrix
