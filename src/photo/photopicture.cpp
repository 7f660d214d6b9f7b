#include "photo/photopicture.h"

#include <string>
#include <utility>

#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "render/device/renderpass.h"
#include "render/textures/texturespec.h"

namespace caldrix {

namespace {

constexpr uint32_t kPictureEditTitleText = 6445;
constexpr uint32_t kPictureCaptionText = 19295;
// Pictures lie over the areas and under the masks.
constexpr float kPicturePlanSortDepth = 2.0e5f;
constexpr float kPictureGroundLift = 0.09f;
// In front of an embedded design's ground pick (0.03).
constexpr float kPictureAboveDesign = 0.04f;
// The texture chooser of the picture row: library pictures.
constexpr int32_t kPictureChooserKind = 1;

Prop PictureRow(const std::string& picture) {
  return Prop(PhotoPicture::kPictureProp, picture, Prop::kTexture,
              GetResString(kPictureCaptionText), PhotoPicture::kLibraryFolders,
              GetResString(kPictureCaptionText), PhotoPicture::TypeId, kPictureChooserKind);
}

}  // namespace

PhotoPicture::PhotoPicture(const ObjectRef& handle) : PhotoShape(handle) {
  SetPicture(kDefaultPicture);
  // Over the areas, under the masks.
  renderPriority = kDefaultRenderPriority - 0x800000;
  // A picture is a small thing laid on top: a click inside it picks it rather than an
  // embedded design whose bounds reach under it.
  pickLift_ = kPictureAboveDesign;
}

PhotoPicture::~PhotoPicture() = default;

void PhotoPicture::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  BuildPhotoShapePropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoShape::TypeId));
  // Named without loading the picture: templates are built before any texture is needed.
  props.push_back(PictureRow(kDefaultPicture));
  RegisterPropTemplate(TypeId, &props);
}

void PhotoPicture::ApplySettings(const std::vector<Prop>& values) {
  SetPicture(GetPropValueText(values, kPictureProp));
}

void PhotoPicture::SetPicture(const std::string& picture) {
  picture_ = picture.empty() ? std::string(kDefaultPicture) : picture;
  // The texture cache answers a file it cannot read with its placeholder picture.
  texture_.Set(caldrix::GetTexture(picture_, 0));
  fill_.Reset();
  MarkDirty(kDirtyFull);
}

bool PhotoPicture::PictureFound() const {
  const TextureSpec look = ParseTextureSpec(picture_);
  if (look.kind != kTexturePicture) return true;
  SuperFileMgr* files = GetSuperFileMgr();
  return files && !look.name.empty() && files->Exists(look.name);
}

void PhotoPicture::Save(PersistStream& stream) {
  PhotoShape::Save(stream);
  stream.WriteInt("PhotoPictureVersion", kVersion);
  stream.WriteString("Picture", picture_);
}

void PhotoPicture::Load(PersistStream& stream) {
  PhotoShape::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoPictureVersion", version);
  std::string picture;
  stream.ReadString("Picture", picture);
  SetPicture(picture);
}

void PhotoPicture::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kPictureEditTitleText, kNameText)));
  PhotoShape::GetProps(props);
  PutProp(props, PictureRow(picture_));
}

void PhotoPicture::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kPictureProp) {
    value = picture_;
    return;
  }
  PhotoShape::GetProp(id, value, extra);
}

void PhotoPicture::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kPictureProp) {
    SetPicture(value);
    return;
  }
  PhotoShape::SetProp(id, value, extra);
}

void PhotoPicture::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kNameText;
}

void PhotoPicture::Update() {
  PhotoShape::Update();
  planFill_ = {};
  fill_.Reset();
  if (!HasValidOutline()) return;
  // The picture spans the outline's extent in the outline's own frame.
  Matrix toLocal = shape.matrix;
  if (toLocal.Invert() == 0.0f) return;
  Box3 local;
  for (const Point3& p : shape.outline.points) {
    Point3 q;
    toLocal.TransformCoord(q, p);
    local.AddPoint(q);
  }
  const float width = local.maxX - local.minX, depth = local.maxZ - local.minZ;
  if (!(width > 0.0f) || !(depth > 0.0f)) return;
  planFill_ = BuildPlanShapeGeom(shape.outline.points, Matrix::Identity, 0.0f);
  for (PlanShapeVertex& v : planFill_.vertices) {
    Point3 q;
    toLocal.TransformCoord(q, {v.x, v.y, v.z});
    v.u = (q.x - local.minX) / width;
    v.v = (local.maxZ - q.z) / depth;  // the far side is the picture's top
  }
}

void PhotoPicture::Draw() {
  if (!CurrentPass()) return;
  fill_.DrawPicture(*this, planFill_, texture_.get(), kMeshShader, kPicturePlanSortDepth,
                    kPictureGroundLift);
  DrawEditOverlay();
}

ControlCreator& GetCreatorPhotoPicture() {
  static KindCreator<PhotoPicture> creator("PhotoPicture");
  return creator;
}

}  // namespace caldrix
