#include "photo/photomask.h"

#include <string>
#include <utility>

#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "photo/backpicture.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Masks are drawn after every design object in plan views (the plan draws larger sort depths
// first).
constexpr float kPlanSortDepth = -1.0e6f;
// The 3D mask lies just above the ground, over the photograph and the ground areas on it.
constexpr float kMaskGroundLift = 0.1f;
constexpr uint32_t kEditTitleText = 6445;

}  // namespace

PhotoMask::PhotoMask(const ObjectRef& handle) : PhotoShape(handle) {}
PhotoMask::~PhotoMask() = default;

void PhotoMask::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  BuildPhotoShapePropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoShape::TypeId));
  RegisterPropTemplate(TypeId, &props);
}

void PhotoMask::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(
        Prop::MakeSimple(kTitleProp, Prop::kTitle, FormatResString(kEditTitleText, kNameText)));
  PhotoShape::GetProps(props);
}

void PhotoMask::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kNameText;
}

void PhotoMask::Update() {
  PhotoShape::Update();
  fillDirty_ = true;
}

void PhotoMask::BuildFill() {
  planFill_ = {};
  fill_.Reset();
  const BackPicture* photo = Photo();
  builtTexture_ = photo ? photo->GetTexture() : nullptr;
  builtWidth_ = photo ? photo->FrameWidth() : -1.0f;
  fillDirty_ = false;
  if (!photo || !HasValidOutline()) return;
  planFill_ = BuildPlanShapeGeom(shape.outline.points, photo->GroundUvMatrix(), 0.0f);
}

const PlanShapeGeometry& PhotoMask::PlanFill() {
  const BackPicture* photo = Photo();
  if (fillDirty_ || (photo ? photo->GetTexture() : nullptr) != builtTexture_ ||
      (photo ? photo->FrameWidth() : -1.0f) != builtWidth_)
    BuildFill();
  return planFill_;
}

void PhotoMask::Draw() {
  if (!CurrentPass()) return;
  BackPicture* photo = Photo();
  const PlanShapeGeometry& fill = PlanFill();
  // The mask is a piece of the photograph: it is lit as the photograph is.
  if (photo)
    fill_.DrawPicture(*this, fill, photo->GetTexture(), kMeshShader, kPlanSortDepth,
                      kMaskGroundLift);
  DrawEditOverlay();
}

ControlCreator& GetCreatorPhotoMask() {
  static KindCreator<PhotoMask> creator("PhotoMask");
  return creator;
}

}  // namespace caldrix
