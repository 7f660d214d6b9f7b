/*
 * Fills a closed outline on the photograph with a repeating material that recedes with the ground.
 * Update builds the plan fill from the outline and the design's photo camera and keeps the camera
 * values it used. LateUpdate compares these with the present camera and marks the object dirty
 * when they differ, and Draw hands the finished fill to the surface fill. A change of material
 * goes through UpdateUVTransform and then MarkDirty, so that both the texture transform and the
 * fill follow it.
 */
#include "photo/photoregion.h"

#include <string>

#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "photo/photocamera.h"
#include "photo/photogroundfill.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

constexpr uint32_t kRegionEditTitleText = 6445;
constexpr uint32_t kRegionMaterialCaption = 3504;
// Areas lie over the photograph and under every mask.
constexpr float kRegionPlanSortDepth = 1.0e5f;
constexpr float kRegionGroundLift = 0.08f;
constexpr const char* kRegionTexture = "data\\region\\bark_pine.dds";
constexpr const char* kRegionLibraryFolders =
    "#material,data\\region\\,data\\road\\surface,data\\retwall\\,data\\washes\\,data\\hatch\\";

// Shared by the constructor and the template, so that a live area and the template's rows have the
// same row ids, folders and caption.
void SetUpSurface(ObjectMaterial& surface) {
  surface.basePropId = PhotoRegion::kMaterialProp;
  surface.ownerTypeId = PhotoRegion::TypeId;
  surface.libraryFolders = kRegionLibraryFolders;
  surface.caption = GetResString(kRegionMaterialCaption);
}

// Ground (x, z) as texture coordinates in yards, the unit of a material's repeat matrix.
Matrix GroundUvMatrix() {
  constexpr float kInchesPerUnit = 36.0f;
  Matrix m;
  // x feeds u through row 0 and z feeds v through row 2: a point at x = 72, z = 36 gets u = 2, v =
  // 1.
  m.m[0][0] = 1.0f / kInchesPerUnit;
  // Height must not shift the material, so y has no share in v.
  m.m[1][1] = 0.0f;
  m.m[2][1] = 1.0f / kInchesPerUnit;
  return m;
}

}  // namespace

PhotoRegion::PhotoRegion(const ObjectRef& handle) : PhotoShape(handle) {
  SetUpSurface(surface);
  surface.SetTexture(caldrix::GetTexture(kRegionTexture, 0), true);
  surface.UpdateUVTransform();
  // Under the masks drawn over the photograph.
  renderPriority = kDefaultRenderPriority - 0x1000000;
}

PhotoRegion::~PhotoRegion() = default;

void PhotoRegion::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template that already has rows is left alone; a second call would otherwise add them twice.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  // Comes before the append, which copies the rows of the shape's template.
  BuildPhotoShapePropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoShape::TypeId));
  // The rows of the default material, named without loading its picture: templates are built
  // at start-up, before any design needs a texture.
  ObjectMaterial surface;
  SetUpSurface(surface);
  surface.GetProps(props);
  for (Prop& prop : props)
    if (prop.id == kMaterialProp + ObjectMaterial::kTextureRow) prop.value = kRegionTexture;
  RegisterPropTemplate(TypeId, &props);
}

void PhotoRegion::ApplySettings(const std::vector<Prop>& values) {
  surface.ApplyPropValues(values);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRegion::Save(PersistStream& stream) {
  PhotoShape::Save(stream);
  stream.WriteInt("PhotoRegionVersion", kVersion);
  surface.Save(stream);
}

// Reads in the order Save writes: the shape, the version, then the material. The texture transform
// is worked out from the loaded values afterwards.
void PhotoRegion::Load(PersistStream& stream) {
  PhotoShape::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoRegionVersion", version);
  surface.Load(stream);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRegion::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list, so rows a caller has already put there keep their own
  // heading.
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kRegionEditTitleText, kNameText)));
  PhotoShape::GetProps(props);
  surface.GetProps(props);
}

void PhotoRegion::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (!surface.GetProp(id, value, extra)) PhotoShape::GetProp(id, value, extra);
}

void PhotoRegion::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The material is offered the row first; an id it does not take falls through to the shape, and
  // the material's texture transform is then left as it is.
  if (!surface.SetProp(id, value, extra)) {
    PhotoShape::SetProp(id, value, extra);
    return;
  }
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRegion::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kNameText;
}

void PhotoRegion::Update() {
  PhotoShape::Update();
  // The material lies on the ground the photograph shows: foreshortened, at its real size.
  const PhotoCamera camera = PhotoCamera::OfDesign();
  // An outline that is not valid gets an empty fill, so the previous one does not stay on the
  // photograph.
  planFill_ = HasValidOutline()
                  ? ForeshortenedFill(
                        BuildPlanShapeGeom(shape.outline.points, GroundUvMatrix(), 0.0f), camera)
                  : PlanShapeGeometry{};
  // What LateUpdate compares against: without storing these, a camera that differs from the old
  // values would mark the area dirty again after every update.
  camera_ = camera.values();
  frameWidth_ = camera.frameWidth();
  fill_.Reset();
}

void PhotoRegion::LateUpdate() {
  // A new camera or photograph lays the material anew.
  const PhotoCamera camera = PhotoCamera::OfDesign();
  if (!(camera.values() == camera_) || camera.frameWidth() != frameWidth_) MarkDirty(kDirtyFull);
}

void PhotoRegion::Draw() {
  if (!CurrentPass()) return;
  fill_.Draw(*this, planFill_, surface, kRegionPlanSortDepth, kRegionGroundLift);
  DrawEditOverlay();
}

ControlCreator& GetCreatorPhotoRegion() {
  static KindCreator<PhotoRegion> creator("PhotoRegion");
  return creator;
}

}  // namespace caldrix
