/*
 * Defines the road decal on top of the overlay: the base supplies the rows and the handling of
 * most values, and this code swaps in pictures from the decal library, its own size limits and a
 * shorter list of rows. The perspective and plan looks each have a picture row. A newly chosen
 * picture also sets the decal's width and length, while an undo goes straight to the overlay.
 */
#include "roads/roaddecal.h"

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "materials/objectmaterial.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "render/textures/texture.h"
#include "roads/roaddecalpage.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kDecalEditTitleText = 6445;
constexpr uint32_t kDecalPictureCaptionText = 6340;
constexpr uint32_t kDecalChooserTitleText = 8102;
constexpr uint32_t kDecalWidthText = 6425;
constexpr uint32_t kDecalLengthText = 6310;
constexpr int32_t kDecalPictureChooserKind = 1;
constexpr int32_t kDecalLengthUnit = 1;
constexpr float kDecalSliderMin = 6.0f;
constexpr float kDecalSliderMax = 600.0f;
constexpr int32_t kDecalListGroupText = 7238;
constexpr int32_t kDecalListItemText = 8202;

// AddMaterialProp writes into a list, so a scratch list is used and its first row returned. This
// relies on at least one row being added.
Prop DecalPictureRow(int32_t id, const std::string& texture) {
  std::vector<Prop> rows;
  AddMaterialProp(id, texture, RoadDecal::kDecalFolder, GetResString(kDecalPictureCaptionText),
                  GetResString(kDecalChooserTitleText), rows, RoadDecal::TypeId, kDecalPictureChooserKind);
  return rows.front();
}

// Two ranges go in: 3 to 36000 as the row's limits, and the narrower 6 to 600 for its slider.
Prop DecalSideRow(int32_t id, float value, uint32_t caption) {
  return Prop::MakeFloat(id, kDecalLengthUnit, value, 0, RoadDecal::kMinDecalSide,
                         RoadDecal::kMaxDecalSide, GetResString(caption), kDecalSliderMin, kDecalSliderMax);
}

void EraseRow(std::vector<Prop>& props, int32_t id) {
  std::erase_if(props, [id](const Prop& prop) { return prop.id == id; });
}

}  // namespace

RoadDecal::RoadDecal(const ObjectRef& handle) : Overlay(handle) {
  // Both looks start with the same default picture, so a new decal has one in perspective and in
  // plan. The texture is set before the UV transform is updated.
  for (ObjectMaterial* look : {&areaMaterial.perspective, &areaMaterial.plan}) {
    look->ownerTypeId = TypeId;
    look->libraryFolders = kDecalFolder;
    look->SetTexture(GetTexture(kDecalPicture, 0), true);
    look->UpdateUVTransform();
  }
  for (ObjectMaterial* look : {&borderMaterial.perspective, &borderMaterial.plan})
    look->ownerTypeId = TypeId;
}

void RoadDecal::BuildPropTemplate() {
  // The overlay's template first: building it may move the list of templates.
  Overlay::BuildPropTemplate();
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // Rows already present mean the template was built before; going on would add them twice.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kDecalNameText), kDecalTitleRow));
  AppendBaseTemplate(props, GetPropTemplate(Overlay::TypeId));
  PutProp(props, DecalPictureRow(kPictureProp, kDecalPicture));
  PutProp(props, DecalPictureRow(kPlanPictureProp, kDecalPicture));
  // No size in the settings: a new decal takes its picture's.
  EraseRow(props, kWidthProp);
  EraseRow(props, kLengthProp);
  RegisterPropTemplate(TypeId, &props);
}

void RoadDecal::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kDecalTitleRow, Prop::kTitle,
                                     FormatResString(kDecalEditTitleText, kDecalNameText)));
  Overlay::GetProps(props);
  // The decal's rows are put in after the overlay's, since they use the ids of rows that the
  // overlay also handles.
  PutProp(props, DecalPictureRow(kPictureProp, areaMaterial.perspective.TextureName()));
  PutProp(props, DecalPictureRow(kPlanPictureProp, areaMaterial.plan.TextureName()));
  PutProp(props, DecalSideRow(kWidthProp, Width, kDecalWidthText));
  PutProp(props, DecalSideRow(kLengthProp, Length, kDecalLengthText));
  EraseRow(props, kUseCompassProp);
  EraseRow(props, kResizeToggleProp);
}

void RoadDecal::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The order of the tests matters: a filled extra skips areaMaterial.SetProp altogether, so the
  // overlay handles the whole undo and the size is not recalculated. Ids the area material doesn't
  // take go to the overlay too.
  if ((extra && !extra->IsEmpty()) || !areaMaterial.SetProp(id, value, extra)) {
    Overlay::SetProp(id, value, extra);
    return;
  }
  // The size is read from the perspective picture, even when the plan picture is the one that
  // changed.
  Texture* picture = areaMaterial.perspective.colorTex.get();
  const MaterialInfo* info = picture ? picture->GetMaterialInfo() : nullptr;
  // Each side is at least 1, and a picture without library information gives 36 by 36. For
  // example, a library size of 48 by 0.5 gives 48 by 1.
  Width = info ? std::max(info->sizeX, 1.0f) : 36.0f;
  Length = info ? std::max(info->sizeY, 1.0f) : 36.0f;
  // Aspect replaces the library length: a width of 48 and a picture aspect of 2 give 24, with
  // kMinSide as the floor.
  if (Aspect) Length = std::max(Width / PictureAspect(), kMinSide);
  MarkDirty(kDirtyFull);
}

PropDlg* RoadDecal::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RoadDecalPropDlg(selection);
}

void RoadDecal::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kDecalNameText);
  name = GetResString(kDecalNameText);
}

void RoadDecal::AddToMaterialList(MaterialList& list) {
  // The perspective picture's name goes into the entry, with a quantity of 1 for each decal.
  list.AddMaterialListItem(*this, kDecalListGroupText, kDecalListItemText,
                           areaMaterial.perspective.TextureName(), 1.0f, 0, 0.0f);
}

ControlCreator& GetCreatorRoadDecal() {
  static KindCreator<RoadDecal> creator("RoadDecal");
  return creator;
}

}  // namespace caldrix
